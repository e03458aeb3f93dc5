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
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint16_t kFurnitureKeyed = 1, kFurnitureMaskType = 10;
constexpr int kFurnitureCellW = 32, kFurnitureCellH = 16;

// The character starts at (122, 341): the pieces stand just south of the road, in front of the
// ice-cavern floor.
constexpr PlacedPiece kFurniturePlaced[] = {
    {117, 347, 2000},  // a lantern of style B
    {127, 347, 2004},  // an iron lantern
    {124, 347, 3130},  // a shop sign
    {120, 348, 1255},  // a red carpet
    {121, 348, 1302},  // a table (one of three, by the cell); what stands two rows behind it is on it
    {125, 349, 3500},  // stairs
};

bool FurnitureHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

struct FurniturePicture {
    int w, h;
    std::vector<uint8_t> px;
    FurniturePicture(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    uint8_t Get(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// The picture standing on its cell: its foot on the cell's lower half, its top rising above.
SpriteSpec FurnitureSpec(const std::string& name, const FurniturePicture& p, uint16_t type = kFurnitureKeyed,
                         uint8_t transparent = 0) {
    SpriteSpec s = KeyedPicture(name, p.w, p.h, int16_t(kFurnitureCellH - p.h), p.px);
    s.offsetX = s.mirroredOffsetX = int16_t((kFurnitureCellW - p.w) / 2);
    s.mirroredOffsetY = s.offsetY;
    s.type = type;
    s.transparentIndex = transparent;
    return s;
}

// Inside the cell's diamond (of a w x h picture whose lowest 16 rows hold the cell), shrunk by `inset`.
bool FurnitureInDiamond(int x, int y, int w, int h, double inset) {
    const double dx = std::fabs(x + 0.5 - w / 2.0) / (w / 2.0),
                 dy = std::fabs(y + 0.5 - (h - kFurnitureCellH / 2.0)) / (kFurnitureCellH / 2.0);
    return dx + dy <= 1.0 - inset;
}

// A red-brown carpet with a gold border, flat on its cell.
FurniturePicture Carpet() {
    FurniturePicture p(kFurnitureCellW, kFurnitureCellH);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!FurnitureInDiamond(x, y, p.w, p.h, 0.0)) continue;
            const bool border = !FurnitureInDiamond(x, y, p.w, p.h, 0.2);
            const bool motif = (x / 4 + y / 2) % 3 == 0;
            p.Set(x, y, border ? bright::Gold(0.9) : motif ? bright::Gold(0.45) : bright::Gold(0.25));
        }
    return p;
}

// A deep table top seen from above, on its two front legs; the three tables differ in length and
// shade. The client lifts what stands two to five rows behind a table's cell onto the top: three
// rows (48 pixels) higher, so the top reaches from about 50 to 100 pixels above the cell's foot.
constexpr int kTableW = 64, kTableH = 104, kTableBack = 4, kTableFront = 58, kTableApron = 6;
FurniturePicture FurnitureTable(int variant) {
    FurniturePicture p(kTableW, kTableH);
    const int half = 24 + 3 * variant, mid = kTableW / 2;
    for (int y = kTableBack; y < kTableFront; ++y)
        for (int x = mid - half; x < mid + half; ++x) {
            const bool rim = y == kTableBack || x == mid - half || x == mid + half - 1;
            const bool grain = (y - kTableBack) % 7 == 3 && (x * 5 + y) % 11 != 0;
            const double shade = 0.75 - 0.1 * variant - 0.12 * (y - kTableBack) / double(kTableFront - kTableBack);
            p.Set(x, y, bright::Gold(rim ? shade - 0.2 : grain ? shade - 0.08 : shade));
        }
    for (int y = kTableFront; y < kTableFront + kTableApron; ++y)
        for (int x = mid - half; x < mid + half; ++x) p.Set(x, y, bright::Gold(0.4 - 0.1 * variant));
    for (int leg : {mid - half + 2, mid + half - 5})
        for (int y = kTableFront + kTableApron; y < kTableH - 2; ++y)
            for (int dx = 0; dx < 3; ++dx) p.Set(leg + dx, y, bright::Gold(dx == 0 ? 0.4 : 0.28));
    return p;
}

// A shop sign: a board hanging from a post's arm.
FurniturePicture Sign() {
    FurniturePicture p(kFurnitureCellW, 44);
    for (int y = 2; y < 40; ++y) {
        p.Set(6, y, bright::Grey(0.35));
        p.Set(7, y, bright::Grey(0.45));
    }
    for (int x = 6; x < 28; ++x) p.Set(x, 4, bright::Grey(0.4));
    for (int y = 8; y < 22; ++y)
        for (int x = 12; x < 28; ++x)
            p.Set(x, y, (y == 8 || y == 21 || x == 12 || x == 27) ? bright::Gold(0.9) : bright::Blue(0.35));
    for (int x = 15; x < 25; x += 2) p.Set(x, 14, bright::Gold(0.95));  // the lettering
    return p;
}

// Stairs going down: steps darker as they go.
FurniturePicture Stairs() {
    FurniturePicture p(kFurnitureCellW, 28);
    for (int step = 0; step < 5; ++step)
        for (int y = 8 + step * 3; y < 11 + step * 3; ++y)
            for (int x = 4 + step; x < 28 - step; ++x)
                p.Set(x, y, y == 8 + step * 3 ? bright::Grey(0.85 - 0.12 * step) : bright::Grey(0.5 - 0.08 * step));
    return p;
}

// A lantern: a post and a lamp, and around the lamp a halo that its mask makes see-through.
constexpr int kLanternW = 32, kLanternH = 64, kLampY = 14;
FurniturePicture Lantern(bool iron) {
    FurniturePicture p(kLanternW, kLanternH);
    const double cx = kLanternW / 2.0;
    for (int y = 0; y < kLanternH; ++y)
        for (int x = 0; x < kLanternW; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - kLampY);
            if (d < 14) p.Set(x, y, bright::Gold(0.95 - 0.03 * d));  // the halo
        }
    for (int y = kLampY - 6; y < kLampY + 6; ++y)
        for (int x = 12; x < 20; ++x)
            p.Set(x, y,
                  (x == 12 || x == 19 || y == kLampY - 6) ? (iron ? bright::Grey(0.2) : bright::Teal(0.4))
                                                          : bright::Gold(1.0));
    for (int y = kLampY + 6; y < kLanternH - 4; ++y)
        for (int x = 15; x < 17; ++x) p.Set(x, y, iron ? bright::Grey(0.25) : bright::Teal(0.35));
    return p;
}
// The mask: 0 where the lantern itself shows, rising toward 255 across the halo.
FurniturePicture LanternMask(bool iron) {
    const FurniturePicture lantern = Lantern(iron);
    FurniturePicture m(kLanternW, kLanternH);
    for (int y = 0; y < kLanternH; ++y)
        for (int x = 0; x < kLanternW; ++x) {
            const double d = std::hypot(x + 0.5 - kLanternW / 2.0, y + 0.5 - kLampY);
            const bool solid =
                (x >= 12 && x < 20 && y >= kLampY - 6 && y < kLampY + 6) || (x >= 15 && x < 17 && y >= kLampY);
            m.Set(x, y,
                  lantern.Get(x, y) == 0 ? 255
                  : solid                ? 0
                                         : uint8_t(std::lround(110 + 145 * std::min(1.0, d / 14))));
        }
    return m;
}
// The base: a low stone slab.
FurniturePicture LanternBase() {
    FurniturePicture p(kFurnitureCellW, kFurnitureCellH);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (FurnitureInDiamond(x, y, p.w, p.h, 0.45)) p.Set(x, y, bright::Grey(0.55));
    return p;
}

