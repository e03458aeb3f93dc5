#include "platform/SessionEnd.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_exitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

std::atomic<DisplayLostHandler> g_displayLost{nullptr};
std::atomic<bool> g_lost{false};
std::atomic<bool> g_handling{false};

extern "C" void OnExitSignal(int signal) { g_exitSignal.store(signal, std::memory_order_relaxed); }

// Xlib's XIOErrorExitHandler (libX11 1.7 and later): returning from it lets the failed call
// return an error instead of ending the process.
using IoErrorExitHandler = void (*)(void* display, void* data);
using SetIoErrorExitHandler = void (*)(void* display, IoErrorExitHandler handler, void* data);
std::atomic<SetIoErrorExitHandler> g_setExitHandler{nullptr};
extern "C" void GoOnAfterDisplayIoError(void*, void*) {}

// Xlib's XIOErrorHandler: int (*)(Display*).
extern "C" int OnDisplayIoError(void* display) {
    g_lost.store(true);
    if (g_handling.exchange(true)) {
        // Another call on the broken connection while the exit runs (the shutdown's own steps, other
        // threads): it fails and the caller goes on, where the X library allows it; else it waits
        // for the process to end.
        if (g_setExitHandler.load()) return 0;
        for (;;) ::pause();
    }
    if (SetIoErrorExitHandler set = g_setExitHandler.load()) set(display, GoOnAfterDisplayIoError, nullptr);
    TraceLog("display: the connection to the display is broken, leaving as on a close of the window");
    if (DisplayLostHandler handler = g_displayLost.load()) handler();
    ::_exit(0);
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

bool InstallDisplayLostHandler(DisplayLostHandler handler) {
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
    g_displayLost.store(handler);
    g_setExitHandler.store(reinterpret_cast<SetIoErrorExitHandler>(::dlsym(x11, "XSetIOErrorExitHandler")));
    set(OnDisplayIoError);
    // The library stays loaded for the handler: the reference from RTLD_NOLOAD is kept.
    return true;
}

bool IsDisplayLost() { return g_lost.load(); }

}  // namespace qyx::platform
