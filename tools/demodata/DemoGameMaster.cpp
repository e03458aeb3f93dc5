// The game-master panel's operator files for the demo world: a map index and images of the eight
// worlds (generated islands, each world its own shape and colours) and a handful of draw patterns.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Interface/gm/GmListFiles.h"
#include "tools/demodata/DemoData.h"

namespace demodata {
namespace {

using namespace gmfiles;

// A smooth value noise in [0, 1) from integer hashing, for the coastlines.
double GameMasterHash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double(h ^ (h >> 16)) / 4294967296.0;
}

double GameMasterNoise(double x, double y, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = GameMasterHash(xi, yi, seed), b = GameMasterHash(xi + 1, yi, seed),
                 c = GameMasterHash(xi, yi + 1, seed), d = GameMasterHash(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Palette: 0..63 water (deep to shallow), 64..127 sand to grass, 128..191 forest to rock, 192..
// snow; 250 the road; 255 stays black (it draws transparent).
std::vector<uint8_t> WorldPalette(int world) {
    std::vector<uint8_t> p(kPaletteBytes, 0);
    const double tint = 0.85 + 0.05 * (world % 4);
    auto set = [&](int i, double r, double g, double b) {
        p[size_t(3 * i)] = uint8_t(std::min(255.0, r));
        p[size_t(3 * i + 1)] = uint8_t(std::min(255.0, g));
        p[size_t(3 * i + 2)] = uint8_t(std::min(255.0, b));
    };
    for (int i = 0; i < 64; ++i) set(i, 10 + i, 40 + 1.5 * i, 90 + 2 * i);
    for (int i = 0; i < 64; ++i) set(64 + i, (200 - 2.2 * i) * tint, 190 - 0.6 * i, 120 - 1.2 * i);
    for (int i = 0; i < 64; ++i) set(128 + i, 40 + 1.6 * i, (90 + 0.4 * i) * tint, 40 + 1.4 * i);
    for (int i = 192; i < 250; ++i) set(i, 200 + (i - 192), 205 + (i - 192) * 0.8, 215 + (i - 192) * 0.6);
    set(250, 150, 110, 60);
    return p;
}

std::vector<uint8_t> WorldPixels(int world) {
    std::vector<uint8_t> pixels(kPixelBytes);
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x) {
            const double nx = double(x) / kMapWidth - 0.5, ny = double(y) / kMapHeight - 0.5;
            const double fall = 1.0 - 2.2 * std::sqrt(nx * nx + ny * ny);
            double h = 0.55 * GameMasterNoise(x / 60.0, y / 60.0, world) +
                       0.3 * GameMasterNoise(x / 22.0, y / 22.0, world + 11) +
                       0.15 * GameMasterNoise(x / 8.0, y / 8.0, world + 23);
            h = h * 0.8 + fall * 0.6 - 0.35;
            uint8_t v;
            if (h < 0)
                v = uint8_t(std::max(0.0, 63 + h * 180));
            else if (h < 0.25)
                v = uint8_t(64 + h / 0.25 * 63);
            else if (h < 0.5)
                v = uint8_t(128 + (h - 0.25) / 0.25 * 63);
            else
                v = uint8_t(std::min(249.0, 192 + (h - 0.5) * 120));
            pixels[size_t(y) * kMapWidth + size_t(x)] = v;
        }
    // A road across the land from west to east.
    for (int x = 0; x < kMapWidth; ++x) {
        const int y = kMapHeight / 2 + int(30 * std::sin(x / 70.0 + world));
        uint8_t& p = pixels[size_t(y) * kMapWidth + size_t(x)];
        if (p >= 64) p = 250;
    }
    return pixels;
}

GmDrawPattern Pattern(const std::string& name, const std::function<bool(int, int)>& marked) {
    GmDrawPattern p;
    std::memcpy(p.name, name.data(), std::min(name.size(), kPatternNameBytes));
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) p.cells[r][c] = marked(r, c) ? 1 : 0;
    return p;
}

}  // namespace

std::vector<std::string> GameMasterFiles() { return {"UseMapBDI.dat", "UseMapBDD.dat", "gmtdr.bin"}; }

bool WriteGameMasterFiles(const std::string& folder) {
    std::vector<uint8_t> images(16, 0);  // a little header of nothing before the first record
    std::vector<IndexSlot> slots;
    for (int world = 0; world < 8; ++world) {
        char name[16];
        std::snprintf(name, sizeof name, "GMMap%02d", world);
        slots.push_back({name, uint32_t(images.size())});
        const std::vector<uint8_t> record = BuildImageRecord(WorldPixels(world), WorldPalette(world));
        images.insert(images.end(), record.begin(), record.end());
    }
    // The player stands at cell (row 25, column 17) of the grid.
    const std::vector<GmDrawPattern> patterns = {
        Pattern("Ring",
                [](int r, int c) {
                    const double d = std::hypot((r - 25) / 2.0, c - 17);
                    return d > 5.5 && d < 7.0;
                }),
        Pattern("Cross",
                [](int r, int c) { return (r == 25 && std::abs(c - 17) <= 6) || (c == 17 && std::abs(r - 25) <= 12); }),
        Pattern("Line north", [](int r, int c) { return c == 17 && r < 20; }),
        Pattern("Square guard",
                [](int r, int c) {
                    return (std::abs(r - 25) == 8 && std::abs(c - 17) <= 4) ||
                           (std::abs(c - 17) == 4 && std::abs(r - 25) <= 8);
                }),
    };
    return spritewriter::WriteFile(folder + "/UseMapBDI.dat", BuildMapIndex(slots, int32_t(slots.size()))) &&
           spritewriter::WriteFile(folder + "/UseMapBDD.dat", images) &&
           spritewriter::WriteFile(folder + "/gmtdr.bin", BuildPatterns(patterns, int32_t(patterns.size())));
}

}  // namespace demodata
