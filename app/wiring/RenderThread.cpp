// Wiring of the render thread: the frame's hooks into the UI tree, the chat log and the HUD
// windows, the overlay fonts and sprites, the start of the render and mouse-action threads with
// the first world message, and their stop at shutdown.
#include <SDL3/SDL.h>

#include <atomic>

#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/SaveGame.h"
#include "display/IDirectXDraw.h"
#include "game/GameFlow.h"
#include "game/RenderThread.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/MouseThread.h"
#include "ui/RootBoxUI.h"
#include "world/Tileset.h"

namespace startup {

RenderHooks ProgramRenderHooks() {
    RenderHooks h = InterfaceRenderHooks();
    h.updateDirectionCursor = [] {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        MouseCursor::Instance().Draw(x, y);
    };
    h.isMinimised = [] {
        SDL_Window* window = AppWindow::GetWindow();
        return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    };
    return h;
}

MouseActionHooks ProgramMouseHooks() {
    MouseActionHooks h;
    h.processMouseActions = [] { ProcessMouseActions(); };
    h.requestUiEventFlush = [] { RequestUiEventFlush(); };
    h.characterChosen = [] { return GetGameFlow().characterChosen.load(); };
    h.worldReloading = [] { return GetGameFlow().worldReload.load() != 0; };
    return h;
}

namespace {

// The enter-game reply: the root's windows start afresh and the HUD opens, the chat window with
// its saved channels and page state (requests 48, 86 and 89).
void OpenHudWindowsOnEntry() {
    // The chat window reads the save game's chat lists while opening: the save lock comes before
    // the UI lock.
    CriticalSectionLock saving(SaveGame::GetInstance().GetLock());
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    root.Reset();
    root.OpenHudWindows(true);
}

// The first world message: a clean screen twice, then the two threads (the HUD opened at the
// enter-game reply).
void StartProgramWorldThreads() {
    for (int i = 0; i < 2; ++i) {
        ClearBackBuffer();
        FlipBackBuffer();
    }
    LoadRenderAssets();
    StartProgramMouseThread();
    StartWorldThreads(ProgramRenderHooks(), ProgramMouseHooks());
}

}  // namespace

void WireRenderThread(ExitState::Hooks& exitHooks) {
    InterfaceRootHooks ui;
    ui.isGameMaster = [] { return GetPlayer().gameMaster.load(); };
    ui.playerWorld = [] { return static_cast<int>(GetPlayer().world.load()); };
    RegisterInterfaceWithRoot(ui);
    GiveWindowsTheirFonts();
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.startWorldThreads = [] { StartProgramWorldThreads(); };
    // Each family clears, builds and refreshes its own windows (InterfaceModule's session steps).
    flow.clearWindows = [] { RunInterfaceSessionStep(SessionStep::kClear); };
    flow.enterGame = [](bool reload) {
        // The windows are built at start-up, before a character is loaded: they take their saved
        // layouts and macros on the first entry and again after every reload.
        static std::atomic<bool> first{true};
        RunInterfaceSessionStep(SessionStep::kEnterGame, {.reload = reload, .firstEntry = first.exchange(false)});
        // After a reload the HUD opens once the character is placed (afterReload).
        if (!reload) OpenHudWindowsOnEntry();
    };
    flow.clearChatHistory = [] { RunInterfaceSessionStep(SessionStep::kCharacterChosen); };
    // Entering again after a reload: the HUD windows take the display options again and open.
    flow.afterReload = [] {
        RunInterfaceSessionStep(SessionStep::kAfterReload);
        CriticalSectionLock saving(SaveGame::GetInstance().GetLock());
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        root.OpenHudWindows(true);
    };
    flow.isRenderParked = [] { return IsRenderParked(); };
    exitHooks.isRenderParked = [] { return IsRenderParked(); };
    exitHooks.renderThreadExists = [] { return RenderThreadExists(); };
    exitHooks.isRenderThread = [] { return IsRenderThread(); };
    // The render thread draws with the fonts and sprites: it stops before they go.
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        StopWorldThreads();
        StopMouseThread();
        // The families' own threads (the inventory's refreshes, the switch countdown) after the
        // threads that start them.
        RunInterfaceSessionStep(SessionStep::kExit);
        FreeRenderFonts();
        if (free) free();
    };
}

}  // namespace startup
