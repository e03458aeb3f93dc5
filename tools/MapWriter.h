// Writes map layer files and graphic lists in the game's formats, for the tests and the demo data.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapwriter {

// Run-codes cells for a layer with this threshold: a run of two or more equal cells, or any cell
// above the threshold, becomes (threshold + length, value); any other cell stands for itself.
std::vector<uint16_t> EncodeRle16(const uint16_t* cells, size_t count, uint16_t threshold);

// A layer file of a world of `blocksX` x `blocksY` blocks of 128 x 128 cells: the block offset
// table, then each distinct block's coded words (equal blocks share one copy).
std::vector<uint8_t> BuildLayerFile(int blocksX, int blocksY, uint16_t threshold,
                                    const std::function<uint16_t(int x, int y)>& cell);
// The same from the world's cells given row by row (blocksX x 128 cells a row).
std::vector<uint8_t> BuildLayerFileFromCells(int blocksX, int blocksY, uint16_t threshold, const uint16_t* cells);
// The same from coded blocks given as they are (bad-input cases): block i of the table gets
// blocks[i % blocks.size()] as little-endian words.
std::vector<uint8_t> BuildLayerFileFromWords(int blocksX, int blocksY,
                                             const std::vector<std::vector<uint16_t>>& blocks);

// A graphic list: each id high byte first.
std::vector<uint8_t> BuildMapIdList(const std::vector<uint16_t>& ids);

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mapwriter
