#include "core/ExitState.h"

#include <chrono>
#include <utility>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "core/StringUtils.h"
#include "platform/ThreadName.h"
#include "platform/WakeSignal.h"

ExitState::ExitState(std::atomic<bool>& quitFlag) : quit_(quitFlag) {
    for (auto& d : done_) d.store(true);
}

ExitState::~ExitState() {
    std::thread t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        t = std::move(shutdownThread_);
    }
    if (t.joinable()) {
        if (t.get_id() == std::this_thread::get_id())
            t.detach();
        else
            t.join();
    }
}

ExitState& ExitState::Instance() {
    // Never destroyed: threads that outlive main may still ask whether the program is quitting.
    static ExitState* instance = new ExitState(g_boQuitApp);
    return *instance;
}

ExitState::Hooks ExitState::GetHooks() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hooks_;
}

void ExitState::SetHooks(Hooks hooks) {
    std::lock_guard<std::mutex> lock(mutex_);
    hooks_ = std::move(hooks);
}

void ExitState::SetTimeouts(const Timeouts& timeouts) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeouts_ = timeouts;
}

void ExitState::SetError(int code, const std::string& message) {
    if (IsQuitting()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    exitCode_ = code;
    errorMessage_ = message;
}

int ExitState::GetExitCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

std::string ExitState::GetErrorMessage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errorMessage_;
}

template <typename F>
void ExitState::Step(const char* name, F&& f) {
    try {
        f();
    } catch (...) {
        DEBUG_LOG("exit step %s failed", name);
        DEBUG_LOG_EXCEPTION();
    }
}

template <typename F>
void ExitState::FreeingStep(const char* name, uint32_t users, const Hooks& h, F&& f) {
    const uint32_t stuck = TimedOutThreads() & users;
    if (stuck == 0) {
        Step(name, std::forward<F>(f));
        return;
    }
    // Leaking at exit is the safe form: a thread that may still run must not find its objects freed.
    for (int n = kFirstThread; n <= kLastThread; ++n) {
        if ((stuck & ThreadBit(n)) == 0) continue;
        DEBUG_LOG("exit: %s not freed, thread %d may still use them", name, n);
        if (h.trace) h.trace(FormatString("exit: %s not freed, thread %d may still use them", name, n));
        break;
    }
}

bool ExitState::WaitUntil(const std::function<bool()>& done, uint32_t stepMs, uint32_t steps) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (uint32_t i = 0;; ++i) {
        lock.unlock();
        const bool ok = done();
        lock.lock();
        if (ok) return true;
        if (i >= steps) return false;
        changed_.wait_for(lock, std::chrono::milliseconds(stepMs));
    }
}

void ExitState::RequestExit(bool logoutWanted) {
    if (IsQuitting()) return;
    if (requested_.exchange(true)) return;  // a second caller while the first is still saving

    Hooks h;
    Timeouts t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        h = hooks_;
        t = timeouts_;
    }

    bool inGame = false;
    Step("in-game test", [&] { inGame = h.isInGame && h.isInGame(); });
    if (inGame) {
        Step("save settings", [&] {
            if (h.saveSettings) h.saveSettings();
        });
        Step("save character", [&] {
            if (h.saveCharacter) h.saveCharacter();
        });
        Step("leave game", [&] {
            if (h.clearInGame) h.clearInGame();
        });
        // Wait for the render thread to park, but never on the render thread itself, never when
        // there is none, and never without bound.
        bool wait = h.isRenderParked != nullptr;
        Step("render test", [&] {
            if (h.isRenderThread && h.isRenderThread()) wait = false;
            if (h.renderThreadExists && !h.renderThreadExists()) wait = false;
        });
        if (wait) {
            auto parked = [&] {
                bool p = true;
                Step("render parked", [&] { p = h.isRenderParked(); });
                return p;
            };
            if (!WaitUntil(parked, t.renderParkStepMs, t.renderParkSteps))
                DEBUG_LOG("exit: the render thread did not park in time");
        }
    }

    logout_.store(logoutWanted, std::memory_order_release);
    quit_.store(true, std::memory_order_release);
    // The threads that sleep until their input changes look at the quit flag now.
    qyx::platform::WakeAllWaiters();

    std::lock_guard<std::mutex> lock(mutex_);
    shutdownThread_ = std::thread([this] {
        qyx::platform::NameThisThread("shutdown");
        RunShutdown();
    });
}

