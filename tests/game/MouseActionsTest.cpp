#include "game/MouseActions.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Counts {
    bool chosen = false, reloading = false;
    int flushes = 0, passes = 0, throwAt = -1;
};

MouseActionHooks HooksFor(Counts& c) {
    MouseActionHooks h;
    h.characterChosen = [&c] { return c.chosen; };
    h.worldReloading = [&c] { return c.reloading; };
    h.requestUiEventFlush = [&c] { ++c.flushes; };
    h.processMouseActions = [&c] {
        if (++c.passes == c.throwAt) throw std::runtime_error("bad click");
    };
    return h;
}

TEST(MouseActions, EachPassPicksItsWork) {
    Counts c;
    ManualClock clock;
    std::atomic<bool> quit{false};
    MouseActionThread t(HooksFor(c), clock, &quit);
    EXPECT_TRUE(t.Step());
    c.chosen = true;
    EXPECT_TRUE(t.Step());
    c.chosen = false;
    c.reloading = true;
    EXPECT_TRUE(t.Step());
    EXPECT_EQ(c.passes, 1);
    EXPECT_EQ(c.flushes, 1);
}

TEST(MouseActions, RunsEvery20MsUntilAnExceptionEndsIt) {
    Counts c;
    c.throwAt = 5;
    ManualClock clock;
    std::atomic<bool> quit{false};
    MouseActionThread t(HooksFor(c), clock, &quit);
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(c.passes, 5);
    EXPECT_EQ(clock.NowMs64(), 4u * MouseActionThread::kPeriodMs);
    EXPECT_FALSE(t.Running());
}

TEST(MouseActions, QuitFlagStopsTheThread) {
    Counts c;
    std::atomic<bool> quit{false};
    MouseActionThread t(HooksFor(c), SystemClock(), &quit);
    t.Start();
    quit = true;
    t.Stop();
    EXPECT_FALSE(t.Running());
}

}  // namespace
