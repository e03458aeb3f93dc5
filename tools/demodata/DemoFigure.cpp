// The layered character figure of the character screens: generated stand-in frames for every
// layer that the appearances of the test server's characters and of the creation steps load (a
// man and a woman, each bare and in the first clothes). Each layer draws its own part of one
// simple figure (feet, legs, body, arms, hands, head, hair), so the layers stacked by the client
// make a whole figure; the head shows a face toward the viewer, a profile to the side and the
// back of the hair away from the viewer, so a turning figure can be seen turning.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/CreatureSkins.h"
#include "sprites/AppearanceTables.h"
#include "tools/demodata/DemoColours.h"
#include "tools/demodata/DemoData.h"
#include "tools/testserver/PasserbyOutfit.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint16_t kFigureRunCoded = 2, kFigureKeyed = 1;
constexpr int kFigureW = 40, kFigureH = 100;  // the frame; the feet stand at the bottom centre

// The names the client's layered figure loads for one layer: base, family infix, direction
// ("000" toward the viewer, "045" down-left, "090" left, "135" up-left, "180" away; the right-hand
// facings are these mirrored), "-" and the frame letter.
struct LayerFrames {
    std::string base;
    int walk = 13, attack = 0, attack2 = 0;
};

LayerFrames FramesOf(const LayerLoad& l) {
    LayerFrames f;
    f.base = l.baseName ? l.baseName : "";
    switch (l.form) {
        case LayerForm::TwoAttack: f.attack = 9, f.attack2 = 9; break;
        case LayerForm::Attack: f.attack = 9; break;
        case LayerForm::Bow: f.attack2 = 9; break;
        case LayerForm::Shield: f.attack = 9; break;
    }
    return f;
}

struct FigurePicture {
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kFigureW) * kFigureH, 0);
    void Put(int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < kFigureW && y < kFigureH) px[size_t(y) * kFigureW + size_t(x)] = v;
    }
    void Box(int x0, int y0, int x1, int y1, uint8_t v) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Put(x, y, v);
    }
    void Disc(double cx, double cy, double rx, double ry, uint8_t v) {
        for (int y = 0; y < kFigureH; ++y)
            for (int x = 0; x < kFigureW; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, v);
            }
    }
};

// The head: toward the viewer two eyes and a mouth (turned left at 045), to the left one eye and
// the nose, away from the viewer nothing but its round.
void DrawHead(FigurePicture& p, int d, uint8_t skin) {
    p.Disc(20, 20, 9, 10, skin);
    if (d <= 1) {
        const int s = d == 1 ? -3 : 0;
        p.Box(15 + s, 18, 17 + s, 20, colours::Blue(0.05));
        p.Box(23 + s, 18, 25 + s, 20, colours::Blue(0.05));
        p.Box(17 + s, 25, 23 + s, 26, colours::Gold(0.45));
    } else if (d == 2) {
        p.Box(14, 18, 16, 20, colours::Blue(0.05));
        p.Box(10, 21, 11, 23, skin);
    }
}

// One layer's part of the figure, by slot, facing direction slot d (0 toward the viewer, 2 to the
// left, 4 away) and the walking frame (the legs swing).
std::vector<uint8_t> DrawPart(int slot, int d, int frame, bool woman) {
    FigurePicture p;
    const bool side = d == 2;
    const int narrow = side ? 3 : 0;  // seen from the side the figure is narrower
    const int swing = (frame % 4 == 1) ? 2 : (frame % 4 == 3) ? -2 : 0;
    const uint8_t skin = colours::Gold(0.85);
    switch (slot) {
        case Feet:
            p.Box(11 + narrow - swing, 94, 17 + narrow - swing, 98, colours::Grey(0.15));
            p.Box(23 - narrow + swing, 94, 29 - narrow + swing, 98, colours::Grey(0.15));
            break;
        case Boots:  // up to the knees; the legs above them, as the boots may hide the legs' layer
            p.Box(12 + narrow - swing, 62, 18 + narrow - swing, 82, colours::Blue(0.45));
            p.Box(22 - narrow + swing, 62, 28 - narrow + swing, 82, colours::Blue(0.45));
            p.Box(11 + narrow - swing, 82, 18 + narrow - swing, 98, colours::Gold(0.3));
            p.Box(22 - narrow + swing, 82, 29 - narrow + swing, 98, colours::Gold(0.3));
            break;
        case Headgear:  // a wide-brimmed hat over the head, which it may hide
            DrawHead(p, d, skin);
            p.Box(6, 9, 34, 11, colours::Grey(0.3));
            p.Box(12, 1, 28, 8, colours::Grey(0.3));
            p.Box(12, 7, 28, 8, colours::Gold(0.6));
            break;
        case Weapon:  // a short sword held point up in the right hand
            p.Box(side ? 8 : 32, 36, side ? 9 : 33, 58, colours::Grey(0.9));
            p.Box(side ? 5 : 29, 58, side ? 12 : 36, 59, colours::Gold(0.6));
            break;
        case Cloak:  // a cape: all of the back, the edges from the front
            if (d >= 3) {
                p.Box(7, 30, 33, 80, colours::Blue(0.25));
            } else {
                p.Box(6 + narrow, 30, 9 + narrow, 78, colours::Blue(0.25));
                if (!side) p.Box(31, 30, 34, 78, colours::Blue(0.25));
            }
            break;
        case Legs:
            p.Box(12 + narrow - swing, 62, 18 + narrow - swing, 94, colours::Blue(0.45));
            p.Box(22 - narrow + swing, 62, 28 - narrow + swing, 94, colours::Blue(0.45));
            break;
        case Body:
        case BodyUnder:
        case Robe:
            p.Box(10 + narrow, 32, 30 - narrow, 64, woman ? colours::Teal(0.75) : colours::Teal(0.5));
            if (woman) p.Box(8 + narrow, 56, 32 - narrow, 70, colours::Teal(0.65));  // a skirt's hem
            p.Box(18, 32, 22, 35, d <= 1 ? skin : colours::Teal(0.4));               // the neck line in front
            break;
        case LeftArm: p.Box(5 + narrow, 33, 9 + narrow, 58, colours::Teal(0.45)); break;
        case RightArm:
            if (!side) p.Box(31, 33, 35, 58, colours::Teal(0.45));
            break;
        case LeftHand: p.Disc(7 + narrow, 61, 3, 3, skin); break;
        case RightHand:
            if (!side) p.Disc(33, 61, 3, 3, skin);
            break;
        case Head: DrawHead(p, d, skin); break;
        case Hair:
            if (d >= 3)
                p.Disc(20, 19, 10, 11, colours::Gold(woman ? 0.35 : 0.2));  // the back of the head
            else
                p.Box(11, 9, 29, 14, colours::Gold(woman ? 0.35 : 0.2));
            if (woman)
                p.Box(d >= 3 ? 11 : (d == 2 ? 27 : 10), 14, d >= 3 ? 29 : (d == 2 ? 30 : 13), 34, colours::Gold(0.35));
            break;
        default:
            p.Put(kFigureW / 2, kFigureH - 1, 0);  // not drawn: an empty frame
            break;
    }
    return p.px;
}

