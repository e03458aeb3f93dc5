#include "platform/SessionEnd.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long (100 ms steps) a thread other than the window thread that met the broken display waits
// for the window thread to end the process: longer than the exit's own bounded waits.
constexpr int kOtherThreadWaitSteps = 600;

std::atomic<int> g_exitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

std::atomic<DisplayLostHandler> g_displayLost{nullptr};
std::atomic<ForcedExitCode> g_forcedExitCode{nullptr};
std::atomic<std::thread::id> g_windowThread{};
std::atomic<bool> g_lost{false};
std::atomic<bool> g_leaving{false};

extern "C" void OnExitSignal(int signal) { g_exitSignal.store(signal, std::memory_order_relaxed); }

[[noreturn]] void EndProcess(const char* why) {
    TraceLog("display: %s, exit forced", why);
    const ForcedExitCode code = g_forcedExitCode.load();
    ::_exit(code ? code() : 0);
}

// Xlib's XIOErrorHandler: int (*)(Display*). Never returns (see the header).
extern "C" int OnDisplayIoError(void*) {
    if (!g_lost.exchange(true))
        TraceLog("display: the connection to the display is broken, leaving as on a close of the window");
    if (std::this_thread::get_id() == g_windowThread.load()) {
        // A second call on the broken connection from the exit itself must not start it again.
        if (g_leaving.exchange(true)) EndProcess("the display was used again while leaving");
        if (DisplayLostHandler handler = g_displayLost.load()) handler();
        EndProcess("the exit after the loss of the display returned");
    }
    // Any other thread: the window thread meets the broken connection at its next call (or sees
    // the flag between two) and ends the process meanwhile.
    for (int i = 0; i < kOtherThreadWaitSteps; ++i) ::usleep(100 * 1000);
    EndProcess("the window thread did not end the process after the loss of the display");
}

}  // namespace

bool InstallExitSignalHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int signal : kExitSignals)
        if (::sigaction(signal, &action, nullptr) != 0) ok = false;
    return ok;
}

int TakeExitSignal() { return g_exitSignal.exchange(0); }

void RaiseExitSignalForTest(int signal) { g_exitSignal.store(signal); }

bool InstallDisplayLostHandler(DisplayLostHandler handler, ForcedExitCode forcedExitCode) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    // The X library SDL's driver has loaded; never a second copy.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
    if (!set) {
        ::dlclose(x11);
        return false;
    }
    g_forcedExitCode.store(forcedExitCode);
    g_windowThread.store(std::this_thread::get_id());
    g_displayLost.store(handler);
    set(OnDisplayIoError);
    // The library stays loaded for the handler: the reference from RTLD_NOLOAD is kept.
    return true;
}

bool IsDisplayLost() { return g_lost.load(); }

}  // namespace qyx::platform
