// The software mixer: memory voices (MixBuffer) and MP3 music streams (MusicStream) summed into
// the platform's interleaved float stereo output. Volumes are attenuations in hundredths of a
// decibel (0 full, -10000 silent). One mutex, the mixer lock, guards every voice and stream;
// it is the innermost lock of the program and nothing else is taken while it is held.
//
// Handles are owned by their creator and released with the matching call; every operation
// accepts a null handle and then does nothing (returning 0 or null).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct MixBuffer;
struct MusicStream;

// Linear gain of an attenuation: 0 at -10000 or below, 1 at 0 or above, else 10^(v/2000).
float MixerGainFromAttenuation(int hundredthsOfDb);

// --- voices ---
// A new silent, stopped voice; null for rate <= 0, channels not 1 or 2, bits not 8 or 16, or a
// size below one frame. A size that is not a whole number of frames loses its tail.
MixBuffer* MixerCreateBuffer(int rate, int channels, int bits, unsigned size);
// A new stopped voice over the same sample data, with the same gain.
MixBuffer* MixerDuplicateBuffer(MixBuffer* voice);
void MixerPlayBuffer(MixBuffer* voice, bool loop);
void MixerStopBuffer(MixBuffer* voice);
// Byte offset of the frame being played.
uint32_t MixerGetBufferPosition(MixBuffer* voice);
// Copies count bytes (at most the data size) to offset, wrapping at the end of the data.
void MixerWriteBuffer(MixBuffer* voice, uint32_t offset, const void* source, uint32_t count);
void MixerSetBufferVolume(MixBuffer* voice, int hundredthsOfDb);
void MixerReleaseBuffer(MixBuffer* voice);
bool MixerIsBufferPlaying(MixBuffer* voice);
float MixerGetBufferGain(MixBuffer* voice);
// Size of the voice's sample data in bytes.
uint32_t MixerGetBufferSize(MixBuffer* voice);

// --- streams ---
// Opens an MP3 file at the path as given (the music player resolves it without regard to case);
// stopped at frame 0. Null on failure, and for an empty path.
MusicStream* MixerOpenStream(const std::string& path);
// The same over MP3 bytes in memory, which must outlive the stream.
MusicStream* MixerOpenStreamFromMemory(const void* data, size_t size);
void MixerPlayStream(MusicStream* stream);
void MixerPauseStream(MusicStream* stream);
void MixerSeekStream(MusicStream* stream, double seconds);
double MixerStreamPosition(MusicStream* stream);
double MixerStreamLength(MusicStream* stream);
void MixerSetStreamVolume(MusicStream* stream, int hundredthsOfDb);
void MixerCloseStream(MusicStream* stream);
bool MixerIsStreamPlaying(MusicStream* stream);

// The decoded window of a stream: the frame number of the first held pair, and how many pairs
// are held. Also the total frames as currently known.
struct MixerStreamWindow {
    uint64_t base = 0;
    uint64_t pairs = 0;
    uint64_t total = 0;
    double position = 0;
};
MixerStreamWindow MixerGetStreamWindow(MusicStream* stream);

// --- mixing ---
// Clears 2 x frames floats of out, then adds every playing voice and stream resampled to
// outputRate and clamps the sum to [-1, 1]. Runs on the audio thread, under the mixer lock.
void MixerMix(float* out, int frames, int outputRate);

// The platform audio callback's shape: fills interleaved stereo at 44100 Hz.
void MixerAudioCallback(float* interleavedStereo, int frames, void* user);

// Number of registered voices and streams (diagnostics and tests).
size_t MixerVoiceCount();
size_t MixerStreamCount();
