// Scripted SDL input events for the tests that drive the platform's input snapshot.
#pragma once
#include <SDL3/SDL_events.h>

namespace sdltest {

inline SDL_Event Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.scancode = sc;
    e.key.down = down;
    return e;
}

inline SDL_Event Button(int button, bool down, float x, float y) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    e.button.button = static_cast<Uint8>(button);
    e.button.down = down;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event Motion(float x, float y) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_MOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event Wheel(float y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_WHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

inline SDL_Event Window(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace sdltest
