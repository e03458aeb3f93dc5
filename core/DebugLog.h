// The debug log "!Debug.txt" in the user Logs folder. Off unless enabled.
// Line: "<%Y-%m-%d %H:%M:%S> - Log - File: <src> Line: <line> Message: <text>", every control
// character of the text (a byte below 32, or 127) written as "\xNN" as in the trace log.
#pragma once
#include <cstdarg>
#include <ctime>
#include <functional>
#include <string>

class DebugLog {
public:
    static constexpr const char* kFileName = "!Debug.txt";

    static void Write(const char* src, int line, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    static void WriteV(const char* src, int line, const char* fmt, va_list args);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The folder that holds "!Debug.txt" (the user Logs folder). Empty: nothing is written to a file.
    static void SetFolder(const std::string& folder);
    // Replaces the wall clock (tests).
    static void SetTimeSource(std::function<std::time_t()> source);
    // Receives every written line without its newline (tests, in-process viewers).
    static void SetSink(std::function<void(const std::string&)> sink);

    // Call inside a catch block: writes "Exception: " and the exception's text, or
    // "Exception: Unknowed" for anything not derived from std::exception. Every thread body, frame
    // step and load step reports what it caught this way before it ends that loop or step.
    static void WriteCurrentException(const char* src, int line);
    // The same where nothing may be thrown (a destructor's catch block): "<what>: Exception: ..."; a
    // line that cannot be written (no memory for it) is lost.
    static void WriteCurrentExceptionNoThrow(const char* src, int line, const char* what) noexcept;

    // One complete line, without the newline.
    static std::string FormatLine(std::time_t when, const char* src, int line, const std::string& message);
};

#define DEBUG_LOG(...) DebugLog::Write(__FILE__, __LINE__, __VA_ARGS__)
#define DEBUG_LOG_EXCEPTION() DebugLog::WriteCurrentException(__FILE__, __LINE__)
#define DEBUG_LOG_EXCEPTION_NOTHROW(what) DebugLog::WriteCurrentExceptionNoThrow(__FILE__, __LINE__, what)
