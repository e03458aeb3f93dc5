#include "game/MouseActions.h"

#include <exception>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "platform/ThreadName.h"
#include "platform/WakeSignal.h"

MouseActionThread::MouseActionThread(MouseActionHooks hooks, IClock& clock, std::atomic<bool>* quitFlag)
    : hooks_(std::move(hooks)), clock_(clock), quit_(quitFlag ? quitFlag : &g_boQuitApp) {}

MouseActionThread::~MouseActionThread() { Stop(); }

void MouseActionThread::Start() {
    if (thread_.joinable()) return;
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] {
        qyx::platform::NameThisThread("mouse-actions");
        Run();
    });
}

void MouseActionThread::Stop() {
    stop_ = true;
    qyx::platform::WindowShown().Interrupt();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool MouseActionThread::Step() {
    try {
        if (hooks_.characterChosen && hooks_.characterChosen()) {
            if (hooks_.requestUiEventFlush) hooks_.requestUiEventFlush();
        } else if (!(hooks_.worldReloading && hooks_.worldReloading())) {
            if (hooks_.processMouseActions) hooks_.processMouseActions();
        }
        return true;
    } catch (const std::exception& e) {
        DEBUG_LOG("Exception: %s", e.what());
    } catch (...) {
        DEBUG_LOG("Exception: Unknowed");
    }
    return false;
}

int MouseActionThread::Run() {
    running_ = true;
    while (!quit_->load() && !stop_.load()) {
        // A window that cannot be seen gets no pointer: asleep until it is shown again.
        if (!qyx::platform::WindowShown().WaitWhileHidden([this] { return stop_.load() || quit_->load(); })) continue;
        if (!Step()) break;
        clock_.SleepMs(kPeriodMs);
    }
    running_ = false;
    return 0;
}
