// The render thread: from the first world message to the end of the program it draws one frame
// per due tick of the frame-pacing timer, at the rate the options choose (16, 32 or 64 a second),
// with the target-following step before each frame, all under the frame lock. Between ticks it
// sleeps until the next one is due. It parks (draws nothing, holds no lock, parked flag 1) while the player is
// not in game or is entering the world, which is what lets the world entry take its locks in its
// own order. While the window is hidden or minimised it draws nothing, parked, and sleeps until the
// window events say it is shown again (platform's WindowShown; a minimised answer that state does
// not share is looked at again every kMinimisedSleepMs); the tick then starts afresh, so no burst
// of catch-up frames follows.
//
// The frame-statistics thread turns the render thread's counters into frames per second and the
// average draw time once a second.
//
// Nothing here is ever terminated or suspended: both threads end on the program's quit flag or on
// their own stop flag, and are joined.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/Clock.h"
#include "core/TickTimer.h"
#include "game/MouseActions.h"
#include "game/RenderFrame.h"

// Frames per second and average draw time, once a second.
class FrameStatsThread {
public:
    static constexpr uint32_t kPeriodMs = 1000;  // asleep in between; Stop wakes it at once

    explicit FrameStatsThread(std::atomic<bool>* quitFlag = nullptr);
    ~FrameStatsThread();  // stops and joins
    FrameStatsThread(const FrameStatsThread&) = delete;
    FrameStatsThread& operator=(const FrameStatsThread&) = delete;

    void Start();
    void Stop();
    // One update: when more than one frame was counted, the average draw time and the frames per
    // second are taken and the counters start again at 1 frame, 0 ms.
    static void Step(RenderState& state);
    int Run();

private:
    std::atomic<bool>* quit_;
    std::atomic<bool> stop_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;  // signalled by Stop
    std::thread thread_;
};

class RenderThread {
public:
    static constexpr uint32_t kWaitStepMs = 50;  // waiting for the world, and parked
    static constexpr uint32_t kMinimisedSleepMs = 100;
    static constexpr int kThreadFlag = 3;  // thread-done flag of the exit state

    // `hooks` as from DefaultRenderHooks plus the higher areas' own; `timer` paces the frames.
    RenderThread(RenderHooks hooks, TickTimer& timer, IClock& clock = SystemClock(),
                 std::atomic<bool>* quitFlag = nullptr);
    ~RenderThread();  // stops and joins
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    void Start();
    // Sets the stop flag, wakes a thread asleep on a hidden window, and joins. The thread sees the
    // flag within one wait step.
    void Stop();
    bool Running() const { return running_.load(); }
    bool IsThisThread() const { return threadId_.load() == std::this_thread::get_id(); }

    // What one pass of the loop did.
    enum class Pass { kEnded, kMinimised, kSurfaceLost, kNotDue, kFrame };
    // Parks while the player is not in the world, then one pass: minimised check, the tick rate
    // from the options, tick check (not due: a sleep until it is), surface check (lost: the tick
    // goes by undrawn), follow step and frame under the frame lock, counters.
    Pass RunPass();
    // Waits (50 ms steps) for the first in-game flag; false when stopped or quitting meanwhile.
    bool WaitForWorld();
    // The thread body. Returns 1.
    int Run();

    uint32_t FramesDrawn() const { return framesDrawn_.load(); }

private:
    bool StopRequested() const { return stop_.load() || quit_->load(); }
    bool MayDraw() const;
    // Parks until the player is in the world; false when stopped or quitting meanwhile.
    bool ParkUntilInWorld();

    RenderHooks hooks_;
    TickTimer& timer_;
    IClock& clock_;
    std::atomic<bool>* quit_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> threadId_{};
    std::atomic<uint32_t> framesDrawn_{0};
    uint32_t pacingCount_ = 0;
    FrameStatsThread stats_;
    std::thread thread_;
};

// The program's render and mouse-action threads, started once by the first world message and
// stopped at shutdown.
void StartWorldThreads(RenderHooks hooks, MouseActionHooks mouseHooks);
// Stops and joins both (nothing when they never started).
void StopWorldThreads();
bool RenderThreadExists();
bool IsRenderThread();
// The render-parked flag (1 also when there is no render thread).
bool IsRenderParked();
// After each drawn frame: a completed move's countdown goes down by one (the next step is allowed
// when it reaches 0); with none running, the frame's full redraw is over.
void CountDownCompletedMove();
