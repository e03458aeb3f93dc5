// A sound slot of the world: a sound of the effect bank held by a world object or the object list.
// The sound engine fills a slot with its own handle and plays and releases it through the hooks
// it registers here; without hooks a slot stays silent.
#pragma once
#include <cstdint>

struct WorldSoundHooks {
    void (*play)(void* handle, int mode) = nullptr;
    void (*release)(void* handle) = nullptr;
    // A new voice over the shared sound of a world sound id, and a new voice over a slot's sound.
    void* (*byId)(uint16_t id) = nullptr;
    void* (*copy)(void* handle) = nullptr;
};
void SetWorldSoundHooks(WorldSoundHooks hooks);
WorldSoundHooks GetWorldSoundHooks();

class WorldSound {
public:
    WorldSound() = default;
    ~WorldSound() { Release(); }
    WorldSound(const WorldSound&) = delete;
    WorldSound& operator=(const WorldSound&) = delete;

    // Takes a handle from the sound engine (the slot releases it).
    void Set(void* handle) {
        Release();
        m_handle = handle;
    }
    void* Handle() const { return m_handle; }
    bool IsEmpty() const { return m_handle == nullptr; }
    // Takes a new voice of a world sound id, or of another slot's sound (silent without one).
    void SetFromId(uint16_t id);
    void CopyFrom(const WorldSound& other);
    // Moves the other slot's voice here (the other slot is silent afterwards).
    void TakeFrom(WorldSound& other) {
        if (&other == this) return;
        Set(other.m_handle);
        other.m_handle = nullptr;
    }
    // Plays the sound, unless the slot is silent.
    void Play(int mode) const;
    // Gives the handle back to the sound engine; the slot is silent afterwards.
    void Release();

private:
    void* m_handle = nullptr;
};
