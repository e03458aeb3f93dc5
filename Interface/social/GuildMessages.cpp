#include "Interface/social/GuildMessages.h"

#include "Network/VRKPacket.h"

namespace guildmsg {

namespace {
// The fewest bytes one member and one guild take.
constexpr size_t kMemberBytes = 2 + 4 + 4 + 4 + 1;
constexpr size_t kGuildBytes = 2 + 2 + 2;
}  // namespace

V3_GuildDlg::GuildInfo DecodeInfo(VRKPacket& packet) {
    V3_GuildDlg::GuildInfo info;
    for (std::string& r : info.rankNames) r = packet.GetString();
    packet.Get8();  // not used by the window
    info.name = packet.GetString();
    info.ownPermissions = packet.Get32();
    info.note = packet.GetString();
    info.description = packet.GetString();
    for (uint8_t& f : info.flags) f = packet.Get8();
    const uint16_t count = packet.Get16();
    info.members.reserve(packet.CheckedCount(count, kMemberBytes));
    for (uint16_t i = 0; i < count; ++i) {
        V3_GuildDlg::User u;
        u.name = packet.GetString();
        u.rank = packet.Get32();
        u.id = packet.Get32();
        u.permissions = packet.Get32();
        u.online = packet.Get8() != 0;
        info.members.push_back(std::move(u));
    }
    return info;
}

Invitation DecodeInvitation(VRKPacket& packet) {
    Invitation inv;
    inv.unusedValue = packet.Get32();
    inv.inviter = packet.GetString();
    inv.secondName = packet.GetString();
    return inv;
}

LogMessage DecodeLog(VRKPacket& packet) {
    LogMessage m;
    m.kind = packet.Get8();
    if (m.kind != kLogClear && m.kind != kLogShow) {
        m.leftColumnText = packet.GetString();
        m.rightColumnText = packet.GetString();
    }
    return m;
}

std::vector<V3_GuildListDlg::GuildEntry> DecodeList(VRKPacket& packet) {
    const uint16_t count = packet.Get16();
    std::vector<V3_GuildListDlg::GuildEntry> entries;
    entries.reserve(packet.CheckedCount(count, kGuildBytes));
    for (uint16_t i = 0; i < count; ++i) {
        const std::string name = packet.GetString();
        const int16_t number = packet.GetSigned16();
        const std::string text = packet.GetString();
        entries.push_back(V3_GuildListDlg::MakeEntry(name, number, text));
    }
    return entries;
}

}  // namespace guildmsg

void HandleGuildInfoMessage(VRKPacket& packet) {
    V3_GuildDlg::GetInstance().SetGuildInfo(guildmsg::DecodeInfo(packet));
}

void HandleGuildInvitationMessage(VRKPacket& packet) {
    const guildmsg::Invitation inv = guildmsg::DecodeInvitation(packet);
    V3_GuildDlg::GetInstance().OnInvitation(inv.unusedValue, inv.inviter, inv.secondName);
}

void HandleGuildLogMessage(VRKPacket& packet) {
    const guildmsg::LogMessage m = guildmsg::DecodeLog(packet);
    V3_GuildDlg& window = V3_GuildDlg::GetInstance();
    if (m.kind == guildmsg::kLogClear)
        window.ClearLogs();
    else if (m.kind == guildmsg::kLogShow)
        window.ShowLogs();
    else
        window.AddLog(m.leftColumnText, m.rightColumnText);
}

void HandleGuildSettingsMessage(VRKPacket&) { V3_GuildDlg::GetInstance().OpenSettings(); }

void HandleGuildListMessage(VRKPacket& packet) {
    std::vector<V3_GuildListDlg::GuildEntry> entries = guildmsg::DecodeList(packet);
    V3_GuildListDlg& window = V3_GuildListDlg::GetInstance();
    window.SetGuilds(std::move(entries));
    window.MarkDirty();
    if (!window.IsVisible()) window.Toggle();
}

void RegisterGuildHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(guildmsg::kInfo, &HandleGuildInfoMessage);
    registerHandler(guildmsg::kInvitation, &HandleGuildInvitationMessage);
    registerHandler(guildmsg::kLog, &HandleGuildLogMessage);
    registerHandler(guildmsg::kSettings, &HandleGuildSettingsMessage);
    registerHandler(guildmsg::kList, &HandleGuildListMessage);
}
