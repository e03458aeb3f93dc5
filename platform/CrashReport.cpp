#include "platform/CrashReport.h"

#include <SDL3/SDL_timer.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/RegularFileOpen.h"
#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

constexpr size_t kPathMax = 1024;
constexpr size_t kBuildMax = 256;
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads, prepared at installation.
char g_logPath[kPathMax];
char g_dumpPath[kPathMax];
char g_tracePath[kPathMax];
char g_buildLine[kBuildMax];
int64_t g_tickBaseNs = 0;  // monotonic time at which the trace log's millisecond count was 0
std::atomic<bool> g_fired{false};
alignas(16) char g_altStack[kAltStackSize];

// A fixed buffer that formats without allocating.
class Writer {
public:
    void Str(const char* s) {
        while (*s && n_ < sizeof buf_) buf_[n_++] = *s++;
    }
    void Char(char c) {
        if (n_ < sizeof buf_) buf_[n_++] = c;
    }
    void Dec(uint64_t v, int width = 0) {
        char tmp[24];
        int len = 0;
        do {
            tmp[len++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        for (int i = len; i < width; ++i) Char(' ');
        while (len) Char(tmp[--len]);
    }
    void Hex(uint64_t v, int digits) {
        static const char kDigits[] = "0123456789ABCDEF";
        bool started = false;
        for (int shift = 60; shift >= 0; shift -= 4) {
            const int d = static_cast<int>((v >> shift) & 0xF);
            if (d || started || shift < digits * 4) {
                Char(kDigits[d]);
                started = true;
            }
        }
    }
    void Ptr(uint64_t v) {
        Str("0x");
        Hex(v, 16);
    }
    void Flush(int fd) {
        size_t off = 0;
        while (off < n_) {
            const ssize_t w = ::write(fd, buf_ + off, n_ - off);
            if (w <= 0) break;
            off += static_cast<size_t>(w);
        }
        n_ = 0;
    }

private:
    char buf_[1024];
    size_t n_ = 0;
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

int64_t MonotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Reg {
    const char* name;
    uint64_t value;
};

// The registers of the faulting context; returns how many were filled.
int ReadRegisters(void* context, Reg* regs, int max) {
    int n = 0;
    if (!context) return 0;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    static const struct {
        const char* name;
        int index;
    } kRegs[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP},   {"rax", REG_RAX}, {"rbx", REG_RBX},
                 {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},   {"rdi", REG_RDI}, {"r8", REG_R8},
                 {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11},   {"r12", REG_R12}, {"r13", REG_R13},
                 {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
    for (const auto& r : kRegs) {
        if (n >= max) break;
        regs[n++] = {r.name, static_cast<uint64_t>(uc->uc_mcontext.gregs[r.index])};
    }
#elif defined(__aarch64__)
    static const char* kNames[] = {"x0",  "x1",  "x2",  "x3",  "x4",  "x5",  "x6",  "x7",  "x8",  "x9",  "x10",
                                   "x11", "x12", "x13", "x14", "x15", "x16", "x17", "x18", "x19", "x20", "x21",
                                   "x22", "x23", "x24", "x25", "x26", "x27", "x28", "x29", "x30"};
    for (int i = 0; i < 31 && n < max; ++i) regs[n++] = {kNames[i], uc->uc_mcontext.regs[i]};
    if (n < max) regs[n++] = {"sp", uc->uc_mcontext.sp};
    if (n < max) regs[n++] = {"pc", uc->uc_mcontext.pc};
#else
    (void)uc;
#endif
    return n;
}

// Opened as the trace log is (never through a link at its name, never waiting on a FIFO, a regular
// file only, 0600 when new), then emptied: an old report is written over. Async-signal-safe.
int OpenPrivate(const char* path) {
    const int fd = OpenRegularFileForAppend(path, 0600);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void WriteReports(int sig, siginfo_t* info, void* context) {
    const uint64_t address = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    const int code = info ? info->si_code : 0;
    const uint64_t thread = static_cast<uint64_t>(pthread_self());
    const uint64_t tid = static_cast<uint64_t>(::syscall(SYS_gettid));
    Reg regs[40];
    const int regCount = ReadRegisters(context, regs, 40);
    void* frames[kMaxFrames];
    const int frameCount = ::backtrace(frames, kMaxFrames);

    Writer w;
    if (const int fd = OpenPrivate(g_logPath); fd >= 0) {
        ::fchmod(fd, 0600);
        w.Str("Morvane crash report\n");
        w.Str(g_buildLine);
        w.Str("\nexception 0x");
        w.Hex(static_cast<uint64_t>(sig), 8);
        w.Str(" (");
        w.Str(SignalName(sig));
        w.Str(", code ");
        w.Dec(static_cast<uint64_t>(code < 0 ? -code : code));
        w.Str(") at ");
        w.Ptr(address);
        w.Str("\nthread ");
        w.Dec(thread);
        w.Str(" (system id ");
        w.Dec(tid);
        w.Str(")\nregisters:\n");
        w.Flush(fd);
        for (int i = 0; i < regCount; ++i) {
            w.Str("  ");
            w.Str(regs[i].name);
            w.Str(" = ");
            w.Ptr(regs[i].value);
            w.Char('\n');
            w.Flush(fd);
        }
        w.Str("stack (module(symbol+offset) [address]):\n");
        w.Flush(fd);
        ::backtrace_symbols_fd(frames, frameCount, fd);
        ::close(fd);
    }

    if (const int fd = OpenPrivate(g_dumpPath); fd >= 0) {
        ::fchmod(fd, 0600);
        w.Str("MORVANE CRASH DUMP 1\nsignal ");
        w.Dec(static_cast<uint64_t>(sig));
        w.Str("\naddress ");
        w.Ptr(address);
        w.Str("\nthread ");
        w.Dec(thread);
        w.Char('\n');
        w.Flush(fd);
        for (int i = 0; i < regCount; ++i) {
            w.Str("reg ");
            w.Str(regs[i].name);
            w.Char(' ');
            w.Ptr(regs[i].value);
            w.Char('\n');
            w.Flush(fd);
        }
        for (int i = 0; i < frameCount; ++i) {
            w.Str("frame ");
            w.Ptr(reinterpret_cast<uintptr_t>(frames[i]));
            w.Char('\n');
            w.Flush(fd);
        }
        ::close(fd);
    }

    if (g_tracePath[0]) {
        if (const int fd = OpenTraceForAppend(g_tracePath); fd >= 0) {
            const int64_t ms = (MonotonicNs() - g_tickBaseNs) / 1000000;
            w.Dec(static_cast<uint64_t>(ms < 0 ? 0 : ms), 10);
            w.Str(" ms [thread ");
            w.Dec(thread);
            w.Str("] CRASH exception 0x");
            w.Hex(static_cast<uint64_t>(sig), 8);
            w.Str(" at ");
            w.Ptr(address);
            w.Str(" (crash.dmp / crash_log.txt written)\n");
            w.Flush(fd);
            ::close(fd);
        }
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (!g_fired.exchange(true)) WriteReports(sig, info, context);
    // Let the signal take its default course: it is blocked while this runs and is delivered
    // again when the handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    errno = savedErrno;
}

bool CopyPath(char* out, size_t size, const std::string& text) {
    if (text.size() + 1 > size) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool InstallCrashHandler(const std::string& folder, const std::string& buildLine) {
    std::string base = folder.empty() ? std::string(".") : folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string trace = GetTraceLogPath();
    if (trace.empty()) trace = GetBasePath() + kTraceFileName;
    if (!CopyPath(g_logPath, sizeof g_logPath, base + "/" + kCrashLogName) ||
        !CopyPath(g_dumpPath, sizeof g_dumpPath, base + "/" + kCrashDumpName))
        return false;
    if (!CopyPath(g_tracePath, sizeof g_tracePath, trace)) g_tracePath[0] = '\0';
    const std::string build = buildLine.substr(0, kBuildMax - 1);
    std::memcpy(g_buildLine, build.c_str(), build.size() + 1);
    g_tickBaseNs = MonotonicNs() - static_cast<int64_t>(SDL_GetTicksNS());

    // backtrace loads its unwinder on first use; do that now, outside any signal.
    void* warm[2];
    ::backtrace(warm, 2);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        if (::sigaction(sig, &action, nullptr) != 0) return false;
    return true;
}

}  // namespace qyx::platform
