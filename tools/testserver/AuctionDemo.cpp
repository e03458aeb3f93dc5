// The auctions the test server's auction house starts with.
#include "tools/testserver/Auction.h"
#include "tools/testserver/LoginScript.h"

namespace testauction {

std::vector<Auction> DemoAuctions() {
    const int32_t own = int32_t(LoginScript::kOwnId);
    // seller, name, id, quantity, seconds left, buy-now, starting price, highest bid, bidder,
    // category (the tab's: 8 weapons, 6 potions, 14 jewellery, 7 miscellaneous), reference
    return {
        {5001, "Spiked Mace", 701, 1, 90061, 12000, 5000, 0, 0, 8, 31},
        {5002, "Healing Potion", 702, 20, 3600, 2400, 0, 0, 0, 6, 32},
        {5003, "Ring of Fire", 703, 1, 172800, 0, 8000, 9500, 5004, 14, 33},
        {5001, "Iron Sword", 704, 1, 7200, 4500, 1500, 1500, own, 8, 34},
        {own, "Rope", 705, 3, 86399, 300, 100, 0, 0, 7, 35},
    };
}

}  // namespace testauction
