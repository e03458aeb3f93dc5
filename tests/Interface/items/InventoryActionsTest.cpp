// The inventory's item actions: use by kind, the target pick on the character, on a unit and on
// nothing, the drop and junk answers (nothing for 0, cancel or an item that left; the item's
// quantity for more than it holds), letters (in the viewer, made modal) and the chat text of a use.
#include <gtest/gtest.h>

#include "Interface/items/V3_InvDlg.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/world/ObjectServicesFake.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

std::vector<uint8_t> InventoryActionsBe(std::initializer_list<std::pair<uint64_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

class InventoryActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        window.ClearAll();
        Mouse::Reset();
        VRKPlayer& p = VRKPlayer::Instance();
        VRKPlayer::Set(p.m_id, 1);
        VRKPlayer::Set(p.m_x, 100);
        VRKPlayer::Set(p.m_y, 100);
        item = Carry(77, 5, 0);
        sent.clear();
        asked.clear();
        V3_InvDlg::Hooks hooks;
        hooks.askQuantity = [this](BoxUi*, const std::string&, int64_t max, int32_t, int32_t, int mode) {
            asked.push_back({mode, max});
        };
        hooks.confirm = [this](BoxUi*, const std::string&, int32_t, int32_t, int mode) {
            asked.push_back({10 + mode, 0});
        };
        hooks.showLetter = [this](int page, const std::string& name) -> BoxUi* {
            letters.push_back({page, name});
            viewer.Unhide(false);
            return &viewer;
        };
        V3_InvDlg::SetHooks(hooks);
    }
    void TearDown() override {
        BoxUi::ClearModalBox();
        V3_InvDlg::SetHooks({});
        Mouse::Reset();
        window.ClearAll();
    }
    ItemEntry* Carry(uint32_t id, int64_t count, uint8_t kind) {
        auto* e = new ItemEntry;
        e->objectId = id;
        e->count = count;
        e->state[0] = kind;
        e->state[1] = 4;
        e->state[2] = 9;
        e->name = "Potion";
        InventoryItemList::Instance().AddToTail(e);
        return e;
    }

    V3_InvDlg& window = V3_InvDlg::GetInstance();
    ItemEntry* item = nullptr;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    std::vector<std::pair<int, int64_t>> asked;
    std::vector<std::pair<int, std::string>> letters;
    class Viewer : public BoxUi {};
    Viewer viewer;
};

TEST_F(InventoryActionsTest, UseByKind) {
    struct Case {
        uint8_t kind;
        bool withControl, send;
        bool sendsUse, picks;
    };
    const Case cases[] = {
        {5, false, false, true, false},  {15, false, false, true, false}, {18, true, true, true, false},
        {0, false, false, false, true},  {19, false, false, false, true}, {25, true, true, true, false},
        {25, true, false, false, false}, {25, false, true, false, false},
    };
    for (const Case& c : cases) {
        sent.clear();
        Mouse::Reset();
        item->state[0] = c.kind;
        item->charges = 2;
        ItemUI control;
        control.SetItem(item);
        window.UseItem(c.withControl ? &control : nullptr, item, c.send);
        const std::vector<nettest::Sent> use = {{23, InventoryActionsBe({{0, 2}, {0, 2}, {77, 4}})}};
        EXPECT_EQ(sent, c.sendsUse ? use : std::vector<nettest::Sent>{}) << int(c.kind);
        EXPECT_EQ(Mouse::HasButtonCallback(Mouse::kLeft), c.picks) << int(c.kind);
        EXPECT_EQ(item->charges, c.sendsUse && c.kind < 20 ? 1 : 2) << int(c.kind);
    }
}

TEST_F(InventoryActionsTest, ASecondPickWhileOneWaitsKeepsTheFirst) {
    item->state[0] = 3;
    window.UseItem(nullptr, item, false);
    ItemEntry* other = Carry(78, 1, 3);
    window.UseItem(nullptr, other, false);
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));
    HoveredObjectId = 1;
    InventoryActions::OnUseTargetPicked(&window.Actions(), Mouse::kLeft);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[4], 0);
    EXPECT_EQ(sent[0].payload[7], 77) << "the first pick's item";
}

TEST_F(InventoryActionsTest, AWaitingTargetPickShowsTheAnimatedHandUntilThePick) {
    EXPECT_EQ(window.Actions().PickCursor().GetFrameCount(), size_t(InventoryActions::kPickCursorFrames));
    item->state[0] = 3;
    window.UseItem(nullptr, item, false);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), &window.Actions().PickCursor());
    ItemEntry* other = Carry(78, 1, 3);
    window.UseItem(nullptr, other, false);
    EXPECT_EQ(MouseCursor::Instance().GetSprite(), &window.Actions().PickCursor()) << "the first pick still waits";
    HoveredObjectId = 0;
    InventoryActions::OnUseTargetPicked(&window.Actions(), Mouse::kLeft);
    EXPECT_NE(MouseCursor::Instance().GetSprite(), &window.Actions().PickCursor());
    item->state[0] = 25;  // a plain use picks nothing
    ItemUI control;
    control.SetItem(item);
    window.UseItem(&control, item, true);
    EXPECT_NE(MouseCursor::Instance().GetSprite(), &window.Actions().PickCursor());
}

