// The trade, merchant and steal messages: every field in its place, lists that claim more entries
// than they carry, messages cut short calling no setter, and the offer's unknown side and id 0.
#include "Interface/items/TradeMessages.h"

#include <gtest/gtest.h>

#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Network/VRKPacket.h"
#include "tests/Interface/KeptPlace.h"
#include "tests/Interface/RecordingComm.h"
#include "ui/BoxUi.h"

namespace {

VRKPacket Body(const std::function<void(VRKPacket&)>& fill) {
    VRKPacket p;
    fill(p);
    p.SetPosition(0);
    return p;
}

void PutName(VRKPacket& p, const std::string& s) {
    p.Put16(uint16_t(s.size()));
    p.PutBytes(s);
}

void PutBuyEntry(VRKPacket& p, uint16_t id, const std::string& name) {
    p.Put16(id).Put16(7).Put32(0xFFFFFFF0u).Put8(1);
    PutName(p, name);
    p.Put32(0x00112233);
    PutName(p, "note");
}

TEST(TradeMessages, ListsDecodeEveryFieldInItsWidth) {
    VRKPacket buy = Body([](VRKPacket& p) {
        p.Put16(1);
        PutBuyEntry(p, 0xBEEF, "Sword");
        p.Put16(77);
        PutName(p, "Ilsa");
        p.Put32(900);
    });
    const ShopListMessage shop = DecodeShopList(buy, true);
    ASSERT_EQ(shop.items.size(), 1u);
    const MerchantItem& m = shop.items[0];
    EXPECT_EQ(m.id, 0xBEEFu);
    EXPECT_EQ(m.icon, 7);
    EXPECT_EQ(m.price, 0xFFFFFFF0u);
    EXPECT_TRUE(m.useColour);
    EXPECT_EQ(m.name, "Sword");
    EXPECT_EQ(m.colour, 0x00112233u);
    EXPECT_EQ(m.note, "note");
    EXPECT_EQ(shop.shopTag, 77);
    EXPECT_EQ(shop.merchantName, "Ilsa");
    EXPECT_EQ(shop.amount, 900u);

    VRKPacket sell = Body([](VRKPacket& p) {
        p.Put16(1).Put32(0x01020304).Put16(3).Put32(10).Put32(5);
        PutName(p, "Shield");
        p.Put32(0x445566);
    });
    const std::vector<MerchantItem> sold = DecodeSellList(sell);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].id, 0x01020304u);
    EXPECT_EQ(sold[0].available, 5u);
    EXPECT_EQ(sold[0].name, "Shield");

    VRKPacket steal = Body([](VRKPacket& p) {
        p.Put8(1).Put32(9);
        PutName(p, "Gorm");
        p.Put16(1).Put16(3).Put32(0xA1B2C3D4).Put16(8).Put32(12);
        PutName(p, "Coin");
    });
    const StealListMessage s = DecodeStealList(steal);
    EXPECT_TRUE(s.allowed);
    EXPECT_EQ(s.targetName, "Gorm");
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].id, 0xA1B2C3D4u);
    EXPECT_EQ(s.items[0].second, 8);
    EXPECT_EQ(s.items[0].label, "Coin x12");

    VRKPacket invitation = Body([](VRKPacket& p) {
        PutName(p, "Mira");
        p.Put32(42).Put16(10).Put16(11);
    });
    const TradeInvitationMessage i = DecodeTradeInvitation(invitation);
    EXPECT_EQ(i.name, "Mira");
    EXPECT_EQ(i.id, 42u);
    EXPECT_EQ(i.x, 10);
    EXPECT_EQ(i.y, 11);
}

TEST(TradeMessages, ACountBeyondTheBytesIsRefusedBeforeAnythingIsKept) {
    struct Case {
        const char* what;
        std::function<void(VRKPacket&)> fill;
        std::function<void(VRKPacket&)> decode;
    };
    const Case cases[] = {
        {"buy",
         [](VRKPacket& p) {
             p.Put16(60000);
             PutBuyEntry(p, 1, "A");
         },
         [](VRKPacket& p) { DecodeBuyList(p); }},
        {"sell", [](VRKPacket& p) { p.Put16(2).Put32(1).Put16(1).Put32(1).Put32(1).Put16(0).Put32(0); },
         [](VRKPacket& p) { DecodeSellList(p); }},
        {"steal", [](VRKPacket& p) { p.Put8(1).Put32(0).Put16(0).Put16(9); }, [](VRKPacket& p) { DecodeStealList(p); }},
        {"shop amount",
         [](VRKPacket& p) {
             p.Put16(1);
             PutBuyEntry(p, 1, "A");
             p.Put16(1);
         },
         [](VRKPacket& p) { DecodeShopList(p, false); }},
    };
    for (const Case& c : cases) {
        VRKPacket p = Body(c.fill);
        EXPECT_THROW(c.decode(p), VRKPacketException) << c.what;
    }
}

class TradeMessageSetters : public ::testing::Test {
protected:
    void SetUp() override {
        BoxUi::ClearModalBox();
        trade.Clear();
        trade.ClearOffers();
        if (trade.IsVisible()) trade.Hide();
        if (merchant.IsVisible()) merchant.Hide();
    }
    void TearDown() override { SetUp(); }
    RecordingComm comm;
    V3_TradeDlg& trade = V3_TradeDlg::GetInstance();
    V3_BuyDlg& merchant = V3_BuyDlg::GetInstance();
    KeptPlace tradePlace{trade};  // a trade begun opens it in the view
};

TEST_F(TradeMessageSetters, MessagesCutShortCallNoSetter) {
    VRKPacket begin = Body([](VRKPacket& p) { p.Put16(5).PutBytes("Mi", 2); });
    EXPECT_THROW(HandleTradeMessage(trademsg::kBegin, begin), VRKPacketException);
    EXPECT_FALSE(trade.IsActive());
    VRKPacket states = Body([](VRKPacket& p) { p.Put16(1); });
    trade.Begin("Mira");
    EXPECT_THROW(HandleTradeMessage(trademsg::kStates, states), VRKPacketException);
    EXPECT_EQ(trade.OwnState(), 0);
    VRKPacket shop = Body([](VRKPacket& p) {
        p.Put16(1);
        PutBuyEntry(p, 1, "A");
    });
    EXPECT_THROW(HandleTradeMessage(trademsg::kShopList, shop), VRKPacketException);
    EXPECT_FALSE(merchant.IsVisible());
}

TEST_F(TradeMessageSetters, AnOfferForAnotherSideOrWithIdZeroIsNotKept) {
    auto offer = [](uint8_t side, uint32_t id) {
        return Body([=](VRKPacket& p) {
            p.Put8(side).Put16(1).Put16(100).Put32(id).Put16(1).Put64(2).Put32(0).Put8(0).Put8(0).Put8(0);
        });
    };
    VRKPacket other = offer(2, 5);
    HandleTradeMessage(trademsg::kOffer, other);
    VRKPacket zero = offer(0, 0);
    HandleTradeMessage(trademsg::kOffer, zero);
    EXPECT_TRUE(trade.OwnOffer().Items().empty());
    EXPECT_TRUE(trade.PartnerOffer().Items().empty());
    VRKPacket kept = offer(1, 5);
    HandleTradeMessage(trademsg::kOffer, kept);
    ASSERT_EQ(trade.PartnerOffer().Items().size(), 1u);
    EXPECT_EQ(trade.PartnerOffer().Items()[0]->count, 2);
}

}  // namespace
