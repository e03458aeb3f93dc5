// The crash report. A fault that escapes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT — an uncaught
// exception ends in abort) runs a handler on its own signal stack that writes, once per run:
//   crash_log.txt  the build line, signal, code and address, thread, registers and the stack trace
//                  with module names and offsets;
//   crash.dmp      the registers and the raw return addresses of the faulting thread (no memory,
//                  no heap, no arguments);
// both with mode 0600, in the folder given at installation, and appends the trace line
// "CRASH exception 0x%08lX at %p (crash.dmp / crash_log.txt written)" (the signal number and the
// fault address) to the trace log, opened as every trace line opens it (never through a link at its
// name, never waiting, a regular file only: anything else there and the line is lost). Then the
// signal takes its default course.
// The handler only calls async-signal-safe functions: every path and text it needs is prepared
// at installation.
#pragma once
#include <string>

namespace qyx::platform {

inline constexpr const char* kCrashLogName = "crash_log.txt";
inline constexpr const char* kCrashDumpName = "crash.dmp";

// Installs the handler. `folder` receives the two files; `buildLine` heads crash_log.txt. The
// trace line goes to the trace file in use at installation (the trace log is opened first if no
// line was written yet). The calling thread gets the alternate signal stack. Calling it again
// replaces folder and build line. False when a path is too long or sigaction fails.
bool InstallCrashHandler(const std::string& folder, const std::string& buildLine);

}  // namespace qyx::platform
