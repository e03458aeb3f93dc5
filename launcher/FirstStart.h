// The first-start installer: a fresh installation that holds only the program gets its game data
// from the patch server before anything else starts. A small window shows the check, then the
// download progress, while an ordinary update run fills the game folder; it ends when the data is
// ready, when the program must restart, on an error, or when the user cancels.
#pragma once
#include <functional>
#include <string>

inline constexpr const char* kGameDataTestFile = "Game Files/v2data00.dda";

// True when the build can update and the game data test file is missing (a folder of that name
// counts as missing, an empty file as present).
bool IsGameDataMissing();
// Runs the installer window on the calling thread: true when the game data is ready and the
// program may go on starting, false when it must end.
bool RunFirstStartInstaller();

// What the installer's loop shows and asks; the built-in one is a small SDL window.
class FirstStartView {
public:
    virtual ~FirstStartView() = default;
    // Makes the window with "Checking the game files..."; false when it cannot be made.
    virtual bool Open() = 0;
    // Handles every waiting event; true once the user asked to cancel (button or close box).
    virtual bool Pump() = 0;
    virtual void SetText(const std::string& text) = 0;
    // 0 to 1000.
    virtual void SetProgress(int permille) = 0;
    // An error box over the window; returns when the user closed it. `text` is the game's text
    // (its code page); `command`, when not empty, is a command for the player to copy (in the
    // system's UTF-8), shown whole on a line of its own after the text.
    virtual void ShowError(const std::string& text, const std::string& command) = 0;
    virtual void Close() = 0;
    virtual void Wait(int milliseconds) = 0;
};

// The updater operations the installer starts (the real ones unless a test replaces them).
struct FirstStartActions {
    std::function<void(const std::string& serverFolder)> startUpdateCheck;
    std::function<void()> startAdminCopy;
    std::function<bool()> restartProgram;
    std::function<bool()> isGameDataMissing;
    std::string serverFolder;
};
FirstStartActions DefaultFirstStartActions();
bool RunFirstStartInstallerWith(FirstStartView& view, const FirstStartActions& actions);
