// Outdoor decor of the generated map: south of the road by the start an oak, a pine, a tree of the
// KWS set, ferns, a rock, tufts of tall grass in both colourings and wheat, and a pond; on the
// river below them a boat of three by three tiles and the three pieces of a long bridge; farther
// south, by the beach, a decorated fir whose lights twinkle and an oak, in front of the place where
// the character can stand behind them and a castle wall; laid as map objects, with generated
// pictures for every name the loaders of those ids ask for and for the fir's lights (palette
// "Bright1", index 0 transparent).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr int kDecorCellW = 32, kDecorCellH = 16;

// The character starts at (122, 341); south of the road, east of the furniture, the grass runs to
// the river's beach near x = 134.
constexpr PlacedPiece kDecorPlaced[] = {
    {129, 348, 3171},  // an oak (which of three by the cell)
    {132, 348, 3174},  // a pine
    {133, 351, 4321},  // a tree of the KWS set
    {130, 350, 3180},  // ferns, a plant or a pack of small rocks, by the cell
    {131, 351, 5012},  // a rock
    {128, 352, 5201},  // tall grass
    {129, 352, 5205},
    {130, 352, 5213},  // tall grass of the second colouring
    {131, 352, 5225},  // wheat
    {132, 352, 5230},
    {132, 354, 10018},  // a pond
    // A boat on the river: tile (c, r) at 10000 + 3 r + c.
    {136, 356, 10000},
    {137, 356, 10001},
    {138, 356, 10002},
    {136, 357, 10003},
    {137, 357, 10004},
    {138, 357, 10005},
    {136, 358, 10006},
    {137, 358, 10007},
    {138, 358, 10008},
    // The pieces of a long bridge.
    {136, 362, 5082},
    {137, 362, 5083},
    {138, 362, 5084},
    // In front of the spot behind them (kBehindSpot): a decorated fir (an animated decoration while
    // animated decors are on) and an oak; the castle wall beside them is a town wall.
    {kBehindSpotX, kBehindSpotY + 2, 3826},
    {kBehindSpotX - 1, kBehindSpotY + 3, 3171},
};

bool DecorHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// A picture of w x h standing on its cell (its lowest 16 rows hold the cell).
struct DecorPicture {
    int w, h;
    std::vector<uint8_t> px;
    DecorPicture(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    SpriteSpec Spec(const std::string& name) const {
        SpriteSpec s = KeyedPicture(name, w, h, int16_t(kDecorCellH - h), px);
        s.offsetX = s.mirroredOffsetX = int16_t((kDecorCellW - w) / 2);
        s.mirroredOffsetY = s.offsetY;
        return s;
    }
};

// Inside the cell's diamond (of a picture whose lowest 16 rows hold the cell), shrunk by `inset`.
bool DecorInDiamond(const DecorPicture& p, int x, int y, double inset) {
    const double dx = std::fabs(x + 0.5 - p.w / 2.0) / (p.w / 2.0);
    const double dy = std::fabs(y + 0.5 - (p.h - kDecorCellH / 2.0)) / (kDecorCellH / 2.0);
    return dx + dy <= 1.0 - inset;
}

// A grey boulder, lit from the upper left.
SpriteSpec Rock(const std::string& name) {
    DecorPicture p(28, 22);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double dx = (x + 0.5 - 14) / 13.0, dy = (y + 0.5 - 13) / 9.0;
            if (dx * dx + dy * dy <= 1.0) p.Set(x, y, bright::Grey(0.55 - 0.25 * dx - 0.2 * dy));
        }
    return p.Spec(name);
}

// A pond of still water with a lighter rim.
SpriteSpec Pond(const std::string& name) {
    DecorPicture p(kDecorCellW, kDecorCellH);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (DecorInDiamond(p, x, y, 0.0))
                p.Set(x, y,
                      DecorInDiamond(p, x, y, 0.2) ? bright::Blue(0.55 + 0.1 * ((x + y) % 3 == 0)) : bright::Teal(0.6));
    return p.Spec(name);
}

// A tile of the boat's hull: planks on its cell, a gunwale on the outer tiles.
SpriteSpec BoatTile(const std::string& name) {
    DecorPicture p(kDecorCellW, kDecorCellH + 6);
    const bool rim = !DecorHas(name, "11");
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (!DecorInDiamond(p, x, y, 0.0)) continue;
            p.Set(x, y, (x + 2 * y) % 8 == 0 ? bright::Gold(0.2) : bright::Gold(0.45));
            if (rim && !DecorInDiamond(p, x, y, 0.15))
                for (int k = 0; k <= 5; ++k) p.Set(x, y - k, bright::Gold(0.7 - 0.05 * k));
        }
    return p.Spec(name);
}

