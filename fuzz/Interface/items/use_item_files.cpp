// Arbitrary bytes as the item picture index file (first byte 0) or the picture file (otherwise,
// the picture read at offset 0 and at an offset taken from the data). Reads must stay inside the
// file, names inside their slots, and a refused picture must leave the buffers untouched.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Interface/items/UseItemImages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    if (data[0] == 0) {
        const std::vector<UseItemImage> index = ParseUseItemIndex(file);
        if (index.size() > useitem::kMaxEntries) __builtin_trap();
        for (const UseItemImage& e : index)
            if (e.name.size() > useitem::kNameSlot) __builtin_trap();
        return 0;
    }
    static std::vector<uint8_t> pixels(useitem::kPixelBytes), palette(useitem::kPaletteBytes);
    for (uint32_t offset : {uint32_t(0), file.size() >= 4 ? uint32_t(file[1]) << 8 | file[0] : 0u}) {
        pixels[0] = 0xA5;
        palette[767] = 0x5A;
        if (!ParseUseItemImage(file, offset, pixels.data(), palette.data()) &&
            (pixels[0] != 0xA5 || palette[767] != 0x5A))
            __builtin_trap();
    }
    return 0;
}
