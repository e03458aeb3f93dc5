#include "platform/WindowThread.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qyx::platform {

namespace {
void RunHandedOverWork(void* userdata) {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(userdata));
    if (*work) (*work)();
}
}  // namespace

bool RunOnWindowThread(std::function<void()> work) {
    if (!work || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (OnWindowThread()) {
        work();
        return true;
    }
    auto* handed = new std::function<void()>(std::move(work));
    if (SDL_RunOnMainThread(&RunHandedOverWork, handed, false)) return true;
    delete handed;
    return false;
}

void AssertOnWindowThread(const char* what) {
#ifndef NDEBUG
    if (!OnWindowThread()) {
        std::fprintf(stderr, "%s called off the window thread\n", what);
        std::abort();
    }
#else
    (void)what;
#endif
}

}  // namespace qyx::platform
