// A few dungeon pieces on the generated map near the start: east of it a run of rock wall and one
// of dark rock wall, and a run of crypt wall beside a run of Dungeon01 wall; south of the road a
// patch of ice-cavern floor with two stalagmites; with generated pictures under the names their
// loaders ask for.
//
// Colours are indexes of the palette "Bright1" (see DemoArt.cpp): 1-64 blue, 65-128 gold, 129-192
// teal, 193-254 grey.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint16_t kIceFloor = 4081, kStalagmite = 4085, kRockWall = 3593, kDarkRockWall = 3594;
constexpr uint16_t kCryptWall = 5804, kDungeon01Wall = 5944;

double Grain(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// A wall slab one cell wide: rough blocks in courses, with a lighter top edge.
SpriteSpec DungeonWallSprite(const std::string& name, int h, int16_t offsetY, int courseHeight,
                             uint8_t (*colour)(double), double base, uint32_t seed) {
    constexpr int w = 32;
    std::vector<uint8_t> image(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int course = y / courseHeight;
            const bool joint = y % courseHeight == 0 || (x + course * 11 + int(seed)) % 16 == 0;
            const double t =
                y < 3   ? base + 0.35
                : joint ? base - 0.2
                        : base + 0.15 * Grain(x / 3, y / 3, seed) + 0.1 * Grain(course, (x + course * 11) / 16, seed);
            image[size_t(y) * w + size_t(x)] = colour(t);
        }
    return KeyedPicture(name, w, h, offsetY, image);
}

}  // namespace

uint16_t DungeonDemoPiece(int x, int y) {
    if (x >= 118 && x < 127 && y >= 350 && y < 356) return kIceFloor;
    if ((x == 128 && y == 353) || (x == 130 && y == 355)) return kStalagmite;
    if (y == 337 && x >= 121 && x < 131) return x < 126 ? kRockWall : kDarkRockWall;
    if (y == 342 && x >= 121 && x < 131) return x < 126 ? kCryptWall : kDungeon01Wall;
    return 0;
}

std::vector<SpriteSpec> DungeonDemoSprites() {
    std::vector<SpriteSpec> out;
    // The ice-cavern floor: 16 x 16 cells of one seamless frosty texture.
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c) {
            std::vector<uint8_t> image(32 * 16);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int gx = (c - 1) * 32 + x, gy = (r - 1) * 16 + y;
                    const double crack = std::fabs(std::sin(gx / 23.0 + std::sin(gy / 17.0) * 2.0)) < 0.04 ? -0.3 : 0.0;
                    image[size_t(y) * 32 + size_t(x)] = bright::Blue(0.72 + 0.12 * Grain(gx / 4, gy / 2, 5) + crack);
                }
            out.push_back(
                KeyedPicture("CavernG (" + std::to_string(c) + ", " + std::to_string(r) + ")", 32, 16, 0, image));
        }
    // Two icy stalagmites rising from their cell.
    for (int k = 1; k <= 2; ++k) {
        const int w = 24, h = 56;
        std::vector<uint8_t> image(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const double half = (w / 2.0 - 1) * y / (h - 1.0) * (k == 1 ? 1.0 : 0.8);
            for (int x = 0; x < w; ++x)
                if (std::fabs(x + 0.5 - w / 2.0) <= half)
                    image[size_t(y) * w + size_t(x)] = bright::Blue(0.6 + 0.35 * (x < w / 2));
        }
        out.push_back(KeyedPicture("GStal" + std::to_string(k), w, h, int16_t(-h + 12), image));
    }
    // The rock walls, numbered 1 to 5 along the run; a pale and a dark rock.
    for (int k = 1; k <= 5; ++k) {
        out.push_back(DungeonWallSprite("64kDungeonRockWall " + std::to_string(k), 128, 0, 14 + k % 3, bright::Grey,
                                        0.45, uint32_t(k)));
        out.push_back(DungeonWallSprite("64kDungeonDarkRockWall " + std::to_string(k), 128, 0, 12 + k % 3, bright::Grey,
                                        0.2, uint32_t(10 + k)));
    }
    // The crypt's 128 pieces (purple-grey ashlar) and the Dungeon01 ones (brown brick).
    for (int k = 0; k < 4; ++k) {
        out.push_back(
            DungeonWallSprite("crypt_128_left" + std::to_string(k), 96, -80, 12, bright::Grey, 0.62, uint32_t(20 + k)));
        out.push_back(DungeonWallSprite(std::string("Dungeon01_128_L") + char('a' + k), 96, -80, 8, bright::Gold, 0.25,
                                        uint32_t(30 + k)));
    }
    return out;
}

}  // namespace demodata
