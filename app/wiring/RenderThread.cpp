// Wiring of the render thread: the frame's hooks (the interface's and the window's own), the
// start of the render and mouse-action threads with the first world message, and their stop at
// shutdown.
#include <SDL3/SDL.h>

#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "game/GameFlow.h"
#include "game/RenderThread.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "platform/WakeSignal.h"
#include "world/Tileset.h"

namespace startup {

RenderHooks ProgramRenderHooks() {
    RenderHooks h = InterfaceRenderHooks();
    h.updateDirectionCursor = [] {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        MouseCursor::Instance().Draw(x, y);
    };
    // Hidden or minimised, as the window thread's window events last said (NoteWindowEvent).
    h.isMinimised = [] { return !qyx::platform::WindowShown().IsShown(); };
    return h;
}

void NoteWindowEvent(const SDL_Event& event, SDL_Window* gameWindow) {
    if (event.type < SDL_EVENT_WINDOW_FIRST || event.type > SDL_EVENT_WINDOW_LAST) return;
    if (!gameWindow || event.window.windowID != SDL_GetWindowID(gameWindow)) return;
    // The flags as they are now, not as the event found them: a later event may still be queued.
    const SDL_WindowFlags flags = SDL_GetWindowFlags(gameWindow);
    qyx::platform::WindowShownState& shown = qyx::platform::WindowShown();
    shown.SetHidden((flags & SDL_WINDOW_HIDDEN) != 0);
    shown.SetMinimised((flags & SDL_WINDOW_MINIMIZED) != 0);
}

MouseActionHooks ProgramMouseHooks() {
    MouseActionHooks h;
    h.processMouseActions = [] { ProcessMouseActions(); };
    h.requestUiEventFlush = [] { RequestUiEventFlush(); };
    h.characterChosen = [] { return GetGameFlow().characterChosen.load(); };
    h.worldReloading = [] { return GetGameFlow().worldReload.load() != 0; };
    return h;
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
    // The mouse thread has run since the character screens: their clicks, and the loading
    // screen's, are no orders to the windows or the world.
    UIMouseEvent::Instance().Clear();
    Mouse::GetState();
    StartWorldThreads(ProgramRenderHooks(), ProgramMouseHooks());
}

void WireRenderThread(ExitState::Hooks& exitHooks) {
    exitHooks.isRenderParked = [] { return IsRenderParked(); };
    exitHooks.renderThreadExists = [] { return RenderThreadExists(); };
    exitHooks.isRenderThread = [] { return IsRenderThread(); };
    // The render thread draws with the fonts and sprites: it stops before they go (the session's
    // exit step and the fonts, Session.cpp, come next).
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        StopWorldThreads();
        StopMouseThread();
        if (free) free();
    };
}

}  // namespace startup
