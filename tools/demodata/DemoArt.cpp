// The generated art: backgrounds, panels, buttons, arrows, icons and cursors drawn in palette
// indexes on small canvases. Index 0 is the transparent colour of every keyed sprite.
//
// Palette "Bright1" (the default): 0 the key (magenta), 1-64 night blue, 65-128 gold,
// 129-192 teal, 193-254 grey, 255 white.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/CatalogueSteps.h"
#include "catalogue/CatalogueTables.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"
#include "tools/demodata/Pictograms.h"

namespace demodata {

namespace {
using spritewriter::PaletteSpec;
using spritewriter::SpriteSpec;

constexpr uint8_t kArtKey = 0;
constexpr uint8_t kArtWhite = 255;
constexpr uint16_t kArtPacked = 4;  // deflated bodies keep the files small
constexpr uint16_t kArtKeyed = 1;   // drawn with index 0 transparent
constexpr uint16_t kArtPlain = 0;   // drawn whole
constexpr uint16_t kArtMaskType = 10;

// A 4 x 4 ordered dither of half a ramp step (ramps have 64 steps), so gradients show no bands.
double Dither(int x, int y) {
    static const int bayer[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    return (bayer[(y & 3) * 4 + (x & 3)] - 7.5) / 16.0 / 63.0;
}

struct ArtCanvas {
    int w, h;
    std::vector<uint8_t> px;
    ArtCanvas(int width, int height, uint8_t fill = kArtKey) : w(width), h(height), px(size_t(width) * height, fill) {}
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t Get(int x, int y) const { return In(x, y) ? px[size_t(y) * w + x] : kArtKey; }
    void Set(int x, int y, uint8_t c) {
        if (In(x, y)) px[size_t(y) * w + x] = c;
    }
    template <class F>
    void Each(F f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f(x, y);
    }
    // Pixels inside a rectangle with rounded corners of radius r.
    static bool InRound(int x, int y, int left, int top, int width, int height, int r) {
        if (x < left || y < top || x >= left + width || y >= top + height) return false;
        const int cx = x < left + r ? left + r : x >= left + width - r ? left + width - r - 1 : x;
        const int cy = y < top + r ? top + r : y >= top + height - r ? top + height - r - 1 : y;
        const int dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }
    // Fills pixels inside the polygon (even-odd rule, pixel centres).
    void Polygon(const std::vector<std::pair<double, double>>& pts, uint8_t c) {
        Each([&](int x, int y) {
            const double px0 = x + 0.5, py0 = y + 0.5;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const auto [xi, yi] = pts[i];
                const auto [xj, yj] = pts[j];
                if ((yi > py0) != (yj > py0) && px0 < (xj - xi) * (py0 - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) Set(x, y, c);
        });
    }
    // Gives every transparent pixel next to a drawn one the colour c.
    void Outline(uint8_t c) {
        std::vector<uint8_t> copy = px;
        Each([&](int x, int y) {
            if (copy[size_t(y) * w + x] != kArtKey) return;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (In(nx, ny) && copy[size_t(ny) * w + nx] != kArtKey && copy[size_t(ny) * w + nx] != c) {
                        Set(x, y, c);
                        return;
                    }
                }
        });
    }
};

// A 5 x 7 pixel alphabet for the few letters the icons carry.
const char* ArtGlyph(char c) {
    switch (c) {
        case 'A': return " ### #   ##   #######   ##   ##   #";
        case 'E': return "######    #    #### #    #    #####";
        case 'H': return "#   ##   ##   #######   ##   ##   #";
        case 'I': return " ###   #    #    #    #    #   ### ";
        case 'L': return "#    #    #    #    #    #    #####";
        case 'M': return "#   ### ### # ##   ##   ##   ##   #";
        case 'P': return "#### #   ##   ##### #    #    #    ";
        case 'S': return " #####    #     ###     #    ##### ";
        case 'W': return "#   ##   ##   ##   ## # ### ###   #";
        case '?': return " ### #   #    #   #   #         #  ";
        case 'B': return "#### #   ##   ##### #   ##   ##### ";
        case 'C': return " #####    #    #    #    #     ####";
        case 'D': return "#### #   ##   ##   ##   ##   ##### ";
        case 'F': return "######    #    #### #    #    #    ";
        case 'G': return " #####    #    #  ###   ##   # ####";
        case 'J': return "  ###   #    #    #    # #  #  ##  ";
        case 'K': return "#   ##  # # #  ##   # #  #  # #   #";
        case 'N': return "#   ###  ## # ##  ###   ##   ##   #";
        case 'O': return " ### #   ##   ##   ##   ##   # ### ";
        case 'Q': return " ### #   ##   ##   ## # ##  #  ## #";
        case 'R': return "#### #   ##   ##### # #  #  # #   #";
        case 'T': return "#####  #    #    #    #    #    #  ";
        case 'U': return "#   ##   ##   ##   ##   ##   # ### ";
        case 'V': return "#   ##   ##   ##   ##   # # #   #  ";
        case 'X': return "#   ##   # # #   #   # # #   ##   #";
        case 'Y': return "#   ##   # # #   #    #    #    #  ";
        case 'Z': return "#####    #   #   #   #   #    #####";
        default: return nullptr;
    }
}

void Text(ArtCanvas& cv, const std::string& s, int cx, int cy, int scale, uint8_t c) {
    const int width = int(s.size()) * 6 * scale - scale;
    int x0 = cx - width / 2;
    const int y0 = cy - 7 * scale / 2;
    for (char ch : s) {
        const char* g = ArtGlyph(ch);
        for (int i = 0; g && i < 35 && g[i]; ++i)
            if (g[i] == '#')
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) cv.Set(x0 + (i % 5) * scale + sx, y0 + (i / 5) * scale + sy, c);
        x0 += 6 * scale;
    }
}

SpriteSpec ArtSpec(const std::string& name, const ArtCanvas& cv, uint16_t type) {
    return PackedSprite(name, cv.w, cv.h, cv.px, type);
}

SpriteSpec ArtMaskOf(const std::string& name, const ArtCanvas& sprite) {
    return PackedMask(name, sprite.w, sprite.h, sprite.px);
}

// ---- backgrounds ----

ArtCanvas Background(int w, int h, int seed, bool teal) {
    ArtCanvas cv(w, h);
    const double horizon = 0.64 * h;
    std::vector<double> ridge(static_cast<size_t>(w)), nearRidge(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double u = double(x) / w;
        ridge[size_t(x)] = horizon - h * (0.07 + 0.05 * std::sin(u * 7.0 + seed) +
                                          0.03 * std::sin(u * 19.0 + 2 * seed) + 0.015 * std::sin(u * 53.0 + seed * 3));
        nearRidge[size_t(x)] = horizon + h * (0.02 + 0.025 * std::sin(u * 4.0 + seed * 5) + 0.01 * std::sin(u * 31.0));
    }
    uint32_t rnd = 2166136261u ^ uint32_t(seed * 7919);
    cv.Each([&](int x, int y) {
        const double v = double(y) / h;
        const double dx = (double(x) - w / 2.0) / w;
        uint8_t c;
        if (y < ridge[size_t(x)]) {
            const double t = 0.08 + 0.55 * (v / 0.64) - 0.25 * dx * dx;  // lighter towards the horizon
            c = teal ? bright::Teal(t * 0.8 + Dither(x, y)) : bright::Blue(t + Dither(x, y));
        } else if (y < nearRidge[size_t(x)]) {
            c = bright::Blue(0.16 - 0.05 * v + Dither(x, y));
        } else {
            c = bright::Blue(0.10 - 0.08 * (v - 0.64) / 0.36 + Dither(x, y));
        }
        cv.px[size_t(y) * w + x] = c;
    });
    // Stars in the upper sky.
    for (int i = 0; i < w * h / 1800; ++i) {
        rnd = rnd * 1664525u + 1013904223u;
        const int x = int(rnd % uint32_t(w));
        rnd = rnd * 1664525u + 1013904223u;
        const int y = int(rnd % uint32_t(std::max(1, int(horizon * 0.8))));
        if (y < ridge[size_t(x)] - 4) cv.Set(x, y, bright::Grey(0.55 + 0.45 * ((rnd >> 8) % 100) / 100.0));
    }
    // A pale moon.
    const int mx = w * (3 + seed % 5) / 9, my = h / 6, mr = std::max(8, h / 22);
    cv.Each([&](int x, int y) {
        const int dx = x - mx, dy = y - my;
        if (dx * dx + dy * dy <= mr * mr) cv.px[size_t(y) * w + x] = bright::Grey(0.93 - 0.1 * (dx + dy) / (2.0 * mr));
    });
    return cv;
}

// ---- panels and buttons ----

struct Inset {
    int x, y, w, h;
};

ArtCanvas ArtPanel(int w, int h, const std::vector<Inset>& insets = {}) {
    ArtCanvas cv(w, h);
    constexpr int r = 10;
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, w, h, r)) return;
        uint8_t c;
        if (!ArtCanvas::InRound(x, y, 1, 1, w - 2, h - 2, r - 1))
            c = bright::Grey(0.05);
        else if (!ArtCanvas::InRound(x, y, 3, 3, w - 6, h - 6, r - 3))
            c = bright::Gold(0.85 - 0.45 * double(y) / h);
        else if (!ArtCanvas::InRound(x, y, 4, 4, w - 8, h - 8, r - 4))
            c = bright::Blue(0.02);
        else
            c = bright::Blue(0.36 - 0.22 * double(y) / h + Dither(x, y));
        cv.px[size_t(y) * w + x] = c;
    });
    for (const Inset& in : insets)
        for (int y = in.y; y < in.y + in.h; ++y)
            for (int x = in.x; x < in.x + in.w; ++x) {
                if (!ArtCanvas::InRound(x, y, in.x, in.y, in.w, in.h, 5)) continue;
                const bool top = !ArtCanvas::InRound(x, y, in.x + 1, in.y + 1, in.w - 1, in.h - 1, 5);
                const bool bottom = !ArtCanvas::InRound(x, y, in.x, in.y, in.w - 1, in.h - 1, 5);
                cv.Set(x, y, top ? bright::Blue(0.0) : bottom ? bright::Blue(0.55) : bright::Blue(0.11 + Dither(x, y)));
            }
    return cv;
}

