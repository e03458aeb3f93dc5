#include "tools/MapWriter.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace mapwriter {

std::vector<uint16_t> EncodeRle16(const uint16_t* cells, size_t count, uint16_t threshold) {
    std::vector<uint16_t> out;
    const size_t maxRun = size_t(0xFFFF - threshold);
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        while (i + run < count && run < maxRun && cells[i + run] == cells[i]) ++run;
        if (run == 1 && cells[i] <= threshold) {
            out.push_back(cells[i]);
        } else {
            out.push_back(uint16_t(threshold + run));
            out.push_back(cells[i]);
        }
        i += run;
    }
    return out;
}

namespace {

constexpr int kBlock = 128;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (8 * k));
}

void AppendWords(std::vector<uint8_t>& out, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
}

// Whether the words at `at` of `out` are `words`.
bool SameWords(const std::vector<uint8_t>& out, uint32_t at, const std::vector<uint16_t>& words) {
    for (size_t i = 0; i < words.size(); ++i)
        if (out[at + 2 * i] != uint8_t(words[i] & 0xFF) || out[at + 2 * i + 1] != uint8_t(words[i] >> 8)) return false;
    return true;
}

// The layer file of blocks whose cells `fill(bx, by, cells)` puts in a block's 128 x 128 cells.
template <class Fill>
std::vector<uint8_t> BuildFromBlocks(int blocksX, int blocksY, uint16_t threshold, const Fill& fill) {
    std::vector<uint8_t> out(size_t(blocksX) * size_t(blocksY) * 4, 0);
    // The blocks written so far by a hash of their words: equal ones are found without comparing
    // every block's words with every other's.
    std::unordered_multimap<uint64_t, std::pair<uint32_t, size_t>> written;  // hash: offset, words
    std::vector<uint16_t> cells(size_t(kBlock) * kBlock);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            fill(bx, by, cells.data());
            const std::vector<uint16_t> words = EncodeRle16(cells.data(), cells.size(), threshold);
            uint64_t hash = 14695981039346656037ull;
            for (uint16_t w : words) hash = (hash ^ w) * 1099511628211ull;
            std::optional<uint32_t> offset;
            const auto [from, to] = written.equal_range(hash);
            for (auto it = from; it != to && !offset; ++it)
                if (it->second.second == words.size() && SameWords(out, it->second.first, words))
                    offset = it->second.first;
            if (!offset) {
                offset = uint32_t(out.size());
                AppendWords(out, words);
                written.emplace(hash, std::make_pair(*offset, words.size()));
            }
            Put32(out, (size_t(by) * size_t(blocksX) + size_t(bx)) * 4, *offset);
        }
    return out;
}

}  // namespace

std::vector<uint8_t> BuildLayerFile(int blocksX, int blocksY, uint16_t threshold,
                                    const std::function<uint16_t(int x, int y)>& cell) {
    return BuildFromBlocks(blocksX, blocksY, threshold, [&cell](int bx, int by, uint16_t* cells) {
        for (int y = 0; y < kBlock; ++y)
            for (int x = 0; x < kBlock; ++x)
                cells[size_t(y) * kBlock + size_t(x)] = cell(bx * kBlock + x, by * kBlock + y);
    });
}

std::vector<uint8_t> BuildLayerFileFromCells(int blocksX, int blocksY, uint16_t threshold, const uint16_t* world) {
    const size_t width = size_t(blocksX) * kBlock;
    return BuildFromBlocks(blocksX, blocksY, threshold, [world, width](int bx, int by, uint16_t* cells) {
        for (int y = 0; y < kBlock; ++y)
            std::copy_n(world + (size_t(by) * kBlock + size_t(y)) * width + size_t(bx) * kBlock, kBlock,
                        cells + size_t(y) * kBlock);
    });
}

std::vector<uint8_t> BuildLayerFileFromWords(int blocksX, int blocksY,
                                             const std::vector<std::vector<uint16_t>>& blocks) {
    const size_t n = size_t(blocksX) * size_t(blocksY);
    std::vector<uint8_t> out(n * 4, 0);
    std::vector<uint32_t> offsets;
    for (const auto& words : blocks) {
        offsets.push_back(uint32_t(out.size()));
        AppendWords(out, words);
    }
    for (size_t i = 0; i < n && !offsets.empty(); ++i) Put32(out, i * 4, offsets[i % offsets.size()]);
    return out;
}

std::vector<uint8_t> BuildMapIdList(const std::vector<uint16_t>& ids) {
    std::vector<uint8_t> out;
    for (uint16_t id : ids) {
        out.push_back(uint8_t(id >> 8));
        out.push_back(uint8_t(id & 0xFF));
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace mapwriter
