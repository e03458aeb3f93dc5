// Stand-in data of the inventory's item pictures and pick cursor: the picture files (an index
// naming the portrait the test server's "Faded Portrait" carries, and the 608 x 455 picture with
// its 256 colours), the portrait's inventory icon and the 24 frames of the animated hand shown
// while a used item waits for its target (palette "Bright1": 1-64 blue, 65-128 gold, 129-192
// teal, 193-254 grey; 0 shows what lies below).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "Interface/gm/GmListFiles.h"
#include "Interface/items/UseItemImages.h"
#include "tools/demodata/DemoData.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

constexpr uint8_t kItemPictureClear = 0;
constexpr uint16_t kItemPictureDeflated = 4, kItemPictureColourKeyed = 1, kItemPictureMask = 10;
constexpr int kHandFrames = 24;  // the inventory's pick cursor

uint8_t ItemPictureGold(int step) { return uint8_t(65 + step); }   // 0..63
uint8_t ItemPictureTeal(int step) { return uint8_t(129 + step); }  // 0..63
uint8_t ItemPictureGrey(int step) { return uint8_t(193 + step); }  // 0..61

SpriteSpec ItemPictureSprite(const std::string& name, int w, int h, std::vector<uint8_t> px, uint16_t type,
                             uint8_t transparent) {
    SpriteSpec s;
    s.name = name;
    s.kind = kItemPictureDeflated;
    s.width = uint16_t(w);
    s.height = uint16_t(h);
    s.type = type;
    s.transparentIndex = transparent;
    s.image = std::move(px);
    return s;
}

// One frame of the hand: a pointing glove over a ring that swells and fades with the frame.
std::vector<uint8_t> HandFrame(int frame, int size) {
    std::vector<uint8_t> px(size_t(size) * size, kItemPictureClear);
    const double c = size / 2.0, phase = 2 * std::numbers::pi * frame / kHandFrames;
    const double ring = size * (0.30 + 0.08 * std::sin(phase));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (std::abs(d - ring) < 1.2) px[size_t(y) * size + x] = ItemPictureTeal(40 + int(20 * std::cos(phase)));
        }
    // The glove: a palm with the index finger pointing to the top left corner (the hot spot).
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool finger = x >= y - 2 && x <= y + 2 && x < size / 2;
            const double px0 = x + 0.5 - size * 0.62, py0 = y + 0.5 - size * 0.62;
            const bool palm = px0 * px0 + py0 * py0 <= size * size * 0.04;
            if (finger || palm) px[size_t(y) * size + x] = x + y < 3 ? ItemPictureGrey(60) : ItemPictureGold(50);
        }
    return px;
}

std::vector<uint8_t> ItemPictureMaskOf(const std::vector<uint8_t>& px) {
    std::vector<uint8_t> m(px.size());
    for (size_t i = 0; i < px.size(); ++i) m[i] = px[i] == kItemPictureClear ? 255 : 0;
    return m;
}

// The portrait's icon: a small gilt frame around a face.
std::vector<uint8_t> PortraitIcon(int size) {
    std::vector<uint8_t> px(size_t(size) * size, kItemPictureClear);
    for (int y = 2; y < size - 2; ++y)
        for (int x = 4; x < size - 4; ++x) {
            const bool rim = y < 5 || y >= size - 5 || x < 7 || x >= size - 7;
            const double fx = (x + 0.5 - size / 2.0) / (size * 0.16), fy = (y + 0.5 - size * 0.45) / (size * 0.22);
            px[size_t(y) * size + x] = rim                      ? ItemPictureGold(55)
                                       : fx * fx + fy * fy <= 1 ? ItemPictureGold(20)
                                                                : ItemPictureTeal(12);
        }
    return px;
}

