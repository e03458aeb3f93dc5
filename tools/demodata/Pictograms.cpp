#include "tools/demodata/Pictograms.h"
#include "tools/demodata/DemoPalette.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace demodata::pictograms {

namespace {

constexpr uint8_t kPictogramClear = 0;

// Shapes on the unit square, y downwards.
bool Disc(double u, double v, double cx, double cy, double r) {
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
}
bool Box(double u, double v, double l, double t, double r, double b) { return u >= l && u <= r && v >= t && v <= b; }
bool Ring(double u, double v, double cx, double cy, double r, double w) {
    return std::fabs(std::hypot(u - cx, v - cy) - r) <= w;
}
// Within w of the segment a-b.
bool Segment(double u, double v, double ax, double ay, double bx, double by, double w) {
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    double t = len > 0 ? ((u - ax) * dx + (v - ay) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(u - (ax + t * dx), v - (ay + t * dy)) <= w;
}
bool Inside(double u, double v, const std::vector<std::pair<double, double>>& pts) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}
std::vector<std::pair<double, double>> StarPoints(int points, double outer, double inner) {
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < points * 2; ++k) {
        const double a = -std::numbers::pi / 2 + k * std::numbers::pi / points, r = k % 2 ? inner : outer;
        pts.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
    }
    return pts;
}

bool SwordAt(double u, double v) {
    return Segment(u, v, 0.3, 0.7, 0.84, 0.16, 0.055) || Segment(u, v, 0.18, 0.58, 0.42, 0.82, 0.045) ||
           Segment(u, v, 0.3, 0.7, 0.16, 0.84, 0.04) || Disc(u, v, 0.14, 0.86, 0.06);
}
bool FlameAt(double u, double v) {
    return Disc(u, v, 0.5, 0.66, 0.25) || Inside(u, v, {{0.26, 0.62}, {0.74, 0.62}, {0.56, 0.06}}) ||
           Inside(u, v, {{0.6, 0.6}, {0.82, 0.56}, {0.74, 0.28}}) ||
           Inside(u, v, {{0.24, 0.58}, {0.4, 0.6}, {0.28, 0.34}});
}

