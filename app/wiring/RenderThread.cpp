// Wiring of the render thread: the frame's hooks into the UI tree, the chat log and the HUD
// windows, the overlay fonts and sprites, the start of the render and mouse-action threads with
// the first world message, and their stop at shutdown.
#include <atomic>
#include <SDL3/SDL.h>

#include <cstring>
#include <memory>

#include "Interface/chests/ChestWindows.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/V3_InteractionRPDlg.h"
#include "Interface/character/CharacterWindows.h"
#include "Interface/character/V3_StatsDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/character/V3_ProfessionDlg.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Interface/social/ArenaFrame.h"
#include "Interface/windowkit/HudWindows.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "core/SaveGame.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/MainBarMessages.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "world/Tileset.h"
#include "core/ExitState.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "game/GameFlow.h"
#include "game/RenderThread.h"
#include "platform/PortableText.h"
#include "sprites/CV2Sprite.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "input/MouseActionPass.h"
#include "input/MouseThread.h"
#include "platform/Input.h"
#include "ui/RootBoxUI.h"

namespace startup {
namespace pt = qyx::platform;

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
    V3_Radar::SetReloadStep([] { Tileset::Instance().ReloadAroundPlayer(); });
    GiveWindowsTheirFonts();
    V3_LifeDlg::Sources life;
    life.name = [] { return GetPlayer().GetCharacterInPlay(); };
    V3_LifeDlg::SetSources(life);
    // The statistics window and the spell book read their saved macros when they are built; one
    // built before the character's files were read (or emptied by a reload) reads them now.
    static void (*RestoreSkillAndSpellMacros)() = [] {
        V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (macros.MacrosOf(&stats.SkillMacroSource()).empty()) stats.ReloadSkillMacros();
        V3_SpellDlg& book = V3_SpellDlg::GetInstance();
        if (macros.MacrosOf(&book.SpellMacroSource()).empty()) book.RebuildMacroSlots();
    };
    GameFlowHooks& flow = GetGameFlowHooks();
    flow.startWorldThreads = [] { StartProgramWorldThreads(); };
    flow.clearWindows = [] {
        V3_ChatDlg::GetInstance().ClearChannelSettings();
        ResetEffectsForReload();
        V3_InvDlg::GetInstance().ClearAll();
        chests::ClearAll();
        V3_MacroDlg::GetInstance().ClearMacroButtons();
        V3_GuildDlg::GetInstance().ResetForNewSession();
        V3_GuildListDlg::GetInstance().ResetForNewSession();
    };
    flow.enterGame = [](bool reload) {
        // The window is built at start-up, before a character is loaded: its saved layout and
        // macros are read on the first entry and again after every reload.
        static std::atomic<bool> first{true};
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        const bool restore = first.exchange(false) || reload;
        if (restore) inventory.ReloadItemMacros();
        if (restore) RestoreSkillAndSpellMacros();
        // The chests are built with the interface, before a character is loaded: their layouts
        // are put back on the first entry and after every reload.
        chests::CreateAll();
        if (restore) chests::BindAll();
        inventory.Refresh();
        V3_MacroDlg::GetInstance();
        V3_GroupeDlg::GetInstance();
        V3_GuildDlg::GetInstance();
        V3_StatsDlg::GetInstance().UpdateCharCheet("OK-VRKInGame");
        V3_SpellDlg::GetInstance().RequestSpells();
        // After a reload the HUD opens once the character is placed (afterReload).
        if (!reload) OpenHudWindowsOnEntry();
    };
    flow.clearChatHistory = [] { V3_ChatLogDlg::GetInstance().Clear(); };
    // Entering again after a reload: the HUD windows take the display options again and open.
    flow.afterReload = [] {
        V3OptionsDlg::GetInstance().ApplyAll();
        V3_SettingsDlg::GetInstance().RefreshMuteState();
        V3_MainBarDlg::GetInstance().RefreshMacroButtons();
        CriticalSectionLock saving(SaveGame::GetInstance().GetLock());
        RootBoxUI& root = RootBoxUI::GetInstance();
        CriticalSectionLock hold(root.GetLock());
        root.OpenHudWindows(true);
    };
    flow.showHelpPage = [](int page) { V3_DisplayHelpDlg::GetInstance().ShowPage(page); };
    flow.isRenderParked = [] { return IsRenderParked(); };
    exitHooks.isRenderParked = [] { return IsRenderParked(); };
    exitHooks.renderThreadExists = [] { return RenderThreadExists(); };
    exitHooks.isRenderThread = [] { return IsRenderThread(); };
    // The render thread draws with the fonts and sprites: it stops before they go.
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        StopWorldThreads();
        StopMouseThread();
        V3_InvDlg::GetInstance().JoinRefreshThreads();
        FreeRenderFonts();
        if (free) free();
    };
}

}  // namespace startup
