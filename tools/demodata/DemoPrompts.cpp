// The generated art of the shared prompts, the picture viewer and the help book: the prompt and
// list backgrounds with their masks, the small buttons, the four world-map pages, the letters and
// the labyrinth map, the full-window masks; and the 43 help pages as 8-bit BMP files under
// "<install folder>/help" in the three help languages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/StringUtils.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

constexpr uint8_t kPromptKey = 0;  // the transparent index of the sprite palette "Bright1"
constexpr uint16_t kPromptMaskType = 10;

// Sprite palette ramps (see DemoArt.cpp): 1-64 night blue, 65-128 gold, 129-192 teal, 193-254 grey.

struct PromptPicture {
    int w, h;
    std::vector<uint8_t> px;
    PromptPicture(int width, int height, uint8_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    void Box(int left, int top, int width, int height, uint8_t c) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) Set(x, y, c);
    }
    void Frame(int left, int top, int width, int height, uint8_t c) {
        Box(left, top, width, 1, c);
        Box(left, top + height - 1, width, 1, c);
        Box(left, top, 1, height, c);
        Box(left + width - 1, top, 1, height, c);
    }
};

bool InRound(int x, int y, int w, int h, int r) {
    const int cx = x < r ? r : x >= w - r ? w - r - 1 : x;
    const int cy = y < r ? r : y >= h - r ? h - r - 1 : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A window panel: rounded, a gold rim, a night-blue body darkening downwards.
PromptPicture PromptPanel(int w, int h) {
    PromptPicture p(w, h, kPromptKey);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRound(x, y, w, h, 10)) continue;
            const bool rim = !InRound(x, y, w, h, 10) || x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p.Set(x, y, rim ? bright::Gold(0.7) : bright::Blue(0.35 - 0.2 * y / h));
        }
    return p;
}

PromptPicture PromptButton(int w, int h, double light) {
    PromptPicture p(w, h, kPromptKey);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (InRound(x, y, w, h, 4))
                p.Set(x, y,
                      x == 0 || y == 0 || x == w - 1 || y == h - 1 ? bright::Gold(light)
                                                                   : bright::Blue(0.45 + light * 0.3 - 0.15 * y / h));
    return p;
}

// A triangle pointing left (-1) or right (1) inside a round button.
PromptPicture ArrowButton(int w, int h, int direction, double light) {
    PromptPicture p = PromptButton(w, h, light);
    for (int y = 5; y < h - 5; ++y) {
        const int half = std::min(y - 5, h - 6 - y);
        for (int i = 0; i <= half; ++i) p.Set(direction < 0 ? w / 2 - 4 + i : w / 2 + 4 - i, y, bright::Gold(0.9));
    }
    return p;
}

