// The trace log "QYX_SDL3_trace.txt": always on, written by every module of the program.
// One line per call: "%10llu ms [thread %llu] %s\n" with SDL's millisecond ticks, SDL's id of the
// calling thread and the message. A message is cut after 1023 bytes. The file sits in the program
// folder; when that folder cannot be written the user folder ($XDG_DATA_HOME/Quillmont, default
// ~/.local/share/Quillmont) takes it. The file grows across runs and is never emptied.
#pragma once
#include <SDL3/SDL_log.h>

#include <cstdarg>
#include <functional>
#include <string>

#include "platform/ControlEscape.h"  // EscapeControlCharacters

namespace qyx::platform {

inline constexpr const char* kTraceFileName = "QYX_SDL3_trace.txt";
inline constexpr size_t kTraceMessageMax = 1023;

// Appends one trace line (control characters escaped, EscapeControlCharacters). Any thread. The file is opened
// without following a link at its name and without waiting, and only a regular file is written:
// anything else there, and the program goes on without the line.
void TraceLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void TraceLogV(const char* fmt, va_list args);

// Opens the trace file `path` for appending as every trace line does: never through a symbolic link
// at its name, never waiting (a FIFO there would stop the program), and only a regular file. The
// descriptor, or -1 when refused or missing. Async-signal-safe (open, fstat and close only): the
// crash handler opens the trace log through it too.
int OpenTraceForAppend(const char* path);

// SDL's log output function: one line "SDL[%d/%d] %s" with category, priority and the message.
void SdlLogToTrace(void* userdata, int category, SDL_LogPriority priority, const char* message);

// The program folder as SDL reports it, ending with a separator; "" when SDL reports none.
std::string GetBasePath();

// Replaces the program folder that GetBasePath reports ("" goes back to SDL's answer). Tests.
void SetBasePathOverride(const std::string& folder);

// The user folder: $XDG_DATA_HOME/Quillmont, or ~/.local/share/Quillmont (no trailing separator).
std::string GetUserFolder();

// The file the trace lines go to ("" before the first line).
std::string GetTraceLogPath();
// Sends the trace lines to this file from now on; "" chooses the folder again at the next line.
void SetTraceLogPath(const std::string& path);
// Also hands every message (without time and thread) to `sink` (tests, in-process viewers).
void SetTraceSink(std::function<void(const std::string&)> sink);

}  // namespace qyx::platform
