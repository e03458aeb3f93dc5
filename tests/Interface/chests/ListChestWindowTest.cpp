// The list chests, each member of the family: tabs and search, scroll kept for the same category,
// the gold text, selection and preview, the put and take requests with their prompts, double
// clicks, the item-information right click, the preview's drag, and the contents messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "Interface/chests/ChestWindowTable.h"
#include "Interface/chests/ListChestMessages.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "input/Mouse.h"
#include "ui/WindowLayout.h"
#include "tests/Interface/PromptTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GridUI.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "sprites/TextLabel.h"
#include "world/VRKPlayer.h"

namespace {

ChestListEntry ListChestEntry(const std::string& name, uint32_t category, uint32_t id, int64_t quantity = 1,
                              uint32_t type = 500) {
    ChestListEntry e;
    e.name = name;
    e.category = category;
    e.itemId = id;
    e.quantity = quantity;
    e.itemType = type;
    e.layoutKey = 9;
    e.charges = 3;
    return e;
}

struct MemberCase {
    const char* name;
    ListChestDlg& (*window)();
    uint16_t put, take;
    uint16_t contents;
};

const MemberCase kListChestMembers[] = {
    {"personal", []() -> ListChestDlg& { return V3_ChestNewDlg::GetInstance(); }, 107, 108, 220},
    {"account", []() -> ListChestDlg& { return V3_AccountChestNewDlg::GetInstance(); }, 304, 305, 308},
    {"guild", []() -> ListChestDlg& { return V3_GuildChestNewDlg::GetInstance(); }, 137, 138, 225},
};

class ListChestWindowTest : public ::testing::TestWithParam<MemberCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        UiDrag::End();
        w().ClearItems();
        w().ClickTab(0);
        w().List().SetPosition(0);
        sent.clear();
    }
    void TearDown() override {
        UiDrag::End();
        w().ClearItems();
        PromptWorld::Reset();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    ListChestDlg& w() { return GetParam().window(); }

    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int32_t r = 0; r < w().List().RowCount(); ++r)
            out.push_back(static_cast<ListChestDlg::ListDlgUI*>(w().List().GetCell(0, r))->name);
        return out;
    }
    int LitTab() {
        int lit = -1;
        for (int i = 0; i < ListChestDlg::kTabCount; ++i)
            if (!w().Tab(i).GetSpriteName().empty()) {
                EXPECT_EQ(lit, -1) << "two tabs lit";
                lit = i;
            }
        return lit;
    }
    UIPoint RowPoint(int row) {
        const UIRect r = w().List().GetRect();
        return {r.left + 10, r.top + 28 * (row - int32_t(w().List().GetPosition())) + 5};
    }
    // Selects the row's entry as a click on it does.
    void ClickRow(int row) { w().List().SelectAt(RowPoint(row)); }
    std::vector<nettest::Sent> Request(uint16_t id, uint32_t item, int64_t quantity) {
        return {{id, BigEndian({{item, 4}, {uint64_t(quantity), 8}})}};
    }
    // An inventory item in the inventory's grid, lifted by a press on it.
    ItemUI* LiftInventoryItem(uint32_t id, int64_t count) {
        auto* record = new ItemEntry;
        record->objectId = id;
        record->count = count;
        records_.emplace_back(record);
        auto* control = new ItemUI;
        control->SetItem(record);
        control->SetRect(UIRect(0, 0, 26, 26));
        controls_.emplace_back(control);
        GridUI& grid = V3_InvDlg::GetInstance().Grid();
        grid.AddItem(control);
        const UIRect g = grid.GetRect();
        grid.BeginItemDrag({g.left + 5, g.top + 5});
        EXPECT_EQ(UiDrag::GetItem(), control);
        return control;
    }
    void ForgetInventoryItems() {
        for (auto& c : controls_) V3_InvDlg::GetInstance().Grid().RemoveItem(c.get());
    }
    // The preview, lifted by a press on it.
    void LiftPreview() {
        ItemUI* preview = w().PreviewControl();
        ASSERT_NE(preview, nullptr);
        const UIRect z = w().PreviewZone().GetRect();
        preview->SetRect(z);
        w().PreviewZone().BeginItemDrag({z.left + 5, z.top + 5});
        ASSERT_EQ(UiDrag::GetItem(), preview);
    }
    UIPoint ZonePoint(DropZoneUI& zone) { return {zone.GetRect().left + 5, zone.GetRect().top + 5}; }

    PromptWorld world;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    std::vector<std::unique_ptr<ItemEntry>> records_;
    std::vector<std::unique_ptr<ItemUI>> controls_;
};

