// The inventory window: the requests of its opening, its hotkey's pause, its refresh thread, the
// grid following the carried items (also while one of them is dragged), equipping and unequipping
// by drag, the saved grid layout, the hover name's single request, the status texts and the
// turning figure.
#include "Interface/items/V3_InvDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <list>

#include <chrono>
#include <thread>
#include <vector>

#include "Interface/chat/V3_ChatLogDlg.h"
#include "core/Clock.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "core/SaveGame.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ThreadWakeUps.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"

namespace {

class InventorySizedSprite : public CV2Sprite {
public:
    InventorySizedSprite(uint16_t w, uint16_t h) : w_(w), h_(h) {}
    uint16_t GetWidth() const override { return w_; }
    uint16_t GetHeight() const override { return h_; }

private:
    uint16_t w_, h_;
};

// Waits for a condition that another thread brings about; false after five seconds.
template <typename F>
bool Eventually(F condition) {
    for (int i = 0; i < 3000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class InventoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        SetUiClock(&clock);
        // No click before: a press of a case (a lifted item put back in its zone) would be a
        // double click, which takes the equipment off.
        UiClick::Clear();
        window.SetIconSource([this](uint16_t type) -> CV2Sprite* { return type == 999 ? nullptr : &cell; });
        Reset();
    }
    void TearDown() override {
        Reset();
        window.SetIconSource({});
        SetUiClock(nullptr);
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    void Reset() {
        if (window.IsVisible()) window.Toggle();
        window.JoinRefreshThreads();
        window.SetRefreshInterval(V3_InvDlg::kRefreshIntervalMs);
        UiDrag::End();
        window.ClearAll();
        SaveGame::GetInstance().ClearLists();
        sent.clear();
    }
    size_t Count(uint16_t id) { return comm.Count(id); }
    ArrivingItem Item(uint32_t id, uint16_t key, uint16_t type = 100) {
        ArrivingItem a;
        a.id = id;
        a.layoutKey = key;
        a.type = type;
        a.quantity = 1;
        return a;
    }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_InvDlg& window = V3_InvDlg::GetInstance();
    ManualClock clock{100000};
    InventorySizedSprite cell{26, 26};
};

TEST_F(InventoryWindowTest, OpeningAsksForTheItemListThenTheStatusAndClosingStopsTheRefresh) {
    window.Toggle();
    EXPECT_TRUE(window.IsVisible());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (nettest::Sent{156, {}}));
    EXPECT_EQ(sent[1], (nettest::Sent{43, {}}));
    EXPECT_TRUE(window.RefreshThreadRunning());
    window.Toggle();
    EXPECT_FALSE(window.IsVisible());
    EXPECT_FALSE(window.RefreshThreadRunning());
    EXPECT_TRUE(Eventually([&] { return window.LiveRefreshThreads() == 0; }));
    EXPECT_EQ(Count(154), 0u) << "closed within the interval: no item list request";
}

TEST_F(InventoryWindowTest, ATabOpensItsWindowAndHidesTheInventoryATabWithoutOneDoesNothing) {
    std::vector<int> opened;
    // Every tab's action is the process's: only these three have one here, whatever a suite
    // before installed (the options module gives each tab its window).
    for (int tab = 1; tab <= 9; ++tab) V3_InvDlg::SetTabAction(tab, {});
    for (int tab : {1, 3, 9}) V3_InvDlg::SetTabAction(tab, [&opened, tab] { opened.push_back(tab); });
    struct Case {
        int tab;
        bool opens;
    };
    for (const Case c : {Case{3, true}, Case{2, false}, Case{4, false}, Case{9, true}, Case{1, true}}) {
        window.Toggle();
        opened.clear();
        window.TabButton(c.tab).GetEvent()->LeftClicked();
        EXPECT_EQ(opened, c.opens ? std::vector<int>{c.tab} : std::vector<int>{}) << c.tab;
        EXPECT_EQ(window.IsVisible(), !c.opens) << c.tab;
        if (window.IsVisible()) window.Toggle();
    }
    for (int tab : {1, 3, 9}) V3_InvDlg::SetTabAction(tab, {});
}

TEST_F(InventoryWindowTest, TheRefreshThreadIsNamedWhileTheWindowIsOpen) {
    window.Toggle();
    EXPECT_TRUE(Eventually([] { return ThreadWakeUps("inv-refresh") >= 0; }));
    window.Toggle();
    EXPECT_TRUE(Eventually([&] { return window.LiveRefreshThreads() == 0; }));
    EXPECT_TRUE(Eventually([] { return ThreadWakeUps("inv-refresh") == -1; })) << "the thread has left";
}

TEST_F(InventoryWindowTest, CloseAndReopenLeaveOneRefreshThread) {
    window.Toggle();
    window.Toggle();
    window.Toggle();
    EXPECT_TRUE(Eventually([&] { return window.LiveRefreshThreads() == 1; }));
    // Hiding by the close button keeps the thread; the next opening starts none.
    window.Hide();
    window.Toggle();
    EXPECT_TRUE(window.RefreshThreadRunning());
    EXPECT_TRUE(Eventually([&] { return window.LiveRefreshThreads() == 1; }));
}

TEST_F(InventoryWindowTest, TheRefreshThreadAsksForTheItemListEachIntervalUntilClosed) {
    window.SetRefreshInterval(1);
    window.Toggle();
    EXPECT_TRUE(Eventually([&] { return Count(154) >= 2; }));
    window.Toggle();
    EXPECT_TRUE(Eventually([&] { return window.LiveRefreshThreads() == 0; }));
    const size_t after = Count(154);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Count(154), after);
}

