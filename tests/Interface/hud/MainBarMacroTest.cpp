// The main bar's macro buttons: links to the macro window's slots with the macro's name as tooltip,
// the click rule of ONE_CLICK_MACROS, the quantity under the icon, the icon centred in the button,
// and the nine pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/character/V3_MacroDlg.h"
#include "Interface/hud/MainBarMacros.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/CharacterOptions.h"
#include "sprites/TextLabel.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"

namespace {

struct CountingHandler : MacroHandler {
    void RunMacro(MacroDataUI* icon) override { runs.push_back(icon); }
    int64_t GetQuantity(MacroDataUI*) override { return quantity; }
    std::vector<MacroDataUI*> runs;
    int64_t quantity = 0;
};

class MainBarMacroTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CharacterOptions& o = CharacterOptions::Instance();
        o.SetOneClickMacros(1);
        o.SetHideMacroBar(0);
        o.SetHideMacroBarQty(0);
        icon.SetRect(UIRect(0, 0, 20, 20));
        V3_MacroDlg::GetInstance().ClearSlots();
        V3_MacroDlg::GetInstance().SetSlot(0, 3, &item);
        bar().Open();
    }
    void TearDown() override {
        V3_MacroDlg::GetInstance().ClearSlots();
        while (row().GetPage() != 0) row().PageDown();
        bar().Hide();
        UiTest::TearDown();
    }
    static V3_MainBarDlg& bar() { return V3_MainBarDlg::GetInstance(); }
    static MainBarMacroRow& row() { return bar().MacroRow(); }
    MacroButtonUI& button() { return row().Button(0, 3); }
    void Press() { UiClick::OnPress(true, clock.NowMs()), button().LeftButtonDown({0, 0}); }
    void Release() { UiClick::OnRelease(true, clock.NowMs()), button().LeftButtonUp({0, 0}); }

    HeadlessView view{1024, 768};
    CountingHandler handler;
    MacroDataUI icon;
    MacroItemUI item{&icon, "Fireball", &handler};
};

TEST_F(MainBarMacroTest, ButtonsLinkToTheMacroWindowsSlotsWithTheNameAsTooltip) {
    EXPECT_EQ(button().GetLink(), &item);
    EXPECT_EQ(button().GetIndex(), 3);
    EXPECT_EQ(row().Button(8, 11).GetIndex(), 107);
    ASSERT_NE(button().GetTooltipLabel(), nullptr);
    EXPECT_EQ(button().GetTooltipLabel()->GetText(), "Fireball");
    EXPECT_EQ(row().Button(0, 4).GetLink(), nullptr);

    V3_MacroDlg::GetInstance().SetSlot(0, 3, nullptr);
    EXPECT_EQ(button().GetLink(), nullptr) << "removing the macro unlinks the button";
    EXPECT_EQ(button().GetTooltipLabel()->GetText(), "");
    V3_MacroDlg::GetInstance().SetSlot(9, 0, &item);
    V3_MacroDlg::GetInstance().SetSlot(0, 12, &item);
    EXPECT_EQ(V3_MacroDlg::GetInstance().GetSlot(9, 0), nullptr) << "slots outside the grid are refused";
}

TEST_F(MainBarMacroTest, ClickRuleFollowsOneClickMacros) {
    struct Case {
        bool oneClick;
        std::vector<int> gapsMs;  // between successive presses; each press is followed by its release
        size_t runs;
    } cases[] = {
        {true, {0}, 1},        // one click, run on the release
        {true, {0, 100}, 2},   // every release runs it
        {false, {0}, 0},       // a single click does nothing
        {false, {0, 100}, 1},  // a double click runs it once, on the second press
        {false, {0, 400}, 0},  // too slow for a double click
    };
    for (const Case& c : cases) {
        CharacterOptions::Instance().SetOneClickMacros(c.oneClick ? 1 : 0);
        UiClick::Clear();
        handler.runs.clear();
        for (int gap : c.gapsMs) {
            clock.Advance(uint64_t(gap));
            Press();
            if (!c.oneClick && c.runs && gap != 0) {
                EXPECT_EQ(handler.runs.size(), c.runs) << "before the release";
            }
            clock.Advance(20);
            Release();
        }
        EXPECT_EQ(handler.runs.size(), c.runs) << c.oneClick << " " << c.gapsMs.size();
        for (MacroDataUI* ran : handler.runs) EXPECT_EQ(ran, &icon) << "the handler runs the macro for the row's icon";
        clock.Advance(1000);
    }
}