TEST_P(ListChestWindowTest, TabsAndSearch) {
    const std::vector<ChestListEntry> contents = {ListChestEntry("Ring of Fire", 4, 1), ListChestEntry("Axe", 0, 2),
                                                  ListChestEntry("Earring", 11, 3), ListChestEntry("Bow", 0, 4),
                                                  ListChestEntry("Shield", 4, 5)};
    w().SetItems(contents, 5, 50);
    struct Step {
        const char* what;
        std::function<void(ListChestDlg&)> act;
        std::vector<std::string> rows;
        int litTab;
    };
    const Step steps[] = {
        {"new contents on tab 0", [](ListChestDlg&) {}, {"Axe", "Bow"}, 0},
        {"tab 1 lists category 4", [](ListChestDlg& c) { c.ClickTab(1); }, {"Ring of Fire", "Shield"}, 1},
        {"search ring",
         [](ListChestDlg& c) { c.OnAskValueResult(true, 0, "ring", "", {}); },
         {"Earring", "Ring of Fire"},
         15},
        {"new contents keep the search",
         [&](ListChestDlg& c) { c.SetItems(contents, 5, 50); },
         {"Earring", "Ring of Fire"},
         15},
        {"a cancelled search changes nothing",
         [](ListChestDlg& c) { c.OnAskValueResult(false, 0, "axe", "", {}); },
         {"Earring", "Ring of Fire"},
         15},
        {"another mode changes nothing",
         [](ListChestDlg& c) { c.OnAskValueResult(true, 1, "axe", "", {}); },
         {"Earring", "Ring of Fire"},
         15},
        {"an empty search lists all",
         [](ListChestDlg& c) { c.OnAskValueResult(true, 0, "", "", {}); },
         {"Axe", "Bow", "Earring", "Ring of Fire", "Shield"},
         15},
        {"new contents keep the empty search",
         [&](ListChestDlg& c) { c.SetItems(contents, 5, 50); },
         {"Axe", "Bow", "Earring", "Ring of Fire", "Shield"},
         15},
        {"tab 3 lists nothing", [](ListChestDlg& c) { c.ClickTab(3); }, {}, 3},
        {"no tab lists category 11", [](ListChestDlg& c) { c.ClickTab(14); }, {}, 14},
        {"tab 0 again", [](ListChestDlg& c) { c.ClickTab(0); }, {"Axe", "Bow"}, 0},
    };
    for (const Step& s : steps) {
        s.act(w());
        EXPECT_EQ(Rows(), s.rows) << s.what;
        EXPECT_EQ(LitTab(), s.litTab) << s.what;
    }
    EXPECT_EQ(w().CurrentCategory(), 0);
    // The search answer is cut to the prompt's forty characters.
    w().OnAskValueResult(true, 0, std::string(60, 'r').c_str(), "", {});
    EXPECT_EQ(w().SearchText(), std::string(40, 'r'));
    EXPECT_EQ(w().CurrentCategory(), ListChestDlg::kSearchCategory);
}

// A take after a search that listed everything: the server's new contents are listed the same way,
// less the item taken.
TEST_P(ListChestWindowTest, ATakeAfterAnEmptySearchKeepsTheListWhole) {
    w().SetItems({ListChestEntry("Bow", 0, 21), ListChestEntry("Axe", 4, 20), ListChestEntry("Ring", 11, 22)}, 3, 10);
    w().OnAskValueResult(true, 0, "", "", {});
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Axe", "Bow", "Ring"}));
    w().List().SelectDoubleClicked(RowPoint(0));
    ASSERT_EQ(sent, Request(GetParam().take, 20, 1));
    // The answer: the contents without the axe.
    std::vector<uint8_t> bytes = BigEndian({{0, 2}, {100, 2}, {2, 4}, {10, 4}, {2, 2}});
    const struct {
        std::string name;
        uint32_t id, category;
    } left[] = {{"Bow", 21, 0}, {"Ring", 22, 11}};
    for (const auto& e : left) {
        const auto head = BigEndian({{e.name.size(), 2}});
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), e.name.begin(), e.name.end());
        const auto rest = BigEndian({{500, 2}, {e.id, 4}, {7, 2}, {1, 8}, {0, 4}, {e.category, 4}});
        bytes.insert(bytes.end(), rest.begin(), rest.end());
    }
    VRKPacket answer(bytes.data(), bytes.size());
    ApplyListChestContents(w(), answer);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Bow", "Ring"}));
    EXPECT_EQ(LitTab(), 15);
}