class PickTest : public InventoryActionsTest {
protected:
    void SetUp() override {
        InventoryActionsTest::SetUp();
        list.Reset();
        list.SetServices(&svc);
        list.SetSkinCatalogue(nullptr);
        list.SetViewRange(20, 20);
        list.SetOwnId(1);
        list.SetCentre(100, 100);
        ObjectSpawn s;
        s.id = 4242;
        s.type = 23010;
        s.x = 103;
        s.y = 98;
        list.AddObject(s);
        item->charges = 3;
    }
    void TearDown() override {
        list.RemoveAll();
        list.SetServices(nullptr);
        HoveredObjectId = 0;
        CurrentTargetId = 0;
        InventoryActionsTest::TearDown();
    }
    VisualObjectList& list = VisualObjectList::Instance();
    FakeObjectServices svc;
};

TEST_F(PickTest, OnTheCharacterItsOwnPlaceAndId) {
    HoveredObjectId = 1;
    InventoryActions::UseOnPickedTarget(77);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (nettest::Sent{155, InventoryActionsBe({{100, 2}, {100, 2}, {77, 4}, {1, 4}, {4, 1}, {9, 1}})}));
    EXPECT_EQ(item->charges, 2);
}

TEST_F(PickTest, OnAUnitItsPlaceAndItBecomesTheTarget) {
    HoveredObjectId = 4242;
    InventoryActions::UseOnPickedTarget(77);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0],
              (nettest::Sent{155, InventoryActionsBe({{103, 2}, {98, 2}, {77, 4}, {4242, 4}, {4, 1}, {9, 1}})}));
    EXPECT_EQ(CurrentTargetId.load(), 4242);
}

TEST_F(PickTest, OnNothingOrForAnItemThatLeftNothingIsSent) {
    HoveredObjectId = 0;
    InventoryActions::UseOnPickedTarget(77);
    HoveredObjectId = 999;
    InventoryActions::UseOnPickedTarget(77);
    HoveredObjectId = 1;
    InventoryActions::UseOnPickedTarget(12345);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(item->charges, 3);
}

TEST_F(InventoryActionsTest, DropAnswers) {
    struct Case {
        const char* name;
        bool ok;
        uint64_t quantity;
        bool gone;
        int64_t sentQuantity;  // 0: nothing sent
    };
    const Case cases[] = {
        {"two", true, 2, false, 2},     {"too many", true, 9, false, 5}, {"zero", true, 0, false, 0},
        {"cancel", false, 2, false, 0}, {"gone", true, 2, true, 0},      {"negative", true, uint64_t(-3), false, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        window.ClearAll();
        item = Carry(77, 5, 0);
        ItemUI control;
        control.SetItem(item);
        item->control = &control;
        UiDrag::Begin(&control, window.Grid().GetEvent(), &window.Grid(), {0, 0});
        window.DropOrJunkDragged(InventoryActions::kModeDrop);
        UiDrag::End();
        window.Grid().RemoveItem(&control);
        item->control = nullptr;
        ASSERT_EQ(asked.back(), (std::pair<int, int64_t>{InventoryActions::kModeDrop, 5})) << c.name;
        if (c.gone) window.ClearAll();
        window.OnAskValueSldResult(c.ok, InventoryActions::kModeDrop, nullptr, c.quantity);
        if (c.sentQuantity == 0) {
            EXPECT_TRUE(sent.empty()) << c.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(
                sent[0],
                (nettest::Sent{12, InventoryActionsBe({{77, 4}, {uint64_t(c.sentQuantity), 8}, {100, 2}, {100, 2}})}))
                << c.name;
        }
    }
}

TEST_F(InventoryActionsTest, JunkAnswers) {
    struct Case {
        const char* name;
        bool ok;
        uint64_t quantity;
        bool confirmed, gone;
        int64_t sentQuantity;  // 0: nothing sent
    };
    const Case cases[] = {
        {"two", true, 2, true, false, 2},
        {"too many", true, 9, true, false, 5},
        {"zero", true, 0, true, false, 0},
        {"prompt cancelled", false, 2, true, false, 0},
        {"confirmation cancelled", true, 2, false, false, 0},
        {"gone before the confirmation", true, 2, true, true, 0},
    };
    for (const Case& c : cases) {
        sent.clear();
        asked.clear();
        window.ClearAll();
        item = Carry(77, 5, 0);
        ItemUI control;
        control.SetItem(item);
        item->control = &control;
        UiDrag::Begin(&control, window.Grid().GetEvent(), &window.Grid(), {0, 0});
        window.DropOrJunkDragged(InventoryActions::kModeJunk);
        UiDrag::End();
        window.Grid().RemoveItem(&control);
        item->control = nullptr;
        ASSERT_EQ(asked, (std::vector<std::pair<int, int64_t>>{{InventoryActions::kModeJunk, 5}})) << c.name;
        window.OnAskValueSldResult(c.ok, InventoryActions::kModeJunk, nullptr, c.quantity);
        const bool confirming = asked.size() == 2;
        EXPECT_EQ(confirming, c.ok && c.quantity > 0) << c.name << ": the confirmation follows a quantity";
        EXPECT_TRUE(sent.empty()) << c.name << ": nothing before the confirmation";
        if (c.gone) window.ClearAll();
        if (confirming) window.OnConfirmResult(c.confirmed, 0);
        if (c.sentQuantity == 0) {
            EXPECT_TRUE(sent.empty()) << c.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0], (nettest::Sent{85, InventoryActionsBe({{77, 4}, {uint64_t(c.sentQuantity), 8}})}))
                << c.name;
        }
    }
}

