// The running mouse thread against the input snapshot the window thread fills: it sleeps with no
// time limit while nothing happens, an input event wakes it and is handled, a held button keeps it
// passing without further events, a press and a release taken in one pump of the window thread are
// both seen, and a stop wakes it. Every wait here is for a condition, bounded only so that a broken
// build fails instead of hanging.
#include <SDL3/SDL_init.h>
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
#include "platform/Platform.h"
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
        Mouse::TakeWheel();  // the notches the thread counted, which Reset leaves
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

// SDL's queue filled with `events`, then one pump of it as the window thread pumps it.
void PumpTogether(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    pt::PumpPlatformEvents();
}

// A tap on a touchpad, a tool's or a remote desktop's click: the press and the release reach the
// window thread together, and the thread wakes to a snapshot whose buttons are as before. Each
// click still posts its down and up at the pointer and leaves its click state; two clicks 100 ms
// apart (in one pump or in two) make a double click, and the clicks of the left button stand apart
// from a quick right click in the same pump.
TEST_F(MouseThreadWake, APressAndAReleaseTakenInOnePumpAreBothSeen) {
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    using sdltest::Button;
    constexpr int L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT;
    const std::vector<int32_t> click{UIMouseEvent::kLeftDown, UIMouseEvent::kLeftUp};
    const std::vector<int32_t> twoClicks{UIMouseEvent::kLeftDown, UIMouseEvent::kLeftUp, UIMouseEvent::kLeftDown,
                                         UIMouseEvent::kLeftUp};
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> pumps;  // 100 ms apart
        std::vector<int32_t> kinds;
        int32_t leftState, rightState;
    } cases[] = {
        {"a click", {{Button(L, true, 200, 150), Button(L, false, 200, 150)}}, click, kButtonClicked, kButtonNone},
        {"a double click in one pump",
         {{Button(L, true, 200, 150), Button(L, false, 200, 150), Button(L, true, 200, 150),
           Button(L, false, 200, 150)}},
         twoClicks,
         kButtonDoubleClick,
         kButtonNone},
        {"a double click as two quick clicks",
         {{Button(L, true, 200, 150), Button(L, false, 200, 150)},
          {Button(L, true, 200, 150), Button(L, false, 200, 150)}},
         twoClicks,
         kButtonDoubleClick,
         kButtonNone},
        {"a left and a right click",
         {{Button(L, true, 200, 150), Button(L, false, 200, 150), Button(R, true, 200, 150),
           Button(R, false, 200, 150)}},
         {UIMouseEvent::kLeftDown, UIMouseEvent::kLeftUp, UIMouseEvent::kRightDown, UIMouseEvent::kRightUp},
         kButtonClicked,
         kButtonClicked},
    };
    for (int round = 0; round < 5; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(round);
            // Far from the last release: no click here is the second of a double click before.
            clock_.Advance(1000);
            ASSERT_TRUE(EventuallyTrue(Asleep));
            size_t pushed = 0;
            for (size_t i = 0; i < c.pumps.size(); ++i) {
                if (i > 0) clock_.Advance(100);
                PumpTogether(c.pumps[i]);
                pushed += c.pumps[i].size();
                // One event posted for each press and release.
                ASSERT_TRUE(EventuallyTrue([&] { return UIMouseEvent::Instance().Size() >= pushed; }))
                    << UIMouseEvent::Instance().Size() << " of " << pushed << " presses and releases came";
                ASSERT_TRUE(EventuallyTrue(Asleep));
            }
            EXPECT_EQ(Drain(), c.kinds);
            const MouseReport report = Mouse::GetState();
            EXPECT_EQ(report.states[Mouse::kLeft], c.leftState);
            EXPECT_EQ(report.states[Mouse::kRight], c.rightState);
            int32_t x = 0, y = 0;
            Mouse::GetClickPosition(Mouse::kLeft, x, y);
            EXPECT_EQ(x, 200);
            EXPECT_EQ(y, 150);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The same instant clicks read by a frame that reads the mouse state every few milliseconds, as
// the mouse-action passes and the front-end screens do: every press is reported pressed before its
// release is reported, each release once, in order (repeats of the lasting pressed state are
// folded into one).
TEST_F(MouseThreadWake, AnInstantClicksPressIsReportedBeforeItsRelease) {
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    using sdltest::Button;
    constexpr int L = SDL_BUTTON_LEFT, R = SDL_BUTTON_RIGHT;
    using States = std::vector<int32_t>;
    struct Case {
        const char* what;
        std::vector<SDL_Event> pump;
        States left, right;
    } cases[] = {
        {"a click", {Button(L, true, 200, 150), Button(L, false, 200, 150)}, {kButtonPressed, kButtonClicked}, {}},
        {"a double click in one pump",
         {Button(L, true, 200, 150), Button(L, false, 200, 150), Button(L, true, 200, 150), Button(L, false, 200, 150)},
         {kButtonPressed, kButtonClicked, kButtonPressed, kButtonDoubleClick},
         {}},
        {"a left and a right click",
         {Button(L, true, 200, 150), Button(L, false, 200, 150), Button(R, true, 200, 150), Button(R, false, 200, 150)},
         {kButtonPressed, kButtonClicked},
         {kButtonPressed, kButtonClicked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock_.Advance(1000);
        ASSERT_TRUE(EventuallyTrue(Asleep));
        PumpTogether(c.pump);
        States left, right;
        const auto record = [](States& seen, int32_t state) {
            if (state != kButtonNone && !(state == kButtonPressed && !seen.empty() && seen.back() == state))
                seen.push_back(state);
        };
        // Read until every transition is through and the thread sleeps, then once more.
        bool through = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!through && std::chrono::steady_clock::now() < end) {
            through = UIMouseEvent::Instance().Size() >= c.pump.size() && Asleep();
            const MouseReport report = Mouse::GetState();
            record(left, report.states[Mouse::kLeft]);
            record(right, report.states[Mouse::kRight]);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(through);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        UIMouseEvent::Instance().Clear();
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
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
