// The messages about the own character's items and values: each decodes whole before it changes
// anything; the item list is deciphered first and drops items with id 0; the item information
// keeps its bonuses in descending kind order, later equal kinds first.
#include "game/InventoryMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class InventoryRecordingTarget : public InventoryMessageTarget {
public:
    void ApplyItemList(const std::vector<ArrivingItem>& items) override { lists.push_back(items); }
    void ApplyStatus(const StatusMessage& m) override { statuses.push_back(m); }
    void ApplyGold(int64_t gold) override { golds.push_back(gold); }
    void ApplyWeight(uint16_t w, uint16_t m) override { weights.push_back({w, m}); }
    void ApplyItemName(const ItemNameMessage& m) override { names.push_back(m); }
    std::vector<std::vector<ArrivingItem>> lists;
    std::vector<StatusMessage> statuses;
    std::vector<int64_t> golds;
    std::vector<std::pair<uint16_t, uint16_t>> weights;
    std::vector<ItemNameMessage> names;
};

class InventoryMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { SetInventoryMessageTarget(&target); }
    void TearDown() override {
        SetInventoryMessageTarget(nullptr);
        VRKPacket::ResetPayloadCipher();
        Global::GetInstance().ClearItemInfo();
    }
    InventoryRecordingTarget target;
};

void PutItem(VRKPacket& p, uint16_t type, uint32_t id, uint16_t key, int64_t quantity, int32_t charges,
             std::array<uint8_t, 3> use) {
    p.Put16(type).Put32(id).Put16(key).Put64(static_cast<uint64_t>(quantity)).Put32(static_cast<uint32_t>(charges));
    for (uint8_t b : use) p.Put8(b);
}

TEST_F(InventoryMessagesTest, TheItemListIsDecipheredAndItemsWithIdZeroAreDropped) {
    const std::array<uint8_t, 32> key{1, 2, 3};
    const std::array<uint8_t, 8> iv{9, 8, 7};
    ASSERT_TRUE(VRKPacket::SetPayloadCipher(key, iv));
    VRKPacket plain;
    plain.Put16(invmsg::kItemList).Put16(2);
    PutItem(plain, 241, 0, 5, 1, 0, {5, 0, 0});
    PutItem(plain, 300, 77, 40623, -2, 9, {3, 1, 2});
    std::vector<uint8_t> bytes = plain.Bytes();
    ASSERT_TRUE(VRKPacket::ApplyPayloadCipher(key, iv, bytes.data() + 2, bytes.size() - 2));
    VRKPacket packet(bytes.data(), bytes.size());
    packet.SetPosition(2);
    HandleItemList(packet);
    ASSERT_EQ(target.lists.size(), 1u);
    ASSERT_EQ(target.lists[0].size(), 1u);
    const ArrivingItem& a = target.lists[0][0];
    EXPECT_EQ(a.type, 300);
    EXPECT_EQ(a.id, 77u);
    EXPECT_EQ(a.layoutKey, 40623);
    EXPECT_EQ(a.quantity, -2);
    EXPECT_EQ(a.charges, 9);
    EXPECT_EQ((std::array<uint8_t, 3>{a.use[0], a.use[1], a.use[2]}), (std::array<uint8_t, 3>{3, 1, 2}));
}

TEST_F(InventoryMessagesTest, ShortMessagesCallNoSetter) {
    struct Case {
        const char* name;
        void (*handler)(VRKPacket&);
        std::vector<uint8_t> body;
    };
    const std::vector<Case> cases = {
        {"gold", &HandleGold, {0, 0, 0, 0, 0, 0, 1}},
        {"weight", &HandleWeight, {0, 0, 0, 5, 0, 0, 0}},
        {"name", &HandleItemName, {0, 0, 0, 0, 7, 0, 3, 'a', 'b', 'c', 0, 0, 0}},
        {"status", &HandleStatus, std::vector<uint8_t>(79, 1)},
    };
    for (const Case& c : cases) {
        VRKPacket p(c.body.data(), c.body.size());
        EXPECT_THROW(c.handler(p), VRKPacketException) << c.name;
    }
    // Three items announced, the bytes of one.
    VRKPacket list;
    list.Put16(3);
    PutItem(list, 1, 2, 3, 4, 5, {0, 0, 0});
    EXPECT_THROW(DecodeItemList(list), VRKPacketException);
    EXPECT_TRUE(target.golds.empty());
    EXPECT_TRUE(target.weights.empty());
    EXPECT_TRUE(target.names.empty());
    EXPECT_TRUE(target.statuses.empty());
}

