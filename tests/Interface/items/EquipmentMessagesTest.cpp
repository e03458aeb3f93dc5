// The equipment message (19): the 14 records fill or empty their wire slots, the slots the message
// never names keep what they hold, each item takes the inventory's icon, the flag byte is the own
// character's ranged attack, and a record cut short leaves the slots before it updated.
#include "Interface/items/EquipmentMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"
#include "world/VRKPlayer.h"
#include "tests/Interface/RecordingComm.h"

namespace {

class EquipmentMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        V3_InvDlg::GetInstance().SetIconSource([this](uint16_t) -> CV2Sprite* { return &icon; });
        EmptyEquipment();
    }
    void TearDown() override {
        EmptyEquipment();
        V3_InvDlg::GetInstance().SetIconSource({});
    }
    // Through the window, as a character switch empties it: its zones let go of the items first.
    static void EmptyEquipment() {
        V3_InvDlg::GetInstance().ApplyEquipment([](ItemSlots& slots) {
            for (auto& slot : slots) slot.reset();
        });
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

// A record cut short leaves the records before it applied and every other slot as it was; the
// message still fails as a short one.
TEST_F(EquipmentMessagesTest, ARecordCutShortLeavesTheEarlierSlotsUpdated) {
    ItemSlots& slots = EquippedItems::Instance().Slots();
    const std::vector<uint8_t> bytes = WholeEquipment().Bytes();
    constexpr size_t kRecord = 22;
    ASSERT_EQ(bytes.size(), 1 + 14 * kRecord);
    for (size_t cut = 0; cut < bytes.size(); cut += 5) {
        V3_InvDlg::GetInstance().ApplyEquipment([](ItemSlots& all) {
            for (auto& slot : all) {
                slot = std::make_unique<ItemEntry>();
                slot->objectId = 77;
            }
        });
        VRKPacket p(bytes.data(), cut);
        EXPECT_THROW(HandleEquipment(p), VRKPacketException) << cut;
        const size_t whole = cut == 0 ? 0 : (cut - 1) / kRecord;  // records read in full
        for (size_t i = 0; i < 14; ++i) {
            const auto& entry = slots[size_t(equipmsg::kEquipmentWireSlots[i])];
            if (i < whole && i == 3) {
                EXPECT_EQ(entry, nullptr) << cut << " record " << i << " emptied its slot";
            } else {
                ASSERT_NE(entry, nullptr) << cut << " record " << i;
                EXPECT_EQ(entry->objectId, i < whole ? 100 + i : 77u) << cut << " record " << i;
            }
        }
        for (int untouched : {5, 10, 13}) EXPECT_EQ(slots[size_t(untouched)]->objectId, 77u) << cut;
    }
}

// The flag byte says whether the own character attacks from range: the message keeps it for the
// cursor and the world actions, and a later message without it clears it.
TEST_F(EquipmentMessagesTest, TheFlagByteSetsTheRangedAttack) {
    VRKPlayer& player = VRKPlayer::Instance();
    for (uint8_t flag : {1, 0, 1}) {
        VRKPacket p = WholeEquipment();
        std::vector<uint8_t> bytes = p.Bytes();
        bytes[0] = flag;
        VRKPacket q(bytes.data(), bytes.size());
        HandleEquipment(q);
        EXPECT_EQ(VRKPlayer::Get(player.m_rangedAttack), flag);
    }
    std::vector<uint8_t> bytes = WholeEquipment().Bytes();
    bytes[0] = 0;
    VRKPacket cutInFirstRecord(bytes.data(), 3);
    EXPECT_THROW(HandleEquipment(cutInFirstRecord), VRKPacketException);
    EXPECT_EQ(VRKPlayer::Get(player.m_rangedAttack), 0) << "the flag comes before the records";
    VRKPlayer::Set(player.m_rangedAttack, 0);
}

}  // namespace
