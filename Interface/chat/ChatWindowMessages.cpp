#include "Interface/chat/ChatWindowMessages.h"

#include <algorithm>

#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatLine.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Network/VRKPacket.h"
#include "core/CharacterOptions.h"

namespace {
// The smallest user record: three empty strings and four bytes.
constexpr size_t kMinUserBytes = 2 + 2 + 2 + 4;
}  // namespace

std::vector<ChatChannelEntry> DecodeWholeChannelList(VRKPacket& packet) {
    const size_t count = packet.Get16();
    std::vector<ChatChannelEntry> out;
    // Every entry takes at least three bytes: the vector never grows past what the message holds.
    for (size_t i = 0; i < count; ++i) {
        ChatChannelEntry e;
        e.name = packet.GetString();
        e.listening = packet.Get8() != 0;
        out.push_back(std::move(e));
    }
    return out;
}

UserListMessage DecodeUserList(VRKPacket& packet) {
    UserListMessage m;
    m.channel = packet.GetString();
    int32_t count = packet.GetSigned16();
    if (count >= 20000) count -= 20000;
    if (count < 0) count = 0;
    // A count beyond what the bytes can hold is cut to that: the users that are there are shown.
    const size_t n = std::min<size_t>(size_t(count), packet.CountThatFits(kMinUserBytes));
    m.users.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        ChatUserEntry u;
        u.name = packet.GetString();
        u.guild = packet.GetString();
        u.title = packet.GetString();
        u.bright = packet.Get8() != 0;
        u.rank = packet.GetSigned8();
        u.star = packet.GetSigned8();
        u.highlight = packet.GetSigned8();
        m.users.push_back(std::move(u));
    }
    return m;
}

ChannelLineMessage DecodeChannelLine(VRKPacket& packet) {
    ChannelLineMessage m;
    m.channel = packet.GetString();
    m.speaker = packet.GetString();
    m.text = packet.GetString();
    return m;
}

MixedText ChannelLogLine(const ChannelLineMessage& m) {
    MixedText line{{"[", false}, {m.channel, true}, {"] ", false}};
    const MixedText said = m.speaker.empty() ? MixedText{{m.text, true}} : ChatLogLine(m.speaker, m.text);
    line.insert(line.end(), said.begin(), said.end());
    return line;
}

void HandleChannelLineMessage(VRKPacket& packet) {
    const ChannelLineMessage m = DecodeChannelLine(packet);
    if (m.text.empty()) return;
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    const CharacterOptions& options = CharacterOptions::Instance();
    uint32_t colour = 0;
    if (ChatNamesEqual(m.channel, "Raids")) {
        if (!options.GetAnnounceBosses()) return;
        colour = chat.GetRaidsColour();
    } else if (ChatNamesEqual(m.channel, "PvP")) {
        if (!options.GetAnnounceDeaths()) return;
        colour = chat.GetPvpColour();
    } else {
        colour = chat.GetChannelColour(m.channel);
    }
    V3_ChatLogDlg::GetInstance().AddMessage(m.speaker, ChannelLogLine(m), colour, true, false);
}

void HandleChannelListMessage(VRKPacket& packet) {
    const std::vector<ChatChannelEntry> channels = DecodeWholeChannelList(packet);
    V3_ChatDlg::GetInstance().SetChannelList(channels);
    ChatLine& line = ChatLine::GetInstance();
    line.ClearTargets();
    for (const ChatChannelEntry& c : channels) line.AddTarget(c.name, c.listening ? 1 : 0);
}

void HandleUserListMessage(VRKPacket& packet) {
    UserListMessage m = DecodeUserList(packet);
    V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
    // A list for a channel other than the current one (letter case counts) is dropped.
    if (m.channel != chat.GetCurrentChannel()) return;
    chat.SetUserList(std::move(m.users));
}

void RegisterChatWindowHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(chatmsg::kChannelList, &HandleChannelListMessage);
    registerHandler(chatmsg::kUserList, &HandleUserListMessage);
    registerHandler(chatmsg::kChannelLine, &HandleChannelLineMessage);
}
