#include "world/WorldSound.h"

#include <atomic>

namespace {
std::atomic<void (*)(void*, int)> g_play{nullptr};
std::atomic<void (*)(void*)> g_release{nullptr};
std::atomic<void* (*)(uint16_t)> g_byId{nullptr};
std::atomic<void* (*)(void*)> g_copy{nullptr};
}  // namespace

void SetWorldSoundHooks(WorldSoundHooks hooks) {
    g_play.store(hooks.play);
    g_release.store(hooks.release);
    g_byId.store(hooks.byId);
    g_copy.store(hooks.copy);
}

WorldSoundHooks GetWorldSoundHooks() { return {g_play.load(), g_release.load(), g_byId.load(), g_copy.load()}; }

void WorldSound::SetFromId(uint16_t id) {
    auto byId = g_byId.load();
    Set(byId ? byId(id) : nullptr);
}

void WorldSound::CopyFrom(const WorldSound& other) {
    if (&other == this) return;
    auto copy = g_copy.load();
    Set(other.m_handle && copy ? copy(other.m_handle) : nullptr);
}

void WorldSound::Play(int mode) const {
    if (!m_handle) return;
    if (auto play = g_play.load()) play(m_handle, mode);
}

void WorldSound::Release() {
    if (!m_handle) return;
    if (auto release = g_release.load()) release(m_handle);
    m_handle = nullptr;
}
