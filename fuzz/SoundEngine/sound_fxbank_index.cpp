// The effect bank's index: any bytes give entries whose data lies inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SoundEngine/FxBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<FxBank::Entry> entries;
    FxBank::ParseIndex(
        [&](void* out, uint32_t n, uint64_t off) {
            if (off > size || n > size - off) std::abort();  // every read is checked before it is made
            std::memcpy(out, data + off, n);
            return true;
        },
        size, entries);
    for (const FxBank::Entry& e : entries) {
        if (static_cast<uint64_t>(e.offset) + e.size > size) std::abort();
        if (e.name.size() > 255) std::abort();
    }
    return 0;
}