TEST_F(MainBarMacroTest, EmptyButtonsTakeTheClickAndDoNothing) {
    MacroButtonUI& empty = row().Button(0, 0);
    for (bool oneClick : {true, false}) {
        CharacterOptions::Instance().SetOneClickMacros(oneClick);
        EXPECT_TRUE(empty.LeftButtonDown({0, 0}));
        EXPECT_TRUE(empty.LeftButtonUp({0, 0}));
    }
    const UIRect r = empty.GetRect();
    EXPECT_EQ(bar().HitTest({r.left + 1, r.top + 1}), &empty) << "the bar routes the press to the empty button";
    EXPECT_TRUE(handler.runs.empty());
}

TEST_F(MainBarMacroTest, QuantityIsCappedAndHiddenAtZeroOrBelow) {
    struct Case {
        int64_t quantity;
        const char* text;
        bool shown;
    } cases[] = {{12345, "9999", true}, {9999, "9999", true}, {7, "7", true},
                 {0, "", false},        {-3, "", false},      {10000, "9999", true}};
    StaticTextUI& label = button().QuantityLabel();
    for (const Case& c : cases) {
        handler.quantity = c.quantity;
        button().Draw(nullptr);
        EXPECT_EQ(label.IsVisible(), c.shown) << c.quantity;
        if (label.GetLabel()) {
            EXPECT_EQ(label.GetLabel()->GetText(), c.text) << c.quantity;
        }
    }
    const UIRect b = button().GetRect();
    EXPECT_EQ(label.GetRect(), UIRect(b.left + 2, b.bottom - 11, b.right, b.bottom));
}

TEST_F(MainBarMacroTest, IconIsCentredAndTheNumberOmittedWhenTheOptionsHideIt) {
    handler.quantity = 5;
    button().Draw(nullptr);
    ASSERT_TRUE(button().QuantityLabel().IsVisible());
    const UIRect b = button().GetRect();
    EXPECT_EQ(b.right - b.left, 34);
    EXPECT_EQ(icon.GetRect(), UIRect(b.left + 7, b.top + 6, b.left + 27, b.top + 26));

    CharacterOptions::Instance().SetHideMacroBarQty(1);
    handler.quantity = 0;
    icon.SetRect(UIRect(0, 0, 9, 9));
    button().Draw(nullptr);
    EXPECT_EQ(icon.GetRect(), UIRect(b.left + 13, b.top + 12, b.left + 22, b.top + 21)) << "the icon still draws";
    EXPECT_TRUE(button().QuantityLabel().IsVisible()) << "the number is left alone";
    EXPECT_EQ(button().QuantityLabel().GetLabel()->GetText(), "5");
}

TEST_F(MainBarMacroTest, PagesWrapAndOnlyTheCurrentPageShows) {
    row().PageUp();
    EXPECT_EQ(row().GetPage(), 8);
    bar().Draw(nullptr);
    ASSERT_NE(row().PageNumber().GetLabel(), nullptr);
    EXPECT_EQ(row().PageNumber().GetLabel()->GetText(), "9");
    for (int page = 0; page < MainBarMacroRow::kPages; ++page)
        for (int column = 0; column < MainBarMacroRow::kColumns; ++column)
            ASSERT_EQ(row().Button(page, column).IsVisible(), page == 8) << page << " " << column;
    row().PageDown();
    EXPECT_EQ(row().GetPage(), 0);
    row().PageDownClicks().LeftClicked();
    EXPECT_EQ(row().GetPage(), 1);
    row().PageUpClicks().LeftClicked();
    EXPECT_EQ(row().GetPage(), 0);
    EXPECT_EQ(row().Button(1, 0).GetRect(), row().Button(0, 0).GetRect()) << "pages share the places";
}

}  // namespace
