// The test server's inventory: every inventory request is recorded with its bytes; drops and junk
// take from a stack, uses spend a potion or a charge, the weapons are worn and taken off (with the
// equipment and the item list again), a bow on a chat word, other items are refused; each answer is readable by the
// client's decoders and handlers.
#include <gtest/gtest.h>

#include "Interface/items/InventoryMessages.h"
#include "game/WorldMessages.h"
#include "tools/testserver/LoginScript.h"
#include "tests/Network/ClientEquipment.h"
#include "tests/Network/ServerRequests.h"

namespace {

std::vector<ArrivingItem> Items(VRKPacket reply) {
    EXPECT_EQ(reply.PeekId(), 154);
    reply.SetPosition(0);
    reply.DecryptPayload();
    reply.SetPosition(2);
    return DecodeItemList(reply);
}

const ArrivingItem* FindArrivingItem(const std::vector<ArrivingItem>& items, uint32_t id) {
    for (const ArrivingItem& a : items)
        if (a.id == id) return &a;
    return nullptr;
}
// A pointer into a list that dies at the end of the statement is never handed out.
const ArrivingItem* FindArrivingItem(std::vector<ArrivingItem>&& items, uint32_t id) = delete;

class TestServerInventory : public ::testing::Test {
protected:
    void SetUp() override { script.Handle(nettest::EnterRequest("Ann")); }
    std::vector<VRKPacket> Send(VRKPacket request) { return script.Handle(request); }
    static VRKPacket Request(uint16_t id) {
        VRKPacket p;
        p.Put16(id);
        return p;
    }
    int64_t Quantity(uint32_t id) const {
        for (const auto& c : script.Inventory().Carried())
            if (c.id == id) return c.quantity;
        return 0;
    }

    LoginScript script;
};

TEST_F(TestServerInventory, DropsAndJunkTakeFromTheStackAndAreRecorded) {
    struct Case {
        const char* what;
        uint16_t request;
        uint32_t item;
        uint64_t quantity;
        int64_t left;
    };
    const Case cases[] = {
        {"drop of some", 12, 6002, 5, 7},
        {"junk of more than is left", 85, 6002, 50, 0},
        {"drop of an item not carried", 12, 9999, 1, 0},
    };
    for (const Case& c : cases) {
        VRKPacket p = Request(c.request);
        p.Put32(c.item).Put64(c.quantity);
        if (c.request == 12) p.Put16(122).Put16(341);
        const std::vector<VRKPacket> r = Send(p);
        ASSERT_EQ(r.size(), 1u) << c.what;
        const std::vector<ArrivingItem> items = Items(r[0]);
        const ArrivingItem* item = FindArrivingItem(items, c.item);
        EXPECT_EQ(item ? item->quantity : 0, c.left) << c.what;
        EXPECT_EQ(script.Inventory().Received().back().id, c.request) << c.what;
        EXPECT_EQ(script.Inventory().Received().back().payload,
                  std::vector<uint8_t>(p.Bytes().begin() + 2, p.Bytes().end()))
            << c.what;
    }
    EXPECT_EQ(Quantity(6003), 3) << "other stacks stay";
}

TEST_F(TestServerInventory, UsesSpendAPotionOrACharge) {
    VRKPacket drink = Request(23);
    drink.Put16(0).Put16(0).Put32(6002);
    ASSERT_EQ(Send(drink).size(), 1u);
    EXPECT_EQ(Quantity(6002), 11);
    VRKPacket plain = Request(23);
    plain.Put16(0).Put16(0).Put32(6005);  // the portrait: a plain use changes nothing
    Send(plain);
    EXPECT_EQ(Quantity(6005), 1);
    VRKPacket onTarget = Request(155);
    onTarget.Put16(125).Put16(340).Put32(6004).Put32(3001).Put8(0).Put8(0);
    const std::vector<VRKPacket> r = Send(onTarget);
    ASSERT_EQ(r.size(), 1u);
    const std::vector<ArrivingItem> items = Items(r[0]);
    const ArrivingItem* rope = FindArrivingItem(items, 6004);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->charges, 4);
    EXPECT_EQ(rope->quantity, 1);
}

