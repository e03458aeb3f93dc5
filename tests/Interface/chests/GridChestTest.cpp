// The three grid chests (personal, account, guild), each test run over all three: the merge of
// the contents into the grid, the remembered layout, put and take with and without the quantity
// prompt, the double click, the keys, the hover name, the carried weight's chest and the modal
// prompt in front of the window.
#include "Interface/chests/GridChestDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>

#include <string>
#include <vector>

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "input/Mouse.h"
#include "core/SaveGame.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

std::string Tooltip(StaticTextUI& t) { return t.GetTooltipLabel() ? t.GetTooltipLabel()->GetText() : std::string(); }

// What each chest must send and where it keeps its layout, written out independently of the code.
struct GridChestMember {
    const char* name;
    GridChestDlg& (*window)();
    uint16_t put, take;
    uint8_t kind;
    bool hoverAsksOnce;  // false: a hovered item without a name is asked for at every frame
    void (SaveGame::*add)(const GridLayoutRecord&);
    size_t (SaveGame::*count)() const;
    std::optional<GridLayoutRecord> (SaveGame::*get)(size_t) const;
};
const GridChestMember kMembers[] = {
    {"personal", []() -> GridChestDlg& { return V3_ChestDlg::GetInstance(); }, 107, 108, 1, false,
     &SaveGame::AddChestGridRecord, &SaveGame::ChestGridRecordCount, &SaveGame::GetChestGridRecord},
    {"account", []() -> GridChestDlg& { return V3_AccountChestDlg::GetInstance(); }, 304, 305, 6, false,
     &SaveGame::AddAccountChestGridRecord, &SaveGame::AccountChestGridRecordCount,
     &SaveGame::GetAccountChestGridRecord},
    {"guild", []() -> GridChestDlg& { return V3_GuildChestDlg::GetInstance(); }, 137, 138, 4, true,
     &SaveGame::AddGuildChestGridRecord, &SaveGame::GuildChestGridRecordCount, &SaveGame::GetGuildChestGridRecord},
};

std::vector<uint8_t> ItemRequest(uint32_t id, uint64_t quantity) {
    std::vector<uint8_t> b;
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(id >> s));
    for (int s = 56; s >= 0; s -= 8) b.push_back(uint8_t(quantity >> s));
    return b;
}
std::vector<uint8_t> NameRequest(uint8_t kind, uint32_t id) {
    return {kind, uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
}

ArrivingItem GridChestItem(uint32_t id, uint16_t key, int64_t quantity = 1, uint16_t type = 100) {
    ArrivingItem a;
    a.id = id;
    a.layoutKey = key;
    a.type = type;
    a.quantity = quantity;
    return a;
}

class GridChestTest : public ::testing::TestWithParam<GridChestMember> {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        SetUiClock(&clock);
        Global::GetInstance().SetViewSize(0, 0);  // no view yet: the stored places are taken as they are
        inventory.SetIconSource([this](uint16_t type) -> CV2Sprite* { return type == 200 ? &big : &cell; });
        Reset();
    }
    void TearDown() override {
        Reset();
        inventory.SetIconSource({});
        SetUiClock(nullptr);
        Global::GetInstance().SetViewSize(0, 0);
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Reset() {
        V3_AskValueSldDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
        UiDrag::End();
        for (size_t i = 0; i < chests::Count(); ++i) {
            chests::At(i).ClearItems();
            chests::At(i).Window().Hide();
        }
        inventory.ClearAll();
        SaveGame::GetInstance().ClearLists();
        sent.clear();
    }
    GridChestDlg& Chest() { return GetParam().window(); }
    // The cell of an item's control in the chest grid.
    GridCell CellOf(uint32_t id) {
        for (const GridPlacement& p : Chest().Grid().Placements())
            if (auto* c = dynamic_cast<ItemUI*>(p.item); c && c->GetItem() && c->GetItem()->objectId == id)
                return {p.column, p.row};
        return {-1, -1};
    }
    ItemEntry* Record(uint32_t id) {
        for (ItemEntry* e : Chest().Items())
            if (e->objectId == id) return e;
        return nullptr;
    }
    // A point inside a cell of a grid.
    static UIPoint PointAt(GridUI& grid, GridCell c) {
        const UIRect r = grid.GetRect();
        return {r.left + c.column * 29 + 13, r.top + c.row * 29 + 13};
    }
    // Picks up the inventory item with the id, as a press on its cell does.
    ItemUI* LiftFromInventory(uint32_t id) {
        for (const GridPlacement& p : inventory.Grid().Placements()) {
            auto* c = dynamic_cast<ItemUI*>(p.item);
            if (!c || !c->GetItem() || c->GetItem()->objectId != id) continue;
            inventory.Grid().BeginItemDrag(PointAt(inventory.Grid(), {p.column, p.row}));
            return c;
        }
        return nullptr;
    }
    std::vector<nettest::Sent> Sent(uint16_t id) {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : sent)
            if (s.id == id) out.push_back(s);
        return out;
    }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    ManualClock clock{100000};
    SizedSprite cell{26, 26};
    SizedSprite big{55, 55};  // two cells by two
};

