#include "world/WorldSound.h"

#include <atomic>

namespace {
std::atomic<void (*)(void*, int)> g_play{nullptr};
std::atomic<void (*)(void*)> g_release{nullptr};
}  // namespace

void SetWorldSoundHooks(WorldSoundHooks hooks) {
    g_play.store(hooks.play);
    g_release.store(hooks.release);
}

WorldSoundHooks GetWorldSoundHooks() { return {g_play.load(), g_release.load()}; }

void WorldSound::Play(int mode) const {
    if (!m_handle) return;
    if (auto play = g_play.load()) play(m_handle, mode);
}

void WorldSound::Release() {
    if (!m_handle) return;
    if (auto release = g_release.load()) release(m_handle);
    m_handle = nullptr;
}
