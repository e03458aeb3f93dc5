#include "Interface/PartyMessages.h"

#include <algorithm>

#include "Interface/V3_ChatLogDlg.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "world/VRKPlayer.h"

namespace {
uint8_t Percent(uint8_t value) { return std::min(value, partymsg::kMaxPercent); }

uint32_t OwnId() { return uint32_t(VRKPlayer::Get(VRKPlayer::Instance().m_id)); }

void Notice(int textId) {
    V3_ChatLogDlg::GetInstance().AddMessage("", LocalizedTextTable::Get(textId), partymsg::kNoticeColour, false, false);
}
}  // namespace

PartyListMessage DecodePartyList(VRKPacket& packet) {
    PartyListMessage m;
    m.autoShare = packet.Get8() != 0;
    const uint8_t count = packet.Get8();
    m.members.reserve(count);
    for (uint8_t i = 0; i < count; ++i) {
        PartyMemberRow row;
        row.id = packet.Get32();
        packet.Get16();  // the member's number, shown by the party window's own list
        row.lifePercent = Percent(packet.Get8());
        row.manaPercent = Percent(packet.Get8());
        row.leader = packet.Get8() != 0;
        row.name = packet.GetString();
        m.members.push_back(std::move(row));
    }
    return m;
}

void HandlePartyListMessage(VRKPacket& packet) {
    const PartyListMessage m = DecodePartyList(packet);
    V3_GroupeDlg::GetInstance().SetMembers(m.members, OwnId());
}

void HandlePartyMemberBarsMessage(VRKPacket& packet) {
    const uint32_t id = packet.Get32();
    const uint8_t life = Percent(packet.Get8());
    const uint8_t mana = Percent(packet.Get8());
    V3_GroupeDlg::GetInstance().UpdateMemberBars(id, life, mana);
}

void HandlePartyLeftMessage(VRKPacket&) {
    Notice(partymsg::kLeftText);
    V3_GroupeDlg::GetInstance().SetMembers({}, OwnId());
}

void HandlePartyEndedMessage(VRKPacket&) {
    Notice(partymsg::kEndedText);
    V3_GroupeDlg::GetInstance().SetMembers({}, OwnId());
}

void RegisterPartyHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(partymsg::kMembers, &HandlePartyListMessage);
    registerHandler(partymsg::kMemberBars, &HandlePartyMemberBarsMessage);
    registerHandler(partymsg::kLeft, &HandlePartyLeftMessage);
    registerHandler(partymsg::kEnded, &HandlePartyEndedMessage);
}
