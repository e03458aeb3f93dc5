// The chest messages as the program wires them, from the handler of each id to the real windows:
// the open-or-close and close messages of the six chests, the contents storing the carried weight
// before the window shows it, item names going to the chest of their kind, the carried weight
// (92) reaching only the first visible chest, and the reload: every chest emptied, then the next
// entry putting the remembered layouts back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/chests/ListChestMessages.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/InterfaceModule.h"
#include "app/wiring/Wiring.h"
#include "core/SaveGame.h"
#include "Interface/chests/GridChestMessages.h"
#include "Interface/items/InventoryMessages.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/RecordingComm.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "tests/game/ChestCellSprite.h"

namespace {

std::map<uint16_t, void (*)(VRKPacket&)>& Handlers() {
    static std::map<uint16_t, void (*)(VRKPacket&)> handlers;
    return handlers;
}
void Capture(uint16_t id, void (*handler)(VRKPacket&)) { Handlers()[id] = handler; }

std::string Shown(StaticTextUI& text) { return text.GetLabel() ? text.GetLabel()->GetText() : ""; }

// The six chests in the order the carried weight looks for a visible one.
std::vector<BoxUi*> Windows() {
    return {&V3_ChestDlg::GetInstance(),    &V3_AccountChestDlg::GetInstance(),    &V3_GuildChestDlg::GetInstance(),
            &V3_ChestNewDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(), &V3_GuildChestNewDlg::GetInstance()};
}
std::vector<GridChestDlg*> Grids() {
    return {&V3_ChestDlg::GetInstance(), &V3_AccountChestDlg::GetInstance(), &V3_GuildChestDlg::GetInstance()};
}
std::vector<ListChestDlg*> Lists() {
    return {&V3_ChestNewDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(), &V3_GuildChestNewDlg::GetInstance()};
}

// A grid chest's contents: weight, limit, two counters, then the items (type 100, key = id).
VRKPacket GridContents(uint16_t weight, uint16_t limit, const std::vector<uint32_t>& ids) {
    VRKPacket p;
    p.Put16(weight).Put16(limit).Put32(uint32_t(-3)).Put32(9).Put16(uint16_t(ids.size()));
    for (uint32_t id : ids) p.Put16(100).Put32(id).Put16(uint16_t(id)).Put64(2).Put32(0);
    return p;
}
// A list chest's contents: the same head, then named entries of category 0.
VRKPacket ListContents(uint16_t weight, uint16_t limit, const std::vector<uint32_t>& ids) {
    VRKPacket p;
    p.Put16(weight).Put16(limit).Put32(1).Put32(9).Put16(uint16_t(ids.size()));
    for (uint32_t id : ids) {
        const std::string name = "Item " + std::to_string(id);
        p.Put16(uint16_t(name.size())).PutBytes(name);
        p.Put16(100).Put32(id).Put16(uint16_t(id)).Put64(2).Put32(0).Put32(0);
    }
    return p;
}
VRKPacket Name(uint8_t kind, uint32_t id, const std::string& name) {
    VRKPacket p;
    p.Put8(kind).Put32(id).Put16(uint16_t(name.size())).PutBytes(name).Put32(0x00112233);
    return p;
}

InterfaceModule& Chests() {
    for (InterfaceModule* m : startup::InterfaceModules())
        if (std::string(m->Name()) == "chests") return *m;
    std::abort();
}

class ChestWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        Handlers().clear();
        // The chests' part of the inventory's messages, as the chests family's module gives it.
        Chests().Install(InterfaceModule::Step::kHooks, startup::ProgramModuleServices());
        RegisterInventoryHandlers(&Capture);
        RegisterGridChestHandlers(&Capture);
        RegisterListChestHandlers(&Capture);
        V3_InvDlg::GetInstance().SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        Reset();
    }
    void TearDown() override {
        Reset();
        Chests().Uninstall();
        V3_InvDlg::GetInstance().SetIconSource({});
        SaveGame::GetInstance().ClearLists();
    }
    void Reset() {
        V3_AskValueSldDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
        UiDrag::End();
        chests::ClearAll();
        for (BoxUi* w : Windows()) w->Hide();
        V3_InvDlg::GetInstance().ClearAll();
    }
    // Hands the body to the handler of the id, as the dispatcher does after reading the id.
    void Deliver(uint16_t id, VRKPacket body) {
        ASSERT_TRUE(Handlers().count(id)) << id;
        body.SetPosition(0);
        Handlers()[id](body);
    }
    static std::vector<uint32_t> GridIds(GridChestDlg& chest) {
        std::vector<uint32_t> ids;
        for (ItemEntry* e : chest.Items()) ids.push_back(e->objectId);
        return ids;
    }
    static std::vector<uint32_t> ListIds(ListChestDlg& chest) {
        std::vector<uint32_t> ids;
        for (const ChestListEntry& e : chest.Entries()) ids.push_back(e.itemId);
        return ids;
    }

    RecordingComm comm;
    chesttest::CellSprite cell;
};