SpriteSpec FurnitureDraw(const std::string& name) {
    if (FurnitureHas(name, "Lanterne")) {
        const bool iron = FurnitureHas(name, "Iron");
        if (FurnitureHas(name, "Mask")) return FurnitureSpec(name, LanternMask(iron), kFurnitureMaskType, 255);
        if (FurnitureHas(name, "Base")) return FurnitureSpec(name, LanternBase());
        return FurnitureSpec(name, Lantern(iron));
    }
    if (FurnitureHas(name, "Tapis")) return FurnitureSpec(name, Carpet());
    if (FurnitureHas(name, "Table"))
        return FurnitureSpec(name, FurnitureTable(FurnitureHas(name, "Grande") ? 0
                                                  : FurnitureHas(name, "Long") ? 2
                                                                               : 1));
    if (FurnitureHas(name, "Sign")) return FurnitureSpec(name, Sign());
    return FurnitureSpec(name, Stairs());
}

}  // namespace

uint16_t FurnitureAt(int x, int y) { return PieceAt(kFurniturePlaced, x, y); }

std::vector<uint16_t> FurnitureIds() { return PieceIds(kFurniturePlaced); }

std::vector<SpriteSpec> FurnitureSprites() {
    std::vector<SpriteSpec> out;
    for (const std::string& n : LoaderNamesOf(PieceIds(kFurniturePlaced))) out.push_back(FurnitureDraw(n));
    return out;
}

}  // namespace demodata
