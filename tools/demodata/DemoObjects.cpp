// The world objects of the demonstration: the torches on posts that the client places by itself
// around the start, the sword and the door the test server lays down, the creature skins of the
// test server's monsters and guide, the level-up effect, and the body layers the own character is
// drawn with. Every
// name comes from the tables the client loads with (item graphics, creature skins, the worn
// appearance), so the pictures are found under exactly the names asked for. Palette "Bright1",
// index 0 transparent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CatalogueTables.h"
#include "catalogue/SkinTable.h"
#include "game/LevelMessage.h"
#include "sprites/Spell.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"
#include "world/ObjectTypeTables.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint16_t kObjectRunCoded = 2;  // creature frames are run code, as the game's are
constexpr uint16_t kObjectPacked = 4;
constexpr uint16_t kObjectKeyed = 1;
// The item types shown: the sword of the test server, its door (shut, open, and the graphics of
// the steps between), the potion it stands on the table, and the posts the client places from
// "CliItmPD.bin" (and their mirror).
constexpr uint16_t kSword = 1, kClosedDoor = 15, kOpenDoor = 16, kFirstDoorStep = 18, kPost = 214, kMirroredPost = 215;
constexpr uint16_t kPotion = 240;
constexpr int kDoorSteps = 9;

using ObjectColour = uint8_t (*)(double);

// A picture in palette indexes (0: transparent).
struct ObjectCanvas {
    int w, h;
    std::vector<uint8_t> px;
    ObjectCanvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    void Put(int x, int y, uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * size_t(w) + size_t(x)] = v;
    }
    // A filled ellipse, lit from the upper left.
    void Blob(double cx, double cy, double rx, double ry, ObjectColour colour, double base) {
        if (rx <= 0 || ry <= 0) return;
        for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
            for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1.0) continue;
                Put(x, y, colour(base + 0.25 * (0.4 - 0.5 * dx - 0.5 * dy)));
            }
    }
    // A thick line with round ends.
    void Limb(double x0, double y0, double x1, double y1, double r, ObjectColour colour, double base) {
        const double len = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
        for (int y = int(std::min(y0, y1) - r - 1); y <= int(std::max(y0, y1) + r + 1); ++y)
            for (int x = int(std::min(x0, x1) - r - 1); x <= int(std::max(x0, x1) + r + 1); ++x) {
                const double px0 = x + 0.5, py0 = y + 0.5;
                const double t = std::clamp(((px0 - x0) * (x1 - x0) + (py0 - y0) * (y1 - y0)) / (len * len), 0.0, 1.0);
                const double d = std::hypot(px0 - (x0 + t * (x1 - x0)), py0 - (y0 + t * (y1 - y0)));
                if (d <= r) Put(x, y, colour(base + 0.2 * (0.5 - d / r) - 0.1 * t));
            }
    }
};

// The sprite of a canvas cut to what it shows, anchored so that canvas pixel (ax, ay) lands on
// screen offset (sx, sy) from the draw position, also when drawn mirrored.
SpriteSpec Cut(const std::string& name, const ObjectCanvas& c, int ax, int ay, int sx, int sy, uint16_t kind) {
    int left = c.w, top = c.h, right = -1, bottom = -1;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.px[size_t(y) * size_t(c.w) + size_t(x)] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) left = top = right = bottom = 0;  // nothing shows: one transparent pixel
    SpriteSpec s;
    s.name = name;
    s.kind = kind;
    s.type = kObjectKeyed;
    s.transparentIndex = 0;
    s.width = uint16_t(right - left + 1);
    s.height = uint16_t(bottom - top + 1);
    s.offsetX = int16_t(sx - (ax - left));
    s.offsetY = int16_t(sy - (ay - top));
    s.mirroredOffsetX = int16_t(sx - (right - ax));  // the anchor column seen from the mirrored side
    s.mirroredOffsetY = s.offsetY;
    s.image.reserve(size_t(s.width) * s.height);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) s.image.push_back(c.px[size_t(y) * size_t(c.w) + size_t(x)]);
    return s;
}

