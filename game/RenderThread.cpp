#include "game/RenderThread.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "game/FlowState.h"
#include "game/Walking.h"
#include "platform/ThreadName.h"
#include "platform/WakeSignal.h"

// ---- frame statistics ----

FrameStatsThread::FrameStatsThread(std::atomic<bool>* quitFlag) : quit_(quitFlag ? quitFlag : &g_boQuitApp) {}

FrameStatsThread::~FrameStatsThread() { Stop(); }

void FrameStatsThread::Start() {
    if (thread_.joinable()) return;
    stop_ = false;
    thread_ = std::thread([this] {
        qyx::platform::NameThisThread("frame-stats");
        Run();
    });
}

void FrameStatsThread::Stop() {
    {
        std::lock_guard<std::mutex> hold(wakeMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    qyx::platform::WindowShown().Interrupt();
    if (thread_.joinable()) thread_.join();
}

void FrameStatsThread::Step(RenderState& state) {
    const int32_t frames = state.frameCounter.load();
    if (frames <= 1) return;
    state.averageDrawMs = state.drawTimeSumMs.load() / static_cast<uint64_t>(frames);
    state.drawTimeSumMs = 0;
    state.framesPerSecond = frames;
    state.frameCounter = 1;
}

int FrameStatsThread::Run() {
    try {
        while (!quit_->load() && !stop_.load()) {
            // Nothing is drawn while the window cannot be seen: nothing to count either.
            if (!qyx::platform::WindowShown().WaitWhileHidden([this] { return stop_.load() || quit_->load(); }))
                continue;
            Step(GetRenderState());
            // The program's quit flag comes without a signal: the render thread, which sees it
            // first, stops this thread on its way out.
            std::unique_lock<std::mutex> hold(wakeMutex_);
            wake_.wait_for(hold, std::chrono::milliseconds(kPeriodMs), [this] { return stop_.load(); });
        }
    } catch (...) {
        DEBUG_LOG_EXCEPTION();
    }
    return 0;
}

// ---- the render loop ----

RenderThread::RenderThread(RenderHooks hooks, TickTimer& timer, IClock& clock, std::atomic<bool>* quitFlag)
    : hooks_(std::move(hooks)),
      timer_(timer),
      clock_(clock),
      quit_(quitFlag ? quitFlag : &g_boQuitApp),
      stats_(quit_) {}

RenderThread::~RenderThread() { Stop(); }

void RenderThread::Start() {
    if (thread_.joinable()) return;
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] {
        qyx::platform::NameThisThread("render");
        Run();
    });
}

void RenderThread::Stop() {
    stop_ = true;
    qyx::platform::WindowShown().Interrupt();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    stats_.Stop();
}

bool RenderThread::MayDraw() const {
    return GetClientState().inGame.load() != 0 && GetGameFlow().enterState.load() == 0;
}

bool RenderThread::ParkUntilInWorld() {
    RenderState& state = GetRenderState();
    for (;;) {
        while (!MayDraw()) {
            state.parked = 1;
            if (StopRequested()) return false;
            clock_.SleepMs(kWaitStepMs);
        }
        state.parked = 0;
        // A reload that cleared the in-game flag just now may have seen the old parked flag: look
        // again after unparking, so the two sides never both go on.
        if (MayDraw()) return !StopRequested();
    }
}

bool RenderThread::WaitForWorld() {
    while (GetClientState().inGame.load() == 0) {
        if (StopRequested()) return false;
        clock_.SleepMs(kWaitStepMs);
    }
    return !StopRequested();
}

