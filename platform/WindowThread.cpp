#include "platform/WindowThread.h"

#include <SDL3/SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/SessionEnd.h"

namespace qyx::platform {

namespace {
void RunHandedOverWork(void* userdata) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(userdata));
    if (*work) (*work)();
}
}  // namespace

bool RunOnWindowThread(std::function<void()> work) {
    if (!work || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (OnWindowThread()) {
        work();
        return true;
    }
    auto* handed = new std::function<void()>(std::move(work));
    if (SDL_RunOnMainThread(&RunHandedOverWork, handed, false)) return true;
    delete handed;
    return false;
}

bool RunOnWindowThreadAndWait(const std::function<void()>& work, const std::function<bool()>& dropIf) {
    if (!work || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (OnWindowThread()) {
        work();
        return true;
    }
    // Shared with the handed-over call, which may run after this one has given up on it.
    struct Turn {
        std::mutex mutex;
        std::condition_variable changed;
        enum class Stage { kWaiting, kRunning, kDone, kDropped } stage = Stage::kWaiting;
    };
    auto turn = std::make_shared<Turn>();
    const bool handed = RunOnWindowThread([turn, &work, &dropIf] {
        {
            std::lock_guard<std::mutex> lock(turn->mutex);
            if (turn->stage != Turn::Stage::kWaiting) return;  // dropped: `work` is gone
            // Given up meanwhile (the asker is still waiting, so `dropIf` is alive): never run.
            if (dropIf && dropIf()) {
                turn->stage = Turn::Stage::kDropped;
                turn->changed.notify_all();
                return;
            }
            turn->stage = Turn::Stage::kRunning;
        }
        work();
        std::lock_guard<std::mutex> lock(turn->mutex);
        turn->stage = Turn::Stage::kDone;
        turn->changed.notify_all();
    });
    if (!handed) return false;
    std::unique_lock<std::mutex> lock(turn->mutex);
    for (;;) {
        if (turn->stage == Turn::Stage::kDone) return true;
        if (turn->stage == Turn::Stage::kDropped) return false;
        if (turn->stage == Turn::Stage::kWaiting && dropIf && dropIf()) {
            turn->stage = Turn::Stage::kDropped;
            return false;
        }
        turn->changed.wait_for(lock, std::chrono::milliseconds(20));
    }
}

int RunEventTurn(int waitMs, int limit, const std::function<bool()>& stop,
                 const std::function<void(SDL_Event&)>& handle) {
    // The wait leaves the event it found in the queue: a signal that came while it waited (a
    // message box left on it returns into the wait) is looked at before the event is taken.
    if (!SDL_WaitEventTimeout(nullptr, waitMs)) return 0;
    int handled = 0;
    SDL_Event event;
    while (handled < limit && !(stop && stop()) && !ExitSignalPending() && SDL_PollEvent(&event)) {
        handle(event);
        ++handled;
    }
    return handled;
}

void AssertOnWindowThread(const char* what) {
#ifndef NDEBUG
    if (!OnWindowThread()) {
        std::fprintf(stderr, "%s called off the window thread\n", what);
        std::abort();
    }
#else
    (void)what;
#endif
}

}  // namespace qyx::platform