// Where the game draws an object standing on a cell: its feet a little below the cell's middle.
constexpr int kFootX = 16, kFootY = 12;

// ---- items ----

// A wooden post with a torch in a bracket on top; the flame flickers over the frames.
SpriteSpec TorchPost(const std::string& name, int frame, int frames) {
    ObjectCanvas c(24, 72);
    const int foot = 70, cx = 12;
    c.Limb(cx, foot, cx, 26, 2.2, bright::Gold, 0.18);           // the post
    c.Limb(cx - 4, foot, cx + 4, foot, 1.5, bright::Gold, 0.1);  // its foot
    c.Limb(cx, 30, cx - 5, 24, 1.2, bright::Grey, 0.35);         // the bracket
    c.Limb(cx - 5, 24, cx - 5, 17, 1.6, bright::Gold, 0.12);     // the torch
    const double phase = 2 * std::numbers::pi * frame / std::max(1, frames);
    const double tall = 9 + 2.5 * std::sin(phase) + 1.5 * std::sin(3 * phase + 1);
    const double lean = 1.2 * std::sin(2 * phase + 0.5);
    for (int k = 0; k < 3; ++k) {  // outer glow to white-hot core
        const double s = 1.0 - 0.3 * k;
        c.Blob(cx - 5 + lean * (0.5 + 0.3 * k), 16 - tall * s * 0.45, 4.2 * s, tall * s * 0.55,
               k == 2 ? bright::Grey : bright::Gold, k == 2 ? 0.95 : 0.7 + 0.15 * k);
    }
    return Cut(name, c, cx, foot, kFootX, kFootY, kObjectPacked);
}

// A short sword lying on the ground.
SpriteSpec ShortSword(const std::string& name) {
    ObjectCanvas c(36, 20);
    c.Limb(12, 13, 31, 4, 1.4, bright::Grey, 0.8);  // the blade
    c.Limb(9, 9, 14, 17, 1.3, bright::Gold, 0.55);  // the guard
    c.Limb(5, 16, 10, 14, 1.3, bright::Gold, 0.2);  // the grip
    c.Blob(4, 17, 1.8, 1.8, bright::Gold, 0.6);     // the pommel
    return Cut(name, c, 18, 10, 16, 8, kObjectPacked);
}

// A potion bottle standing upright, its foot on the cell's centre.
SpriteSpec PotionBottle(const std::string& name) {
    ObjectCanvas c(20, 30);
    c.Blob(10, 20, 6.5, 7, bright::Teal, 0.55);     // the belly
    c.Limb(10, 14, 10, 6, 2.2, bright::Teal, 0.7);  // the neck
    c.Blob(10, 5, 2.6, 1.8, bright::Gold, 0.45);    // the cork
    c.Blob(8, 18, 1.6, 2.4, bright::Teal, 0.95);    // a glint
    return Cut(name, c, 10, 27, 16, 8, kObjectPacked);
}

// A stone door frame along the cell's diagonal with a wooden leaf open by `open` (0 shut, 1 open).
SpriteSpec RockDoor(const std::string& name, double open) {
    ObjectCanvas c(64, 84);
    const double x0 = 10, y0 = 70, x1 = 54, y1 = 48;  // the sill, rising along the diagonal
    const int height = 44;
    c.Limb(x0, y0, x0, y0 - height, 3.2, bright::Grey, 0.45);
    c.Limb(x1, y1, x1, y1 - height, 3.2, bright::Grey, 0.45);
    c.Limb(x0, y0 - height, x1, y1 - height, 3.4, bright::Grey, 0.55);
    // The leaf turns on the left post: its far edge comes towards the viewer as it opens.
    const double angle = open * std::numbers::pi / 2;
    const double ex = x0 + (x1 - x0 - 4) * std::cos(angle) + 10 * std::sin(angle);
    const double ey = y0 + (y1 - y0 + 2) * std::cos(angle) + 8 * std::sin(angle);
    for (int k = 1; k < 40; ++k) {
        const double t = k / 40.0;
        const double x = x0 + 3 + (ex - x0 - 3) * t, y = y0 + (ey - y0) * t;
        c.Limb(x, y - 1, x, y - height + 3, 0.9, bright::Gold, (k % 8 == 0) ? 0.12 : 0.3 + 0.05 * std::sin(k));
    }
    return Cut(name, c, 32, 60, 16, 8, kObjectPacked);
}