ArtCanvas ArtButton(int w, int h, bool hover) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, w, h, 4)) return;
        const double v = double(y) / h;
        uint8_t c;
        constexpr int b = kButtonBorder;
        if (!ArtCanvas::InRound(x, y, b, b, w - 2 * b, h - 2 * b, 4 - b))
            c = hover ? bright::Gold(0.95) : bright::Gold(0.65);
        else if (y == 1)
            c = hover ? bright::Teal(0.7) : bright::Blue(0.55);
        else
            c = hover ? bright::Teal(0.42 - 0.25 * v) : bright::Blue(0.30 - 0.18 * v);
        cv.px[size_t(y) * w + x] = c;
    });
    return cv;
}

// An arrow pointing left (dir -1) or right (dir 1).
ArtCanvas ArtArrow(int w, int h, int dir, bool hover) {
    ArtCanvas cv(w, h);
    const double cy = h / 2.0;
    std::vector<std::pair<double, double>> pts = {{2, cy - 4},        {w * 0.5, cy - 4}, {w * 0.5, 2}, {w - 2.0, cy},
                                                  {w * 0.5, h - 2.0}, {w * 0.5, cy + 4}, {2, cy + 4}};
    if (dir < 0)
        for (auto& p : pts) p.first = w - p.first;
    cv.Polygon(pts, 1);
    cv.Each([&](int x, int y) {
        if (cv.Get(x, y) == 1)
            cv.Set(x, y, hover ? bright::Teal(0.95 - 0.4 * y / h) : bright::Gold(0.95 - 0.4 * y / h));
    });
    cv.Outline(bright::Grey(0.02));
    return cv;
}

ArtCanvas Question(int w, int h, bool hover) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, w, h, 6)) return;
        const bool edge = !ArtCanvas::InRound(x, y, 1, 1, w - 2, h - 2, 5);
        cv.px[size_t(y) * w + x] = edge
                                       ? (hover ? bright::Gold(0.9) : bright::Blue(0.6))
                                       : (hover ? bright::Teal(0.35 - 0.15 * y / h) : bright::Blue(0.22 - 0.1 * y / h));
    });
    return cv;
}

// A figure button: a man (skirt false) or a woman (skirt true) on a button face.
ArtCanvas FigureButton(int w, int h, bool skirt, bool hover) {
    ArtCanvas cv = ArtButton(w, h, hover);
    const uint8_t c = hover ? bright::Gold(0.95) : bright::Grey(0.85);
    const double cx = w / 2.0;
    cv.Each([&](int x, int y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - h * 0.25;
        if (dx * dx + dy * dy <= (h * 0.11) * (h * 0.11)) cv.Set(x, y, c);
    });
    if (skirt) {
        cv.Polygon({{cx - 7, h * 0.38}, {cx + 7, h * 0.38}, {cx + 16, h * 0.82}, {cx - 16, h * 0.82}}, c);
    } else {
        cv.Polygon({{cx - 12, h * 0.38}, {cx + 12, h * 0.38}, {cx + 9, h * 0.62}, {cx - 9, h * 0.62}}, c);
        cv.Polygon({{cx - 9, h * 0.62}, {cx - 1, h * 0.62}, {cx - 2, h * 0.86}, {cx - 8, h * 0.86}}, c);
        cv.Polygon({{cx + 1, h * 0.62}, {cx + 9, h * 0.62}, {cx + 8, h * 0.86}, {cx + 2, h * 0.86}}, c);
    }
    return cv;
}

// A die showing five.
ArtCanvas Die(int size, bool hover) {
    ArtCanvas cv(size, size);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, size, size, 7)) return;
        const bool edge = !ArtCanvas::InRound(x, y, 1, 1, size - 2, size - 2, 6);
        cv.px[size_t(y) * size + x] = edge    ? bright::Grey(0.2)
                                      : hover ? bright::Gold(0.95 - 0.3 * y / size)
                                              : bright::Grey(0.95 - 0.25 * y / size);
    });
    const int q = size / 4, pr = std::max(2, size / 11);
    for (const std::pair<int, int>& pip : std::vector<std::pair<int, int>>{
             {q, q}, {size - q, q}, {size / 2, size / 2}, {q, size - q}, {size - q, size - q}})
        cv.Each([&](int x, int y) {
            const int dx = x - pip.first, dy = y - pip.second;
            if (dx * dx + dy * dy <= pr * pr) cv.Set(x, y, bright::Blue(0.05));
        });
    return cv;
}

ArtCanvas LetterIcon(int size, const std::string& letters, uint8_t face) {
    ArtCanvas cv(size, size);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, size, size, 5)) return;
        const bool edge = !ArtCanvas::InRound(x, y, 1, 1, size - 2, size - 2, 4);
        cv.px[size_t(y) * size + x] = edge ? bright::Gold(0.8) : face;
    });
    Text(cv, letters, size / 2, size / 2, letters.size() > 1 ? 1 : 2, kArtWhite);
    return cv;
}

ArtCanvas Glow(int w, int h) {
    ArtCanvas cv(w, h);
    const double cx = w / 2.0, cy = h - 13.0, rx = w / 2.0 - 2, ry = 11.0;
    cv.Each([&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d = dx * dx + dy * dy;
        if (d <= 1.0) cv.Set(x, y, d > 0.8 ? bright::Teal(0.45) : bright::Teal(0.95 - 0.5 * d));
    });
    return cv;
}

ArtCanvas Banner(int w, int h) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, w, h, h / 2)) return;
        const bool edge = !ArtCanvas::InRound(x, y, 2, 2, w - 4, h - 4, h / 2 - 2);
        cv.px[size_t(y) * w + x] = edge ? bright::Gold(0.8) : bright::Blue(0.20 - 0.12 * y / h);
    });
    return cv;
}

// ---- cursors and small icons ----