// 0 where the picture shows, 255 where what lies below shows.
SpriteSpec PromptMaskOf(const std::string& name, const PromptPicture& p) {
    std::vector<uint8_t> mask(p.px.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = p.px[i] == kPromptKey ? 255 : 0;
    SpriteSpec s = KeyedPicture(name, p.w, p.h, 0, std::move(mask));
    s.type = kPromptMaskType;
    s.transparentIndex = 255;
    return s;
}

// A world-map page: sea, a few islands of grass and sand, a grid; each page its own islands.
PromptPicture WorldMap(int page) {
    PromptPicture p = PromptPanel(608, 455);
    uint32_t rnd = 40503u * uint32_t(page + 1);
    struct Island {
        double x, y, r;
    };
    std::vector<Island> islands;
    for (int i = 0; i < 6; ++i) {
        rnd = rnd * 1664525u + 1013904223u;
        const double x = 90 + (rnd >> 8) % 430;
        rnd = rnd * 1664525u + 1013904223u;
        const double y = 90 + (rnd >> 8) % 280;
        islands.push_back({x, y, 30.0 + (rnd >> 20) % 50});
    }
    for (int y = 64; y < 400; ++y)
        for (int x = 20; x < 588; ++x) {
            double best = 1e9;
            for (const Island& i : islands) best = std::min(best, std::hypot(x - i.x, (y - i.y) * 1.3) - i.r);
            const double wave = 4 * std::sin(x * 0.07 + page) * std::cos(y * 0.05);
            uint8_t c = bright::Blue(0.55 + 0.1 * std::sin((x + y) * 0.02));
            if (best + wave < 0)
                c = bright::Teal(0.45 - std::max(-40.0, best) / 120.0);
            else if (best + wave < 6)
                c = bright::Gold(0.8);
            if ((x - 20) % 71 == 0 || (y - 64) % 56 == 0) c = bright::Grey(0.55);
            p.Set(x, y, c);
        }
    return p;
}

// A letter: a sheet of paper with lines of writing; the labyrinth a maze of corridors.
PromptPicture PromptLetter(int page) {
    PromptPicture p = PromptPanel(608, 455);
    p.Box(110, 70, 388, 330, bright::Grey(0.92));
    for (int line = 0; line < 14; ++line) {
        const int y = 96 + line * 21;
        const int length = 300 - ((line * 37 + page * 53) % 120);
        for (int x = 130; x < 130 + length; ++x)
            if ((x / 7 + line) % 6 != 0) p.Box(x, y, 1, 3, bright::Blue(0.15));
    }
    return p;
}

PromptPicture Labyrinth() {
    PromptPicture p = PromptPanel(608, 455);
    const int cell = 24, cols = 20, rows = 13, left = 64, top = 66;
    p.Box(left, top, cols * cell, rows * cell, bright::Grey(0.8));
    uint32_t rnd = 7u;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            rnd = rnd * 1664525u + 1013904223u;
            if (r < rows && (c == 0 || c == cols || (rnd >> 28) % 3 == 0))
                p.Box(left + c * cell, top + r * cell, 3, cell + 3, bright::Blue(0.1));
            if (c < cols && (r == 0 || r == rows || (rnd >> 24) % 3 == 0))
                p.Box(left + c * cell, top + r * cell, cell + 3, 3, bright::Blue(0.1));
        }
    return p;
}

// ---- the help pages (their own BMP palette) ----

// Help palette: 0 paper, 1 ink, 2 heading bar, 3 heading text, 4 link strip, 5 link text, 6 rim,
// 7-70 a paper gradient; 255 stays unused (it is the transparent index of the page picture).
std::vector<uint8_t> HelpPalette() {
    std::vector<uint8_t> rgb(768, 0);
    auto put = [&](int i, int r, int g, int b) {
        rgb[size_t(i) * 3] = uint8_t(r);
        rgb[size_t(i) * 3 + 1] = uint8_t(g);
        rgb[size_t(i) * 3 + 2] = uint8_t(b);
    };
    put(0, 236, 224, 196);
    put(1, 52, 40, 28);
    put(2, 40, 60, 110);
    put(3, 250, 228, 150);
    put(4, 214, 198, 160);
    put(5, 90, 40, 20);
    put(6, 150, 110, 50);
    for (int i = 0; i < 64; ++i) put(7 + i, 240 - i / 2, 228 - i / 2, 200 - i / 2);
    return rgb;
}

// A 3 x 5 digit and letter font, scaled.
const char* SmallGlyph(char c) {
    switch (c) {
        case '0': return "111101101101111";
        case '1': return "010110010010111";
        case '2': return "111001111100111";
        case '3': return "111001111001111";
        case '4': return "101101111001001";
        case '5': return "111100111001111";
        case '6': return "111100111101111";
        case '7': return "111001001001001";
        case '8': return "111101111101111";
        case '9': return "111101111001111";
        case 'A': return "010101111101101";
        case 'D': return "110101101101110";
        case 'E': return "111100110100111";
        case 'G': return "111100101101111";
        case 'H': return "101101111101101";
        case 'I': return "111010010010111";
        case 'L': return "100100100100111";
        case 'N': return "110101101101101";
        case 'O': return "111101101101111";
        case 'P': return "111101111100100";
        case 'X': return "101101010101101";
        case 'T': return "111010010010010";
        case 'S': return "111100111001111";
        case 'C': return "111100100100111";
        case 'W': return "101101101111101";
        case 'K': return "101110100110101";
        case 'F': return "111100110100100";
        case 'R': return "110101110101101";
        case 'U': return "101101101101111";
        case 'M': return "101111111101101";
        default: return nullptr;
    }
}

