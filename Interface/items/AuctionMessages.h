// The auction house's server message. 140: u32 own id, u8 open flag, u16 count, then each entry
// in the order of AuctionEntry: u32 seller id, the name (u16 length and its bytes), u32 auction
// id, s64 quantity, u32 seconds left, s64 buy-now price, s64 starting price, s64 highest bid, u32
// highest bidder id, u32 category, u32 reference; all big-endian. The whole message is read before
// the window changes: a message cut short throws the packet's exception and calls no setter, and a
// count the remaining bytes cannot hold is refused before anything is reserved.
#pragma once
#include <cstdint>
#include <vector>

#include "Interface/items/V3_AHDlg.h"
#include "Interface/items/ItemMessageIds.h"

class VRKPacket;

namespace auctionmsg {
// The fewest bytes of one entry (an empty name).
constexpr size_t kEntryBytes = 4 + 2 + 4 + 8 + 4 + 8 + 8 + 8 + 4 + 4 + 4;
}  // namespace auctionmsg

struct AuctionListMessage {
    int32_t ownId = 0;
    bool open = false;
    std::vector<AuctionEntry> entries;
};

// The read position after the id.
AuctionListMessage DecodeAuctionList(VRKPacket& packet);
// 140: the entries to the window, then Toggle when the open flag is set.
void HandleAuctionList(VRKPacket& packet);
void RegisterAuctionHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