// ---- figures ----

// How a figure stands in one frame.
struct Pose {
    double fx = 0, fy = 1;  // the facing on screen (unit vector; y grows downwards)
    double stride = 0;      // -1 .. 1: the legs apart, the arms swinging against them
    double strike = -1;     // 0 .. 1 through a blow of the weapon arm; below 0: no blow
    double bob = 0;         // pixels the body rises
    bool lying = false;
};

// The parts a figure is made of.
enum Part : unsigned {
    kFeet = 1,
    kLegs = 2,
    kBody = 4,
    kLeftArm = 8,
    kRightArm = 16,
    kLeftHand = 32,
    kRightHand = 64,
    kHead = 128,
    kHair = 256,
    kWings = 512,
    kTail = 1024,
    kEars = 2048,
    kBands = 4096,
    kAll = 0xFFFF
};

struct Look {
    ObjectColour skin, cloth, hair;
    double size = 1.0;  // 1: a man's height
    unsigned parts = kAll & ~(kWings | kTail | kEars | kBands);
    double hover = 0;  // flying figures keep off the ground
};

// Paints a figure on a 64 x 96 canvas with its feet at (32, 90); the parts further from the
// viewer first.
void PaintFigure(ObjectCanvas& c, const Look& look, const Pose& p) {
    const double s = look.size, cx = 32, foot = 90 - look.hover - p.bob;
    // Sideways on screen: right of the facing direction.
    const double rx = -p.fy, ry = p.fx * 0.5;
    const double swing = 5 * s * p.stride;
    const double hipY = foot - 22 * s, shoulderY = foot - 38 * s, headY = foot - 47 * s;
    const bool front = p.fy > -0.3;  // the face shows
    auto want = [&](unsigned part) { return (look.parts & part) != 0; };
    if (p.lying) {
        // On the ground, head to the left.
        if (want(kLegs)) c.Limb(cx - 2, foot - 4, cx + 16 * s, foot - 2, 3 * s, look.cloth, 0.3);
        if (want(kFeet)) c.Blob(cx + 18 * s, foot - 2, 3 * s, 2 * s, look.cloth, 0.2);
        if (want(kBody)) c.Blob(cx - 6 * s, foot - 5, 10 * s, 5 * s, look.cloth, 0.45);
        if (want(kLeftArm | kRightArm)) c.Limb(cx - 10 * s, foot - 9, cx + 2, foot - 11, 2 * s, look.skin, 0.6);
        if (want(kHead)) c.Blob(cx - 20 * s, foot - 6, 5.5 * s, 5 * s, look.skin, 0.7);
        if (want(kHair)) c.Blob(cx - 23 * s, foot - 7, 3.5 * s, 4.5 * s, look.hair, 0.3);
        return;
    }
    // Which side is nearer the viewer: the one the sideways vector points down to.
    const double nearSide = ry >= 0 ? 1 : -1;
    auto side = [&](double sign, bool nearPass) { return (sign == nearSide) == nearPass; };
    for (int pass = 0; pass < 2; ++pass) {
        const bool nearPass = pass == 1;
        // Wings and tail behind everything.
        if (!nearPass && want(kWings)) {
            const double flap = std::sin(p.stride * std::numbers::pi / 2) * 10 * s;
            for (double sign : {-1.0, 1.0}) {
                const double tipX = cx + sign * 24 * s, tipY = shoulderY - 8 * s - flap;
                for (int k = 0; k < 6; ++k)
                    c.Limb(cx + sign * 4, shoulderY + 2, tipX - sign * k * 3 * s, tipY + k * 4 * s, 1.5 * s, look.cloth,
                           0.25 + 0.05 * k);
            }
        }
        if (!nearPass && want(kTail))
            c.Limb(cx - p.fx * 6, hipY + 4, cx - p.fx * 22 * s + rx * 4, foot - 2, 3 * s, look.skin, 0.4);
        for (double sign : {-1.0, 1.0}) {
            if (!side(sign, nearPass)) continue;
            const double legSwing = sign * swing, armSwing = -sign * swing;
            const double hx = cx + rx * sign * 3.5 * s, hy = hipY + ry * sign * 3.5 * s;
            const double fx = hx + p.fx * legSwing, fy = foot + ry * sign * 3 + p.fy * legSwing * 0.5;
            if (want(kLegs)) c.Limb(hx, hy, fx, fy - 2 * s, 2.6 * s, look.cloth, 0.35 + 0.1 * sign);
            if (want(kFeet)) c.Blob(fx + p.fx * 2 * s, fy - 1, 3 * s, 1.8 * s, look.cloth, 0.15);
            const double sx = cx + rx * sign * 8 * s, sy = shoulderY + ry * sign * 8 * s;
            double ex = sx + p.fx * armSwing * 0.8, ey = sy + 15 * s;
            if (sign > 0 && p.strike >= 0) {  // the weapon arm: raised over the head, then down ahead
                const double a = -2.4 + 3.2 * p.strike;
                ex = sx + p.fx * 14 * s * std::cos(a + std::numbers::pi / 2) + rx * 2;
                ey = sy - 14 * s * std::cos(a);
            }
            const unsigned arm = sign > 0 ? kRightArm : kLeftArm, hand = sign > 0 ? kRightHand : kLeftHand;
            if (nearPass && want(kBody) && sign == nearSide) {
                c.Blob(cx, foot - 30 * s, 7.5 * s, 10 * s, look.cloth, 0.5);
                if (want(kBands))
                    for (int k = 0; k < 4; ++k)
                        c.Limb(cx - 7 * s, foot - (24 + 5 * k) * s, cx + 7 * s, foot - (26 + 5 * k) * s, 0.6,
                               bright::Grey, 0.85);
            }
            if (want(arm)) c.Limb(sx, sy, ex, ey, 2.1 * s, look.skin, 0.55);
            if (want(hand)) c.Blob(ex, ey, 2.4 * s, 2.4 * s, look.skin, 0.65);
        }
    }
    if (want(kHead)) {
        c.Blob(cx, headY, 6 * s, 6.5 * s, look.skin, 0.7);
        if (want(kEars))
            for (double sign : {-1.0, 1.0})
                c.Limb(cx + sign * 5 * s, headY - 1, cx + sign * 10 * s, headY - 6 * s, 1.2, look.skin, 0.6);
        if (front)  // the eyes, turned with the face
            for (double sign : {-1.0, 1.0}) {
                const double e = std::fabs(p.fx) > 0.9 ? 0 : sign * 2.5 * s;
                if (std::fabs(p.fx) > 0.9 && sign > 0) continue;
                c.Put(int(cx + p.fx * 3.5 * s + e * std::fabs(p.fy)), int(headY - 0.5 + p.fy), bright::Blue(0.05));
            }
    }
    if (want(kHair)) {
        if (front)
            c.Blob(cx - p.fx * 1.5, headY - 4 * s, 6.3 * s, 3.5 * s, look.hair, 0.35);
        else
            c.Blob(cx, headY - 1, 6.4 * s, 6.2 * s, look.hair, 0.35);
    }
}

