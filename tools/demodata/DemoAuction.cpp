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
#include "tools/demodata/WindowSheets.h"

namespace demodata {

namespace {
using spritewriter::SpriteSpec;

using namespace sheets;

}  // namespace

std::vector<SpriteSpec> AuctionSprites() {
    std::vector<SpriteSpec> s;
    // The auction house: the column headers, the list with its scroll bar and the gold strip.
    AddWindow(
        s, "V3_AH4Back",
        Panel(780, 450, {{{36, 113, 760, 134}}, {{36, 137, 760, 397}}, {{760, 137, 780, 397}}, {{89, 406, 217, 427}}}));
    // The sell form: the item strip, the fields, the sliders and the borrowed inventory grid.
    AddWindow(s, "V3_AH2VendreBack",
              Panel(608, 428,
                    {{{40, 68, 288, 95}},
                     {{306, 68, 540, 95}},
                     {{40, 139, 173, 158}},
                     {{179, 139, 288, 158}},
                     {{179, 198, 288, 217}},
                     {{179, 268, 288, 287}},
                     {{40, 317, 173, 336}},
                     {{179, 317, 288, 336}},
                     {{309, 103, 567, 334}},
                     {{448, 343, 548, 363}}}));
    Sheet select(687, 29);
    select.Framed(0, 0, 687, 29, Teal(50), kClear);
    s.push_back(SpriteOf("V3_AH4Select", select, kColourKeyed));
    return s;
}

void AddAuctionTexts(DemoTextTable& t) {
    t.Add({
        {1111, "Auction house"},
        {1127, "Sell an item"},
        {1129, "Withdraw"},
        {1130, "Bid"},
        {1131, "Quantity"},
        {1132, "Buy-now price"},
        {1133, "Starting price"},
        {1134, "Duration (days)"},
        {1135, "Sell"},
        {1136, "Cancel"},
        {1137, "Bid"},
        {1140, "Item"},
        {1141, "Quantity"},
        {1142, "Time left"},
        {1143, "Buy now"},
        {1144, "Start"},
        {1145, "Highest bid"},
        {1186, "Your bid"},
        {1187, "Drop an item here, or double-click it in your inventory"},
        {1230, "Buy now"},
        {1275, "Price of one: "},
        {1315, "My auctions"},
        {641, "Put the item up for auction"},
        {642, "Close without selling"},
        {646, "Place the bid"},
        {647, "Do not bid"},
        {648, "How much do you bid?"},
        {649, "Withdraw your auction"},
        {650, "Bid on the selected auction"},
        {807, "Buy the selected auction at once"},
        {560, "That item is not yours to throw away."},
        {561, "That item is not yours to drop."},
    });
}

}  // namespace demodata
