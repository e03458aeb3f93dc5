#include "Interface/social/RolePlayMessages.h"

#include "Network/VRKPacket.h"

RolePlayData DecodeRolePlayData(VRKPacket& packet) {
    RolePlayData d;
    d.percentage = int32_t(packet.Get32());
    d.number = int32_t(packet.Get32());
    d.unshownValue = int32_t(packet.Get32());
    const uint16_t phrases = packet.Get16();
    if (phrases == 0) return d;
    d.phrases.reserve(packet.CheckedCount(phrases, rpmsg::kMinPhraseBytes));
    for (uint16_t i = 0; i < phrases; ++i) {
        V3_InteractionRPDlg::PhraseEntry e;
        e.id = packet.Get32();
        e.name = packet.GetString();
        e.phrase = packet.GetString();
        d.phrases.push_back(std::move(e));
    }
    d.hasState = true;
    d.state = packet.GetSigned8();
    if (d.state <= 0) return d;
    d.hasText = true;
    d.groupText = packet.GetString();
    const uint16_t players = packet.Get16();
    d.players.reserve(packet.CheckedCount(players, rpmsg::kMinPlayerBytes));
    for (uint16_t i = 0; i < players; ++i) {
        V3_InteractionRPDlg::PlayerEntry e;
        e.id = packet.Get32();
        e.name = packet.GetString();
        d.players.push_back(std::move(e));
    }
    return d;
}

void DeliverRolePlayData(V3_InteractionRPDlg& window, const RolePlayData& d) {
    {
        CriticalSectionLock hold(window.ListLock());
        window.Clear();
        window.SetGroupInfo(d.percentage, d.number, d.unshownValue);
        for (const auto& e : d.phrases) window.AddPhrase(e.id, e.name, e.phrase);
        if (d.hasState) window.SetGroupText(uint8_t(d.state), d.hasText ? &d.groupText : nullptr);
        for (const auto& e : d.players) window.AddPlayer(e.id, e.name);
    }
    window.MarkDirty();
}

void HandleRolePlayDataMessage(VRKPacket& packet) {
    const RolePlayData d = DecodeRolePlayData(packet);
    DeliverRolePlayData(V3_InteractionRPDlg::GetInstance(), d);
}

void HandleRolePlayJoinRequestMessage(VRKPacket& packet) {
    const std::string text = packet.GetString();
    V3_InteractionRPDlg::GetInstance().OnJoinRequest(text);
}

void HandleRolePlayInvitationMessage(VRKPacket& packet) {
    const std::string text = packet.GetString();
    V3_InteractionRPDlg::GetInstance().OnInvitation(text);
}

void RegisterRolePlayHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(rpmsg::kData, &HandleRolePlayDataMessage);
    registerHandler(rpmsg::kJoinRequest, &HandleRolePlayJoinRequestMessage);
    registerHandler(rpmsg::kInvitation, &HandleRolePlayInvitationMessage);
}