bool Covers(Symbol s, double u, double v) {
    switch (s) {
        case Symbol::kNone: return false;
        case Symbol::kFlame: return FlameAt(u, v);
        case Symbol::kDrop:
            return Disc(u, v, 0.5, 0.64, 0.26) || Inside(u, v, {{0.26, 0.57}, {0.74, 0.57}, {0.5, 0.08}});
        case Symbol::kWind:
            return Segment(u, v, 0.1, 0.3, 0.66, 0.3, 0.055) || (Ring(u, v, 0.66, 0.2, 0.1, 0.05) && u > 0.66) ||
                   Segment(u, v, 0.16, 0.52, 0.84, 0.52, 0.055) || Segment(u, v, 0.1, 0.74, 0.56, 0.74, 0.055) ||
                   (Ring(u, v, 0.56, 0.84, 0.1, 0.05) && u > 0.56);
        case Symbol::kMountain:
            return Inside(u, v, {{0.04, 0.86}, {0.4, 0.18}, {0.76, 0.86}}) ||
                   Inside(u, v, {{0.42, 0.86}, {0.7, 0.36}, {0.98, 0.86}});
        case Symbol::kSun: {
            if (Disc(u, v, 0.5, 0.5, 0.21)) return true;
            for (int k = 0; k < 8; ++k) {
                const double a = k * std::numbers::pi / 4;
                if (Segment(u, v, 0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a), 0.5 + 0.45 * std::cos(a),
                            0.5 + 0.45 * std::sin(a), 0.045))
                    return true;
            }
            return false;
        }
        case Symbol::kMoon: return Disc(u, v, 0.48, 0.52, 0.36) && !Disc(u, v, 0.66, 0.4, 0.3);
        case Symbol::kStar: return Inside(u, v, StarPoints(5, 0.46, 0.19));
        case Symbol::kSword: return SwordAt(u, v);
        case Symbol::kTwoSwords: return SwordAt(u, v) || SwordAt(1 - u, v);
        case Symbol::kShield:
            return Inside(u, v, {{0.18, 0.12}, {0.5, 0.06}, {0.82, 0.12}, {0.82, 0.5}, {0.5, 0.92}, {0.18, 0.5}});
        case Symbol::kArrowUp:
            return Inside(u, v, {{0.14, 0.5}, {0.86, 0.5}, {0.5, 0.08}}) || Box(u, v, 0.36, 0.46, 0.64, 0.9);
        case Symbol::kArrowDown: return Covers(Symbol::kArrowUp, u, 1 - v);
        case Symbol::kCross: return Box(u, v, 0.36, 0.12, 0.64, 0.88) || Box(u, v, 0.12, 0.36, 0.88, 0.64);
        case Symbol::kBurst: return Inside(u, v, StarPoints(8, 0.48, 0.24));
        case Symbol::kEye: {
            const bool lens = Disc(u, v, 0.5, 0.95, 0.6) && Disc(u, v, 0.5, 0.05, 0.6);
            return lens && !Ring(u, v, 0.5, 0.5, 0.17, 0.035);
        }
        case Symbol::kBag:
            return Disc(u, v, 0.5, 0.62, 0.3) || Inside(u, v, {{0.36, 0.4}, {0.64, 0.4}, {0.56, 0.26}, {0.44, 0.26}}) ||
                   Box(u, v, 0.36, 0.14, 0.64, 0.26);
        case Symbol::kKey:
            return Ring(u, v, 0.28, 0.5, 0.15, 0.065) || Box(u, v, 0.42, 0.45, 0.9, 0.55) ||
                   Box(u, v, 0.7, 0.55, 0.77, 0.7) || Box(u, v, 0.82, 0.55, 0.9, 0.66);
        case Symbol::kBow:
            return (Ring(u, v, 0.16, 0.5, 0.42, 0.05) && u > 0.34) ||
                   (std::fabs(u - 0.36) < 0.02 && v > 0.12 && v < 0.88) || Segment(u, v, 0.24, 0.5, 0.9, 0.5, 0.025) ||
                   Inside(u, v, {{0.82, 0.42}, {0.96, 0.5}, {0.82, 0.58}});
        case Symbol::kBottle:
            return Disc(u, v, 0.5, 0.64, 0.27) || Box(u, v, 0.41, 0.16, 0.59, 0.44) || Box(u, v, 0.36, 0.1, 0.64, 0.18);
        case Symbol::kRing:
            return Ring(u, v, 0.5, 0.6, 0.26, 0.07) ||
                   Inside(u, v, {{0.5, 0.08}, {0.64, 0.22}, {0.5, 0.36}, {0.36, 0.22}});
        case Symbol::kBoot:
            return Box(u, v, 0.28, 0.1, 0.56, 0.7) || Box(u, v, 0.28, 0.6, 0.78, 0.86) || Disc(u, v, 0.76, 0.76, 0.1);
        case Symbol::kHeart:
            return Disc(u, v, 0.33, 0.38, 0.2) || Disc(u, v, 0.67, 0.38, 0.2) ||
                   Inside(u, v, {{0.14, 0.44}, {0.86, 0.44}, {0.5, 0.9}});
        case Symbol::kScroll:
            return Box(u, v, 0.24, 0.2, 0.76, 0.8) || Disc(u, v, 0.24, 0.2, 0.09) || Disc(u, v, 0.76, 0.8, 0.09) ||
                   Box(u, v, 0.15, 0.12, 0.76, 0.2) || Box(u, v, 0.24, 0.8, 0.85, 0.88);
        case Symbol::kAxe:
            return Segment(u, v, 0.26, 0.9, 0.6, 0.12, 0.045) || (Disc(u, v, 0.58, 0.32, 0.26) && u > 0.56);
        case Symbol::kTorch:
            return Segment(u, v, 0.44, 0.92, 0.52, 0.5, 0.06) || FlameAt((u - 0.5) / 0.6 + 0.5, v / 0.6);
        case Symbol::kHelmet:
            return (Disc(u, v, 0.5, 0.6, 0.36) && v < 0.62 && !Box(u, v, 0.3, 0.44, 0.7, 0.5)) ||
                   Box(u, v, 0.14, 0.6, 0.86, 0.7) || Box(u, v, 0.46, 0.08, 0.54, 0.26);
    }
    return false;
}

