// The windows of every family registered with the UI root, and the root's hooks into them (the
// main bar's Escape, the large map, the help book, the game-master panel, the prompts, the target
// frame and item information steps), and the tabs of the tabbed windows.
#include "Interface/character/CharacterWindows.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/gm/V3_GMDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/hud/WorldHud.h"
#include "app/wiring/ItemWindows.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/windowkit/HudWindows.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/SaveGame.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace startup {

void RegisterInterfaceWithRoot(const InterfaceRootHooks& extra) {
    // A tab of the tabbed windows opens the window it stands for.
    tabbed::SetTabOpener(&OpenTabbedWindow);
    RootBoxUI& root = RootBoxUI::GetInstance();
    CriticalSectionLock hold(root.GetLock());
    root.RegisterHudWindow(HudRole::kMainBar, &V3_MainBarDlg::GetInstance(), [] { V3_MainBarDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kDiscovery, &V3_Discovery::GetInstance());
    root.RegisterHudWindow(HudRole::kTmiOld, &V3_TMIOldDlg::GetInstance(), [] { V3_TMIOldDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kRadar, &V3_Radar::GetInstance(), [] { V3_Radar::GetInstance().Open(0); });
    root.RegisterHudWindow(HudRole::kLife, &V3_LifeDlg::GetInstance(), [] { V3_LifeDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kTarget, &V3_TargetDlg::GetInstance(), [] { V3_TargetDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kGroupOs, &V3_GroupOSDlg::GetInstance(), [] { V3_GroupOSDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kEffectStatus, &V3_EffectStatusDlg::GetInstance(),
                           [] { V3_EffectStatusDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kChatLog, &V3_ChatLogDlg::GetInstance(),
                           [] { V3_ChatLogDlg::GetInstance().ApplySettings(0); });
    root.RegisterHudWindow(HudRole::kArenaPoints, &V3_ArenePointsDlg::GetInstance(),
                           [] { V3_ArenePointsDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeMin, &V3_LifeMinDlg::GetInstance(), [] { V3_LifeMinDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeMed, &V3_LifeMedDlg::GetInstance(), [] { V3_LifeMedDlg::GetInstance().Open(); });
    root.RegisterHudWindow(HudRole::kLifeLarge, &V3_LifeLargeDlg::GetInstance(),
                           [] { V3_LifeLargeDlg::GetInstance().Open(); });
    root.RegisterWindow(RootBoxUI::Window::kItemInfo, &V3_ItemInfoDlg::GetInstance());
    root.RegisterWindow(RootBoxUI::Window::kHelp, &V3_DisplayHelpDlg::GetInstance());
    root.RegisterWindow(RootBoxUI::Window::kGameMaster, &V3_GMDlg::GetInstance());
    V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg::GetInstance();
    V3_ConfirmDlg::GetInstance();
    V3_ComboDlg::GetInstance();
    V3_DisplaySpecialDlg::GetInstance();
    V3_ChatDlg::GetInstance();
    V3OptionsDlg::GetInstance();
    V3_SettingsDlg::GetInstance();
    // The item windows exist before the frame first asks whether one is shown.
    V3_InvDlg::GetInstance();
    V3_SpellDlg::GetInstance();
    V3_StatsDlg::GetInstance();
    V3_AHDlg::GetInstance();
    V3_AHVendreDlg::GetInstance();
    V3_TradeDlg::GetInstance();
    V3_BuyDlg::GetInstance();
    V3_VolDlg::GetInstance();
    V3_ChestDlg::GetInstance();
    V3_ChestNewDlg::GetInstance();
    V3_AccountChestDlg::GetInstance();
    V3_AccountChestNewDlg::GetInstance();
    V3_GuildChestDlg::GetInstance();
    V3_GuildChestNewDlg::GetInstance();

    RootBoxUI::Hooks hooks;
    hooks.mainBarEscape = [] { return V3_MainBarDlg::GetInstance().OnEscape(); };
    hooks.toggleDiscovery = [] { V3_Discovery::GetInstance().Toggle(0); };
    hooks.showHelpPage = [](int page) { V3_DisplayHelpDlg::GetInstance().ShowPage(page); };
    hooks.showGameMasterMap = [](int world) { V3_GMDlg::GetInstance().ShowPage(true, 0, world); };
    hooks.isGameMaster = extra.isGameMaster;
    hooks.playerWorld = extra.playerWorld;
    hooks.reloadAroundPlayer = extra.reloadAroundPlayer;
    hooks.promptVisible = [] {
        return V3_AskValueDlg::GetInstance().IsVisible() || V3_AskValueSldDlg::GetInstance().IsVisible();
    };
    hooks.reloadChatSettings = [] { V3_ChatDlg::GetInstance().LoadSettings(); };
    SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::ChatSettings,
                                             [](SaveGame&) { V3_ChatDlg::GetInstance().SaveSettings(); });
    hooks.drawTargetFrame = [] { DrawTargetFrameStep(); };
    hooks.hudWheel = &RouteHudWheel;
    hooks.drawItemInfo = [] {
        ItemInfoStep();
        V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
        if (info.IsVisible()) info.Draw(nullptr);
    };
    root.SetHooks(std::move(hooks));
}

}  // namespace startup
