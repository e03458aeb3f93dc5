// The name a thread shows in /proc/PID/task/TID/comm, in debuggers and in `top -H`.
#pragma once

namespace qyx::platform {

// Names the calling thread; names longer than 15 characters are cut there (the kernel's limit).
void NameThisThread(const char* name);

}  // namespace qyx::platform