TEST_P(ListChestWindowTest, TabFifteenOpensTheSearchPrompt) {
    w().ClickTab(15);
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    EXPECT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetMode(), 0);
    EXPECT_EQ(prompt.GetMaxLength(), 40u);
    EXPECT_EQ(prompt.GetOwner(), &w());
    EXPECT_EQ(prompt.GetRect().left, w().Position().x + 184);
    EXPECT_EQ(prompt.GetRect().top, w().Position().y + 146);
    EXPECT_EQ(w().CurrentCategory(), 0) << "the tab waits for the answer";
}

TEST_P(ListChestWindowTest, ScrollKeptForTheSameCategory) {
    std::vector<ChestListEntry> contents;
    for (int i = 0; i < 30; ++i)
        contents.push_back(ListChestEntry("Item " + std::to_string(100 + i), i < 20 ? 0 : 4, i + 1));
    w().SetItems(contents, 30, 100);
    struct Step {
        const char* what;
        std::function<void(ListChestDlg&)> act;
        uint32_t position;
    };
    const Step steps[] = {
        {"the same tab", [](ListChestDlg& c) { c.ClickTab(0); }, 5},
        {"new contents on the same tab", [&](ListChestDlg& c) { c.SetItems(contents, 30, 100); }, 5},
        {"another tab", [](ListChestDlg& c) { c.ClickTab(1); }, 0},
    };
    for (const Step& s : steps) {
        if (s.position) w().List().SetPosition(5);
        s.act(w());
        EXPECT_EQ(w().List().GetPosition(), s.position) << s.what;
    }
    // Fewer rows than the kept position: clamped to what the list holds.
    w().ClickTab(0);
    w().List().SetPosition(15);
    contents.resize(3);
    w().SetItems(contents, 3, 100);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_LE(w().List().GetPosition(), 3u);
}

TEST_P(ListChestWindowTest, GoldTextAndGoldButton) {
    const bool account = std::string(GetParam().name) == "account";
    struct Case {
        const char* what;
        std::vector<ChestListEntry> contents;
        std::string gold;
        int64_t buttonQuantity;  // 0: the gold button selects nothing
    };
    const Case cases[] = {
        {"no gold", {ListChestEntry("Axe", 0, 1)}, "x 0", 0},
        {"one gold", {ListChestEntry("Gold", 0, 2, 1234567, 161)}, account ? "x 1234567" : "1 234 567", 1234567},
        {"two gold: text of the last in the message, button on the first by name",
         {ListChestEntry("Agold", 0, 3, 5, 161), ListChestEntry("Zgold", 0, 4, 7, 161)},
         account ? "x 7" : "7",
         5},
        {"two gold, message order reversed",
         {ListChestEntry("Zgold", 0, 4, 7, 161), ListChestEntry("Agold", 0, 3, 5, 161)},
         account ? "x 5" : "5",
         5},
    };
    for (const Case& c : cases) {
        w().SetItems(c.contents, 1, 2);
        EXPECT_EQ(ShownText(w().GoldText()), c.gold) << c.what;
        w().GoldButton().GetEvent()->LeftClicked();
        if (c.buttonQuantity == 0) {
            EXPECT_EQ(w().PreviewControl(), nullptr) << c.what;
            EXPECT_EQ(ShownText(w().QuantityText()), "") << c.what;
        } else {
            ASSERT_NE(w().PreviewEntry(), nullptr) << c.what;
            EXPECT_EQ(w().PreviewEntry()->count, c.buttonQuantity) << c.what;
            EXPECT_EQ(ShownText(w().QuantityText()), "x " + std::to_string(c.buttonQuantity)) << c.what;
        }
        sent.clear();
        w().GoldButton().GetEvent()->LeftDoubleClicked();
        const std::vector<nettest::Sent> take =
            c.buttonQuantity ? Request(GetParam().take, 3 - (c.contents.size() == 1 ? 1 : 0), c.buttonQuantity)
                             : std::vector<nettest::Sent>{};
        EXPECT_EQ(sent, take) << c.what;
        EXPECT_EQ(w().PreviewControl(), nullptr) << "a take clears the selection: " << c.what;
    }
}