// The five stored directions ("000" faces the viewer, "090" the left, "180" away).
const char* const kDirections[5] = {"000", "045", "090", "135", "180"};
Pose Facing(int d) {
    const double a = d * std::numbers::pi / 4;  // turning from the viewer towards the left and away
    Pose p;
    p.fx = -std::sin(a);
    p.fy = std::cos(a);
    return p;
}

std::string ObjectLetter(int i) { return std::string(1, char('a' + i)); }

enum class Family { Walk, Attack, Attack2, StandAttack, StandMove };

// One frame of a family in a direction.
Pose PoseOf(Family family, int d, int i, int n) {
    Pose p = Facing(d);
    const double phase = 2 * std::numbers::pi * i / std::max(1, n);
    switch (family) {
        case Family::Walk:
            p.stride = std::sin(phase);
            p.bob = std::fabs(std::sin(phase)) * 1.5;
            break;
        case Family::Attack:
        case Family::Attack2:
        case Family::StandAttack:
            p.strike = n > 1 ? double(i) / (n - 1) : 0.5;
            p.stride = family == Family::Attack2 ? 0.6 : 0.3;
            break;
        case Family::StandMove: p.bob = 1.0 + std::sin(phase); break;
    }
    return p;
}

struct FigureMaker {
    std::vector<SpriteSpec>& out;
    std::set<std::string>& names;  // every name made, so that a name shared by two sources is made once
    const Look& look;

