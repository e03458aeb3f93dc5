#include "display/DisplayPlatform.h"

#include <atomic>
#include <cstdarg>

#include "core/DebugLog.h"
#include "core/StringUtils.h"

namespace {
std::atomic<IDisplayPlatform*> g_platform{nullptr};
}

void SetDisplayPlatform(IDisplayPlatform* platform) { g_platform.store(platform); }
IDisplayPlatform* GetDisplayPlatform() { return g_platform.load(); }

void DisplayTrace(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = FormatStringV(fmt, args);
    va_end(args);
    if (IDisplayPlatform* p = GetDisplayPlatform())
        p->Trace(line);
    else
        DebugLog::Write("DDraw", 0, "%s", line.c_str());
}
