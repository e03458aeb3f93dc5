// Data-file reader against arbitrary files and read ranges. Input: a scrambled flag byte, a count
// byte, then count (offset u32, length u16) requests; the rest of the input is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataFile.h"
#include "fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool scrambled = data[0] & 1;
    const size_t count = data[1] % 16;
    size_t pos = 2;
    struct Req {
        uint64_t off;
        uint32_t len;
    };
    std::vector<Req> reqs;
    for (size_t i = 0; i < count && pos + 6 <= size; ++i, pos += 6) {
        uint32_t off;
        uint16_t len;
        std::memcpy(&off, data + pos, 4);
        std::memcpy(&len, data + pos + 4, 2);
        reqs.push_back({off, len});
    }
    DataFile f;
    if (f.Open(fuzzinput::AsFile(data + pos, size - pos), scrambled)) {
        std::vector<uint8_t> buf;
        for (const Req& r : reqs) {
            buf.assign(r.len, 0);
            f.Read(buf.data(), r.len, r.off);
        }
        // Offsets near the 32-bit and 64-bit edges.
        uint8_t small[4];
        f.Read(small, 4, 0xFFFFFFFEull);
        f.Read(small, 4, UINT64_MAX);
    }
    f.Close();
    return 0;
}
