// Where drawing time goes: per-frame and per-period counters of the surface layer, written to the
// trace log as a "slow frame" line for every frame gap above 80 ms (at most 200 per run) and a
// "perf" line every 5 seconds (at most 720 per run), plus notes when an operation first runs on a
// thread or moves to another one (at most 50 switch lines per tracker).
//
// The Record* calls are lock-free (atomic adds) and may come from any drawing thread.
// UpdateFrameStats and ThreadSwitchTracker::Note must be serialised by the caller (the surface
// mutex). Times are nanoseconds of a monotonic clock.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qyx::display {

// The clock in nanoseconds (steady clock unless replaced).
uint64_t DrawStatsNowNs();
// Replaces the clock (none: back to the steady clock). Tests.
void SetDrawStatsClock(std::function<uint64_t()> clock);

void RecordBlitTime(uint64_t ns);
void RecordLockWait(uint64_t ns);
void RecordDcWait(uint64_t ns);
void RecordSurfaceCreated(uint64_t ns);
void RecordSurfaceReleased(uint64_t ns);

// At the end of every present, with the time the present took.
void UpdateFrameStats(uint64_t presentNs);
// The same when a present was left by an exception.
inline void RecordFrameTime(uint64_t presentNs) { UpdateFrameStats(presentNs); }

// Takes `mutex`; when it was busy, the time spent blocking is recorded as a lock wait.
template <class Mutex>
void LockSurfaceMutexTimed(Mutex& mutex) {
    if (mutex.try_lock()) return;
    const uint64_t start = DrawStatsNowNs();
    mutex.lock();
    RecordLockWait(DrawStatsNowNs() - start);
}

// Forgets every counter, the presenting thread and the line counts. Tests.
void ResetDrawStats();

class ThreadSwitchTracker {
public:
    explicit ThreadSwitchTracker(std::string name) : name_(std::move(name)) {}
    // The calling thread runs the operation now.
    void Note();
    int Switches() const { return switches_; }
    size_t Threads() const { return threads_.size(); }

private:
    std::string name_;
    std::vector<uint64_t> threads_;
    uint64_t last_ = 0;
    int switches_ = 0;
};

// The two trackers of the surface layer: "present" and "full clear".
ThreadSwitchTracker& PresentThreadTracker();
ThreadSwitchTracker& FullClearThreadTracker();

}  // namespace qyx::display
