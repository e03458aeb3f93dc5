#include "Interface/chat/ChatRefreshThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/DebugLog.h"
#include "core/ProcessState.h"
#include "platform/ThreadName.h"

namespace chatrefresh {
namespace {

struct RefreshThreadState {
    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    bool stop = false;
};
RefreshThreadState& Refresh() {
    static RefreshThreadState state;
    return state;
}

}  // namespace

void Start(uint32_t periodMs, std::function<void()> pass) {
    RefreshThreadState& r = Refresh();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.thread.joinable() || r.stop) return;
    r.thread = std::thread([periodMs, pass = std::move(pass)] {
        qyx::platform::NameThisThread("chat-refresh");
        RefreshThreadState& state = Refresh();
        while (!g_boQuitApp.load()) {
            try {
                pass();
            } catch (...) {
                DEBUG_LOG_EXCEPTION();
                return;
            }
            std::unique_lock<std::mutex> wait(state.lock);
            if (state.wake.wait_for(wait, std::chrono::milliseconds(periodMs),
                                    [&] { return state.stop || g_boQuitApp.load(); }))
                return;
        }
    });
}

void Stop() {
    RefreshThreadState& r = Refresh();
    std::thread t;
    {
        std::lock_guard<std::mutex> hold(r.lock);
        r.stop = true;
        t = std::move(r.thread);
    }
    r.wake.notify_all();
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
}

}  // namespace chatrefresh
