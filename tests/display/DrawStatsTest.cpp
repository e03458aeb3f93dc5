#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "display/DrawStats.h"
#include "platform/Platform.h"
#include "tests/platform/TraceCapture.h"

using namespace qyx::display;

namespace {
constexpr uint64_t kMs = 1'000'000;

class DrawStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDrawStats();
        now_ = 1000 * kMs;
        SetDrawStatsClock([this] { return now_.load(); });
        qyx::platform::TakeWindowPresentStats();
    }
    void TearDown() override {
        SetDrawStatsClock(nullptr);
        ResetDrawStats();
    }
    void Present(uint64_t afterMs, uint64_t copyNs = 0) {
        now_ += afterMs * kMs;
        UpdateFrameStats(copyNs);
    }
    std::atomic<uint64_t> now_{0};
};
}  // namespace

TEST_F(DrawStatsTest, SlowFrameLinesBeginAboveEightyMilliseconds) {
    TraceCapture trace;
    Present(0);  // the first present only starts the period
    EXPECT_TRUE(trace.Lines().empty());
    Present(80);
    EXPECT_TRUE(trace.Lines().empty());
    RecordBlitTime(2 * kMs);
    RecordBlitTime(3 * kMs);
    RecordLockWait(kMs / 2);
    RecordDcWait(kMs);
    RecordSurfaceCreated(kMs);
    RecordSurfaceReleased(2 * kMs);
    now_ += 80 * kMs + 1;
    UpdateFrameStats(0);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_EQ(trace.Lines()[0],
              "slow frame 80 ms | 2 blits 5.0 ms (longest 3.0 ms, 0 from other threads), lock waits 1 0.5 ms "
              "(longest 0.5 ms), DC waits 1.0 ms, 1 surfaces created 1.0 ms, 1 released 2.0 ms");
    // The frame counters start again at every present.
    Present(100);
    EXPECT_EQ(trace.Lines()[1],
              "slow frame 100 ms | 0 blits 0.0 ms (longest 0.0 ms, 0 from other threads), lock waits 0 0.0 ms "
              "(longest 0.0 ms), DC waits 0.0 ms, 0 surfaces created 0.0 ms, 0 released 0.0 ms");
}

TEST_F(DrawStatsTest, BlitsFromOtherThreadsAreCounted) {
    TraceCapture trace;
    RecordBlitTime(kMs);  // before any present every blit is from another thread
    Present(0);
    std::thread other([] { RecordBlitTime(kMs); });
    other.join();
    RecordBlitTime(kMs);
    Present(90);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_NE(trace.Lines()[0].find("2 blits 2.0 ms (longest 1.0 ms, 1 from other threads)"), std::string::npos)
        << trace.Lines()[0];
}

TEST_F(DrawStatsTest, PerfLineEveryFiveSecondsAndLimitedSlowLines) {
    TraceCapture trace;
    Present(0, 2 * kMs);
    for (int i = 0; i < 210; ++i) Present(i == 100 ? 400 : 81);  // 200 lines at most
    EXPECT_EQ(trace.CountContaining("slow frame"), 200);
    // 210 gaps: 209 x 81 + 400 = 17329 ms, so perf lines came at the 5-second marks.
    EXPECT_EQ(trace.CountContaining("perf "), 3);
    const auto lines = trace.Lines();
    std::string firstPerf;
    for (const auto& l : lines)
        if (l.rfind("perf ", 0) == 0) {
            firstPerf = l;
            break;
        }
    // 62 presents of 81 ms make the first period (62 x 81 = 5022 ms).
    EXPECT_EQ(
        firstPerf,
        "perf 5.0s: 63 frames (12.5 fps), longest gap 81 ms | ddraw 0 blits 0 ms, lock waits 0 0 ms, DC waits 0 ms, "
        "screen copy 2.0 ms | window drew 0 in 0 ms (longest 0.0 ms), 0 replaced");
    bool sawLongGap = false;
    for (const auto& l : lines) sawLongGap = sawLongGap || l.find("longest gap 400 ms") != std::string::npos;
    EXPECT_TRUE(sawLongGap);
}

TEST_F(DrawStatsTest, LongestValuesNeverDropUnderConcurrentRecording) {
    TraceCapture trace;
    Present(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 1000; ++i) RecordBlitTime(uint64_t(i % 97 + t) * 1000);
        });
    for (auto& th : threads) th.join();
    Present(100);
    EXPECT_NE(trace.Lines()[0].find("4000 blits"), std::string::npos);
    EXPECT_NE(trace.Lines()[0].find("longest 0.1 ms"), std::string::npos) << trace.Lines()[0];
}

TEST_F(DrawStatsTest, LockSurfaceMutexTimedCountsOnlyContendedTakes) {
    // A mutex another thread holds: the first try fails and the take blocks for 5 ms. (A real
    // second thread cannot make sure the take comes while it still holds the lock.)
    struct BusyMutex {
        std::atomic<uint64_t>* now;
        bool locked = false;
        bool try_lock() { return false; }
        void lock() {
            *now += 5 * kMs;
            locked = true;
        }
        void unlock() { locked = false; }
    };
    TraceCapture trace;
    Present(0);
    std::mutex free;
    LockSurfaceMutexTimed(free);
    free.unlock();
    BusyMutex busy{&now_};
    LockSurfaceMutexTimed(busy);
    EXPECT_TRUE(busy.locked);
    busy.unlock();
    Present(100);
    EXPECT_NE(trace.Lines()[0].find("lock waits 1 "), std::string::npos) << trace.Lines()[0];
}

TEST(ThreadSwitchTrackerTest, NewThreadsAndLimitedSwitchLines) {
    TraceCapture trace;
    ThreadSwitchTracker tracker("present");
    tracker.Note();
    tracker.Note();
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"ddraw: present on a new thread (1 threads so far)"});
    for (int i = 0; i < 60; ++i) {
        std::thread other([&] { tracker.Note(); });
        other.join();
        tracker.Note();
    }
    EXPECT_EQ(trace.Count("ddraw: present on a new thread (1 threads so far)"), 1);
    // Each std::thread may get a new id, so count the kinds of lines rather than assume reuse.
    EXPECT_EQ(trace.CountContaining("switched thread"), 50);
    EXPECT_EQ(trace.Count("ddraw: present switched thread (switch 50)"), 1);
    EXPECT_EQ(tracker.Switches(), 50);
    EXPECT_EQ(&PresentThreadTracker(), &PresentThreadTracker());
}
