// Input routing through the UI root: HUD order, the modal box, the one-window rule of the draw,
// Escape and the keys the root takes, typed characters, drag pacing and the click classifier.
#include <gtest/gtest.h>

#include "core/CharacterOptions.h"
#include "UiTestSupport.h"

namespace {

class RoutingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RootBoxUI& root = RootBoxUI::GetInstance();
        root.RegisterHudWindow(HudRole::kEffectStatus, &effects);
        root.RegisterHudWindow(HudRole::kChatLog, &chatLog);
        root.RegisterHudWindow(HudRole::kMainBar, &mainBar);
        root.RegisterHudWindow(HudRole::kArenaPoints, &arena);
        for (BoxUi* hud : {&effects, &chatLog, &mainBar}) hud->Show(false, false);
        window.Show(true, false);
        // A frame with the button up: the root lets go of a click a case before left it holding.
        root.Draw(nullptr);
        log.clear();
    }
    void TearDown() override {
        Global::GetInstance().ClearItemInfo();
        UiTest::TearDown();
    }
    bool Click(UIPoint p) {
        const bool down = RootBoxUI::GetInstance().LeftButtonDown(p);
        clock.Advance(20);
        const bool up = RootBoxUI::GetInstance().LeftButtonUp(p);
        EXPECT_EQ(down, up);
        return down;
    }

    // Built back to front: the last one is the root's frontmost child.
    RecordingWindow arena{"arena", log, {600, 0, 812, 40}};
    RecordingWindow effects{"effects", log, {0, 80, 200, 300}};
    RecordingWindow chatLog{"chatlog", log, {0, 200, 500, 320}};
    RecordingWindow mainBar{"mainbar", log, {0, 350, 1024, 435}};
    RecordingWindow prompt{"prompt", log, {300, 500, 600, 600}};
    RecordingWindow window{"window", log, {100, 100, 400, 400}};
};

TEST_F(RoutingTest, ButtonsGoToTheFirstHudWindowInOrderThenToTheWindows) {
    struct Case {
        UIPoint at;
        bool handled;
        EventLog got;
    };
    const Case cases[] = {
        {{200, 380}, true, {"mainbar left down", "mainbar> left down", "mainbar left up", "mainbar> left up"}},
        {{50, 250}, true, {"effects left down", "effects> left down", "effects left up", "effects> left up"}},
        {{300, 150}, true, {"window left down", "window> left down", "window left up", "window> left up"}},
        {{900, 700}, false, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(Click(c.at), c.handled) << c.at.x;
        EXPECT_EQ(log, c.got) << c.at.x;
    }
}

TEST_F(RoutingTest, AModalBoxTakesEveryClickButTheMainBars) {
    prompt.Show(true, false);
    RootBoxUI& root = RootBoxUI::GetInstance();
    root.SetModalBox(&prompt);
    EXPECT_TRUE(Click({300, 150}));
    EXPECT_EQ(log, (EventLog{"prompt> left down", "prompt> left up"})) << "the window under the point gets nothing";
    log.clear();
    EXPECT_TRUE(Click({900, 700}));
    EXPECT_EQ(log, (EventLog{"prompt> left down", "prompt> left up"})) << "a click on the world too";
    EXPECT_TRUE(root.IsPointOverUi({1000, 750}));
    log.clear();
    Click({200, 380});
    EXPECT_EQ(log, (EventLog{"mainbar left down", "mainbar> left down", "mainbar left up", "mainbar> left up"}))
        << "the main bar's own buttons keep working";

    window.Hide();
    EXPECT_TRUE(window.IsVisible()) << "no other window hides behind a prompt";
    RecordingWindow other{"other", log, {0, 0, 10, 10}};
    other.Show(true, true);
    EXPECT_FALSE(other.IsVisible()) << "nor shows";
    prompt.Hide();
    EXPECT_EQ(GetModalBox(), nullptr) << "hiding the modal box clears it";
}

TEST_F(RoutingTest, TheOneOrdinaryWindowAndTheHudDrawOrder) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingWindow radar{"radar", log, {0, 0, 10, 10}}, life{"life", log, {0, 0, 10, 10}},
        second{"second", log, {0, 0, 10, 10}};
    root.RegisterHudWindow(HudRole::kRadar, &radar);
    root.RegisterHudWindow(HudRole::kLife, &life);
    for (BoxUi* w : {&radar, &life, &arena}) w->Show(false, false);
    second.Show(true, false);
    log.clear();
    root.Draw(nullptr);
    EXPECT_EQ(log, (EventLog{"hide window", "draw radar", "draw second", "draw arena", "draw life", "draw effects",
                             "draw chatlog", "draw mainbar"}));
    EXPECT_EQ(root.GetDrawnWindow(), &second);
    EXPECT_TRUE(mainBar.IsVisible()) << "HUD windows stay";

    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    log.clear();
    root.Draw(nullptr);
    EXPECT_EQ(log.back(), "draw prompt") << "the modal box is drawn last";
    EXPECT_TRUE(second.IsVisible()) << "and is exempt from the one-window rule";
    EXPECT_TRUE(prompt.IsVisible());
}

