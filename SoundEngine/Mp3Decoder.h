// A thin face over the MP3 decoder (dr_mp3 inside the miniaudio header), whose declarations only
// exist where its implementation is compiled. Frames are interleaved 32-bit floats.
#pragma once
#include <cstddef>
#include <cstdint>

struct Mp3Decoder;

// Null when the data cannot be opened as MP3.
Mp3Decoder* Mp3DecoderOpenFile(const char* path);
Mp3Decoder* Mp3DecoderOpenMemory(const void* data, size_t size);
uint32_t Mp3DecoderChannels(const Mp3Decoder* decoder);
uint32_t Mp3DecoderSampleRate(const Mp3Decoder* decoder);
// Total frames (0 when the decoder cannot tell); may scan the data once and seek back.
uint64_t Mp3DecoderFrameCount(Mp3Decoder* decoder);
// Up to `frames` frames into out (frames x channels floats); 0 at the end.
uint64_t Mp3DecoderRead(Mp3Decoder* decoder, uint64_t frames, float* out);
bool Mp3DecoderSeek(Mp3Decoder* decoder, uint64_t frame);
void Mp3DecoderClose(Mp3Decoder* decoder);