TEST_F(ChestWiringTest, EachOpenAndCloseMessageReachesItsOwnWindow) {
    struct Case {
        uint16_t toggle, close;
        size_t window;
    };
    const Case cases[] = {{109, 110, 0}, {306, 307, 1}, {134, 135, 2}, {221, 222, 3}, {309, 310, 4}, {223, 224, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Deliver(c.toggle, {});
        for (size_t i = 0; i < Windows().size(); ++i) EXPECT_EQ(Windows()[i]->IsVisible(), i == c.window) << i;
        Deliver(c.toggle, {});
        EXPECT_FALSE(Windows()[c.window]->IsVisible()) << "a second toggle closes";
        Deliver(c.toggle, {});
        Deliver(c.close, {});
        EXPECT_FALSE(Windows()[c.window]->IsVisible());
    }
    // The grid chests announce each opening; the list chests do not.
    EXPECT_EQ(comm.Count(154), 6u);
}

TEST_F(ChestWiringTest, ContentsStoreTheCarriedWeightFirstAndFillOnlyTheirChest) {
    struct Case {
        uint16_t id;
        size_t window;
        bool list;
    };
    const Case cases[] = {{106, 0, false}, {303, 1, false}, {136, 2, false},
                          {220, 3, true},  {308, 4, true},  {225, 5, true}};
    uint16_t weight = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Reset();
        ++weight;
        Deliver(c.id, c.list ? ListContents(weight, 400, {51, 52}) : GridContents(weight, 400, {51, 52}));
        VRKPlayer& p = VRKPlayer::Instance();
        EXPECT_EQ(VRKPlayer::Get(p.m_weight), weight);
        EXPECT_EQ(VRKPlayer::Get(p.m_weightMax), 400);
        for (size_t i = 0; i < 3; ++i) {
            const bool filled = i == c.window % 3;
            EXPECT_EQ(GridIds(*Grids()[i]),
                      filled && !c.list ? std::vector<uint32_t>({51, 52}) : std::vector<uint32_t>{})
                << "grid " << i;
            EXPECT_EQ(ListIds(*Lists()[i]),
                      filled && c.list ? std::vector<uint32_t>({51, 52}) : std::vector<uint32_t>{})
                << "list " << i;
        }
        StaticTextUI& shown = c.list ? Lists()[c.window - 3]->WeightText() : Grids()[c.window]->WeightText();
        EXPECT_EQ(Shown(shown), std::to_string(weight) + "/400") << "the window shows the weight of its message";
    }
    // A grid chest's counters keep their sign.
    EXPECT_EQ(Shown(V3_ChestDlg::GetInstance().CounterText()), "-3/9");

    // A contents message cut short stores no weight and changes no chest.
    Reset();
    VRKPacket whole = GridContents(77, 400, {61});
    std::vector<uint8_t> bytes = whole.Bytes();
    bytes.pop_back();
    VRKPacket cut(bytes.data(), bytes.size());
    EXPECT_THROW(Deliver(106, cut), VRKPacketException);
    EXPECT_NE(VRKPlayer::Get(VRKPlayer::Instance().m_weight), 77);
    EXPECT_TRUE(V3_ChestDlg::GetInstance().Items().empty());
}

TEST_F(ChestWiringTest, ItemNamesGoToTheChestOfTheirKind) {
    for (GridChestDlg* chest : Grids())
        Deliver(chest == Grids()[0] ? 106 : chest == Grids()[1] ? 303 : 136, GridContents(1, 2, {70}));
    Deliver(59, Name(1, 70, "Personal"));
    Deliver(59, Name(6, 70, "Account"));
    Deliver(59, Name(4, 70, "Guild"));
    Deliver(59, Name(0, 70, "Carried"));  // the inventory's own kind
    Deliver(59, Name(9, 70, "Nobody"));
    const char* expected[] = {"Personal", "Account", "Guild"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(Grids()[i]->Items().size(), 1u);
        EXPECT_EQ(Grids()[i]->Items()[0]->name, expected[i]);
        EXPECT_EQ(Grids()[i]->Items()[0]->textColour, 0x00112233u);
    }
}