// The portrait itself, top row first: a dark teal ground with a soft light, a pale face and
// shoulders, inside a gilt frame. Index 255 (drawn transparent by the viewer) is never used.
std::vector<uint8_t> PortraitPixels() {
    const int w = useitem::kWidth, h = useitem::kHeight;
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 18 || y < 18 || x >= w - 18 || y >= h - 18;
            const double lx = (x - w * 0.35) / w, ly = (y - h * 0.3) / h;
            uint8_t v = uint8_t(std::max(0.0, 60 - 110 * std::sqrt(lx * lx + ly * ly)));  // 0..60: the ground
            const double fx = (x - w / 2.0) / 80.0, fy = (y - h * 0.42) / 105.0;
            const double sx = (x - w / 2.0) / 190.0, sy = (y - h * 1.02) / 200.0;
            if (fx * fx + fy * fy <= 1)
                v = uint8_t(120 + 40 * (1 - fx * fx - fy * fy));  // 120..160: the face
            else if (sx * sx + sy * sy <= 1)
                v = uint8_t(70 + 20 * (1 - sy * sy));                  // 70..90: the shoulders
            if (frame) v = uint8_t(200 + ((x + y) % 9 < 4 ? 20 : 0));  // 200..220: the frame
            px[size_t(y) * w + x] = v;
        }
    return px;
}

std::vector<uint8_t> PortraitPalette() {
    std::vector<uint8_t> p(useitem::kPaletteBytes, 0);
    auto set = [&](int i, double r, double g, double b) {
        p[size_t(3 * i)] = uint8_t(std::clamp(r, 0.0, 255.0));
        p[size_t(3 * i + 1)] = uint8_t(std::clamp(g, 0.0, 255.0));
        p[size_t(3 * i + 2)] = uint8_t(std::clamp(b, 0.0, 255.0));
    };
    for (int i = 0; i <= 60; ++i) set(i, 10 + i, 40 + 1.8 * i, 45 + 1.6 * i);
    for (int i = 70; i <= 90; ++i) set(i, 60 + 2 * (i - 70), 30 + (i - 70), 40 + 1.5 * (i - 70));
    for (int i = 120; i <= 160; ++i) set(i, 170 + 2 * (i - 120), 130 + 2 * (i - 120), 105 + 2 * (i - 120));
    for (int i = 200; i <= 220; ++i) set(i, 150 + 4 * (i - 200), 110 + 3 * (i - 200), 30 + (i - 200));
    return p;
}

}  // namespace

std::vector<SpriteSpec> ItemPictureSprites() {
    std::vector<SpriteSpec> out;
    constexpr int kHand = 32;
    for (int i = 0; i < kHandFrames; ++i) {
        char name[16], mask[24];
        std::snprintf(name, sizeof name, "Handmg%04d", i);
        std::snprintf(mask, sizeof mask, "Handmg%04dMask", i);
        std::vector<uint8_t> px = HandFrame(i, kHand);
        out.push_back(ItemPictureSprite(mask, kHand, kHand, ItemPictureMaskOf(px), kItemPictureMask, 255));
        out.push_back(ItemPictureSprite(name, kHand, kHand, std::move(px), kItemPictureColourKeyed, kItemPictureClear));
    }
    out.push_back(
        ItemPictureSprite(kPortraitIcon, 32, 32, PortraitIcon(32), kItemPictureColourKeyed, kItemPictureClear));
    return out;
}

std::vector<std::string> ItemPictureFiles() { return {"UseItemBDI.dat", "UseItemBDD.dat"}; }

bool WriteItemPictureFiles(const std::string& folder) {
    std::vector<uint8_t> pictures(8, 0);  // a little header of nothing before the first picture
    std::vector<gmfiles::IndexSlot> slots;
    slots.push_back({kPortraitItem, uint32_t(pictures.size())});
    const std::vector<uint8_t> record =
        gmfiles::BuildImageRecord(PortraitPixels(), PortraitPalette(), useitem::kWidth, useitem::kHeight);
    pictures.insert(pictures.end(), record.begin(), record.end());
    return spritewriter::WriteFile(folder + "/UseItemBDI.dat", gmfiles::BuildMapIndex(slots, int32_t(slots.size()))) &&
           spritewriter::WriteFile(folder + "/UseItemBDD.dat", pictures);
}

}  // namespace demodata
