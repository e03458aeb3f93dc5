#include "Interface/character/CharacterSheetMessages.h"

#include "Interface/character/V3_MacroDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "world/VRKPlayer.h"

namespace sheetmsg {

PowerValues DecodePowers(VRKPacket& p) {
    PowerValues v;
    for (auto* row : {&v.leftBase, &v.leftCurrent, &v.rightBase, &v.rightCurrent})
        for (uint16_t& value : *row) value = p.Get16();
    v.iconFlag = p.Get16();
    return v;
}

}  // namespace sheetmsg

void HandleManaMessage(VRKPacket& packet) {
    const uint16_t mana = packet.Get16();
    VRKPlayer::Set(VRKPlayer::Instance().m_mana, mana);
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    if (stats.IsVisible()) stats.UpdateManaText();
}

void HandlePowersMessage(VRKPacket& packet) {
    const sheetmsg::PowerValues v = sheetmsg::DecodePowers(packet);
    VRKPlayer& p = VRKPlayer::Instance();
    for (size_t i = 0; i < 6; ++i) {
        VRKPlayer::Set(p.m_prLeftBase[i], v.leftBase[i]);
        VRKPlayer::Set(p.m_prLeftCurrent[i], v.leftCurrent[i]);
        VRKPlayer::Set(p.m_prRightBase[i], v.rightBase[i]);
        VRKPlayer::Set(p.m_prRightCurrent[i], v.rightCurrent[i]);
    }
    VRKPlayer::Set(p.m_iconFlag, v.iconFlag);
}

void HandleDefaultMacrosMessage(VRKPacket&) { V3_MacroDlg::GetInstance().ReloadMacros(); }

void HandleRenameMessage(VRKPacket& packet) {
    const std::string name = packet.GetString();
    V3_StatsDlg::GetInstance().TakeCharacterName(name);
}

void RegisterCharacterSheetHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(sheetmsg::kMana, &HandleManaMessage);
    registerHandler(sheetmsg::kPowers, &HandlePowersMessage);
    registerHandler(sheetmsg::kDefaultMacros, &HandleDefaultMacrosMessage);
    registerHandler(sheetmsg::kRename, &HandleRenameMessage);
}
