#include "platform/WindowCalls.h"

#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_mouse.h>
#include <SDL3/SDL_stdinc.h>

#include "platform/CodePage.h"
#include "platform/WindowThread.h"

namespace qyx::platform {

SDL_Window* CreateProgramWindow(const std::string& title, int width, int height) {
    AssertOnWindowThread("the window's creation");
    SDL_Window* window = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), width, height, 0);
    if (window) SDL_StartTextInput(window);
    return window;
}

void DestroyProgramWindow(SDL_Window* window) {
    AssertOnWindowThread("the window's end");
    if (window) SDL_DestroyWindow(window);
}

bool ReadWorkArea(SDL_Rect& out) {
    AssertOnWindowThread("the work area");
    out = SDL_Rect{0, 0, 0, 0};
    return SDL_GetDisplayUsableBounds(SDL_GetPrimaryDisplay(), &out);
}

void PlaceWindow(SDL_Window* window, const WindowPlacement& placement) {
    AssertOnWindowThread("the window mode");
    if (!window) return;
    switch (placement.mode) {
        case WindowPlacement::Mode::kFullscreen: {
            SDL_DisplayMode mode{};
            if (SDL_GetClosestFullscreenDisplayMode(SDL_GetPrimaryDisplay(), placement.width, placement.height, 0.0f,
                                                    false, &mode))
                SDL_SetWindowFullscreenMode(window, &mode);
            SDL_SetWindowFullscreen(window, true);
            break;
        }
        case WindowPlacement::Mode::kDesktopFullscreen:
            SDL_SetWindowFullscreenMode(window, nullptr);  // the desktop's own mode
            SDL_SetWindowFullscreen(window, true);
            break;
        case WindowPlacement::Mode::kWindowed:
            SDL_SetWindowFullscreen(window, false);
            SDL_SetWindowResizable(window, placement.resizable);
            SDL_SetWindowSize(window, placement.width, placement.height);
            if (placement.atWorkAreaCorner) {
                SDL_Rect work{0, 0, 0, 0};
                ReadWorkArea(work);
                SDL_SetWindowPosition(window, work.x, work.y);
            } else {
                SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            break;
    }
    // The window system takes a new size and place asynchronously.
    SDL_SyncWindow(window);
}

bool LeaveExclusiveFullscreen(SDL_Window* window) {
    AssertOnWindowThread("the window's fullscreen mode");
    if (!window) return false;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0 || !SDL_GetWindowFullscreenMode(window)) return false;
    SDL_SetWindowFullscreen(window, false);
    SDL_SyncWindow(window);
    return true;
}

std::string ReadClipboardText() {
    AssertOnWindowThread("the clipboard's text");
    char* clip = SDL_GetClipboardText();
    std::string text = clip ? clip : "";
    SDL_free(clip);
    return text;
}

void HideSystemCursor() {
    AssertOnWindowThread("the system cursor");
    SDL_HideCursor();
}

}  // namespace qyx::platform