// ---- merge ----

TEST_P(GridChestTest, ItemsThatStayKeepTheirCellsAndControlsWhateverTheOrderAndQuantity) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(1, 10), GridChestItem(2, 11), GridChestItem(3, 12, 4)}, 3, 40);
    const GridCell one = CellOf(1), two = CellOf(2), three = CellOf(3);
    ItemUI* control = Record(3)->control;
    ASSERT_NE(control, nullptr);
    chest.SetItems({GridChestItem(3, 12, 9), GridChestItem(2, 11), GridChestItem(1, 10)}, 3, 40);
    EXPECT_EQ(CellOf(1), one);
    EXPECT_EQ(CellOf(2), two);
    EXPECT_EQ(CellOf(3), three);
    EXPECT_EQ(Record(3)->control, control) << "the quantity change keeps the control";
    EXPECT_EQ(Record(3)->count, 9);
    EXPECT_EQ(Sent(59).size(), 3u) << "names are asked for the new items only";
    for (const nettest::Sent& s : Sent(59)) EXPECT_EQ(s.payload[0], GetParam().kind);

    chest.SetItems({GridChestItem(3, 12, 9), GridChestItem(1, 10)}, 2, 40);
    EXPECT_EQ(Record(2), nullptr);
    EXPECT_EQ(CellOf(2), (GridCell{-1, -1})) << "a missing item leaves the grid";
    EXPECT_EQ(chest.Items().size(), 2u);

    // A received id 0 would claim every placeholder: it is dropped.
    chest.SetItems({GridChestItem(0, 12), GridChestItem(3, 12, 9), GridChestItem(1, 10)}, 2, 40);
    EXPECT_EQ(chest.Items().size(), 2u);
}

TEST_P(GridChestTest, PlaceholdersAreClaimedByLayoutKeyOnceAndTheRestGo) {
    GridChestDlg& chest = Chest();
    SaveGame& save = SaveGame::GetInstance();
    (save.*GetParam().add)({20, 100, 5, 3});  // claimed by an item of another type
    (save.*GetParam().add)({21, 100, 8, 0});  // claimed by the first of two items of its key
    (save.*GetParam().add)({22, 100, 2, 2});  // claimed by nothing
    chest.RestoreGridLayout();
    ASSERT_EQ(chest.Items().size(), 3u);

    ArrivingItem other = GridChestItem(7, 20, 1, 200);
    chest.SetItems({GridChestItem(8, 21), GridChestItem(9, 21), other}, 0, 0);
    EXPECT_EQ(CellOf(7), (GridCell{5, 3}));
    EXPECT_EQ(Record(7)->iconId, 200) << "the placeholder takes the new type";
    EXPECT_EQ(Record(7)->control->GetRect().Width(), 55) << "and shows its icon";
    EXPECT_EQ(CellOf(8), (GridCell{8, 0}));
    EXPECT_EQ(CellOf(9), (GridCell{0, 0})) << "the second item of the key goes to the first free area";
    EXPECT_EQ(chest.Items().size(), 3u) << "the unclaimed placeholder is gone";
    for (const GridPlacement& p : chest.Grid().Placements())
        EXPECT_NE(static_cast<ItemUI*>(p.item)->GetItem()->objectId, 0u);
}