TEST_P(ListChestWindowTest, CountersAndWeight) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, 40);
    VRKPlayer::Set(p.m_weightMax, 250);
    w().SetItems({}, 7, 120);
    EXPECT_EQ(ShownText(w().CounterText()), "7/120");
    EXPECT_EQ(ShownText(w().WeightText()), "40/250");
    EXPECT_EQ(ShownText(w().GoldText()), "x 0");
    EXPECT_TRUE(Rows().empty());
    VRKPlayer::Set(p.m_weight, 41);
    w().UpdateWeightText();
    EXPECT_EQ(ShownText(w().WeightText()), "41/250");
}

TEST_P(ListChestWindowTest, SelectionAndPreview) {
    w().SetItems({ListChestEntry("Bow", 0, 21, 4), ListChestEntry("Axe", 0, 20, 12)}, 2, 10);
    ClickRow(1);
    ASSERT_NE(w().PreviewEntry(), nullptr);
    const ItemEntry& shown = *w().PreviewEntry();
    EXPECT_EQ(shown.objectId, 21u);
    EXPECT_EQ(shown.count, 4);
    EXPECT_EQ(shown.iconId, 500);
    EXPECT_EQ(shown.layoutKey, 9);
    EXPECT_EQ(shown.charges, 3);
    EXPECT_EQ(shown.gridColumn, -1);
    EXPECT_EQ(w().PreviewZone().GetItem(), w().PreviewControl());
    EXPECT_EQ(w().PreviewControl()->GetItem(), &shown);
    EXPECT_EQ(ShownText(w().QuantityText()), "x 4");
    // A click beside the rows leaves the selection; clearing the contents empties it.
    w().List().SelectAt({RowPoint(0).x, RowPoint(0).y + 28 * 5});
    EXPECT_NE(w().PreviewControl(), nullptr);
    w().ClearItems();
    EXPECT_EQ(w().PreviewControl(), nullptr);
    EXPECT_EQ(ShownText(w().QuantityText()), "");
    EXPECT_TRUE(Rows().empty());
}

TEST_P(ListChestWindowTest, PutByDrop) {
    struct Case {
        int64_t stack;
        bool onPreviewZone;
        bool selected;  // an entry is shown in the preview zone
        std::vector<nettest::Sent> at_once;
        bool prompt;
    };
    const Case cases[] = {
        {1, false, false, Request(GetParam().put, 77, 1), false},
        {1, false, true, Request(GetParam().put, 77, 1), false},
        {1, true, false, Request(GetParam().put, 77, 1), false},
        {5, false, false, {}, true},
    };
    GridUI& grid = V3_InvDlg::GetInstance().Grid();
    for (const Case& c : cases) {
        PromptWorld::Reset();
        w().SetItems({ListChestEntry("Axe", 0, 20, 12)}, 1, 10);
        if (c.selected) ClickRow(0);
        sent.clear();
        ItemUI* control = LiftInventoryItem(77, c.stack);
        DropZoneUI& zone = c.onPreviewZone ? w().PreviewZone() : w().UpperZone();
        zone.DropDragged(ZonePoint(zone));
        EXPECT_EQ(sent, c.at_once) << c.stack;
        EXPECT_EQ(UiDrag::GetItem(), nullptr) << "the item went back";
        std::vector<GameUi*> inGrid;
        grid.GetItems(inGrid);
        EXPECT_NE(std::find(inGrid.begin(), inGrid.end(), control), inGrid.end()) << c.stack;
        EXPECT_EQ(w().UpperZone().GetItem(), nullptr);
        EXPECT_EQ(w().PreviewControl() != nullptr, c.selected) << "a put keeps the selection";
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        EXPECT_EQ(prompt.IsVisible(), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(prompt.GetMode(), ListChestDlg::kModePut);
            EXPECT_EQ(prompt.GetMaximum(), c.stack);
            EXPECT_EQ(prompt.GetOwner(), &w());
            EXPECT_EQ(prompt.GetRect().left, w().Position().x + 184);
            EXPECT_EQ(prompt.GetRect().top, w().Position().y + 126);
            w().OnAskValueSldResult(true, ListChestDlg::kModePut, nullptr, 3);
            EXPECT_EQ(sent, Request(GetParam().put, 77, 3));
        }
        ForgetInventoryItems();
    }
    // The occupied preview zone refuses the drop before the window is asked.
    w().SetItems({ListChestEntry("Axe", 0, 20, 12)}, 1, 10);
    ClickRow(0);
    sent.clear();
    LiftInventoryItem(78, 1);
    w().PreviewZone().DropDragged(ZonePoint(w().PreviewZone()));
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(UiDrag::GetItem(), nullptr) << "the drag goes on";
    UiDrag::End();
    ForgetInventoryItems();
}

