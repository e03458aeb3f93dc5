// The marks the world draws over its objects: the health bars of both styles (50 frames each,
// frame 0 full and 49 empty, with their masks), the two target frames, the seven tags, the 136
// smileys and the four combat-mode markers of 12 frames. Names as the object list loads them;
// palette "Bright1", index 0 transparent.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;
using MarkColour = uint8_t (*)(double);

constexpr uint16_t kMarkPacked = 4;
constexpr uint16_t kMarkKeyed = 1;
constexpr uint16_t kMarkMaskType = 10;
constexpr uint8_t kMarkWhite = 255;
constexpr int kBarFrames = 50;
constexpr int kSmileys = 136;
constexpr int kMarkerFrames = 12;

struct MarkPicture {
    int w, h;
    std::vector<uint8_t> px;
    MarkPicture(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    void Put(int x, int y, uint8_t v) {
        if (x >= 0 && x < w && y >= 0 && y < h) px[size_t(y) * size_t(w) + size_t(x)] = v;
    }
};

SpriteSpec MarkSpec(const std::string& name, const MarkPicture& p, int16_t offsetX = 0, int16_t offsetY = 0) {
    SpriteSpec s;
    s.name = name;
    s.kind = kMarkPacked;
    s.width = uint16_t(p.w);
    s.height = uint16_t(p.h);
    s.type = kMarkKeyed;
    s.transparentIndex = 0;
    s.offsetX = s.mirroredOffsetX = offsetX;
    s.offsetY = s.mirroredOffsetY = offsetY;
    s.image = p.px;
    return s;
}

// 0 where the picture shows, 255 where what lies below shows.
SpriteSpec MarkMaskOf(const std::string& name, const SpriteSpec& picture) {
    SpriteSpec m = picture;
    m.name = name;
    m.type = kMarkMaskType;
    m.transparentIndex = 255;
    for (uint8_t& v : m.image) v = v == 0 ? 255 : 0;
    return m;
}

// A health bar under a unit's feet: a dark rim, the life left in `colour` from the left.
MarkPicture HealthBar(int frame, MarkColour colour) {
    MarkPicture p(32, 5);
    const int inner = 30;
    const int lit = int(std::lround(inner * double(kBarFrames - 1 - frame) / (kBarFrames - 1)));
    for (int x = 0; x < p.w; ++x) p.Put(x, 0, bright::Blue(0.1)), p.Put(x, p.h - 1, bright::Blue(0.1));
    for (int y = 0; y < p.h; ++y) p.Put(0, y, bright::Blue(0.1)), p.Put(p.w - 1, y, bright::Blue(0.1));
    for (int y = 1; y < p.h - 1; ++y)
        for (int x = 1; x < p.w - 1; ++x) p.Put(x, y, x - 1 < lit ? colour(0.9 - 0.25 * y) : bright::Grey(0.15));
    return p;
}

// The frame around the selected unit's bar: an outline two pixels wider on each side.
MarkPicture TargetFrame(MarkColour colour) {
    MarkPicture p(36, 9);
    for (int x = 0; x < p.w; ++x) p.Put(x, 0, colour(0.9)), p.Put(x, p.h - 1, colour(0.9));
    for (int y = 0; y < p.h; ++y) p.Put(0, y, colour(0.9)), p.Put(p.w - 1, y, colour(0.9));
    return p;
}

// A round badge with a bar or dot pattern per tag.
MarkPicture Tag(int k) {
    MarkPicture p(14, 14);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double dx = x - 6.5, dy = y - 6.5, r = std::sqrt(dx * dx + dy * dy);
            if (r > 6.8) continue;
            p.Put(x, y,
                  r > 5.6 ? bright::Grey(0.2) : (k % 2 ? bright::Gold(0.5 + 0.05 * k) : bright::Teal(0.4 + 0.05 * k)));
        }
    for (int i = 0; i <= k; ++i) p.Put(3 + i, 7, kMarkWhite), p.Put(3 + i, 6, kMarkWhite);
    return p;
}

