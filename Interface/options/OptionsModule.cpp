#include "Interface/options/OptionsModule.h"

#include "Interface/items/V3_InvDlg.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "Interface/windowkit/SharedPrompts.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "SoundEngine/GameMusic.h"
#include "core/LocalizedTextTable.h"
#include "game/GameFlow.h"
#include "core/CharacterOptions.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "platform/DesktopOpen.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {
constexpr uint32_t kOptionsModuleHelpKey = 112;  // F1
constexpr int kOptionsModulePromptHelpOk = 738, kOptionsModulePromptHelpCancel = 739;
constexpr int kOptionsModuleTextOk = 853, kOptionsModuleTextCancel = 854;
constexpr int kOptionsModuleTextJunkYes = 927, kOptionsModuleTextJunkNo = 928;

// The inventory's questions through the shared prompts, and its letters and pictures in the viewer.
V3_InvDlg::Hooks OptionsModuleInventoryHooks() {
    V3_InvDlg::Hooks inventory;
    inventory.askQuantity = [](BoxUi* owner, const std::string& text, int64_t maximum, int32_t x, int32_t y, int mode) {
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        prompt.SetPrompt(text, maximum, 0, 1);
        prompt.SetButtons(LocalizedTextTable::Get(kOptionsModuleTextOk),
                          LocalizedTextTable::Get(kOptionsModuleTextCancel), kOptionsModulePromptHelpOk,
                          kOptionsModulePromptHelpCancel);
        prompt.SetOwner(owner);
        prompt.SetClickDelay(500);
        prompt.SetPosition(x, y);
        prompt.Open(mode, 0);
        if (owner) owner->SetModalBox(&prompt);
    };
    inventory.confirm = [](BoxUi* owner, const std::string& text, int32_t x, int32_t y, int mode) {
        OpenSharedConfirm(owner, text, kOptionsModuleTextJunkYes, kOptionsModuleTextJunkNo, x, y, mode);
    };
    inventory.showLetter = [](int page, const std::string& name) -> BoxUi* {
        V3_DisplaySpecialDlg& viewer = V3_DisplaySpecialDlg::GetInstance();
        viewer.ShowLetter(page, name);
        return &viewer;
    };
    inventory.showImage = [](const uint8_t* pixels, const uint8_t* palette, int32_t w, int32_t h,
                             const std::string& name) -> BoxUi* {
        V3_DisplaySpecialDlg& viewer = V3_DisplaySpecialDlg::GetInstance();
        viewer.ShowImage(pixels, palette, w, h, name);
        return &viewer;
    };
    return inventory;
}

// What the rows and the settings window do outside the interface: the map around the player, the
// music, the light maps and the web links straight away; the window mode as the program gives it.
options::OptionEffects OptionsModuleEffects(std::function<void(bool toggle)> applyWindowMode) {
    options::OptionEffects e;
    e.reloadAroundPlayer = [] { Tileset::Instance().ReloadAroundPlayer(); };
    e.applyWindowMode = std::move(applyWindowMode);
    e.stopMusic = [] { GameMusic::Instance().StopAll(); };
    e.updateMusic = [] { GameMusic::Instance().Update(); };
    e.applyVolumes = [] { GameMusic::Instance().ApplyVolumes(); };
    e.loadLights = [] { VisualObjectList::Instance().LoadLights(); };
    e.updateLightLevel = [] { VisualObjectList::Instance().UpdateLightLevel(1, 100); };
    e.openLink = [](const std::string& address) { qyx::platform::OpenAddressWithDesktop(address); };
    return e;
}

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

void OptionsModule::InstallHooks() {
    // The game flow's help pages open in the help book.
    AddHook(
        "help page",
        [] { GetGameFlowHooks().showHelpPage = [](int page) { V3_DisplayHelpDlg::GetInstance().ShowPage(page); }; },
        [] { GetGameFlowHooks().showHelpPage = nullptr; });
    AddHook(
        "option effects", [this] { options::SetOptionEffects(OptionsModuleEffects(applyWindowMode_)); },
        [] { options::SetOptionEffects({}); });
    AddHook(
        "inventory prompts", [] { V3_InvDlg::SetHooks(OptionsModuleInventoryHooks()); },
        [] { V3_InvDlg::SetHooks({}); });
    // The inventory's tabs (1 statistics .. 9 settings, 2 being its own): each opens its tabbed
    // window (the inventory then hides itself).
    AddHook(
        "inventory tabs",
        [] {
            for (int tab = 1; tab <= 9; ++tab)
                if (tab != 2) V3_InvDlg::SetTabAction(tab, [tab] { OpenTabbedWindow(tab - 1); });
        },
        [] {
            for (int tab = 1; tab <= 9; ++tab)
                if (tab != 2) V3_InvDlg::SetTabAction(tab, {});
        });
    // A switch between window and full screen in game: the settings window shows its values again
    // at its next draw.
    AddHookFields(
        "window events' settings refresh", &GetWindowEventHooks, &SetWindowEventHooks,
        [](WindowEventHooks& h) { h.windowModeChanged = [] { V3_SettingsDlg::GetInstance().SetRefreshPending(); }; },
        [](WindowEventHooks& h) { h.windowModeChanged = nullptr; });
}

void OptionsModule::OnAfterReload() {
    V3OptionsDlg::GetInstance().ApplyAll();
    V3_SettingsDlg::GetInstance().RefreshMuteState();
}

// The countdown thread stops (sending nothing) before the windows go.
void OptionsModule::OnExit() { V3_SettingsDlg::GetInstance().JoinCountdown(); }
