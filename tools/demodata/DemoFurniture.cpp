// Furniture and placed objects near the start of the generated map, on the grass between the road
// and the ice-cavern floor: two lanterns (one of style B, one of iron, each drawn through its
// mask, which gives the lamp a soft halo), a red carpet, a table, a shop sign and a flight of
// stairs, laid as map objects; with generated pictures for every name the loaders of those ids ask
// for (the lanterns' bases and the table's other two pictures too).
//
// Colours are indexes of the palette "Bright1" (see DemoArt.cpp): 1-64 blue, 65-128 gold, 129-192
// teal, 193-254 grey.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint16_t kKeyed = 1, kMaskType = 10;
constexpr int kCellW = 32, kCellH = 16;

// The character starts at (122, 341): the pieces stand just south of the road, in front of the
// ice-cavern floor.
constexpr PlacedPiece kPlaced[] = {
    {117, 347, 2000},  // a lantern of style B
    {127, 347, 2004},  // an iron lantern
    {124, 347, 3130},  // a shop sign
    {120, 348, 1255},  // a red carpet
    {122, 348, 1302},  // a table (one of three, by the cell)
    {125, 349, 3500},  // stairs
};

uint8_t Ramp(int first, int count, double t) {
    return uint8_t(first + int(std::lround(std::clamp(t, 0.0, 1.0) * (count - 1))));
}
uint8_t Blue(double t) { return Ramp(1, 64, t); }
uint8_t Gold(double t) { return Ramp(65, 64, t); }
uint8_t Teal(double t) { return Ramp(129, 64, t); }
uint8_t Grey(double t) { return Ramp(193, 62, t); }

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    uint8_t Get(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// The picture standing on its cell: its foot on the cell's lower half, its top rising above.
SpriteSpec Spec(const std::string& name, const Picture& p, uint16_t type = kKeyed, uint8_t transparent = 0) {
    SpriteSpec s = KeyedPicture(name, p.w, p.h, int16_t(kCellH - p.h), p.px);
    s.offsetX = s.mirroredOffsetX = int16_t((kCellW - p.w) / 2);
    s.mirroredOffsetY = s.offsetY;
    s.type = type;
    s.transparentIndex = transparent;
    return s;
}

// Inside the cell's diamond (of a w x h picture whose lowest 16 rows hold the cell), shrunk by `inset`.
bool InDiamond(int x, int y, int w, int h, double inset) {
    const double dx = std::fabs(x + 0.5 - w / 2.0) / (w / 2.0), dy = std::fabs(y + 0.5 - (h - kCellH / 2.0)) / (kCellH / 2.0);
    return dx + dy <= 1.0 - inset;
}

// A red-brown carpet with a gold border, flat on its cell.
Picture Carpet() {
    Picture p(kCellW, kCellH);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!InDiamond(x, y, p.w, p.h, 0.0)) continue;
            const bool border = !InDiamond(x, y, p.w, p.h, 0.2);
            const bool motif = (x / 4 + y / 2) % 3 == 0;
            p.Set(x, y, border ? Gold(0.9) : motif ? Gold(0.45) : Gold(0.25));
        }
    return p;
}

// A table top on four legs; the three tables differ in length and shade.
Picture Table(int variant) {
    Picture p(kCellW, 30);
    const int half = 9 + 3 * variant;
    for (int x = 16 - half; x < 16 + half; ++x)
        for (int y = 8; y < 14; ++y) p.Set(x, y, y < 10 ? Gold(0.75 - 0.1 * variant) : Gold(0.45 - 0.1 * variant));
    for (int leg : {16 - half + 1, 16 + half - 2})
        for (int y = 14; y < 26; ++y) p.Set(leg, y, Gold(0.3));
    return p;
}