// The large map takes its input like a HUD window but is drawn as the one ordinary window: drawn
// while frontmost, hidden when another window comes in front of it.
TEST_F(RoutingTest, TheLargeMapIsDrawnAndHiddenAsAnOrdinaryWindow) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingWindow largeMap{"largemap", log, {300, 0, 940, 480}};
    root.RegisterHudWindow(HudRole::kDiscovery, &largeMap);
    largeMap.Show(true, false);
    log.clear();
    root.Draw(nullptr);
    EXPECT_EQ(log, (EventLog{"hide window", "draw largemap", "draw effects", "draw chatlog", "draw mainbar"}));
    EXPECT_EQ(root.GetDrawnWindow(), &largeMap);

    log.clear();
    EXPECT_TRUE(Click({350, 150}));
    EXPECT_EQ(log.front(), "largemap left down") << "its input comes first among the HUD windows";

    window.Show(true, false);
    log.clear();
    root.Draw(nullptr);
    EXPECT_EQ(log, (EventLog{"hide largemap", "draw window", "draw effects", "draw chatlog", "draw mainbar"}));
    root.RegisterHudWindow(HudRole::kDiscovery, nullptr);
}

TEST_F(RoutingTest, DuringAWindowMoveTheReleaseGoesToTheMouseCaptureFirstAndOutsideTheChatLogNoFurther) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingControl handle{"handle", log, {0, 0, 10, 10}};
    root.SetMouseCapture(&handle);
    WindowLayout::SetWindowMoving(true);
    struct Case {
        UIPoint at;
        EventLog got;
    };
    const Case cases[] = {
        {{300, 150}, {"handle left up"}},  // over the window, outside the chat log
        {{300, 250}, {"handle left up", "chatlog left up", "chatlog> left up"}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_TRUE(root.LeftButtonUp(c.at)) << c.at.y;
        EXPECT_EQ(log, c.got) << c.at.y;
    }
    WindowLayout::SetWindowMoving(false);
    log.clear();
    root.LeftButtonUp({300, 150});
    EXPECT_EQ(log, (EventLog{"window left up", "window> left up"})) << "no move: the capture is not asked";
}

TEST_F(RoutingTest, EscapeClosesOrdinaryWindowsAfterTheMainBarNeverHudWindows) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    const HotKey escape = HotKey::Make(27, false, false, false);
    RootBoxUI::Hooks hooks;
    bool noneOpen = true;
    hooks.escapeFallback = [&] {
        log.push_back("main bar escape");
        return noneOpen;
    };
    root.SetHooks(hooks);
    EXPECT_FALSE(root.OnKeyDown(escape)) << "nothing open: the main bar stepped the display preset";
    EXPECT_TRUE(window.IsVisible());
    noneOpen = false;
    EXPECT_TRUE(root.OnKeyDown(escape));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(mainBar.IsVisible());
    EXPECT_TRUE(effects.IsVisible());
    EXPECT_TRUE(chatLog.IsVisible());
    EXPECT_FALSE(mainBar.OnKeyDown(escape));
}

TEST_F(RoutingTest, AKeyBoundAtTheRootGoesAheadOfTheWindowsWhateverTheModifiers) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    bool takes = true;
    root.SetKey(120, [&] {
        log.push_back("bound F9");
        return takes;
    });
    struct Case {
        HotKey key;
        bool takes;
        EventLog got;
    };
    const Case cases[] = {
        {HotKey::Make(120, false, false, false), true, {"bound F9"}},
        {HotKey::Make(120, true, true, false), true, {"bound F9"}},
        {HotKey::Make(120, false, false, true), true, {"bound F9"}},
        {HotKey::Make(120, false, false, false),
         false,
         {"bound F9", "window key F9", "mainbar key F9", "chatlog key F9", "effects key F9"}},
        {HotKey::Make(9, false, false, false),
         true,
         {"window key Tab", "mainbar key Tab", "chatlog key Tab", "effects key Tab"}},
    };
    for (const Case& c : cases) {
        takes = c.takes;
        log.clear();
        EXPECT_TRUE(root.OnKeyDown(c.key));
        EXPECT_EQ(log, c.got) << c.key.GetKey() << " taken " << c.takes;
    }
    EXPECT_TRUE(root.HasKey(120));
    root.SetKey(120, {});
    EXPECT_FALSE(root.HasKey(120));
    log.clear();
    root.OnKeyDown(HotKey::Make(120, false, false, false));
    EXPECT_EQ(log, (EventLog{"window key F9", "mainbar key F9", "chatlog key F9", "effects key F9"}))
        << "an unbound key reaches the windows";
}

