// The windows of every family registered with the UI root (each family's module registers its own),
// and the root's hooks into them (the main bar's Escape, the prompts, the chat settings, the target
// frame and item information steps), and the tabs of the tabbed windows.
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/TabbedWindowOpener.h"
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
    InstallInterfaceWindows(extra);
    V3_AskValueDlg::GetInstance();
    V3_AskValueSldDlg::GetInstance();
    V3_ConfirmDlg::GetInstance();
    V3_ComboDlg::GetInstance();

    RootBoxUI::Hooks hooks;
    hooks.mainBarEscape = [] { return V3_MainBarDlg::GetInstance().OnEscape(); };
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
