// The messages about the own character's items and values: each decodes whole before it changes
// anything; the item list is deciphered first and drops items with id 0; the status, gold and
// weight reach the own character's values; item names go to the window of their kind; the item
// information keeps its bonuses in descending kind order, later equal kinds first.
#include "Interface/items/InventoryMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Interface/items/V3_InvDlg.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/KeptPlace.h"
#include "tests/Interface/RecordingComm.h"
#include "world/VRKPlayer.h"

namespace {

class InventoryMessageCell : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

// What reached the windows above the items family.
struct InventoryHookCalls {
    int statuses = 0;
    int sheetWeights = 0;
    int chestWeights = 0;
    std::vector<ItemNameMessage> names;
};

class InventoryMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        inventory.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        inventory.ClearAll();
        InventoryMessageHooks h;
        h.statusApplied = [this] { ++calls.statuses; };
        h.sheetWeight = [this] {
            ++calls.sheetWeights;
            return sheetShown;
        };
        h.chestWeight = [this] { ++calls.chestWeights; };
        h.otherKindName = [this](const ItemNameMessage& m) { calls.names.push_back(m); };
        SetInventoryMessageHooks(std::move(h));
    }
    void TearDown() override {
        SetInventoryMessageHooks({});
        if (inventory.IsVisible()) inventory.Toggle();
        inventory.JoinRefreshThreads();
        inventory.ClearAll();
        inventory.SetIconSource({});
        VRKPacket::ResetPayloadCipher();
        Global::GetInstance().ClearItemInfo();
    }
    static std::vector<ItemEntry*> Carried() {
        std::vector<ItemEntry*> out;
        for (ItemEntry* e : InventoryItemList::Instance().Items())
            if (e->objectId != 0) out.push_back(e);
        return out;
    }
    // The inventory's weight text (the sixth of its status texts).
    std::string WeightShown() {
        StaticTextUI& text = inventory.StatusText(5);
        return text.GetLabel() ? text.GetLabel()->GetText() : "";
    }
    void Carry(uint32_t id) {
        ArrivingItem a;
        a.id = id;
        a.layoutKey = 1;
        a.type = 100;
        a.quantity = 1;
        inventory.ApplyItemList({a});
    }

    RecordingComm comm;
    InventoryMessageCell cell;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    KeptPlace inventoryPlace{inventory};  // the messages open it in the view
    InventoryHookCalls calls;
    bool sheetShown = false;
};

void PutCarriedItem(VRKPacket& p, uint16_t type, uint32_t id, uint16_t key, int64_t quantity, int32_t charges,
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
    PutCarriedItem(plain, 241, 0, 5, 1, 0, {5, 0, 0});
    PutCarriedItem(plain, 300, 77, 40623, -2, 9, {3, 1, 2});
    std::vector<uint8_t> bytes = plain.Bytes();
    ASSERT_TRUE(VRKPacket::ApplyPayloadCipher(key, iv, bytes.data() + 2, bytes.size() - 2));
    VRKPacket packet(bytes.data(), bytes.size());
    packet.SetPosition(2);
    HandleItemList(packet);
    const std::vector<ItemEntry*> carried = Carried();
    ASSERT_EQ(carried.size(), 1u);
    const ItemEntry& a = *carried[0];
    EXPECT_EQ(a.iconId, 300);
    EXPECT_EQ(a.objectId, 77u);
    EXPECT_EQ(a.layoutKey, 40623);
    EXPECT_EQ(a.count, -2);
    EXPECT_EQ(a.charges, 9);
    EXPECT_EQ((std::array<uint8_t, 3>{a.state[0], a.state[1], a.state[2]}), (std::array<uint8_t, 3>{3, 1, 2}));
}

TEST_F(InventoryMessagesTest, ShortMessagesChangeNothing) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_gold, 11);
    VRKPlayer::Set(p.m_weight, 12);
    VRKPlayer::Set(p.m_health, 13);
    Carry(7);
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
    PutCarriedItem(list, 1, 2, 3, 4, 5, {0, 0, 0});
    EXPECT_THROW(HandleItemList(list), VRKPacketException);
    EXPECT_EQ(VRKPlayer::Get(p.m_gold), 11);
    EXPECT_EQ(VRKPlayer::Get(p.m_weight), 12);
    EXPECT_EQ(VRKPlayer::Get(p.m_health), 13u);
    ASSERT_EQ(Carried().size(), 1u);
    EXPECT_EQ(Carried()[0]->objectId, 7u);
    EXPECT_TRUE(Carried()[0]->name.empty());
    EXPECT_EQ(calls.statuses + calls.sheetWeights + calls.chestWeights, 0);
    EXPECT_TRUE(calls.names.empty());
}

