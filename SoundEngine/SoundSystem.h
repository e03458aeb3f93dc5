// Start-up and shutdown steps of the sound area, called by the process skeleton.
#pragma once
#include <string>

// Creates the process-wide sound manager (once) and starts audio on it: float stereo 44100 Hz.
// False with the reason in `error` when there is no output device; may be called again to retry.
bool StartSoundSystem(void* window, std::string* error);
// Destroys the manager, which wakes and joins its threads, and clears its pointer.
void StopSoundSystem();
// Starts the area-music thread (once), from the start-up function. The exit's music step stops it.
void StartAreaMusic();