ArtCanvas Pointer() {
    ArtCanvas cv(16, 24);
    cv.Polygon({{1, 1}, {1, 19}, {5.5, 15}, {9, 22.5}, {12, 21}, {8.5, 14}, {14, 14}}, kArtWhite);
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// An arrow cursor pointing in one of eight directions (0 north, clockwise).
ArtCanvas DirectionCursor(int direction) {
    constexpr int n = 32;
    ArtCanvas cv(n, n);
    const double a = direction * std::numbers::pi / 4;
    const double s = std::sin(a), c = -std::cos(a);  // the pointing direction (screen y down)
    auto at = [&](double along, double across) {
        return std::make_pair(n / 2.0 + along * s - across * c, n / 2.0 + along * c + across * s);
    };
    cv.Polygon({at(13, 0), at(1, 10), at(1, 4), at(-12, 4), at(-12, -4), at(1, -4), at(1, -10)}, bright::Gold(0.95));
    cv.Outline(bright::Grey(0.0));
    return cv;
}

ArtCanvas TalkCursor() {
    ArtCanvas cv(28, 24);
    cv.Each([&](int x, int y) {
        const double dx = (x + 0.5 - 14) / 12.5, dy = (y + 0.5 - 9) / 8.0;
        if (dx * dx + dy * dy <= 1.0) cv.Set(x, y, kArtWhite);
    });
    cv.Polygon({{6, 13}, {12, 15}, {3, 22}}, kArtWhite);
    for (int i = 0; i < 3; ++i)
        for (int y = 8; y < 10; ++y)
            for (int x = 8 + 5 * i; x < 10 + 5 * i; ++x) cv.Set(x, y, bright::Blue(0.1));
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// The attack cursor over a hostile unit: a sword whose point is the hot spot (top left).
ArtCanvas SwordCursor() {
    ArtCanvas cv(24, 24);
    cv.Polygon({{1, 1}, {5, 2}, {16, 13}, {13, 16}, {2, 5}}, bright::Grey(0.9));
    cv.Polygon({{17, 18}, {18, 17}, {22.5, 21.5}, {21.5, 22.5}}, bright::Gold(0.35));
    cv.Polygon({{10, 18}, {18, 10}, {20.5, 12.5}, {12.5, 20.5}}, bright::Gold(0.85));
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// The ranged attack cursor: an arrow on a drawn bow, the arrow's head the hot spot (top left).
ArtCanvas BowCursor() {
    ArtCanvas cv(24, 24);
    cv.Each([&](int x, int y) {
        const double dx = x + 0.5 - 21, dy = y + 0.5 - 21, r = std::sqrt(dx * dx + dy * dy);
        if (dx < 0 && dy < 0 && std::abs(r - 15) < 1.3) cv.Set(x, y, bright::Gold(0.55));
    });
    cv.Polygon({{5.5, 21}, {21, 5.5}, {21.5, 6.5}, {6.5, 21.5}}, bright::Grey(0.8));  // the string
    cv.Polygon({{4, 5}, {5, 4}, {21, 20}, {20, 21}}, bright::Grey(0.95));             // the shaft
    cv.Polygon({{1, 1}, {8, 3}, {3, 8}}, bright::Grey(0.95));                         // the head
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// The cursor over a window's drag bar: four arrows out of a square, from the top left corner.
ArtCanvas MoveCursor() {
    ArtCanvas cv(25, 25);
    const double c = 12.5;
    for (int d = 0; d < 4; ++d) {
        const double a = d * std::numbers::pi / 2, s = std::sin(a), k = -std::cos(a);
        auto at = [&](double along, double across) {
            return std::make_pair(c + along * s - across * k, c + along * k + across * s);
        };
        cv.Polygon({at(11.5, 0), at(6.5, 5), at(6.5, 2), at(0, 2), at(0, -2), at(6.5, -2), at(6.5, -5)}, kArtWhite);
    }
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// A few steps darker on its own ramp (the key stays the key, white turns light grey): the far
// side of a turning picture.
uint8_t Darker(uint8_t c) {
    if (c == kArtKey) return c;
    if (c == kArtWhite) return bright::Grey(0.8);
    const int first = (c - 1) / 64 * 64 + 1;
    return uint8_t(std::max(first, c - 8));
}

// A cursor turned about its long axis, the diagonal through its hot spot at the top left: frame
// `frame` of `count` is the picture seen from an angle, squeezed across that axis (mirrored on the
// far half of the turn), so the animation turns in place. Frame 0 is the picture itself.
ArtCanvas TurnedCursor(const ArtCanvas& upright, int frame, int count, double least) {
    const double a = 2 * std::numbers::pi * frame / count;
    double k = std::cos(a);
    if (std::abs(k) < least) k = k < 0 ? -least : least;
    if (frame == 0) return upright;
    ArtCanvas cv(upright.w, upright.h);
    const double r = std::numbers::sqrt2 / 2;
    cv.Each([&](int x, int y) {
        const double dx = x + 0.5 - 1, dy = y + 0.5 - 1;
        const double along = (dx + dy) * r, across = (dx - dy) * r / k;
        const double sx = 1 + (along + across) * r, sy = 1 + (along - across) * r;
        const uint8_t c = upright.Get(int(std::floor(sx)), int(std::floor(sy)));
        cv.Set(x, y, k < 0 ? Darker(c) : c);
    });
    return cv;
}

// The cursor over an item lying on the ground: a gauntlet whose pointing finger's tip is the hot
// spot (top left).
ArtCanvas GloveCursor() {
    ArtCanvas cv(22, 24);
    cv.Polygon({{1, 1}, {4, 1.5}, {10.5, 8}, {8, 10.5}, {1.5, 4}}, bright::Grey(0.85));      // the finger
    cv.Polygon({{8, 7}, {16, 9}, {20, 15}, {15, 21}, {8, 18}, {6, 10}}, bright::Grey(0.7));  // the hand
    cv.Polygon({{14, 20}, {19, 15}, {21.5, 17.5}, {16.5, 22.5}}, bright::Gold(0.75));        // the cuff
    cv.Polygon({{9, 9}, {12, 7.5}, {13, 9}, {10, 11}}, bright::Grey(0.5));                   // a knuckle
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// The cursor over a door, frame f of 12: the door swings open on its hinge at the left and shuts
// again.
ArtCanvas DoorCursor(int frame) {
    ArtCanvas cv(20, 26);
    for (int y = 1; y < 25; ++y)
        for (int x = 1; x < 19; ++x)
            if (x < 3 || x > 16 || y < 3)
                cv.Set(x, y, bright::Gold(0.35));  // the frame
            else
                cv.Set(x, y, bright::Blue(0.04));  // the dark doorway
    const double open = std::sin(std::numbers::pi * frame / 12);
    const int width = std::max(1, int(std::lround(14 * (1 - 0.85 * open))));
    for (int y = 3; y < 25; ++y)
        for (int x = 3; x < 3 + width; ++x) cv.Set(x, y, bright::Gold(0.75 - 0.3 * (x - 3) / 14.0));
    if (width > 4) cv.Set(3 + width - 3, 14, bright::Grey(0.95));  // the handle
    cv.Outline(bright::Grey(0.0));
    return cv;
}

// A double arrow across the hot spot's square: up and down (vertical) or left and right.
ArtCanvas SizeCursor(bool vertical) {
    ArtCanvas cv(25, 25);
    const double c = 12.5;
    for (int d : {0, 2}) {
        const double a = (d + (vertical ? 0 : 1)) * std::numbers::pi / 2, s = std::sin(a), k = -std::cos(a);
        auto at = [&](double along, double across) {
            return std::make_pair(c + along * s - across * k, c + along * k + across * s);
        };
        cv.Polygon({at(11.5, 0), at(5.5, 6), at(5.5, 2), at(0, 2), at(0, -2), at(5.5, -2), at(5.5, -6)}, kArtWhite);
    }
    cv.Outline(bright::Grey(0.0));
    return cv;
}

ArtCanvas CornerIcon(int kind) {
    ArtCanvas cv(28, 28);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 0, 0, 28, 28, 5)) return;
        const bool edge = !ArtCanvas::InRound(x, y, 1, 1, 26, 26, 4);
        cv.px[size_t(y) * 28 + x] = edge ? bright::Gold(0.8) : bright::Blue(0.25);
    });
    const uint8_t c = bright::Teal(0.95);
    if (kind == 0) {  // a disk
        cv.Polygon({{7, 6}, {19, 6}, {22, 9}, {22, 22}, {7, 22}}, bright::Grey(0.8));
        cv.Polygon({{10, 6}, {18, 6}, {18, 11}, {10, 11}}, bright::Blue(0.1));
    } else if (kind == 1) {  // a folded map
        cv.Polygon({{5, 8}, {11, 6}, {17, 8}, {23, 6}, {23, 21}, {17, 23}, {11, 21}, {5, 23}}, c);
        for (int y = 7; y < 23; ++y) {
            cv.Set(11, y, bright::Blue(0.2));
            cv.Set(17, y, bright::Blue(0.2));
        }
    } else {  // up and down arrows
        cv.Polygon({{9, 4}, {14, 10}, {11, 10}, {11, 22}, {7, 22}, {7, 10}, {4, 10}}, c);
        cv.Polygon({{19, 24}, {24, 18}, {21, 18}, {21, 6}, {17, 6}, {17, 18}, {14, 18}}, bright::Gold(0.95));
    }
    return cv;
}

// A spiked mace lying diagonally: the head at the top right, the grip at the bottom left.
ArtCanvas Mace(int size) {
    ArtCanvas cv(size, size);
    const double k = size / 32.0;
    cv.Polygon({{5 * k, 25 * k}, {7 * k, 27 * k}, {21 * k, 13 * k}, {19 * k, 11 * k}}, bright::Gold(0.35));
    cv.Each([&](int x, int y) {
        const double dx = x + 0.5 - 22 * k, dy = y + 0.5 - 10 * k, r = 6 * k;
        if (dx * dx + dy * dy <= r * r) cv.Set(x, y, bright::Grey(0.55 - 0.03 * (dx + dy)));
    });
    for (const auto& [sx, sy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}})
        cv.Set(int(22 * k + sx * 7.5 * k), int(10 * k + sy * 7.5 * k), bright::Grey(0.9));
    cv.Outline(bright::Grey(0.05));
    return cv;
}

// A coil of rope.
ArtCanvas Rope(int size) {
    ArtCanvas cv(size, size);
    const double c = size / 2.0;
    cv.Each([&](int x, int y) {
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
        const double ring = std::fmod(d, size / 8.0) / (size / 8.0);
        if (d < size * 0.45 && d > size * 0.08) cv.Set(x, y, bright::Gold(0.25 + 0.45 * ring));
    });
    cv.Outline(bright::Gold(0.05));
    return cv;
}

// A check box: a frame, with a tick (or a cross) when on.
ArtCanvas CheckBox(int size, bool on, bool hover, bool cross) {
    ArtCanvas cv(size, size);
    cv.Each([&](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        cv.Set(x, y, edge ? (hover ? bright::Gold(0.95) : bright::Gold(0.6)) : bright::Blue(0.1));
    });
    if (on)
        for (int i = 3; i < size - 3; ++i) {
            cv.Set(i, cross ? i : size - 1 - (i + 3) / 2, bright::Teal(0.95));
            cv.Set(cross ? size - 1 - i : i, cross ? i : size - 1 - (i + 3) / 2 + 1, bright::Teal(0.95));
        }
    return cv;
}

// A small sort arrow (up or down) in an 8 x 8 cell.
ArtCanvas SortArrow(bool up, uint8_t c) {
    ArtCanvas cv(8, 8);
    for (int y = 1; y < 7; ++y) {
        const int half = up ? (y - 1) / 2 : (6 - y) / 2;
        for (int x = 3 - half; x <= 4 + half; ++x) cv.Set(x, y, c);
    }
    return cv;
}

// A filled box in one colour (list markers, the dialogue box's frame pieces).
ArtCanvas Fill(int w, int h, uint8_t c) { return ArtCanvas(w, h, c); }

void ArtAdd(std::vector<SpriteSpec>& out, const std::string& name, const ArtCanvas& cv, uint16_t type = kArtKeyed) {
    out.push_back(ArtSpec(name, cv, type));
}
void ArtAddWithMask(std::vector<SpriteSpec>& out, const std::string& name, const ArtCanvas& cv,
                    const std::string& maskName) {
    ArtAdd(out, name, cv);
    out.push_back(ArtMaskOf(maskName, cv));
}

// ---- the status windows of the HUD ----

// A bar: a bright band over a darker one, left to right the same (the window cuts it).
ArtCanvas Bar(int w, int h, uint8_t (*ramp)(double)) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        const double v = h > 1 ? double(y) / (h - 1) : 0.0;
        cv.px[size_t(y) * w + x] = ramp(0.95 - 0.6 * v + Dither(x, y) * 0.5);
    });
    return cv;
}