RenderThread::Pass RenderThread::RunPass() {
    RenderState& state = GetRenderState();
    if (StopRequested()) return Pass::kEnded;
    if (hooks_.isMinimised && hooks_.isMinimised()) {
        // Outside any frame: a reload need not wait for this thread.
        state.parked = 1;
        // The window thread's window events wake the thread when the window is shown again. A
        // minimised answer that the window state does not share is looked at again after a sleep.
        qyx::platform::WindowShownState& shown = qyx::platform::WindowShown();
        if (shown.IsShown())
            clock_.SleepMs(kMinimisedSleepMs);
        else
            shown.WaitWhileHidden([this] { return StopRequested(); });
        timer_.ResetTick();
        return Pass::kMinimised;
    }
    if (!ParkUntilInWorld()) return Pass::kEnded;
    // The options may change at any time (the options window, a character's options.ini): the
    // timer follows them here, so the frames come at the rate they ask for.
    const bool fps32 = hooks_.fps32 && hooks_.fps32();
    const bool fps64 = hooks_.fps64 && hooks_.fps64();
    if (const int rate = CharacterOptions::FrameRateFor(fps32, fps64); timer_.GetRate() != rate) timer_.SetRate(rate);
    if (!timer_.IsTickDue()) {
        // Asleep until the tick is due: the wait is rounded up to whole milliseconds, so the next
        // pass finds the tick due.
        clock_.SleepMs(timer_.MsUntilNextTick());
        return Pass::kNotDue;
    }
    // A lost surface costs the tick: the next pass waits for the next one, so a surface that stays
    // lost is tried again once a tick instead of in a busy loop.
    if (hooks_.primaryUsable && !hooks_.primaryUsable()) return Pass::kSurfaceLost;
    CriticalSectionLock frame(GetFrameLock());
    if (hooks_.updateTargetFollow) hooks_.updateTargetFollow();
    const bool fullRate = render::FullRateTick(fps32, fps64, timer_.GetRateFactor(), pacingCount_);
    const uint32_t t0 = clock_.NowMs();
    RenderGameFrame(hooks_, fullRate);
    const uint32_t t1 = clock_.NowMs();
    GameFlowState& flow = GetGameFlow();
    if (flow.pickGridRefresh.load()) {
        WalkWorld& world = GetWalkWorld();
        world.LockObjects();
        try {
            if (hooks_.refreshPickGrids) hooks_.refreshPickGrids();
        } catch (...) {
            world.UnlockObjects();
            throw;
        }
        world.UnlockObjects();
        flow.pickGridRefresh = false;
    }
    CountDownCompletedMove();
    state.drawTimeSumMs.fetch_add(t1 - t0);
    state.frameCounter.fetch_add(1);
    framesDrawn_.fetch_add(1);
    return Pass::kFrame;
}

int RenderThread::Run() {
    threadId_ = std::this_thread::get_id();
    running_ = true;
    if (hooks_.markThreadRunning) hooks_.markThreadRunning(kThreadFlag);
    if (WaitForWorld()) {
        stats_.Start();
        pacingCount_ = 0;
        try {
            while (RunPass() != Pass::kEnded) {
            }
        } catch (...) {
            DEBUG_LOG_EXCEPTION();
        }
    }
    GetRenderState().parked = 1;
    stats_.Stop();
    if (hooks_.markThreadDone) hooks_.markThreadDone(kThreadFlag);
    running_ = false;
    return 1;
}

// ---- the program's world threads ----

namespace {

std::mutex g_worldThreadsMutex;
// Left alive to the end of the process: a thread still inside a hook at exit keeps valid objects.
RenderThread* g_renderThread = nullptr;
MouseActionThread* g_mouseThread = nullptr;

}  // namespace

void StartWorldThreads(RenderHooks hooks, MouseActionHooks mouseHooks) {
    std::lock_guard<std::mutex> l(g_worldThreadsMutex);
    if (g_renderThread) return;  // never restarted
    g_renderThread = new RenderThread(std::move(hooks), TickTimer::Instance());
    g_mouseThread = new MouseActionThread(std::move(mouseHooks));
    g_renderThread->Start();
    g_mouseThread->Start();
}

void StopWorldThreads() {
    RenderThread* render = nullptr;
    MouseActionThread* mouse = nullptr;
    {
        // Not held while joining: the threads may ask about themselves on their way out.
        std::lock_guard<std::mutex> l(g_worldThreadsMutex);
        render = g_renderThread;
        mouse = g_mouseThread;
    }
    if (mouse) mouse->Stop();
    if (render) render->Stop();
}

bool RenderThreadExists() {
    std::lock_guard<std::mutex> l(g_worldThreadsMutex);
    return g_renderThread && g_renderThread->Running();
}

bool IsRenderThread() {
    std::lock_guard<std::mutex> l(g_worldThreadsMutex);
    return g_renderThread && g_renderThread->IsThisThread();
}

void CountDownCompletedMove() {
    TargetFollowState& follow = GetTargetFollowState();
    if (const int32_t countdown = follow.moveCountdown.load(); countdown != 0) {
        follow.moveCountdown = countdown - 1;
        if (countdown - 1 == 0) follow.stepAllowed = 1;
    } else {
        GetRenderState().fullRedraw = 0;
    }
}

bool IsRenderParked() { return GetRenderState().parked.load() != 0; }
