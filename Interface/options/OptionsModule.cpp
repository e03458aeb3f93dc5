#include "Interface/options/OptionsModule.h"

#include "Interface/options/OptionCatalogue.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "core/CharacterOptions.h"
#include "core/UserSettings.h"

namespace {
constexpr uint32_t kOptionsModuleHelpKey = 112;  // F1

// F1: the reload of the world around the player with USE_F1_TO_REFRESH on; else the help book
// hides when shown, or opens at page 1. Taken either way.
bool OptionsModuleHelpKey() {
    if (CharacterOptions::Instance().GetUseF1ToRefresh()) {
        options::Run(options::Effects().reloadAroundPlayer);
        return true;
    }
    V3_DisplayHelpDlg& help = V3_DisplayHelpDlg::GetInstance();
    if (help.IsVisible())
        help.Hide();
    else
        help.ShowPage(1);
    return true;
}
}  // namespace

void OptionsModule::InstallWindows() {
    // A tab of the tabbed windows opens the window it stands for (the opener stands above them all).
    tabbed::SetTabOpener(&OpenTabbedWindow);
    V3_DisplayHelpDlg::GetInstance();
    V3_DisplaySpecialDlg::GetInstance();
    V3OptionsDlg::GetInstance();
    V3_SettingsDlg::GetInstance();
    AddRootKey(kOptionsModuleHelpKey, &OptionsModuleHelpKey);
}

void OptionsModule::InstallKeys() {
    AddWindowKey(UserSettings::kOptionHotkey, [](void*) { V3OptionsDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kSettingHotkey, [](void*) { V3_SettingsDlg::GetInstance().OnHotkey(); });
    AddWindowKey(UserSettings::kShowWorldMapHotkey,
                 [](void*) { V3_DisplaySpecialDlg::GetInstance().OnWorldMapHotkey(); });
}

void OptionsModule::OnAfterReload() {
    V3OptionsDlg::GetInstance().ApplyAll();
    V3_SettingsDlg::GetInstance().RefreshMuteState();
}

// The countdown thread stops (sending nothing) before the windows go.
void OptionsModule::OnExit() { V3_SettingsDlg::GetInstance().JoinCountdown(); }