TEST_P(ListChestWindowTest, QuantityAnswers) {
    w().SetItems({ListChestEntry("Axe", 0, 20, 12)}, 1, 10);
    ItemEntry record;
    record.objectId = 20;
    record.count = 12;
    ItemUI control;
    control.SetItem(&record);
    struct Case {
        bool ok;
        int mode;
        uint64_t value;
        std::vector<nettest::Sent> sends;
        bool selectionLeft;
    };
    const Case cases[] = {
        {true, ListChestDlg::kModeTake, 2, Request(GetParam().take, 20, 2), false},
        {true, ListChestDlg::kModeTake, 0, {}, true},
        {false, ListChestDlg::kModeTake, 2, {}, true},
        {true, ListChestDlg::kModePut, 2, Request(GetParam().put, 20, 2), true},
        {true, ListChestDlg::kModePut, 0, {}, true},
        {true, 2, 2, {}, true},
    };
    for (const Case& c : cases) {
        ClickRow(0);
        w().SetPendingItem(&control);
        sent.clear();
        w().OnAskValueSldResult(c.ok, c.mode, nullptr, c.value);
        EXPECT_EQ(sent, c.sends) << c.mode << " " << c.value;
        EXPECT_EQ(w().PreviewControl() != nullptr, c.selectionLeft) << c.mode << " " << c.value;
    }
    // The pending item is kept by its id: the answer still sends after the control is gone.
    {
        ItemUI gone;
        gone.SetItem(&record);
        w().SetPendingItem(&gone);
    }
    sent.clear();
    w().OnAskValueSldResult(true, ListChestDlg::kModeTake, nullptr, 5);
    EXPECT_EQ(sent, Request(GetParam().take, 20, 5));
    // The take prompt the inventory opens for a dragged preview.
    PromptWorld::Reset();
    w().AskTakeQuantity(12);
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    EXPECT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetMode(), ListChestDlg::kModeTake);
    EXPECT_EQ(prompt.GetRect().left, w().Position().x + 98);
    EXPECT_EQ(prompt.GetRect().top, w().Position().y + 129);
}

TEST_P(ListChestWindowTest, DoubleClicksTakeTheWholeStack) {
    w().SetItems({ListChestEntry("Bow", 0, 21, 4), ListChestEntry("Axe", 0, 20, 12)}, 2, 10);
    // A row.
    w().List().SelectDoubleClicked(RowPoint(1));
    EXPECT_EQ(sent, Request(GetParam().take, 21, 4));
    // Beside the rows: nothing.
    sent.clear();
    w().List().SelectDoubleClicked(RowPoint(6));
    EXPECT_TRUE(sent.empty());
    // The preview: its first press lifted it; the double click ends that drag and takes it.
    ClickRow(0);
    LiftPreview();
    w().PreviewZone().GetEvent()->LeftDoubleClicked();
    EXPECT_EQ(sent, Request(GetParam().take, 20, 12));
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(w().PreviewControl(), nullptr);
    // An inventory item on the pointer is not the chest's to take.
    sent.clear();
    LiftInventoryItem(77, 3);
    w().PreviewZone().GetEvent()->LeftDoubleClicked();
    EXPECT_TRUE(sent.empty());
    UiDrag::End();
    ForgetInventoryItems();
}

