#include "platform/TraceLog.h"

#include <SDL3/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/RegularFileOpen.h"

namespace qyx::platform {
namespace {

struct TraceState {
    std::mutex mutex;
    std::string path;
    std::function<void(const std::string&)> sink;
};

TraceState& Trace() {
    static TraceState* state = new TraceState;  // outlives every static destructor that traces
    return *state;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            const std::string part = folder.substr(0, i);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Opens the trace file for appending; chooses its place at the first line. -1 when no place takes
// it: the program goes on without its trace.
int OpenTraceFile(TraceState& t) {
    if (!t.path.empty()) return OpenTraceForAppend(t.path.c_str());
    const std::string primary = GetBasePath() + kTraceFileName;
    if (const int fd = OpenTraceForAppend(primary.c_str()); fd >= 0) {
        t.path = primary;
        return fd;
    }
    // The program folder is read-only (an installed copy), or something else stands at the name:
    // the user folder takes the log.
    const std::string folder = GetUserFolder();
    if (MakeFolders(folder)) {
        const std::string fallback = folder + "/" + kTraceFileName;
        if (const int fd = OpenTraceForAppend(fallback.c_str()); fd >= 0) {
            t.path = fallback;
            return fd;
        }
    }
    return -1;
}

// Writes all of `text` to `fd`, giving up at an error (a full disk: the line is lost).
void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

int OpenTraceForAppend(const char* path) { return OpenRegularFileForAppend(path, 0644); }

namespace {
std::mutex& BaseMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::string& BaseOverride() {
    static std::string* s = new std::string;
    return *s;
}
}  // namespace

void SetBasePathOverride(const std::string& folder) {
    std::lock_guard<std::mutex> lock(BaseMutex());
    BaseOverride() = folder;
}

std::string GetBasePath() {
    {
        std::lock_guard<std::mutex> lock(BaseMutex());
        if (!BaseOverride().empty()) return BaseOverride();
    }
    const char* base = SDL_GetBasePath();
    return base ? std::string(base) : std::string();
}

std::string GetUserFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string root;
    if (xdg && xdg[0] == '/') {
        root = xdg;
    } else {
        const char* home = std::getenv("HOME");
        root = std::string(home && home[0] ? home : "/tmp") + "/.local/share";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/Quillmont";
}

// Milliseconds since the first line of the run. Not SDL's ticks: they start again from zero once
// SDL is shut down, and the last lines of a run come after that.
static unsigned long long MillisecondsSinceStart() {
    static std::atomic<int64_t> startNs{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    int64_t expected = 0;
    startNs.compare_exchange_strong(expected, ns);
    const int64_t start = expected == 0 ? ns : expected;
    return static_cast<unsigned long long>((ns - start) / 1000000);
}

void TraceLogV(const char* fmt, va_list args) {
    char message[kTraceMessageMax + 1];
    message[0] = '\0';
    if (fmt) SDL_vsnprintf(message, sizeof message, fmt, args);
    message[kTraceMessageMax] = '\0';

    const unsigned long long ticks = MillisecondsSinceStart();
    const unsigned long long thread = static_cast<unsigned long long>(SDL_GetCurrentThreadID());

    // One call, one line: a control character in the message (a name that holds a line break) is
    // written as \xNN, so no text can forge a line of its own.
    const std::string text = EscapeControlCharacters(message);
    TraceState& t = Trace();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (const int fd = OpenTraceFile(t); fd >= 0) {
        char head[64];
        std::snprintf(head, sizeof head, "%10llu ms [thread %llu] ", ticks, thread);
        WriteAll(fd, head + text + "\n");
        ::close(fd);
    }
    if (t.sink) t.sink(text);
}

void TraceLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    TraceLogV(fmt, args);
    va_end(args);
}

void SdlLogToTrace(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    TraceLog("SDL[%d/%d] %s", category, static_cast<int>(priority), message ? message : "");
}

std::string GetTraceLogPath() {
    std::lock_guard<std::mutex> lock(Trace().mutex);
    return Trace().path;
}

void SetTraceLogPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(Trace().mutex);
    Trace().path = path;
}

void SetTraceSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(Trace().mutex);
    Trace().sink = std::move(sink);
}

}  // namespace qyx::platform
