// A layer block of any words, decoded with the threshold of the layer chosen by the first byte,
// and the same bytes read as a graphic list: the decoder writes no cell beyond the block and
// reads no word beyond those given; the list holds each id below 16384 at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/MapLayers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint16_t threshold = maplayers::LayerThreshold(data[0] % 6);
    std::vector<uint16_t> words((size - 1) / 2);
    for (size_t i = 0; i < words.size(); ++i) words[i] = uint16_t(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    // The exact sizes let the sanitizer see any access outside them.
    std::vector<uint16_t> cells(maplayers::kBlockCellCount);
    const size_t n = DecodeRle16(words.data(), words.size(), cells.data(), cells.size(), threshold);
    if (n > cells.size()) std::abort();

    std::vector<uint8_t> seen;
    std::vector<int32_t> ids;
    ParseMapIdList(data, size, seen, ids);
    std::vector<uint8_t> again(maplayers::kGraphicIdLimit, 0);
    for (int32_t id : ids) {
        if (id < 0 || id >= maplayers::kGraphicIdLimit || again[size_t(id)]) std::abort();
        again[size_t(id)] = 1;
    }
    return 0;
}
