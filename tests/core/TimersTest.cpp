#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/KWTimerUtils.h"
#include "core/TickTimer.h"

namespace {

TEST(TickTimer, RateAndStepsFollowTheRate) {
    struct Case {
        int requested, rate, factor, ticksPerTile;
        float scale, tileX, tileY;
    };
    const Case cases[] = {
        {16, 16, 1, 4, 1.0f, 8.0f, 4.0f},  {32, 32, 2, 8, 2.0f, 4.0f, 2.0f},
        {64, 64, 4, 16, 4.0f, 2.0f, 1.0f}, {0, 16, 1, 4, 1.0f, 8.0f, 4.0f},  // anything else means 16
        {48, 16, 1, 4, 1.0f, 8.0f, 4.0f},  {-64, 16, 1, 4, 1.0f, 8.0f, 4.0f},
    };
    ManualClock clock;
    for (const Case& c : cases) {
        TickTimer t(clock, c.requested);
        TickTimer set(clock);
        set.SetRate(c.requested);
        for (const TickTimer* timer : {&t, &set}) {
            EXPECT_EQ(timer->GetRate(), c.rate) << c.requested;
            EXPECT_EQ(timer->GetRateFactor(), c.factor);
            EXPECT_EQ(timer->GetTicksPerTile(), c.ticksPerTile);
            EXPECT_FLOAT_EQ(timer->GetRateScaleX(), c.scale);
            EXPECT_FLOAT_EQ(timer->GetRateScaleY(), c.scale);
            EXPECT_FLOAT_EQ(timer->GetTileStepX(), c.tileX);
            EXPECT_FLOAT_EQ(timer->GetTileStepY(), c.tileY);
            EXPECT_FLOAT_EQ(timer->GetUnitStepX(), c.tileX);
            EXPECT_FLOAT_EQ(timer->GetUnitStepY(), c.tileY);
            EXPECT_FLOAT_EQ(timer->GetFastStepX(), c.tileX * 1.0625f);
            EXPECT_FLOAT_EQ(timer->GetFastStepY(), c.tileY * 1.0625f);
            EXPECT_FLOAT_EQ(timer->GetTileStepX() * static_cast<float>(timer->GetTicksPerTile()), 32.0f);
        }
    }
}

// Polled every millisecond for ten seconds, each rate gives exactly its number of ticks a second,
// fractional periods included.
TEST(TickTimer, ExactTickCountPerSecond) {
    for (int rate : {16, 32, 64}) {
        ManualClock clock(5000);
        TickTimer t(clock, rate);
        int ticks = 0;
        for (int ms = 0; ms < 10000; ++ms) {
            clock.Advance(1);
            if (t.IsTickDue()) ++ticks;
        }
        EXPECT_EQ(ticks, rate * 10) << rate;
    }
}

TEST(TickTimer, DueLateAndResync) {
    struct Step {
        uint64_t at;  // absolute clock time of the poll
        bool due;
    };
    struct Case {
        const char* name;
        int rate;
        std::vector<Step> steps;
    };
    // Rate 16: period 62.5 ms from the start at t = 0.
    const Case cases[] = {
        {"not yet, then due once", 16, {{62, false}, {63, true}, {63, false}, {124, false}, {125, true}}},
        {"half a second late catches up tick by tick",
         16,
         {{563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, true},
          {563, false}}},
        {"just under a second late still catches up", 16, {{1062, true}, {1062, true}}},
        {"just over a second late resyncs", 16, {{1063, true}, {1063, false}, {1125, false}, {1126, true}}},
        {"over a second late resyncs to now + period", 16, {{2000, true}, {2000, false}, {2062, false}, {2063, true}}},
        {"rate 64 resyncs too", 64, {{5000, true}, {5015, false}, {5016, true}, {5031, false}, {5032, true}}},
    };
    for (const Case& c : cases) {
        ManualClock clock(0);
        TickTimer t(clock, c.rate);
        for (const Step& s : c.steps) {
            clock.Set(s.at);
            EXPECT_EQ(t.IsTickDue(), s.due) << c.name << " at " << s.at;
        }
    }
}

TEST(TickTimer, ResetTickAndWaitTime) {
    ManualClock clock(1000);
    TickTimer t(clock, 32);  // 31.25 ms
    EXPECT_EQ(t.MsUntilNextTick(), 32u);
    clock.Advance(30);
    EXPECT_EQ(t.MsUntilNextTick(), 2u);
    t.ResetTick();
    EXPECT_EQ(t.MsUntilNextTick(), 32u);
    clock.Advance(31);
    EXPECT_FALSE(t.IsTickDue());
    clock.Advance(1);
    EXPECT_EQ(t.MsUntilNextTick(), 0u);
    EXPECT_TRUE(t.IsTickDue());
    t.SetRate(64);
    EXPECT_EQ(t.MsUntilNextTick(), 16u) << "a new rate restarts the period";
}

struct Fired {
    std::vector<int> slots;
    std::vector<void*> data;
};

KWTimerUtils::Callback Recorder(Fired& fired) {
    return [&fired](void* userData, int slot) {
        fired.slots.push_back(slot);
        fired.data.push_back(userData);
    };
}

TEST(KWTimerUtils, FiringCountsByPeriod) {
    struct Case {
        int periodMs;
        int ticks;
        int fires;
    };
    const Case cases[] = {
        {100, 9, 0}, {100, 10, 1}, {100, 25, 2},   {10, 7, 7},
        {15, 7, 7},  {25, 9, 4},   {9, 5, 5},  // under 10 ms is one tick
        {0, 3, 3},   {-20, 3, 3},  {1000, 250, 2},
    };
    for (const Case& c : cases) {
        KWTimerUtils timer(TimerDrive::Manual);
        Fired fired;
        int tag = 0;
        timer.SetTimer(7, c.periodMs, Recorder(fired), &tag);
        for (int i = 0; i < c.ticks; ++i) ASSERT_TRUE(timer.Tick());
        EXPECT_EQ(static_cast<int>(fired.slots.size()), c.fires) << c.periodMs << " ms over " << c.ticks;
        for (size_t i = 0; i < fired.slots.size(); ++i) {
            EXPECT_EQ(fired.slots[i], 7);
            EXPECT_EQ(fired.data[i], &tag);
        }
    }
}

TEST(KWTimerUtils, SlotsOutsideOneToTwentyDoNothing) {
    KWTimerUtils timer(TimerDrive::Manual);
    Fired fired;
    for (int slot : {0, 21, -1, -100, 1000}) {
        timer.SetTimer(slot, 10, Recorder(fired), nullptr);
        EXPECT_FALSE(timer.IsArmed(slot));
        EXPECT_EQ(timer.PeriodTicks(slot), 0);
    }
    for (int i = 0; i < 5; ++i) timer.Tick();
    EXPECT_TRUE(fired.slots.empty());
    for (int slot : {1, 20}) {
        timer.SetTimer(slot, 10, Recorder(fired), nullptr);
        EXPECT_TRUE(timer.IsArmed(slot));
    }
    timer.Tick();
    EXPECT_EQ(fired.slots, (std::vector<int>{1, 20}));
}

TEST(KWTimerUtils, KillOneAllOrNone) {
    struct Case {
        int kill;
        std::vector<int> stillFiring;
    };
    const Case cases[] = {{3, {1, 2}}, {-1, {}}, {0, {1, 2, 3}}, {21, {1, 2, 3}}, {-2, {1, 2, 3}}, {9, {1, 2, 3}}};
    for (const Case& c : cases) {
        KWTimerUtils timer(TimerDrive::Manual);
        Fired fired;
        for (int slot : {1, 2, 3}) timer.SetTimer(slot, 10, Recorder(fired), nullptr);
        timer.KillTimer(c.kill);
        timer.Tick();
        EXPECT_EQ(fired.slots, c.stillFiring) << "kill " << c.kill;
    }
}

TEST(KWTimerUtils, SettingAgainRestartsTheCount) {
    KWTimerUtils timer(TimerDrive::Manual);
    Fired fired;
    timer.SetTimer(4, 50, Recorder(fired), nullptr);
    for (int i = 0; i < 4; ++i) timer.Tick();
    timer.SetTimer(4, 50, Recorder(fired), nullptr);
    for (int i = 0; i < 4; ++i) timer.Tick();
    EXPECT_TRUE(fired.slots.empty());
    timer.Tick();
    EXPECT_EQ(fired.slots.size(), 1u);
    EXPECT_EQ(timer.PeriodTicks(4), 5);
}

TEST(KWTimerUtils, CallbacksMaySetAndKillTimers) {
    KWTimerUtils timer(TimerDrive::Manual);
    std::vector<int> order;
    timer.SetTimer(
        2, 10,
        [&](void*, int slot) {
            order.push_back(slot);
            timer.KillTimer(slot);  // one-shot
            timer.SetTimer(
                5, 20, [&](void*, int s) { order.push_back(s); }, nullptr);
        },
        nullptr);
    for (int i = 0; i < 5; ++i) timer.Tick();
    // Slot 5 is armed during the first pass and counts from the same pass.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 5}));
    EXPECT_FALSE(timer.IsArmed(2));
}

TEST(KWTimerUtils, AnExceptionIsLoggedAndEndsTheTimer) {
    std::vector<std::string> lines;
    DebugLog::SetSink([&](const std::string& l) { lines.push_back(l); });
    DebugLog::SetEnabled(true);
    struct Case {
        bool standard;
        const char* logged;
    };
    for (const Case c : {Case{true, "Message: Exception: boom"}, Case{false, "Message: Exception: Unknowed"}}) {
        lines.clear();
        KWTimerUtils timer(TimerDrive::Manual);
        int fires = 0;
        timer.SetTimer(
            1, 10, [&](void*, int) { ++fires; }, nullptr);
        timer.SetTimer(
            2, 20,
            [&](void*, int) {
                if (c.standard) throw std::runtime_error("boom");
                throw 7;
            },
            nullptr);
        EXPECT_TRUE(timer.Tick());
        EXPECT_FALSE(timer.Tick());
        EXPECT_FALSE(timer.IsRunning());
        EXPECT_FALSE(timer.Tick());
        EXPECT_EQ(fires, 2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
    DebugLog::SetEnabled(false);
    DebugLog::SetSink(nullptr);
}

// Waits (briefly, by polling) for a condition the timer thread brings about.
template <typename F>
bool WaitFor(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(KWTimerUtils, OwnThreadFiresRepeatedlyAndStopsByJoin) {
    std::atomic<int> fires{0};
    std::atomic<bool> onOtherThread{true};
    const std::thread::id testThread = std::this_thread::get_id();
    {
        KWTimerUtils timer;
        EXPECT_TRUE(timer.IsRunning());
        timer.SetTimer(
            1, 10,
            [&](void*, int) {
                if (std::this_thread::get_id() == testThread) onOtherThread = false;
                ++fires;
            },
            nullptr);
        EXPECT_TRUE(WaitFor([&] { return fires.load() >= 3; }));
    }
    const int atStop = fires.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(fires.load(), atStop) << "nothing fires after the destructor";
    EXPECT_TRUE(onOtherThread.load());
}

// The times the timer's own thread (named "timer") went to sleep and was woken, from the kernel;
// -1 when no such thread is found.
long TimerThreadWakeUps() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "timer") continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    }
    return -1;
}

// With no slot armed there is nothing to count: the thread sleeps until a slot is armed, then
// ticks while one is, and sleeps again once none is (a 10 ms ticker would wake 20 times in each
// quiet 200 ms).
TEST(KWTimerUtils, TheThreadSleepsWhileNoSlotIsArmed) {
    KWTimerUtils timer;
    long before = -1;
    ASSERT_TRUE(WaitFor([&] { return (before = TimerThreadWakeUps()) >= 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(TimerThreadWakeUps() - before, 2) << "woken while no slot was armed";

    std::atomic<int> fires{0};
    timer.SetTimer(
        4, 20, [&](void*, int) { ++fires; }, nullptr);
    EXPECT_TRUE(WaitFor([&] { return fires.load() >= 2; }));
    timer.KillTimer(4);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the pass under way ends
    before = TimerThreadWakeUps();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(TimerThreadWakeUps() - before, 2) << "woken after the last slot was killed";

    // Armed again from asleep: it fires again.
    fires = 0;
    timer.SetTimer(
        7, 10, [&](void*, int) { ++fires; }, nullptr);
    EXPECT_TRUE(WaitFor([&] { return fires.load() >= 2; }));
}

TEST(KWTimerUtils, MayBeDestroyedFromItsOwnCallback) {
    std::atomic<bool> destroyed{false};
    auto* timer = new KWTimerUtils;
    timer->SetTimer(
        3, 10,
        [&, timer](void*, int) {
            delete timer;
            destroyed = true;
        },
        nullptr);
    EXPECT_TRUE(WaitFor([&] { return destroyed.load(); }));
}

}  // namespace