TEST_F(InventoryWindowTest, TheHotkeyOpensHidesAndThenWaitsHalfASecond) {
    window.OnHotkey();
    EXPECT_TRUE(window.IsVisible());
    clock.Advance(100);
    window.OnHotkey();
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.RefreshThreadRunning()) << "the hotkey's hide leaves the refresh running";
    clock.Advance(100);
    window.OnHotkey();
    EXPECT_FALSE(window.IsVisible()) << "within 500 ms of the opening";
    clock.Advance(301);
    window.OnHotkey();
    EXPECT_TRUE(window.IsVisible());
}

TEST_F(InventoryWindowTest, MergedItemsGetControlsAndUnnamedOnesAreAskedForOnce) {
    window.ApplyItemList({Item(5, 1), Item(6, 2), Item(7, 3, 999)});
    std::vector<GameUi*> controls;
    window.Grid().GetItems(controls);
    EXPECT_EQ(controls.size(), 2u) << "an item without a picture gets no control";
    EXPECT_EQ(Count(59), 3u);
    EXPECT_EQ(sent[0], (nettest::Sent{59, {0, 0, 0, 0, 5}}));
}

TEST_F(InventoryWindowTest, DraggingAnItemOutPlaysTheSoundOfItsType) {
    std::vector<uint16_t> played;
    window.SetDragSound([&](uint16_t type) { played.push_back(type); });
    window.ApplyItemList({Item(5, 1, 300), Item(6, 2, 301)});
    ItemEntry* item = InventoryItemList::Instance().FindById(6);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->control, nullptr);
    std::list<GridPlacement> placed;
    window.Grid().CopyItemsTo(placed);
    const auto at =
        std::find_if(placed.begin(), placed.end(), [&](const GridPlacement& g) { return g.item == item->control; });
    ASSERT_NE(at, placed.end());
    const UIRect grid = window.Grid().GetRect();
    const int32_t pitch = 29;  // cells of 26 pixels with a gap of 3
    window.Grid().BeginItemDrag({grid.left + at->column * pitch + 2, grid.top + at->row * pitch + 2});
    ASSERT_EQ(UiDrag::GetItem(), item->control);
    EXPECT_EQ(played, std::vector<uint16_t>{301});
    UiDrag::End();
    played.clear();
    window.Grid().BeginItemDrag({-50, -50});  // on no item: no drag, no sound
    EXPECT_TRUE(played.empty());
    window.SetDragSound({});
}

TEST_F(InventoryWindowTest, AnItemThatLeavesWhileDraggedEndsTheDrag) {
    window.ApplyItemList({Item(5, 1), Item(6, 2)});
    ItemEntry* leaving = InventoryItemList::Instance().FindById(6);
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(leaving->control, nullptr);
    UiDrag::Begin(leaving->control, window.Grid().GetEvent(), &window.Grid(), {0, 0});
    MouseCursor::Instance().SetCursor(&cell, 0, 0, false, nullptr);  // the dragged item's picture
    window.ApplyItemList({Item(5, 1)});
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), nullptr) << "the hand no longer shows the item";
    std::vector<GameUi*> controls;
    window.Grid().GetItems(controls);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(static_cast<ItemUI*>(controls[0])->GetItem()->objectId, 5u);
}

// The zone of an equipment slot.
DropZoneUI& ZoneOf(V3_InvDlg& window, int slot) {
    for (int i = 0; i < V3_InvDlg::kZoneCount; ++i)
        if (V3_InvDlg::kZoneSlots[size_t(i)] == slot) return window.Zone(i);
    return window.Zone(0);
}

