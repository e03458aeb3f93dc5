#include "core/DebugLog.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <mutex>

#include "core/StringUtils.h"
#include "platform/ControlEscape.h"
#include "platform/RegularFileOpen.h"

namespace {
struct State {
    std::mutex mutex;
    std::atomic<bool> enabled{false};
    std::string folder;
    std::function<std::time_t()> timeSource;
    std::function<void(const std::string&)> sink;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

std::string DebugLog::FormatLine(std::time_t when, const char* src, int line, const std::string& message) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local) == 0) stamp[0] = '\0';
    return std::string(stamp) + " - Log - File: " + (src ? src : "") + " Line: " + std::to_string(line) +
           " Message: " + message;
}

void DebugLog::Write(const char* src, int line, const char* fmt, ...) {
    if (!IsEnabled()) return;
    va_list args;
    va_start(args, fmt);
    WriteV(src, line, fmt, args);
    va_end(args);
}

void DebugLog::WriteV(const char* src, int line, const char* fmt, va_list args) {
    State& s = S();
    if (!s.enabled.load(std::memory_order_relaxed)) return;
    std::string message;
    va_list copy;
    va_copy(copy, args);
    if (fmt && !TryFormatStringV(message, fmt, copy)) message = std::string("Exception during formatting: ") + fmt;
    va_end(copy);

    // One call, one line, as in the trace log: a name that holds a line break (read from a file a
    // neighbour may write) is written with its control characters as \xNN and forges no line.
    message = qyx::platform::EscapeControlCharacters(message);
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::time_t now = s.timeSource ? s.timeSource() : std::time(nullptr);
    const std::string text = FormatLine(now, src, line, message);
    if (!s.folder.empty()) {
        // Opened as the trace log is: a link or a FIFO put at the name gets nothing and holds
        // nothing up; the line is lost.
        const std::string path = s.folder + "/" + kFileName;
        if (const int fd = qyx::platform::OpenRegularFileForAppend(path.c_str(), 0600); fd >= 0) {
            const std::string line = text + "\n";
            for (size_t done = 0; done < line.size();) {
                const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            ::close(fd);
        }
    }
    if (s.sink) s.sink(text);
}

void DebugLog::SetEnabled(bool enabled) { S().enabled.store(enabled); }
bool DebugLog::IsEnabled() { return S().enabled.load(std::memory_order_relaxed); }
void DebugLog::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().folder = folder;
}
void DebugLog::SetTimeSource(std::function<std::time_t()> source) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().timeSource = std::move(source);
}
void DebugLog::SetSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().sink = std::move(sink);
}

void DebugLog::WriteCurrentException(const char* src, int line) {
    if (!IsEnabled()) return;
    try {
        if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        Write(src, line, "Exception: Unknowed");
    } catch (const std::exception& e) {
        Write(src, line, "Exception: %s", e.what());
    } catch (...) {
        Write(src, line, "Exception: Unknowed");
    }
}

void DebugLog::WriteCurrentExceptionNoThrow(const char* src, int line, const char* what) noexcept {
    if (!IsEnabled()) return;
    try {
        try {
            if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
            Write(src, line, "%s: Exception: Unknowed", what);
        } catch (const std::exception& e) {
            Write(src, line, "%s: Exception: %s", what, e.what());
        } catch (...) {
            Write(src, line, "%s: Exception: Unknowed", what);
        }
    } catch (...) {
        // The line is lost.
    }
}
