// RIFF/WAVE reader: any bytes either open with a data chunk inside the file or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SoundEngine/SoundSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    R9WaveFilter wave;
    if (wave.OpenMemory(data, size) != R9WaveFilter::kOk) {
        if (wave.IsOpen()) std::abort();
        return 0;
    }
    const uint32_t n = wave.GetSize();
    if (wave.GetDataOffset() + n > size) std::abort();
    std::vector<uint8_t> out(n < 4096 ? n : 4096);
    if (!out.empty() && !wave.Read(0, static_cast<uint32_t>(out.size()), out.data())) std::abort();
    if (wave.Read(0, n + 1, out.data())) std::abort();  // never past the data chunk
    return 0;
}
