// Stand-in pictures of the main bar, the active effects window and the party display: panels and
// buttons in the palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0 shows
// what lies below), with masks where the windows draw through one.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

constexpr uint8_t kMainBarClear = 0;
constexpr uint16_t kMainBarDeflated = 4, kMainBarColourKeyed = 1, kMainBarMask = 10;

uint8_t MainBarBlue(int step) { return uint8_t(1 + step); }    // 0..63
uint8_t MainBarGold(int step) { return uint8_t(65 + step); }   // 0..63
uint8_t MainBarTeal(int step) { return uint8_t(129 + step); }  // 0..63
uint8_t MainBarGrey(int step) { return uint8_t(193 + step); }  // 0..61

struct MainBarPicture {
    int w, h;
    std::vector<uint8_t> px;
    MainBarPicture(int width, int height, uint8_t fill = kMainBarClear)
        : w(width), h(height), px(size_t(width) * height, fill) {}
    void Rect(int left, int top, int right, int bottom, uint8_t c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    // A framed box: a rim of `rim` around a fill of `inside`.
    void Box(int left, int top, int right, int bottom, uint8_t rim, uint8_t inside) {
        Rect(left, top, right, bottom, rim);
        Rect(left + 1, top + 1, right - 1, bottom - 1, inside);
    }
};

void MainBarAdd(std::vector<SpriteSpec>& out, const std::string& name, const MainBarPicture& p) {
    SpriteSpec s;
    s.name = name;
    s.kind = kMainBarDeflated;
    s.width = uint16_t(p.w);
    s.height = uint16_t(p.h);
    s.type = kMainBarColourKeyed;
    s.transparentIndex = kMainBarClear;
    s.image = p.px;
    out.push_back(std::move(s));
}

// The picture and its mask (0 where it shows, 255 where what lies below shows).
void AddMasked(std::vector<SpriteSpec>& out, const std::string& name, const MainBarPicture& p,
               const std::string& maskName) {
    MainBarAdd(out, name, p);
    MainBarPicture m(p.w, p.h, 0);
    for (size_t i = 0; i < m.px.size(); ++i) m.px[i] = p.px[i] == kMainBarClear ? 255 : 0;
    SpriteSpec s;
    s.name = maskName;
    s.kind = kMainBarDeflated;
    s.width = uint16_t(m.w);
    s.height = uint16_t(m.h);
    s.type = kMainBarMask;
    s.transparentIndex = 255;
    s.image = m.px;
    out.push_back(std::move(s));
}

MainBarPicture MainBarButton(int w, int h, uint8_t face, bool hover) {
    MainBarPicture p(w, h);
    p.Box(0, 0, w, h, hover ? MainBarGold(60) : MainBarGold(40), face);
    return p;
}

// A button with a mark in its middle (a letter-like bar pattern of its own colour).
MainBarPicture IconButton(int w, int h, uint8_t face, uint8_t mark, bool hover) {
    MainBarPicture p = MainBarButton(w, h, face, hover);
    p.Rect(w / 2 - 3, h / 2 - 3, w / 2 + 3, h / 2 + 3, mark);
    return p;
}

// The bar's background: the strip of the chat line on top, the macro row and the experience bar
// below, over a dark blue panel from y 13 down.
MainBarPicture BarBack(int w, int s) {
    MainBarPicture p(w, 85);
    p.Box(0, 13, w, 85, MainBarGold(45), MainBarBlue(12));
    p.Box(104 - s, 15, 514 - s, 38, MainBarGold(30), MainBarBlue(4));
    for (int j = 0; j < 12; ++j) p.Box(134 + 36 * j - s, 40, 168 + 36 * j - s, 72, MainBarGrey(20), MainBarBlue(6));
    p.Box(78 - s, 74, 623 - s, 83, MainBarGrey(10), MainBarBlue(2));
    return p;
}

MainBarPicture MainBarArrow(bool up, bool hover) {
    MainBarPicture p(15, 10);
    const uint8_t c = hover ? MainBarGold(62) : MainBarGold(42);
    for (int y = 0; y < 10; ++y) {
        const int half = up ? y * 7 / 9 : (9 - y) * 7 / 9;
        p.Rect(7 - half, y, 8 + half, y + 1, c);
    }
    return p;
}
}  // namespace

