#include "launcher/FirstStart.h"

#include <SDL3/SDL.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/UserSettings.h"
#include "launcher/PatchFiles.h"
#include "launcher/Pregame.h"
#include "launcher/Updater.h"
#include "platform/CodePage.h"
#include "platform/WindowCalls.h"

namespace {

constexpr const char* kTitle = "Morvane - first start";
constexpr const char* kBoxTitle = "Morvane";
constexpr const char* kChecking = "Checking the game files...";
constexpr int kWidth = 480, kHeight = 170;
constexpr SDL_FRect kTextRect{16, 16, 432, 36};
constexpr SDL_FRect kBarRect{16, 58, 432, 20};
constexpr SDL_FRect kButtonRect{358, 92, 90, 26};

// The installer window on SDL: a status text (up to three lines), a progress bar and a Cancel
// button, drawn with SDL's built-in 8x8 text.
class SdlFirstStartView : public FirstStartView {
public:
    ~SdlFirstStartView() override { Close(); }

    bool Open() override {
        if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return false;
        videoStarted_ = true;
        if (!SDL_CreateWindowAndRenderer(kTitle, kWidth, kHeight, 0, &window_, &renderer_)) {
            Close();
            return false;
        }
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        text_ = kChecking;
        Draw();
        return true;
    }

    bool Pump() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_EVENT_QUIT:
                case SDL_EVENT_WINDOW_CLOSE_REQUESTED: cancelled_ = true; break;
                case SDL_EVENT_MOUSE_BUTTON_DOWN: pressed_ = Inside(event.button.x, event.button.y); break;
                case SDL_EVENT_MOUSE_BUTTON_UP:
                    if (pressed_ && Inside(event.button.x, event.button.y)) cancelled_ = true;
                    pressed_ = false;
                    break;
                default: break;
            }
        }
        Draw();
        return cancelled_;
    }

    void SetText(const std::string& text) override { text_ = text; }
    void SetProgress(int permille) override { progress_ = permille < 0 ? 0 : permille > 1000 ? 1000 : permille; }

    void ShowError(const std::string& text, const std::string& command) override {
        qyx::platform::MessageBoxRequest box;
        box.title = kBoxTitle;
        box.text = text;
        box.command = command;
        // No parent: SDL's X11 box, centring itself over a parent, counts the parent's place twice
        // (the parent's place on the screen, then that taken as a place inside the parent), so
        // where no window manager places it, the box of this centred window went past the screen's
        // right edge. Without one it is centred on the primary display, as this window is.
        qyx::platform::ShowMessageBox(box);
    }

    void Close() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }

    void Wait(int milliseconds) override { SDL_Delay(static_cast<Uint32>(milliseconds)); }

private:
    static bool Inside(float x, float y) {
        return x >= kButtonRect.x && x < kButtonRect.x + kButtonRect.w && y >= kButtonRect.y &&
               y < kButtonRect.y + kButtonRect.h;
    }

    void Draw() {
        if (!renderer_) return;
        SDL_SetRenderDrawColor(renderer_, 0xF0, 0xF0, 0xF0, 0xFF);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, 0x00, 0x00, 0x00, 0xFF);
        float y = kTextRect.y;
        size_t start = 0;
        while (start <= text_.size() && y + 8 <= kTextRect.y + kTextRect.h) {
            size_t end = text_.find('\n', start);
            if (end == std::string::npos) end = text_.size();
            SDL_RenderDebugText(renderer_, kTextRect.x, y, text_.substr(start, end - start).c_str());
            y += 12;
            start = end + 1;
        }
        SDL_SetRenderDrawColor(renderer_, 0xFF, 0xFF, 0xFF, 0xFF);
        SDL_RenderFillRect(renderer_, &kBarRect);
        SDL_FRect done = kBarRect;
        done.w = kBarRect.w * static_cast<float>(progress_) / 1000.0f;
        SDL_SetRenderDrawColor(renderer_, 0x06, 0xB0, 0x25, 0xFF);
        SDL_RenderFillRect(renderer_, &done);
        SDL_SetRenderDrawColor(renderer_, 0xBC, 0xBC, 0xBC, 0xFF);
        SDL_RenderRect(renderer_, &kBarRect);
        SDL_SetRenderDrawColor(renderer_, pressed_ ? 0xCC : 0xE1, pressed_ ? 0xE4 : 0xE1, pressed_ ? 0xF7 : 0xE1, 0xFF);
        SDL_RenderFillRect(renderer_, &kButtonRect);
        SDL_SetRenderDrawColor(renderer_, 0xAD, 0xAD, 0xAD, 0xFF);
        SDL_RenderRect(renderer_, &kButtonRect);
        SDL_SetRenderDrawColor(renderer_, 0x00, 0x00, 0x00, 0xFF);
        const char* caption = "Cancel";
        SDL_RenderDebugText(renderer_, kButtonRect.x + (kButtonRect.w - 6 * 8) / 2,
                            kButtonRect.y + (kButtonRect.h - 8) / 2, caption);
        SDL_RenderPresent(renderer_);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool cancelled_ = false;
    bool pressed_ = false;
    std::string text_;
    int progress_ = 0;
};

std::string Unsigned(int64_t value) { return std::to_string(static_cast<uint64_t>(value)); }

