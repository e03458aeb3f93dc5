// Sound effects made by name for the widgets and windows: each call makes a sound object of its
// own over the effect bank's named sound (flags 2), handed out as an opaque handle. The objects
// live until ReleaseNamedSounds, which the shutdown calls once nothing plays them any more.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A new sound object for the named effect (silent while the effect is missing or audio is off).
void* CreateNamedSound(const std::string& name);
// Plays a handle of CreateNamedSound in a play context (SoundObject::Play); null plays nothing.
void PlayNamedSound(void* handle, uint8_t context);
// Frees every sound made so far; their handles must not be used afterwards.
void ReleaseNamedSounds();
// How many are alive (tests).
size_t CountNamedSounds();