// A face: the colour and the mouth change with the number.
MarkPicture Smiley(int n) {
    MarkPicture p(16, 16);
    const MarkColour colours[4] = {bright::Gold, bright::Teal, bright::Grey, bright::Blue};
    const MarkColour c = colours[n % 4];
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double dx = x - 7.5, dy = y - 7.5, r = std::sqrt(dx * dx + dy * dy);
            if (r <= 7.6) p.Put(x, y, r > 6.6 ? bright::Grey(0.1) : c(0.75 - 0.03 * dy));
        }
    p.Put(5, 5, bright::Grey(0.05)), p.Put(10, 5, bright::Grey(0.05)), p.Put(5, 6, bright::Grey(0.05)),
        p.Put(10, 6, bright::Grey(0.05));
    const int mouth = (n / 4) % 3;  // smile, straight, frown
    for (int x = 4; x <= 11; ++x) {
        const double t = (x - 7.5) / 3.5;
        const int y = mouth == 1   ? 11
                      : mouth == 0 ? int(std::lround(11 - 1.5 * (1 - t * t))) + 1
                                   : int(std::lround(10 + 1.5 * (1 - t * t))) - 1;
        p.Put(x, y, bright::Grey(0.05));
    }
    return p;
}

// A combat marker: a ring with a bright dot that turns round over the twelve frames.
MarkPicture Marker(int mode, int frame) {
    MarkPicture p(12, 12);
    const MarkColour colours[4] = {bright::Gold, bright::Teal, bright::Grey, bright::Blue};
    const MarkColour c = colours[mode];
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const double dx = x - 5.5, dy = y - 5.5, r = std::sqrt(dx * dx + dy * dy);
            if (r >= 3.8 && r <= 5.6) p.Put(x, y, c(0.45));
        }
    const double a = 2 * std::numbers::pi * frame / kMarkerFrames;
    p.Put(int(std::lround(5.5 + 4.6 * std::cos(a))), int(std::lround(5.5 + 4.6 * std::sin(a))), kMarkWhite);
    return p;
}

std::string Numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace

std::vector<SpriteSpec> WorldMarkSprites() {
    std::vector<SpriteSpec> out;
    for (int k = 0; k < kBarFrames; ++k) {
        const SpriteSpec first = MarkSpec(Numbered("life01Display%04d", k), HealthBar(k, bright::Gold));
        out.push_back(first);
        out.push_back(MarkMaskOf(Numbered("life01Display%04dMask", k), first));
        const SpriteSpec second = MarkSpec(Numbered("Lifedisplay02%04d", k), HealthBar(k, bright::Teal));
        out.push_back(second);
        out.push_back(MarkMaskOf(Numbered("Lifedisplay02%04dMask", k), second));
    }
    const SpriteSpec frame1 = MarkSpec("life01Display", TargetFrame(bright::Gold), -2, -2);
    out.push_back(frame1);
    out.push_back(MarkMaskOf("life01DisplayMask", frame1));
    const SpriteSpec frame2 = MarkSpec("Lifedisplay", TargetFrame(bright::Teal), -2, -2);
    out.push_back(frame2);
    out.push_back(MarkMaskOf("LifedisplayMask", frame2));
    const char* const tags[7] = {"KWS_TAGGMHIDE", "KWS_TAG02", "KWS_TAG03", "KWS_TAG04",
                                 "KWS_TAG05",     "KWS_TAG06", "KWS_TAG01"};
    for (int k = 0; k < 7; ++k) out.push_back(MarkSpec(tags[k], Tag(k)));
    for (int n = 1; n <= kSmileys; ++n) out.push_back(MarkSpec(Numbered("Smile3_%03d", n), Smiley(n)));
    const char* const markers[4] = {"CombatMode%02d", "CombatMode2%02d", "CombatMode3%02d", "CombatMode4%02d"};
    for (int mode = 0; mode < 4; ++mode)
        for (int f = 0; f < kMarkerFrames; ++f) out.push_back(MarkSpec(Numbered(markers[mode], f), Marker(mode, f)));
    return out;
}

}  // namespace demodata
