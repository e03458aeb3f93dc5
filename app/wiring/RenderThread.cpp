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
#include "Interface/windowkit/HudWindows.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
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
#include "Interface/options/V3_SettingsDlg.h"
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
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "world/Tileset.h"

namespace startup {
namespace pt = qyx::platform;

namespace {

struct RenderAssets {
    TextFont stats, messageLong, message, levelUp, small;
    TextFont crafting;  // Verdana 6 x 13, the ingredient lines
    pt::HFONT banner = nullptr;
    CV2Sprite diskAccess, mapLoading, networkAccess, zoneBanner;
    bool loaded = false;
};
// Lives to the end of the process: the render thread may still draw with it until it is joined.
RenderAssets& Assets() {
    static auto* assets = new RenderAssets;
    return *assets;
}

pt::LOGFONTA LogFont(const char* face, int32_t height, int32_t width, int32_t weight) {
    pt::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfQuality = pt::ANTIALIASED_QUALITY;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// The level-up notice over the world (localized text 86): centred at y 150, white over a black
// shadow on both sides, unlit.
void DrawLevelUpNotice(DDrawSurface* back, int32_t viewWidth) {
    if (!back) return;
    pt::HDC dc = nullptr;
    if (back->GetDC(&dc) != DD_OK || !dc) return;
    const TextFont& font = Assets().levelUp;
    const std::string text = LocalizedTextTable::Get(86);
    const int32_t x = viewWidth / 2 - font.GetTextWidth(dc, text) / 2;
    font.DrawColorText(dc, x - 1, 149, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x + 1, 151, 0x000000, 0, text, 0);
    font.DrawColorText(dc, x, 150, 0xFFFFFF, 0, text, 0);
    back->ReleaseDC(dc);
}

void LoadRenderAssets() {
    RenderAssets& a = Assets();
    if (a.loaded) return;
    a.loaded = true;
    a.stats.SetLogFont(LogFont("Verdana", 14, 6, 400));
    a.stats.CreateFontHandle();
    a.messageLong.SetLogFont(LogFont("Verdana", 15, 6, 400));
    a.messageLong.CreateFontHandle();
    a.small.SetLogFont(LogFont("Verdana", 13, 5, 400));
    a.small.CreateFontHandle();
    a.crafting.SetLogFont(LogFont("Verdana", 13, 6, 400));
    a.crafting.CreateFontHandle();
    a.message.SetLogFont(LogFont("Verdana", 17, 5, 600));
    a.message.CreateFontHandle();
    a.levelUp.SetLogFont(LogFont("QYX BrackwellV2", 24, 9, 600));
    a.levelUp.CreateFontHandle();
    SetLevelUpNoticeDrawer(&DrawLevelUpNotice);
    const pt::LOGFONTA banner = LogFont("QYX BrackwellV2", 33, 10, 600);
    a.banner = pt::PortableCreateFontIndirect(&banner);
    a.diskAccess.LoadFromDatabase(render::kDiskAccessSprite, 0, 1);
    a.mapLoading.LoadFromDatabase(render::kMapLoadingSprite, 0, 1);
    a.networkAccess.LoadFromDatabase(render::kNetworkAccessSprite, 0, 1);
    RenderResources res;
    res.statsFont = &a.stats;
    res.messageLongFont = &a.messageLong;
    res.messageFont = &a.message;
    res.bannerFont = a.banner;
    res.diskAccess = &a.diskAccess;
    res.mapLoading = &a.mapLoading;
    res.networkAccess = &a.networkAccess;
    res.zoneBanner = &a.zoneBanner;
    SetRenderResources(res);
}

void FreeRenderFonts() {
    RenderAssets& a = Assets();
    SetLevelUpNoticeDrawer(nullptr);
    SetRenderResources({});
    if (a.banner) pt::PortableDeleteObject(a.banner);
    a.banner = nullptr;
}

RenderHooks ProgramRenderHooks() {
    RenderHooks h = DefaultRenderHooks();
    h.drawUi = [] { RootBoxUI::GetInstance().Draw(nullptr); };
    h.updateUi = [] { RootBoxUI::GetInstance().Update(nullptr); };
    h.chatLogVisible = [] { return V3_ChatLogDlg::GetInstance().IsVisible(); };
    h.notices = [] { return &ChatScreenCopies(); };
    h.mainBarLeft = [] { return V3_MainBarDlg::GetInstance().GetRect().left; };
    h.mainBarShortInset = [] { return V3_MainBarDlg::GetInstance().GetShortBarInset(); };
    h.comboVisible = [] { return V3_ComboDlg::GetInstance().IsVisible(); };
    h.chatLine = [](const std::string& text, uint32_t colour) {
        V3_ChatLogDlg::GetInstance().AddMessage("", text, colour, true, true);
    };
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

// The first world message: a clean screen twice, then the two threads.
void StartProgramWorldThreads() {
    for (int i = 0; i < 2; ++i) {
        ClearBackBuffer();
        FlipBackBuffer();
    }
    LoadRenderAssets();
    RootBoxUI& root = RootBoxUI::GetInstance();
    {
        // The chat window reads the save game's chat lists while opening: the save lock comes
        // before the UI lock.
        CriticalSectionLock saving(SaveGame::GetInstance().GetLock());
        CriticalSectionLock hold(root.GetLock());
        root.Reset();
        root.OpenHudWindows(true);
    }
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
    ButtonUi::SetCaptionFont(&Assets().stats);
    V3_LifeDlg::SetIndicatorFont(&Assets().stats);
    V3_ItemInfoDlg::SetTextFont(&Assets().messageLong);
    V3_ProfessionDlg::SetRowFont(&Assets().crafting);
    QuestBookPage::SetRowFont(&Assets().messageLong);
    V3_InteractionRPDlg::SetRowFonts(&Assets().small, &Assets().crafting);
    V3_GuildListDlg::SetRowFonts(&Assets().small, &Assets().crafting);
    arena::SetRowFonts(&Assets().small, &Assets().crafting);
    V3_GMDlg::SetFonts(&Assets().small, &Assets().messageLong);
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
