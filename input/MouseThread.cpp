#include "input/MouseThread.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "input/Mouse.h"
#include "input/UIMouseEvent.h"
#include "platform/ThreadName.h"
#include "platform/TraceLog.h"
#include "platform/WakeSignal.h"

namespace pt = qyx::platform;

namespace {
// ceil(v / 120) for v >= 0, in 64 bits so that no delta overflows.
int32_t NotchesUp(int64_t v) { return static_cast<int32_t>((v + 119) / 120); }
}  // namespace

MouseSampler::Result MouseSampler::Pass(const pt::InputState& s, int32_t (*takeWheel)(), uint32_t now,
                                        int32_t viewWidth, int32_t viewHeight, bool windowMoving) {
    Result result;
    Mouse::SetPointerInside(s.mouseInside != 0);
    if (!s.mouseInside && !windowMoving) return result;

    const int32_t h = takeWheel ? takeWheel() : 0;
    Mouse::SetClampedPosition(s.x, s.y, viewWidth, viewHeight);
    int32_t x = 0, y = 0;
    Mouse::GetPosition(x, y);
    UIMouseEvent& queue = UIMouseEvent::Instance();

    const uint8_t left = s.buttons[0], right = s.buttons[1];
    if (left != left_) {
        result.kind = left ? UIMouseEvent::kLeftDown : UIMouseEvent::kLeftUp;
        result.count = 1;
        queue.Post(result.kind, x, y);
        left_ = left;
    } else if (right != right_) {
        result.kind = right ? UIMouseEvent::kRightDown : UIMouseEvent::kRightUp;
        result.count = 1;
        queue.Post(result.kind, x, y);
        right_ = right;
    } else if (h != previousWheel_) {
        const int64_t h64 = h;
        const int32_t n = static_cast<int32_t>(-h64 / 120);
        Mouse::AddWheel(h >= 0 ? -NotchesUp(h64) : NotchesUp(-h64));
        result.kind = n > 0 ? UIMouseEvent::kWheelBack : UIMouseEvent::kWheelForward;
        result.count = n > 0 ? n : -n;
        for (int32_t i = 0; i < result.count; ++i) queue.Post(result.kind, x, y);
        if (result.count == 0) result.kind = 0;
        previousWheel_ = h;
    } else if (Mouse::GetStoredState(Mouse::kLeft) == kButtonHeld) {
        result.kind = UIMouseEvent::kLeftHeld;
        result.count = 1;
        queue.Post(result.kind, x, y);
    }

    Mouse::SampleButtons({s.buttons[0] != 0, s.buttons[1] != 0, s.buttons[2] != 0, s.buttons[3] != 0}, now);
    return result;
}

bool MouseSampler::HasUnpostedChange(const pt::InputState& s) const {
    return s.buttons[0] != left_ || s.buttons[1] != right_;
}

bool MouseSampler::NeedsAnotherPass(const pt::InputState& s, const Result& posted, bool windowMoving) {
    if (posted.kind != 0 || windowMoving) return true;
    for (const uint8_t b : s.buttons)
        if (b != 0) return true;
    return false;
}

namespace {

// While a button is down or a pass posted something, a pass once a millisecond: a held button
// posts its held event on every pass and turns into a hold by time, and one pass posts one change.
constexpr uint32_t kBusyPassMs = 1;
// How long a transition waits behind a press or release that no reader of the mouse state has
// seen yet (see the loop): three of the mouse-action passes' 20 ms, well within the 250 ms of a
// hold. Measured on the machine's clock, as the passes' pacing is, so that the clock a test gives
// the mouse state cannot hold the thread.
constexpr uint32_t kUnreportedChangeWaitMs = 60;

std::mutex g_threadMutex;
std::thread g_thread;
std::atomic<bool> g_stop{false};

void MouseThreadBody(MouseThreadHooks hooks, std::promise<void> started) {
    pt::NameThisThread("mouse");
    ExitState& exit = ExitState::Instance();
    exit.MarkThreadRunning(1);
    try {
        MouseSampler sampler;
        pt::InputState s;
        // The thread's own place in the buttons' transitions: a press and a release that came
        // together reach it as two samples, one pass each.
        pt::ButtonReader reader;
        pt::TakeInputSample(reader, s);
        sampler.Begin(pt::TakeMouseWheel());
        Mouse::SetPointerInside(s.mouseInside != 0);
        pt::TraceLog("mouse thread: SDL3 input (no DirectInput), focused=%d inside=%d", int(s.focused),
                     int(s.mouseInside));
        if (hooks.showRoot) hooks.showRoot();
        started.set_value();
        const Global& global = Global::GetInstance();
        pt::WakeSignal& wake = pt::MouseInputWake();
        bool busy = true;
        bool waiting = false;  // a transition waits behind an unreported press or release
        uint32_t waitStart = 0;
        while (!g_boQuitApp.load() && !g_stop.load()) {
            if (busy)
                wake.WaitFor(kBusyPassMs);
            else
                wake.Wait();
            if (g_boQuitApp.load() || g_stop.load()) break;
            // A sample whose left and right buttons both changed is passed again until both are
            // posted (one change per pass) before the next transition is taken.
            bool more = true;
            bool take = !(s.mouseInside && sampler.HasUnpostedChange(s));
            // A press or release that Mouse::GetState has not reported yet keeps the transitions
            // after it waiting, so that a click whose press and release came together is seen
            // pressed once (as the actions that answer a press need) and then released, and the
            // first click of a double click is not overwritten by the second press; bounded, so
            // that nothing waits for a reader that does not come (a hidden window, a loading screen).
            if (take && Mouse::HasUnreportedState() && pt::HasWaitingTransition(reader)) {
                const uint32_t now = SystemClock().NowMs();
                if (!waiting) waitStart = now;
                waiting = now - waitStart < kUnreportedChangeWaitMs;
                take = !waiting;
            } else {
                waiting = false;
            }
            if (take) more = pt::TakeInputSample(reader, s);
            const bool moving = !s.mouseInside && hooks.windowMoving && hooks.windowMoving();
            const MouseSampler::Result posted = sampler.Pass(s, &pt::TakeMouseWheel, Mouse::Clock().NowMs(),
                                                             global.GetViewWidth(), global.GetViewHeight(), moving);
            busy = more || MouseSampler::NeedsAnotherPass(s, posted, moving);
        }
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
    exit.MarkThreadDone(1);
}

}  // namespace

void StartMouseThread(MouseThreadHooks hooks, bool waitForStartStep) {
    std::future<void> started;
    {
        std::lock_guard<std::mutex> hold(g_threadMutex);
        if (g_thread.joinable()) return;
        g_stop.store(false);
        std::promise<void> promise;
        started = promise.get_future();
        g_thread = std::thread(MouseThreadBody, hooks, std::move(promise));
    }
    // A start step that failed leaves the promise broken: the future is ready all the same.
    if (waitForStartStep) started.wait_for(std::chrono::seconds(2));
}

void StopMouseThread() {
    std::lock_guard<std::mutex> hold(g_threadMutex);
    g_stop.store(true);
    pt::MouseInputWake().Notify();
    if (g_thread.joinable() && g_thread.get_id() != std::this_thread::get_id()) g_thread.join();
}