// A grid chest asks for the inventory's items it shows with its own kind: the answer of that kind
// names the carried item when the chest holds no item of that id.
TEST_F(ChestWiringTest, AChestKindsNameForACarriedItemNamesTheCarriedItem) {
    ArrivingItem carried;
    carried.id = 80;
    carried.layoutKey = 1;
    carried.type = 100;
    carried.quantity = 1;
    V3_InvDlg::GetInstance().ApplyItemList({carried});
    Deliver(106, GridContents(1, 2, {70}));
    Deliver(59, Name(1, 80, "Lantern"));
    InventoryItemList& list = InventoryItemList::Instance();
    std::vector<std::string> names;
    for (ItemEntry* e : list.Items())
        if (e->objectId == 80) names.push_back(e->name);
    EXPECT_EQ(names, std::vector<std::string>{"Lantern"});
    ASSERT_EQ(Grids()[0]->Items().size(), 1u);
    EXPECT_TRUE(Grids()[0]->Items()[0]->name.empty()) << "the chest's own item keeps waiting for its name";
    Deliver(59, Name(1, 70, "Rope"));
    EXPECT_EQ(Grids()[0]->Items()[0]->name, "Rope");
}

TEST_F(ChestWiringTest, TheCarriedWeightKeepsItsLow16BitsAndReachesTheFirstVisibleChestOnly) {
    for (BoxUi* w : Windows()) {
        if (auto* grid = dynamic_cast<GridChestDlg*>(w)) grid->SetItems({}, 0, 0);
    }
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, 1);
    VRKPlayer::Set(p.m_weightMax, 2);
    for (GridChestDlg* g : Grids()) g->UpdateWeightText();
    for (ListChestDlg* l : Lists()) l->UpdateWeightText();
    V3_AccountChestDlg::GetInstance().Show(false, false);
    V3_GuildChestNewDlg::GetInstance().Show(false, false);
    VRKPacket weight;
    weight.Put32(0x00010064).Put32(0x000201F4);
    Deliver(92, weight);
    EXPECT_EQ(VRKPlayer::Get(p.m_weight), 100);
    EXPECT_EQ(VRKPlayer::Get(p.m_weightMax), 500);
    EXPECT_EQ(Shown(V3_AccountChestDlg::GetInstance().WeightText()), "100/500");
    EXPECT_EQ(Shown(V3_GuildChestNewDlg::GetInstance().WeightText()), "1/2") << "only the first visible chest";
    V3_AccountChestDlg::GetInstance().Hide();
    Deliver(92, weight);
    EXPECT_EQ(Shown(V3_GuildChestNewDlg::GetInstance().WeightText()), "100/500");
}

// What the reload does to the chests: after the character files are saved every chest is emptied;
// at the next entry the grid chests put their remembered layouts back and the list chests show no
// selection.
TEST_F(ChestWiringTest, AReloadEmptiesEveryChestAndTheNextEntryPutsTheLayoutsBack) {
    Deliver(106, GridContents(1, 2, {81, 82}));
    Deliver(136, GridContents(1, 2, {83}));
    Deliver(220, ListContents(1, 2, {84}));
    V3_ChestNewDlg::GetInstance().SelectEntry(0);
    ASSERT_NE(V3_ChestNewDlg::GetInstance().PreviewControl(), nullptr);
    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    for (GridChestDlg* chest : Grids()) chest->StoreGridLayout();
    ASSERT_EQ(save.ChestGridRecordCount(), 2u);
    ASSERT_EQ(save.GuildChestGridRecordCount(), 1u);

    chests::ClearAll();
    for (GridChestDlg* chest : Grids()) EXPECT_TRUE(chest->Items().empty());
    for (ListChestDlg* chest : Lists()) EXPECT_TRUE(chest->Entries().empty());
    EXPECT_EQ(V3_ChestNewDlg::GetInstance().PreviewControl(), nullptr);

    chests::BindAll();
    EXPECT_EQ(V3_ChestDlg::GetInstance().Items().size(), 2u);
    EXPECT_EQ(V3_ChestDlg::GetInstance().Grid().Placements().size(), 2u);
    EXPECT_EQ(V3_GuildChestDlg::GetInstance().Items().size(), 1u);
    EXPECT_TRUE(V3_AccountChestDlg::GetInstance().Items().empty());
    for (ItemEntry* e : V3_ChestDlg::GetInstance().Items()) EXPECT_EQ(e->objectId, 0u) << "placeholders";
    // The first contents after the entry give the placeholders their items in their cells.
    const auto before = V3_ChestDlg::GetInstance().Grid().Placements();
    Deliver(106, GridContents(1, 2, {82, 81}));
    EXPECT_EQ(V3_ChestDlg::GetInstance().Items().size(), 2u);
    for (const GridPlacement& p : V3_ChestDlg::GetInstance().Grid().Placements()) {
        const auto* item = static_cast<ItemUI*>(p.item)->GetItem();
        const bool sameCell = std::any_of(before.begin(), before.end(), [&](const GridPlacement& b) {
            return b.column == p.column && b.row == p.row && b.item == p.item;
        });
        EXPECT_TRUE(sameCell) << item->objectId;
    }
}

}  // namespace
