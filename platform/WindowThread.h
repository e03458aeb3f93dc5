// The window thread: the one thread that may call SDL's window and clipboard functions (SDL allows
// them on its main thread only). Work from another thread is handed over and runs there with the
// window thread's next events.
#pragma once
#include <SDL3/SDL.h>

#include <functional>

namespace qyx::platform {

// True on the window thread.
bool OnWindowThread();
// Runs `work` on the window thread: at once when called there, otherwise with its next events (the
// caller does not wait). False, and nothing runs, when video has not started.
bool RunOnWindowThread(std::function<void()> work);
// Runs `work` on the window thread and waits until it has run (at once when called there): for a
// message box that another thread shows and waits on. While the work waits for its turn, `dropIf`
// (when set) is asked about every 20 ms; once it answers true the work is dropped, never to run,
// and the call answers false. Once the work has begun it is waited for to its end. False, and
// nothing runs, when video has not started.
bool RunOnWindowThreadAndWait(const std::function<void()>& work, const std::function<bool()>& dropIf);
// One turn of the window thread's event loop: waits up to `waitMs` for an event, then takes the
// queued events one by one and hands each to `handle`, at most `limit` of them. The turn ends
// before it takes the next event once `stop` answers true (the program is leaving) or a
// termination signal waits to be taken (ExitSignalPending): the loop hears the signal before
// anything more is handled (a frame to present may take a long time), and what is left stays
// queued. Answers the number of events handled. On the window thread.
int RunEventTurn(int waitMs, int limit, const std::function<bool()>& stop,
                 const std::function<void(SDL_Event&)>& handle);
// A debug build stops here when the calling thread is not the window thread: `what` names the
// call that broke the rule.
void AssertOnWindowThread(const char* what);

}  // namespace qyx::platform
