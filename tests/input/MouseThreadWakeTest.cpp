// The running mouse thread against the input snapshot the window thread fills: it sleeps with no
// time limit while nothing happens, an input event wakes it and is handled, a held button keeps it
// passing without further events, and a stop wakes it. Every wait here is for a condition, bounded
// only so that a broken build fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Global.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "platform/Input.h"
#include "platform/WakeSignal.h"
#include "tests/SdlInputEvents.h"

namespace {

namespace pt = qyx::platform;

std::mutex g_wakeMutex;
std::vector<int32_t> g_wakeKinds;
bool ReceiveKind(int32_t kind, int32_t, int32_t) {
    std::lock_guard<std::mutex> hold(g_wakeMutex);
    g_wakeKinds.push_back(kind);
    return false;
}

template <typename F>
bool EventuallyTrue(F&& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class MouseThreadWake : public ::testing::Test {
protected:
    void SetUp() override {
        Global::GetInstance().SetViewSize(800, 600);
        pt::ResetInputState(true, true);
        pt::TakeMouseWheel();
        // Far from the clock's start, where a first release would read as a double click.
        Mouse::SetClock(&clock_);
        Mouse::Reset();
        UIMouseEvent::Instance().Clear();
        UIMouseEvent::SetReceiver(ReceiveKind);
        StartMouseThread({}, true);
    }
    void TearDown() override {
        StopMouseThread();
        UIMouseEvent::SetReceiver(nullptr);
        UIMouseEvent::Instance().Clear();
        Mouse::Reset();
        Mouse::SetClock(nullptr);
        pt::ResetInputState(false, false);
    }
    static bool Asleep() { return pt::MouseInputWake().Sleepers() == 1; }
    // The kinds the queue holds now, handed over as the mouse-action thread does.
    static std::vector<int32_t> Drain() {
        {
            std::lock_guard<std::mutex> hold(g_wakeMutex);
            g_wakeKinds.clear();
        }
        UIMouseEvent::Instance().Dispatch();
        std::lock_guard<std::mutex> hold(g_wakeMutex);
        return g_wakeKinds;
    }
    static bool PositionIs(int32_t x, int32_t y) {
        int32_t px = 0, py = 0;
        Mouse::GetPosition(px, py);
        return px == x && py == y;
    }

    ManualClock clock_{100000};
};

TEST_F(MouseThreadWake, SleepsWithNoTimeLimitUntilAnEventArrivesAndHandlesIt) {
    ASSERT_TRUE(EventuallyTrue(Asleep)) << "the thread never slept without a time limit";

    pt::HandleInputEvent(sdltest::Motion(40, 30));
    EXPECT_TRUE(EventuallyTrue([] { return PositionIs(40, 30); })) << "a move woke the thread";
    ASSERT_TRUE(EventuallyTrue(Asleep));

    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_RIGHT, true, 41, 31));
    ASSERT_TRUE(EventuallyTrue([] { return UIMouseEvent::Instance().Size() == 1; }));
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_RIGHT, false, 41, 31));
    ASSERT_TRUE(EventuallyTrue([] { return UIMouseEvent::Instance().Size() == 2; }));
    ASSERT_TRUE(EventuallyTrue(Asleep));
    EXPECT_EQ(Drain(), (std::vector<int32_t>{UIMouseEvent::kRightDown, UIMouseEvent::kRightUp}));

    pt::HandleInputEvent(sdltest::Wheel(-2));
    ASSERT_TRUE(EventuallyTrue([] { return UIMouseEvent::Instance().Size() == 2; }));
    EXPECT_EQ(Drain(), (std::vector<int32_t>{UIMouseEvent::kWheelBack, UIMouseEvent::kWheelBack}));
    EXPECT_TRUE(EventuallyTrue(Asleep));
}

TEST_F(MouseThreadWake, AHeldButtonKeepsPostingWithoutFurtherEventsUntilItsRelease) {
    ASSERT_TRUE(EventuallyTrue(Asleep));
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, 100, 100));
    ASSERT_TRUE(EventuallyTrue([] { return UIMouseEvent::Instance().Size() == 1; }));
    // 26 pixels from the press: a hold at once, reported on every pass from then on.
    pt::HandleInputEvent(sdltest::Motion(100, 126));
    ASSERT_TRUE(EventuallyTrue([] { return UIMouseEvent::Instance().Size() >= 5; }))
        << "no held events came while the button stayed down";
    EXPECT_FALSE(Asleep());
    pt::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, 100, 126));
    ASSERT_TRUE(EventuallyTrue(Asleep));
    const std::vector<int32_t> kinds = Drain();
    ASSERT_GE(kinds.size(), 5u);
    EXPECT_EQ(kinds.front(), UIMouseEvent::kLeftDown);
    EXPECT_EQ(kinds.back(), UIMouseEvent::kLeftUp);
    for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], UIMouseEvent::kLeftHeld) << i;
    EXPECT_EQ(Mouse::GetState().states[0], kButtonHoldReleased);
}

TEST_F(MouseThreadWake, AStopWakesTheSleepingThreadAndAStartAfterItRunsAgain) {
    ASSERT_TRUE(EventuallyTrue(Asleep));
    StopMouseThread();
    EXPECT_EQ(pt::MouseInputWake().Sleepers(), 0);
    StartMouseThread({}, true);
    pt::HandleInputEvent(sdltest::Motion(7, 8));
    EXPECT_TRUE(EventuallyTrue([] { return PositionIs(7, 8); }));
}

}  // namespace
