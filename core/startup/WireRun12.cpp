// The game thread's hooks into the areas above the game flow (launcher, sound, cursor, loading
// screen, chat log, UI lock), then the game thread itself.
#include <memory>
#include <mutex>

#include "Interface/V3_ChatLogDlg.h"
#include "SoundEngine/GameMusic.h"
#include "SoundEngine/SoundObject.h"
#include "core/startup/Startup.h"
#include "game/LoginScreen.h"
#include "game/VRKSocket.h"
#include "launcher/Pregame.h"
#include "sprites/CV2Sprite.h"
#include "ui/RootBoxUI.h"

namespace startup {
namespace {

std::mutex g_clickMutex;
std::unique_ptr<SoundObject> g_clickSound;

// The front-end cursor: cursor 0 of the tables with its mask, its hot spot at the pointer.
void DrawFrontEndCursor(int32_t x, int32_t y) {
    CursorTables& tables = GetCursorTables();
    CV2Sprite* cursor = tables.cursor[0];
    if (!cursor || !cursor->GetRecord()) return;
    SpriteDrawParams params;
    params.flags = DrawRawPosition;
    cursor->DrawEx(x, y, &params, tables.mask[0]);
}

}  // namespace

void WireRun12() {
    VRKSocketHooks hooks;
    hooks.runLauncher = [](LauncherContext& context, int mode) { return pregame::Run(context, mode); };
    hooks.launcherActive = [] { return pregame::IsActive(); };
    hooks.drawLegalLine = [] { DrawLegalLineOnBackBuffer(); };
    hooks.drawLoadingText = [](const std::string& text) { DrawLoadingTextOnBackBuffer(text); };
    hooks.drawCursor = DrawFrontEndCursor;
    hooks.playTitleMusic = [] { GameMusic::Instance().PlayTitleMusic(); };
    hooks.createClickSound = [] {
        std::lock_guard<std::mutex> l(g_clickMutex);
        if (g_clickSound) return;
        g_clickSound = std::make_unique<SoundObject>();
        g_clickSound->Create("Generic Drop Item", 2);
    };
    hooks.destroyClickSound = [] {
        std::lock_guard<std::mutex> l(g_clickMutex);
        g_clickSound.reset();
    };
    hooks.playClick = [] {
        std::lock_guard<std::mutex> l(g_clickMutex);
        if (g_clickSound) g_clickSound->Play(2);
    };
    // System lines: empty sender, also shown over the game view.
    hooks.chatLine = [](const std::string& text, uint32_t colour) {
        V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, true, false);
    };
    hooks.lockUi = [] { RootBoxUI::GetInstance().GetLock().Enter(); };
    hooks.unlockUi = [] { RootBoxUI::GetInstance().GetLock().Leave(); };
    VRKSocket::Instance().SetHooks(std::move(hooks));
    if (StartGameThread())
        Trace("loader: game thread started");
    else
        Trace("loader: the game thread runs already");
}

}  // namespace startup
