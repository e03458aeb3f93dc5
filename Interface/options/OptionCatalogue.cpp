#include "Interface/options/OptionCatalogue.h"

#include <mutex>

#include "Interface/options/HudOptionChoices.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/hud/V3_Discovery.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "input/Mouse.h"
#include "world/Zoom.h"

namespace options {

namespace {

using Id = CharacterOptions::Id;

std::mutex g_effectsMutex;
OptionEffects g_effects;

CharacterOptions& O() { return CharacterOptions::Instance(); }

// Stores the opposite value; answers the new one.
bool Flip(Id id) {
    const bool on = O().Get(id) == 0;
    O().Set(id, on ? 1 : 0);
    return on;
}

template <Id id>
void PlainFlip() {
    Flip(id);
}

void Reload() { Run(Effects().reloadAroundPlayer); }

// ---- chat ----
void ChatWindowRow() {
    if (Flip(Id::oChatWindow))
        V3_ChatLogDlg::GetInstance().ApplySettings(0);
    else
        V3_ChatLogDlg::GetInstance().Hide();
}
void ChatTextBiggerRow() {
    Flip(Id::oChatTextBigger);
    V3_ChatLogDlg::GetInstance().Relayout();
}
void TimeChatRow() {
    Flip(Id::oTimeChat);
    V3_ChatLogDlg::GetInstance().Page().Rewrap();
}
void ChatUseEnterKeyRow() {
    if (!Flip(Id::oChatUseEnterKey)) g_boChatTyping = false;
}

// ---- combat ----
void AttackRangeRow() {
    V3_TMIOldDlg::GetInstance().ToggleAttackRange(false);
    V3_Radar::GetInstance().ToggleAttackRange(false);
}
void LockTargetRow() {
    if (!Flip(Id::oLockTarget)) CurrentTargetId = LockedTargetId = 0;
}
void AnnounceDeathsRow() { V3_ChatDlg::GetInstance().SetChannelListening("PvP", Flip(Id::oAnnounceDeaths)); }
void AnnounceBossesRow() { V3_ChatDlg::GetInstance().SetChannelListening("Raids", Flip(Id::oAnnounceBosses)); }
void EffectBarInfiniteRow() {
    Flip(Id::oShowEffectBarInfinite);
    V3_EffectStatusDlg::GetInstance().ApplySettings(true);
}

// ---- display ----
void SelfSpellEffectsRow() {
    if (Flip(Id::oSelfSpellEffects) && O().GetPlayersSpellEffects()) O().SetPlayersSpellEffects(0);
}
void PlayersSpellEffectsRow() {
    if (Flip(Id::oPlayersSpellEffects) && O().GetSelfSpellEffects()) O().SetSelfSpellEffects(0);
}
void ListChestRow() {
    VRKPacket request;
    request.Put16(Flip(Id::oLisedChest) ? kListChestOn : kListChestOff);
    Comm::Get().SendPacket(request);
}
void AnimatedDecorsRow() {
    Flip(Id::oAnimatedDecors);
    Reload();
}
void GroupMembersRow() {
    if (Flip(Id::oGroupMembers))
        V3_GroupOSDlg::GetInstance().ShowAtSavedPosition();
    else
        V3_GroupOSDlg::GetInstance().Hide();
}
void WorldZoomRow() {
    if (!Flip(Id::oWorldZoom)) Zoom::Instance().Reset();
}

// ---- interface ----
void ActiveSpellRow() {
    if (Flip(Id::oActiveSpell))
        V3_EffectStatusDlg::GetInstance().ShowWindow();
    else
        V3_EffectStatusDlg::GetInstance().Hide();
}
void ShowHpMpValuesRow() { SetShowHpMpValues(!O().GetShowHpMpValues()); }
void ShowMinHpMpValuesRow() { SetShowMinHpMpValues(!O().GetShowMinHpMpValues()); }
void ShowMinAcValuesRow() { SetShowMinAcValues(!O().GetShowMinAcValues()); }
void HpBarRow() { SetHpBar(!O().GetHpBar()); }
template <uint8_t n>
void CompactLifeRow() {
    SelectMinLifeDlg(n);
}
void HorizontalEffectBarRow() {
    Flip(Id::oHorizontalEffectBar);
    V3_EffectStatusDlg::GetInstance().ApplySettings(true);
}
void ShortMainBarRow() {
    Flip(Id::oShortMainBar);
    V3_MainBarDlg::GetInstance().ApplySettings();
}

// ---- legacy ----
void OldMusicRow() {
    Flip(Id::oOldMusic);
    Run(Effects().stopMusic);
    Run(Effects().updateMusic);
}

// ---- macro ----
void HideMacroBarRow() {
    Flip(Id::oHideMacroBar);
    V3_MainBarDlg::GetInstance().Open();
}
void HideMacroBarQtyRow() {
    Flip(Id::oHideMacroBarQty);
    V3_MainBarDlg::GetInstance().Open();
}

// ---- radar ----
void RadarRow() {
    Flip(Id::oRadar);
    ApplyRadarChoice();
}
void RadarOldRow() {
    Flip(Id::oRadarOld);
    ApplyRadarChoice();
}
void RadarButtonsRow() { V3_Radar::GetInstance().ToggleButtons(false); }
void RadarPositionRow() { V3_Radar::GetInstance().TogglePositionText(false); }
void DiscoveryButtonsRow() { V3_Discovery::GetInstance().ToggleButtons(); }
void DiscoveryPositionRow() { V3_Discovery::GetInstance().TogglePositionText(); }
void RadarMonstersRow() {
    V3_TMIOldDlg::GetInstance().ToggleMonsters(false);
    V3_Radar::GetInstance().ToggleMonsters(false);
}
void RadarNpcsRow() {
    V3_TMIOldDlg::GetInstance().ToggleNpcs(false);
    V3_Radar::GetInstance().ToggleNpcs(false);
}
void RadarObjectsRow() {
    V3_TMIOldDlg::GetInstance().ToggleObjects(false);
    V3_Radar::GetInstance().ToggleObjects(false);
}
void RadarPlayersRow() {
    V3_TMIOldDlg::GetInstance().TogglePlayers(false);
    V3_Radar::GetInstance().TogglePlayers(false);
}

// ---- video ----
void Fps32Row() {
    O().Set32Fps(O().Get32Fps() ? 0 : 1);
    Reload();
}
void Fps64Row() {
    O().Set64Fps(O().Get64Fps() ? 0 : 1);
    Reload();
}
void WindowedRow() {
    if (Effects().applyWindowMode) Effects().applyWindowMode(true);
}
void WindowedFsRow() {
    UserSettings& s = UserSettings::Instance();
    s.SetGameWindowedFs(!s.GetGameWindowedFs());
    if (Effects().applyWindowMode) Effects().applyWindowMode(false);
}

void Nothing() {}

Row Header(int category) { return {category, kHeaderText + category, Shows::Header, Id::Count, 0, &Nothing}; }
Row Opt(int category, int label, Id id, void (*action)()) { return {category, label, Shows::Option, id, 0, action}; }

std::vector<Row> Build() {
    std::vector<Row> r;
    // Chat.
    r.push_back(Header(kChat));
    r.push_back(Opt(kChat, 1175, Id::oChatWindow, &ChatWindowRow));
    r.push_back(Opt(kChat, 1192, Id::oChatTextBigger, &ChatTextBiggerRow));
    r.push_back(Opt(kChat, 1202, Id::oDarkChatLogBg, &PlainFlip<Id::oDarkChatLogBg>));
    r.push_back(Opt(kChat, 735, Id::oQyxFontTransChat, &PlainFlip<Id::oQyxFontTransChat>));
    r.push_back(Opt(kChat, 1361, Id::oTimeChat, &TimeChatRow));
    r.push_back(Opt(kChat, 1363, Id::oChatUseEnterKey, &ChatUseEnterKeyRow));
    r.push_back(Opt(kChat, 1367, Id::oRemoveCapsInChat, &PlainFlip<Id::oRemoveCapsInChat>));
    r.push_back(Opt(kChat, 1381, Id::oLocalChatKeywordSmiles, &PlainFlip<Id::oLocalChatKeywordSmiles>));
    // Combat.
    r.push_back(Header(kCombat));
    r.push_back(Opt(kCombat, 1283, Id::oClickToMove, &PlainFlip<Id::oClickToMove>));
    r.push_back(Opt(kCombat, 1277, Id::oRadarRange, &AttackRangeRow));
    r.push_back(Opt(kCombat, 1292, Id::oCtrlReCast, &PlainFlip<Id::oCtrlReCast>));
    r.push_back(Opt(kCombat, 904, Id::oLockTarget, &LockTargetRow));
    r.push_back(Opt(kCombat, 1328, Id::oDisableLockTargetWithClick, &PlainFlip<Id::oDisableLockTargetWithClick>));
    r.push_back(Opt(kCombat, 1294, Id::oLastCombatModeEnabled, &PlainFlip<Id::oLastCombatModeEnabled>));
    r.push_back(Opt(kCombat, 1089, Id::oDamage, &PlainFlip<Id::oDamage>));
    r.push_back(Opt(kCombat, 1090, Id::oHealing, &PlainFlip<Id::oHealing>));
    r.push_back(Opt(kCombat, 1288, Id::oAnnounceDeaths, &AnnounceDeathsRow));
    r.push_back(Opt(kCombat, 1316, Id::oAnnounceBosses, &AnnounceBossesRow));
    r.push_back(Opt(kCombat, 1282, Id::oShowEffectBarInfinite, &EffectBarInfiniteRow));
    r.push_back(Opt(kCombat, 1281, Id::oHitEffect, &PlainFlip<Id::oHitEffect>));
    r.push_back(Opt(kCombat, 1290, Id::oHitEffectDodgedText, &PlainFlip<Id::oHitEffectDodgedText>));
    r.push_back(Opt(kCombat, 1289, Id::oHitEffectParriedText, &PlainFlip<Id::oHitEffectParriedText>));
    r.push_back(Opt(kCombat, 1291, Id::oHitEffectStunnedText, &PlainFlip<Id::oHitEffectStunnedText>));
    r.push_back(Opt(kCombat, 1260, Id::oMonsterGoldMsg, &PlainFlip<Id::oMonsterGoldMsg>));
    r.push_back(Opt(kCombat, 1296, Id::oAutoIdentifyObject, &PlainFlip<Id::oAutoIdentifyObject>));
    r.push_back(Opt(kCombat, 1314, Id::oCastGroupMemberWithCtrlc, &PlainFlip<Id::oCastGroupMemberWithCtrlc>));
    // Display.
    r.push_back(Header(kDisplay));
    r.push_back(Opt(kDisplay, 899, Id::oSeraphAnimation, &PlainFlip<Id::oSeraphAnimation>));
    r.push_back(Opt(kDisplay, 1276, Id::oSelfSpellEffects, &SelfSpellEffectsRow));
    r.push_back(Opt(kDisplay, 1366, Id::oPlayersSpellEffects, &PlayersSpellEffectsRow));
    r.push_back(Opt(kDisplay, 1265, Id::oLimitedSpellEffects, &PlainFlip<Id::oLimitedSpellEffects>));
    r.push_back(Opt(kDisplay, 1218, Id::oLisedChest, &ListChestRow));
    r.push_back(Opt(kDisplay, 897, Id::oObjectTransparency, &PlainFlip<Id::oObjectTransparency>));
    r.push_back(Opt(kDisplay, 1060, Id::oAnimatedDecors, &AnimatedDecorsRow));
    r.push_back(Opt(kDisplay, 958, Id::oItemInfo, &PlainFlip<Id::oItemInfo>));
    r.push_back(Opt(kDisplay, 1173, Id::oMeteoEffect, &PlainFlip<Id::oMeteoEffect>));
    r.push_back(Opt(kDisplay, 1177, Id::oGroupMembers, &GroupMembersRow));
    r.push_back(Opt(kDisplay, 1370, Id::oDisplayCloaksAndWings, &PlainFlip<Id::oDisplayCloaksAndWings>));
    r.push_back(Opt(kDisplay, 1375, Id::oWorldZoom, &WorldZoomRow));
    // Interface.
    r.push_back(Header(kInterface));
    r.push_back(Opt(kInterface, 1191, Id::oCustomizableInterfaces, &PlainFlip<Id::oCustomizableInterfaces>));
    r.push_back(Opt(kInterface, 900, Id::oActiveSpell, &ActiveSpellRow));
    r.push_back(Opt(kInterface, 1203, Id::oHpTargetBar, &PlainFlip<Id::oHpTargetBar>));
    r.push_back(Opt(kInterface, 1337, Id::oShowHpMpValues, &ShowHpMpValuesRow));
    r.push_back(Opt(kInterface, 1339, Id::oShowMinHpMpValues, &ShowMinHpMpValuesRow));
    r.push_back(Opt(kInterface, 1340, Id::oShowMinAcValues, &ShowMinAcValuesRow));
    r.push_back(Opt(kInterface, 1338, Id::oShowHpMpPercent, &PlainFlip<Id::oShowHpMpPercent>));
    r.push_back(Opt(kInterface, 1341, Id::oShowMaxHp, &PlainFlip<Id::oShowMaxHp>));
    r.push_back(Opt(kInterface, 1335, Id::oHpBar, &HpBarRow));
    r.push_back({kInterface, 1280, Shows::CompactLife, Id::oMinLifeDlg, 1, &CompactLifeRow<1>});
    r.push_back({kInterface, 1284, Shows::CompactLife, Id::oMinLifeDlg, 2, &CompactLifeRow<2>});
    r.push_back({kInterface, 1334, Shows::CompactLife, Id::oMinLifeDlg, 3, &CompactLifeRow<3>});
    r.push_back(Opt(kInterface, 1336, Id::oMinLifeCombatMode, &PlainFlip<Id::oMinLifeCombatMode>));
    r.push_back(Opt(kInterface, 1262, Id::oHorizontalEffectBar, &HorizontalEffectBarRow));
    r.push_back(Opt(kInterface, 965, Id::oShortMainBar, &ShortMainBarRow));
    r.push_back(Opt(kInterface, 1362, Id::oShowFromItemIndicator, &PlainFlip<Id::oShowFromItemIndicator>));
    // Legacy.
    r.push_back(Header(kLegacy));
    r.push_back(Opt(kLegacy, 1014, Id::oNewSelectionMode, &PlainFlip<Id::oNewSelectionMode>));
    r.push_back(Opt(kLegacy, 1206, Id::oOldMusic, &OldMusicRow));
    r.push_back(Opt(kLegacy, 1234, Id::oOldText, &PlainFlip<Id::oOldText>));
    r.push_back(Opt(kLegacy, 1330, Id::oCanUseWasd, &PlainFlip<Id::oCanUseWasd>));
    r.push_back(Opt(kLegacy, 1369, Id::oLastWasdModeEnabled, &PlainFlip<Id::oLastWasdModeEnabled>));
    r.push_back(Opt(kLegacy, 1346, Id::oShowMonsterMessages, &PlainFlip<Id::oShowMonsterMessages>));
    r.push_back(Opt(kLegacy, 1347, Id::oUseF1ToRefresh, &PlainFlip<Id::oUseF1ToRefresh>));
    // Logging.
    r.push_back(Header(kLogging));
    r.push_back(Opt(kLogging, 891, Id::oLogNpc, &PlainFlip<Id::oLogNpc>));
    r.push_back(Opt(kLogging, 1209, Id::oLogNpcPersonal, &PlainFlip<Id::oLogNpcPersonal>));
    r.push_back(Opt(kLogging, 892, Id::oLogUser, &PlainFlip<Id::oLogUser>));
    r.push_back(Opt(kLogging, 893, Id::oLogEnabled, &PlainFlip<Id::oLogEnabled>));
    // Macro.
    r.push_back(Header(kMacro));
    r.push_back(Opt(kMacro, 1176, Id::oOneClickMacros, &PlainFlip<Id::oOneClickMacros>));
    r.push_back(Opt(kMacro, 733, Id::oHideMacroBar, &HideMacroBarRow));
    r.push_back(Opt(kMacro, 1266, Id::oHideMacroBarQty, &HideMacroBarQtyRow));
    r.push_back(Opt(kMacro, 732, Id::oRemainingItemTimes, &PlainFlip<Id::oRemainingItemTimes>));
    r.push_back(Opt(kMacro, 1329, Id::oCanAddSameMacro, &PlainFlip<Id::oCanAddSameMacro>));
    // Radar.
    r.push_back(Header(kRadar));
    r.push_back(Opt(kRadar, 1174, Id::oRadar, &RadarRow));
    r.push_back(Opt(kRadar, 1321, Id::oRadarOld, &RadarOldRow));
    r.push_back(Opt(kRadar, 1204, Id::oYourRadarPosition, &PlainFlip<Id::oYourRadarPosition>));
    r.push_back(Opt(kRadar, 1323, Id::oRadarButtons, &RadarButtonsRow));
    r.push_back(Opt(kRadar, 1326, Id::oRadarPosition, &RadarPositionRow));
    r.push_back(Opt(kRadar, 967, Id::oYourDiscoveryPosition, &PlainFlip<Id::oYourDiscoveryPosition>));
    r.push_back(Opt(kRadar, 968, Id::oDiscoveryButtons, &DiscoveryButtonsRow));
    r.push_back(Opt(kRadar, 969, Id::oDiscoveryPosition, &DiscoveryPositionRow));
    r.push_back(Opt(kRadar, 1268, Id::oRadarMonsters, &RadarMonstersRow));
    r.push_back(Opt(kRadar, 1269, Id::oRadarNpcs, &RadarNpcsRow));
    r.push_back(Opt(kRadar, 1270, Id::oRadarObjects, &RadarObjectsRow));
    r.push_back(Opt(kRadar, 1267, Id::oRadarPlayers, &RadarPlayersRow));
    // Video.
    r.push_back(Header(kVideo));
    r.push_back(Opt(kVideo, 1205, Id::o32Fps, &Fps32Row));
    r.push_back(Opt(kVideo, 1271, Id::o64Fps, &Fps64Row));
    r.push_back({kVideo, 1259, Shows::Windowed, Id::Count, 0, &WindowedRow});
    r.push_back({kVideo, 1279, Shows::WindowedFs, Id::Count, 0, &WindowedFsRow});
    r.push_back(Opt(kVideo, 1320, Id::oCanResizeWindow, &PlainFlip<Id::oCanResizeWindow>));
    return r;
}

}  // namespace

const std::vector<Row>& Catalogue() {
    static const std::vector<Row> rows = Build();
    return rows;
}

std::vector<Row> RowsOf(int category) {
    std::vector<Row> out;
    for (const Row& r : Catalogue())
        if (r.category == category) out.push_back(r);
    return out;
}

bool IsTicked(const Row& row) {
    switch (row.shows) {
        case Shows::Header: return false;
        case Shows::Option: return O().Get(row.option) != 0;
        case Shows::CompactLife: return O().GetMinLifeDlg() == row.number;
        case Shows::Windowed: return UserSettings::Instance().GetGameWindowed();
        case Shows::WindowedFs: return UserSettings::Instance().GetGameWindowedFs();
    }
    return false;
}

void SetOptionEffects(OptionEffects effects) {
    std::lock_guard<std::mutex> l(g_effectsMutex);
    g_effects = std::move(effects);
}

const OptionEffects& Effects() { return g_effects; }

void Run(const std::function<void()>& effect) {
    if (effect) effect();
}

}  // namespace options
