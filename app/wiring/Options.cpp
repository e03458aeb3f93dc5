// Wiring of the options and settings windows: what their rows and controls do outside the
// interface (map reload, window mode, music, light maps, web links), handed to the options module,
// which gives them to its windows at its hooks step (the session starts it, Session.cpp).
#include "Interface/options/OptionsModule.h"
#include "SoundEngine/GameMusic.h"
#include "app/Startup.h"
#include "app/wiring/Wiring.h"
#include "platform/DesktopOpen.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

options::OptionEffects ProgramOptionEffects() {
    options::OptionEffects e;
    e.reloadAroundPlayer = [] { Tileset::Instance().ReloadAroundPlayer(); };
    e.applyWindowMode = [](bool toggle) { ApplyWindowMode(toggle, GetAppWindow().oversize); };
    e.stopMusic = [] { GameMusic::Instance().StopAll(); };
    e.updateMusic = [] { GameMusic::Instance().Update(); };
    e.applyVolumes = [] { GameMusic::Instance().ApplyVolumes(); };
    e.loadLights = [] { VisualObjectList::Instance().LoadLights(); };
    e.updateLightLevel = [] { VisualObjectList::Instance().UpdateLightLevel(1, 100); };
    e.openLink = [](const std::string& address) { qyx::platform::OpenAddressWithDesktop(address); };
    return e;
}

}  // namespace startup
