// An MPEG-1 audio writer for generated music: mono PCM in, Layer I frames out (the simplest of the
// MPEG audio layers, which the client's music decoder reads like the other two). The encoder
// splits the signal into the 32 subbands of the standard polyphase filter bank, gives each frame's
// bits to the loudest subbands first and quantises them uniformly. There is no psychoacoustic
// model: it is meant for clean synthesised tones, not for recordings.
#pragma once
#include <cstdint>
#include <vector>

namespace soundgen {

// Samples per Layer I frame and per subband in one frame.
inline constexpr int kLayerOneFrameSamples = 384;

// Sample rates MPEG-1 knows: 32000, 44100 and 48000; bit rates of Layer I: 32 to 448 kbit/s in
// steps of 32.
bool IsMpegOneRate(int rate);
bool IsLayerOneBitRate(int kbps);

// The frames of a mono signal (samples in [-1, 1], clipped beyond); the last frame is filled up with
// silence. Empty when the rate or bit rate is not one of MPEG-1's.
std::vector<uint8_t> EncodeLayerOne(const std::vector<float>& samples, int rate, int kbps);

}  // namespace soundgen
