// A turn of the window thread's event loop hears a termination signal before it handles anything
// more: a frame to present (long on a busy machine) or any other event queued behind it waits for
// the exit instead of delaying it.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <signal.h>

#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/SessionEnd.h"
#include "platform/WindowThread.h"

namespace {
namespace event_turn {

namespace pt = qyx::platform;

// Records a termination signal through the program's handler, as a `kill` would.
void SignalTheProgram() { ::raise(SIGTERM); }

class EventTurn : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
        ASSERT_TRUE(pt::InstallExitSignalHandlers());
        pt::TakeExitSignal();
        pt::PlatformConfig config;
        config.dummyDrivers = true;
        config.width = 32;
        config.height = 24;
        ASSERT_TRUE(pt::StartSdlOnWindow(config)) << pt::GetPlatformError();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        type_ = SDL_RegisterEvents(1);
        ASSERT_NE(type_, 0u);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        pt::StopPlatform();
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
        pt::TakeExitSignal();
    }

    // Queues `n` events numbered 0, 1, ...
    void Queue(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Event e{};
            e.type = type_;
            e.user.code = i;
            ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
        }
    }
    int Left() const { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type_, type_); }

    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction saved_[3]{};
    uint32_t type_ = 0;
};

// When the signal comes, and what the turn then handles of three queued events.
struct TurnCase {
    const char* name;
    enum class Signal { kNone, kWhileTheTurnWaits, kWhileTheFirstEventIsHandled } signal;
    int limit;
    int stopAfter;  // the quit flag is set once this many events were handled (-1: never)
    std::vector<int> handled;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class EventTurnCases : public EventTurn, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(EventTurnCases, HandlesWhatComesBeforeTheSignalAndLeavesTheRestQueued) {
    const TurnCase& c = GetParam();
    Queue(3);
    if (c.signal == TurnCase::Signal::kWhileTheTurnWaits) {
        // Work handed to the window thread runs in the turn's wait, as a message box left on the
        // signal returns there: handed over from another thread, it runs only once the turn pumps.
        std::thread other([] { SDL_RunOnMainThread([](void*) { SignalTheProgram(); }, nullptr, false); });
        other.join();
        ASSERT_FALSE(pt::ExitSignalPending()) << "the signal must come inside the turn";
    }
    std::vector<int> handled;
    const int count = pt::RunEventTurn(
        50, c.limit, [&] { return c.stopAfter >= 0 && static_cast<int>(handled.size()) >= c.stopAfter; },
        [&](SDL_Event& e) {
            if (e.type != type_) return;
            handled.push_back(e.user.code);
            if (c.signal == TurnCase::Signal::kWhileTheFirstEventIsHandled && handled.size() == 1) SignalTheProgram();
        });
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(count, static_cast<int>(c.handled.size()));
    EXPECT_EQ(Left(), 3 - static_cast<int>(c.handled.size())) << "what was not handled stays queued";
    EXPECT_EQ(pt::ExitSignalPending(), c.signal != TurnCase::Signal::kNone) << "the signal is left for the loop";
}

INSTANTIATE_TEST_SUITE_P(
    TurnCases, EventTurnCases,
    ::testing::Values(
        TurnCase{"no_signal_takes_the_queue", TurnCase::Signal::kNone, 64, -1, {0, 1, 2}},
        TurnCase{"no_signal_stops_at_the_limit", TurnCase::Signal::kNone, 2, -1, {0, 1}},
        TurnCase{"the_quit_flag_ends_the_turn", TurnCase::Signal::kNone, 64, 1, {0}},
        TurnCase{"a_signal_while_the_turn_waits", TurnCase::Signal::kWhileTheTurnWaits, 64, -1, {}},
        TurnCase{
            "a_signal_while_the_first_event_is_handled", TurnCase::Signal::kWhileTheFirstEventIsHandled, 64, -1, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace event_turn
}  // namespace
