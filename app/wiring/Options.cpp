// Wiring of the options and settings windows: what their rows and controls do outside the
// interface (map reload, window mode, music, light maps, web links), the hotkeys' windows, the
// re-application after a character switch, and the countdown's stop at shutdown.
#include "Interface/options/OptionCatalogue.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "SoundEngine/GameMusic.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "platform/DesktopOpen.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

void WireOptions(ExitState::Hooks& exitHooks) {
    options::OptionEffects e;
    e.reloadAroundPlayer = [] { Tileset::Instance().ReloadAroundPlayer(); };
    e.applyWindowMode = [](bool toggle) { ApplyWindowMode(toggle, GetAppWindow().oversize); };
    e.stopMusic = [] { GameMusic::Instance().StopAll(); };
    e.updateMusic = [] { GameMusic::Instance().Update(); };
    e.applyVolumes = [] { GameMusic::Instance().ApplyVolumes(); };
    e.loadLights = [] { VisualObjectList::Instance().LoadLights(); };
    e.updateLightLevel = [] { VisualObjectList::Instance().UpdateLightLevel(1, 100); };
    e.openLink = [](const std::string& address) { qyx::platform::OpenAddressWithDesktop(address); };
    options::SetOptionEffects(std::move(e));
    // The inventory's options and settings tabs.
    V3_InvDlg::SetTabAction(V3OptionsDlg::kLastTab, [] { V3OptionsDlg::GetInstance().Toggle(); });
    V3_InvDlg::SetTabAction(V3_SettingsDlg::kLastTab, [] { V3_SettingsDlg::GetInstance().Toggle(); });
    // The countdown thread stops (sending nothing) before the windows and the connection go.
    exitHooks.freeResources = [free = std::move(exitHooks.freeResources)] {
        V3_SettingsDlg::GetInstance().JoinCountdown();
        if (free) free();
    };
}

}  // namespace startup