TEST_P(GridChestTest, ADraggedPlaceholderThatTakesAnotherTypeStaysOnThePointer) {
    GridChestDlg& chest = Chest();
    (SaveGame::GetInstance().*GetParam().add)({20, 100, 5, 3});
    chest.RestoreGridLayout();
    ASSERT_EQ(chest.Items().size(), 1u);
    chest.Grid().BeginItemDrag(PointAt(chest.Grid(), {5, 3}));
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ASSERT_NE(control, nullptr);

    chest.SetItems({GridChestItem(7, 20, 1, 200)}, 0, 0);
    ASSERT_EQ(Record(7), control->GetItem());
    EXPECT_EQ(UiDrag::GetItem(), control);
    EXPECT_EQ(CellOf(7), (GridCell{-1, -1})) << "the grid does not take back what the pointer holds";
    EXPECT_EQ(control->GetRect().Width(), 55) << "the new icon shows on the pointer";

    // Dropped, it lies in the grid once: a second placement would be deleted twice with the grid.
    chest.Grid().DropDraggedItem(PointAt(chest.Grid(), {1, 1}), true);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_NE(CellOf(7), (GridCell{-1, -1})) << "dropped, it lies in the grid";
    const auto& placements = chest.Grid().Placements();
    EXPECT_EQ(std::count_if(placements.begin(), placements.end(),
                            [control](const GridPlacement& p) { return p.item == control; }),
              1);
}

TEST_P(GridChestTest, AnItemDraggedOutOfTheChestThatVanishesEndsTheDrag) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(1, 10), GridChestItem(2, 11)}, 0, 0);
    chest.Grid().BeginItemDrag(PointAt(chest.Grid(), CellOf(2)));
    ASSERT_NE(UiDrag::GetItem(), nullptr);
    chest.SetItems({GridChestItem(1, 10), GridChestItem(2, 11, 3)}, 0, 0);
    EXPECT_EQ(UiDrag::GetItem(), Record(2)->control) << "a kept item stays in the drag";
    chest.SetItems({GridChestItem(1, 10)}, 0, 0);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(UiDrag::GetEvent(), nullptr);
}

TEST_P(GridChestTest, TheCountersShowBothValuesWithTheirSignsAndTheWeight) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, 12);
    VRKPlayer::Set(p.m_weightMax, 300);
    Chest().SetItems({}, -5, 80);
    EXPECT_EQ(ShownText(Chest().CounterText()), "-5/80");
    EXPECT_EQ(Tooltip(Chest().CounterText()), "-5 / 80");
    EXPECT_EQ(ShownText(Chest().WeightText()), "12/300");
    EXPECT_EQ(Tooltip(Chest().WeightText()), "12/300");
}

TEST_P(GridChestTest, NamesAttachByIdAndAreCutTo255Characters) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(1, 10, 3)}, 0, 0);
    EXPECT_FALSE(chest.SetItemName(99, "nobody", 0));
    EXPECT_TRUE(chest.SetItemName(1, std::string(300, 'a'), 0x123456));
    EXPECT_EQ(Record(1)->name, std::string(255, 'a'));
    EXPECT_EQ(Record(1)->textColour, 0x123456u);
    EXPECT_NE(Record(1)->control->GetLabel().find("aaa"), std::string::npos);
}

TEST_P(GridChestTest, ClearItemsEmptiesTheListAndTheGrid) {
    Chest().SetItems({GridChestItem(1, 10), GridChestItem(2, 11)}, 0, 0);
    Chest().ClearItems();
    EXPECT_TRUE(Chest().Items().empty());
    EXPECT_TRUE(Chest().Grid().Placements().empty());
}

