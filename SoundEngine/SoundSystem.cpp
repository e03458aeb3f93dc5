#include "SoundEngine/SoundSystem.h"

#include <memory>
#include <mutex>

#include "core/CharacterOptions.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/SoundManager.h"

namespace {
std::mutex g_lock;
std::unique_ptr<SoundManager> g_owned;
}  // namespace

bool StartSoundSystem(void* window, std::string* error) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_owned) g_owned = std::make_unique<SoundManager>();
    SoundManager::SetInstance(g_owned.get());
    return g_owned->Create(window, 44100, 16, 2, error);
}

void StopSoundSystem() {
    std::unique_ptr<SoundManager> manager;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        manager = std::move(g_owned);
    }
    if (!manager) return;
    manager.reset();  // wakes and joins its threads, and clears the process-wide pointer
}

void StartAreaMusic() {
    // The options the music thread reads are built first, so that they are destroyed after it.
    CharacterOptions::Instance();
    GameMusic::Instance().Start();
}
