// The operator's game-master files, arbitrary: the first byte picks the map index, an image record
// (the next four bytes its offset) or the draw patterns. Nothing is read or written past a buffer,
// the index never holds more than 1000 entries, and a refused image leaves the buffers alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Interface/gm/GmListFiles.h"
#include "core/BinaryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 3) {
        case 0: {
            std::vector<GmMapIndexEntry> index;
            const bool ok = gmfiles::ParseMapIndex(body, n, index);
            if (index.size() > size_t(gmfiles::kMaxEntries) || (!ok && !index.empty())) std::abort();
            for (const GmMapIndexEntry& e : index)
                if (std::memchr(e.name, 0, sizeof e.name) == nullptr) std::abort();
            for (int w = 0; w < 8; ++w) (void)gmfiles::FindWorld(index, w);
            break;
        }
        case 1: {
            if (n < 4) return 0;
            const uint32_t offset = LoadLE32(body);
            static std::vector<uint8_t> pixels(gmfiles::kPixelBytes), palette(gmfiles::kPaletteBytes);
            std::memset(pixels.data(), 0xAB, pixels.size());
            if (!gmfiles::ReadImageRecord(body + 4, n - 4, offset, pixels.data(), palette.data()) &&
                (pixels[0] != 0xAB || pixels[pixels.size() - 1] != 0xAB))
                std::abort();
            break;
        }
        default: {
            std::vector<GmDrawPattern> patterns;
            gmfiles::ParsePatterns(body, n, patterns);
            if (patterns.size() > n / gmfiles::kPatternRecordBytes) std::abort();
            for (const GmDrawPattern& p : patterns)
                if (std::memchr(p.name, 0, sizeof p.name) == nullptr) std::abort();
            break;
        }
    }
    return 0;
}