// ---- remembered layout ----

TEST_P(GridChestTest, TheLayoutIsStoredAndRestoredWithDuplicatesCollisionsAndFarRowsDropped) {
    GridChestDlg& chest = Chest();
    SaveGame& save = SaveGame::GetInstance();
    const GridChestMember& m = GetParam();
    (save.*m.add)({30, 100, 3, 1});
    (save.*m.add)({30, 100, 6, 6});                         // the key again: dropped
    (save.*m.add)({31, 100, 3, 1});                         // the same cell: dropped
    (save.*m.add)({32, 200, 10, 4});                        // two by two at the right edge
    (save.*m.add)({33, 100, 11, 0});                        // the last column
    (save.*m.add)({34, 100, 12, 0});                        // past the last column: dropped
    (save.*m.add)({35, 100, 0, gridlayout::kMaxSavedRow});  // past the rows kept: dropped
    (save.*m.add)({36, 100, -1, 2});                        // a negative column: dropped
    chest.RestoreGridLayout();
    EXPECT_EQ(chest.Items().size(), 3u);

    save.ClearLists();
    chest.StoreGridLayout();
    std::vector<std::vector<int64_t>> stored;
    for (size_t i = 0; i < (save.*m.count)(); ++i) {
        const auto r = (save.*m.get)(i);
        stored.push_back({r->layoutKey, r->itemType, r->column, r->row});
    }
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::vector<int64_t>>{{30, 100, 3, 1}, {32, 200, 10, 4}, {33, 100, 11, 0}}));

    // Round trip through a fresh restore: the same cells.
    chest.ClearItems();
    chest.RestoreGridLayout();
    save.ClearLists();
    chest.StoreGridLayout();
    EXPECT_EQ((save.*m.count)(), 3u);
}

TEST_P(GridChestTest, SavingTheCharacterStoresEachChestInItsOwnList) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(1, 40), GridChestItem(2, 41)}, 0, 0);
    SaveGame& save = SaveGame::GetInstance();
    save.ClearLists();
    chest.StoreGridLayout();
    EXPECT_EQ((save.*GetParam().count)(), 2u);
    size_t others = save.ChestGridRecordCount() + save.AccountChestGridRecordCount() +
                    save.GuildChestGridRecordCount() + save.InventoryGridRecordCount();
    EXPECT_EQ(others, 2u) << "no other list changed";
}

// ---- put and take ----

TEST_P(GridChestTest, PutsAndTakesSendAtOnceForOneAndAskForMore) {
    const GridChestMember& m = GetParam();
    GridChestDlg& chest = Chest();
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    struct Case {
        const char* what;
        int64_t stack;
        bool take;
    };
    const Case cases[] = {{"put 1", 1, false}, {"put 5", 5, false}, {"take 1", 1, true}, {"take 5", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        chest.Toggle();
        uint32_t id = 0;
        if (c.take) {
            chest.SetItems({GridChestItem(70, 1, c.stack)}, 0, 0);
            id = 70;
            chest.StartTransfer(Record(70)->control, GridChestDlg::kTakeMode);
        } else {
            inventory.ApplyItemList({GridChestItem(80, 1, c.stack)});
            id = 80;
            ItemUI* lifted = LiftFromInventory(80);
            ASSERT_NE(lifted, nullptr);
            chest.Grid().DropDraggedItem(PointAt(chest.Grid(), {2, 2}), true);
            EXPECT_EQ(UiDrag::GetItem(), nullptr) << "the item went back to the inventory";
            EXPECT_EQ(chest.Grid().Placements().size(), 0u) << "the chest grid did not take it";
        }
        const uint16_t request = c.take ? m.take : m.put;
        sent.clear();
        if (c.stack == 1) {
            EXPECT_FALSE(prompt.IsVisible());
            continue;
        }
        ASSERT_TRUE(prompt.IsVisible());
        EXPECT_EQ(prompt.GetMode(), c.take ? 0 : 1);
        EXPECT_EQ(prompt.GetMaximum(), c.stack);
        EXPECT_EQ(prompt.GetOwner(), &chest);
        const UIPoint corner = chest.Position();
        EXPECT_EQ(prompt.GetRect().left, corner.x + (c.take ? 98 : 184));
        EXPECT_EQ(prompt.GetRect().top, corner.y + (c.take ? 129 : 126));
        EXPECT_EQ(chest.PendingItemId(), id);
        // The answers: cancel and 0 send nothing, 3 sends 3, another mode nothing.
        clock.Advance(600);
        prompt.Cancel();
        EXPECT_FALSE(prompt.IsVisible());
        chest.OnAskValueSldResult(true, prompt.GetMode(), nullptr, 0);
        chest.OnAskValueSldResult(true, 7, nullptr, 3);
        EXPECT_TRUE(sent.empty());
        chest.OnAskValueSldResult(true, c.take ? 0 : 1, nullptr, 3);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (nettest::Sent{request, ItemRequest(id, 3)}));
    }
}