void Raster(std::vector<uint8_t>& px, int width, int left, int top, int size, Symbol symbol, uint8_t colour) {
    if (width <= 0 || size <= 0) return;
    const int height = int(px.size() / size_t(width));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int X = left + x, Y = top + y;
            if (X < 0 || Y < 0 || X >= width || Y >= height) continue;
            if (Covers(symbol, (x + 0.5) / size, (y + 0.5) / size)) px[size_t(Y) * size_t(width) + size_t(X)] = colour;
        }
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool PictogramHas(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

void Draw(std::vector<uint8_t>& px, int width, int left, int top, int size, Symbol symbol, uint8_t colour,
          uint8_t rim) {
    if (width <= 0 || size <= 0 || symbol == Symbol::kNone) return;
    const int height = int(px.size() / size_t(width));
    // The rim: the symbol drawn a pixel larger around, then the symbol itself.
    std::vector<uint8_t> shape(size_t(size) * size_t(size), kPictogramClear);
    Raster(shape, size, 0, 0, size, symbol, 1);
    for (int y = -1; y <= size; ++y)
        for (int x = -1; x <= size; ++x) {
            const int X = left + x, Y = top + y;
            if (X < 0 || Y < 0 || X >= width || Y >= height) continue;
            auto at = [&](int sx, int sy) {
                return sx >= 0 && sy >= 0 && sx < size && sy < size && shape[size_t(sy) * size_t(size) + size_t(sx)];
            };
            uint8_t& p = px[size_t(Y) * size_t(width) + size_t(X)];
            if (at(x, y)) {
                p = colour;
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (at(x + dx, y + dy)) {
                        p = rim;
                        dy = dx = 2;
                    }
        }
}

std::vector<uint8_t> Icon(int size, Symbol symbol, uint8_t colour, Symbol badge, uint8_t tileRim, uint8_t tileFace) {
    std::vector<uint8_t> px(size_t(size) * size_t(size), kPictogramClear);
    const int r = size / 6;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A rounded tile: corners cut on a circle of radius r.
            const int cx = x < r ? r : x >= size - r ? size - r - 1 : x;
            const int cy = y < r ? r : y >= size - r ? size - r - 1 : y;
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 > r * r) continue;
            const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1 || d2 > (r - 1) * (r - 1);
            px[size_t(y) * size_t(size) + size_t(x)] = edge ? tileRim : tileFace;
        }
    const int inset = size / 8;
    Draw(px, size, inset, inset, size - 2 * inset, symbol, colour, bright::Blue(0.02));
    if (badge != Symbol::kNone) {
        const int b = size * 7 / 16, at = size - b - 1;
        for (int y = 0; y < b; ++y)
            for (int x = 0; x < b; ++x)
                if (Disc((x + 0.5) / b, (y + 0.5) / b, 0.5, 0.5, 0.5))
                    px[size_t(at + y) * size_t(size) + size_t(at + x)] = bright::Blue(0.08);
        Draw(px, size, at + b / 6, at + b / 6, b - 2 * (b / 6), badge, bright::Grey(0.95), bright::Blue(0.02));
    }
    return px;
}

