// Wiring of the options and settings windows: what their rows and controls do outside the
// interface (map reload, window mode, music, light maps, web links) and the inventory's tabs that
// open them. (Their part of a character switch and of the exit is the options module's.)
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

void WireOptions() {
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
}

}  // namespace startup