TEST_P(ListChestWindowTest, RightClickAsksForTheItemInformation) {
    w().SetItems({ListChestEntry("Axe", 0, 20, 12)}, 1, 10);
    const UIPoint p = ZonePoint(w().PreviewZone());
    w().PreviewZone().RightButtonUp(p);
    EXPECT_TRUE(sent.empty()) << "nothing selected";
    ClickRow(0);
    w().PreviewZone().RightButtonUp(p);
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{122, BigEndian({{20, 4}})}}));
    EXPECT_EQ(Global::GetInstance().GetItemInfo().objectId, 20u);
    // The upper zone does not report right clicks.
    sent.clear();
    w().UpperZone().RightButtonUp(ZonePoint(w().UpperZone()));
    EXPECT_TRUE(sent.empty());
}

TEST_P(ListChestWindowTest, ThePreviewNeverOutlivesItsRecord) {
    w().SetItems({ListChestEntry("Axe", 0, 20, 12)}, 1, 10);
    ClickRow(0);
    // Dropped on the upper zone: back in its own zone, nothing sent.
    LiftPreview();
    w().UpperZone().DropDragged(ZonePoint(w().UpperZone()));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(w().UpperZone().GetItem(), nullptr);
    EXPECT_EQ(w().PreviewZone().GetItem(), w().PreviewControl());
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    // Dropped back on its own zone.
    LiftPreview();
    w().PreviewZone().DropDragged(ZonePoint(w().PreviewZone()));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(w().PreviewZone().GetItem(), w().PreviewControl());
    // New contents while it is on the pointer: the drag ends before the control goes.
    LiftPreview();
    w().SetItems({ListChestEntry("Bow", 0, 21, 1)}, 1, 10);
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(w().PreviewControl(), nullptr);
    // Something that is not an item control is refused.
    GraphUI picture;
    UiDrag::Begin(&picture, nullptr, nullptr, {0, 0});
    w().UpperZone().DropDragged(ZonePoint(w().UpperZone()));
    EXPECT_EQ(w().UpperZone().GetItem(), nullptr);
    EXPECT_TRUE(sent.empty());
    UiDrag::End();
}

TEST_P(ListChestWindowTest, LongNamesAreCutForTheRow) {
    const std::string longName(300, 'n');
    w().SetItems({ListChestEntry(longName, 0, 1)}, 1, 1);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0], std::string(254, 'n'));
    EXPECT_EQ(w().Entries()[0].name, longName) << "the entry keeps its name";
}

TEST_P(ListChestWindowTest, ContentsMessage) {
    VRKPlayer& p = VRKPlayer::Instance();
    VRKPlayer::Set(p.m_weight, 1);
    VRKPlayer::Set(p.m_weightMax, 2);
    std::vector<uint8_t> bytes = BigEndian({{33, 2}, {400, 2}, {3, 4}, {60, 4}, {2, 2}});
    auto entry = [&](const std::string& name, uint32_t type, uint32_t id, int64_t quantity, uint32_t category) {
        const auto head = BigEndian({{name.size(), 2}});
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), name.begin(), name.end());
        const auto rest =
            BigEndian({{type, 2}, {id, 4}, {7, 2}, {uint64_t(quantity), 8}, {uint32_t(-2), 4}, {category, 4}});
        bytes.insert(bytes.end(), rest.begin(), rest.end());
    };
    entry("Sword", 500, 41, 2, 0);
    entry("Gold", 161, 42, 900, 0);
    // Every cut leaves the window and the weights as they were.
    w().SetItems({ListChestEntry("Before", 0, 1)}, 1, 1);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        VRKPacket packet(bytes.data(), cut);
        EXPECT_ANY_THROW(ApplyListChestContents(w(), packet)) << cut;
        ASSERT_EQ(w().Entries().size(), 1u) << cut;
        EXPECT_EQ(VRKPlayer::Get(p.m_weight), 1) << cut;
    }
    VRKPacket whole(bytes.data(), bytes.size());
    ApplyListChestContents(w(), whole);
    EXPECT_EQ(VRKPlayer::Get(p.m_weight), 33);
    EXPECT_EQ(VRKPlayer::Get(p.m_weightMax), 400);
    ASSERT_EQ(w().Entries().size(), 2u);
    const ChestListEntry& gold = w().Entries()[0];
    EXPECT_EQ(gold.name, "Gold");
    EXPECT_EQ(gold.itemId, 42u);
    EXPECT_EQ(gold.layoutKey, 7u);
    EXPECT_EQ(gold.quantity, 900);
    EXPECT_EQ(gold.charges, -2);
    EXPECT_EQ(ShownText(w().CounterText()), "3/60");
    EXPECT_EQ(ShownText(w().WeightText()), "33/400");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Gold", "Sword"}));
}

