// House walls near the start of the generated map (north of the floors and south of the torch-lit
// floor), laid as map objects, and generated sprites for every name the loaders of their families
// ask for: a wall block rising above its cell, tinted by family, one shade per variant, with
// windows, patches and posts drawn into it as the names say.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr int kHouseWallW = 32, kHouseWallH = 48, kRise = 32;  // a wall block 32 pixels above its 16-pixel cell

// HouseWallRows of pieces: map row, first column, the ids laid from there (one per cell).
const std::vector<MapObjectRow>& HouseWallRows() {
    static const std::vector<MapObjectRow> rows = {
        // A plastered house front: corners, plain walls (their shade follows the column),
        // big and small windows, and the corner fixes.
        {323, 110, {5314, 5300, 5301, 5300, 5302, 5300, 5301, 5300, 5302, 5300, 5317, 6000}},
        // A castle wall with its windows and a patch.
        {326, 110, {5696, 5678, 5683, 5678, 5678, 5684, 5678, 5784, 5678, 5697}},
        // A wooden enclosure of borders and corners.
        {329, 110, {5747, 5739, 5740, 5741, 5742, 5743, 5744, 5745, 5746, 5749}},
        // South of the torch floor: an hsw house, a wh house with patches, a gg fence with doors.
        {355, 110, {5521, 5507, 5508, 5507, 5509, 5507, 5523, 5622, 5507, 5524}},
        {358, 110, {5412, 5392, 5397, 5393, 5392, 5398, 5654, 5392, 5415}},
        {361, 110, {5489, 5473, 5505, 5474, 5506, 5473, 5475, 5474, 5492}},
    };
    return rows;
}

// The families whose ids are laid: the first id of each (the loader runs the whole family).
const uint16_t kFamilyIds[] = {5300, 6000, 5678, 5735, 5507, 5622, 5392, 5654, 5473};

bool HouseWallHas(const std::string& name, const char* part) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find(part) != std::string::npos;
}

// A wall block: the family's tone, a shade by the last character, windows, patches, posts.
SpriteSpec WallSprite(const std::string& name, int family) {
    const char last = name.back();
    const int variant = std::isdigit(static_cast<unsigned char>(last))   ? (last - '0') % 4
                        : std::islower(static_cast<unsigned char>(last)) ? (last - 'a') % 4
                                                                         : 0;
    // Palette ramps: 1 night blue, 65 gold, 129 teal, 193 grey.
    const int ramps[] = {65, 193, 129, 65, 193, 129, 1};
    const int ramp = ramps[family % 7];
    const double tone = 0.45 + 0.08 * variant;
    const bool low = HouseWallHas(name, "border") || HouseWallHas(name, "patch") || HouseWallHas(name, "fix");
    const bool window = HouseWallHas(name, "window");
    const bool big = HouseWallHas(name, "big") || HouseWallHas(name, "windows1");
    const int top = low ? kHouseWallH - 28 : 0;
    std::vector<uint8_t> image(size_t(kHouseWallW) * kHouseWallH, 0);
    for (int y = top; y < kHouseWallH; ++y)
        for (int x = 0; x < kHouseWallW; ++x) {
            // Courses of stones or planks, offset every other course.
            const bool joint = (y - top) % 8 == 0 || (x + ((y - top) / 8 % 2) * 6) % 12 == 0;
            double t = joint ? tone - 0.25 : tone + 0.1 * std::sin(x * 0.7 + y * 0.3);
            if (y < top + 3) t = tone + 0.3;  // the lit top edge
            if (window) {
                const int w0 = big ? 6 : 10, w1 = big ? 26 : 22, h0 = top + 10, h1 = top + (big ? 30 : 24);
                if (x >= w0 && x < w1 && y >= h0 && y < h1)
                    t = (x == (w0 + w1) / 2 || y == (h0 + h1) / 2) ? tone : 0.08;
            }
            if (HouseWallHas(name, "patch") && (x - y + 64) % 10 < 2) t = tone - 0.3;
            image[size_t(y) * kHouseWallW + size_t(x)] = bright::Ramp(ramp, ramp == 193 ? 62 : 64, t);
        }
    return KeyedPicture(name, kHouseWallW, kHouseWallH, -kRise, std::move(image));
}

}  // namespace

uint16_t HouseWallAt(int x, int y) { return ObjectInRows(HouseWallRows(), x, y); }

std::vector<uint16_t> HouseWallIds() { return {std::begin(kFamilyIds), std::end(kFamilyIds)}; }

std::vector<SpriteSpec> HouseWallSprites() {
    std::vector<SpriteSpec> out;
    const LoaderRowsList list = HouseWallLoaderRows();
    for (uint16_t id : kFamilyIds)
        for (size_t k = 0; k < list.count; ++k) {
            if (list.loaders[k].servedId != id) continue;
            for (const std::string& name : LoadRowNames(list.loaders[k].rows, list.loaders[k].rowCount))
                out.push_back(WallSprite(name, int(k)));
        }
    return out;
}

}  // namespace demodata
