#include "platform/WindowCalls.h"

#include <SDL3/SDL_clipboard.h>
#include <SDL3/SDL_error.h>
#include <SDL3/SDL_events.h>
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_messagebox.h>
#include <SDL3/SDL_mouse.h>
#include <SDL3/SDL_stdinc.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxText.h"
#include "platform/SessionEnd.h"
#include "platform/ThreadName.h"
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

// The button that puts the box's command on the clipboard; the box is then shown again.
constexpr int kCopyCommandButton = 0x7FFF0001;
constexpr const char* kCopyCommandCaption = "Copy the command";

// One system box on a thread of its own (the "message-box" thread). SDL's box waits for the player
// inside the call, and meanwhile its caller answers nothing: the window thread instead keeps
// serving its display (the clipboard's requests, when a player pastes the command it copied) and
// keeps listening for the program's end. Shared with the box's thread, which may outlive the wait
// for it.
struct BoxRun {
    std::string title, text;
    std::vector<std::string> captions;
    std::vector<SDL_MessageBoxButtonData> data;
    SDL_MessageBoxData request{};
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    int chosen = -1;
};

// Shows the box on its thread and waits for its answer, pumping the window thread's events; -1
// when no box could be shown, or when a termination signal came or the display went meanwhile:
// the box is then left to the process's end (the window system's box is a child process, which
// ends with the client), and the program goes on to its exit.
int RunBox(const std::shared_ptr<BoxRun>& run) {
    std::thread shower([run] {
        NameThisThread("message-box");
        int chosen = -1;
        const bool shown = SDL_ShowMessageBox(&run->request, &chosen);
        std::lock_guard<std::mutex> lock(run->mutex);
        run->chosen = shown ? chosen : -1;
        run->answered = true;
        run->done.notify_all();
    });
    shower.detach();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(run->mutex);
            if (run->done.wait_for(lock, std::chrono::milliseconds(20), [&] { return run->answered; }))
                return run->chosen;
        }
        if (ExitSignalPending() || IsDisplayLost()) {
            TraceLog("the program is leaving: the message box \"%s\" is left unanswered", run->title.c_str());
            return -1;
        }
        SDL_PumpEvents();
    }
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
    auto run = std::make_shared<BoxRun>();
    const size_t lineChars = BoxLineChars(width, scale);
    // Wrapped in the code page, where a byte is a character; SDL takes UTF-8.
    run->text = Cp1252ToUtf8(WrapBoxText(box.text, lineChars));
    if (!box.command.empty()) run->text += (run->text.empty() ? "" : "\n") + BreakCommand(box.command, lineChars);
    run->title = Cp1252ToUtf8(box.title);
    TraceLog("message box \"%s\": %s", run->title.c_str(), run->text.c_str());

    std::vector<MessageBoxButton> buttons = box.buttons;
    if (buttons.empty()) buttons.push_back({0, "OK", true, true});
    if (!box.command.empty()) {
        // Enter copies the command; the box's own buttons keep Escape and the mouse.
        for (MessageBoxButton& b : buttons) b.isDefault = false;
        buttons.insert(buttons.begin(), {kCopyCommandButton, kCopyCommandCaption, true, false});
    }
    for (const MessageBoxButton& b : buttons) run->captions.push_back(Cp1252ToUtf8(b.caption));
    run->data.resize(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        run->data[i].flags = (buttons[i].isDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0u) |
                             (buttons[i].isCancel ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0u);
        run->data[i].buttonID = buttons[i].id;
        run->data[i].text = run->captions[i].c_str();
    }
    run->request.flags = BoxFlags(box.kind);
    run->request.window = box.parent;
    run->request.title = run->title.c_str();
    run->request.message = run->text.c_str();
    run->request.numbuttons = static_cast<int>(run->data.size());
    run->request.buttons = run->data.data();
    for (;;) {
        const int chosen = RunBox(run);
        if (chosen != kCopyCommandButton) return chosen;
        // The whole command, unbroken; the box comes back for the player to go on reading.
        if (CopySystemTextToClipboard(box.command))
            TraceLog("the command of the message box \"%s\" is on the clipboard", run->title.c_str());
        else
            TraceLog("the clipboard did not take the command of the message box \"%s\": %s", run->title.c_str(),
                     SDL_GetError());
        std::lock_guard<std::mutex> lock(run->mutex);
        run->answered = false;
        run->chosen = -1;
    }
}

}  // namespace qyx::platform
