// The front-end screens' one click sound, "Generic Drop Item": made when a screen opens, let go
// when it closes. The click that closes a screen plays just before the screen lets its sound go,
// before the mixer has taken a sample of it, so a sound let go while it still sounds is kept until
// the next screen lets go of its own.
#include <memory>
#include <mutex>

#include "SoundEngine/Mixer.h"
#include "SoundEngine/SoundObject.h"
#include "app/wiring/Wiring.h"
#include "game/CharacterScreens.h"

namespace startup {

namespace {
std::mutex g_clickMutex;
std::unique_ptr<SoundObject> g_clickSound;
// Never destroyed: at exit it may outlive the effect bank it was made from.
SoundObject* g_closingClick = nullptr;
}  // namespace

void AddFrontEndClickHooks(CharacterScreenHooks& hooks) {
    hooks.createClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        if (g_clickSound) return;
        g_clickSound = std::make_unique<SoundObject>();
        g_clickSound->Create("Generic Drop Item", 2);
    };
    hooks.destroyClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        if (!g_clickSound) return;
        delete g_closingClick;
        g_closingClick = nullptr;
        if (MixerIsBufferPlaying(g_clickSound->GetVoice()))
            g_closingClick = g_clickSound.release();
        else
            g_clickSound.reset();
    };
    hooks.playClickSound = [] {
        std::lock_guard<std::mutex> lock(g_clickMutex);
        if (g_clickSound) g_clickSound->Play(SoundObject::kFrontEnd);
    };
}

}  // namespace startup
