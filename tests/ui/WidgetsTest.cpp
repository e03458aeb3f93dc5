// Buttons, pictures and animations, scroll bars and static text.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "ui/ButtonUi.h"
#include "ui/ScrollUI.h"
#include "ui/StaticTextUI.h"

namespace {

class CountingEvent : public EventVisitor {
public:
    void LeftClicked() override { log.push_back("click"); }
    void LeftDoubleClicked() override { log.push_back("double"); }
    void LeftPressed(int, int) override { log.push_back("press"); }
    EventLog log;
};

class WidgetsPanel : public BoxUi {};

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RecordUiSounds(played);
        button.SetSprites("V3_Btn72x24_N", false, "");
        button.SetDownSprites("V3_Btn72x24_D", false, "");
        button.SetHoverSprites("V3_Btn72x24_H", false, "");
        button.SetCheckedSprites("V3_Btn72x24_On", false, "");
        button.SetButtonRect({100, 100, 172, 124});
        window.SetRect({0, 0, 400, 400});
        window.AddChild(&button);
        RootBoxUI::GetInstance().AddChild(&window);
        window.Show(true, false);
        Mouse::SetPosition(500, 500);
    }
    void TearDown() override {
        RootBoxUI::GetInstance().RemoveChild(&window);
        // The clicks went through the root, which holds the last until a frame sees the button up.
        UiClick::Clear();
        RootBoxUI::GetInstance().Draw(nullptr);
        SetUiSoundHooks({});
        UiTest::TearDown();
    }
    void Press(UIPoint p) { RootBoxUI::GetInstance().LeftButtonDown(p); }
    void Release(UIPoint p) { RootBoxUI::GetInstance().LeftButtonUp(p); }

    CountingEvent event;
    ButtonUi button{&event, "OK", 0x4F8AB2};
    WidgetsPanel window;
    std::vector<std::string> played;
};

TEST_F(ButtonTest, EveryRoutedReleaseFiresAClickOrADoubleClickNeverBoth) {
    const UIPoint on{110, 110};
    struct Step {
        char kind;  // 'P' press, 'R' release
        uint32_t after;
        EventLog fired;
    };
    const Step steps[] = {
        {'P', 1000, {"press"}}, {'R', 100, {"click"}}, {'P', 100, {"press"}}, {'R', 40, {"double"}},
        {'P', 1000, {"press"}}, {'R', 251, {"click"}}, {'P', 10, {"press"}},  {'R', 10, {"click"}},
    };
    int i = 0;
    for (const Step& s : steps) {
        clock.Advance(s.after);
        event.log.clear();
        s.kind == 'P' ? Press(on) : Release(on);
        EXPECT_EQ(event.log, s.fired) << "step " << i++;
    }
    EXPECT_EQ(played.front(), kPressSoundName);
    EXPECT_EQ(played.back(), kReleaseSoundName);
}

TEST_F(ButtonTest, AReleaseRoutedToTheButtonFiresEvenWhenThePressStartedElsewhere) {
    Press({300, 300});
    clock.Advance(50);
    event.log.clear();
    Release({110, 110});
    EXPECT_EQ(event.log, (EventLog{"click"}));
}

TEST_F(ButtonTest, PicturesByState) {
    // A new button drawn while the left button is held shows its down picture.
    UiClick::OnPress(true, clock.NowMs());
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kDown);
    UiClick::OnRelease(true, clock.NowMs());
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kNormal);
    EXPECT_FALSE(button.IsPressed());

    Press({110, 110});
    Mouse::SetPosition(390, 390);  // held, pointer gone
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kDown);
    Release({390, 390});
    Mouse::SetPosition(110, 110);
    button.SetChecked(true);
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kHover) << "hover wins over checked";
    Mouse::SetPosition(390, 390);
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kChecked);
    button.Hide();
    button.Draw(nullptr);
    EXPECT_EQ(button.LastShown(), ButtonUi::Shown::kNothing);
}