class EquipmentTest : public InventoryWindowTest {
protected:
    void SetUp() override {
        InventoryWindowTest::SetUp();
        window.SetDragSound([](uint16_t) {});
    }
    void TearDown() override {
        window.SetDragSound({});
        InventoryWindowTest::TearDown();
    }
    ItemEntry* Equip(int slot, uint32_t id) {
        auto e = std::make_unique<ItemEntry>();
        e->objectId = id;
        e->count = 1;
        e->name = "Helm";
        e->icon = &cell;
        ItemEntry* raw = e.get();
        window.ApplyEquipment([&](ItemSlots& slots) { slots[size_t(slot)] = std::move(e); });
        return raw;
    }
    // Lifts the item a zone shows, as a press on it does.
    void Lift(int slot) {
        DropZoneUI& zone = ZoneOf(window, slot);
        ASSERT_NE(zone.GetItem(), nullptr);
        const UIRect r = zone.GetItem()->GetRect();
        zone.BeginItemDrag({r.left + 1, r.top + 1});
        ASSERT_NE(UiDrag::GetItem(), nullptr);
    }
    UIPoint CellPoint(int32_t column, int32_t row) {
        const UIRect grid = window.Grid().GetRect();
        return {grid.left + column * 29 + 13, grid.top + row * 29 + 13};  // a cell's centre
    }
};

TEST_F(EquipmentTest, AGridItemDroppedOnAZoneIsAskedForAndOnlyAStackStaysInTheGrid) {
    struct Case {
        int64_t quantity;
        bool staysInGrid;
    };
    for (const Case c : {Case{5, true}, Case{1, false}}) {
        SCOPED_TRACE(c.quantity);
        Reset();
        ArrivingItem a = Item(5, 1);
        a.quantity = c.quantity;
        window.ApplyItemList({a});
        ItemEntry* item = InventoryItemList::Instance().FindById(5);
        ASSERT_NE(item->control, nullptr);
        sent.clear();
        window.Grid().BeginItemDrag(CellPoint(0, 0));
        ASSERT_EQ(UiDrag::GetItem(), item->control);
        ZoneOf(window, 0).DropDragged({0, 0});
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{21, {0, 0, 0, 5}}}));
        EXPECT_EQ(UiDrag::GetItem(), nullptr);
        EXPECT_EQ(ZoneOf(window, 0).GetItem(), nullptr) << "the zone waits for the server";
        if (c.staysInGrid) {
            ASSERT_NE(item->control, nullptr);
            EXPECT_EQ(window.Grid().CellAt(0, 0).item, item->control);
        } else {
            EXPECT_EQ(item->control, nullptr);
            EXPECT_EQ(window.Grid().CellAt(0, 0).item, nullptr);
            // Still carried by the next list: it comes back.
            window.ApplyItemList({a});
            ASSERT_NE(item->control, nullptr);
            EXPECT_EQ(window.Grid().CellAt(0, 0).item, item->control);
        }
    }
}

TEST_F(EquipmentTest, AnItemOfAnotherWindowDroppedOnAZoneGoesBackAndIsNotWorn) {
    class TakesItsOwn : public EventVisitor {
    public:
        bool Dropped() override { return true; }
    } chestEvent;
    GridUI chest(&chestEvent);
    chest.Setup(4, 4, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    chest.SetLayout(0, 0, 20, 10, 10, 146, 126, nullptr, nullptr);
    ItemEntry stored;
    stored.objectId = 7001;
    stored.count = 1;
    stored.icon = &cell;
    ItemUI control;
    control.SetItem(&stored);
    control.SetIconFromItem();
    UiDrag::Begin(&control, chest.GetEvent(), &chest, {10 + 13, 10 + 13});
    ZoneOf(window, 0).DropDragged({0, 0});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(chest.CellAt(0, 0).item, &control) << "back in its own grid";
    chest.RemoveItem(&control);
}

TEST_F(EquipmentTest, AnEquippedItemMovedOntoAnotherZoneSendsNothingAndGoesBack) {
    ItemEntry* helm = Equip(3, 70);
    ItemEntry* ring = Equip(11, 71);
    Lift(3);
    ZoneOf(window, 11).DropDragged({0, 0});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    ASSERT_NE(helm->control, nullptr);
    EXPECT_EQ(ZoneOf(window, 3).GetItem(), helm->control);
    EXPECT_EQ(ZoneOf(window, 11).GetItem(), ring->control);
    EXPECT_EQ(EquippedItems::Instance().Get(3), helm);
}

TEST_F(EquipmentTest, AnEquippedItemDroppedOnTheGridIsUnequippedOnceAndCarriedFirst) {
    window.ApplyItemList({Item(5, 1)});
    ItemEntry* helm = Equip(3, 70);
    sent.clear();
    Lift(3);
    GameUi* lifted = UiDrag::GetItem();
    window.Grid().DropDraggedItem(CellPoint(3, 2), true);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{22, {3}}}));
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(EquippedItems::Instance().Get(3), nullptr);
    EXPECT_EQ(ZoneOf(window, 3).GetItem(), nullptr);
    const std::vector<ItemEntry*> carried = InventoryItemList::Instance().Items();
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0], helm);
    EXPECT_EQ(helm->control, lifted);
    EXPECT_EQ(window.Grid().CellAt(3, 2).item, lifted);
}

