#include "Interface/social/PartyMessages.h"

#include <algorithm>

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/Notices.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "world/VisualObjectList.h"

namespace {
uint8_t Percent(uint8_t value) { return std::min(value, partymsg::kMaxPercent); }
}  // namespace

PartyListMessage DecodePartyList(VRKPacket& packet) {
    PartyListMessage m;
    m.autoShare = packet.Get8() != 0;
    const uint16_t count = packet.Get16();
    m.members.reserve(packet.CheckedCount(count, partymsg::kMinMemberBytes));
    for (uint16_t i = 0; i < count; ++i) {
        PartyMember row;
        row.id = packet.Get32();
        row.number = packet.Get16();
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
    V3_GroupeDlg::GetInstance().SetMembers(m.members, m.autoShare, false);
}

void HandlePartyInvitationMessage(VRKPacket& packet) {
    packet.Get32();
    const std::string name = packet.GetString();
    if (V3_ChatDlg::GetInstance().IsIgnored(name)) return;
    V3_GroupeDlg::GetInstance().OnInvitation(name);
}

void HandlePartyMemberBarsMessage(VRKPacket& packet) {
    const uint32_t id = packet.Get32();
    const uint8_t life = Percent(packet.Get8());
    const uint8_t mana = Percent(packet.Get8());
    V3_GroupeDlg::GetInstance().UpdateMemberBars(id, life, mana);
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    objects.SetHealthPercent(id, life);
}

void HandlePartyLeftMessage(VRKPacket&) {
    Notices::Post(LocalizedTextTable::Get(partymsg::kLeftText), Notices::Style::kLogOnly);
    V3_GroupeDlg::GetInstance().SetMembers({}, false, false);
}

void HandlePartyEndedMessage(VRKPacket&) { V3_GroupeDlg::GetInstance().SetMembers({}, false, true); }

void HandlePartyAutoShareMessage(VRKPacket& packet) {
    const bool on = packet.Get8() != 0;
    V3_GroupeDlg::GetInstance().SetAutoShare(on);
}

void RegisterPartyHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(partymsg::kMembers, &HandlePartyListMessage);
    registerHandler(partymsg::kInvitation, &HandlePartyInvitationMessage);
    registerHandler(partymsg::kMemberBars, &HandlePartyMemberBarsMessage);
    registerHandler(partymsg::kLeft, &HandlePartyLeftMessage);
    registerHandler(partymsg::kEnded, &HandlePartyEndedMessage);
    registerHandler(partymsg::kAutoShare, &HandlePartyAutoShareMessage);
}
