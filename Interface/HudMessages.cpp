#include "Interface/HudMessages.h"

#include "Interface/V3_LifeDlg.h"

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
