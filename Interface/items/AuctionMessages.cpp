#include "Interface/items/AuctionMessages.h"

#include "Network/VRKPacket.h"

AuctionListMessage DecodeAuctionList(VRKPacket& p) {
    AuctionListMessage m;
    m.ownId = int32_t(p.Get32());
    m.open = p.Get8() != 0;
    m.entries.resize(p.CheckedCount(p.Get16(), auctionmsg::kEntryBytes));
    for (AuctionEntry& e : m.entries) {
        e.sellerId = int32_t(p.Get32());
        e.name = p.GetString();
        e.auctionId = int32_t(p.Get32());
        e.quantity = int64_t(p.Get64());
        e.secondsLeft = p.Get32();
        e.buyNowPrice = int64_t(p.Get64());
        e.startingPrice = int64_t(p.Get64());
        e.highestBid = int64_t(p.Get64());
        e.highestBidderId = int32_t(p.Get32());
        e.category = int32_t(p.Get32());
        e.reference = int32_t(p.Get32());
    }
    return m;
}

void HandleAuctionList(VRKPacket& p) {
    const AuctionListMessage m = DecodeAuctionList(p);
    V3_AHDlg& window = V3_AHDlg::GetInstance();
    window.SetEntries(m.ownId, m.entries);
    if (m.open) window.Toggle();
}

void RegisterAuctionHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(auctionmsg::kList, &HandleAuctionList);
}
