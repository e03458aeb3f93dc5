// The shared creature sounds: 250 sound objects by 16-bit sound id, alive for the whole run. The
// creature skins take references on them by id; each world object that plays one gets a voice of
// its own over the shared sample data (a handle for its world sound slots).
#pragma once
#include <cstdint>

#include "SoundEngine/SoundObject.h"

constexpr int kCreatureSoundCount = 250;
// The two door sounds share the table with the creature sounds.
constexpr uint16_t kDoorOpenSound = 0;
constexpr uint16_t kDoorCloseSound = 1;

// The sound of an id, or null for an id of 250 or more.
SoundObject* CreatureSound(uint16_t id);

// A new voice over the shared sound of an id (silent while that sound is not loaded or audio is
// off), as a handle for a world sound slot; null for an id of 250 or more.
void* DuplicateCreatureSound(uint16_t id);
// A new voice over the same sound as a handle (null for a null handle).
void* DuplicateSoundHandle(void* handle);
// What the world sound slots do with such a handle.
void PlaySoundHandle(void* handle, int context);
void ReleaseSoundHandle(void* handle);