TEST_F(ButtonTest, SilentButtonsAutoRepeatAndButtonsWithoutEvents) {
    button.SetSoundsEnabled(false);
    played.clear();
    Press({110, 110});
    Release({110, 110});
    EXPECT_TRUE(played.empty());
    event.log.clear();
    EXPECT_TRUE(button.MouseDrag({110, 110}));
    EXPECT_TRUE(event.log.empty());
    button.SetAutoRepeat();
    button.MouseDrag({110, 110});
    button.MouseDrag({110, 110});
    EXPECT_EQ(event.log, (EventLog{"click", "click"}));

    ButtonUi bare(nullptr, "", 0);
    EXPECT_FALSE(bare.LeftButtonDown({0, 0}));
    EXPECT_FALSE(bare.LeftButtonUp({0, 0}));
    EXPECT_FALSE(bare.MouseDrag({0, 0}));
}

TEST(AnimTest, FramesNamedByLetterAndAdvancingPerDraw) {
    AnimUI none;
    none.Draw(nullptr);
    EXPECT_EQ(none.CurrentFrame(), 0) << "no frames: nothing drawn, nothing touched";

    AnimUI anim;
    anim.SetRect({5, 6, 25, 26});
    anim.AddFrames("torch", 3, true);
    ASSERT_EQ(anim.FrameCount(), 3u);
    EXPECT_EQ(anim.Frame(0)->GetSpriteName(), "torch-a");
    EXPECT_EQ(anim.Frame(2)->GetSpriteName(), "torch-c");
    EXPECT_TRUE(anim.Frame(1)->IsTranslucent());
    EXPECT_EQ(anim.Frame(1)->GetRect(), UIRect(5, 6, 25, 26));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(anim.CurrentFrame() % 3);
        anim.Draw(nullptr);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    anim.Stop();
    anim.Draw(nullptr);
    EXPECT_EQ(anim.CurrentFrame(), 0);
}

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bar.upRect = {0, 0, 16, 20};
        bar.trackRect = {0, 20, 16, 220};
        bar.downRect = {0, 220, 16, 240};
    }
    struct Bar : ScrollUI {
        void OnScrolled() override { ++scrolled; }
        int scrolled = 0;
    } bar;
};

TEST_F(ScrollTest, PositionsAreClampedToTheRange) {
    struct Case {
        uint32_t range;
        int32_t set;
        int32_t by;
        uint32_t want;
    };
    const Case cases[] = {
        {10, -1, 0, 9}, {10, 3, 32767, 9}, {0, 5, 0, 0}, {1, 5, 1, 0}, {10, 4, 2, 6}, {10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        bar.SetRange(c.range);
        bar.SetPosition(c.set);
        bar.ScrollBy(c.by);
        EXPECT_EQ(bar.GetPosition(), c.want) << c.range << " " << c.set << " " << c.by;
    }
    bar.SetRange(10);
    bar.SetPosition(8);
    bar.SetRange(4);
    EXPECT_EQ(bar.GetPosition(), 3u) << "a lower range pulls the position down";
    EXPECT_GT(bar.scrolled, 0);
    bar.SetPosition(0);
    bar.StepBack();
    EXPECT_EQ(bar.GetPosition(), 0u);
}

TEST_F(ScrollTest, TrackClicksPageAndTheThumbDrags) {
    struct Case {
        uint32_t range, position;
        int32_t y;
        uint32_t want;
        bool dragging;
    };
    const Case cases[] = {
        {6, 3, 50, 0, false},   // above the thumb: five back
        {6, 3, 210, 5, false},  // below: five forward, clamped
        {6, 3, 140, 3, true},   // on the thumb
        {20, 12, 30, 7, false},
    };
    for (const Case& c : cases) {
        bar.SetRange(c.range);
        bar.SetPosition(int32_t(c.position));
        bar.DrawScrollBar(nullptr);  // places the thumb
        EXPECT_TRUE(bar.ScrollButtonDown({8, c.y}));
        EXPECT_EQ(bar.GetPosition(), c.want) << c.y;
        EXPECT_EQ(bar.IsDragging(), c.dragging) << c.y;
    }
    bar.DragThumbTo({8, 120});
    EXPECT_EQ(bar.GetPosition(), 10u) << "half way down a range of 20";
    bar.DragThumbTo({8, 5});
    bar.DragThumbTo({8, 220});
    EXPECT_EQ(bar.GetPosition(), 10u) << "outside the track nothing changes";
    EXPECT_FALSE(bar.ScrollButtonDown({30, 100}));
    bar.SetThumb(nullptr);
    EXPECT_TRUE(bar.ScrollButtonDown({8, 100})) << "no thumb: handled, nothing changes";
    EXPECT_EQ(bar.GetPosition(), 10u);
}

TEST_F(ScrollTest, AHeldArrowStepsAtThePressThenEvery100MsOfDrawnFrames) {
    bar.SetRange(5);
    UiClick::OnPress(true, clock.NowMs());
    ASSERT_TRUE(bar.ScrollButtonDown({8, 230}));
    EXPECT_EQ(bar.GetPosition(), 1u);
    const std::pair<uint32_t, uint32_t> frames[] = {{50, 1}, {50, 2}, {0, 2}, {100, 3}, {100, 4}, {100, 4}};
    for (auto [after, want] : frames) {
        clock.Advance(after);
        bar.DrawScrollBar(nullptr);
        EXPECT_EQ(bar.GetPosition(), want);
    }
    UiClick::OnRelease(true, clock.NowMs());
    bar.DrawScrollBar(nullptr);
    bar.SetPosition(2);
    clock.Advance(500);
    bar.DrawScrollBar(nullptr);
    EXPECT_EQ(bar.GetPosition(), 2u) << "released: no more steps";
}

class StaticTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Global::GetInstance().SetViewSize(800, 608);
        device.charWidth = 10;
        device.lineHeight = 20;
    }
    void TearDown() override { Global::GetInstance().SetViewSize(0, 0); }
    HeadlessDisplay display{512, 64};
    RecordingTextDevice device;
};

