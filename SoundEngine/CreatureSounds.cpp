#include "SoundEngine/CreatureSounds.h"

#include <array>

namespace {
// Never destroyed: the world-object list releases its skins' references at exit, after every
// ordinary static of this area may already be gone.
std::array<SoundObject, kCreatureSoundCount>& Sounds() {
    static auto* sounds = new std::array<SoundObject, kCreatureSoundCount>();
    return *sounds;
}
}  // namespace

SoundObject* CreatureSound(uint16_t id) {
    if (id >= kCreatureSoundCount) return nullptr;
    return &Sounds()[id];
}

void* DuplicateCreatureSound(uint16_t id) {
    SoundObject* shared = CreatureSound(id);
    if (!shared) return nullptr;
    auto* voice = new SoundObject();
    voice->Duplicate(*shared);
    return voice;
}

void* DuplicateSoundHandle(void* handle) {
    if (!handle) return nullptr;
    auto* voice = new SoundObject();
    voice->Duplicate(*static_cast<SoundObject*>(handle));
    return voice;
}

void PlaySoundHandle(void* handle, int context) {
    if (handle) static_cast<SoundObject*>(handle)->Play(static_cast<uint8_t>(context));
}

void ReleaseSoundHandle(void* handle) { delete static_cast<SoundObject*>(handle); }
