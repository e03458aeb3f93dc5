#include "platform/ThreadName.h"

#include <pthread.h>

#include <cstring>

namespace qyx::platform {

void NameThisThread(const char* name) {
    if (!name) return;
    char cut[16];
    std::strncpy(cut, name, sizeof cut - 1);
    cut[sizeof cut - 1] = '\0';
    pthread_setname_np(pthread_self(), cut);
}

}  // namespace qyx::platform
