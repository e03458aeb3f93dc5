// The shared mouse state: click states as the mouse thread samples them and Mouse::GetState
// reports them, the one-shot button callback, the wheel, and the cursor's temporary and saved pair.
#include "input/Mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/CV2Sprite.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mouse::SetClock(&clock);
        Mouse::Reset();
        Mouse::TakeWheel();  // no notch another suite counted
        Mouse::SetPosition(100, 100);
        Sample(false);  // every button up
        clock.Advance(1000);
    }
    void TearDown() override {
        Mouse::Reset();
        Mouse::SetClock(nullptr);
    }
    void Sample(bool left) { Mouse::SampleButtons({left, false, false, false}, clock.NowMs()); }
    int32_t Left() { return Mouse::GetState().states[0]; }

    ManualClock clock{10000};
};

int g_fired = 0;
void* g_firedObject = nullptr;
int g_firedButton = -1;
void Fire(void* object, int button) {
    ++g_fired;
    g_firedObject = object;
    g_firedButton = button;
}

// Each step: advance the clock, optionally move, sample the left button, then read the state.
struct Step {
    uint32_t advanceMs;
    bool down;
    int32_t moveTo;  // x of the pointer for this sample, 0 = unchanged
    int32_t reported;
};

TEST_F(MouseTest, ClickStatesAreReportedOnceAndHoldsComeFromTimeOrMovement) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"click", {{10, true, 0, kButtonPressed}, {10, false, 0, kButtonClicked}, {10, false, 0, kButtonNone}}},
        {"double click", {{10, true, 0, 1}, {10, false, 0, 2}, {10, true, 0, 1}, {10, false, 0, 3}, {10, false, 0, 0}}},
        {"a release 249 ms after the last is a double click",
         {{10, true, 0, 1}, {10, false, 0, 2}, {240, true, 0, 1}, {9, false, 0, 3}}},
        {"a release 250 ms after the last is a click",
         {{10, true, 0, 1}, {10, false, 0, 2}, {240, true, 0, 1}, {10, false, 0, 2}}},
        {"held by time",
         {{10, true, 0, 1},
          {250, true, 0, 1},
          {1, true, 0, 5},
          {10, true, 0, 5},
          {10, false, 0, 6},
          {10, false, 0, 0}}},
        {"held by 26 pixels", {{10, true, 0, 1}, {10, true, 125, 1}, {10, true, 126, 5}, {10, false, 0, 6}}},
    };
    for (const Case& c : cases) {
        SetUp();
        int i = 0;
        for (const Step& s : c.steps) {
            clock.Advance(s.advanceMs);
            if (s.moveTo) Mouse::SetPosition(s.moveTo, 100);
            Sample(s.down);
            EXPECT_EQ(Left(), s.reported) << c.name << ", step " << i;
            ++i;
        }
    }
}

TEST_F(MouseTest, AnArmedCallbackSwallowsThePressAndFiresOnceOnTheRelease) {
    g_fired = 0;
    int object = 0;
    ASSERT_TRUE(Mouse::SetButtonCallback(kButtonClicked, &object, Fire, Mouse::kLeft));
    EXPECT_FALSE(Mouse::SetButtonCallback(kButtonClicked, nullptr, Fire, Mouse::kLeft)) << "the first one stays";
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));

    Sample(true);
    EXPECT_EQ(Left(), kButtonNone) << "a press reports 0";
    clock.Advance(400);
    Mouse::SetPosition(200, 200);
    Sample(true);
    EXPECT_EQ(Left(), kButtonNone) << "no hold, by time or movement";
    Sample(false);
    EXPECT_EQ(Left(), kButtonCallbackFired);
    EXPECT_EQ(g_fired, 1);
    EXPECT_EQ(g_firedObject, &object);
    EXPECT_EQ(g_firedButton, Mouse::kLeft);
    EXPECT_FALSE(Mouse::HasButtonCallback(Mouse::kLeft));
    EXPECT_EQ(Left(), kButtonNone) << "reported once";
    EXPECT_EQ(g_fired, 1);
}

TEST_F(MouseTest, ADoubleClickLeavesTheCallbackArmed) {
    g_fired = 0;
    Sample(true);
    clock.Advance(20);
    Sample(false);
    EXPECT_EQ(Left(), kButtonClicked);
    ASSERT_TRUE(Mouse::SetButtonCallback(kButtonClicked, nullptr, Fire, Mouse::kLeft));
    clock.Advance(20);
    Sample(true);
    clock.Advance(20);
    Sample(false);
    EXPECT_EQ(Left(), kButtonDoubleClick);
    EXPECT_EQ(g_fired, 0);
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));
    clock.Advance(300);
    Sample(true);
    clock.Advance(20);
    Sample(false);
    EXPECT_EQ(Left(), kButtonCallbackFired);
    EXPECT_EQ(g_fired, 1);
}