// A shop sign: a board hanging from a post's arm.
Picture Sign() {
    Picture p(kCellW, 44);
    for (int y = 2; y < 40; ++y) {
        p.Set(6, y, Grey(0.35));
        p.Set(7, y, Grey(0.45));
    }
    for (int x = 6; x < 28; ++x) p.Set(x, 4, Grey(0.4));
    for (int y = 8; y < 22; ++y)
        for (int x = 12; x < 28; ++x) p.Set(x, y, (y == 8 || y == 21 || x == 12 || x == 27) ? Gold(0.9) : Blue(0.35));
    for (int x = 15; x < 25; x += 2) p.Set(x, 14, Gold(0.95));  // the lettering
    return p;
}

// Stairs going down: steps darker as they go.
Picture Stairs() {
    Picture p(kCellW, 28);
    for (int step = 0; step < 5; ++step)
        for (int y = 8 + step * 3; y < 11 + step * 3; ++y)
            for (int x = 4 + step; x < 28 - step; ++x) p.Set(x, y, y == 8 + step * 3 ? Grey(0.85 - 0.12 * step) : Grey(0.5 - 0.08 * step));
    return p;
}

// A lantern: a post and a lamp, and around the lamp a halo that its mask makes see-through.
constexpr int kLanternW = 32, kLanternH = 64, kLampY = 14;
Picture Lantern(bool iron) {
    Picture p(kLanternW, kLanternH);
    const double cx = kLanternW / 2.0;
    for (int y = 0; y < kLanternH; ++y)
        for (int x = 0; x < kLanternW; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - kLampY);
            if (d < 14) p.Set(x, y, Gold(0.95 - 0.03 * d));  // the halo
        }
    for (int y = kLampY - 6; y < kLampY + 6; ++y)
        for (int x = 12; x < 20; ++x) p.Set(x, y, (x == 12 || x == 19 || y == kLampY - 6) ? (iron ? Grey(0.2) : Teal(0.4)) : Gold(1.0));
    for (int y = kLampY + 6; y < kLanternH - 4; ++y)
        for (int x = 15; x < 17; ++x) p.Set(x, y, iron ? Grey(0.25) : Teal(0.35));
    return p;
}
// The mask: 0 where the lantern itself shows, rising toward 255 across the halo.
Picture LanternMask(bool iron) {
    const Picture lantern = Lantern(iron);
    Picture m(kLanternW, kLanternH);
    for (int y = 0; y < kLanternH; ++y)
        for (int x = 0; x < kLanternW; ++x) {
            const double d = std::hypot(x + 0.5 - kLanternW / 2.0, y + 0.5 - kLampY);
            const bool solid = (x >= 12 && x < 20 && y >= kLampY - 6 && y < kLampY + 6) || (x >= 15 && x < 17 && y >= kLampY);
            m.Set(x, y, lantern.Get(x, y) == 0 ? 255 : solid ? 0 : uint8_t(std::lround(110 + 145 * std::min(1.0, d / 14))));
        }
    return m;
}
// The base: a low stone slab.
Picture LanternBase() {
    Picture p(kCellW, kCellH);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (InDiamond(x, y, p.w, p.h, 0.45)) p.Set(x, y, Grey(0.55));
    return p;
}

SpriteSpec Draw(const std::string& name) {
    if (Has(name, "Lanterne")) {
        const bool iron = Has(name, "Iron");
        if (Has(name, "Mask")) return Spec(name, LanternMask(iron), kMaskType, 255);
        if (Has(name, "Base")) return Spec(name, LanternBase());
        return Spec(name, Lantern(iron));
    }
    if (Has(name, "Tapis")) return Spec(name, Carpet());
    if (Has(name, "Table")) return Spec(name, Table(Has(name, "Grande") ? 0 : Has(name, "Long") ? 2 : 1));
    if (Has(name, "Sign")) return Spec(name, Sign());
    return Spec(name, Stairs());
}

}  // namespace

uint16_t FurnitureAt(int x, int y) { return PieceAt(kPlaced, x, y); }

std::vector<uint16_t> FurnitureIds() { return PieceIds(kPlaced); }

std::vector<SpriteSpec> FurnitureSprites() {
    std::vector<SpriteSpec> out;
    for (const std::string& n : LoaderNamesOf(PieceIds(kPlaced))) out.push_back(Draw(n));
    return out;
}

}  // namespace demodata
