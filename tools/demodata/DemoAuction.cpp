// Stand-in pictures and English texts of the auction house and its sell form: panels with insets
// where the tabs, the list, the grid and the fields stand, and the list's selection band, in the
// palette "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0 shows what lies below).
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

constexpr uint8_t kClear = 0;
constexpr uint16_t kDeflated = 4, kColourKeyed = 1, kMask = 10;

uint8_t Blue(int step) { return uint8_t(1 + step); }
uint8_t Gold(int step) { return uint8_t(65 + step); }
uint8_t Teal(int step) { return uint8_t(129 + step); }
uint8_t Grey(int step) { return uint8_t(193 + step); }

struct Sheet {
    int w, h;
    std::vector<uint8_t> px;
    Sheet(int width, int height, uint8_t fill = kClear) : w(width), h(height), px(size_t(width) * height, fill) {}
    void Fill(int left, int top, int right, int bottom, uint8_t c) {
        for (int y = std::max(top, 0); y < std::min(bottom, h); ++y)
            for (int x = std::max(left, 0); x < std::min(right, w); ++x) px[size_t(y) * w + x] = c;
    }
    void Framed(int left, int top, int right, int bottom, uint8_t rim, uint8_t inside) {
        Fill(left, top, right, bottom, rim);
        Fill(left + 1, top + 1, right - 1, bottom - 1, inside);
    }
};

SpriteSpec SpriteOf(const std::string& name, const Sheet& p, uint16_t type) {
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

void AddWindow(std::vector<SpriteSpec>& out, const std::string& name, const Sheet& p) {
    out.push_back(SpriteOf(name, p, kColourKeyed));
    Sheet m(p.w, p.h, 0);
    for (size_t i = 0; i < m.px.size(); ++i) m.px[i] = p.px[i] == kClear ? 255 : 0;
    out.push_back(SpriteOf(name + "Mask", m, kMask));
}

Sheet Panel(int w, int h, std::initializer_list<std::array<int, 4>> insets) {
    Sheet p(w, h);
    p.Framed(8, 8, w - 8, h - 8, Gold(40), Blue(10));
    p.Framed(20, 20, w - 20, 57, Gold(30), Blue(16));
    for (const auto& r : insets) p.Framed(r[0], r[1], r[2], r[3], Grey(20), Blue(4));
    return p;
}

}  // namespace

std::vector<SpriteSpec> AuctionSprites() {
    std::vector<SpriteSpec> s;
    // The auction house: the column headers, the list with its scroll bar and the gold strip.
    AddWindow(s, "V3_AH4Back",
              Panel(780, 450, {{{36, 113, 760, 134}}, {{36, 137, 760, 397}}, {{760, 137, 780, 397}},
                               {{89, 406, 217, 427}}}));
    // The sell form: the item strip, the fields, the sliders and the borrowed inventory grid.
    AddWindow(s, "V3_AH2VendreBack",
              Panel(608, 428, {{{40, 68, 288, 95}}, {{306, 68, 540, 95}}, {{40, 139, 173, 158}},
                               {{179, 139, 288, 158}}, {{179, 198, 288, 217}}, {{179, 268, 288, 287}},
                               {{40, 317, 173, 336}}, {{179, 317, 288, 336}}, {{309, 103, 567, 334}},
                               {{448, 343, 548, 363}}}));
    Sheet select(687, 29);
    select.Framed(0, 0, 687, 29, Teal(50), kClear);
    s.push_back(SpriteOf("V3_AH4Select", select, kColourKeyed));
    return s;
}

void AddAuctionTexts(std::map<int, std::string>& t) {
    const std::map<int, std::string> texts = {
        {1111, "Auction house"}, {1127, "Sell an item"}, {1129, "Withdraw"}, {1130, "Bid"},
        {1131, "Quantity"}, {1132, "Buy-now price"}, {1133, "Starting price"}, {1134, "Duration (days)"},
        {1135, "Sell"}, {1136, "Cancel"}, {1137, "Bid"}, {1140, "Item"}, {1141, "Quantity"},
        {1142, "Time left"}, {1143, "Buy now"}, {1144, "Start"}, {1145, "Highest bid"},
        {1186, "Your bid"}, {1187, "Drop an item here, or double-click it in your inventory"},
        {1230, "Buy now"}, {1275, "Price of one: "}, {1315, "My auctions"},
        {641, "Put the item up for auction"}, {642, "Close without selling"}, {646, "Place the bid"},
        {647, "Do not bid"}, {648, "How much do you bid?"}, {649, "Withdraw your auction"},
        {650, "Bid on the selected auction"}, {807, "Buy the selected auction at once"},
        {560, "That item is not yours to throw away."}, {561, "That item is not yours to drop."},
    };
    for (const auto& [id, text] : texts) t.emplace(id, text);
}

}  // namespace demodata
