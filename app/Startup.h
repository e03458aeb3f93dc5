// The program's start-up, window thread and loader threads. This is the one place that wires
// every area together; it is compiled into the executable only.
#pragma once
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "core/ExitState.h"

namespace startup {

// The process-wide services, built in their fixed order before anything else runs.
void ConstructProcessServices();
// The program: trace lines, crash handler, window, launcher hand-off, start-up steps, message
// loop, shutdown. Answers the process exit code.
int RunMorvane(int argc, char** argv);

// The main window and its client size.
struct AppWindow {
    SDL_Window* window = nullptr;
    int clientWidth = 800;
    int clientHeight = 600;
    int workWidth = 0;
    int workHeight = 0;
    bool oversize = false;
    static SDL_Window* GetWindow();
};
AppWindow& GetAppWindow();

// Chooses the client size (qyx.ini GAME_RESOLUTION or the work area) and applies the window mode.
void InitWnd();
// Full screen, windowed full screen or windowed at the client size; `toggle` flips
// GAME_WINDOWED first; `oversize` takes a frame without a maximize box.
void ApplyWindowMode(bool toggle, bool oversize);
// Window thread: hides the system cursor and registers the window hotkeys.
void InitializeVRKData1();
// Window thread: makes the display object and starts the loader thread. False (with an exit
// request carrying text 154) when the display cannot start.
bool InitializeVRKData2();

// The message loop: runs until the quit flag is set.
void RunMessageLoop();
// One event of the window thread (the window procedure).
void WindowProc(const SDL_Event& event);
// A close of the window asked for from outside the window (a termination signal, the display
// gone): the same exit as the window's close button, with a logout when in game. Any thread.
void CloseWindowFromOutside(const char* why);

// The loader thread and its resource loader; joined by the shutdown.
void StartLoaderThread();
// The loader's wiring once the sound runs: the message dispatcher with every area's handlers, the
// world entry, the character screens and the keyboard.
void WireLoaderAreas();
void JoinLoaderThreads(uint32_t timeoutMs);
// The cursors, fonts and other loader resources (the shutdown frees them).
void FreeLoaderResources();
// The legal line of the loading screen, for the character screens.
void DrawFrontEndLegalLine();

// A loading text with its row of dots, drawn on the back buffer.
void DrawLoadingTextOnBackBuffer(const std::string& text);

// The exit hooks of the exit state.
void InstallExitHooks();

// One trace line (printf form).
void Trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace startup