// The frame of a compact display: a dark strip with a gold rim.
ArtCanvas Strip(int w, int h) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        cv.px[size_t(y) * w + x] = rim ? bright::Gold(0.55) : bright::Blue(0.04);
    });
    return cv;
}

// A creature's head for portrait k: a round face with two eyes, its colour and shape from k.
ArtCanvas Portrait(int k, int w, int h) {
    ArtCanvas cv(w, h);
    uint8_t (*const ramps[3])(double) = {bright::Teal, bright::Gold, bright::Blue};
    const auto ramp = ramps[k % 3];
    const double rx = w * (0.30 + 0.012 * (k % 7)), ry = h * (0.30 + 0.01 * (k % 5));
    const double cx = w / 2.0, cy = h / 2.0 + 3;
    cv.Each([&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        const double d = dx * dx + dy * dy;
        if (d <= 1.0) cv.Set(x, y, ramp(0.85 - 0.45 * d - 0.2 * dy));
    });
    // Ears or horns by the number.
    const int ear = 3 + k % 4;
    for (int i = 0; i < ear * 2; ++i) {
        cv.Set(int(cx - rx) + i / 2, int(cy - ry) - ear + i / 2, ramp(0.5));
        cv.Set(int(cx + rx) - i / 2, int(cy - ry) - ear + i / 2, ramp(0.5));
    }
    for (int side : {-1, 1})
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                cv.Set(int(cx + side * rx * 0.4) + dx, int(cy - ry * 0.15) + dy,
                       dx == 0 && dy == 0 ? kArtWhite : bright::Grey(0.05));
    for (int x = int(cx - rx * 0.3); x <= int(cx + rx * 0.3); ++x) cv.Set(x, int(cy + ry * 0.45), bright::Grey(0.1));
    cv.Outline(bright::Grey(0.02));
    return cv;
}

// A gravestone for the dead character.
ArtCanvas Gravestone(int w, int h) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        if (!ArtCanvas::InRound(x, y, 4, 4, w - 8, h - 6, (w - 8) / 2) || y < 4) return;
        cv.px[size_t(y) * w + x] = bright::Grey(0.55 - 0.3 * double(y) / h + Dither(x, y));
    });
    for (int y = 12; y < 30; ++y) cv.Set(w / 2, y, bright::Grey(0.1));
    for (int x = w / 2 - 6; x <= w / 2 + 6; ++x) cv.Set(x, 18, bright::Grey(0.1));
    return cv;
}

// A pin: a round head on a needle, upright while pinned, lying while not.
ArtCanvas Pin(bool pinned, bool hover) {
    ArtCanvas cv(20, 20);
    const uint8_t head = hover ? bright::Gold(0.95) : bright::Gold(0.7);
    const int hx = pinned ? 10 : 6, hy = pinned ? 6 : 12;
    cv.Each([&](int x, int y) {
        const int dx = x - hx, dy = y - hy;
        if (dx * dx + dy * dy <= 12) cv.Set(x, y, head);
    });
    for (int i = 0; i < 9; ++i) cv.Set(pinned ? 10 : hx + 3 + i, pinned ? 10 + i : hy, bright::Grey(0.8));
    return cv;
}

// Crossed swords, the combat mode.
ArtCanvas Swords(int w, int h) {
    ArtCanvas cv(w, h);
    for (int i = 0; i < std::min(w, h); ++i) {
        cv.Set(i, i * h / w, bright::Grey(0.9));
        cv.Set(w - 1 - i, i * h / w, bright::Grey(0.9));
    }
    cv.Outline(bright::Gold(0.6));
    return cv;
}

// A square scroll button of the chat log: a small gold triangle up or down, with a bar above
// (to the first line) or below (to the last) for the Home and End buttons.
ArtCanvas ScrollButton(int size, bool up, bool bar) {
    ArtCanvas cv = ArtButton(size, size, false);
    const int mid = size / 2, top = size / 2 - 3 + (bar ? (up ? 2 : -2) : 0);
    for (int row = 0; row < 5; ++row) {
        const int y = up ? top + row : top + 4 - row;
        for (int x = mid - row; x <= mid + row - 1; ++x) cv.Set(x, y, bright::Gold(0.9));
    }
    if (bar)
        for (int x = mid - 5; x <= mid + 4; ++x) cv.Set(x, up ? top - 2 : top + 6, bright::Gold(0.9));
    return cv;
}

// The chat log's scroll column: a dark rail the height of the tallest view (the window cuts it).
ArtCanvas ScrollColumn(int w, int h) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        cv.px[size_t(y) * w + x] = x == 0 || x == w - 1 ? bright::Gold(0.45) : bright::Blue(0.12 + Dither(x, y));
    });
    return cv;
}

// The thumb of a horizontal slider: a small gold-rimmed knob with a groove down its middle.
ArtCanvas SliderThumb(int w, int h) {
    ArtCanvas cv = ArtButton(w, h, true);
    for (int y = 4; y < h - 4; ++y) {
        cv.Set(w / 2 - 1, y, bright::Gold(0.95));
        cv.Set(w / 2, y, bright::Blue(0.05));
    }
    return cv;
}