TEST_F(StaticTextTest, AlignmentInTheRectangle) {
    struct Case {
        bool centred, right;
        int32_t x;
    };
    const Case cases[] = {{true, false, 175}, {false, true, 250}, {false, false, 100}, {true, true, 175}};
    for (const Case& c : cases) {
        StaticTextUI text;
        text.SetRect({100, 200, 300, 220});
        text.centred = c.centred;
        text.rightAligned = c.right;
        text.SetText("abcde", 0xFFFFFF, 400, 0, false, 0, true);
        ASSERT_EQ(text.GetTextWidth(), 50);
        EXPECT_EQ(text.TextOrigin(), UIPoint(c.x, 200)) << c.centred << c.right;
    }
    StaticTextUI empty;
    EXPECT_EQ(empty.GetTextWidth(), 0);
    empty.Draw(nullptr);  // no label: only the sprite and children
}

TEST_F(StaticTextTest, EllipsizeCutsFourAtATime) {
    struct Case {
        std::string text;
        int32_t width;
        std::string result;
    };
    const Case cases[] = {
        {"abcdefgh", 80, "abcdefgh"}, {"abcdefgh", 79, "abcd..."}, {"abcdefgh", 60, "abc..."},
        {"abcdefgh", 50, "ab..."},    {"abcdefgh", 40, "a..."},    {"abcdefgh", 39, "..."},
        {"abcdefgh", 5, "..."},       {"abcd", 39, "..."},         {"abc", 25, "..."},
    };
    for (const Case& c : cases) {
        StaticTextUI text;
        text.SetText(c.text, 0xFFFFFF, 400, 0, false, 0, true);
        text.Ellipsize(c.width);
        EXPECT_EQ(text.GetLabel()->GetText(), c.result) << c.text << " in " << c.width;
    }
}

TEST_F(StaticTextTest, TheFirstFontKindStays) {
    StaticTextUI text;
    text.SetText("x", 0, 100, 0, false, 3, true);
    text.SetText("y", 0, 100, 0, false, 5, true);
    EXPECT_EQ(text.GetLabel()->GetFontSlot(), FontManager::Get().GetSlot(6));
    text.ResetLabel();
    EXPECT_EQ(text.GetLabel(), nullptr);
    EXPECT_FALSE(text.centred);
    text.SetText("z", 0, 100, 0, false, 5, true);
    EXPECT_EQ(text.GetLabel()->GetFontSlot(), FontManager::Get().GetSlot(11));
    EXPECT_TRUE(StringLessIgnoreCase("alpha", "Beta"));
    EXPECT_FALSE(StringLessIgnoreCase("BETA", "alpha"));
    EXPECT_TRUE(StringLessIgnoreCase("ab", "ABC"));
}

}  // namespace
