#include "platform/WindowMessages.h"

#include <SDL3/SDL.h>

#include "platform/SessionEnd.h"

namespace qyx::platform {

uint32_t GetWindowMessageEventType() {
    static const uint32_t type = SDL_RegisterEvents(1);
    return type;
}

bool PostWindowMessage(uint32_t message, intptr_t param) {
    const uint32_t type = GetWindowMessageEventType();
    // Posting wakes the window thread through the display connection: not once it is broken.
    if (type == 0 || IsDisplayLost()) return false;
    SDL_Event event{};
    event.type = type;
    event.user.code = static_cast<Sint32>(message);
    event.user.data1 = reinterpret_cast<void*>(param);
    return SDL_PushEvent(&event);
}

bool ReadWindowMessage(const SDL_Event& event, uint32_t& message, intptr_t& param) {
    const uint32_t type = GetWindowMessageEventType();
    if (type == 0 || event.type != type) return false;
    message = static_cast<uint32_t>(event.user.code);
    param = reinterpret_cast<intptr_t>(event.user.data1);
    return true;
}

}  // namespace qyx::platform