// A painted cell of the game-master panel's draw grid.
ArtCanvas DrawTile(int w, int h) {
    ArtCanvas cv(w, h);
    cv.Each([&](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        cv.px[size_t(y) * w + x] = edge ? bright::Gold(0.5) : bright::Teal(0.75 - 0.3 * y / h);
    });
    return cv;
}

// The spells of the test server's spell book by icon number: the element's picture in its
// colour, with a badge of what the spell does.
struct DemoSpellIcon {
    uint32_t icon;
    pictograms::Symbol symbol;
    pictograms::Symbol badge;
    uint8_t colour;
};
std::vector<DemoSpellIcon> DemoSpellIcons() {
    using pictograms::Symbol;
    return {
        {101, Symbol::kFlame, Symbol::kSword, bright::Gold(0.9)},       // Ember Dart
        {102, Symbol::kFlame, Symbol::kBurst, bright::Gold(0.9)},       // Ash Rain
        {103, Symbol::kDrop, Symbol::kSword, bright::Teal(0.85)},       // Frost Needle
        {104, Symbol::kDrop, Symbol::kCross, bright::Teal(0.85)},       // Tidal Mend
        {105, Symbol::kWind, Symbol::kArrowUp, bright::Grey(0.9)},      // Gale Step
        {106, Symbol::kMountain, Symbol::kShield, bright::Gold(0.45)},  // Stone Skin
        {107, Symbol::kSun, Symbol::kNone, bright::Gold(1.0)},          // Dawn Light
        {108, Symbol::kStar, Symbol::kShield, bright::Grey(0.7)},       // Quiet Ward
        {109, Symbol::kMoon, Symbol::kSword, bright::Blue(0.75)},       // Night Grasp
    };
}

// The catalogue's name of a numbered spell icon: the number less 99, in four digits.
std::string NumberedSpellIconName(uint32_t icon) {
    char name[32];
    std::snprintf(name, sizeof name, "64kMiscIcon_%04u", unsigned(icon - kFirstNumberedSpellIcon + 1));
    return name;
}

void AddHudSprites(std::vector<SpriteSpec>& s) {
    // The chat log's scroll column, its four buttons and its thumb.
    ArtAddWithMask(s, "V3_ChatLogScroll", ScrollColumn(20, 1200), "V3_ChatLogScrollMask");
    // The chat log's background: a dark shade over the world under the lines, light, or deeper with
    // the dark background option. The masks' levels say how much of the world shows through (255
    // all of it); the window cuts the picture to its own size.
    {
        constexpr int kChatBackWidth = 1280, kChatBackHeight = 1024;
        ArtCanvas back(kChatBackWidth, kChatBackHeight);
        back.Each([&](int x, int y) { back.px[size_t(y) * kChatBackWidth + x] = bright::Blue(0.02); });
        ArtAdd(s, "V3_ChatLogBack", back);
        for (const auto& [name, level] : {std::pair{"V3_ChatLogBackMask", 200}, {"V3_ChatLogBackMask2", 110}}) {
            SpriteSpec mask = PackedSprite(name, kChatBackWidth, kChatBackHeight,
                                           std::vector<uint8_t>(back.px.size(), uint8_t(level)), kArtMaskType);
            mask.transparentIndex = 255;
            s.push_back(std::move(mask));
        }
    }
    ArtAdd(s, "V3_BtnSliderUP_N", ScrollButton(20, true, false));
    ArtAdd(s, "V3_BtnSliderDN_N", ScrollButton(20, false, false));
    ArtAdd(s, "V3_BtnSliderHome_N", ScrollButton(20, true, true));
    ArtAdd(s, "V3_BtnSliderEnd_N", ScrollButton(20, false, true));
    ArtAddWithMask(s, "V3_VSliderTickA", ArtButton(16, 20, true), "V3_VSliderTickAMask");
    // The thumb of the horizontal sliders (settings, chat colours, prices and quantities).
    ArtAddWithMask(s, "V3_HSliderTickA", SliderThumb(20, 16), "V3_HSliderTickAMask");
    // The game-master panel's pages, the selection bars of its lists and a cell of its draw grid.
    for (const char* back : {"V3_GMMapBack", "V3_GMListBack", "V3_GMOptionBack", "V3_GMListGMMsgBack", "V3_GMDrawBack"})
        ArtAddWithMask(s, back, ArtPanel(668, 540), std::string(back) + "Mask");
    ArtAdd(s, "V3_GMListSelect", Fill(574, 18, bright::Teal(0.35)));
    ArtAdd(s, "V3_GMOptionSelect", Fill(244, 20, bright::Teal(0.35)));
    ArtAdd(s, "V3_GMListGMMsgSelect", Fill(574, 44, bright::Teal(0.35)));
    ArtAdd(s, "V3_GMDrawTile", DrawTile(16, 8));

    // The life window, normal and dead, without and with the armour column.
    const ArtCanvas life = ArtPanel(216, 74, {{46, 30, 100, 13}, {46, 47, 100, 13}, {154, 7, 35, 54}});
    const ArtCanvas lifeArmour =
        ArtPanel(220, 74, {{50, 30, 100, 13}, {50, 47, 100, 13}, {158, 7, 35, 54}, {8, 47, 24, 13}});
    const ArtCanvas dead = ArtPanel(216, 74, {{46, 30, 100, 13}, {163, 5, 35, 54}});
    const ArtCanvas deadArmour = ArtPanel(220, 74, {{50, 30, 100, 13}, {167, 5, 35, 54}, {8, 47, 24, 13}});
    ArtAddWithMask(s, "V3_LifeBackF", life, "V3_LifeBackFMask");
    ArtAddWithMask(s, "V3_LifeBackAcF", lifeArmour, "V3_LifeBackAcFMask");
    ArtAddWithMask(s, "V3_LifeBackFD", dead, "V3_LifeBackFDMask");
    ArtAdd(s, "V3_LifeBackAcFD", deadArmour);
    ArtAddWithMask(s, "V3_PVBar", Bar(100, 13, bright::Gold), "V3_PVBarMask");
    ArtAddWithMask(s, "V3_PMBar", Bar(100, 13, bright::Teal), "V3_PMBarMask");
    ArtAdd(s, "V3_DeathBar", Bar(100, 13, bright::Grey));
    ArtAdd(s, "V3_lifeDeadImage", Gravestone(35, 54));
    ArtAdd(s, "V3_Btn72x16_N", ArtButton(72, 16, false));
    ArtAdd(s, "V3_Btn72x16_D", ArtButton(72, 16, false));
    ArtAdd(s, "V3_Btn72x16_H", ArtButton(72, 16, true));
    ArtAdd(s, "V3_BtnPinOn_N", Pin(true, false));
    ArtAdd(s, "V3_BtnPinOn_H", Pin(true, true));
    ArtAdd(s, "V3_BtnPinOff_N", Pin(false, false));
    ArtAdd(s, "V3_BtnPinOff_H", Pin(false, true));
    ArtAddWithMask(s, "V3_AttackStatic", Swords(14, 19), "V3_AttackStaticMask");
    ArtAdd(s, "64kIconXPOff", LetterIcon(14, "", bright::Grey(0.3)));
    ArtAdd(s, "64kIconAutoWalk", LetterIcon(14, "", bright::Teal(0.5)));
    ArtAdd(s, "64kIconScrollXP", LetterIcon(24, "", bright::Teal(0.7)));
    ArtAdd(s, "64kIconScrollGold", LetterIcon(24, "", bright::Gold(0.7)));
    // The spell, skill and trainer icons (the active effects window, the spell book, the skill
    // list and the trainers show them): a picture of the element with a badge of the kind (a
    // flame with a sword for "64kSpellIconFireAttackSingle"), or of the skill or thing.
    for (const auto& rows :
         {catalogue_tables::NamedSpellIcons(), catalogue_tables::SkillIcons(), catalogue_tables::TrainerSkillIcons()})
        for (const NumberedIcon& row : rows) {
            if (std::any_of(s.begin(), s.end(), [&](const SpriteSpec& made) { return made.name == row.spriteName; }))
                continue;
            if (pictograms::Look look; pictograms::LookOf(row.spriteName, look)) {
                ArtCanvas icon(32, 32);
                icon.px =
                    pictograms::Icon(32, look.symbol, look.colour, look.badge, bright::Gold(0.8), bright::Blue(0.18));
                ArtAdd(s, row.spriteName, icon);
                continue;
            }
            std::string words(row.spriteName);
            if (words.rfind("64kSpellIcon", 0) == 0) words.erase(0, 12);
            std::string letters;
            for (char c : words)
                if (c >= 'A' && c <= 'Z' && letters.size() < 2) letters += c;
            const double shade = 0.45 + 0.1 * (words.empty() ? 0 : words[0] % 4);
            const uint8_t face = words.rfind("Fire", 0) == 0 || words.rfind("Dark", 0) == 0   ? bright::Gold(shade)
                                 : words.rfind("Water", 0) == 0 || words.rfind("Air", 0) == 0 ? bright::Teal(shade)
                                                                                              : bright::Blue(shade);
            ArtAdd(s, row.spriteName, LetterIcon(32, letters, face));
        }
    // The numbered spell icons of the test server's spells: the element with the spell's kind.
    for (const DemoSpellIcon& spell : DemoSpellIcons()) {
        ArtCanvas icon(32, 32);
        icon.px = pictograms::Icon(32, spell.symbol, spell.colour, spell.badge, bright::Gold(0.8), bright::Blue(0.18));
        ArtAdd(s, NumberedSpellIconName(spell.icon), icon);
    }
    // The compact displays over the character.
    ArtAddWithMask(s, "V3_New_Life3_Bg", Strip(100, 8), "V3_New_Life3_Mask");
    ArtAddWithMask(s, "V3_New_Life3_Mp_Bg", Strip(100, 3), "V3_New_Life3_Mp_Mask");
    ArtAddWithMask(s, "V3_New_Life3_Hp", Bar(98, 6, bright::Gold), "V3_New_Life3_Mask_Hp");
    ArtAddWithMask(s, "V3_New_Life3_Mp", Bar(98, 2, bright::Teal), "V3_New_Life3_Mask_Mp");
    ArtAddWithMask(s, "V3_New_Life2_Bg", Strip(60, 8), "V3_New_Life2_Mask");
    ArtAddWithMask(s, "V3_New_Life_Bg", Strip(60, 4), "V3_New_Life_Mask");
    ArtAddWithMask(s, "V3_New_Life2_Hp", Bar(58, 6, bright::Gold), "V3_New_Life2_Mask_HpMp");
    ArtAddWithMask(s, "V3_New_Life_Hp", Bar(58, 2, bright::Gold), "V3_New_Life_Mask_HpMp");
    ArtAdd(s, "V3_New_Life_Mp", Bar(58, 2, bright::Teal));
    // The target frame and the creature portraits (skins 0 to 329).
    ArtAddWithMask(s, "V3_TargetBack2", ArtPanel(212, 79, {{10, 10, 59, 59}, {76, 39, 99, 13}}), "V3_TargetBack2Mask");
    for (int k = 0; k < 330; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "%04d", k);
        ArtAdd(s, name, Portrait(k, 35, 52));
    }
}