SpriteSpec FigureFrame(const std::string& name, const std::vector<uint8_t>& image) {
    SpriteSpec s;
    s.name = name;
    s.kind = kFigureRunCoded;  // creature frames stay compact in memory and are drawn from their runs
    s.type = kFigureKeyed;
    s.width = kFigureW;
    s.height = kFigureH;
    // The feet on the drawing point, mirrored or not.
    s.offsetX = int16_t(-kFigureW / 2);
    s.offsetY = int16_t(-kFigureH + 4);
    s.mirroredOffsetX = s.offsetX;
    s.mirroredOffsetY = s.offsetY;
    s.transparentIndex = 0;
    s.image = image;
    return s;
}

class RecordingLoader : public AppearanceLayerLoader {
public:
    void LoadLayer(const LayerLoad& load) override { loads.push_back(load); }
    std::vector<LayerLoad> loads;
};

}  // namespace

std::vector<SpriteSpec> CharacterFigureSprites() {
    // The appearances shown: the creation steps' figure and the character list's (the test
    // server's characters), for both figures, and the figure that wears nothing (the characters in
    // the world until the server dresses them: a layer without frames would draw the black
    // stand-in tile of a missing sprite), and what the test server's passer-by wears.
    const std::array<std::array<uint16_t, 9>, 4> appearances = {{{285, 0, 0, 0, 284, 0, 0, 0, 0},
                                                                 {285, 0, 0, 0, 0, 0, 0, 0, 0},
                                                                 {0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                                 worldplay::kPasserbyOutfit}};
    std::map<std::string, std::pair<int, bool>> layers;  // base name -> slot, woman
    std::map<std::string, LayerFrames> frames;
    for (const uint16_t type : {uint16_t(10011), uint16_t(10012)}) {
        for (const auto& ids : appearances) {
            std::array<uint8_t, 32> record{};
            ApplyWornAppearance(record, type, ids);
            RecordingLoader loader;
            const AppearanceChoice choice = ChooseAppearance(type, record.data(), loader);
            for (const LayerLoad& l : loader.loads) {
                if (!l.baseName) continue;
                int slot = -1;
                for (int k = 0; k < kAppearanceSlotCount; ++k)
                    if (choice.layer[size_t(k)] == l.layer) slot = k;
                layers.emplace(l.baseName, std::make_pair(slot, type == 10012));
                frames.emplace(l.baseName, FramesOf(l));
            }
        }
    }
    static const char* const kDirections[5] = {"000", "045", "090", "135", "180"};
    std::vector<SpriteSpec> out;
    for (const auto& [base, f] : frames) {
        const auto [slot, woman] = layers[base];
        const struct {
            const char* infix;
            int count;
        } families[] = {{"", f.walk}, {"A", f.attack}, {"B", f.attack2}};
        for (const auto& family : families)
            for (int d = 0; d < 5; ++d)
                for (int i = 0; i < family.count; ++i) {
                    const std::string name = base + family.infix + kDirections[d] + "-" + char('a' + i);
                    out.push_back(FigureFrame(name, DrawPart(slot, d, family.infix[0] ? 0 : i, woman)));
                }
    }
    return out;
}

}  // namespace demodata
