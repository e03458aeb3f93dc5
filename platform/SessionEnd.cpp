#include "platform/SessionEnd.h"

#include <SDL3/SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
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
std::atomic<bool> g_windowGone{false};
std::atomic<int> g_protocolErrors{0};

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

// The head of Xlib's XErrorEvent, whose layout is part of the library's stable interface.
struct XErrorEventHead {
    int type;
    void* display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode;
    unsigned char requestCode;
    unsigned char minorCode;
};
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

// Xlib's XErrorHandler: int (*)(Display*, XErrorEvent*). Xlib's own handler ends the process with
// exit() on any failed request, under the feet of the program's threads; a window destroyed from
// outside (no window manager, or a tool acting on it) makes every later request on it fail. Here a
// failed request is written to the log (the first few) and the program goes on; a request on a
// window that is gone means the window is gone, and the program leaves as on a close of it. Only
// atomics and the log are touched: the X library is locked while this runs.
extern "C" int OnProtocolError(void*, void* event) {
    const auto* e = static_cast<const XErrorEventHead*>(event);
    const bool windowGone = e->errorCode == kBadWindow || e->errorCode == kBadDrawable;
    if (g_protocolErrors.fetch_add(1) < 8)
        TraceLog("display: request %u.%u failed with error %u on resource 0x%lx%s", e->requestCode, e->minorCode,
                 e->errorCode, e->resourceId, windowGone ? ", the window is gone" : "");
    if (windowGone) g_windowGone.store(true);
    return 0;
}

// A process forked from the client (the window system's message box is one, shown in a child of
// its own) is part of the client: it leaves on a termination signal, whose handler here would only
// set a flag nobody in the child reads, and it ends when the client ends, whichever way.
pid_t g_forkingProcess = 0;
void BeforeFork() { g_forkingProcess = ::getpid(); }
void InForkedChild() {
    sigset_t exitSignals;
    sigemptyset(&exitSignals);
    for (int signal : kExitSignals) {
        ::signal(signal, SIG_DFL);
        sigaddset(&exitSignals, signal);
    }
    ::sigprocmask(SIG_UNBLOCK, &exitSignals, nullptr);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != g_forkingProcess) ::_exit(1);  // the client ended before the rule was set
}

}  // namespace

bool InstallExitSignalHandlers() {
    static const bool childRule = ::pthread_atfork(&BeforeFork, nullptr, &InForkedChild) == 0;
    if (!childRule) TraceLog("exit signals: forked children are not bound to the client");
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

bool ExitSignalPending() { return g_exitSignal.load() != 0; }

bool InstallDisplayLostHandler(DisplayLostHandler handler, ForcedExitCode forcedExitCode) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    // The X library SDL's driver has loaded; never a second copy.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    using ErrorHandler = int (*)(void*, void*);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
    auto setProtocol = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetErrorHandler"));
    if (!set || !setProtocol) {
        ::dlclose(x11);
        return false;
    }
    g_forcedExitCode.store(forcedExitCode);
    g_windowThread.store(std::this_thread::get_id());
    g_displayLost.store(handler);
    set(OnDisplayIoError);
    setProtocol(OnProtocolError);
    // The library stays loaded for the handler: the reference from RTLD_NOLOAD is kept.
    return true;
}

bool IsDisplayLost() { return g_lost.load(); }

bool IsWindowGone() { return g_windowGone.load(); }

}  // namespace qyx::platform
