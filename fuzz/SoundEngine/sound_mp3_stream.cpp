// MP3 stream feed: any bytes either fail to open or play to their end with finite samples
// inside [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SoundEngine/Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MusicStream* s = MixerOpenStreamFromMemory(data, size);
    if (!s) return 0;
    MixerPlayStream(s);
    std::vector<float> out(2 * 1024);
    for (int i = 0; i < 64 && MixerStreamPosition(s) < MixerStreamLength(s); ++i) {
        MixerMix(out.data(), 1024, 44100);
        for (float v : out) {
            if (!std::isfinite(v) || v < -1.0f || v > 1.0f) std::abort();
        }
        if (i == 3) MixerSeekStream(s, 0.01);
    }
    MixerCloseStream(s);
    return 0;
}
