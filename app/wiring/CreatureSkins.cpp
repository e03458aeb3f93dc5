// The creature skin catalogue's wiring: the world-object list builds its skins, sets up new
// objects and dresses characters through it, and the world's sound slots play and free their
// voices through the sound engine.
#include "SoundEngine/CreatureSounds.h"
#include "app/wiring/Wiring.h"
#include "catalogue/CreatureSkins.h"
#include "world/SkinCatalogue.h"
#include "world/WorldSound.h"

namespace startup {

void WireCreatureSkins() {
    SetSkinCatalogue(&CreatureSkins::Instance());
    WorldSoundHooks hooks;
    hooks.play = &PlaySoundHandle;
    hooks.release = &ReleaseSoundHandle;
    hooks.byId = &DuplicateCreatureSound;
    hooks.copy = &DuplicateSoundHandle;
    SetWorldSoundHooks(hooks);
}

}  // namespace startup