TEST_F(MouseTest, ButtonsAreIndependentAndResetClearsEverything) {
    Mouse::SampleButtons({false, true, false, true}, clock.NowMs());
    clock.Advance(10);
    Mouse::SampleButtons({false, false, false, true}, clock.NowMs());
    MouseReport r = Mouse::GetState();
    EXPECT_EQ(r.states[0], kButtonNone);
    EXPECT_EQ(r.states[1], kButtonClicked) << "right is never reported as left";
    EXPECT_EQ(r.states[3], kButtonPressed);
    int32_t x = 0, y = 0;
    Mouse::GetClickPosition(Mouse::kFourth, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    Mouse::SetButtonCallback(kButtonClicked, nullptr, Fire, Mouse::kRight);
    Mouse::Reset();
    EXPECT_FALSE(Mouse::HasButtonCallback(Mouse::kRight));
    EXPECT_EQ(Mouse::GetState().states[3], kButtonNone);
}

// What the mouse thread waits for before it samples the next transition: a press until
// GetState has reported it (pressed, or held by movement), a click, double click or hold release
// until GetState has consumed it. A press an armed callback swallows, a lasting press already
// reported and a reset leave nothing to wait for.
TEST_F(MouseTest, AChangeIsUnreportedUntilGetStateHasReportedIt) {
    enum Op { kPress, kRelease, kMoveFar, kRead, kArmForClick, kReset };
    struct Case {
        const char* name;
        std::vector<std::pair<Op, bool>> steps;  // each step, then whether a change is unreported
    } cases[] = {
        {"a click", {{kPress, true}, {kRead, false}, {kRead, false}, {kRelease, true}, {kRead, false}, {kRead, false}}},
        {"a double click",
         {{kPress, true},
          {kRead, false},
          {kRelease, true},
          {kRead, false},
          {kPress, true},
          {kRead, false},
          {kRelease, true},
          {kRead, false}}},
        {"a press held by movement before a read", {{kPress, true}, {kMoveFar, true}, {kRead, false}}},
        {"a press an armed callback swallows",
         {{kArmForClick, false}, {kPress, false}, {kRelease, true}, {kRead, false}}},
        {"a reset", {{kPress, true}, {kReset, false}}},
    };
    for (const Case& c : cases) {
        SetUp();
        int i = 0;
        for (const auto& [op, unreported] : c.steps) {
            clock.Advance(10);
            switch (op) {
                case kPress: Sample(true); break;
                case kRelease: Sample(false); break;
                case kMoveFar:
                    Mouse::SetPosition(200, 100);
                    Sample(true);
                    break;
                case kRead: Mouse::GetState(); break;
                case kArmForClick: Mouse::SetButtonCallback(kButtonClicked, nullptr, Fire, Mouse::kLeft); break;
                case kReset:
                    Mouse::Reset();
                    Sample(false);
                    break;
            }
            EXPECT_EQ(Mouse::HasUnreportedState(), unreported) << c.name << ", step " << i;
            ++i;
        }
    }
}

TEST_F(MouseTest, PositionIsClampedToTheViewAndTheWheelIsTakenOnce) {
    Mouse::SetClampedPosition(-5, 900, 800, 600);
    int32_t x = 1, y = 1;
    Mouse::GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 600) << "both bounds inclusive";
    Mouse::AddWheel(2);
    Mouse::AddWheel(-3);
    EXPECT_EQ(Mouse::TakeWheel(), -1);
    EXPECT_EQ(Mouse::TakeWheel(), 0);
}

TEST(MouseCursorTest, TemporaryAndSavedCursors) {
    MouseCursor cursor;
    CV2Sprite custom, custom2, temp, mask;
    int32_t hx = 0, hy = 0;

    cursor.SetCursor(nullptr, 9, 9, true, nullptr);
    EXPECT_FALSE(cursor.IsTemporary()) << "clearing an empty cursor changes nothing";

    cursor.SetCursor(&custom, 1, 2, false, &mask);
    cursor.SetCursor(&custom, 5, 6, true, nullptr);
    cursor.GetHotSpot(hx, hy);
    EXPECT_EQ(hx, 1) << "the sprite already shown keeps its hot spot";
    EXPECT_FALSE(cursor.IsTemporary());
    EXPECT_EQ(cursor.GetMask(), &mask);

    cursor.SetCursor(&temp, 3, 3, true, nullptr);
    EXPECT_EQ(cursor.GetSprite(), &temp);
    cursor.SetCursor(&custom2, 4, 4, true, nullptr);  // a temporary over a temporary saves nothing
    cursor.SetCursor(nullptr, 0, 0, false, nullptr);
    EXPECT_EQ(cursor.GetSprite(), &custom) << "back to the custom cursor";
    EXPECT_EQ(cursor.GetMask(), &mask);

    cursor.SetCursor(nullptr, 0, 0, false, nullptr);
    EXPECT_EQ(cursor.GetSprite(), nullptr);
    EXPECT_EQ(cursor.GetMask(), nullptr);
}

}  // namespace