TEST_F(RoutingTest, ABoundKeyWaitsBehindAModalBoxAndMayRebindItself) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    root.SetKey(112, [&] {
        log.push_back("bound F1");
        return true;
    });
    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    log.clear();
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(112, false, false, false)));
    EXPECT_EQ(log, (EventLog{"prompt key F1"})) << "the modal box first";
    prompt.Hide();
    // An action that binds another key and unbinds its own while it runs.
    root.SetKey(112, [&] {
        log.push_back("bound F1");
        root.SetKey(112, {});
        root.SetKey(113, [] { return true; });
        return true;
    });
    log.clear();
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make(112, false, false, false)));
    EXPECT_EQ(log, (EventLog{"bound F1"}));
    EXPECT_FALSE(root.HasKey(112));
    EXPECT_TRUE(root.HasKey(113));
    root.SetKey(113, {});
}

TEST_F(RoutingTest, AnyKeyClosesTheItemInformationUnlessABoxIsModal) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingWindow info{"info", log, {600, 100, 900, 400}};
    root.RegisterWindow(RootBoxUI::Window::kItemInfo, &info);
    info.Show(false, false);
    Global& global = Global::GetInstance();
    global.Lock();
    global.GetItemInfo().valid = true;
    global.Unlock();
    log.clear();
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make('X', false, false, false)));
    EXPECT_EQ(log, (EventLog{"hide info"})) << "and the key goes no further";
    EXPECT_FALSE(global.GetItemInfo().valid);

    global.Lock();
    global.GetItemInfo().valid = true;
    global.Unlock();
    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    log.clear();
    EXPECT_TRUE(root.OnKeyDown(HotKey::Make('X', false, false, false)));
    EXPECT_EQ(log, (EventLog{"prompt key X"}));
    EXPECT_TRUE(global.GetItemInfo().valid);
}

TEST_F(RoutingTest, AHiddenBoxWaitsForTheModalPlaceAndTakesItWhenTheModalBoxHides) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingWindow waiting{"waiting", log, {320, 520, 580, 580}};
    root.SetModalBox(&prompt);
    EXPECT_EQ(GetModalBox(), nullptr) << "a hidden box is never made modal";
    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    root.SetModalBox(&waiting);
    EXPECT_EQ(GetModalBox(), &prompt);
    EXPECT_FALSE(waiting.IsVisible());
    EXPECT_TRUE(Click({300, 150}));
    EXPECT_EQ(log, (EventLog{"prompt> left down", "prompt> left up"})) << "input goes to the box that is seen";
    root.Draw(nullptr);  // the frame lets the click go
    prompt.Hide();
    EXPECT_EQ(GetModalBox(), &waiting);
    EXPECT_TRUE(waiting.IsVisible());
    EXPECT_EQ(root.Children().front(), &waiting) << "it opens in front";
    waiting.Hide();
    EXPECT_EQ(GetModalBox(), nullptr);

    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    root.SetModalBox(&waiting);
    waiting.Hide();  // closed while it waited
    prompt.Hide();
    EXPECT_EQ(GetModalBox(), nullptr);
    EXPECT_FALSE(waiting.IsVisible());

    {
        RecordingWindow gone{"gone", log, {320, 520, 580, 580}};
        prompt.Show(true, false);
        root.SetModalBox(&prompt);
        root.SetModalBox(&gone);
    }
    prompt.Hide();
    EXPECT_EQ(GetModalBox(), nullptr) << "a box destroyed while it waited is forgotten";
}

TEST_F(RoutingTest, ARightPressOutsideTheItemInformationClosesItAndGoesNowhere) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    RecordingWindow info{"info", log, {600, 100, 900, 400}};
    root.RegisterWindow(RootBoxUI::Window::kItemInfo, &info);
    info.Show(false, false);
    log.clear();
    EXPECT_FALSE(root.RightButtonDown({300, 150}));
    EXPECT_EQ(log, (EventLog{"hide info"}));
    info.Show(true, false);
    log.clear();
    EXPECT_TRUE(root.RightButtonDown({700, 150}));
    EXPECT_EQ(log, (EventLog{"info right down", "info> right down"}));
}

TEST_F(RoutingTest, TypedCharactersReachEveryVisibleChildOrTheModalBoxAlone) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    window.control.handled = true;
    chatLog.control.handled = false;
    EXPECT_TRUE(root.OnChar('q'));
    EXPECT_EQ(log, (EventLog{"window char q", "mainbar char q", "chatlog char q", "effects char q"}));
    prompt.Show(true, false);
    root.SetModalBox(&prompt);
    log.clear();
    prompt.control.handled = false;
    EXPECT_TRUE(root.OnChar('z'));
    EXPECT_EQ(log, (EventLog{"prompt char z"}));
}

