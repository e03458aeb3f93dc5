// The test server's auction house: the opening by the option and by a said line (a list the
// client's decoder reads, with the open flag), the bid, buy, cancel and sale answered with the
// changed list, requests naming a wrong reference left unchanged, and the record of the auction
// requests and of the inventory's exchanges.
#include <gtest/gtest.h>

#include "Interface/items/AuctionMessages.h"
#include "tools/testserver/Auction.h"
#include "tools/testserver/LoginScript.h"

namespace {

AuctionListMessage Decoded(VRKPacket reply) {
    reply.SetPosition(2);
    return DecodeAuctionList(reply);
}

const AuctionEntry* FindAuctionEntry(const AuctionListMessage& m, int32_t id) {
    for (const AuctionEntry& e : m.entries)
        if (e.auctionId == id) return &e;
    return nullptr;
}

VRKPacket Bid(int32_t auction, uint8_t kind, uint64_t amount, int32_t reference) {
    VRKPacket p;
    p.Put16(142).Put32(uint32_t(auction)).Put8(kind).Put64(amount).Put64(0).Put32(uint32_t(reference));
    return p;
}

TEST(TestServerAuction, TheOpeningFollowsTheWorldEntryWhenAsked) {
    LoginScriptOptions options;
    options.openAuction = true;
    LoginScript script(options);
    VRKPacket enter;
    enter.Put16(13).Put8(3).PutBytes("Ann").Put32(7);
    const std::vector<VRKPacket> replies = script.Handle(enter);
    ASSERT_FALSE(replies.empty());
    ASSERT_EQ(replies.back().PeekId(), 140);
    const AuctionListMessage m = Decoded(replies.back());
    EXPECT_TRUE(m.open);
    EXPECT_EQ(m.ownId, int32_t(LoginScript::kOwnId));
    EXPECT_EQ(m.entries.size(), testauction::DemoAuctions().size());

    testauction::AuctionHouse house;
    std::vector<VRKPacket> said;
    EXPECT_FALSE(house.OpenBySaying("auctions", said));
    ASSERT_TRUE(house.OpenBySaying("auction", said));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(Decoded(said[0]).open);
}

TEST(TestServerAuction, RequestsChangeTheListAndAreRecorded) {
    testauction::AuctionHouse house;
    const int32_t own = int32_t(LoginScript::kOwnId);
    struct Step {
        const char* what;
        VRKPacket request;
        bool changes;
    };
    VRKPacket cancel;
    cancel.Put16(143).Put32(705).Put32(35);
    VRKPacket cancelOther;
    cancelOther.Put16(143).Put32(701).Put32(31);
    VRKPacket ask;
    ask.Put16(144).Put32(701);
    VRKPacket sell;
    sell.Put16(141).Put32(4242).Put64(3).Put64(5000).Put64(0).Put64(1000).Put32(7);
    std::vector<Step> steps;
    steps.push_back({"bid", Bid(701, 0, 6000, 31), true});
    steps.push_back({"bid, wrong reference", Bid(701, 0, 9000, 99), false});
    steps.push_back({"buy now", Bid(702, 1, 2400, 32), true});
    steps.push_back({"cancel own", cancel, true});
    steps.push_back({"cancel another's", cancelOther, false});
    steps.push_back({"ask", ask, false});
    steps.push_back({"sell", sell, true});
    for (Step& s : steps) {
        std::vector<VRKPacket> replies;
        const uint16_t id = s.request.PeekId();
        s.request.SetPosition(2);
        house.Note(id);
        EXPECT_TRUE(house.Answer(id, s.request, replies)) << s.what;
        EXPECT_EQ(replies.size(), s.changes ? 1u : 0u) << s.what;
    }
    const AuctionListMessage m = Decoded(house.List(false));
    ASSERT_NE(FindAuctionEntry(m, 701), nullptr);
    EXPECT_EQ(FindAuctionEntry(m, 701)->highestBid, 6000);
    EXPECT_EQ(FindAuctionEntry(m, 701)->highestBidderId, own);
    EXPECT_EQ(FindAuctionEntry(m, 702), nullptr) << "bought";
    EXPECT_EQ(FindAuctionEntry(m, 705), nullptr) << "withdrawn";
    const AuctionEntry& sold = m.entries.back();
    EXPECT_EQ(sold.sellerId, own);
    EXPECT_EQ(sold.quantity, 3);
    EXPECT_EQ(sold.buyNowPrice, 5000);
    EXPECT_EQ(sold.startingPrice, 1000);
    EXPECT_EQ(sold.secondsLeft, 7u * 86400u);

    // The exchanges are noted and left to the rest of the server.
    for (uint16_t id : {107, 108, 113, 137, 304, 12}) {
        house.Note(id);
        VRKPacket p;
        p.Put16(id).Put32(1).Put64(1);
        p.SetPosition(2);
        std::vector<VRKPacket> replies;
        EXPECT_FALSE(house.Answer(id, p, replies));
        EXPECT_EQ(p.GetRemaining(), 12u) << "read position unchanged";
    }
    EXPECT_EQ(house.Received(), (std::vector<uint16_t>{142, 142, 142, 143, 143, 144, 141, 107, 108, 113, 137, 304}));
}

}  // namespace
