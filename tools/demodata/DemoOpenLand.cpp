// The open land of the generated map: forest trees, large and small trees, bushes and dead
// trees, tufts of grass, flowers and cactus on the grass around the player's starting place, and
// a stone bridge deck where the road meets the river; with generated sprites of every name the
// loaders of those pieces ask for (palette "Bright1", index 0 transparent).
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

constexpr uint16_t kOpenLandPacked = 4, kOpenLandKeyed = 1;
// The ids placed, and the first of each loader's range whose names are generated.
constexpr uint16_t kGlim = 7500, kOpenLandHighGrass = 7502, kLowFlower = 7505, kHighFlower = 7510, kCactus = 7515;
constexpr uint16_t kForestTree = 7000, kTreeLarge = 8014, kBush = 8034, kDeadTree = 8064, kBridge = 15057;

uint32_t Mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}
uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// A sprite of w x h standing on its cell: its foot (the middle of its bottom row) at the cell's
// centre.
struct OpenLandPicture {
    int w, h;
    std::vector<uint8_t> image;
    OpenLandPicture(int width, int height) : w(width), h(height), image(size_t(width) * size_t(height), 0) {}
    void Put(int x, int y, uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < h) image[size_t(y) * size_t(w) + size_t(x)] = v;
    }
    // A filled ellipse shaded from its upper left.
    void Blob(double cx, double cy, double rx, double ry, uint8_t (*colour)(double), double base, uint32_t seed) {
        for (int y = int(cy - ry); y <= int(cy + ry); ++y)
            for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy > 1.0) continue;
                const double light = 0.5 - 0.3 * dx - 0.3 * dy;
                const double grain = (Mix(uint32_t(x * 31 + y), seed) & 255) / 255.0 - 0.5;
                Put(x, y, colour(base + 0.35 * light + 0.15 * grain));
            }
    }
    void Bar(int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(x, y, v);
    }
    SpriteSpec Spec(const std::string& name) const {
        SpriteSpec s;
        s.name = name;
        s.kind = kOpenLandPacked;
        s.type = kOpenLandKeyed;
        s.width = uint16_t(w);
        s.height = uint16_t(h);
        s.offsetX = int16_t(16 - w / 2);
        s.offsetY = int16_t(12 - h);
        s.mirroredOffsetX = s.offsetX;
        s.mirroredOffsetY = s.offsetY;
        s.transparentIndex = 0;
        s.image = image;
        return s;
    }
};

SpriteSpec Tree(const std::string& name, bool dead, double size) {
    const uint32_t seed = NameSeed(name);
    const int w = int(48 + 24 * size), h = int(72 + 40 * size);
    OpenLandPicture p(w, h);
    const int trunk = std::max(2, w / 12);
    p.Bar(w / 2 - trunk, h / 2, w / 2 + trunk, h - 1, bright::Gold(0.12));
    if (dead) {
        for (int b = 0; b < 5; ++b) {  // bare branches
            const int y0 = h / 5 + int(Mix(seed, b) % uint32_t(h / 3));
            const int dir = b % 2 ? 1 : -1;
            for (int k = 0; k < w / 3; ++k) p.Put(w / 2 + dir * k, y0 - k / 2, bright::Grey(0.35));
        }
        p.Bar(w / 2 - trunk + 1, h / 5, w / 2 + trunk - 1, h - 1, bright::Grey(0.3));
        return p.Spec(name);
    }
    for (int k = 0; k < 5; ++k) {
        const double cx = w / 2.0 + ((int(Mix(seed, k) % 17) - 8) * w / 48.0);
        const double cy = h * 0.35 + ((int(Mix(seed, k + 9) % 13) - 6) * h / 80.0);
        p.Blob(cx, cy, w * 0.30, h * 0.22, bright::Teal, 0.2 + 0.1 * (seed % 3), seed + uint32_t(k));
    }
    return p.Spec(name);
}

SpriteSpec Bush(const std::string& name) {
    const uint32_t seed = NameSeed(name);
    OpenLandPicture p(40, 30);
    p.Blob(14, 18, 12, 10, bright::Teal, 0.25, seed);
    p.Blob(25, 17, 13, 11, bright::Teal, 0.3, seed + 1);
    return p.Spec(name);
}

SpriteSpec Tuft(const std::string& name, int height, bool flowers) {
    const uint32_t seed = NameSeed(name);
    OpenLandPicture p(24, height);
    for (int blade = 0; blade < 9; ++blade) {
        const int x0 = 3 + int(Mix(seed, blade) % 18),
                  len = height / 2 + int(Mix(seed, blade + 20) % uint32_t(height / 2));
        const int lean = int(Mix(seed, blade + 40) % 3) - 1;
        for (int k = 0; k < len; ++k) p.Put(x0 + lean * k / 4, height - 1 - k, bright::Teal(0.35 + 0.3 * k / len));
        if (flowers && blade % 2 == 0)
            p.Blob(x0 + lean * len / 4, height - len, 2, 2, bright::Gold, 0.8, seed + uint32_t(blade));
    }
    return p.Spec(name);
}

SpriteSpec Cactus(const std::string& name) {
    OpenLandPicture p(22, 40);
    p.Bar(9, 4, 13, 39, bright::Teal(0.35));
    p.Bar(3, 14, 8, 17, bright::Teal(0.3));
    p.Bar(3, 8, 5, 17, bright::Teal(0.3));
    p.Bar(14, 20, 19, 23, bright::Teal(0.4));
    p.Bar(17, 12, 19, 23, bright::Teal(0.4));
    p.Bar(10, 4, 12, 39, bright::Teal(0.55));
    return p.Spec(name);
}