void ExitState::MarkThreadRunning(int n) {
    if (n < kFirstThread || n > kLastThread) {
        std::function<std::string(int)> text;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            text = hooks_.text;
        }
        SetError(1, text ? text(kTextThreadRunning) : FormatString("Text %d", kTextThreadRunning));
        RequestExit(false);
        return;
    }
    done_[n].store(false, std::memory_order_release);
}

void ExitState::MarkThreadDone(int n) {
    if (n < kFirstThread || n > kLastThread) {
        std::function<std::string(int)> text;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            text = hooks_.text;
        }
        SetError(1, text ? text(kTextThreadDone) : FormatString("Text %d", kTextThreadDone));
        RequestExit(false);
        return;
    }
    done_[n].store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
}

bool ExitState::IsThreadDone(int n) const {
    if (n < 0 || n > kLastThread) return true;
    return done_[n].load(std::memory_order_acquire);
}

void ExitState::RunShutdown() {
    Hooks h;
    Timeouts t;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        h = hooks_;
        t = timeouts_;
    }

    Step("ui", [&] {
        if (h.shutdownUi) h.shutdownUi();
    });
    Step("display mode", [&] { RestoreDisplayMode(); });
    Step("logout", [&] {
        if (LogoutWanted() && h.sendLogout) h.sendLogout();
    });
    Step("music", [&] {
        if (h.stopMusic) h.stopMusic();
    });
    Step("network", [&] {
        if (h.stopNetwork) h.stopNetwork();
    });
    Step("loading threads", [&] {
        if (h.joinLoadingThreads) h.joinLoadingThreads(t.loadingJoinMs);
    });

    static constexpr int kFlags[] = {kMouseThread, kRenderThread, kGameThread, kSoundRefillThread, kSoundFadeThread};
    for (int n : kFlags) {
        if (!WaitUntil([&] { return IsThreadDone(n); }, t.threadFlagStepMs, t.threadFlagSteps)) {
            // No thread is ever suspended or killed: the window thread's own time-out ends the
            // process when a thread never stops.
            DEBUG_LOG("exit: thread %d did not report done", n);
            if (h.trace) h.trace(FormatString("exit: thread %d did not stop in time", n));
            timedOut_.fetch_or(ThreadBit(n), std::memory_order_acq_rel);
        }
    }

    FreeingStep("sound", kSoundThreads, h, [&] {
        if (h.stopSound) h.stopSound();
    });
    FreeingStep("resources", kDrawingThreads, h, [&] {
        if (h.freeResources) h.freeResources();
    });
    Step("error box", [&] {
        if (GetExitCode() == 1 && h.showErrorBox) h.showErrorBox(GetErrorMessage());
    });
    FreeingStep("files and display", kDrawingThreads, h, [&] {
        if (h.closeAll) h.closeAll();
    });

    threadsAlive_.store(false, std::memory_order_release);
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
}

void ExitState::RestoreDisplayMode() {
    int expected = 0;
    if (!displayMode_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return;
    Hooks h;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        h = hooks_;
    }
    try {
        const bool other = h.isAnotherClientRunning && h.isAnotherClientRunning();
        if (!other && h.restoreDisplayMode) h.restoreDisplayMode();
    } catch (...) {
        displayMode_.store(0, std::memory_order_release);
        throw;
    }
    displayMode_.store(2, std::memory_order_release);
}

int ExitState::WaitForShutdown(const std::function<void()>& whileWaiting) {
    Timeouts t;
    std::function<void(const std::string&)> trace;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        t = timeouts_;
        trace = hooks_.trace;
    }
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (uint32_t looks = 0;;) {
            windowWork_ = false;
            lock.unlock();
            if (whileWaiting) Step("work for the window thread", whileWaiting);
            lock.lock();
            if (!ThreadsAlive()) {
                finished = true;
                break;
            }
            if (looks >= t.finalSteps) break;
            // Work handed over meanwhile ends the wait at once; only a full wait counts as a look.
            if (!changed_.wait_for(lock, std::chrono::milliseconds(t.finalStepMs),
                                   [this] { return windowWork_ || !ThreadsAlive(); }))
                ++looks;
        }
    }
    if (!finished) {
        if (trace) trace("Time too long to shutdown, exit forced.");
        Step("display mode", [&] { RestoreDisplayMode(); });
        return 1;
    }
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        thread = std::move(shutdownThread_);
    }
    if (thread.joinable()) thread.join();
    return 0;
}

void ExitState::WakeWindowThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    windowWork_ = true;
    changed_.notify_all();
}