// The updater's word on a folder this user cannot write (in the game's code page, as every status
// text), and the command in it that runs the update as the folder's owner: the command is kept as
// the system takes it (UTF-8), to be copied whole on a line of its own; the reason before it joins
// the game's text.
struct OwnersWord {
    std::string reason;
    std::string command;
};
OwnersWord SplitOwnersCommand(const std::string& whoCanWrite, const std::string& command) {
    const std::string shown = qyx::platform::Utf8ToCp1252(command);
    if (command.empty() || whoCanWrite.size() < shown.size() ||
        whoCanWrite.compare(whoCanWrite.size() - shown.size(), std::string::npos, shown) != 0)
        return {whoCanWrite, ""};
    std::string reason = whoCanWrite.substr(0, whoCanWrite.size() - shown.size());
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    return {reason, command};
}

}  // namespace

bool IsGameDataMissing() {
    if (!IsPatcherConfigured()) return false;
    const std::string path = patch::JoinPath(GetGameFolder(), kGameDataTestFile);
    uint64_t size = 0, mtime = 0;
    return !patch::GetFileSizeAndTime(path, size, mtime);
}

FirstStartActions DefaultFirstStartActions() {
    FirstStartActions actions;
    actions.startUpdateCheck = [](const std::string& folder) { StartUpdateCheck(folder); };
    actions.startAdminCopy = &StartAdminCopy;
    actions.restartProgram = &RestartProgram;
    actions.isGameDataMissing = [] { return IsGameDataMissing(); };
    UserSettings& settings = UserSettings::Instance();
    actions.serverFolder = settings.GetServerFolder(settings.GetAccountServerName());
    return actions;
}

bool RunFirstStartInstaller() {
    SdlFirstStartView view;
    return RunFirstStartInstallerWith(view, DefaultFirstStartActions());
}

bool RunFirstStartInstallerWith(FirstStartView& view, const FirstStartActions& actions) {
    UpdateLog("first start: game data missing, downloading it");
    if (!view.Open()) return false;
    view.SetProgress(0);
    actions.startUpdateCheck(actions.serverFolder);

    bool result = false;
    bool adminAsked = false;
    std::string whoCanWrite;  // the check's word on a folder this user cannot write
    std::string ownersCommand;
    std::string lastText;
    for (;;) {
        if (view.Pump()) {
            UpdateLog("first start: cancelled");
            break;
        }
        const UpdateStatus status = GetUpdateStatus();
        std::string text;
        int position = -1;
        bool leave = false;
        switch (status.state) {
            case kUpdateIdle:
            case kUpdateChecking: text = kChecking; break;
            case kUpdateNotConfigured:
                view.ShowError("This copy of the game can't download its files.", "");
                leave = true;
                break;
            case kUpdateApplying:
                text = "Downloading the game: file " + Unsigned(status.fileIndex) + " of " +
                       Unsigned(status.fileCount) + "\n" + FormatMegabytes(static_cast<uint64_t>(status.bytesDone)) +
                       " of " + FormatMegabytes(static_cast<uint64_t>(status.bytesTotal));
                position = status.bytesTotal > 0 ? static_cast<int>(static_cast<uint64_t>(status.bytesDone) * 1000u /
                                                                    static_cast<uint64_t>(status.bytesTotal))
                                                 : 0;
                break;
            case kUpdateNeedsAdmin:
                if (!adminAsked) {
                    adminAsked = true;
                    whoCanWrite = status.message;
                    ownersCommand = status.ownersCommand;
                    actions.startAdminCopy();
                } else {
                    text = "Administrator permission is needed to install the game files here.";
                }
                break;
            case kUpdateAdminRunning: text = "Installing as administrator..."; break;
            case kUpdateUpToDate:
                result = !actions.isGameDataMissing();
                if (!result)
                    view.ShowError(
                        "The download finished, but the game data is still missing.\nPlease tell the QYX team.", "");
                leave = true;
                break;
            case kUpdateRestartNeeded:
                actions.restartProgram();
                leave = true;
                break;
            case kUpdateFailed:
                // The copy runs with this user's rights: after the check found the folder closed
                // to this user, it fails there too. The player learns which folder cannot be
                // written, who can write it and how, not to check the connection.
                if (adminAsked) {
                    const OwnersWord word = SplitOwnersCommand(whoCanWrite, ownersCommand);
                    view.ShowError(pregame::Text(1461) + (word.reason.empty() ? "" : "\n" + word.reason), word.command);
                } else if (status.beforeServer) {
                    // Stopped before the patch server was asked (a lock, the game folder): the
                    // updater's reason is what is wrong here, not the connection.
                    view.ShowError("The game files could not be downloaded:\n" + status.message +
                                       "\n\nThis is not a connection problem: once that is put right, start the game "
                                       "again.",
                                   "");
                } else {
                    view.ShowError("The game files could not be downloaded:\n" + status.message +
                                       "\n\nCheck your internet connection and start the game again.",
                                   "");
                }
                leave = true;
                break;
            default: break;
        }
        if (leave) break;
        if (!text.empty() && text != lastText) {
            view.SetText(text);
            lastText = text;
        }
        if (position >= 0) view.SetProgress(position);
        view.Wait(50);
    }
    view.Close();
    UpdateLog(std::string("first start: ") + (result ? "game data ready" : "not continuing"));
    return result;
}
