// The server messages that feed the chat window and the chat log: the channel list (75), the user
// list of a channel (51) and the lines said on a channel (49). Decoding never reads past the message: counts are bounded by the bytes left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/ChatMessageIds.h"
#include "display/TextFont.h"

class VRKPacket;

// 75: u16 n, then n times (u16 length, name, u8 listening); all of its entries or nothing. A
// message that ends before its count, or before the last entry its count announces, throws the
// packet's exception.
std::vector<ChatChannelEntry> DecodeWholeChannelList(VRKPacket& packet);

struct UserListMessage {
    std::string channel;
    std::vector<ChatUserEntry> users;
};
// 51: channel (u16 length, bytes), i16 count (20000 and above count from 20000; below 0 is 0), then
// per user name, guild, title (u16 length and bytes each) and four bytes: bright, rank, star,
// highlight.
UserListMessage DecodeUserList(VRKPacket& packet);

struct ChannelLineMessage {
    std::string channel, speaker, text;
};
// 49: channel, speaker, text (u16 length and bytes each), the layout of the channel text the
// client sends under the same id. An empty speaker marks the server's own line.
ChannelLineMessage DecodeChannelLine(VRKPacket& packet);
// The chat log's line for it: the channel in brackets, then the speaker and the text as a player's
// chat line (or the server's text alone), every part that came from the message drawn as written.
MixedText ChannelLogLine(const ChannelLineMessage& m);

void HandleChannelListMessage(VRKPacket& packet);
// A channel line goes to the chat log (with an on-screen copy, no line breaks) in the colour of its
// channel's row in the chat window; the "Raids" and "PvP" announcements only while the options
// ANNOUNCE_BOSSES and ANNOUNCE_DEATHS are on. A speaker on the ignore list is not shown.
void HandleChannelLineMessage(VRKPacket& packet);
void HandleUserListMessage(VRKPacket& packet);
void RegisterChatWindowHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
