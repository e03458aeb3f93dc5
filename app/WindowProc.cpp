// The window thread: the message loop and the window procedure (close, exit, focus, keys, typed
// characters, paste), and the hotkeys it registers at start.
#include <SDL3/SDL.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>

#include "SoundEngine/GameMusic.h"
#include "core/Clock.h"
#include "core/ExitState.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "app/Startup.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "game/RenderFrame.h"
#include "platform/CodePage.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/SessionEnd.h"
#include "platform/WindowCalls.h"
#include "platform/WindowMessages.h"
#include "platform/WindowThread.h"
#include "ui/RootBoxUI.h"

namespace startup {
namespace {

constexpr int kEventsPerTurn = 64;

std::atomic<uint8_t> g_shiftHeld{0};
PasteGate g_paste;

uint32_t VirtualKey(SDL_Keycode key) { return qyx::platform::KeycodeToVirtualKey(key); }

bool InGame() { return GetClientState().inGame.load() != 0; }

void OnWindowClose(uint32_t closeCode, CloseSource source = CloseSource::kWindow) {
    switch (DecideWindowClose(closeCode, InGame(), source)) {
        case CloseAction::kExit:
        case CloseAction::kExitWithoutLogout: ExitState::Instance().RequestExit(false); break;
        case CloseAction::kExitWithLogout: ExitState::Instance().RequestExit(true); break;
        case CloseAction::kAskExit: {
            Global::GetInstance().ClearItemInfo();
            // The player answers the quit question (the main bar's); its yes logs out.
            Trace("window: close requested in game, asking the player");
            if (const std::function<void()> ask = GetWindowEventHooks().askExit) ask();
            break;
        }
    }
}

void OnFocus(bool gained) {
    AcquireInput(gained);
    if (gained) {
        g_shiftHeld = 0;
        Global::GetInstance().OnAppFocus();
        GameMusic::Instance().ResumeAll();
    } else {
        Global::GetInstance().OnAppFocusLost();
        GameMusic::Instance().PauseAll();
    }
}

void Paste() {
    const std::string utf8 = qyx::platform::ReadClipboardText();
    const auto text = g_paste.Take(qyx::platform::Utf8ToCp1252(utf8));
    if (!text) return;
    // The prompts first, else the main bar's chat input, as if typed.
    const std::function<void(const std::string&)> paste = GetWindowEventHooks().paste;
    if (!paste) return;
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    paste(*text);
}

void OnKeyDown(const SDL_KeyboardEvent& key) {
    const uint32_t vk = VirtualKey(key.key);
    const bool ctrl = key.mod & SDL_KMOD_CTRL;
    const bool shift = key.mod & SDL_KMOD_SHIFT;
    const bool alt = key.mod & SDL_KMOD_ALT;
    if (vk == kVkShift) g_shiftHeld = 1;
    if (alt && vk == kVkReturn) {
        OnKeyTakenByWindow(vk, false);
        ApplyWindowMode(true, GetAppWindow().oversize);
        return;
    }
    if ((ctrl && vk == 'V') || (shift && vk == 45)) {
        OnKeyTakenByWindow(vk, true);
        Paste();
        return;
    }
    OnTypingKeyDown(vk, ctrl, shift, alt, key.repeat);
}

void OnText(const char* utf8) { OnTypedText(qyx::platform::Utf8ToCp1252(utf8 ? utf8 : "")); }

}  // namespace

void InitializeVRKData1() {
    qyx::platform::HideSystemCursor();
    const int registered = InstallSessionKeys();
    Trace("hotkeys: %d window keys registered", registered);
}

void WindowProc(const SDL_Event& event) {
    uint32_t message = 0;
    intptr_t param = 0;
    if (qyx::platform::ReadWindowMessage(event, message, param)) {
        if (message == kMsgClose)
            OnWindowClose(static_cast<uint32_t>(param));
        else if (message == kMsgExitWithoutLogout)
            ExitState::Instance().RequestExit(false);
        return;
    }
    NoteWindowEvent(event, AppWindow::GetWindow());
    switch (event.type) {
        case SDL_EVENT_QUIT:
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED: OnWindowClose(0); break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED: OnFocus(true); break;
        case SDL_EVENT_WINDOW_FOCUS_LOST: OnFocus(false); break;
        case SDL_EVENT_KEY_DOWN: OnKeyDown(event.key); break;
        case SDL_EVENT_KEY_UP:
            if (VirtualKey(event.key.key) == kVkShift) g_shiftHeld = 0;
            OnScreenshotKeyUp(VirtualKey(event.key.key));
            break;
        case SDL_EVENT_TEXT_INPUT: OnText(event.text.text); break;
        default: break;
    }
}

void CloseWindowFromOutside(const char* why) {
    if (g_boQuitApp.load()) return;
    Trace("window: %s, closing", why);
    OnWindowClose(0, CloseSource::kShutdown);
}

void RunMessageLoop() {
    // A present on this thread pumps SDL's queue; the events it takes out come back here, so a
    // close or exit message posted meanwhile is not lost.
    qyx::platform::SetPlatformEventListener([](const SDL_Event& pumped) { WindowProc(pumped); });
    while (!g_boQuitApp.load()) {
        // Another thread found the display gone: leave without touching it again.
        if (qyx::platform::IsDisplayLost()) {
            CloseWindowFromOutside("the display is gone");
            break;
        }
        // The window was destroyed from outside: nothing is left to ask a question in.
        if (qyx::platform::IsWindowGone()) {
            Trace("window: destroyed from outside, closing");
            ExitState::Instance().RequestExit(true);
            break;
        }
        // A termination signal was recorded by its handler: leave as on a close of the window.
        if (const int signal = qyx::platform::TakeExitSignal()) {
            const char* name = sigabbrev_np(signal);
            const std::string why = "signal SIG" + std::string(name ? name : "?");
            CloseWindowFromOutside(why.c_str());
            continue;
        }
        // A bounded number of events per turn: while frames keep coming the queue may never be
        // empty, and the loss of the display is looked at only between turns. A termination
        // signal ends the turn before its next event.
        qyx::platform::RunEventTurn(
            50, kEventsPerTurn, [] { return g_boQuitApp.load(); },
            [](SDL_Event& event) {
                if (!qyx::platform::HandlePlatformEvent(event)) WindowProc(event);
            });
    }
}

}  // namespace startup
