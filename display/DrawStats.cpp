#include "display/DrawStats.h"

#include <SDL3/SDL_thread.h>

#include <atomic>
#include <chrono>

#include "platform/Platform.h"
#include "platform/TraceLog.h"

namespace qyx::display {
namespace {

constexpr uint64_t kSlowFrameNs = 80'000'000;
constexpr uint64_t kPeriodNs = 5'000'000'000ull;
constexpr int kMaxSlowLines = 200;
constexpr int kMaxPerfLines = 720;
constexpr int kMaxSwitchLines = 50;

struct Counters {
    std::atomic<uint32_t> blits{0};
    std::atomic<uint64_t> blitNs{0};
    std::atomic<uint64_t> longestBlitNs{0};
    std::atomic<uint32_t> foreignBlits{0};
    std::atomic<uint32_t> lockWaits{0};
    std::atomic<uint64_t> lockWaitNs{0};
    std::atomic<uint64_t> longestLockWaitNs{0};
    std::atomic<uint64_t> dcWaitNs{0};
    std::atomic<uint32_t> created{0};
    std::atomic<uint64_t> createdNs{0};
    std::atomic<uint32_t> released{0};
    std::atomic<uint64_t> releasedNs{0};
};

struct Period {
    std::atomic<uint32_t> blits{0};
    std::atomic<uint64_t> blitNs{0};
    std::atomic<uint32_t> lockWaits{0};
    std::atomic<uint64_t> lockWaitNs{0};
    std::atomic<uint64_t> dcWaitNs{0};
};

struct Stats {
    Counters frame;
    Period period;
    std::atomic<uint64_t> presentingThread{0};
    // Touched only by UpdateFrameStats.
    uint64_t periodStart = 0;
    uint64_t previousPresent = 0;
    uint64_t longestGap = 0;
    int framesInPeriod = 0;
    uint64_t screenCopyNs = 0;
    int slowLines = 0;
    int perfLines = 0;
    std::mutex clockMutex;
    std::function<uint64_t()> clock;
    // Set while a clock is injected: the steady clock is read without taking the mutex.
    std::atomic<bool> clockInjected{false};
};

Stats& S() {
    static Stats* stats = new Stats;
    return *stats;
}

void RaiseTo(std::atomic<uint64_t>& target, uint64_t value) {
    uint64_t current = target.load(std::memory_order_relaxed);
    while (value > current && !target.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

double Ms(uint64_t ns) { return static_cast<double>(ns) / 1'000'000.0; }

uint64_t ThisThread() { return static_cast<uint64_t>(SDL_GetCurrentThreadID()); }

}  // namespace

uint64_t DrawStatsNowNs() {
    Stats& s = S();
    if (s.clockInjected.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(s.clockMutex);
        if (s.clock) return s.clock();
    }
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void SetDrawStatsClock(std::function<uint64_t()> clock) {
    std::lock_guard<std::mutex> lock(S().clockMutex);
    S().clockInjected.store(static_cast<bool>(clock), std::memory_order_release);
    S().clock = std::move(clock);
}

void RecordBlitTime(uint64_t ns) {
    Stats& s = S();
    s.frame.blits.fetch_add(1, std::memory_order_relaxed);
    s.frame.blitNs.fetch_add(ns, std::memory_order_relaxed);
    RaiseTo(s.frame.longestBlitNs, ns);
    if (s.presentingThread.load(std::memory_order_relaxed) != ThisThread())
        s.frame.foreignBlits.fetch_add(1, std::memory_order_relaxed);
}

void RecordLockWait(uint64_t ns) {
    Stats& s = S();
    s.frame.lockWaits.fetch_add(1, std::memory_order_relaxed);
    s.frame.lockWaitNs.fetch_add(ns, std::memory_order_relaxed);
    RaiseTo(s.frame.longestLockWaitNs, ns);
}

void RecordDcWait(uint64_t ns) { S().frame.dcWaitNs.fetch_add(ns, std::memory_order_relaxed); }

void RecordSurfaceCreated(uint64_t ns) {
    S().frame.created.fetch_add(1, std::memory_order_relaxed);
    S().frame.createdNs.fetch_add(ns, std::memory_order_relaxed);
}

void RecordSurfaceReleased(uint64_t ns) {
    S().frame.released.fetch_add(1, std::memory_order_relaxed);
    S().frame.releasedNs.fetch_add(ns, std::memory_order_relaxed);
}

void UpdateFrameStats(uint64_t presentNs) {
    Stats& s = S();
    Counters& f = s.frame;
    const uint64_t now = DrawStatsNowNs();
    if (s.periodStart == 0) s.periodStart = now;
    if (s.previousPresent != 0) {
        const uint64_t gap = now - s.previousPresent;
        if (gap > s.longestGap) s.longestGap = gap;
        if (gap > kSlowFrameNs && s.slowLines < kMaxSlowLines) {
            ++s.slowLines;
            platform::TraceLog(
                "slow frame %.0f ms | %d blits %.1f ms (longest %.1f ms, %d from other threads), lock waits %d %.1f ms "
                "(longest %.1f ms), DC waits %.1f ms, %d surfaces created %.1f ms, %d released %.1f ms",
                Ms(gap), static_cast<int>(f.blits.load()), Ms(f.blitNs.load()), Ms(f.longestBlitNs.load()),
                static_cast<int>(f.foreignBlits.load()), static_cast<int>(f.lockWaits.load()), Ms(f.lockWaitNs.load()),
                Ms(f.longestLockWaitNs.load()), Ms(f.dcWaitNs.load()), static_cast<int>(f.created.load()),
                Ms(f.createdNs.load()), static_cast<int>(f.released.load()), Ms(f.releasedNs.load()));
        }
    }
    // The frame's counts move into the period's (one atomic add per blit instead of two).
    s.period.blits.fetch_add(f.blits.exchange(0));
    s.period.blitNs.fetch_add(f.blitNs.exchange(0));
    f.longestBlitNs.exchange(0);
    f.foreignBlits.exchange(0);
    s.period.lockWaits.fetch_add(f.lockWaits.exchange(0));
    s.period.lockWaitNs.fetch_add(f.lockWaitNs.exchange(0));
    f.longestLockWaitNs.exchange(0);
    s.period.dcWaitNs.fetch_add(f.dcWaitNs.exchange(0));
    f.created.exchange(0);
    f.createdNs.exchange(0);
    f.released.exchange(0);
    f.releasedNs.exchange(0);
    s.presentingThread.store(ThisThread());

    s.screenCopyNs += presentNs;
    ++s.framesInPeriod;
    s.previousPresent = now;
    if (now - s.periodStart < kPeriodNs) return;

    const platform::WindowPresentStats window = platform::TakeWindowPresentStats();
    const double seconds = static_cast<double>(now - s.periodStart) / 1'000'000'000.0;
    const uint32_t blits = s.period.blits.exchange(0);
    const uint64_t blitNs = s.period.blitNs.exchange(0);
    const uint32_t waits = s.period.lockWaits.exchange(0);
    const uint64_t waitNs = s.period.lockWaitNs.exchange(0);
    const uint64_t dcNs = s.period.dcWaitNs.exchange(0);
    if (s.perfLines < kMaxPerfLines) {
        ++s.perfLines;
        platform::TraceLog(
            "perf %.1fs: %d frames (%.1f fps), longest gap %.0f ms | ddraw %d blits %.0f ms, lock waits %d %.0f ms, DC "
            "waits %.0f ms, screen copy %.1f ms | window drew %d in %.0f ms (longest %.1f ms), %d replaced",
            seconds, s.framesInPeriod, s.framesInPeriod / seconds, Ms(s.longestGap), static_cast<int>(blits),
            Ms(blitNs), static_cast<int>(waits), Ms(waitNs), Ms(dcNs), Ms(s.screenCopyNs), window.draws, window.totalMs,
            window.longestMs, window.replaced);
    }
    s.periodStart = now;
    s.longestGap = 0;
    s.framesInPeriod = 0;
    s.screenCopyNs = 0;
}

void ResetDrawStats() {
    Stats& s = S();
    Counters& f = s.frame;
    for (auto* c : {&f.blits, &f.foreignBlits, &f.lockWaits, &f.created, &f.released}) c->store(0);
    for (auto* c :
         {&f.blitNs, &f.longestBlitNs, &f.lockWaitNs, &f.longestLockWaitNs, &f.dcWaitNs, &f.createdNs, &f.releasedNs})
        c->store(0);
    s.period.blits.store(0);
    s.period.blitNs.store(0);
    s.period.lockWaits.store(0);
    s.period.lockWaitNs.store(0);
    s.period.dcWaitNs.store(0);
    s.presentingThread.store(0);
    s.periodStart = s.previousPresent = s.longestGap = s.screenCopyNs = 0;
    s.framesInPeriod = s.slowLines = s.perfLines = 0;
}

void ThreadSwitchTracker::Note() {
    const uint64_t t = ThisThread();
    bool known = false;
    for (uint64_t id : threads_) known = known || id == t;
    if (known) {
        if (t != last_ && switches_ < kMaxSwitchLines) {
            ++switches_;
            platform::TraceLog("ddraw: %s switched thread (switch %d)", name_.c_str(), switches_);
        }
    } else {
        threads_.push_back(t);
        platform::TraceLog("ddraw: %s on a new thread (%d threads so far)", name_.c_str(),
                           static_cast<int>(threads_.size()));
    }
    last_ = t;
}

ThreadSwitchTracker& PresentThreadTracker() {
    static ThreadSwitchTracker* t = new ThreadSwitchTracker("present");
    return *t;
}

ThreadSwitchTracker& FullClearThreadTracker() {
    static ThreadSwitchTracker* t = new ThreadSwitchTracker("full clear");
    return *t;
}

}  // namespace qyx::display
