#include "platform/WindowCalls.h"

#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_messagebox.h>
#include <SDL3/SDL_mouse.h>
#include <SDL3/SDL_stdinc.h>

#include "platform/CodePage.h"
#include "platform/MessageBoxText.h"
#include "platform/SessionEnd.h"
#include "platform/TraceLog.h"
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

namespace {

// The usable width and content scale of the display the box goes on.
void BoxDisplay(SDL_Window* parent, int& width, float& scale) {
    SDL_DisplayID display = parent ? SDL_GetDisplayForWindow(parent) : 0;
    if (display == 0) display = SDL_GetPrimaryDisplay();
    SDL_Rect area{0, 0, 0, 0};
    if (display == 0 || !SDL_GetDisplayUsableBounds(display, &area) || area.w <= 0) area.w = 1024;
    width = area.w;
    scale = display != 0 ? SDL_GetDisplayContentScale(display) : 0.0f;
    if (scale <= 0.0f) scale = 1.0f;
}

SDL_MessageBoxFlags BoxFlags(MessageBoxRequest::Kind kind) {
    switch (kind) {
        case MessageBoxRequest::Kind::kWarning: return SDL_MESSAGEBOX_WARNING;
        case MessageBoxRequest::Kind::kInformation: return SDL_MESSAGEBOX_INFORMATION;
        case MessageBoxRequest::Kind::kError: break;
    }
    return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

int ShowMessageBox(const MessageBoxRequest& box) {
    AssertOnWindowThread("a message box");
    // A lost display is never asked for its size: a call through a broken connection may not come
    // back. The box is only traced.
    if (IsDisplayLost()) {
        TraceLog("message box \"%s\": %s", Cp1252ToUtf8(box.title).c_str(), Cp1252ToUtf8(box.text).c_str());
        return -1;
    }
    int width = 0;
    float scale = 1.0f;
    BoxDisplay(box.parent, width, scale);
    // Wrapped in the code page, where a byte is a character; SDL takes UTF-8.
    std::string text = Cp1252ToUtf8(WrapBoxText(box.text, BoxLineChars(width, scale)));
    if (!box.command.empty()) text += (text.empty() ? "" : "\n") + box.command;
    const std::string title = Cp1252ToUtf8(box.title);
    TraceLog("message box \"%s\": %s", title.c_str(), text.c_str());

    std::vector<MessageBoxButton> buttons = box.buttons;
    if (buttons.empty()) buttons.push_back({0, "OK", true, true});
    std::vector<std::string> captions;
    captions.reserve(buttons.size());
    for (const MessageBoxButton& b : buttons) captions.push_back(Cp1252ToUtf8(b.caption));
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        data[i].flags = (buttons[i].isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0u) |
                        (buttons[i].isCancel ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0u);
        data[i].buttonID = buttons[i].id;
        data[i].text = captions[i].c_str();
    }
    SDL_MessageBoxData request{};
    request.flags = BoxFlags(box.kind);
    request.window = box.parent;
    request.title = title.c_str();
    request.message = text.c_str();
    request.numbuttons = static_cast<int>(data.size());
    request.buttons = data.data();
    int chosen = -1;
    if (!SDL_ShowMessageBox(&request, &chosen)) return -1;
    return chosen;
}

}  // namespace qyx::platform