// A stone deck of 128 x 48: flags between two parapets.
SpriteSpec Deck(const std::string& name, int w, int h) {
    OpenLandPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool parapet = y < 5 || y >= h - 5;
            const bool joint = (x + (y / 8 % 2) * 8) % 16 == 0 || y % 8 == 0;
            p.Put(x, y, bright::Grey(parapet ? 0.75 : joint ? 0.3 : 0.55));
        }
    SpriteSpec s = p.Spec(name);
    s.offsetX = int16_t(16 - w / 2);
    s.offsetY = int16_t(8 - h / 2);
    s.mirroredOffsetX = s.offsetX;
    s.mirroredOffsetY = s.offsetY;
    return s;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

SpriteSpec OpenLandTree(const std::string& name, bool dead, double size) { return Tree(name, dead, size); }
SpriteSpec OpenLandBush(const std::string& name) { return Bush(name); }
SpriteSpec OpenLandTuft(const std::string& name, int height, bool flowers) { return Tuft(name, height, flowers); }
SpriteSpec OpenLandDeck(const std::string& name, int w, int h) { return Deck(name, w, h); }

std::vector<uint16_t> OpenLandIds() {
    std::vector<uint16_t> ids = {kGlim, kOpenLandHighGrass, kLowFlower, kHighFlower, kCactus, kBridge};
    for (uint16_t k = 0; k < 48; ++k) ids.push_back(uint16_t(kForestTree + k));
    for (uint16_t k = 0; k < 20; ++k) ids.push_back(uint16_t(kTreeLarge + k));
    for (uint16_t k = 0; k < 10; ++k) ids.push_back(uint16_t(kBush + k));
    for (uint16_t k = 0; k < 10; ++k) ids.push_back(uint16_t(kDeadTree + k));
    return ids;
}

uint16_t OpenLandObject(int x, int y) {
    // The stone bridge where the road meets the river.
    if (x == 138 && y == 345) return kBridge;
    if (x < 100 || x > 160 || y < 318 || y > 366) return 0;
    const double river = 128.0 + 8.0 * std::sin(y / 17.0) + 4.0 * std::sin(y / 41.0);
    if (std::fabs(x + 0.5 - river) < 6.0) return 0;            // the river and its beaches
    if (y >= 343 && y <= 352) return 0;                        // the road, which tall plants below it would hide
    if (x >= 102 && x < 122 && y >= 328 && y < 355) return 0;  // the floors
    const uint32_t h = Mix(uint32_t(x), uint32_t(y) * 7919u) % 100;
    if (h < 3) return uint16_t(kForestTree + Mix(uint32_t(x), uint32_t(y)) % 48);
    if (h < 5) return uint16_t(kTreeLarge + Mix(uint32_t(y), uint32_t(x)) % 20);
    if (h < 7) return uint16_t(kBush + Mix(uint32_t(y), uint32_t(x)) % 10);
    if (h < 8) return uint16_t(kDeadTree + Mix(uint32_t(y), uint32_t(x)) % 10);
    if (h < 9) return kCactus;
    if (h < 15) return kGlim;
    if (h < 19) return kOpenLandHighGrass;
    if (h < 22) return kLowFlower;
    if (h < 24) return kHighFlower;
    return 0;
}

std::vector<SpriteSpec> OpenLandSprites() {
    std::vector<SpriteSpec> out;
    for (char c = 'a'; c <= 'l'; ++c) {
        out.push_back(Tuft(std::string("Vege_Glim-") + c, 12, false));
        out.push_back(Tuft(std::string("Vege_HighGrass-") + c, 22, false));
    }
    for (char c = 'a'; c <= 'h'; ++c) {
        out.push_back(Tuft(std::string("Vege_LFlower01-") + c, 12, true));
        out.push_back(Tuft(std::string("Vege_HFlower01-") + c, 22, true));
    }
    for (int n = 0; n <= 5; ++n) out.push_back(Cactus("NewCactus00" + std::to_string(n)));
    for (int n = 1; n <= 16; ++n)
        for (char c = 'A'; c <= 'C'; ++c)
            out.push_back(Tree("ForestTree" + Two(n) + (n == 5 ? "R" : "") + c, false, 0.6 + 0.2 * (c - 'A')));
    for (int n = 1; n <= 10; ++n) {
        out.push_back(Tree("TreeLarge" + Two(n), false, 1.0));
        out.push_back(Tree("TreeSmall" + Two(n), false, 0.3));
        out.push_back(Bush("NBuisson" + Two(n)));
        out.push_back(Tree("DeadBizz" + Two(n), true, 0.1));
        out.push_back(Tree("DeadBuissonNoF" + Two(n), true, 0.0));
        out.push_back(Tree("DeadTree" + Two(n), true, 0.8));
        out.push_back(Tree("DeadTreeNoF" + Two(n), true, 0.6));
    }
    out.push_back(Deck("KWSPont01", 128, 48));
    for (const char* pillar : {"KWSPont01PiedUp", "KWSPont01PiedDown", "KWSPont01PiedM"})
        out.push_back(Deck(pillar, 24, 32));
    return out;
}

}  // namespace demodata
