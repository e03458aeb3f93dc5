// The auction sell form: choosing the item (by the item zone or directly), the sliders and the
// keys that step them, Tab through the fields, what the fields admit, the sale request and when it
// is held back, Cancel, and the centred opening.
#include "Interface/items/V3_AHVendreDlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "Interface/items/V3_InvDlg.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/KeptPlace.h"
#include "tests/Interface/PromptTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GridUI.h"
#include "ui/ItemUI.h"
#include "ui/UiState.h"

namespace {

using F = V3_AHVendreDlg::Field;

std::vector<uint8_t> SellFormBe(std::initializer_list<std::pair<uint64_t, int>> fields) {
    std::vector<uint8_t> out;
    for (auto [v, bytes] : fields)
        for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

std::string SellFormShown(StaticTextUI& text) { return text.GetLabel() ? text.GetLabel()->GetText() : ""; }

HotKey Key(uint32_t vk) { return HotKey::Make(vk, false, false, false); }

class SellFormSizedSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

class AuctionSellFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        inventory.SetIconSource([this](uint16_t) -> CV2Sprite* { return &cell; });
        UiDrag::End();
        inventory.ClearAll();
        if (form.IsVisible()) form.Hide();
        form.Toggle();
        sent.clear();
    }
    void TearDown() override {
        UiDrag::End();
        if (form.IsVisible()) form.Hide();
        inventory.ClearAll();
        inventory.SetIconSource({});
        PromptWorld::Reset();
        givenBack_.GiveBack();  // the pointer the cases move
    }
    GivenBackInterface givenBack_;
    // A carried item with a control in the inventory grid.
    ItemUI* Carried(uint32_t id, int64_t count, const std::string& name = "Gem") {
        ArrivingItem a;
        a.id = id;
        a.type = 100;
        a.layoutKey = uint16_t(id);
        a.quantity = count;
        inventory.ApplyItemList({a});
        ItemEntry* e = InventoryItemList::Instance().FindById(id);
        if (!e) return nullptr;
        e->name = name;
        e->textColour = 0x123456;
        return e->control;
    }
    std::vector<nettest::Sent> Sales() {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : sent)
            if (s.id == V3_AHVendreDlg::kSellRequest) out.push_back(s);
        return out;
    }
    std::vector<std::string> Fields() {
        std::vector<std::string> out;
        for (int f = 0; f < V3_AHVendreDlg::kFieldCount; ++f) out.push_back(form.FieldAt(F(f)).GetText());
        return out;
    }
    void Type(const std::string& text) {
        for (char c : text) EXPECT_TRUE(form.OnChar(c));
    }

    PromptWorld world;
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    SellFormSizedSprite cell;
};

TEST_F(AuctionSellFormTest, OpensCentredWithTheSlidersBackToTheirFirstRange) {
    const UIPoint at = V3_AHVendreDlg::CentredPosition();
    EXPECT_EQ(at.x, (1024 - 608) / 2);
    EXPECT_EQ(at.y, (768 - 428) / 2 - 42);
    EXPECT_EQ(form.GetRect(), UIRect(at.x, at.y, at.x + 608, at.y + 428));
    EXPECT_EQ(form.QuantitySlider().GetMinimum(), 0);
    EXPECT_EQ(form.QuantitySlider().GetMaximum(), 10);
    EXPECT_EQ(form.DurationSlider().GetMaximum(), 10);
    EXPECT_EQ(form.ItemLine().GetLabel()->GetText(), LocalizedTextTable::Get(1187));
    EXPECT_EQ(inventory.Grid().GetRect().left, at.x + 309) << "the borrowed grid lies in the form";
}