std::vector<SpriteSpec> MainBarFamilySprites() {
    std::vector<SpriteSpec> s;
    // The main bar.
    AddMasked(s, "V3_MainBarBack", BarBack(700, 0), "V3_MainBarBackMask");
    AddMasked(s, "V3_MainBarLowBack", BarBack(556, 72), "V3_MainBarLowBackMask");
    MainBarPicture xpEmpty(543, 7, MainBarBlue(3));
    AddMasked(s, "V3_MainXPBarEmpty", xpEmpty, "V3_MainXPBarEmptyMask");
    MainBarAdd(s, "V3_MainXPBar", MainBarPicture(543, 7, MainBarTeal(45)));
    for (bool hover : {false, true}) {
        const char* suffix = hover ? "_H" : "_D";
        MainBarAdd(s, std::string("V3_MainBtnHome") + suffix,
                   IconButton(28, 28, MainBarBlue(20), MainBarGold(63), hover));
        MainBarAdd(s, std::string("V3_MainBtnExit") + suffix,
                   IconButton(28, 28, MainBarBlue(20), MainBarGrey(60), hover));
    }
    struct Icon {
        const char* stem;
        int w, h;
        uint8_t mark;
    } icons[] = {{"V3_MainBtnIconCC", 19, 19, MainBarTeal(60)}, {"V3_MainBtnIconD", 19, 19, MainBarGold(63)},
                 {"V3_MainBtnIconW", 19, 19, MainBarGrey(60)},  {"V3_MainBtnIconCB", 16, 20, MainBarTeal(40)},
                 {"V3_MainBtnIconQB", 20, 20, MainBarGold(50)}, {"V3_MainBtnIconSmile2", 20, 20, MainBarGold(63)},
                 {"V3_MainBtnIconPVP", 20, 20, MainBarGrey(50)}};
    for (const Icon& i : icons)
        for (const char* suffix : {"_N", "_D", "_H"})
            MainBarAdd(s, std::string(i.stem) + suffix,
                       IconButton(i.w, i.h, MainBarBlue(16), i.mark, suffix[1] == 'H'));
    MainBarAdd(s, "V3_MainInputPatch", MainBarPicture(2, 20, MainBarGold(30)));
    MainBarAdd(s, "V3_SpinUP_N", MainBarArrow(true, false));
    MainBarAdd(s, "V3_SpinUP_H", MainBarArrow(true, true));
    MainBarAdd(s, "V3_SpinDN_N", MainBarArrow(false, false));
    MainBarAdd(s, "V3_SpinDN_H", MainBarArrow(false, true));

    // The active effects window: the slot frame with its time bar on the left, the bar that
    // covers the elapsed time, the handles and the scroll arrows.
    MainBarPicture slot(44, 42);
    slot.Box(0, 0, 44, 42, MainBarGold(40), MainBarBlue(8));
    slot.Rect(3, 2, 8, 40, MainBarTeal(50));
    MainBarAdd(s, "V3_EffectStatusBar", slot);
    MainBarAdd(s, "V3_EffectStatusEmptyBar", MainBarPicture(6, 42, MainBarBlue(2)));
    MainBarAdd(s, "V3_EffectTrack", MainBarPicture(44, 6, MainBarGold(30)));
    MainBarAdd(s, "V3_BtnMoveOn_N", IconButton(20, 20, MainBarBlue(16), MainBarGrey(40), false));
    MainBarAdd(s, "V3_BtnMoveOn_H", IconButton(20, 20, MainBarBlue(16), MainBarGrey(60), true));
    MainBarAdd(s, "V3_StatusBarUp", IconButton(27, 17, MainBarBlue(16), MainBarGold(60), false));
    MainBarAdd(s, "V3_StatusBarDown", IconButton(44, 27, MainBarBlue(16), MainBarGold(60), false));
    MainBarPicture indicator(32, 32);
    indicator.Box(22, 22, 32, 32, MainBarGold(63), MainBarGold(40));
    AddMasked(s, "64kSpellIconItemIndicator", indicator, "64kSpellIconItemIndicatorMask");

    // The party display: a row panel and the mana bar (the order arrows are the chat window's).
    MainBarPicture row(136, 46);
    row.Box(0, 0, 136, 46, MainBarGold(35), MainBarBlue(10));
    row.Box(30, 21, 131, 41, MainBarGrey(8), MainBarBlue(2));
    AddMasked(s, "V3_GroupDisplay3Back", row, "V3_GroupDisplay3BackMask");
    AddMasked(s, "V3_New_Life3_GroupOsd_Mp", MainBarPicture(99, 4, MainBarTeal(50)), "V3_New_Life3_Mask_GroupOsd_Mp");
    return s;
}

}  // namespace demodata
