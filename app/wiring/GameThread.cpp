// The game thread's hooks into the areas above the game flow (launcher, music, cursor, loading
// screen, chat log, UI lock), then the game thread itself. The cursor's hook is Input.cpp's.
#include "Interface/windowkit/Notices.h"
#include "SoundEngine/GameMusic.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "app/wiring/WorldEntry.h"
#include "game/LoginScreen.h"
#include "game/VRKSocket.h"
#include "launcher/Pregame.h"
#include "ui/RootBoxUI.h"

namespace startup {

VRKSocketHooks GameThreadHooks() {
    VRKSocketHooks hooks;
    hooks.runLauncher = [](LauncherContext& context, int mode) { return pregame::Run(context, mode); };
    hooks.launcherActive = [] { return pregame::IsActive(); };
    hooks.drawLegalLine = [] { DrawFrontEndLegalLine(); };
    hooks.drawLoadingText = [](const std::string& text) { DrawLoadingTextOnBackBuffer(text); };
    hooks.playTitleMusic = [] { GameMusic::Instance().PlayTitleMusic(); };
    // The click sound is the character screens' one (CreateDropItemSound and its partners).
    // System lines: empty sender, also shown over the game view.
    hooks.chatLine = [](const std::string& text, uint32_t colour) {
        Notices::PostInColour(text, colour, Notices::Style::kOnScreen);
    };
    AddWorldGameThreadHooks(hooks);
    AddInputGameThreadHooks(hooks);
    AddCursorGameThreadHooks(hooks);
    hooks.lockUi = [] { RootBoxUI::GetInstance().GetLock().Enter(); };
    hooks.unlockUi = [] { RootBoxUI::GetInstance().GetLock().Leave(); };
    return hooks;
}

void WireGameThread() {
    VRKSocket::Instance().SetHooks(GameThreadHooks());
    if (StartGameThread())
        Trace("loader: game thread started");
    else
        Trace("loader: the game thread runs already");
}

}  // namespace startup
