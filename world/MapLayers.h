// The map's layer files and graphic lists.
//
// A layer file starts with a table of 32-bit little-endian block offsets, one per block of
// 128 x 128 cells, row by row; each block is a run-coded stream of 16-bit little-endian words that
// decodes to 16,384 cells. A word above the layer's threshold starts a run: the next word is the
// value, repeated (word - threshold) times; any other word is one cell of that value.
//
// Map.ID1 and Map.ID2 list world-graphic ids, two bytes each, high byte first, with no header.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace maplayers {

constexpr int kBlockCells = 128;                                       // a block is 128 x 128 cells
constexpr size_t kBlockCellCount = size_t(kBlockCells) * kBlockCells;  // 16,384
constexpr size_t kBlockBytes = 32768;                                  // bytes read for one block
constexpr uint16_t kGroundThreshold = 0x4000;
constexpr uint16_t kObjectThreshold = 0x4000;
constexpr uint16_t kSmoothThreshold = 0xC000;
constexpr uint16_t kAreaThreshold = 0x8000;  // music, light and ambience layers
// The run threshold of layer k (1, 2, A, M, L, X).
uint16_t LayerThreshold(int layer);

// The highest world-graphic id plus one: larger ids in a graphic list are skipped.
constexpr int32_t kGraphicIdLimit = 16384;
// The most a map id list file is read of (a million entries, however often they repeat ids): a
// file longer than that is read this far, and a log line says so.
constexpr size_t kMapIdListMaxBytes = size_t(2) << 20;

}  // namespace maplayers

// Decodes up to `cells` cells from `srcWords` run-coded words; a run that reaches past the last
// cell is cut there. Stops at the last word it was given. Returns the cells written.
size_t DecodeRle16(const uint16_t* src, size_t srcWords, uint16_t* dst, size_t cells, uint16_t threshold);

// Appends the ids of one graphic list file to `ids`, each id once over every call that shares
// `seen` (16,384 flags), reading the file to its end (up to kMapIdListMaxBytes). Ids of 16384 or
// more and a trailing odd byte are skipped; a file that cannot be read adds nothing. Returns false
// when it could not be read.
bool ReadMapIdList(const std::string& path, std::vector<uint8_t>& seen, std::vector<int32_t>& ids);
// The same over bytes in memory.
void ParseMapIdList(const uint8_t* data, size_t size, std::vector<uint8_t>& seen, std::vector<int32_t>& ids);

// The animation id that a layer-2 value becomes when animated decorations are on, 0 for none.
int16_t MapAnimationFor(uint16_t objectId);
// Values whose cell first takes its neighbour's value before it becomes an animation.
inline bool TakesNeighbourValue(uint16_t objectId) { return objectId >= 3827 && objectId <= 3829; }

// An open layer file: reads one block's coded words by block column and row.
class LayerFile {
public:
    LayerFile() = default;
    ~LayerFile();
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // Reads the coded words of block (column, row) of a world `blocksPerRow` blocks wide into
    // `words` (cleared first, at most 16,384 words). Returns the whole words read; 0 when the
    // offset entry or the block cannot be read.
    size_t ReadBlock(int column, int row, int blocksPerRow, std::vector<uint16_t>& words);

private:
    std::FILE* file_ = nullptr;
    std::vector<uint8_t> bytes_;
};
