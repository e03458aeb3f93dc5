// The name a thread shows in /proc/PID/task/TID/comm, in debuggers and in `top -H`. Inline: the
// lowest areas, which do not link the platform library, name their threads too.
#pragma once
#include <pthread.h>

#include <cstring>

namespace qyx::platform {

// Names the calling thread; names longer than 15 characters are cut there (the kernel's limit).
inline void NameThisThread(const char* name) {
    if (!name) return;
    char cut[16];
    std::strncpy(cut, name, sizeof cut - 1);
    cut[sizeof cut - 1] = '\0';
    pthread_setname_np(pthread_self(), cut);
}

}  // namespace qyx::platform
