// The mouse thread's pass over scripted input snapshots: which UI events it posts (one per pass),
// the click states it leaves, the wheel notches; and the UI mouse-event queue's order.
#include "input/MouseThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "input/Mouse.h"
#include "input/UIMouseEvent.h"

namespace {

namespace pt = qyx::platform;

std::vector<UIMouseRecord> g_received;
bool g_takeFirst = false;
bool Receive(int32_t kind, int32_t x, int32_t y) {
    g_received.push_back({kind, x, y});
    const bool take = g_takeFirst && g_received.size() == 1;
    return take;
}

int32_t g_wheel = 0;
int g_wheelTakes = 0;
int32_t TakeWheel() {
    ++g_wheelTakes;
    return std::exchange(g_wheel, 0);
}

class MouseThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mouse::SetClock(&clock);
        Mouse::Reset();
        Mouse::TakeWheel();
        UIMouseEvent::Instance().Clear();
        UIMouseEvent::SetReceiver(Receive);
        g_received.clear();
        g_takeFirst = false;
        g_wheel = 0;
        g_wheelTakes = 0;
        std::memset(&s, 0, sizeof s);
        s.mouseInside = 1;
        s.x = 100;
        s.y = 100;
        Pass();  // every button up
        UIMouseEvent::Instance().Clear();
    }
    void TearDown() override {
        UIMouseEvent::SetReceiver(nullptr);
        UIMouseEvent::Instance().Clear();
        Mouse::Reset();
        Mouse::SetClock(nullptr);
    }
    MouseSampler::Result Pass(uint32_t advance = 1) {
        clock.Advance(advance);
        return sampler.Pass(s, TakeWheel, clock.NowMs(), 800, 600);
    }
    std::vector<int32_t> Drain() {
        g_received.clear();
        UIMouseEvent::Instance().Dispatch();
        std::vector<int32_t> kinds;
        for (const UIMouseRecord& r : g_received) kinds.push_back(r.kind);
        return kinds;
    }

    ManualClock clock{50000};
    MouseSampler sampler;
    pt::InputState s{};
};

TEST_F(MouseThreadTest, PressAndReleasePostDownThenUpAndLeaveAClick) {
    s.buttons[0] = 0x80;
    EXPECT_EQ(Pass().kind, UIMouseEvent::kLeftDown);
    EXPECT_EQ(Mouse::GetStoredState(Mouse::kLeft), kButtonPressed);
    s.buttons[0] = 0;
    EXPECT_EQ(Pass(10).kind, UIMouseEvent::kLeftUp);
    EXPECT_EQ(Mouse::GetState().states[0], kButtonClicked);
    EXPECT_EQ(Pass().kind, 0) << "nothing changed";
    EXPECT_EQ(Drain(), (std::vector<int32_t>{UIMouseEvent::kLeftDown, UIMouseEvent::kLeftUp}));
}

TEST_F(MouseThreadTest, AHoldPostsAHeldEventOnEveryPassAndItsReleaseIsReportedAsSix) {
    s.buttons[0] = 0x80;
    Pass();
    EXPECT_EQ(Pass(300).kind, 0) << "the hold by time is found by GetState";
    EXPECT_EQ(Mouse::GetState().states[0], kButtonHeld);
    EXPECT_EQ(Pass().kind, UIMouseEvent::kLeftHeld);
    EXPECT_EQ(Pass().kind, UIMouseEvent::kLeftHeld);
    s.buttons[0] = 0;
    EXPECT_EQ(Pass().kind, UIMouseEvent::kLeftUp);
    EXPECT_EQ(Mouse::GetState().states[0], kButtonHoldReleased);
}

TEST_F(MouseThreadTest, TwentySixPixelsFromThePressMakeAHoldAtOnceTwentyFiveDoNot) {
    for (const auto& [dx, held] : {std::pair{25, false}, std::pair{26, true}}) {
        SetUp();
        s.buttons[0] = 0x80;
        Pass();
        s.y = 100 + dx;
        Pass();
        EXPECT_EQ(Mouse::GetStoredState(Mouse::kLeft), held ? kButtonHeld : kButtonPressed) << dx;
        s.y = 100;
        s.buttons[0] = 0;
        Pass();
    }
}