    void Frame(const std::string& name, const Pose& pose) {
        if (!names.insert(name).second) return;
        ObjectCanvas c(64, 96);
        PaintFigure(c, look, pose);
        out.push_back(Cut(name, c, 32, 90, kFootX, kFootY, kObjectRunCoded));
    }
    // "<base><infix><direction>-<letter>" for every stored direction.
    void Directed(const std::string& base, const char* infix, Family family, int count) {
        for (int i = 0; i < count; ++i)
            for (int d = 0; d < 5; ++d)
                Frame(base + infix + kDirections[d] + "-" + ObjectLetter(i), PoseOf(family, d, i, count));
    }
    // "<base>C-<letter>": the fall, then lying still.
    void Corpse(const std::string& base, int count) {
        for (int i = 0; i < count; ++i) {
            Pose p = Facing(1);
            p.lying = i + 1 >= count || i >= 2;
            p.bob = p.lying ? 0 : -3.0 * (i + 1);
            Frame(base + "C-" + ObjectLetter(i), p);
        }
    }
};

// The look of a creature skin by its base name; a plain figure for the others.
Look LookOf(const std::string& base) {
    Look l{bright::Teal, bright::Teal, bright::Gold};
    auto has = [&](const char* word) { return base.find(word) != std::string::npos; };
    if (has("Goblin")) {
        l = {bright::Teal, bright::Gold, bright::Gold};
        l.size = 0.75;
        l.parts |= kEars;
        l.parts &= ~kHair;
    } else if (has("Bat")) {
        l = {bright::Blue, bright::Blue, bright::Blue};
        l.size = 0.45;
        l.hover = 26;
        l.parts = kBody | kHead | kWings | kEars | kFeet;
    } else if (has("Mummy")) {
        l = {bright::Grey, bright::Grey, bright::Grey};
        l.parts |= kBands;
        l.parts &= ~kHair;
    } else if (has("Dragon")) {
        l = {bright::Gold, bright::Teal, bright::Gold};
        l.size = 1.25;
        l.parts |= kWings | kTail;
        l.parts &= ~kHair;
    }
    return l;
}

