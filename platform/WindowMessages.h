// Messages the program posts to its own window (close with a close code, exit without logout):
// SDL user events of one registered type, the message number in `code` and the parameter in
// `data1`. Any thread may post; the window thread reads them out of its event loop.
#pragma once
#include <SDL3/SDL_events.h>

#include <cstdint>

namespace qyx::platform {

// The event type of window messages (registered on first use; 0 when SDL has none left).
uint32_t GetWindowMessageEventType();
// Posts a message; false when SDL's queue is not running or full.
bool PostWindowMessage(uint32_t message, intptr_t param);
// True when `event` is a window message; fills its number and parameter.
bool ReadWindowMessage(const SDL_Event& event, uint32_t& message, intptr_t& param);

}  // namespace qyx::platform