TEST_F(RoutingTest, DragsArePacedAtOneEvery100MsAndNotOverTheHud) {
    static uint64_t base = 50'000'000;
    struct Case {
        std::vector<uint32_t> gaps;
        size_t reached;
    };
    const Case cases[] = {{{50}, 1}, {{100}, 2}, {{50, 50}, 2}, {{99, 1, 99}, 2}};
    RootBoxUI& root = RootBoxUI::GetInstance();
    for (const Case& c : cases) {
        base += 1'000'000;
        clock.Set(base);
        log.clear();
        root.MouseDrag({300, 150});
        for (uint32_t gap : c.gaps) {
            clock.Advance(gap);
            root.MouseDrag({300, 150});
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), "window drag"), static_cast<long>(c.reached)) << c.gaps.size();
    }
    base += 1'000'000;
    clock.Set(base);
    log.clear();
    EXPECT_TRUE(root.MouseDrag({300, 380})) << "the main bar swallows it";
    EXPECT_TRUE(log.empty());
    arena.Show(false, false);
    arena.SetRect({250, 120, 350, 180});
    EXPECT_TRUE(root.MouseDrag({300, 150}));
    EXPECT_EQ(log, (EventLog{"window drag"})) << "the arena score lets it through";
}

TEST_F(RoutingTest, TheUiHoldsAClickUntilAFrameSeesTheButtonUp) {
    RootBoxUI& root = RootBoxUI::GetInstance();
    EXPECT_FALSE(root.IsPointOverUi({900, 700}));
    root.LeftButtonDown({300, 150});
    root.Draw(nullptr);
    EXPECT_TRUE(root.IsPointOverUi({900, 700})) << "the button is still held";
    root.LeftButtonUp({900, 700});
    root.Draw(nullptr);
    EXPECT_FALSE(root.IsPointOverUi({900, 700}));
}

TEST(UiClickTest, PressAndReleaseTimesClassifyTheClick) {
    struct Case {
        std::vector<std::pair<char, uint32_t>> events;  // 'L'/'l' left down/up, 'R'/'r' right, at ms
        int state;
    };
    const Case cases[] = {
        {{{'L', 1000}, {'l', 1250}}, UiClick::kClick},
        {{{'L', 1000}, {'l', 1251}}, UiClick::kNone},
        {{{'L', 1000}, {'l', 1050}, {'L', 1150}}, UiClick::kDoubleClick},
        {{{'L', 1000}, {'l', 1050}, {'L', 1251}}, UiClick::kNone},
        {{{'R', 1000}, {'r', 1050}, {'L', 1200}}, UiClick::kDoubleClick},
        {{{'L', 1000}, {'l', 1050}, {'L', 1150}, {'l', 1200}}, UiClick::kDoubleClick},
    };
    for (const Case& c : cases) {
        UiClick::Clear();
        for (auto [kind, at] : c.events) {
            if (kind == 'L' || kind == 'R')
                UiClick::OnPress(kind == 'L', at);
            else
                UiClick::OnRelease(kind == 'l', at);
        }
        EXPECT_EQ(UiClick::GetState(), c.state) << c.events.size() << " events, last at " << c.events.back().second;
    }
    UiClick::OnPress(true, 5000);
    EXPECT_TRUE(UiClick::IsButtonHeld());
    UiClick::OnRelease(false, 5010);
    EXPECT_TRUE(UiClick::IsButtonHeld()) << "the right button leaves the held flag";
    UiClick::OnRelease(true, 5020);
    EXPECT_FALSE(UiClick::IsButtonHeld());
    UiClick::Clear();
}

TEST(UiDragTest, OneDragAtATimeAndEndKeepsThePickedItem) {
    struct Element : ControlUi {
    } x, y;
    UiDrag::SetPickedItem(&y);
    EXPECT_TRUE(UiDrag::Begin(&x, EmptyEvent::Instance(), &y, {5, 6}));
    EXPECT_FALSE(UiDrag::Begin(&y, nullptr, nullptr, {0, 0}));
    EXPECT_EQ(UiDrag::GetItem(), &x);
    EXPECT_EQ(UiDrag::GetSource(), &y);
    UiDrag::End();
    EXPECT_EQ(UiDrag::GetItem(), nullptr);
    EXPECT_EQ(UiDrag::GetEvent(), nullptr);
    EXPECT_EQ(UiDrag::GetStartPoint(), UIPoint(5, 6));
    EXPECT_EQ(UiDrag::GetPickedItem(), &y);
    UiDrag::SetPickedItem(nullptr);
}

}  // namespace
