// The equipment message (19): the 14 records fill or empty their wire slots, the slots the message
// never names keep what they hold, each item takes the inventory's icon, and a message cut short
// leaves every slot as it was.
#include "Interface/items/EquipmentMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"
#include "tests/Interface/RecordingComm.h"

namespace {

class EquipmentMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        V3_InvDlg::GetInstance().SetIconSource([this](uint16_t) -> CV2Sprite* { return &icon; });
        for (auto& slot : EquippedItems::Instance().Slots()) slot.reset();
    }
    void TearDown() override {
        for (auto& slot : EquippedItems::Instance().Slots()) slot.reset();
        V3_InvDlg::GetInstance().SetIconSource({});
    }
    // The flag, then one record per wire slot: ids 100 + the record's place, record 3 empty.
    static VRKPacket WholeEquipment() {
        VRKPacket p;
        p.Put8(1);
        for (size_t i = 0; i < 14; ++i) {
            const uint32_t id = (i == 3) ? 0 : static_cast<uint32_t>(100 + i);  // wire record 3 is slot 4
            p.Put32(id).Put16(7).Put16(8).Put16(0xFFFF).Put32(9).Put16(2).PutBytes("ab").Put32(10);
        }
        p.SetPosition(0);
        return p;
    }
    RecordingComm comm;
    CV2Sprite icon;
};

TEST_F(EquipmentMessagesTest, EquipmentFillsAndEmptiesWireSlotsOnly) {
    ItemSlots& slots = EquippedItems::Instance().Slots();
    slots[5] = std::make_unique<ItemEntry>();
    slots[5]->objectId = 55;
    slots[3] = std::make_unique<ItemEntry>();
    slots[4] = std::make_unique<ItemEntry>();
    VRKPacket p = WholeEquipment();
    HandleEquipment(p);
    EXPECT_EQ(slots[4], nullptr);
    ASSERT_NE(slots[5], nullptr);
    EXPECT_EQ(slots[5]->objectId, 55u);
    EXPECT_EQ(slots[10], nullptr);
    EXPECT_EQ(slots[13], nullptr);
    ASSERT_NE(slots[16], nullptr);
    EXPECT_EQ(slots[16]->objectId, 113u);
    EXPECT_EQ(slots[1]->objectId, 112u);
    const ItemEntry& e = *slots[0];
    EXPECT_EQ(e.gridColumn, -1);
    EXPECT_EQ(e.iconId, 7);
    EXPECT_EQ(e.layoutKey, 8);
    EXPECT_EQ(e.count, 0xFFFF);
    EXPECT_EQ(e.charges, 9);
    EXPECT_EQ(e.name, "ab");
    EXPECT_EQ(e.unusedValue, 10u);
    EXPECT_EQ(e.icon, &icon) << "the inventory's icon of the item";
}

TEST_F(EquipmentMessagesTest, AMessageCutShortLeavesEverySlotAsItWas) {
    ItemSlots& slots = EquippedItems::Instance().Slots();
    slots[0] = std::make_unique<ItemEntry>();
    slots[0]->objectId = 77;
    const std::vector<uint8_t> bytes = WholeEquipment().Bytes();
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        VRKPacket p(bytes.data(), cut);
        EXPECT_THROW(HandleEquipment(p), VRKPacketException) << cut;
        ASSERT_NE(slots[0], nullptr) << cut;
        EXPECT_EQ(slots[0]->objectId, 77u) << cut;
        for (size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], nullptr) << cut << " slot " << i;
    }
}

}  // namespace
