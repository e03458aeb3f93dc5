// The old map window's world pictures, "TMI_Map.dat": the world-image container (core/MapImageFile.h)
// whose block for a world inflates to 3072 x 3072 palette indexes (row y holding the tiles
// (0..3071, y)) followed by a 768-byte palette; bytes after it are ignored. A block whose packed
// size reaches past the end of the file is read as far as the file goes: when its stream ends
// inside those bytes it gives the picture. A header whose unpacked size lies outside 9,437,952
// bytes .. 32 MiB, a block starting past the end of the file, or a stream that fails, is cut by
// the file's end or inflates short gives no picture.
//
// The 96 x 96 map of the window: cell (r, c) shows tile (px - 48 + c, py - 48 + r); cells outside
// the world are black; NPCs, items and monsters in view are 5 x 5 squares.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/hud/MapView.h"

namespace tmimap {

constexpr int kWorldSize = 3072;
constexpr size_t kPictureBytes = size_t(kWorldSize) * kWorldSize;
constexpr size_t kPaletteBytes = 768;
constexpr size_t kNeededBytes = kPictureBytes + kPaletteBytes;
constexpr uint64_t kMaxUnpacked = 32ull << 20;
constexpr int kCells = 96;

struct WorldPicture {
    std::vector<uint8_t> indexes;  // kPictureBytes
    std::array<uint8_t, kPaletteBytes> palette{};

    WorldPicture() : indexes(kPictureBytes, 0) {}
    void Clear();
};

enum class Load { kOk, kNoFile, kBad };
// The picture of a world from a file on disk, reading only its header and the world's block; the
// picture is left alone when the file does not hold a usable block for it.
Load LoadWorld(const std::string& path, int world, WorldPicture& out);

// The 96 x 96 RGB565 cells around tile (px, py); the squares at 1..90 cells right of and below
// the map's corner.
void Compose(uint16_t* cells, const WorldPicture& picture, int32_t px, int32_t py,
             const std::vector<minimap::ObjectSquare>& squares);

}  // namespace tmimap