// The title-bar move: only with customizable interfaces; the window follows the pointer, stops at
// the view's edges, takes the borrowed inventory grid along, and the place is stored for all three
// list chests.
TEST_P(ListChestWindowTest, AMoveFollowsThePointerStopsAtTheViewAndIsStored) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("list_chest_gui_" + std::to_string(::getpid()) + ".ini")).string();
    WindowLayout& layout = WindowLayout::Instance();
    layout.UseFile([file] { return file; });
    CharacterOptions& options = CharacterOptions::Instance();
    const auto customizable = options.GetCustomizableInterfaces();
    Global::GetInstance().SetViewSize(1024, 768);
    layout.SetNewChestPos(100, 100);
    w().Hide();
    w().Toggle();

    options.SetCustomizableInterfaces(0);
    w().BeginMove({300, 300});
    Mouse::SetPosition(350, 330);
    w().EndMove();
    EXPECT_EQ(w().Position(), (UIPoint{100, 100})) << "no move without customizable interfaces";

    options.SetCustomizableInterfaces(1);
    struct Case {
        int32_t dx, dy;
        UIPoint at;
    };
    const Case cases[] = {{5000, 5000, {1024 - 780, 768 - 490}}, {-5000, -5000, {0, 0}}, {10, 20, {10, 20}}};
    GridUI& grid = V3_InvDlg::GetInstance().Grid();
    for (const Case& c : cases) {
        const int32_t storedBefore = layout.GetNewChestX();
        w().BeginMove({300, 300});
        Mouse::SetPosition(300 + c.dx, 300 + c.dy);
        w().Draw(nullptr);
        EXPECT_EQ(w().GetRect().left, c.at.x) << "the window follows while moving";
        EXPECT_EQ(layout.GetNewChestX(), storedBefore) << "stored only at the end";
        w().EndMove();
        EXPECT_EQ(w().Position(), c.at) << c.dx;
        EXPECT_EQ((UIPoint{layout.GetNewChestX(), layout.GetNewChestY()}), c.at);
        EXPECT_EQ(w().GetRect(), UIRect(c.at.x, c.at.y, c.at.x + 780, c.at.y + 490));
        EXPECT_EQ(grid.GetRect().left, c.at.x + 482);
        EXPECT_EQ(grid.GetRect().top, c.at.y + 163);
    }
    w().Hide();
    // Every list chest opens where the last move left one.
    for (const MemberCase& m : kListChestMembers) {
        m.window().Toggle();
        EXPECT_EQ(m.window().Position(), (UIPoint{10, 20})) << m.name;
        m.window().Hide();
    }
    options.SetCustomizableInterfaces(customizable);
    layout.UseFile(nullptr);
    std::filesystem::remove(file);
}

// Over the inventory grid the window shows the name of the item under the pointer; it asks for no
// name (the inventory asks for its items' names itself).
TEST_P(ListChestWindowTest, TheInventoryItemUnderThePointerIsNamedWithoutAsking) {
    w().Hide();
    w().Toggle();
    auto* record = new ItemEntry;
    record->objectId = 77;
    record->count = 2;
    records_.emplace_back(record);
    auto* control = new ItemUI;
    control->SetItem(record);
    control->SetRect(UIRect(0, 0, 26, 26));
    controls_.emplace_back(control);
    GridUI& grid = V3_InvDlg::GetInstance().Grid();
    grid.AddItem(control);
    UIPoint over{-1, -1};
    for (const GridPlacement& p : grid.Placements())
        if (p.item == control) over = {grid.GetRect().left + p.column * 29 + 5, grid.GetRect().top + p.row * 29 + 5};
    ASSERT_NE(over.x, -1);
    Mouse::SetPosition(over.x, over.y);
    sent.clear();
    for (int frame = 0; frame < 3; ++frame) w().Draw(nullptr);
    EXPECT_TRUE(sent.empty()) << "no name request from the list chest";
    EXPECT_TRUE(record->name.empty());
    record->name = "Lantern";
    w().Draw(nullptr);
    EXPECT_NE(ShownText(V3_InvDlg::GetInstance().NameLabel()).find("Lantern"), std::string::npos);
    EXPECT_TRUE(sent.empty());
    ForgetInventoryItems();
    w().Hide();
}