TEST_P(GridChestTest, SingleItemsAreSentWithQuantityOne) {
    const GridChestMember& m = GetParam();
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(70, 1, 1)}, 0, 0);
    inventory.ApplyItemList({GridChestItem(80, 1, 1)});
    sent.clear();
    chest.StartTransfer(Record(70)->control, GridChestDlg::kTakeMode);
    LiftFromInventory(80);
    chest.Grid().DropDraggedItem(PointAt(chest.Grid(), {2, 2}), true);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{m.take, ItemRequest(70, 1)}, {m.put, ItemRequest(80, 1)}}));
}

TEST_P(GridChestTest, StacksBelowOneAndOtherElementsAreRefused) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(70, 1, 0)}, 0, 0);
    inventory.ApplyItemList({GridChestItem(80, 1, -2)});
    sent.clear();
    EXPECT_FALSE(chest.StartTransfer(Record(70)->control, GridChestDlg::kTakeMode));
    LiftFromInventory(80);
    chest.Grid().DropDraggedItem(PointAt(chest.Grid(), {2, 2}), true);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());

    // A dragged element that is not an item is refused.
    UiDrag::End();
    GraphUI plain;
    UiDrag::Begin(&plain, EmptyEvent::Instance(), nullptr, {0, 0});
    EXPECT_FALSE(chest.Grid().GetEvent()->Dropped());
    UiDrag::End();
    EXPECT_TRUE(sent.empty());
}

TEST_P(GridChestTest, AChestItemDroppedOnTheChestMovesThereAndSendsNothing) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(70, 1, 5)}, 0, 0);
    sent.clear();
    chest.Grid().BeginItemDrag(PointAt(chest.Grid(), CellOf(70)));
    chest.Grid().DropDraggedItem(PointAt(chest.Grid(), {6, 4}), true);
    EXPECT_EQ(CellOf(70), (GridCell{6, 4}));
    EXPECT_TRUE(sent.empty());
}

TEST_P(GridChestTest, ADoubleClickTakesTheWholeStackWithoutPrompt) {
    GridChestDlg& chest = Chest();
    chest.SetItems({GridChestItem(70, 1, 12)}, 0, 0);
    sent.clear();
    const UIPoint at = PointAt(chest.Grid(), CellOf(70));
    chest.Grid().BeginItemDrag(at);
    chest.Grid().OnItemDoubleClick(at);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{GetParam().take, ItemRequest(70, 12)}}));
    EXPECT_FALSE(V3_AskValueSldDlg::GetInstance().IsVisible());
    EXPECT_EQ(CellOf(70), (GridCell{0, 0})) << "the item is back in its cell";
}

// ---- window ----

TEST_P(GridChestTest, ToggleOpensAtTheStoredPlaceWithRequest154AndClosesWithout) {
    GridChestDlg& chest = Chest();
    WindowLayout::Instance().SetChestPos(40, 30);
    chest.Toggle();
    EXPECT_TRUE(chest.IsVisible());
    EXPECT_EQ(chest.Position().x, 40);
    EXPECT_EQ(chest.GetRect(), UIRect(40, 30, 820, 480));
    EXPECT_EQ(inventory.Grid().GetRect().left, 40 + 482) << "the borrowed grid stands in the chest";
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{154, {}}}));
    chest.Toggle();
    EXPECT_FALSE(chest.IsVisible());
    EXPECT_EQ(sent.size(), 1u);
}