TEST_F(AuctionSellFormTest, ChoosingAnItemSetsTheSlidersAndFields) {
    ItemUI* control = Carried(41, 7, "Red gem");
    ASSERT_NE(control, nullptr);
    form.SetItem(control, false);
    EXPECT_EQ(form.SelectedItemId(), 41u);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(form.QuantitySlider().GetMinimum(), 1);
    EXPECT_EQ(form.QuantitySlider().GetMaximum(), 7);
    EXPECT_EQ(form.DurationSlider().GetMinimum(), 1);
    EXPECT_EQ(form.DurationSlider().GetMaximum(), 15);
    EXPECT_TRUE(form.OkButton().IsVisible());
    EXPECT_EQ(SellFormShown(form.ItemLine()), "Red gem");
    EXPECT_EQ(form.ItemLine().GetLabel()->GetColors().Top(), 0x123456u);
    EXPECT_EQ(form.ActiveField(), F::kQuantity);

    // Right steps the quantity slider into the field and stops at the item's quantity.
    for (int step = 2; step <= 8; ++step) {
        EXPECT_TRUE(form.OnKeyDown(Key(39)));
        EXPECT_EQ(form.FieldAt(F::kQuantity).GetText(), std::to_string(std::min(step, 7)));
    }
    EXPECT_TRUE(form.OnKeyDown(Key(37)));
    EXPECT_EQ(form.FieldAt(F::kQuantity).GetText(), "6");
    // The duration slider reaches 15, two digits in a one-digit field.
    form.SetActiveField(F::kDuration);
    for (int i = 0; i < 20; ++i) form.OnKeyDown(Key(39));
    EXPECT_EQ(form.FieldAt(F::kDuration).GetText(), "15");
    // With a price field active the arrows step nothing.
    form.SetActiveField(F::kBuyNow);
    form.OnKeyDown(Key(39));
    EXPECT_EQ(form.FieldAt(F::kBuyNow).GetText(), "0");
}

TEST_F(AuctionSellFormTest, NothingToChooseLeavesTheFormAsItWas) {
    ItemUI* control = Carried(41, 3);
    form.SetItem(control, false);
    form.FieldAt(F::kBuyNow).SetText("900");
    // An empty stack, or a count no sale can take (a negative one from a damaged item list).
    for (int64_t count : {int64_t(0), int64_t(-1), INT64_MIN}) {
        ItemUI* unsellable = Carried(42, count);
        ASSERT_NE(unsellable, nullptr) << count;
        form.SetItem(unsellable, false);
        EXPECT_EQ(form.SelectedItemId(), 41u) << count;
        EXPECT_EQ(form.QuantitySlider().GetMaximum(), 3) << count;
    }
    form.SetItem(nullptr, false);
    form.ItemZone().GetEvent()->LeftClicked();  // no drag
    EXPECT_EQ(form.SelectedItemId(), 41u);
    EXPECT_EQ(form.FieldAt(F::kBuyNow).GetText(), "900");
}

TEST_F(AuctionSellFormTest, TheItemZoneTakesTheDraggedItemAndGivesItBack) {
    ItemUI* control = Carried(43, 5);
    GridUI& grid = inventory.Grid();
    const UIRect g = grid.GetRect();
    grid.BeginItemDrag({g.left + 5, g.top + 5});
    ASSERT_EQ(UiDrag::GetItem(), control);
    form.ItemZone().GetEvent()->LeftClicked();
    EXPECT_EQ(form.SelectedItemId(), 43u);
    EXPECT_EQ(UiDrag::GetItem(), nullptr) << "the item stays in the inventory";
    bool inGrid = false;
    for (const GridPlacement& p : grid.Placements()) inGrid = inGrid || p.item == control;
    EXPECT_TRUE(inGrid);
}

TEST_F(AuctionSellFormTest, TabCyclesTheFourFields) {
    form.SetItem(Carried(41, 3), false);
    const F order[] = {F::kBuyNow, F::kStartingPrice, F::kDuration, F::kQuantity};
    for (F next : order) {
        EXPECT_TRUE(form.OnChar('\t'));
        EXPECT_EQ(form.ActiveField(), next);
    }
    form.SetActiveField(F::kFieldCount);
    form.OnChar('\t');
    EXPECT_EQ(form.ActiveField(), F::kFieldCount) << "none of the four: nothing";
}

TEST_F(AuctionSellFormTest, FieldsTakeDigitsUpToTheirShownLength) {
    form.SetItem(Carried(41, 3), false);
    form.SetActiveField(F::kBuyNow);
    form.FieldAt(F::kBuyNow).SetText("");
    Type("1a-x.2");
    EXPECT_EQ(form.FieldAt(F::kBuyNow).GetText(), "12") << "letters and signs change nothing";
    Type(std::string(30, '9'));
    const EditUI& price = form.FieldAt(F::kBuyNow);
    EXPECT_LE(price.GetShownText().size(), 18u);
    EXPECT_GE(price.GetShownText().size(), 17u);
    form.SetActiveField(F::kDuration);
    form.FieldAt(F::kDuration).SetText("");
    Type("78");
    EXPECT_EQ(form.FieldAt(F::kDuration).GetText(), "7");
}

