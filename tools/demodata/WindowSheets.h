// The drawing kit of the stand-in window pictures: an 8-bit sheet in the palette "Bright1"
// (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0 shows what lies below), filled and framed
// rectangles, a window panel with its title strip and insets, and a picture added with its mask.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/SpriteWriter.h"

namespace demodata::sheets {

using spritewriter::SpriteSpec;

constexpr uint8_t kClear = 0;
constexpr uint16_t kDeflated = 4, kColourKeyed = 1, kMask = 10;

inline uint8_t Blue(int step) { return uint8_t(1 + step); }
inline uint8_t Gold(int step) { return uint8_t(65 + step); }
inline uint8_t Teal(int step) { return uint8_t(129 + step); }
inline uint8_t Grey(int step) { return uint8_t(193 + step); }

// Rectangles on raw pixels of a sheet w pixels wide, clipped to it.
inline void Rect(std::vector<uint8_t>& px, int w, int left, int top, int right, int bottom, uint8_t c) {
    const int h = w > 0 ? int(px.size() / size_t(w)) : 0;
    for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
        for (int x = std::max(left, 0); x < std::min(right, w); ++x) px[size_t(y) * size_t(w) + size_t(x)] = c;
}
inline void Framed(std::vector<uint8_t>& px, int w, int left, int top, int right, int bottom, uint8_t rim,
                   uint8_t inside) {
    Rect(px, w, left, top, right, bottom, rim);
    Rect(px, w, left + 1, top + 1, right - 1, bottom - 1, inside);
}

struct Sheet {
    int w, h;
    std::vector<uint8_t> px;
    Sheet(int width, int height, uint8_t fill = kClear) : w(width), h(height), px(size_t(width) * height, fill) {}
    void Fill(int left, int top, int right, int bottom, uint8_t c) { Rect(px, w, left, top, right, bottom, c); }
    void Framed(int left, int top, int right, int bottom, uint8_t rim, uint8_t inside) {
        sheets::Framed(px, w, left, top, right, bottom, rim, inside);
    }
};

// A deflated sprite of the sheet; a mask's transparent index is 255.
inline SpriteSpec SpriteOf(const std::string& name, const Sheet& p, uint16_t type) {
    SpriteSpec s;
    s.name = name;
    s.kind = kDeflated;
    s.width = uint16_t(p.w);
    s.height = uint16_t(p.h);
    s.type = type;
    s.transparentIndex = type == kMask ? 255 : kClear;
    s.image = p.px;
    return s;
}

// The picture, colour-keyed, and its mask covering what it draws (none for an empty mask name).
inline void AddPicture(std::vector<SpriteSpec>& out, const std::string& name, const std::string& mask, const Sheet& p) {
    out.push_back(SpriteOf(name, p, kColourKeyed));
    if (mask.empty()) return;
    Sheet m(p.w, p.h, 0);
    for (size_t i = 0; i < m.px.size(); ++i) m.px[i] = p.px[i] == kClear ? 255 : 0;
    out.push_back(SpriteOf(mask, m, kMask));
}
inline void AddPicture(std::vector<SpriteSpec>& out, const std::string& name, const std::string& mask, int w, int h,
                       std::vector<uint8_t> px) {
    Sheet p(w, h);
    p.px = std::move(px);
    AddPicture(out, name, mask, p);
}

// The picture, colour-keyed, and "<name>Mask" covering what it draws.
inline void AddWindow(std::vector<SpriteSpec>& out, const std::string& name, const Sheet& p) {
    AddPicture(out, name, name + "Mask", p);
}

// A framed block, colour-keyed.
inline SpriteSpec Block(const std::string& name, int w, int h, uint8_t rim, uint8_t inside) {
    Sheet p(w, h);
    p.Framed(0, 0, w, h, rim, inside);
    return SpriteOf(name, p, kColourKeyed);
}

// A window panel: a gold rim around dark blue, a title strip (its rim as given), and darker insets
// (l, t, r, b).
inline Sheet Panel(int w, int h, std::initializer_list<std::array<int, 4>> insets, uint8_t titleRim = Gold(30)) {
    Sheet p(w, h);
    p.Framed(8, 8, w - 8, h - 8, Gold(40), Blue(10));
    p.Framed(20, 20, w - 20, 57, titleRim, Blue(16));
    for (const auto& r : insets) p.Framed(r[0], r[1], r[2], r[3], Grey(20), Blue(4));
    return p;
}

}  // namespace demodata::sheets