void Write(PromptPicture& p, const std::string& text, int x, int y, int scale, uint8_t c) {
    for (char ch : text) {
        if (const char* g = SmallGlyph(ch))
            for (int i = 0; i < 15; ++i)
                if (g[i] == '1') p.Box(x + (i % 3) * scale, y + (i / 3) * scale, scale, scale, c);
        x += 4 * scale;
    }
}

constexpr int kLinkTop[9] = {133, 148, 162, 176, 191, 205, 220, 234, 248};
constexpr int kLinkTargets[18] = {2, 9, 14, 15, 17, 26, 27, 28, 30, 31, 32, 34, 35, 37, 38, 39, 41, 42};

PromptPicture HelpPage(int page) {
    PromptPicture p(668, 455, 0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.Set(x, y, uint8_t(7 + ((x / 6 + y / 5) % 7 == 0 ? 8 : 0) + y * 40 / p.h));
    p.Frame(8, 8, 652, 439, 6);
    p.Frame(9, 9, 650, 437, 6);
    p.Box(60, 24, 510, 30, 2);
    if (page == 1) {
        Write(p, "INDEX", 260, 30, 4, 3);
        for (int i = 0; i < 18; ++i) {
            const int left = i < 9 ? 98 : 378, top = kLinkTop[i % 9];
            p.Box(left, top, 220, 13, 4);
            Write(p, "PAGE " + std::to_string(kLinkTargets[i]), left + 6, top + 2, 2, 5);
        }
    } else {
        Write(p, "HELP PAGE " + std::to_string(page), 200, 30, 4, 3);
        // Lines of stand-in writing and a framed drawing.
        for (int line = 0; line < 12; ++line) {
            const int y = 90 + line * 22;
            const int length = 320 - (line * 41 + page * 17) % 140;
            for (int x = 60; x < 60 + length; ++x)
                if ((x / 9 + line + page) % 5 != 0) p.Box(x, y, 1, 4, 1);
        }
        p.Frame(430, 100, 170, 170, 6);
        for (int y = 0; y < 168; ++y)
            for (int x = 0; x < 168; ++x)
                if (std::hypot(x - 84, y - 84) < 20 + (page * 7) % 60)
                    p.Set(431 + x, 101 + y, uint8_t(2 + (x + y) % 2 * 4));
    }
    return p;
}

// An 8-bit BMP: 14 + 40 header bytes, 256 colour entries (blue, green, red, 0), rows bottom-up at
// their 4-byte stride.
std::vector<uint8_t> Bmp(const PromptPicture& p, const std::vector<uint8_t>& rgb) {
    const size_t stride = (size_t(p.w) + 3) & ~size_t(3);
    const size_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> f(offset + stride * size_t(p.h), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, uint32_t(f.size()));
    put32(10, uint32_t(offset));
    put32(14, 40);
    put32(18, uint32_t(p.w));
    put32(22, uint32_t(p.h));
    f[26] = 1;
    f[28] = 8;
    put32(34, uint32_t(stride * size_t(p.h)));
    put32(46, 256);
    for (size_t i = 0; i < 256; ++i) {
        f[54 + i * 4] = rgb[i * 3 + 2];
        f[54 + i * 4 + 1] = rgb[i * 3 + 1];
        f[54 + i * 4 + 2] = rgb[i * 3];
    }
    for (int y = 0; y < p.h; ++y)
        std::copy_n(p.px.begin() + std::ptrdiff_t(size_t(y) * size_t(p.w)), p.w,
                    f.begin() + std::ptrdiff_t(offset + size_t(p.h - 1 - y) * stride));
    return f;
}

}  // namespace