TEST_F(EquipmentTest, NewEquipmentOrAReloadWhileAnEquippedItemIsLiftedEndsItsDrag) {
    struct Case {
        const char* what;
        std::function<void(V3_InvDlg&)> change;
    };
    const Case cases[] = {
        {"equipment message",
         [](V3_InvDlg& w) {
             w.ApplyEquipment([](ItemSlots& slots) {
                 slots[3] = std::make_unique<ItemEntry>();
                 slots[3]->objectId = 72;
             });
         }},
        {"reload", [](V3_InvDlg& w) { w.ClearAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equip(3, 70);
        Lift(3);
        c.change(window);
        // The lifted control showed the record that was replaced: it must not stay in the hand.
        EXPECT_EQ(UiDrag::GetItem(), nullptr);
        Reset();
    }
}

TEST_F(EquipmentTest, AnEquippedItemCannotBeDroppedOrJunkedAndGoesBackToItsZone) {
    const std::pair<int, int> cases[] = {{InventoryActions::kModeDrop, 505}, {InventoryActions::kModeJunk, 506}};
    for (const auto& [mode, text] : cases) {
        SCOPED_TRACE(mode);
        ItemEntry* helm = Equip(3, 70);
        V3_ChatLogDlg::GetInstance().Hide();
        V3_ChatLogDlg::GetInstance().Clear();
        DeleteAllScreenCopies();
        Lift(3);
        window.DropOrJunkDragged(mode);
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(UiDrag::GetItem(), nullptr);
        ASSERT_NE(helm->control, nullptr);
        EXPECT_EQ(ZoneOf(window, 3).GetItem(), helm->control);
        const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().text, LocalizedTextTable::Get(text));
        // The refusal is a line of the chat log only, even with the log hidden.
        EXPECT_EQ(ChatScreenCopies().GetCount(), 0);
        Reset();
    }
    V3_ChatLogDlg::GetInstance().Clear();
    DeleteAllScreenCopies();
}

TEST_F(EquipmentTest, ADoubleClickOnAnEquippedItemUnequipsItAndItStaysUntilTheServerAnswers) {
    ItemEntry* helm = Equip(3, 70);
    ZoneOf(window, 3).GetEvent()->LeftDoubleClicked();  // nothing lifted: nothing happens
    EXPECT_TRUE(sent.empty());
    Lift(3);
    ZoneOf(window, 3).GetEvent()->LeftDoubleClicked();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{22, {3}}}));
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    ASSERT_NE(helm->control, nullptr);
    EXPECT_EQ(ZoneOf(window, 3).GetItem(), helm->control);
}

TEST_F(InventoryWindowTest, TheSavedLayoutPlacesTheFirstOfAKeyWhereItsAreaIsFree) {
    SaveGame& save = SaveGame::GetInstance();
    save.AddInventoryGridRecord({40, 100, 2, 1});
    save.AddInventoryGridRecord({40, 100, 4, 4});  // the same key again
    save.AddInventoryGridRecord({41, 100, 2, 1});  // the cell is taken
    save.AddInventoryGridRecord({42, 100, 0, 3});
    save.AddInventoryGridRecord({44, 100, 0, V3_InvDlg::kMaxSavedRow});  // past the rows kept
    save.AddInventoryGridRecord({45, 100, 8, 0});                        // past the last column
    save.AddInventoryGridRecord({46, 100, -1, 0});
    window.RestoreGridLayout();
    EXPECT_LT(window.Grid().RowCount(), 100);
    EXPECT_EQ(InventoryItemList::Instance().GetCount(), 2);
    // The arriving item of key 40 takes over the placeholder's cell; key 42 is not carried.
    window.ApplyItemList({Item(900, 40), Item(901, 43)});
    ItemEntry* placed = InventoryItemList::Instance().FindById(900);
    ASSERT_NE(placed, nullptr);
    const GridPlacement cell = window.Grid().CellAt(2, 1);
    EXPECT_EQ(cell.item, placed->control);
    EXPECT_EQ(window.Grid().CellAt(0, 3).item, nullptr);
    EXPECT_EQ(InventoryItemList::Instance().GetCount(), 2);
    save.ClearLists();
    window.StoreGridLayout();
    ASSERT_EQ(save.InventoryGridRecordCount(), 2u);
    EXPECT_EQ(save.GetInventoryGridRecord(0)->layoutKey, 40u);
    EXPECT_EQ(save.GetInventoryGridRecord(0)->column, 2);
    EXPECT_EQ(save.GetInventoryGridRecord(0)->row, 1);
}

