// SDL's window, clipboard and cursor calls that the program makes outside the platform's own
// start: creating, placing and destroying the program's window, its fullscreen mode, text input,
// the work area, the clipboard's text, the system cursor and the message boxes. SDL allows them on its main thread
// only, so each of these stops a debug build when called on another thread
// (AssertOnWindowThread, platform/WindowThread.h); code on another thread hands them over with
// RunOnWindowThread.
#pragma once
#include <SDL3/SDL_rect.h>
#include <SDL3/SDL_video.h>

#include <string>
#include <vector>

namespace qyx::platform {

// The program's window at its first size (not shown fullscreen, not resizable), with text input
// started on it; null (SDL's error text stays readable) when it could not be made. The title is a
// text of the game's code page, handed to the window system as UTF-8.
SDL_Window* CreateProgramWindow(const std::string& title, int width, int height);
void DestroyProgramWindow(SDL_Window* window);

// The primary display's usable area (without task bars); false when SDL cannot tell.
bool ReadWorkArea(SDL_Rect& out);

// How the window is shown: fullscreen in the display mode closest to the size, fullscreen in the
// desktop's own mode, or a window of the size (centred, or at the work area's corner).
struct WindowPlacement {
    enum class Mode { kFullscreen, kDesktopFullscreen, kWindowed };
    Mode mode = Mode::kWindowed;
    int width = 0;
    int height = 0;
    bool resizable = true;          // windowed only
    bool atWorkAreaCorner = false;  // windowed only
};
// Applies the placement and waits until the window system has taken it.
void PlaceWindow(SDL_Window* window, const WindowPlacement& placement);
// Leaves a fullscreen mode of its own (the desktop's mode comes back); false, and nothing done,
// when the window is not fullscreen in a mode of its own.
bool LeaveExclusiveFullscreen(SDL_Window* window);

// The clipboard's text in UTF-8 ("" when it holds none).
std::string ReadClipboardText();

// Hides the system cursor over the program's windows (the game draws its own).
void HideSystemCursor();

// A system message box. The title, the text and the buttons' captions are the game's text (its
// code page, Windows-1252) and are handed to SDL in UTF-8. The text is wrapped at its spaces to
// the screen the box is on (the display of `parent`, else the primary one; see
// platform/MessageBoxText.h). `command`, when given, follows the text on lines of its own: a
// command for the player to copy, in the system's own encoding (UTF-8, as the file names in it
// came), shown byte for byte, broken between its shell words (a word wider than the box cut inside
// its quotes, each line it goes on from ending in a backslash) where it is wider than the box. Such a box has a first button, "Copy the
// command" (Enter), that puts the whole command, unbroken, on the clipboard and in the primary
// selection and shows the box again.
struct MessageBoxButton {
    int id = 0;
    std::string caption;
    bool isDefault = false;  // Enter chooses it
    bool isCancel = false;   // Escape chooses it
};
struct MessageBoxRequest {
    enum class Kind { kError, kWarning, kInformation };
    Kind kind = Kind::kError;
    std::string title;
    std::string text;
    std::string command;
    SDL_Window* parent = nullptr;
    std::vector<MessageBoxButton> buttons;  // none: one "OK" button of id 0
};
// Shows the box and waits for the player: the id of the chosen button, or -1 when no box could be
// shown (the display is gone, or the system has no boxes). Each box shown is traced with its text.
// The system's box waits on a thread of its own ("message-box") while the window thread goes on
// serving its display (the clipboard of a copied command) and listening for the program's end: a
// termination signal (left pending for the loop to take) or a lost display ends the wait with -1,
// the box left to the end of the process.
int ShowMessageBox(const MessageBoxRequest& box);

}  // namespace qyx::platform
