// The frame of the 608 x 455 character windows: the hotkey's pause per window class, the move
// with its clamps to the view, the tab bar switching windows in place, and the main bar's home
// button reopening the last tabbed window.
#include <gtest/gtest.h>

#include <algorithm>

#include "Interface/hud/V3_MainBarDlg.h"
#include "input/Mouse.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

class CharacterFrameTest : public CharacterWindowTest {};

V3_MacroDlg& Macros() { return V3_MacroDlg::GetInstance(); }
V3_StatsDlg& Stats() { return V3_StatsDlg::GetInstance(); }

TEST_F(CharacterFrameTest, TheHotkeyClosesAtOnceAndOpensOnlyAfterAPause) {
    struct Step {
        uint32_t at;
        bool shown;
    };
    // Opens, closes, stays closed within 500 ms of the opening, opens again.
    const Step steps[] = {{0, true}, {200, false}, {400, false}, {600, true}};
    const uint32_t start = clock.NowMs() + 10000;
    for (const Step& s : steps) {
        clock.Set(start + s.at);
        Macros().OnHotkey();
        EXPECT_EQ(Macros().IsVisible(), s.shown) << "+" << s.at << " ms";
    }
}

TEST_F(CharacterFrameTest, EachWindowClassHasItsOwnPause) {
    clock.Advance(20000);
    Stats().OnHotkey();
    EXPECT_TRUE(Stats().IsVisible());
    clock.Advance(100);
    Macros().OnHotkey();
    EXPECT_TRUE(Macros().IsVisible()) << "the statistics window's opening does not hold the macro window back";
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 6);
    clock.Advance(100);
    Stats().OnHotkey();  // shown: closes
    Stats().OnHotkey();
    EXPECT_FALSE(Stats().IsVisible()) << "200 ms after its own opening";
}

TEST_F(CharacterFrameTest, AMoveEndsInsideTheView) {
    struct Case {
        const char* name;
        int32_t viewW, viewH;
        UIPoint release;
        int32_t x, y;
    };
    const Case cases[] = {
        {"past right and bottom", 1024, 768, {5000, 5000}, 1024 - 608, 768 - 455},
        {"past top-left", 1024, 768, {-5000, -5000}, 0, 0},
        {"a view lower than the window", 640, 400, {100, 40}, 16, -55},
        {"a view lower than the window, moved up", 640, 400, {100, -400}, 16, -55},
    };
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global::GetInstance().SetViewSize(c.viewW, c.viewH);
        WindowLayout::Instance().ResetToDefaults();
        Macros().Toggle();
        ASSERT_TRUE(Macros().IsVisible());
        Mouse::SetPosition(100, 40);
        Macros().BeginMove({100, 40});
        EXPECT_TRUE(WindowLayout::IsWindowMoving());
        Mouse::SetPosition(c.release.x, c.release.y);
        Macros().EndMove();
        EXPECT_EQ(Macros().Position().x, c.x);
        EXPECT_EQ(Macros().Position().y, c.y);
        EXPECT_EQ(Macros().GetRect(), UIRect(c.x, c.y, c.x + 608, c.y + 455));
        EXPECT_EQ(Macros().CloseButton().GetRect(), UIRect(c.x + 554, c.y + 27, c.x + 581, c.y + 51));
        EXPECT_EQ(WindowLayout::Instance().GetOptionX(), c.x) << "gui.ini receives the clamped place";
        EXPECT_EQ(WindowLayout::Instance().GetOptionY(), std::max(c.y, 0))
            << "the layout reads a place above the top as 0";
        EXPECT_FALSE(WindowLayout::IsWindowMoving());
        Macros().Hide();
    }
}

TEST_F(CharacterFrameTest, WithoutCustomizableInterfacesTheWindowStays) {
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    Macros().Toggle();
    const UIPoint before = Macros().Position();
    Macros().BeginMove({100, 40});
    EXPECT_FALSE(Macros().IsMoving());
    Mouse::SetPosition(400, 400);
    Macros().EndMove();
    EXPECT_EQ(Macros().Position().x, before.x);
    EXPECT_EQ(Macros().Position().y, before.y);
}

TEST_F(CharacterFrameTest, ATabSwitchesWindowsInPlace) {
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Stats().Toggle();
    Mouse::SetPosition(100, 40);
    Stats().BeginMove({100, 40});
    Mouse::SetPosition(130, 90);
    Stats().EndMove();
    const UIPoint at = Stats().Position();

    EXPECT_EQ(Stats().TabButton(0).GetEvent(), nullptr) << "the own tab does nothing";
    ASSERT_NE(Stats().TabButton(6).GetEvent(), nullptr);
    Stats().TabButton(6).GetEvent()->LeftClicked();
    EXPECT_FALSE(Stats().IsVisible());
    ASSERT_TRUE(Macros().IsVisible());
    EXPECT_EQ(Macros().Position().x, at.x);
    EXPECT_EQ(Macros().Position().y, at.y);
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 6);

    Macros().TabButton(0).GetEvent()->LeftClicked();
    EXPECT_TRUE(Stats().IsVisible());
    EXPECT_FALSE(Macros().IsVisible());
    EXPECT_EQ(Stats().Position().x, at.x);
}

TEST_F(CharacterFrameTest, TheHomeButtonReopensTheLastTabbedWindow) {
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    WindowLayout::Instance().SetOptionTab(6);
    Macros().Toggle();
    Macros().Hide();
    bar.HomeButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(Macros().IsVisible());
    Macros().Hide();

    WindowLayout::Instance().SetOptionTab(0);
    bar.HomeButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(Stats().IsVisible()) << "no tabbed window opened yet: the statistics window";
}

}  // namespace