TEST_F(InventoryWindowTest, HoveringAnUnnamedItemAsksForItsNameOnce) {
    window.ApplyItemList({Item(5, 1)});
    sent.clear();
    const UIRect grid = window.Grid().GetRect();
    const UIPoint over{grid.left + 3, grid.top + 3};  // the first cell
    ASSERT_NE(window.ItemAt(over), nullptr);
    EXPECT_FALSE(window.HoverName(over));
    window.HoverName(over);  // the blank name stands until the answer
    EXPECT_EQ(Count(59), 1u);
    window.SetItemName(5, "Bread", 0x00FFFF);
    EXPECT_TRUE(window.HoverName(over));
    EXPECT_EQ(Count(59), 1u);
    EXPECT_FALSE(window.HoverName({0, 0}));
}

TEST_F(InventoryWindowTest, ColoursCompareTheCurrentValueWithItsBase) {
    struct Case {
        uint32_t base, current, colour;
    };
    for (const Case& c : {Case{10, 12, 0x00FF00}, Case{12, 10, 0x0000FF}, Case{7, 7, 0x7BA5CF}})
        EXPECT_EQ(V3_InvDlg::ColourByBase(c.base, c.current), c.colour) << c.base << " " << c.current;
    EXPECT_EQ(V3_InvDlg::FormatPair(-3, 40), "-3 / 40");
}

TEST_F(InventoryWindowTest, TheStatusTextsShowAttributesOneToSixButFourAndTheArmourPair) {
    VRKPlayer& p = VRKPlayer::Instance();
    for (int a = 1; a <= 7; ++a) {
        VRKPlayer::Set(p.m_attributeCurrent[size_t(a)], 10 * a);
        VRKPlayer::Set(p.m_attributeBase[size_t(a)], 10 * a);
    }
    VRKPlayer::Set(p.m_armorCurrent, 33);
    VRKPlayer::Set(p.m_armorBase, 30);
    VRKPlayer::Set(p.m_weight, 12);
    VRKPlayer::Set(p.m_weightMax, 150);
    VRKPlayer::Set(p.m_gold, int64_t(1234567));
    window.Refresh();
    const std::vector<std::string> expected = {"10", "20", "30", "50", "60", "12/150", "33"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ShownText(window.StatusText(i)), expected[size_t(i)]) << i;
    EXPECT_EQ(ShownText(window.GoldText()), "1 234 567");
    VRKPlayer::Set(p.m_gold, int64_t(0));
}

TEST(InventoryFigureTest, TheFigureTurnsOneStepEachEightDrawsPerRateAndRestsTwiceAtEachEnd) {
    const std::vector<int> order = {2, 1, 4, 7, 8};
    for (int factor : {1, 2}) {
        SCOPED_TRACE(factor);
        // Runs of one direction: (direction, draws).
        std::vector<std::pair<int, int>> runs;
        for (int i = 0; i < 40 * (8 * factor + 1); ++i) {
            V3_InvDlg::StepFigure(factor);
            const int d = V3_InvDlg::FigureDirection();
            if (runs.empty() || runs.back().first != d)
                runs.push_back({d, 1});
            else
                ++runs.back().second;
        }
        ASSERT_GT(runs.size(), 10u);
        const int period = 8 * factor + 1;
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            const auto [d, draws] = runs[i];
            const bool end = d == order.front() || d == order.back();
            EXPECT_EQ(draws, end ? 2 * period : period) << "run " << i << " direction " << d;
            const auto at = [&](int dir) { return std::find(order.begin(), order.end(), dir) - order.begin(); };
            EXPECT_EQ(std::abs(at(d) - at(runs[i - 1].first)), 1) << "one position at a time";
        }
    }
}

}  // namespace