bool LookOf(const std::string& name, Look& look) {
    look = {};
    if (StartsWith(name, "64kSpellIcon")) {
        const std::string rest = name.substr(12);
        const struct {
            const char* element;
            Symbol symbol;
            uint8_t colour;
        } elements[] = {{"Air", Symbol::kWind, bright::Grey(0.9)},        {"Dark", Symbol::kMoon, bright::Blue(0.75)},
                        {"Earth", Symbol::kMountain, bright::Gold(0.45)}, {"Fire", Symbol::kFlame, bright::Gold(0.9)},
                        {"Light", Symbol::kSun, bright::Gold(1.0)},       {"None", Symbol::kStar, bright::Grey(0.7)},
                        {"Water", Symbol::kDrop, bright::Teal(0.85)}};
        for (const auto& e : elements)
            if (StartsWith(rest, e.element)) {
                look.symbol = e.symbol;
                look.colour = e.colour;
            }
        if (look.symbol == Symbol::kNone) return false;
        look.badge = PictogramHas(rest, "Area")      ? Symbol::kBurst
                     : PictogramHas(rest, "Attack")  ? Symbol::kSword
                     : PictogramHas(rest, "Boost")   ? Symbol::kArrowUp
                     : PictogramHas(rest, "Defense") ? Symbol::kShield
                     : PictogramHas(rest, "Drain")   ? Symbol::kArrowDown
                     : PictogramHas(rest, "Heal")    ? Symbol::kCross
                                                     : Symbol::kNone;
        if (PictogramHas(rest, "HealArea")) look.badge = Symbol::kCross;
        if (PictogramHas(rest, "DrainArea")) look.badge = Symbol::kArrowDown;
        return true;
    }
    // Skills and things, by the words of the name (the numbered skill names carry the same words).
    const struct {
        const char* word;
        Symbol symbol;
        Symbol badge;
        uint8_t colour;
    } things[] = {
        {"ArmorPierce", Symbol::kShield, Symbol::kSword, bright::Grey(0.75)},
        {"ArmorLegging", Symbol::kBoot, Symbol::kNone, bright::Grey(0.7)},
        {"Armor", Symbol::kShield, Symbol::kNone, bright::Grey(0.7)},
        {"Axe", Symbol::kAxe, Symbol::kNone, bright::Grey(0.8)},
        {"Belt", Symbol::kRing, Symbol::kNone, bright::Gold(0.5)},
        {"Boots", Symbol::kBoot, Symbol::kNone, bright::Gold(0.4)},
        {"Quiver", Symbol::kBow, Symbol::kNone, bright::Gold(0.5)},
        {"Bow", Symbol::kBow, Symbol::kNone, bright::Gold(0.6)},
        {"Dagger", Symbol::kSword, Symbol::kNone, bright::Grey(0.85)},
        {"Flail", Symbol::kBurst, Symbol::kNone, bright::Grey(0.7)},
        {"Gloves", Symbol::kCross, Symbol::kNone, bright::Gold(0.5)},
        {"Helmet", Symbol::kHelmet, Symbol::kNone, bright::Grey(0.8)},
        {"Necklace", Symbol::kRing, Symbol::kNone, bright::Teal(0.8)},
        {"Potion", Symbol::kBottle, Symbol::kNone, bright::Teal(0.8)},
        {"Pouch", Symbol::kBag, Symbol::kNone, bright::Gold(0.5)},
        {"Ring", Symbol::kRing, Symbol::kNone, bright::Gold(0.9)},
        {"Scroll", Symbol::kScroll, Symbol::kNone, bright::Gold(0.85)},
        {"Shield", Symbol::kShield, Symbol::kNone, bright::Teal(0.7)},
        {"Staff", Symbol::kStar, Symbol::kNone, bright::Teal(0.9)},
        {"DualSword", Symbol::kTwoSwords, Symbol::kNone, bright::Grey(0.9)},
        {"Sword", Symbol::kSword, Symbol::kNone, bright::Grey(0.9)},
        {"Cape", Symbol::kShield, Symbol::kNone, bright::Blue(0.7)},
        {"Torch", Symbol::kTorch, Symbol::kNone, bright::Gold(0.9)},
        {"StunBlow", Symbol::kStar, Symbol::kNone, bright::Gold(0.95)},
        {"PowerBlow", Symbol::kBurst, Symbol::kNone, bright::Gold(0.8)},
        {"FirstAid", Symbol::kCross, Symbol::kNone, bright::Teal(0.9)},
        {"Parry", Symbol::kShield, Symbol::kSword, bright::Grey(0.85)},
        {"Meditate", Symbol::kMoon, Symbol::kNone, bright::Teal(0.8)},
        {"criticalstrike", Symbol::kSword, Symbol::kBurst, bright::Gold(0.9)},
        {"Dodge", Symbol::kWind, Symbol::kNone, bright::Grey(0.9)},
        {"Attack", Symbol::kSword, Symbol::kNone, bright::Gold(0.85)},
        {"Hide", Symbol::kMoon, Symbol::kNone, bright::Blue(0.7)},
        {"Rob", Symbol::kBag, Symbol::kNone, bright::Gold(0.6)},
        {"Sneak", Symbol::kBoot, Symbol::kNone, bright::Blue(0.75)},
        {"Search", Symbol::kEye, Symbol::kNone, bright::Teal(0.85)},
        {"PowerConjuring", Symbol::kStar, Symbol::kArrowUp, bright::Teal(0.95)},
        {"powerconjuring", Symbol::kStar, Symbol::kArrowUp, bright::Teal(0.95)},
        {"PrimalScream", Symbol::kBurst, Symbol::kNone, bright::Gold(0.95)},
        {"primalscream", Symbol::kBurst, Symbol::kNone, bright::Gold(0.95)},
        {"Immobilization", Symbol::kKey, Symbol::kNone, bright::Grey(0.8)},
        {"immobilization", Symbol::kKey, Symbol::kNone, bright::Grey(0.8)},
        {"Picklock", Symbol::kKey, Symbol::kNone, bright::Gold(0.8)},
        {"Peek", Symbol::kEye, Symbol::kNone, bright::Gold(0.8)},
        {"RapidHealing", Symbol::kHeart, Symbol::kArrowUp, bright::Gold(0.9)},
        {"Plunder", Symbol::kBag, Symbol::kBurst, bright::Gold(0.7)},
        {"Resurect", Symbol::kSun, Symbol::kNone, bright::Gold(1.0)},
    };
    for (const auto& t : things)
        if (PictogramHas(name, t.word)) {
            look.symbol = t.symbol;
            look.badge = t.badge;
            look.colour = t.colour;
            return true;
        }
    return false;
}

}  // namespace demodata::pictograms
