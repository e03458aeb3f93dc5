#include "Interface/hud/HudMessages.h"

#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/character/V3_StatsDlg.h"
#include "core/ProcessState.h"
#include "world/VRKPlayer.h"

void HandleDeathModeMessage(VRKPacket& packet) {
    const uint8_t mode = packet.Get8();
    V3_LifeDlg::GetInstance().SetDeathMode(mode, true);
}

void HandleDeathProgressMessage(VRKPacket& packet) {
    const uint16_t progress = packet.Get16();
    const uint16_t total = packet.Get16();
    const uint8_t restoreAllowed = packet.Get8();
    V3_LifeDlg::GetInstance().SetDeathProgress(progress, total, restoreAllowed);
}

void HandleLifeAndStatusMessage(VRKPacket& packet) {
    const uint32_t life = packet.Get32();
    packet.Get32();  // not used by the client
    const int8_t status = packet.GetSigned8();
    VRKPlayer& player = VRKPlayer::Instance();
    player.m_health = life;
    player.m_nameColorCode = static_cast<uint8_t>(status);
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    if (stats.IsVisible()) stats.UpdateLifeText();
}

void HandleExperienceOffMessage(VRKPacket& packet) { GetClientState().experienceOff = packet.Get8(); }

namespace {
void ReadScrollIndicator(VRKPacket& packet, std::atomic<uint16_t>& counter, std::atomic<uint16_t>& value) {
    const uint8_t flag = packet.Get8();
    const uint16_t shown = packet.Get16();
    // The value first: the life window starts drawing the indicator as soon as the counter is set.
    value = shown;
    counter = hudmsg::ScrollCounterStart(flag);
}
}  // namespace

void HandleExperienceScrollMessage(VRKPacket& packet) {
    ClientState& state = GetClientState();
    ReadScrollIndicator(packet, state.experienceScrollCounter, state.experienceScrollValue);
}

void HandleGoldScrollMessage(VRKPacket& packet) {
    ClientState& state = GetClientState();
    ReadScrollIndicator(packet, state.goldScrollCounter, state.goldScrollValue);
}
