// The grid chests' messages: each id reaches its own chest, the contents decode whole (weight,
// limit, signed counters, items) before anything changes, and items with id 0 are dropped.
#include "Interface/chests/GridChestMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"
#include "tests/Interface/RecordingComm.h"
#include "world/VRKPlayer.h"

namespace {

class GridChestMessageCell : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

std::vector<GridChestDlg*> GridChestsInOrder() {
    return {&V3_ChestDlg::GetInstance(), &V3_AccountChestDlg::GetInstance(), &V3_GuildChestDlg::GetInstance()};
}

class GridChestMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        V3_InvDlg::GetInstance().SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        for (GridChestDlg* chest : GridChestsInOrder()) places_.push_back(chest->GetRect());
        Reset();
    }
    // A chest the messages open is laid out in the view; each goes back where the case found it.
    void TearDown() override {
        Reset();
        const std::vector<GridChestDlg*> chests = GridChestsInOrder();
        for (size_t i = 0; i < chests.size() && i < places_.size(); ++i)
            chests[i]->MoveTo(places_[i].left, places_[i].top);
        V3_InvDlg::GetInstance().SetIconSource({});
    }
    void Reset() {
        chests::ClearAll();
        for (GridChestDlg* chest : GridChestsInOrder()) chest->Hide();
    }
    // Handles the bytes after the id.
    bool Handle(uint16_t id, const VRKPacket& body) {
        VRKPacket packet;
        packet.Put16(id);
        for (uint8_t b : body.Bytes()) packet.Put8(b);
        packet.SetPosition(2);
        return HandleChestMessage(id, packet);
    }
    // Each chest: shown, and the ids of its items.
    static std::string State() {
        std::string out;
        for (GridChestDlg* chest : GridChestsInOrder()) {
            out += chest->IsVisible() ? "shown" : "hidden";
            for (ItemEntry* e : chest->Items()) out += " " + std::to_string(e->objectId);
            out += ";";
        }
        return out;
    }
    RecordingComm comm;
    GridChestMessageCell cell;
    std::vector<UIRect> places_;
};

VRKPacket GridChestBody(uint16_t weight, uint16_t limit, int32_t first, int32_t second, uint16_t count) {
    VRKPacket p;
    p.Put16(weight).Put16(limit).Put32(uint32_t(first)).Put32(uint32_t(second)).Put16(count);
    return p;
}
void PutGridChestItem(VRKPacket& p, uint16_t type, uint32_t id, uint16_t key, int64_t quantity, int32_t charges) {
    p.Put16(type).Put32(id).Put16(key).Put64(uint64_t(quantity)).Put32(uint32_t(charges));
}

TEST_F(GridChestMessagesTest, EachIdReachesItsChest) {
    struct Case {
        uint16_t id;
        const char* state;
    };
    // In turn: each chest opened and closed by its toggle, closed by its close, filled by its
    // contents (one item, id 5).
    const Case cases[] = {
        {109, "shown;hidden;hidden;"},      {109, "hidden;hidden;hidden;"},      {109, "shown;hidden;hidden;"},
        {110, "hidden;hidden;hidden;"},     {306, "hidden;shown;hidden;"},       {307, "hidden;hidden;hidden;"},
        {134, "hidden;hidden;shown;"},      {135, "hidden;hidden;hidden;"},      {106, "hidden 5;hidden;hidden;"},
        {303, "hidden 5;hidden 5;hidden;"}, {136, "hidden 5;hidden 5;hidden 5;"}};
    for (const Case& c : cases) {
        VRKPacket body = GridChestBody(0, 0, 0, 0, 1);
        PutGridChestItem(body, 1, 5, 1, 1, 0);
        EXPECT_TRUE(Handle(c.id, body)) << c.id;
        EXPECT_EQ(State(), c.state) << c.id;
    }
    EXPECT_FALSE(Handle(108, VRKPacket()));
    EXPECT_EQ(State(), "hidden 5;hidden 5;hidden 5;") << "an id of no grid chest changes none";
}

TEST_F(GridChestMessagesTest, ContentsCarryWeightSignedCountersAndItemsWithoutIdZero) {
    VRKPacket body = GridChestBody(65535, 300, -4, 2000000000, 3);
    PutGridChestItem(body, 12, 0, 7, 1, 0);  // dropped
    PutGridChestItem(body, 300, 0x01020304, 40623, -2, -9);
    PutGridChestItem(body, 5, 99, 1, int64_t(1) << 40, 3);
    VRKPacket copy = body;
    copy.SetPosition(0);
    const ChestContents c = DecodeChestContents(copy);
    EXPECT_EQ(c.weight, 65535);
    EXPECT_EQ(c.weightMax, 300);
    EXPECT_EQ(c.first, -4);
    EXPECT_EQ(c.second, 2000000000);
    ASSERT_TRUE(Handle(303, body));
    const VRKPlayer& p = VRKPlayer::Instance();
    EXPECT_EQ(VRKPlayer::Get(p.m_weight), 65535);
    EXPECT_EQ(VRKPlayer::Get(p.m_weightMax), 300);
    const std::vector<ItemEntry*> items = V3_AccountChestDlg::GetInstance().Items();
    ASSERT_EQ(items.size(), 2u);
    const ItemEntry* first = items[0]->objectId == 99 ? items[1] : items[0];
    const ItemEntry* second = items[0]->objectId == 99 ? items[0] : items[1];
    EXPECT_EQ(first->iconId, 300);
    EXPECT_EQ(first->objectId, 0x01020304u);
    EXPECT_EQ(first->layoutKey, 40623);
    EXPECT_EQ(first->count, -2);
    EXPECT_EQ(first->charges, -9);
    EXPECT_EQ(second->count, int64_t(1) << 40);
}

TEST_F(GridChestMessagesTest, AShortContentsMessageChangesNothing) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, 7);
    VRKPacket full = GridChestBody(1, 2, 3, 4, 2);
    PutGridChestItem(full, 1, 10, 1, 1, 0);
    PutGridChestItem(full, 1, 11, 2, 1, 0);
    const std::vector<uint8_t> bytes = full.Bytes();
    for (size_t cut : {size_t(0), size_t(3), size_t(13), bytes.size() - 1}) {
        VRKPacket body;
        for (size_t i = 0; i < cut; ++i) body.Put8(bytes[i]);
        EXPECT_THROW(Handle(136, body), VRKPacketException) << cut;
    }
    // A count far above what follows is refused before anything is reserved.
    EXPECT_THROW(Handle(106, GridChestBody(0, 0, 0, 0, 65535)), VRKPacketException);
    EXPECT_EQ(VRKPlayer::Get(p.m_weight), 7);
    EXPECT_EQ(State(), "hidden;hidden;hidden;");
}

}  // namespace
