// Wiring of the window toolkit: the widgets' shared sounds (button press and release, box open and
// close) are sound objects of the sound engine, freed by the shutdown once the threads that play
// them have stopped.
#include "SoundEngine/NamedSounds.h"
#include "app/wiring/Wiring.h"
#include "ui/UiState.h"

namespace startup {

void WireUiSounds(ExitState::Hooks& exitHooks) {
    UiSoundHooks sounds;
    sounds.create = [](const std::string& name) -> UiSoundHandle { return CreateNamedSound(name); };
    sounds.play = [](UiSoundHandle sound, uint8_t context) { PlayNamedSound(sound, context); };
    SetUiSoundHooks(std::move(sounds));
    // After the drawing threads: the widgets keep their handles, so the hooks go first and a
    // handle kept after that plays nothing.
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        if (free) free();
        SetUiSoundHooks({});
        ReleaseNamedSounds();
    };
}

}  // namespace startup
