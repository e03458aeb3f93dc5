#include "platform/Clipboard.h"

#include <SDL3/SDL.h>

namespace qyx::platform {

bool CopyTextToClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str());
}

}  // namespace qyx::platform
