// Town walls just west of the start, between the floors and the road, laid as map objects: a dark
// and light brick wall with windows and doors, a cemetery fence with its double gate, and a castle
// wall with a door and a beam beside a stucco wall with windows; and a stretch of castle wall by the
// beach farther south; with generated pictures under
// every name the loaders of those walls ask for.
//
// Colours are indexes of the palette "Bright1" (see DemoArt.cpp): 1-64 blue, 65-128 gold, 129-192
// teal, 193-254 grey.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr int kTownWallW = 32;

const std::vector<MapObjectRow>& TownWallRows() {
    static const std::vector<MapObjectRow> rows = {
        // Brick: corner, dark and light walls (their shade follows the column), windows, doors.
        {339, 104, {3445, 3440, 3441, 3442, 3443, 3440, 3469, 3472, 3441, 3440, 3473, 3474, 3441, 3440, 3447}},
        // A castle wall with a door and a beam, then a stucco wall with windows.
        {342, 104, {4206, 4197, 4197, 4201, 4202, 4197, 4212, 4197, 4207, 3056, 3051, 3053, 3052, 3054, 3058}},
        // In front, along the road, the cemetery fence with the two leaves of its gate.
        {344, 104, {3099, 3087, 3087, 3087, 3087, 3088, 3089, 3087, 3087, 3087, 3087, 3099}},
        // By the beach, a stretch of castle wall in front of the spot behind the fir and the oak.
        {kBehindSpotY + 2, kBehindSpotX - 3, {4206, 4197, 4197}},
    };
    return rows;
}

bool TownWallHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// How far above the cell's position the draw cases put a piece of this name.
int DrawnAbove(const std::string& name) {
    if (name.rfind("Brick", 0) == 0) return 95;
    if (name.rfind("Cemetery Gates", 0) == 0) return 35;
    if (name == "Gate") return -10;
    return 0;
}

// A fence of iron bars between two rails; the gate's leaves are gold with a rounded top.
SpriteSpec Fence(const std::string& name) {
    const bool gate = name == "Gate";
    const int rise = gate ? 34 : 28, h = rise + 16;
    std::vector<uint8_t> image(size_t(kTownWallW) * size_t(h), 0);
    for (int y = 0; y < h - 4; ++y)
        for (int x = 0; x < kTownWallW; ++x) {
            const int top = gate ? int(6 * std::fabs(x - 15.5) / 16.0) : (x % 8 == 0 ? 0 : 3);
            const bool bar = x % 4 == 0 && y >= top;
            const bool rail = y == 6 || y == h - 10;
            if (!bar && !rail) continue;
            image[size_t(y) * kTownWallW + size_t(x)] =
                gate ? bright::Ramp(65, 64, 0.7 - 0.01 * y) : bright::Ramp(193, 62, 0.55 + 0.2 * rail);
        }
    return KeyedPicture(name, kTownWallW, h, int16_t(-rise + DrawnAbove(name)), image);
}

// A wall block rising 40 pixels above its cell: brick courses (gold), castle ashlar (grey) or
// stucco (teal); dark pieces darker, windows and doors cut into it, corners edged.
SpriteSpec TownWallSprite(const std::string& name) {
    constexpr int rise = 40, h = rise + 16;
    const bool brick = TownWallHas(name, "Brick"), stucco = TownWallHas(name, "Stucco");
    const int ramp = brick ? 65 : stucco ? 129 : 193;
    const char last = name.back();
    const int variant = std::isdigit(static_cast<unsigned char>(last)) ? (last - '0') % 3 : 0;
    const double tone = (TownWallHas(name, "Dark") ? 0.3 : 0.55) + 0.06 * variant;
    const int course = brick ? 6 : stucco ? 64 : 10, block = brick ? 10 : 16;
    std::vector<uint8_t> image(size_t(kTownWallW) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < kTownWallW; ++x) {
            const bool joint = y % course == 0 || (x + (y / course % 2) * (block / 2)) % block == 0;
            double t = joint ? tone - 0.2 : tone + 0.06 * std::sin(x * 0.9 + y * 0.4);
            if (stucco) t = tone + 0.05 * std::sin(x * 0.5) * std::cos(y * 0.7);
            if (y < 3) t = tone + 0.3;  // the lit top edge
            if (TownWallHas(name, "Window") && x >= 9 && x < 23 && y >= 10 && y < 28)
                t = (x == 16 || y == 19) ? tone : 0.06;
            if (TownWallHas(name, "Door") && x >= 8 && x < 24 && y >= 14 &&
                std::hypot(x - 15.5, std::max(0, 22 - y)) < 8.5)
                t = 0.1;
            if ((TownWallHas(name, "Corner") || TownWallHas(name, "Coin")) && (x < 2 || x >= kTownWallW - 2))
                t = tone - 0.3;
            if (TownWallHas(name, "Poutre") && y >= 8 && y < 14) t = 0.2;
            image[size_t(y) * kTownWallW + size_t(x)] = bright::Ramp(ramp, ramp == 193 ? 62 : 64, t);
        }
    return KeyedPicture(name, kTownWallW, h, int16_t(-rise + DrawnAbove(name)), image);
}

}  // namespace

uint16_t TownWallAt(int x, int y) { return ObjectInRows(TownWallRows(), x, y); }

std::vector<uint16_t> TownWallIds() {
    std::set<uint16_t> ids;
    for (const MapObjectRow& r : TownWallRows()) ids.insert(r.ids.begin(), r.ids.end());
    return {ids.begin(), ids.end()};
}

std::vector<SpriteSpec> TownWallSprites() {
    std::set<int> loaders;
    for (uint16_t id : TownWallIds()) loaders.insert(BoundLoaderIndex(id));
    std::set<std::string> names;
    const LoaderRowsList list = TownWallLoaderRows();
    for (size_t k = 0; k < list.count; ++k)
        if (loaders.count(BoundLoaderIndex(list.loaders[k].servedId)))
            for (std::string& n : LoadRowNames(list.loaders[k].rows, list.loaders[k].rowCount))
                names.insert(std::move(n));
    std::vector<SpriteSpec> out;
    for (const std::string& n : names)
        out.push_back(n == "Gate" || n.rfind("Cemetery", 0) == 0 ? Fence(n) : TownWallSprite(n));
    return out;
}

}  // namespace demodata