TEST_F(InventoryMessagesTest, StatusCarriesTheArmourPairBeforeTheAttributes) {
    VRKPacket p;
    p.Put32(100).Put32(120).Put16(30).Put16(40).Put32(1).Put32(2).Put16(17).Put16(15);
    for (int i = 1; i <= 7; ++i) p.Put16(10 + i);
    p.Put16(4);
    for (int i = 1; i <= 7; ++i) p.Put16(20 + i);
    p.Put16(12).Put16(3).Put16(55).Put16(200).Put16(0xFFFE).Put16(130).Put16(45).Put16(6).Put16(7).Put32(8).Put32(9);
    HandleStatus(p);
    const VRKPlayer& v = VRKPlayer::Instance();
    EXPECT_EQ(VRKPlayer::Get(v.m_health), 100u);
    EXPECT_EQ(VRKPlayer::Get(v.m_manaMax), 40u);
    EXPECT_EQ(VRKPlayer::Get(v.m_experience), int64_t((uint64_t(1) << 32) | 2u));
    EXPECT_EQ(VRKPlayer::Get(v.m_armorCurrent), 17u);
    EXPECT_EQ(VRKPlayer::Get(v.m_armorBase), 15u);
    EXPECT_EQ(VRKPlayer::Get(v.m_attributeCurrent[4]), 14) << "the attributes count from 1";
    EXPECT_EQ(VRKPlayer::Get(v.m_attributeBase[7]), 27);
    EXPECT_EQ(VRKPlayer::Get(v.m_freeStatPoints), 4);
    EXPECT_EQ(VRKPlayer::Get(v.m_weight), 55);
    EXPECT_EQ(VRKPlayer::Get(v.m_weightMax), 200);
    EXPECT_EQ(VRKPlayer::Get(v.m_alignment), -2);
    EXPECT_EQ(VRKPlayer::Get(v.m_interactionPoints2), 9);
    EXPECT_EQ(calls.statuses, 1) << "the character sheet is told";
}

TEST_F(InventoryMessagesTest, WeightKeepsTheLow16BitsAndGoldIsSigned) {
    VRKPacket w;
    w.Put32(0x00012345).Put32(0xFFFF0400);
    HandleWeight(w);
    VRKPacket g;
    g.Put64(static_cast<uint64_t>(-5));
    HandleGold(g);
    const VRKPlayer& v = VRKPlayer::Instance();
    EXPECT_EQ(VRKPlayer::Get(v.m_weight), 0x2345);
    EXPECT_EQ(VRKPlayer::Get(v.m_weightMax), 0x0400);
    EXPECT_EQ(VRKPlayer::Get(v.m_gold), -5);
    EXPECT_EQ(calls.sheetWeights, 1);
    EXPECT_EQ(calls.chestWeights, 1) << "the chests show the weight too";
}

// The shown inventory writes the weight in its own text unless the character sheet showed it.
TEST_F(InventoryMessagesTest, TheInventoryShowsTheWeightOnlyWhenTheCharacterSheetDidNot) {
    inventory.Toggle();
    ASSERT_TRUE(inventory.IsVisible());
    for (bool sheet : {true, false}) {
        SCOPED_TRACE(sheet);
        sheetShown = sheet;
        VRKPlayer::Set(VRKPlayer::Instance().m_weight, 0);
        inventory.UpdateWeightText();
        const std::string before = WeightShown();
        VRKPacket w;
        w.Put32(321).Put32(654);
        HandleWeight(w);
        EXPECT_EQ(WeightShown(), sheet ? before : "321/654");
    }
}

VRKPacket ItemNameBody(uint8_t kind, uint32_t id, const std::string& name) {
    VRKPacket p;
    p.Put8(kind).Put32(id).Put16(uint16_t(name.size())).PutBytes(name).Put32(0x00112233);
    p.SetPosition(0);
    return p;
}

// Kind 0 names a carried item, 2 and 3 belong to the trade window, every other kind goes to the
// windows above (the chests).
TEST_F(InventoryMessagesTest, ItemNamesGoToTheWindowOfTheirKind) {
    struct Case {
        uint8_t kind;
        bool carried, above;
    };
    const Case cases[] = {{0, true, false}, {2, false, false}, {3, false, false}, {1, false, true}, {9, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Carry(40);
        calls.names.clear();
        VRKPacket p = ItemNameBody(c.kind, 40, "Lamp");
        HandleItemName(p);
        ASSERT_EQ(Carried().size(), 1u);
        EXPECT_EQ(Carried()[0]->name, c.carried ? "Lamp" : "");
        if (c.carried) {
            EXPECT_EQ(Carried()[0]->textColour, 0x00112233u);
        }
        ASSERT_EQ(calls.names.size(), c.above ? 1u : 0u);
        if (c.above) {
            EXPECT_EQ(calls.names[0].kind, c.kind);
            EXPECT_EQ(calls.names[0].id, 40u);
            EXPECT_EQ(calls.names[0].name, "Lamp");
        }
        inventory.ClearAll();
    }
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