TEST_F(AuctionSellFormTest, OkSendsTheSaleAndHides) {
    form.SetItem(Carried(41, 9), false);
    form.FieldAt(F::kQuantity).SetText("3");
    form.FieldAt(F::kBuyNow).SetText("5000");
    form.FieldAt(F::kStartingPrice).SetText("1000");
    form.FieldAt(F::kDuration).SetText("7");
    form.OkButton().GetEvent()->LeftClicked();
    EXPECT_EQ(Sales(),
              (std::vector<nettest::Sent>{{141, SellFormBe({{41, 4}, {3, 8}, {5000, 8}, {0, 8}, {1000, 8}, {7, 4}})}}));
    EXPECT_FALSE(form.IsVisible());
}

TEST_F(AuctionSellFormTest, EnterAndEscape) {
    form.SetItem(Carried(41, 9), false);
    struct Case {
        const char* what;
        std::function<void()> press;
        bool sends;
    };
    const Case cases[] = {
        {"Enter key", [&] { form.OnKeyDown(Key(13)); }, true},
        {"Enter character", [&] { form.OnChar('\r'); }, true},
        {"Escape", [&] { form.OnKeyDown(Key(27)); }, false},
        {"Cancel", [&] { form.CancelButton().GetEvent()->LeftClicked(); }, false},
    };
    for (const Case& c : cases) {
        if (!form.IsVisible()) form.Toggle();
        sent.clear();
        c.press();
        EXPECT_FALSE(form.IsVisible()) << c.what;
        EXPECT_EQ(Sales().size(), c.sends ? 1u : 0u) << c.what;
    }
    // Cancel keeps the choice for the next opening.
    form.Toggle();
    EXPECT_EQ(form.SelectedItemId(), 41u);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(form.QuantitySlider().GetMaximum(), 10) << "the sliders start over";
}

TEST_F(AuctionSellFormTest, AnEmptyFieldHoldsTheSaleBack) {
    form.SetItem(Carried(41, 9), false);
    for (int f = 0; f < V3_AHVendreDlg::kFieldCount; ++f) {
        form.SetItem(Carried(41, 9), false);
        form.FieldAt(F(f)).SetText("");
        form.OnKeyDown(Key(13));
        EXPECT_TRUE(Sales().empty()) << f;
        EXPECT_TRUE(form.IsVisible()) << f;
    }
}

TEST_F(AuctionSellFormTest, AHoveredItemWithoutANameIsAskedForEveryFrameUntilItComes) {
    ItemUI* control = Carried(44, 2);
    ASSERT_NE(control, nullptr);
    control->GetItem()->name.clear();
    const UIRect g = inventory.Grid().GetRect();
    ASSERT_EQ(inventory.Grid().GetItemAt({g.left + 5, g.top + 5}), control);
    Mouse::SetPosition(g.left + 5, g.top + 5);
    sent.clear();
    for (int frame = 0; frame < 3; ++frame) form.Draw(nullptr);
    const nettest::Sent request{59, SellFormBe({{0, 1}, {44, 4}})};
    EXPECT_EQ(sent, std::vector<nettest::Sent>(3, request)) << "kind 0, at every frame";
    EXPECT_TRUE(control->GetItem()->name.empty()) << "no blank stands in for the name";
    control->GetItem()->name = "Lantern";
    sent.clear();
    form.Draw(nullptr);
    EXPECT_TRUE(sent.empty()) << "a named item is not asked for";
}

TEST(AuctionSellFormFirstUse, EnterBeforeAnyItemSendsNothing) {
    PromptWorld world;
    RecordingComm comm;
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    KeptPlace formPlace{form};  // it opens at its layout place
    if (form.SelectedItemId() != 0) GTEST_SKIP() << "an item was chosen earlier in this process";
    form.Toggle();
    EXPECT_FALSE(form.OkButton().IsVisible());
    form.OnKeyDown(Key(13));
    form.OnChar('\r');
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_TRUE(form.IsVisible());
    form.Hide();
}

}  // namespace