TEST_F(TestServerInventory, WeaponsAreWornAndTakenOffOtherItemsAreRefused) {
    // The mace replaces the sword, which goes to the bag.
    VRKPacket equip = Request(21);
    equip.Put32(6001);
    std::vector<VRKPacket> r = Send(equip);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ClientEquipment(r[0]).ids[0], 6001u);
    std::vector<ArrivingItem> items = Items(r[1]);
    EXPECT_EQ(FindArrivingItem(items, 6001), nullptr);
    ASSERT_NE(FindArrivingItem(items, 5001), nullptr);
    // Taken off: the weapon slot is empty, both weapons are carried.
    VRKPacket off = Request(22);
    off.Put8(0);
    r = Send(off);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ClientEquipment(r[0]).ids[0], 0u);
    items = Items(r[1]);
    EXPECT_NE(FindArrivingItem(items, 6001), nullptr);
    EXPECT_NE(FindArrivingItem(items, 5001), nullptr);
    // A potion cannot be worn: the list alone comes back, unchanged.
    VRKPacket potion = Request(21);
    potion.Put32(6002);
    r = Send(potion);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(Items(r[0]).size(), items.size());
    // The worn and the carried items are named and described.
    VRKPacket name = Request(59);
    name.Put8(0).Put32(5001);
    r = Send(name);
    ASSERT_EQ(r.size(), 1u);
    r[0].SetPosition(2);
    EXPECT_EQ(DecodeItemName(r[0]).name, "Short Sword");
}

// Saying "bow" puts a bow in the character's hands: the equipment says it attacks from range and
// the sword goes to the bag; the sword worn again clears the flag, and the bow is carried.
TEST_F(TestServerInventory, SayingBowWearsABowThatAttacksFromRange) {
    const auto say = [&](const std::string& text) {
        VRKPacket p = Request(27);
        p.Put8(0).Put32(1000).Put32(7).Put32(0xDCFF).Put16(uint16_t(text.size())).PutBytes(text);
        std::vector<VRKPacket> equipment;
        for (VRKPacket& reply : Send(p))
            if (reply.PeekId() == 19 || reply.PeekId() == 154) equipment.push_back(std::move(reply));
        return equipment;
    };
    EXPECT_EQ(ClientEquipment(script.Inventory().Equipment()).ranged, 0) << "the sword at first";
    std::vector<VRKPacket> r = say("bow");
    ASSERT_EQ(r.size(), 2u);
    const WornEquipment bow = ClientEquipment(r[0]);
    EXPECT_EQ(bow.ranged, 1);
    EXPECT_EQ(bow.names[0], "Hunting Bow");
    const uint32_t bowId = bow.ids[0];
    std::vector<ArrivingItem> items = Items(r[1]);
    EXPECT_NE(FindArrivingItem(items, 5001), nullptr) << "the sword in the bag";
    EXPECT_TRUE(say("bow").empty()) << "worn already";

    VRKPacket sword = Request(21);
    sword.Put32(5001);
    r = Send(sword);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ClientEquipment(r[0]).ranged, 0);
    items = Items(r[1]);
    EXPECT_NE(FindArrivingItem(items, bowId), nullptr) << "the bow in the bag";
    VRKPacket bowAgain = Request(21);
    bowAgain.Put32(bowId);
    r = Send(bowAgain);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ClientEquipment(r[0]).ranged, 1) << "worn from the bag";
}

TEST_F(TestServerInventory, EveryInventoryRequestIsRecordedAndOthersAreLeft) {
    const uint16_t ids[] = {154, 156, 43, 122};
    for (uint16_t id : ids) {
        VRKPacket p = Request(id);
        if (id == 122) p.Put32(6001);
        EXPECT_EQ(Send(p).size(), 1u) << id;
    }
    VRKPacket info = Request(122);
    info.Put32(6001);
    std::vector<VRKPacket> r = Send(info);
    r[0].SetPosition(2);
    const ItemInfoData d = DecodeItemInfo(r[0]);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.name, "Spiked Mace");
    EXPECT_TRUE(d.HasInformation());
    std::vector<uint16_t> recorded;
    for (const auto& q : script.Inventory().Received()) recorded.push_back(q.id);
    EXPECT_EQ(recorded, (std::vector<uint16_t>{154, 156, 43, 122, 122}));
    // A cut request is recorded but changes nothing.
    VRKPacket cut = Request(12);
    cut.Put32(6002);
    EXPECT_TRUE(Send(cut).empty());
    EXPECT_EQ(Quantity(6002), 12);
    // Not an inventory request: not recorded.
    Send(Request(10));
    EXPECT_EQ(script.Inventory().Received().back().id, 12);
}

}  // namespace
