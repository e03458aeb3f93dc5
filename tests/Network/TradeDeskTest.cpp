// The test server's trade partner, merchant and robbed target: what it opens is read whole by the
// client's own decoders, and its answers follow the requests (Mira mirrors the states and
// completes on two confirmations, the offer follows adds and take-backs, a purchase spends the
// gold, a theft closes the window); every handled request is recorded, a cut one gets no answer.
#include "tools/testserver/Trade.h"

#include <gtest/gtest.h>

#include "Interface/items/TradeMessages.h"
#include "Interface/items/InventoryMessages.h"

namespace {

std::vector<uint16_t> TradeIds(const std::vector<VRKPacket>& messages) {
    std::vector<uint16_t> ids;
    for (const VRKPacket& m : messages) ids.push_back(uint16_t(m.Data()[0] << 8 | m.Data()[1]));
    return ids;
}

VRKPacket TradeRequest(uint16_t id, const std::function<void(VRKPacket&)>& fill = {}) {
    VRKPacket p;
    p.Put16(id);
    if (fill) fill(p);
    return p;
}

TEST(TradeDesk, WhatItOpensIsReadWholeByTheClientsDecoders) {
    const uint32_t trade = testtrade::kDefaultTradeBeat, merchant = trade - testtrade::kMerchantBeforeTrade;
    testtrade::TradeDesk desk(trade);
    EXPECT_TRUE(desk.Beat(merchant - 1).empty());
    const std::vector<VRKPacket> wares = desk.Beat(merchant);
    EXPECT_EQ(TradeIds(wares), (std::vector<uint16_t>{41}));
    for (uint32_t beat = merchant + 1; beat < trade; ++beat) EXPECT_TRUE(desk.Beat(beat).empty()) << beat;
    const std::vector<VRKPacket> opened = desk.Beat(trade);
    EXPECT_EQ(TradeIds(opened), (std::vector<uint16_t>{120, 111, 117}))
        << "the trade window opens in front, on its own";
    for (uint32_t beat = trade + 1; beat < trade + testtrade::kStealAfterTrade; ++beat)
        EXPECT_TRUE(desk.Beat(beat).empty()) << "nothing over the trade window at beat " << beat;
    const std::vector<VRKPacket> steal = desk.Beat(trade + testtrade::kStealAfterTrade);
    EXPECT_EQ(TradeIds(steal), (std::vector<uint16_t>{93}));
    VRKPacket offer(opened[1].Data() + 2, opened[1].Size() - 2);
    EXPECT_EQ(DecodeTradeOffer(offer).items.size(), 2u);
    EXPECT_EQ(offer.GetRemaining(), 0u);
    VRKPacket list(wares[0].Data() + 2, wares[0].Size() - 2);
    EXPECT_EQ(DecodeBuyList(list).size(), 3u);
    EXPECT_EQ(list.GetRemaining(), 0u);
    VRKPacket pockets(steal[0].Data() + 2, steal[0].Size() - 2);
    EXPECT_EQ(DecodeStealList(pockets).items.size(), 3u);
    EXPECT_EQ(pockets.GetRemaining(), 0u);
    EXPECT_TRUE(testtrade::TradeDesk(0).Beat(0).empty()) << "beat 0: never";
    EXPECT_TRUE(testtrade::TradeDesk(0).Beat(1).empty()) << "beat 0: no merchant either";
}

TEST(TradeDesk, AnEarlyTradeBringsTheMerchantAtTheFirstBeat) {
    const struct {
        uint32_t trade;
        std::vector<std::vector<uint16_t>> beats;  // beats 0, 1, 2, 3
    } cases[] = {
        {1, {{}, {41, 120, 111, 117}, {}, {}}},
        {2, {{}, {41}, {120, 111, 117}, {}}},
        {testtrade::kMerchantBeforeTrade + 1, {{}, {41}, {}, {}}},
    };
    for (const auto& c : cases) {
        testtrade::TradeDesk desk(c.trade);
        for (uint32_t beat = 0; beat < c.beats.size(); ++beat)
            EXPECT_EQ(TradeIds(desk.Beat(beat)), c.beats[beat]) << "trade beat " << c.trade << ", beat " << beat;
    }
}

TEST(TradeDesk, SpokenWordsOpenTheTradeOrTheWares) {
    const struct {
        const char* line;
        std::vector<uint16_t> ids;
    } cases[] = {
        {"trade", {120, 111, 117}}, {"merchant", {41}}, {"Trade", {}}, {"trade now", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        testtrade::TradeDesk desk(0);
        EXPECT_EQ(TradeIds(desk.OpenBySaying(c.line)), c.ids) << '"' << c.line << '"';
    }
    testtrade::TradeDesk desk(0);
    desk.Handle(TradeRequest(112, [](VRKPacket& p) { p.Put32(6002).Put64(5); }));
    const std::vector<VRKPacket> again = desk.OpenBySaying("trade");
    ASSERT_EQ(TradeIds(again).size(), 3u);
    const std::vector<VRKPacket> added =
        desk.Handle(TradeRequest(112, [](VRKPacket& p) { p.Put32(6001).Put64(1); })).value();
    VRKPacket own(added[0].Data() + 2, added[0].Size() - 2);
    EXPECT_EQ(DecodeTradeOffer(own).items.size(), 1u) << "a new trade starts with an empty own offer";
}

TEST(TradeDesk, AnswersFollowTheRequests) {
    testtrade::TradeDesk desk;
    auto ids = [&](const VRKPacket& r) { return TradeIds(desk.Handle(r).value()); };
    EXPECT_EQ(ids(TradeRequest(117, [](VRKPacket& p) { p.Put16(1); })), (std::vector<uint16_t>{117}));
    EXPECT_EQ(ids(TradeRequest(117, [](VRKPacket& p) { p.Put16(2); })), (std::vector<uint16_t>{117, 121}));

    const std::vector<VRKPacket> added =
        desk.Handle(TradeRequest(112, [](VRKPacket& p) { p.Put32(6002).Put64(5); })).value();
    VRKPacket offer(added[0].Data() + 2, added[0].Size() - 2);
    const TradeOfferMessage own = DecodeTradeOffer(offer);
    ASSERT_EQ(own.items.size(), 1u);
    EXPECT_EQ(own.side, 0);
    EXPECT_EQ(own.items[0].quantity, 5);
    const std::vector<VRKPacket> back =
        desk.Handle(TradeRequest(113, [](VRKPacket& p) { p.Put32(6002).Put64(5); })).value();
    VRKPacket none(back[0].Data() + 2, back[0].Size() - 2);
    EXPECT_TRUE(DecodeTradeOffer(none).items.empty());

    const int64_t gold = desk.Gold();
    const std::vector<VRKPacket> bought =
        desk.Handle(TradeRequest(41, [](VRKPacket& p) { p.Put16(1).Put16(2).Put32(3).Put16(1).Put16(301).Put16(2); }))
            .value();
    EXPECT_EQ(TradeIds(bought), (std::vector<uint16_t>{53}));
    EXPECT_EQ(desk.Gold(), gold - 100);
    EXPECT_EQ(ids(TradeRequest(93, [](VRKPacket& p) { p.Put32(8001); })), (std::vector<uint16_t>{94}));
    EXPECT_FALSE(desk.Handle(TradeRequest(59, [](VRKPacket& p) { p.Put8(0).Put32(6001); })).has_value())
        << "the inventory's names are the inventory's";
    EXPECT_TRUE(desk.Handle(TradeRequest(112, [](VRKPacket& p) { p.Put32(1); })).value().empty()) << "cut: no answer";
    EXPECT_FALSE(desk.Handle(TradeRequest(10)).has_value());
    EXPECT_EQ(desk.Received(), (std::vector<uint16_t>{117, 117, 112, 113, 41, 93}));
}

}  // namespace