// The frames a creature skin loads: its families as its loader names them.
void AddSkin(std::vector<SpriteSpec>& out, std::set<std::string>& names, const skins::SkinEntry& e) {
    using skins::SkinLoader;
    const std::string base = e.baseName ? e.baseName : "";
    const Look look = LookOf(base);
    FigureMaker make{out, names, look};
    switch (e.loader) {
        case SkinLoader::AttackSet:
        case SkinLoader::AttackSetFramePalettes:
        case SkinLoader::TwoAttackSet:
            make.Corpse(base, e.corpse);
            make.Directed(base, "", Family::Walk, e.walk);
            make.Directed(base, e.mode == 3 ? "" : "A", Family::Attack, e.attack);
            if (e.loader == SkinLoader::TwoAttackSet)
                make.Directed(base, e.mode == 3 ? "" : "B", Family::Attack2, e.attack2);
            if (e.standAttackSwitch == -1) make.Directed(base, "StAtt", Family::StandAttack, e.standAttack);
            if (e.standMoveSwitch == -1) make.Directed(base, "StMov", Family::StandMove, e.standMove);
            break;
        case SkinLoader::WalkCorpseSet:
            make.Corpse(base, e.corpse);
            make.Directed(base, "", Family::Walk, e.walk);
            if (e.standMoveSwitch == -1) make.Directed(base, "StMov", Family::StandMove, e.standMove);
            break;
        default: break;  // missiles: AddMissile; spells: AddEffect
    }
}

// ---- missiles ----

// The screen direction a stored direction flies in ("000" towards the viewer, "090" to the left,
// "180" away), as the figures face.
void MissileHeading(int d, double& hx, double& hy) {
    const double a = d * std::numbers::pi / 4;
    hx = -std::sin(a);
    hy = std::cos(a) * 0.5;  // the ground is seen at a slant
    const double len = std::hypot(hx, hy);
    hx /= len;
    hy /= len;
}

// An arrow in flight at shoulder height: a wooden shaft, an iron head and a fletching.
SpriteSpec ArrowFrame(const std::string& name, int d) {
    ObjectCanvas c(64, 96);
    double hx = 0, hy = 0;
    MissileHeading(d, hx, hy);
    const double cx = 32, cy = 58, half = 11;
    c.Limb(cx - hx * half, cy - hy * half, cx + hx * half, cy + hy * half, 0.9, bright::Gold, 0.35);  // the shaft
    c.Limb(cx + hx * half, cy + hy * half, cx + hx * (half + 4), cy + hy * (half + 4), 1.4, bright::Grey,
           0.75);                    // the head
    for (double side : {-1.0, 1.0})  // the fletching
        c.Limb(cx - hx * half, cy - hy * half, cx - hx * (half - 4) - hy * side * 2.5,
               cy - hy * (half - 4) + hx * side * 2.5, 0.7, bright::Teal, 0.8);
    return Cut(name, c, 32, 90, kFootX, kFootY, kObjectRunCoded);
}

// A dart of fire in flight: a bright head trailing flames that flicker over the frames.
SpriteSpec FireDartFrame(const std::string& name, int d, int frame, int frames) {
    ObjectCanvas c(64, 96);
    double hx = 0, hy = 0;
    MissileHeading(d, hx, hy);
    const double cx = 32 + hx * 6, cy = 58 + hy * 6;
    const double phase = 2 * std::numbers::pi * frame / std::max(1, frames);
    for (int k = 5; k >= 0; --k) {  // the trail, from its faint end to the head
        const double back = 4.0 * k, wave = 1.6 * std::sin(phase + k * 1.3);
        const double x = cx - hx * back - hy * wave, y = cy - hy * back + hx * wave;
        const double r = 4.2 - 0.55 * k;
        c.Blob(x, y, r, r * 0.8, bright::Gold, 0.45 + 0.06 * (5 - k));
    }
    c.Blob(cx, cy, 2.4, 2.0, bright::Grey, 0.97);  // the white-hot head
    return Cut(name, c, 32, 90, kFootX, kFootY, kObjectRunCoded);
}

// Every frame of a missile skin (the walking frames of a walk set, in the five stored directions).
void AddMissile(std::vector<SpriteSpec>& out, std::set<std::string>& names, const skins::SkinEntry& e) {
    if (e.loader != skins::SkinLoader::WalkSet || !e.baseName) return;
    const std::string base = e.baseName;
    for (int i = 0; i < e.walk; ++i)
        for (int d = 0; d < 5; ++d) {
            const std::string name = base + kDirections[d] + "-" + ObjectLetter(i);
            if (!names.insert(name).second) continue;
            out.push_back(base == "FireBolt" ? FireDartFrame(name, d, i, e.walk) : ArrowFrame(name, d));
        }
}

