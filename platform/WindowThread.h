// The window thread: the one thread that may call SDL's window and clipboard functions (SDL allows
// them on its main thread only). Work from another thread is handed over and runs there with the
// window thread's next events.
#pragma once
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
// A debug build stops here when the calling thread is not the window thread: `what` names the
// call that broke the rule.
void AssertOnWindowThread(const char* what);

}  // namespace qyx::platform
