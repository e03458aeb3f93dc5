// Stand-in pictures and English texts of the trade, merchant and steal windows: panels with insets
// where the grids, the list and the texts stand, and the small state buttons (the wide buttons are
// the prompts' own), in the palette
// "Bright1" (1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey; 0 shows what lies below).
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/demodata/DemoData.h"
#include "tools/demodata/WindowSheets.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

using namespace sheets;

// A small button in three looks (normal, pressed, hover) with a mark drawn by `mark`.
template <typename Mark>
void AddButton(std::vector<SpriteSpec>& out, const std::string& stem, int w, int h, Mark mark) {
    const std::pair<const char*, int> looks[] = {{"_N", 40}, {"_D", 25}, {"_H", 60}};
    for (const auto& [suffix, rim] : looks) {
        Sheet p(w, h);
        p.Framed(0, 0, w, h, Gold(rim), Blue(rim / 4));
        mark(p);
        out.push_back(SpriteOf(stem + suffix, p, kColourKeyed));
    }
}

}  // namespace

std::vector<SpriteSpec> TradeFamilySprites() {
    std::vector<SpriteSpec> s;
    // The trade window: own offer, partner offer and the borrowed inventory grid with its buttons.
    AddWindow(s, "V3_TradeBack",
              Panel(608, 455,
                    {{{32, 87, 177, 108}},
                     {{36, 119, 292, 234}},
                     {{32, 243, 177, 264}},
                     {{36, 275, 292, 390}},
                     {{309, 127, 567, 358}},
                     {{448, 367, 548, 387}}}));
    // The merchant window: the list and the column headers on the left, funds and totals right.
    AddWindow(s, "V3_BuyBack",
              Panel(608, 455,
                    {{{40, 92, 444, 395}},
                     {{78, 68, 396, 85}},
                     {{461, 155, 565, 172}},
                     {{461, 205, 565, 222}},
                     {{461, 255, 565, 272}}}));
    // The steal window: the grid and the name strip.
    AddWindow(s, "V3_VolBack", Panel(608, 251, {{{46, 72, 566, 186}}, {{57, 199, 449, 223}}}));

    Sheet merchant(24, 24);
    merchant.Framed(0, 0, 24, 24, Gold(50), Teal(30));
    merchant.Fill(6, 10, 18, 18, Gold(63));
    s.push_back(SpriteOf("V3_MarchandIcon", merchant, kColourKeyed));
    Sheet thief(24, 24);
    thief.Framed(0, 0, 24, 24, Gold(50), Grey(10));
    thief.Fill(5, 9, 19, 13, Grey(50));
    s.push_back(SpriteOf("V3_VolIcon", thief, kColourKeyed));
    Sheet select(384, 38);
    select.Framed(0, 0, 384, 38, Teal(50), kClear);
    s.push_back(SpriteOf("V3_BuyBackListSelect", select, kColourKeyed));

    AddButton(s, "V3_BtnDblArrow", 24, 24, [](Sheet& p) {
        for (int x0 : {6, 12})
            for (int i = 0; i < 6; ++i) p.Fill(x0 + i, 6 + i, x0 + i + 1, 18 - i, Gold(63));
    });
    AddButton(s, "V3_BtnChk", 24, 24, [](Sheet& p) {
        for (int i = 0; i < 5; ++i) p.Fill(5 + i, 11 + i, 7 + i, 13 + i, Teal(63));
        for (int i = 0; i < 9; ++i) p.Fill(10 + i, 15 - i, 12 + i, 17 - i, Teal(63));
    });
    AddButton(s, "V3_BtnBArrow", 24, 24, [](Sheet& p) {
        for (int i = 0; i < 7; ++i) p.Fill(16 - i, 5 + i, 17 - i, 19 - i, Gold(63));
    });
    AddButton(s, "V3_BtnXX", 24, 24, [](Sheet& p) {
        for (int i = 0; i < 12; ++i) {
            p.Fill(6 + i, 6 + i, 8 + i, 8 + i, Gold(63));
            p.Fill(16 - i, 6 + i, 18 - i, 8 + i, Gold(63));
        }
    });
    Sheet off(24, 24);
    off.Framed(0, 0, 24, 24, Grey(30), Grey(8));
    s.push_back(SpriteOf("V3_BtnD_N", off, kColourKeyed));
    return s;
}

void AddTradeTexts(DemoTextTable& t) {
    t.Add({
        {868, "Trade"},
        {683, "Your offer"},
        {959, "Invite"},
        {562, "Ready (again to withdraw)"},
        {563, "Confirm the trade"},
        {564, "Take back everything you offer"},
        {565, "Cancel the trade"},
        {566, "Invite a player: click on the player next"},
        {567, "Your partner is ready"},
        {568, "Your partner confirmed"},
        {569, "Drop items from your inventory here to offer them"},
        {570, "Your partner's offer"},
        {573, "%s wants to trade with you. Accept?"},
        {913, "Buy"},
        {920, "Sell"},
        {1232, "Exchange"},
        {1360, "The shop of {%s}"},
        {867, "Merchant"},
        {1233, "Exchange"},
        {964, "Shop"},
        {914, "Item"},
        {915, "Price"},
        {916, "Qty"},  // the quantity column is 41 pixels wide
        {917, "Gold"},
        {918, "Total"},
        {919, "Left"},
        {956, "Earned"},
        {333, "What the deal costs"},
        {334, "Your gold"},
        {335, "What you keep"},
        {336, "Close the deal"},
        {810, "Close the exchange"},
        {337, "More"},
        {338, "Less"},
        {536, "You do not have enough gold."},
        {541, "You cannot sell more of this."},
        {809, "You cannot pay for more."},
        {834, "You cannot pay for more."},
        {835, "You cannot pay for more."},
        {966, "%s asks for more than you have."},
        {1184, "Steal"},
        {925, "Steal"},
        {516, "Pick up the item you want first."},
        {518, "Take the item you picked up"},
        {522, "What your target carries"},
    });
}

}  // namespace demodata
