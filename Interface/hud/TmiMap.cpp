#include "Interface/hud/TmiMap.h"

#include <algorithm>
#include <cstring>

#include "core/MapImageFile.h"

namespace tmimap {

void WorldPicture::Clear() {
    std::fill(indexes.begin(), indexes.end(), uint8_t{0});
    palette.fill(0);
}

namespace {

void Split(const std::vector<uint8_t>& inflated, WorldPicture& out) {
    std::memcpy(out.indexes.data(), inflated.data(), kPictureBytes);
    std::memcpy(out.palette.data(), inflated.data() + kPictureBytes, kPaletteBytes);
}

}  // namespace

Load LoadWorld(const std::string& path, int world, WorldPicture& out) {
    std::vector<uint8_t> inflated;
    const MapImageFile::Result r = MapImageFile::LoadWorld(path, world, kNeededBytes, inflated, kMaxUnpacked,
                                                           MapImageFile::PastEnd::ReadToFileEnd);
    if (r == MapImageFile::Result::OpenFailed) return Load::kNoFile;
    if (r != MapImageFile::Result::Ok) return Load::kBad;
    Split(inflated, out);
    return Load::kOk;
}

void Compose(uint16_t* cells, const WorldPicture& picture, int32_t px, int32_t py,
             const std::vector<minimap::ObjectSquare>& squares) {
    std::fill(cells, cells + kCells * kCells, uint16_t{0});
    const int32_t half = kCells / 2;
    const int32_t cs = px < half ? half - px : 0, ce = px + half >= kWorldSize ? kWorldSize + half - px : kCells;
    const int32_t rs = py < half ? half - py : 0, re = py + half >= kWorldSize ? kWorldSize + half - py : kCells;
    uint16_t colours[256];
    for (int k = 0; k < 256; ++k)
        colours[k] = minimap::Rgb565(uint32_t(picture.palette[size_t(k) * 3]) |
                                     uint32_t(picture.palette[size_t(k) * 3 + 1]) << 8 |
                                     uint32_t(picture.palette[size_t(k) * 3 + 2]) << 16);
    for (int32_t r = std::max(rs, 0); r < std::min(re, kCells); ++r) {
        const uint8_t* row = picture.indexes.data() + size_t(py - half + r) * kWorldSize;
        for (int32_t c = std::max(cs, 0); c < std::min(ce, kCells); ++c)
            cells[r * kCells + c] = colours[row[px - half + c]];
    }
    for (const minimap::ObjectSquare& s : squares) {
        const int32_t dx = s.tileX - (px - half), dy = s.tileY - (py - half);
        if (dx < 1 || dx > 90 || dy < 1 || dy > 90) continue;
        const uint16_t ring = minimap::DarkenRgb565(s.colour, 1);
        for (int b = 0; b < 5; ++b)
            for (int a = 0; a < 5; ++a)
                cells[(dy + b) * kCells + dx + a] = (a == 0 || a == 4 || b == 0 || b == 4) ? ring : s.colour;
    }
}

}  // namespace tmimap