// The title-bar move: only with customizable interfaces; the window follows the pointer, stops at
// the view's edges, takes the borrowed inventory grid along, and the place is stored for all three
// grid chests.
TEST_P(GridChestTest, AMoveFollowsThePointerStopsAtTheViewAndIsStored) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("grid_chest_gui_" + std::to_string(::getpid()) + ".ini")).string();
    WindowLayout& layout = WindowLayout::Instance();
    layout.UseFile([file] { return file; });
    CharacterOptions& options = CharacterOptions::Instance();
    const auto customizable = options.GetCustomizableInterfaces();
    Global::GetInstance().SetViewSize(1024, 768);
    GridChestDlg& chest = Chest();
    layout.SetChestPos(100, 100);
    chest.Toggle();

    options.SetCustomizableInterfaces(0);
    chest.BeginMove({300, 300});
    Mouse::SetPosition(350, 330);
    chest.EndMove();
    EXPECT_EQ(chest.Position(), (UIPoint{100, 100})) << "no move without customizable interfaces";

    options.SetCustomizableInterfaces(1);
    struct Case {
        int32_t dx, dy;
        UIPoint at;
    };
    const Case cases[] = {{5000, 5000, {1024 - 780, 768 - 450}}, {-5000, -5000, {0, 0}}, {10, 20, {10, 20}}};
    for (const Case& c : cases) {
        const int32_t storedBefore = layout.GetChestX();
        chest.BeginMove({300, 300});
        Mouse::SetPosition(300 + c.dx, 300 + c.dy);
        chest.Draw(nullptr);
        EXPECT_EQ(chest.GetRect().left, c.at.x) << "the window follows while moving";
        EXPECT_EQ(layout.GetChestX(), storedBefore) << "stored only at the end";
        chest.EndMove();
        EXPECT_EQ(chest.Position(), c.at) << c.dx;
        EXPECT_EQ((UIPoint{layout.GetChestX(), layout.GetChestY()}), c.at);
        EXPECT_EQ(chest.GetRect(), UIRect(c.at.x, c.at.y, c.at.x + 780, c.at.y + 450));
        EXPECT_EQ(inventory.Grid().GetRect().left, c.at.x + 482);
        EXPECT_EQ(inventory.Grid().GetRect().top, c.at.y + 127);
    }
    chest.Hide();
    // Every grid chest opens where the last move left one.
    for (size_t i = 0; i < std::size(kMembers); ++i) {
        GridChestDlg& other = kMembers[i].window();
        other.Toggle();
        EXPECT_EQ(other.Position(), (UIPoint{10, 20})) << kMembers[i].name;
        other.Hide();
    }
    options.SetCustomizableInterfaces(customizable);
    layout.UseFile(nullptr);
    std::filesystem::remove(file);
}

TEST_P(GridChestTest, EscapeHidesAndEveryKeyIsHandled) {
    GridChestDlg& chest = Chest();
    chest.Toggle();
    for (uint32_t key : {65u, 13u, 0x10000u | 65u}) {
        EXPECT_TRUE(chest.OnKeyDown(HotKey(key)));
        EXPECT_TRUE(chest.IsVisible());
    }
    EXPECT_TRUE(chest.OnKeyDown(HotKey(27)));
    EXPECT_FALSE(chest.IsVisible());
}