// The inventory and the item information window: panels with insets where the equipment zones,
// the grid and the texts stand, the tab highlights and the action buttons.
void AddInventorySprites(std::vector<SpriteSpec>& s) {
    std::vector<Inset> insets = {{309, 127, 258, 231}, {114, 183, 98, 122}, {448, 367, 100, 20}};
    const Inset zones[] = {{43, 152, 55, 82},  {195, 334, 43, 43}, {43, 334, 43, 43},  {137, 97, 55, 55},
                           {136, 322, 55, 66}, {97, 109, 29, 29},  {57, 116, 29, 29},  {43, 243, 55, 82},
                           {229, 243, 55, 82}, {202, 109, 29, 29}, {241, 116, 29, 29}, {89, 334, 43, 43},
                           {229, 152, 55, 82}, {241, 334, 43, 43}};
    insets.insert(insets.end(), std::begin(zones), std::end(zones));
    for (int left : {67, 140, 212, 284, 356, 428, 500}) insets.push_back({left, 405, 53, 20});
    ArtAddWithMask(s, "V3_InvBack", ArtPanel(608, 455, insets), "V3_InvBackMask");
    ArtAdd(s, "V3_InvIcon", CornerIcon(1));
    // The grid chests: the chest's grid on the left, the inventory's grid, gold and the two
    // counters' texts on the right and below.
    ArtAddWithMask(
        s, "V3_ChestBigBack",
        ArtPanel(
            780, 450,
            {{64, 147, 376, 202}, {482, 127, 258, 231}, {621, 367, 100, 20}, {348, 405, 118, 20}, {673, 405, 52, 20}}),
        "V3_ChestBigBackMask");
    ArtAdd(s, "V3_ChestIcon", CornerIcon(1));
    // The list chests: the list, the gold line, the two item zones and the quantity on the left,
    // the inventory's item name, grid and gold on the right, the two counters below.
    ArtAddWithMask(s, "V3_NewChestBack",
                   ArtPanel(780, 490,
                            {{62, 180, 251, 223},
                             {317, 183, 100, 18},
                             {317, 205, 119, 56},
                             {317, 263, 119, 117},
                             {320, 384, 113, 16},
                             {479, 129, 234, 25},
                             {482, 163, 258, 231},
                             {621, 403, 100, 20},
                             {347, 446, 118, 17},
                             {673, 446, 52, 17}}),
                   "V3_NewChestBackMask");
    ArtAdd(s, "V3_NewChestBackSelect", Fill(230, 28, bright::Teal(0.3)));
    ArtAddWithMask(s, "V3_ItemInfoDlgBack", ArtPanel(408, 428, {{57, 27, 289, 26}}), "V3_ItemInfoDlgBackMask");
    for (int w : {48, 50, 60, 70, 77, 90})
        ArtAdd(s, "V3_MainOnglet_" + std::to_string(w) + "p_H", ArtButton(w, 20, true));
    ArtAdd(s, "GUI_BackInvGridSelect", Fill(26, 26, bright::Teal(0.4)));
    const std::pair<const char*, const char*> buttons[] = {
        {"V3_TrashBtn", "X"}, {"V3_DropBtn", "D"}, {"V3_TradeBtn", "T"}, {"V3_MacroBtn", "M"}};
    for (const auto& [stem, letter] : buttons) {
        const std::string name = stem;
        ArtAdd(s, name + "_N", LetterIcon(22, letter, bright::Gold(0.6)));
        ArtAdd(s, name + "_D", LetterIcon(22, letter, bright::Gold(0.4)));
        ArtAdd(s, name + "_H", LetterIcon(22, letter, bright::Gold(0.9)));
        s.push_back(ArtMaskOf(name + "_A", LetterIcon(22, letter, bright::Gold(0.6))));
    }
}

// The size of the front-end backgrounds: as large as a view gets, so the whole view is covered.
constexpr int kBackWidth = 1600, kBackHeight = 1200;
}  // namespace

SpriteSpec PackedSprite(const std::string& name, int w, int h, const std::vector<uint8_t>& px, uint16_t type) {
    SpriteSpec s;
    s.name = name;
    s.kind = kArtPacked;
    s.width = uint16_t(w);
    s.height = uint16_t(h);
    s.type = type;
    s.transparentIndex = kArtKey;
    s.image = px;
    return s;
}

SpriteSpec PackedMask(const std::string& name, int w, int h, const std::vector<uint8_t>& px) {
    std::vector<uint8_t> m(px.size());
    for (size_t i = 0; i < m.size(); ++i) m[i] = px[i] == kArtKey ? 255 : 0;
    SpriteSpec s = PackedSprite(name, w, h, m, kArtMaskType);
    s.transparentIndex = 255;
    return s;
}

// The options and settings windows: panels with insets where the list, the sliders and the
// character list stand, the category buttons, the list's selection, the wide buttons and the logo.
void AddOptionsSprites(std::vector<SpriteSpec>& s) {
    ArtAddWithMask(s, "V3_OptionBackDS", ArtPanel(608, 455, {{49, 127, 507, 262}}), "V3_OptionBackDSMask");
    ArtAdd(s, "V3_OptionIcon", CornerIcon(2));
    for (const auto& [w, suffix] : {std::pair{36, ""}, {60, "2"}}) {
        ArtAdd(s, std::string("V3_OptionBtnN") + suffix, ArtButton(w, 20, false));
        ArtAdd(s, std::string("V3_OptionBtnD") + suffix, ArtButton(w, 20, true));
        ArtAdd(s, std::string("V3_OptionBtnH") + suffix, ArtButton(w, 20, true));
    }
    ArtAdd(s, "V3_OptionsListSelect", Fill(488, 20, bright::Teal(0.35)));
    ArtAddWithMask(s, "V3_SettingsBack",
                   ArtPanel(608, 455,
                            {{195, 128, 105, 18},
                             {195, 150, 105, 19},
                             {195, 172, 105, 18},
                             {195, 238, 105, 18},
                             {50, 282, 248, 17},
                             {309, 127, 247, 106}}),
                   "V3_SettingsBackMask");
    ArtAdd(s, "V3_SettingsBtnN", ArtButton(247, 19, false));
    ArtAdd(s, "V3_SettingsBtnD", ArtButton(247, 19, true));
    ArtAdd(s, "V3_SettingsBtnH", ArtButton(247, 19, true));
    ArtAdd(s, "V3_SettingsCharSel", Fill(197, 20, bright::Teal(0.35)));
    ArtAdd(s, "quillmont", LetterIcon(43, "Q", bright::Gold(0.7)));
}