TEST_F(MouseThreadTest, OnePassPostsOneChangeALeftPressAndRightReleaseTakeTwo) {
    s.buttons[1] = 0x80;
    Pass();
    Drain();
    s.buttons[0] = 0x80;
    s.buttons[1] = 0;
    EXPECT_EQ(Pass().kind, UIMouseEvent::kLeftDown);
    EXPECT_EQ(Pass().kind, UIMouseEvent::kRightUp);
    EXPECT_EQ(Pass().kind, 0);
}

TEST_F(MouseThreadTest, WheelNotchesPostEventsAndCountOnlyChangedDeltas) {
    g_wheel = 240;  // two notches away from the user
    MouseSampler::Result r = Pass();
    EXPECT_EQ(r.kind, UIMouseEvent::kWheelForward);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(Mouse::TakeWheel(), -2);
    EXPECT_EQ(Pass().count, 0) << "back to 0: no event";

    g_wheel = -120;  // one toward the user
    r = Pass();
    EXPECT_EQ(r.kind, UIMouseEvent::kWheelBack);
    EXPECT_EQ(r.count, 1);
    g_wheel = -120;  // the same delta again
    EXPECT_EQ(Pass().kind, 0) << "a delta equal to the previous one posts nothing";
    EXPECT_EQ(Mouse::TakeWheel(), 1);

    Pass();
    g_wheel = 60;  // half a notch
    r = Pass();
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(Mouse::TakeWheel(), -1) << "the notch counter moves by one";
    EXPECT_EQ(Drain(), (std::vector<int32_t>{UIMouseEvent::kWheelForward, UIMouseEvent::kWheelForward,
                                             UIMouseEvent::kWheelBack}));
}

TEST_F(MouseThreadTest, OutsideTheWindowThePassTakesNothingAndPostsNothing) {
    s.mouseInside = 0;
    s.buttons[0] = 0x80;
    g_wheel = 120;
    const int takes = g_wheelTakes;
    EXPECT_EQ(Pass().kind, 0);
    EXPECT_EQ(g_wheelTakes, takes) << "the platform keeps the wheel";
    EXPECT_FALSE(Mouse::IsPointerInside());
    clock.Advance(1);
    EXPECT_EQ(sampler.Pass(s, TakeWheel, clock.NowMs(), 800, 600, true).kind, UIMouseEvent::kLeftDown)
        << "while a window is moved the pass goes on";
}

TEST_F(MouseThreadTest, ThePositionIsClampedToTheViewBothBoundsIncluded) {
    s.x = 900;
    s.y = -5;
    s.buttons[0] = 0x80;
    Pass();
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 0);
    Drain();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].x, 800);
}

TEST_F(MouseThreadTest, TheQueueDeliversInOrderAndReportsAnyTakenEvent) {
    UIMouseEvent& q = UIMouseEvent::Instance();
    g_received.clear();
    EXPECT_FALSE(q.Dispatch()) << "an empty queue takes nothing";
    EXPECT_TRUE(g_received.empty());
    q.PostLeftDown(1, 2);
    q.PostLeftUp(3, 4);
    g_takeFirst = true;
    EXPECT_TRUE(q.Dispatch()) << "the first was taken, the second not";
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].kind, UIMouseEvent::kLeftDown);
    EXPECT_EQ(g_received[0].x, 1);
    EXPECT_EQ(g_received[1].kind, UIMouseEvent::kLeftUp);
    EXPECT_EQ(g_received[1].y, 4);
    q.PostRightDown(0, 0);
    q.Clear();
    g_received.clear();
    EXPECT_FALSE(q.Dispatch());
    EXPECT_TRUE(g_received.empty());
}

TEST_F(MouseThreadTest, AFullQueueDropsItsOldestEvents) {
    UIMouseEvent& q = UIMouseEvent::Instance();
    for (size_t i = 0; i < UIMouseEvent::kCapacity + 2; ++i) q.PostLeftHeld(static_cast<int32_t>(i), 0);
    EXPECT_EQ(q.Size(), UIMouseEvent::kCapacity);
    g_received.clear();
    q.Dispatch();
    ASSERT_FALSE(g_received.empty());
    EXPECT_EQ(g_received.front().x, 2);
    EXPECT_EQ(g_received.back().x, static_cast<int32_t>(UIMouseEvent::kCapacity + 1));
}

}  // namespace