TEST_F(InventoryMessagesTest, StatusCarriesTheArmourPairBeforeTheAttributes) {
    VRKPacket p;
    p.Put32(100).Put32(120).Put16(30).Put16(40).Put32(1).Put32(2).Put16(17).Put16(15);
    for (int i = 1; i <= 7; ++i) p.Put16(10 + i);
    p.Put16(4);
    for (int i = 1; i <= 7; ++i) p.Put16(20 + i);
    p.Put16(12).Put16(3).Put16(55).Put16(200).Put16(0xFFFE).Put16(130).Put16(45).Put16(6).Put16(7).Put32(8).Put32(9);
    HandleStatus(p);
    ASSERT_EQ(target.statuses.size(), 1u);
    const StatusMessage& m = target.statuses[0];
    EXPECT_EQ(m.experience, (uint64_t(1) << 32) | 2u);
    EXPECT_EQ(m.armour, 17);
    EXPECT_EQ(m.armourBase, 15);
    EXPECT_EQ(m.attributeCurrent[3], 14);
    EXPECT_EQ(m.attributeBase[6], 27);
    EXPECT_EQ(m.weight, 55);
    EXPECT_EQ(m.weightMax, 200);
    EXPECT_EQ(m.alignment, -2);
    EXPECT_EQ(m.interactionPoints2, 9u);
}

TEST_F(InventoryMessagesTest, WeightKeepsTheLow16BitsAndGoldIsSigned) {
    VRKPacket w;
    w.Put32(0x00012345).Put32(0xFFFF0400);
    HandleWeight(w);
    VRKPacket g;
    g.Put64(static_cast<uint64_t>(-5));
    HandleGold(g);
    ASSERT_EQ(target.weights.size(), 1u);
    EXPECT_EQ(target.weights[0], (std::pair<uint16_t, uint16_t>{0x2345, 0x0400}));
    EXPECT_EQ(target.golds, std::vector<int64_t>{-5});
}

VRKPacket ItemInfo(uint8_t status, const std::vector<std::pair<int8_t, int32_t>>& bonuses, bool cut = false) {
    VRKPacket p;
    p.Put8(status);
    if (status != 0) return p;
    p.Put16(5).PutBytes("Blade", 5);
    p.Put32(0x00AABBCC).Put16(1).Put16(2).Put8(3).Put16(4).Put16(5).Put16(6);
    p.Put32(7).Put32(8).Put32(900).Put16(9).Put16(10).Put16(11).Put16(12).Put16(13);
    p.Put16(static_cast<uint16_t>(bonuses.size() + (cut ? 1 : 0)));
    for (auto [kind, value] : bonuses) p.Put8(static_cast<uint8_t>(kind)).Put32(0).Put32(static_cast<uint32_t>(value));
    return p;
}

TEST_F(InventoryMessagesTest, ItemInformationFillsTheRecordAndKeepsTheAskedId) {
    Global& g = Global::GetInstance();
    g.ClearItemInfo();
    g.SetItemInfoId(4242);
    g.SetItemInfoFlag(1);
    VRKPacket p = ItemInfo(0, {{3, 1}, {1, 2}, {3, 4}, {-1, 5}});
    HandleItemInfo(p);
    g.Lock();
    const ItemInfoData& d = g.GetItemInfo();
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.name, "Blade");
    EXPECT_EQ(d.colour, 0x00AABBCCu);
    EXPECT_EQ(d.flagByte, 3);
    EXPECT_EQ(d.attackDelay, 900);
    EXPECT_EQ(d.skillRequirement, 9);
    EXPECT_EQ(d.requirement5, 13);
    EXPECT_EQ(d.objectId, 4242u);
    EXPECT_EQ(d.askedFromList, 1);
    std::vector<std::pair<int, int>> order;
    for (const ItemInfoBonus& b : d.bonuses) order.push_back({b.kind, b.value});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 4}, {3, 1}, {1, 2}, {-1, 5}}));
    g.Unlock();
}

TEST_F(InventoryMessagesTest, ARefusedOrCutAnswerLeavesTheRecordNotValid) {
    for (bool cut : {false, true}) {
        Global& g = Global::GetInstance();
        VRKPacket ok = ItemInfo(0, {{2, 1}});
        HandleItemInfo(ok);
        VRKPacket next = cut ? ItemInfo(0, {{2, 1}}, true) : ItemInfo(1, {});
        if (cut)
            EXPECT_THROW(HandleItemInfo(next), VRKPacketException);
        else
            HandleItemInfo(next);
        g.Lock();
        EXPECT_FALSE(g.GetItemInfo().valid) << cut;
        EXPECT_TRUE(g.GetItemInfo().bonuses.empty()) << cut;
        g.Unlock();
    }
}

}  // namespace