TEST_P(ListChestWindowTest, ToggleAndHide) {
    w().Hide();
    w().Toggle();
    EXPECT_TRUE(w().IsVisible());
    w().Toggle();
    EXPECT_FALSE(w().IsVisible());
    w().Toggle();
    w().Hide();
    EXPECT_FALSE(w().IsVisible());
}

// Escape reaches the window through the root like every ordinary window's: it closes the chest,
// whatever is selected in it. A text prompt that is the modal box (the server's question, the
// search) takes every key and keeps Escape for itself; once it is answered, Escape closes the chest.
TEST_P(ListChestWindowTest, EscapeThroughTheRootClosesItUnlessATextPromptIsModal) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    const HotKey escape = HotKey::Make(27, false, false, false);
    w().SetItems({ListChestEntry("Sword", 0, 1), ListChestEntry("Axe", 0, 2)}, 2, 60);
    const struct {
        const char* what;
        std::function<void()> before;
    } cases[] = {
        {"nothing selected", [] {}},
        {"an entry in the preview", [this] { w().SelectEntry(0); }},
        {"after the search was cancelled",
         [this] {
             w().ClickTab(15);
             V3_AskValueDlg::GetInstance().Hide();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w().Hide();
        w().Toggle();
        c.before();
        ASSERT_TRUE(w().IsVisible());
        ASSERT_EQ(GetModalBox(), nullptr);
        root.OnKeyDown(escape);
        EXPECT_FALSE(w().IsVisible());
    }
    EXPECT_TRUE(sent.empty()) << "closing sends nothing";

    w().Toggle();
    w().ClickTab(15);
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    ASSERT_EQ(GetModalBox(), &prompt);
    root.OnKeyDown(escape);
    EXPECT_TRUE(prompt.IsVisible()) << "a text prompt closes by its Cancel button only";
    EXPECT_TRUE(w().IsVisible());
    prompt.Hide();
    root.OnKeyDown(escape);
    EXPECT_FALSE(w().IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Members, ListChestWindowTest, ::testing::ValuesIn(kListChestMembers),
                         [](const auto& info) { return std::string(info.param.name); });

// The weight message updates the first visible list chest only (no grid chest shown).
TEST(ListChestWeight, FirstVisibleListChestOnly) {
    PromptWorld world;
    ListChestDlg* chests[] = {&V3_ChestNewDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(),
                              &V3_GuildChestNewDlg::GetInstance()};
    UIRect places[3];  // a chest opens at its layout place: each goes back where it was
    for (int i = 0; i < 3; ++i) places[i] = chests[i]->GetRect();
    struct Case {
        bool visible[3];
        int updated;  // -1: none
    };
    const Case cases[] = {{{false, false, false}, -1},
                          {{true, true, true}, 0},
                          {{false, true, true}, 1},
                          {{false, false, true}, 2},
                          {{true, false, true}, 0}};
    VRKPlayer& p = VRKPlayer::Instance();
    int weight = 10;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            chests[i]->Hide();
            chests[i]->UpdateWeightText();
            if (c.visible[i]) chests[i]->Toggle();
        }
        VRKPlayer::Set(p.m_weight, ++weight);
        VRKPlayer::Set(p.m_weightMax, 300);
        EXPECT_EQ(chests::UpdateWeightOfFirstVisible(), c.updated >= 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ShownText(chests[i]->WeightText()) == std::to_string(weight) + "/300", i == c.updated)
                << c.updated << " " << i;
    }
    for (int i = 0; i < 3; ++i) {
        chests[i]->Hide();
        chests[i]->MoveTo(places[i].left, places[i].top);
    }
}

}  // namespace
