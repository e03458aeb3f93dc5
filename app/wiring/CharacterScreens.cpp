// Wiring of the character screens (game/CharacterScreens.h) to the areas above the game flow: the
// shared click sound of the front-end screens and the legal line of the loading screen. The
// character figure and the game cursor stay with their own areas, which fill those hooks when they
// exist; until then the screens draw no figure and a plain arrow.
#include <memory>
#include <mutex>

#include "SoundEngine/SoundObject.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "game/CharacterScreens.h"

namespace startup {

namespace {
std::mutex g_clickMutex;
std::unique_ptr<SoundObject> g_clickSound;  // "Generic Drop Item"
}  // namespace

void WireCharacterScreens() {
    CharacterScreenHooks hooks = GetCharacterScreenHooks();
    hooks.createClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        if (g_clickSound) return;
        g_clickSound = std::make_unique<SoundObject>();
        g_clickSound->Create("Generic Drop Item", 2);
    };
    hooks.destroyClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        g_clickSound.reset();
    };
    hooks.playClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        if (g_clickSound) g_clickSound->Play(SoundObject::kFrontEnd);
    };
    hooks.drawLegalLine = [] { DrawFrontEndLegalLine(); };
    SetCharacterScreenHooks(std::move(hooks));
}

}  // namespace startup