std::vector<SpriteSpec> SpriteSet(int set) {
    std::vector<SpriteSpec> s;
    if (set == 1) {
        // The cursors and the status corner icons.
        ArtAddWithMask(s, "V3_InterfaceCursorS", Pointer(), "V3_InterfaceCursorSMask");
        static const char* const directions[8] = {"North", "North-East", "East", "South-East",
                                                  "South", "South-West", "West", "North-West"};
        for (int d = 0; d < 8; ++d) {
            const std::string name = std::string("V3_") + directions[d] + " Cursor";
            ArtAddWithMask(s, name, DirectionCursor(d), name + "Mask");
        }
        ArtAddWithMask(s, "V3_TalkCursor", TalkCursor(), "V3_TalkCursorMask");
        // The attack cursors turn about their length in twelve frames (0, 2, ... 22); the glove
        // over items on the ground turns a little, and the door cursor's door swings open and shut.
        for (int f = 0; f < 12; ++f) {
            char frame[8];
            std::snprintf(frame, sizeof frame, "%04d", 2 * f);
            ArtAddWithMask(s, std::string("sword") + frame, TurnedCursor(SwordCursor(), f, 12, 0.2),
                           std::string("sword") + frame + "Mask");
            ArtAddWithMask(s, std::string("bowc") + frame, TurnedCursor(BowCursor(), f, 12, 0.2),
                           std::string("bowc") + frame + "Mask");
            std::snprintf(frame, sizeof frame, "%04d", f);
            const ArtCanvas glove = TurnedCursor(GloveCursor(), f, 12, 0.6);
            ArtAddWithMask(s, std::string("glove") + frame, glove, std::string("glove") + frame + "Mask");
            std::snprintf(frame, sizeof frame, "%02d", f);
            ArtAdd(s, std::string("DoorCursor") + frame, DoorCursor(f));
        }
        // The move cursor shows over the drag bars of the windows, the size cursors over the edges
        // of the active effects' window.
        ArtAddWithMask(s, "V3_MoveCursor", MoveCursor(), "V3_MoveCursorMask");
        ArtAddWithMask(s, "V3_SizeUP", SizeCursor(true), "V3_SizeUPMask");
        ArtAddWithMask(s, "V3_SizeSide", SizeCursor(false), "V3_SizeSideMask");
        ArtAdd(s, "DiskAccess", CornerIcon(0));
        ArtAdd(s, "MapLoading", CornerIcon(1));
        ArtAdd(s, "NetworkAccess", CornerIcon(2));
        ArtAdd(s, "???", LetterIcon(32, "?", bright::Blue(0.3)));
        return s;
    }

    // Backgrounds of the loading and front-end screens (1 to 4) and of the start-up screen (1, 2).
    // One night scene serves every number (only one is shown at a time).
    const ArtCanvas loading = Background(kBackWidth, kBackHeight, 1, false);
    const ArtCanvas startup = Background(kBackWidth, kBackHeight, 11, true);
    for (int i = 1; i <= 4; ++i) ArtAdd(s, "back-loading-" + std::to_string(i), loading, kArtPlain);
    for (int i = 1; i <= 2; ++i) ArtAdd(s, "back-startup-" + std::to_string(i), startup, kArtPlain);

    // The login panel: message lines from y 80, the button at (150, 185).
    const ArtCanvas login = ArtPanel(392, 240, {{20, 66, 352, 114}});
    ArtAddWithMask(s, "V3_LoginBackEmptyNew", login, "V3_LoginBackEmptyNewMask");
    ArtAddWithMask(s, "V3_LoginBackNew", login, "V3_LoginBackNewMask");
    ArtAdd(s, "V3_Btn92x24_N", ArtButton(92, 24, false));
    ArtAdd(s, "V3_Btn92x24_H", ArtButton(92, 24, true));

    // Text pages, menu and error panels.
    ArtAddWithMask(s, "V3_IntroBack", ArtPanel(600, 460, {{20, 24, 560, 412}}), "V3_IntroBackMask");
    ArtAddWithMask(s, "V3_ConnectBack", ArtPanel(240, 192), "V3_ConnectBackMask");
    ArtAddWithMask(s, "V3_ConnectBackErr", ArtPanel(480, 212, {{20, 36, 440, 96}}), "V3_ConnectBackErrMask");
    ArtAdd(s, "V3_Btn160x24_N", ArtButton(160, 24, false));
    ArtAdd(s, "V3_Btn160x24_H", ArtButton(160, 24, true));

    // Arrows.
    const ArtCanvas prev = ArtArrow(40, 28, -1, false), next = ArtArrow(40, 28, 1, false);
    ArtAdd(s, "V3_PrevArrow_N", prev);
    ArtAdd(s, "V3_PrevArrow_H", ArtArrow(40, 28, -1, true));
    s.push_back(ArtMaskOf("V3_PrevArrow_NMask", prev));
    ArtAdd(s, "V3_NextArrow_N", next);
    ArtAdd(s, "V3_NextArrow_H", ArtArrow(40, 28, 1, true));
    s.push_back(ArtMaskOf("V3_NextArrow_NMask", next));

    // The character list: rows from (26, 47), buttons at y 324, the figure on the right.
    ArtAddWithMask(s, "V3_SelectPlayerBack", ArtPanel(520, 360, {{20, 44, 166, 234}, {214, 20, 290, 288}}),
                   "V3_SelectPlayerBackMask");
    ArtAddWithMask(s, "V3_PodiumGlow", Glow(84, 140), "V3_PodiumGlowMask");
    const ArtCanvas gui = ArtButton(80, 24, false);
    ArtAdd(s, "V3_GUIBtn80_N", gui);
    ArtAdd(s, "V3_GUIBtn80_H", ArtButton(80, 24, true));
    s.push_back(ArtMaskOf("V3_GUIBtn80_NMask", gui));

    // The creation steps: the figure and the hint on the left (the hint's first line starts at 22
    // and is wrapped to 246 pixels), the step's content on the right (from 280), the step row.
    const std::vector<Inset> creation = {{5, 20, 267, 372}, {276, 20, 359, 372}, {64, 398, 512, 34}};
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "V3_Create0" + std::to_string(i);
        ArtAddWithMask(s, name, ArtPanel(640, 452, creation), name + "Mask");
    }
    const ArtCanvas men = FigureButton(96, 88, false, false), women = FigureButton(96, 88, true, false);
    ArtAdd(s, "V3_MenBtn_N", men);
    ArtAdd(s, "V3_MenBtn_H", FigureButton(96, 88, false, true));
    s.push_back(ArtMaskOf("V3_MenBtn_NMask", men));
    ArtAdd(s, "V3_WomenBtn_N", women);
    ArtAdd(s, "V3_WomenBtn_H", FigureButton(96, 88, true, true));
    s.push_back(ArtMaskOf("V3_WomenBtn_NMask", women));
    const ArtCanvas question = Question(336, 44, false);
    ArtAdd(s, "V3_QuestionN", question);
    ArtAdd(s, "V3_QuestionH", Question(336, 44, true));
    s.push_back(ArtMaskOf("V3_QuestionNMask", question));
    static const std::pair<const char*, const char*> stats[8] = {
        {"V3_ConnectStr", "S"}, {"V3_ConnectEnd", "E"}, {"V3_ConnectAgi", "A"}, {"V3_ConnectWis", "W"},
        {"V3_ConnectInt", "I"}, {"V3_ConnectLck", "L"}, {"V3_ConnectHP", "HP"}, {"V3_ConnectMp", "MP"}};
    for (const auto& [name, letters] : stats) ArtAdd(s, name, LetterIcon(28, letters, bright::Blue(0.3)));
    s.push_back(ArtMaskOf("V3_ConnectMask", LetterIcon(28, "", bright::Blue(0.3))));
    const ArtCanvas die = Die(44, false);
    ArtAdd(s, "V3_DeeBtn_N", die);
    ArtAdd(s, "V3_DeeBtn_H", Die(44, true));
    s.push_back(ArtMaskOf("V3_DeeBtn_NMask", die));

    // The chat window, its buttons, check boxes and list markers; the emote picker; the frame of
    // the speech box (the back as large as the largest box: 363 x 25 lines + margins).
    ArtAddWithMask(s, "V3_ChatBack", ArtPanel(780, 450, {{34, 114, 180, 202}, {228, 114, 522, 258}}),
                   "V3_ChatBackMask");
    for (const auto& [w, prefix] : {std::pair{72, "V3_Btn72x24_"}, {130, "V3_Btn130x24_"}, {92, "V3_Btn92x24_D"}}) {
        if (w == 92) {
            ArtAdd(s, prefix, ArtButton(92, 24, true));
            continue;
        }
        ArtAdd(s, std::string(prefix) + "N", ArtButton(w, 24, false));
        ArtAdd(s, std::string(prefix) + "D", ArtButton(w, 24, true));
        ArtAdd(s, std::string(prefix) + "H", ArtButton(w, 24, true));
    }
    ArtAdd(s, "V3_BtnX_N", CheckBox(27, true, false, true));
    ArtAdd(s, "V3_BtnX_H", CheckBox(27, true, true, true));
    for (const bool on : {true, false}) {
        const std::string state = on ? "ON" : "OFF";
        ArtAdd(s, "V3_Check18_" + state + "_N", CheckBox(18, on, false, false));
        ArtAdd(s, "V3_Check18_" + state + "_H", CheckBox(18, on, true, false));
        ArtAdd(s, "V3_CheckX18_" + state + "_N", CheckBox(18, on, false, true));
        ArtAdd(s, "V3_CheckX18_" + state + "_H", CheckBox(18, on, true, true));
    }
    for (const bool up : {true, false}) {
        const std::string set = up ? "V3_Check_12_Up_" : "V3_Check_12_Down_";
        ArtAdd(s, set + "Off", SortArrow(up, bright::Grey(0.5)));
        ArtAdd(s, set + "D", SortArrow(up, bright::Gold(0.6)));
        ArtAdd(s, set + "H", SortArrow(up, bright::Gold(0.95)));
        ArtAdd(s, set + "On", SortArrow(up, bright::Teal(0.95)));
    }
    ArtAdd(s, "V3_ChatCCListPatch", Fill(152, 20, bright::Blue(0.5)));
    ArtAdd(s, "V3_ChatUserListPatch", Fill(492, 20, bright::Blue(0.5)));
    ArtAdd(s, "V3_StatIcon", CornerIcon(2));
    ArtAdd(s, "V3_Smile3Back", ArtPanel(360, 189));
    s.push_back(ArtMaskOf("V3_Smile2BackMask", ArtPanel(360, 189)));
    const ArtCanvas dialogBack = ArtPanel(400, 440);
    ArtAddWithMask(s, "V3_DialogBoxBack", dialogBack, "V3_DialogBoxBackMask");
    ArtAddWithMask(s, "V3_DialogBoxBackRight", Fill(4, 440, bright::Gold(0.6)), "V3_DialogBoxBackRightMask");
    ArtAddWithMask(s, "V3_DialogBoxBackBottom", Fill(400, 4, bright::Gold(0.6)), "V3_DialogBoxBackBottomMask");
    ArtAddWithMask(s, "V3_DialogBoxBackBottomRight", Fill(4, 4, bright::Gold(0.6)), "V3_DialogBoxBackBottomRightMask");

    // The zone banner the frame shows on entering a zone (the name is written on it).
    ArtAdd(s, "V3_ZoneDisplayN", Banner(324, 48));

    // The item the test server hands out (type 120): its ground picture, inventory icon and small
    // icon; and the inventory icon of every type without one of its own.
    ArtAdd(s, "Spiked Mace", Mace(32));
    ArtAdd(s, "64kInvSpiked Mace", Mace(32));
    ArtAdd(s, "64kIconWarHammer", Mace(24));
    ArtAdd(s, "64kInvRope", Rope(32));
    // The two potions the test server hands out (pictures and small icons), and the small icon of
    // the third default item macro.
    // (The mana potion blue, the life potion gold.)
    const auto picture = [](int size, pictograms::Symbol symbol, uint8_t colour) {
        ArtCanvas icon(size, size);
        icon.px =
            pictograms::Icon(size, symbol, colour, pictograms::Symbol::kNone, bright::Gold(0.8), bright::Blue(0.18));
        return icon;
    };
    ArtAdd(s, "64kInvPotion 1", picture(26, pictograms::Symbol::kBottle, bright::Teal(0.8)));
    ArtAdd(s, "64kInvPotion 2", picture(26, pictograms::Symbol::kBottle, bright::Gold(0.75)));
    ArtAdd(s, "64kIconPotion", picture(24, pictograms::Symbol::kBottle, bright::Teal(0.8)));
    ArtAdd(s, "64kIconPotionRed", picture(24, pictograms::Symbol::kBottle, bright::Gold(0.75)));
    ArtAdd(s, "64kIconTorch", picture(24, pictograms::Symbol::kTorch, bright::Gold(0.9)));
    // The life window, the compact life displays and the target frame.
    AddHudSprites(s);
    for (SpriteSpec& minimap : MinimapSprites()) s.push_back(std::move(minimap));
    for (SpriteSpec& bar : MainBarFamilySprites()) s.push_back(std::move(bar));
    for (SpriteSpec& picture : ItemPictureSprites()) s.push_back(std::move(picture));
    AddInventorySprites(s);
    for (SpriteSpec& trade : TradeFamilySprites()) s.push_back(std::move(trade));
    for (SpriteSpec& social : SocialSprites()) s.push_back(std::move(social));
    for (SpriteSpec& auction : AuctionSprites()) s.push_back(std::move(auction));
    for (SpriteSpec& character : CharacterWindowSprites()) s.push_back(std::move(character));
    for (SpriteSpec& crafting : CraftingQuestSprites()) s.push_back(std::move(crafting));
    for (SpriteSpec& skillSpell : SkillSpellSprites()) s.push_back(std::move(skillSpell));
    for (SpriteSpec& guild : GuildSprites()) s.push_back(std::move(guild));
    for (SpriteSpec& trainer : TrainerWindowSprites()) s.push_back(std::move(trainer));
    for (SpriteSpec& arena : ArenaSprites()) s.push_back(std::move(arena));
    AddOptionsSprites(s);
    // The world objects around the start.
    const std::vector<SpriteSpec> objects = DemoObjectSprites();
    s.insert(s.end(), objects.begin(), objects.end());
    // The ground of the generated map and the weather.
    const std::vector<SpriteSpec> terrain = TerrainSprites();
    s.insert(s.end(), terrain.begin(), terrain.end());
    const std::vector<SpriteSpec> walls = HouseWallSprites();
    s.insert(s.end(), walls.begin(), walls.end());
    const std::vector<SpriteSpec> figure = CharacterFigureSprites();
    s.insert(s.end(), figure.begin(), figure.end());
    for (SpriteSpec& prompt : PromptSprites()) s.push_back(std::move(prompt));
    return s;
}