// A mast, a net or the boarding boat: a plain post or a crossed net.
SpriteSpec BoatPart(const std::string& name) {
    DecorPicture p(24, 56);
    for (int y = 0; y < p.h; ++y) {
        p.Set(11, y, bright::Gold(0.3));
        p.Set(12, y, bright::Gold(0.4));
        if (DecorHas(name, "Filet") && y > 10 && y < 40)
            for (int x = 2; x < 22; ++x)
                if ((x + y) % 6 == 0 || (x - y + 60) % 6 == 0) p.Set(x, y, bright::Grey(0.7));
    }
    return p.Spec(name);
}

// The decorated fir: three tiers of dark needles on a short trunk with a star on top; its lights
// are a picture of their own, of the same size, blended over it by the world objects.
constexpr int kFirW = 48, kFirH = 84;

bool InFir(int x, int y) {
    // Three tiers, each a triangle wider than the one above it.
    const struct { int top, bottom, half; } tiers[] = {{6, 34, 12}, {24, 54, 18}, {42, 72, 23}};
    for (const auto& t : tiers)
        if (y >= t.top && y < t.bottom && std::abs(x - kFirW / 2) * (t.bottom - t.top) <= t.half * (y - t.top))
            return true;
    return false;
}

SpriteSpec Fir(const std::string& name) {
    DecorPicture p(kFirW, kFirH);
    for (int y = 70; y < kFirH - 4; ++y)
        for (int x = kFirW / 2 - 3; x <= kFirW / 2 + 2; ++x) p.Set(x, y, bright::Gold(0.15));
    for (int y = 0; y < kFirH; ++y)
        for (int x = 0; x < kFirW; ++x)
            if (InFir(x, y)) p.Set(x, y, bright::Teal(0.12 + 0.1 * ((x * 3 + y) % 5 == 0) + 0.08 * (x > kFirW / 2)));
    for (int d = 0; d < 5; ++d) {  // the star
        p.Set(kFirW / 2, 2 + d, bright::Gold(0.95));
        p.Set(kFirW / 2 - 2 + d, 4, bright::Gold(0.95));
    }
    return p.Spec(name);
}

// Frame k of the fir's lights: a garland of bulbs across each tier, gold, blue and white in turn,
// every fourth one dark; the pattern moves on by one bulb each frame.
SpriteSpec FirLights(const std::string& name, int k) {
    DecorPicture p(kFirW, kFirH);
    int bulb = 0;
    for (int y : {18, 28, 40, 50, 60, 68})
        for (int x = 2; x < kFirW - 2; x += 5) {
            if (!InFir(x, y) || !InFir(x + 1, y + 1)) continue;
            const int n = bulb++ + k;
            if (n % 4 == 3) continue;  // dark in this frame
            const uint8_t c = n % 3 == 0 ? bright::Gold(1.0) : n % 3 == 1 ? bright::Blue(0.95) : bright::Grey(1.0);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) p.Set(x + dx, y + dy, c);
        }
    return p.Spec(name);
}

SpriteSpec DecorDraw(const std::string& name) {
    if (DecorHas(name, "SapinNoel")) return Fir(name);
    if (DecorHas(name, "Roche") || DecorHas(name, "RockPack")) return Rock(name);
    if (DecorHas(name, "Etang")) return Pond(name);
    if (DecorHas(name, "BoatBack")) return BoatTile(name);
    if (DecorHas(name, "Boat") || DecorHas(name, "Bateau")) return BoatPart(name);
    if (DecorHas(name, "LongBridge")) return OpenLandDeck(name, 32, 24);
    if (DecorHas(name, "HighGrass")) return OpenLandTuft(name, 26, false);
    if (DecorHas(name, "Glim")) return OpenLandTuft(name, 16, true);
    if (DecorHas(name, "Fougere") || DecorHas(name, "Plant")) return OpenLandBush(name);
    return OpenLandTree(name, false, DecorHas(name, "Large") || DecorHas(name, "High") ? 1.0 : 0.5);
}

}  // namespace

uint16_t OutdoorDecorAt(int x, int y) { return PieceAt(kDecorPlaced, x, y); }

std::vector<uint16_t> OutdoorDecorIds() { return PieceIds(kDecorPlaced); }

std::vector<SpriteSpec> OutdoorDecorSprites() {
    std::vector<SpriteSpec> out;
    for (const std::string& n : LoaderNamesOf(PieceIds(kDecorPlaced))) out.push_back(DecorDraw(n));
    // The four pictures of the fir's lights, which the world objects' catalogue loads.
    for (int k = 0; k < 4; ++k) out.push_back(FirLights("SapinNoelLight-" + std::to_string(k), k));
    return out;
}

}  // namespace demodata