TEST_F(InventoryActionsTest, JunkOfASingleItemSkipsTheQuantityButAsksForConfirmation) {
    item->count = 1;
    ItemUI control;
    control.SetItem(item);
    UiDrag::Begin(&control, window.Grid().GetEvent(), &window.Grid(), {0, 0});
    window.DropOrJunkDragged(InventoryActions::kModeJunk);
    UiDrag::End();
    window.Grid().RemoveItem(&control);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int64_t>>{{10, 0}})) << "only the confirmation";
    window.OnConfirmResult(false, 0);
    EXPECT_TRUE(sent.empty()) << "cancelled";
    window.OnConfirmResult(true, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (nettest::Sent{85, InventoryActionsBe({{77, 4}, {1, 8}})}));
}

TEST_F(InventoryActionsTest, ADoubleClickOnALetterOpensTheViewerAndUsesNothing) {
    item->name = "CARTE DU LABYRINTHE";
    item->state[0] = 25;
    ItemUI control;
    control.SetItem(item);
    UiDrag::Begin(&control, window.Grid().GetEvent(), &window.Grid(), {0, 0});
    window.GridDoubleClick();
    window.Grid().RemoveItem(&control);
    EXPECT_EQ(letters, (std::vector<std::pair<int, std::string>>{{2, "Carte du labyrinthe"}}));
    EXPECT_EQ(GetModalBox(), &viewer) << "the viewer takes the input until it closes";
    EXPECT_TRUE(sent.empty());
}

TEST_F(InventoryActionsTest, TheUseTextCountsWhatIsLeft) {
    struct Case {
        int64_t count;
        int32_t charges;
        int text;
        std::string number;
        int32_t chargesAfter;
    };
    const Case cases[] = {{5, 0, 433, "4", 0}, {1, 0, 534, "0", 0}, {0, 0, 534, "", 0}, {1, 3, 433, "2", 2}};
    for (const Case& c : cases) {
        item->count = c.count;
        item->charges = c.charges;
        const std::string expected = FillPlaceholders(LocalizedTextTable::Get(c.text), {"Potion", c.number});
        EXPECT_EQ(InventoryActions::FormatItemUseText(item), expected) << c.count << " " << c.charges;
        EXPECT_EQ(item->charges, c.chargesAfter);
    }
}

TEST_F(InventoryActionsTest, AnEffectUsesTheFirstUsableCarriedItemOfItsType) {
    item->iconId = 12;
    item->state[0] = InventoryActions::kNotUsable;
    ItemEntry* placeholder = Carry(0, 0, 0);  // a saved grid cell no item has claimed yet
    placeholder->iconId = 12;
    ItemEntry* usable = Carry(78, 3, 0);
    usable->iconId = 12;
    usable->charges = 2;
    Carry(79, 1, 0)->iconId = 12;
    uint32_t id = 0;
    std::string line;
    ASSERT_TRUE(InventoryActions::UseFirstOfType(12, false, id, line));
    EXPECT_EQ(id, 78u);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(usable->charges, 2) << "no line, no charge spent";
    ASSERT_TRUE(InventoryActions::UseFirstOfType(12, true, id, line));
    EXPECT_EQ(id, 78u);
    EXPECT_EQ(line, FillPlaceholders(LocalizedTextTable::Get(433), {"Potion", "1"}));
    EXPECT_EQ(usable->charges, 1);
    id = 0;
    EXPECT_FALSE(InventoryActions::UseFirstOfType(13, true, id, line));
    EXPECT_EQ(id, 0u);
}

TEST_F(InventoryActionsTest, TheUseTextTakesTheNameAndNumberOnlyWhereTheTextHasThem) {
    struct Case {
        const char* withCount;
        const char* last;
        int64_t count;
        std::string expected;
    };
    const Case cases[] = {
        {"Used %s, %d left.", "Used %s.", 5, "Used Potion, 4 left."},
        {"Used %s, %d left.", "Used %s.", 1, "Used Potion."},
        // A text that does not take them as they come gets both as texts, in order.
        {"%d left of %s", "Used %s.", 5, "Potion left of 4"},
        {"Used %s, %s left.", "x", 3, "Used Potion, 2 left."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            std::string("{\"en\": {\"433\": \"") + c.withCount + "\", \"534\": \"" + c.last + "\"}}", 0));
        item->count = c.count;
        item->charges = 0;
        EXPECT_EQ(InventoryActions::FormatItemUseText(item), c.expected) << c.withCount << " " << c.count;
    }
}

}  // namespace