std::vector<PaletteSpec> Palettes(int set) {
    PaletteSpec p;
    p.name = set == 0 ? "Bright1" : "KWS Bright1";
    auto put = [&](int i, double r, double g, double b) {
        p.colours[3 * i] = uint8_t(std::lround(std::clamp(r, 0.0, 255.0)));
        p.colours[3 * i + 1] = uint8_t(std::lround(std::clamp(g, 0.0, 255.0)));
        p.colours[3 * i + 2] = uint8_t(std::lround(std::clamp(b, 0.0, 255.0)));
    };
    auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
    put(0, 255, 0, 255);
    for (int i = 0; i < 64; ++i) {
        const double t = i / 63.0;
        put(1 + i, lerp(8, 92, t), lerp(12, 116, t), lerp(24, 168, t));     // night blue
        put(65 + i, lerp(70, 250, t), lerp(48, 214, t), lerp(18, 128, t));  // gold
        put(129 + i, lerp(8, 130, t), lerp(36, 226, t), lerp(40, 206, t));  // teal
    }
    for (int i = 0; i < 62; ++i) {
        const double v = lerp(14, 250, i / 61.0);
        put(193 + i, v, v, v + 2);
    }
    put(255, 255, 255, 255);
    return {p};
}

}  // namespace demodata