// ---- effects ----

// How an effect looks: the colour of its ring, beam and sparks, the colour of their bright cores,
// and whether a pair of wings unfolds over the figure.
struct EffectLook {
    ObjectColour main, core;
    bool wings;
};

// The level-up's gold; the healings teal; the arrivals as a seraph (white, dark, the tavro's gold)
// with wings.
EffectLook LookOfEffect(const std::string& baseName) {
    if (baseName == "HealingSpell-" || baseName == "SpellMediumHealing-") return {bright::Teal, bright::Grey, false};
    if (baseName == "64kSpellSeraphArrival-") return {bright::Grey, bright::Grey, true};
    if (baseName == "64kSeraphArivalBlack-") return {bright::Blue, bright::Teal, true};
    if (baseName == "KW_TavroArival-") return {bright::Gold, bright::Blue, true};
    return {bright::Gold, bright::Grey, false};
}

// One frame of an effect over a cell: a beam of light shoots up from the cell, sparks spiral up
// around the figure and a ring spreads on the ground (with wings, they open over the figure in
// the first half); the last frames fade out.
SpriteSpec EffectFrame(const std::string& name, int frame, int frames, const EffectLook& look) {
    ObjectCanvas c(96, 150);
    const double cx = 48, foot = 140;
    const double t = frames > 1 ? double(frame) / (frames - 1) : 0.0;
    const double fade = t < 0.75 ? 1.0 : std::max(0.0, (1.0 - t) / 0.25);
    // The ring on the ground, widening.
    const double rx = 12 + 22 * t, ry = rx * 0.45;
    for (int k = 0; k < 28; ++k) {
        if (fade < 1.0 && (k % 4) >= int(4 * fade + 0.5)) continue;
        const double a = 2 * std::numbers::pi * k / 28;
        c.Blob(cx + rx * std::cos(a), foot + ry * std::sin(a), 1.4, 1.0, look.main, 0.75);
    }
    // The wings: five feathers a side from the shoulders, from upright to spread.
    if (look.wings && fade > 0.2) {
        const double open = std::min(1.0, t * 2.0);
        for (int side : {-1, 1})
            for (int f = 0; f < 5; ++f) {
                const double a = (0.15 + open * (0.25 + 0.22 * f)) * std::numbers::pi / 2;
                const double len = (18 + 4 * f) * (0.5 + 0.5 * open) * fade;
                const double sx = cx + side * 4, sy = foot - 62;
                c.Limb(sx, sy, sx + side * len * std::sin(a), sy - len * std::cos(a), 2.2, look.main, 0.8);
            }
    }
    // The beam, thinning as it fades.
    const double top = foot - 120 * std::min(1.0, t * 3.0);
    if (fade > 0.1) {
        c.Limb(cx, foot - 2, cx, top, 3.5 * fade, look.main, 0.7);
        c.Limb(cx, foot - 2, cx, top, 1.5 * fade, look.core, 0.95);
    }
    // The sparks, each climbing its own turn of the spiral.
    constexpr int kSparks = 14;
    for (int s = 0; s < kSparks; ++s) {
        if (fade < 1.0 && s >= int(kSparks * fade + 0.5)) continue;
        const double rise = std::fmod(t * 1.5 + double(s) / kSparks, 1.0);
        const double a = 2 * std::numbers::pi * (double(s) / kSparks + 2 * t);
        const double radius = 20 - 10 * rise;
        const double x = cx + radius * std::cos(a), y = foot - 110 * rise + 0.45 * radius * std::sin(a);
        c.Blob(x, y, 2.2, 2.2, look.main, 0.9);
        c.Put(int(x), int(y), look.core(0.98));
    }
    return Cut(name, c, int(cx), int(foot), kFootX, kFootY, kObjectRunCoded);
}

