#include "Interface/options/HudOptionChoices.h"

#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "core/CharacterOptions.h"

namespace options {

void ApplyRadarChoice() {
    CriticalSectionLock hold(InterfaceUiLock());
    const CharacterOptions& o = CharacterOptions::Instance();
    V3_TMIOldDlg& oldMap = V3_TMIOldDlg::GetInstance();
    V3_Radar& radar = V3_Radar::GetInstance();
    if (!o.GetRadar()) {
        oldMap.Hide();
        radar.Hide();
    } else if (o.GetRadarOld()) {
        oldMap.ShowAtSavedPosition();
        radar.Hide();
    } else {
        oldMap.Hide();
        radar.Show(true, true);
    }
}

void SetShowHpMpValues(bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetShowHpMpValues(on);
    V3_LifeDlg::GetInstance().ClearBarTexts();
    V3_GroupOSDlg::GetInstance().ClearMemberTexts();
    V3_TargetDlg::GetInstance().ClearBarText();
}

void SetShowMinHpMpValues(bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetShowMinHpMpValues(on);
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearBarTexts();
}

void SetShowMinAcValues(bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetShowMinAcValues(on);
    V3_LifeDlg::GetInstance().ApplySettings();
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearInfoText();
}

void SetHpBar(bool on) {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().SetHpBar(on);
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    if (on)
        life.Show(true, true);
    else
        life.Hide();
}

void SelectMinLifeDlg(uint8_t size) {
    CriticalSectionLock hold(InterfaceUiLock());
    CompactLifeDisplay* display = CompactLifeDisplayFor(size);
    if (!display) return;
    CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetMinLifeDlg() == size) {
        options.SetMinLifeDlg(0);
        display->Hide();
        return;
    }
    options.SetMinLifeDlg(size);
    display->Show(true, true);
}

}  // namespace options