std::vector<SpriteSpec> PromptSprites() {
    std::vector<SpriteSpec> s;
    auto add = [&](const std::string& name, const PromptPicture& p) {
        s.push_back(KeyedPicture(name, p.w, p.h, 0, p.px));
    };
    auto addWithMask = [&](const std::string& name, const PromptPicture& p, const std::string& mask) {
        add(name, p);
        s.push_back(PromptMaskOf(mask, p));
    };
    // The text and quantity prompts, the confirmation box and the drop-down list.
    addWithMask("V3_AskValueBack", PromptPanel(412, 197), "V3_AskValueBackMask");
    PromptPicture line(322, 22, kPromptKey);
    line.Box(0, 20, 322, 2, bright::Gold(0.6));
    add("V3_AskValueLine", line);
    PromptPicture slider(322, 49, kPromptKey);
    slider.Box(0, 20, 322, 2, bright::Gold(0.6));
    slider.Box(20, 37, 114, 3, bright::Teal(0.5));
    slider.Box(0, 47, 322, 2, bright::Gold(0.6));
    add("V3_AskValueSld", slider);
    addWithMask("V3_ConfirmBack", PromptPanel(412, 197), "V3_ConfirmBackMask");
    addWithMask("V3_ComboBack", PromptPanel(176, 141), "V3_ComboBackMask");
    PromptPicture select(156, 20, kPromptKey);
    select.Frame(0, 0, 156, 20, bright::Gold(0.9));
    add("V3_ComboListSelect", select);
    // The viewer and the help book: page turns, the index button, the icon, the masks of the whole
    // windows, the pictures of the viewer.
    add("V3_BtnP_N", ArrowButton(24, 26, -1, 0.3));
    add("V3_BtnP_H", ArrowButton(24, 26, -1, 0.9));
    add("V3_BtnN_N", ArrowButton(27, 26, 1, 0.3));
    add("V3_BtnN_H", ArrowButton(27, 26, 1, 0.9));
    PromptPicture index = PromptButton(27, 25, 0.3), indexLit = PromptButton(27, 25, 0.9);
    for (PromptPicture* p : {&index, &indexLit})
        for (int row = 0; row < 3; ++row) p->Box(7, 7 + row * 4, 13, 2, bright::Gold(0.9));
    add("BtnIndexN", index);
    add("BtnIndexH", indexLit);
    PromptPicture icon = PromptButton(24, 24, 0.5);
    icon.Box(6, 5, 12, 14, bright::Grey(0.9));
    icon.Box(11, 5, 2, 14, bright::Blue(0.2));
    add("V3_AHIcon", icon);
    s.push_back(PromptMaskOf("ImageBDIHelpMask", PromptPanel(668, 455)));
    s.push_back(PromptMaskOf("ImageBDIMask", PromptPanel(608, 455)));
    for (int i = 0; i < 4; ++i) add(FormatString("V3_Map_World%d", i), WorldMap(i));
    for (const char* language : {"English", "French", "German"})
        for (int i = 0; i < 2; ++i) add(FormatString("%sLetter%d", language, i), PromptLetter(i));
    add("LabyMap", Labyrinth());
    return s;
}

Result WriteHelpPages(const std::string& installFolder) {
    Result result;
    const std::string folder = installFolder + "/help";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::vector<uint8_t> palette = HelpPalette();
    for (int page = 0; page <= 42; ++page) {
        std::vector<uint8_t> bmp;
        for (const char* code : {"en", "fr", "de"}) {
            const std::string name = FormatString("help_%02d_%s.bmp", page, code);
            if (std::filesystem::exists(folder + "/" + name, error)) {
                result.kept.push_back(name);
                continue;
            }
            if (bmp.empty()) bmp = Bmp(HelpPage(page), palette);
            if (spritewriter::WriteFile(folder + "/" + name, bmp))
                result.written.push_back(name);
            else
                result.errors.push_back("could not write " + name + " into " + folder);
        }
    }
    result.ok = result.errors.empty();
    return result;
}

}  // namespace demodata