TEST_P(GridChestTest, AnOpenPromptBlocksHideAndShowButAToggleStillSends154) {
    GridChestDlg& chest = Chest();
    chest.Toggle();
    chest.SetItems({GridChestItem(70, 1, 5)}, 0, 0);
    chest.StartTransfer(Record(70)->control, GridChestDlg::kTakeMode);
    ASSERT_TRUE(V3_AskValueSldDlg::GetInstance().IsVisible());
    chest.Hide();
    EXPECT_TRUE(chest.IsVisible()) << "hide waits for the prompt";
    chest.OnKeyDown(HotKey(27));
    EXPECT_TRUE(chest.IsVisible());
    clock.Advance(600);
    V3_AskValueSldDlg::GetInstance().Cancel();
    chest.Hide();
    EXPECT_FALSE(chest.IsVisible());

    chest.StartTransfer(Record(70)->control, GridChestDlg::kTakeMode);
    sent.clear();
    chest.Toggle();
    EXPECT_FALSE(chest.IsVisible()) << "shown only without a modal box";
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{154, {}}}));
}

TEST_P(GridChestTest, HoverAsksForAMissingNameWithTheChestsKindInEitherGrid) {
    GridChestDlg& chest = Chest();
    chest.Toggle();
    chest.SetItems({GridChestItem(70, 1, 5)}, 0, 0);
    inventory.ApplyItemList({GridChestItem(80, 1, 2)});
    sent.clear();
    const UIPoint overChest = PointAt(chest.Grid(), CellOf(70));
    GridCell inventoryCell{-1, -1};
    for (const GridPlacement& p : inventory.Grid().Placements()) inventoryCell = {p.column, p.row};
    const UIPoint overInventory = PointAt(inventory.Grid(), inventoryCell);
    const int frames = 3;
    EXPECT_FALSE(chest.HoverName(overChest)) << "nothing to show before the name comes";
    EXPECT_FALSE(chest.HoverName(overInventory));
    for (int frame = 1; frame < frames; ++frame) {
        chest.HoverName(overChest);
        chest.HoverName(overInventory);
    }
    const uint8_t kind = GetParam().kind;
    std::vector<nettest::Sent> expected;
    for (int frame = 0; frame < (GetParam().hoverAsksOnce ? 1 : frames); ++frame) {
        expected.push_back({59, NameRequest(kind, 70)});
        expected.push_back({59, NameRequest(kind, 80)});
    }
    EXPECT_EQ(sent, expected) << "the chest's kind for the inventory's item too";
    chest.SetItemName(70, "Lantern", 0xFF);
    sent.clear();
    EXPECT_TRUE(chest.HoverName(overChest));
    EXPECT_NE(ShownText(inventory.NameLabel()).find("Lantern"), std::string::npos);
    EXPECT_TRUE(sent.empty()) << "a named item is not asked for";
}

void PrintTo(const GridChestMember& m, std::ostream* os) { *os << m.name; }

INSTANTIATE_TEST_SUITE_P(Chests, GridChestTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<GridChestMember>& info) {
                             return std::string(info.param.name);
                         });

// ---- the shared chest messages ----

TEST(ChestWindowTableTest, TheCarriedWeightGoesToTheFirstVisibleChestOnly) {
    VRKPlayer& p = VRKPlayer::Instance();
    GridChestDlg& personal = V3_ChestDlg::GetInstance();
    GridChestDlg& guild = V3_GuildChestDlg::GetInstance();
    VRKPlayer::Set(p.m_weight, 1);
    VRKPlayer::Set(p.m_weightMax, 2);
    personal.UpdateWeightText();
    guild.UpdateWeightText();
    EXPECT_FALSE(chests::UpdateWeightOfFirstVisible());
    personal.Show(false, false);
    guild.Show(false, false);
    VRKPlayer::Set(p.m_weight, 4464);
    VRKPlayer::Set(p.m_weightMax, 500);
    EXPECT_TRUE(chests::UpdateWeightOfFirstVisible());
    EXPECT_EQ(ShownText(personal.WeightText()), "4464/500");
    EXPECT_EQ(ShownText(guild.WeightText()), "1/2");
    personal.Hide();
    EXPECT_TRUE(chests::UpdateWeightOfFirstVisible());
    EXPECT_EQ(ShownText(guild.WeightText()), "4464/500");
    guild.Hide();
}

}  // namespace