// Every frame of the spell sequence that the effect of an object type loads.
void AddEffect(std::vector<SpriteSpec>& out, std::set<std::string>& names, uint16_t type) {
    const skins::SkinEntry* e = skins::FindSkinEntry(objtables::SkinOfType(type));
    if (!e || e->loader != skins::SkinLoader::Frames || !e->baseName) return;
    const EffectLook look = LookOfEffect(e->baseName);
    for (int i = 0; i < e->walk; ++i) {
        const std::string name = Spell::FrameName(e->baseName, i);
        if (names.insert(name).second) out.push_back(EffectFrame(name, i, e->walk, look));
    }
}

}  // namespace

// The level-up, the guide's two healings, and the arrivals as a seraph of a man, a woman and the
// own character (the three kinds share their skins).
std::vector<uint16_t> DemoEffectTypes() {
    return {levelmsg::kLevelUpEffect, 30001, 30132, 30126, 30127, 30128, 30129, 30130, 30131, 30305, 30306, 30307};
}

// The missile of every blow the test server confirms (96), and the dart of fire its spell book's
// Ember Dart throws.
std::vector<uint16_t> DemoMissileTypes() { return {30027, 30014}; }

std::vector<uint16_t> DemoObjectItemTypes() { return {kSword, kClosedDoor, kOpenDoor, kPotion, kPost, kMirroredPost}; }

std::vector<uint16_t> DemoObjectUnitTypes() { return {20001, 20002, 20011, 20028}; }

std::vector<SpriteSpec> DemoObjectSprites() {
    std::vector<SpriteSpec> out;
    std::set<std::string> names;
    auto item = [&](uint16_t id) -> std::string {
        for (const CatalogueEntry& r : catalogue_tables::ItemGraphics())
            if (r.id == id && r.spriteName && names.insert(r.spriteName).second) return r.spriteName;
        return {};
    };
    // The torches on the posts: the post's frames follow its own graphic id (the mirrored post
    // shows the same frames).
    const objtables::DisplayRow* torch = objtables::ItemDisplayRow(kPost);
    const int torchFrames = torch && torch->frames ? torch->frames : 1;
    for (int f = 0; f < torchFrames; ++f)
        if (const std::string n = item(uint16_t(kPost + f)); !n.empty()) out.push_back(TorchPost(n, f, torchFrames));
    if (const std::string n = item(objtables::ItemGraphicId(kSword)); !n.empty()) out.push_back(ShortSword(n));
    if (const std::string n = item(objtables::ItemGraphicId(kPotion)); !n.empty()) out.push_back(PotionBottle(n));
    // The door: shut, open and the nine steps between that it shows while it turns.
    if (const std::string n = item(kClosedDoor); !n.empty()) out.push_back(RockDoor(n, 0));
    if (const std::string n = item(kOpenDoor); !n.empty()) out.push_back(RockDoor(n, 1));
    for (int k = 0; k < kDoorSteps; ++k)
        if (const std::string n = item(uint16_t(kFirstDoorStep + k)); !n.empty())
            out.push_back(RockDoor(n, (k + 1) / double(kDoorSteps + 1)));
    // The units: every frame their skins load.
    for (uint16_t type : DemoObjectUnitTypes())
        if (const skins::SkinEntry* e = skins::FindSkinEntry(objtables::SkinOfType(type))) AddSkin(out, names, *e);
    // The effects the test server plays: the level-up, the guide's spells, the seraphs.
    for (uint16_t type : DemoEffectTypes()) AddEffect(out, names, type);
    // The missiles of the fights.
    for (uint16_t type : DemoMissileTypes())
        if (const skins::SkinEntry* e = skins::FindSkinEntry(objtables::SkinOfType(type))) AddMissile(out, names, *e);
    return out;
}

}  // namespace demodata
