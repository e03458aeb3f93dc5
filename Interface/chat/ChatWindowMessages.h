// The server messages that feed the chat window: the channel list (75) and the user list of a
// channel (51). Decoding never reads past the message: counts are bounded by the bytes left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/ChatMessageIds.h"

class VRKPacket;

// 75: u16 n, then n times (u16 length, name, u8 listening).
std::vector<ChatChannelEntry> DecodeChannelList(VRKPacket& packet);
// The same list as the windows take it: all of its entries or nothing. A message that ends before
// its count, or before the last entry its count announces, throws the packet's exception.
std::vector<ChatChannelEntry> DecodeWholeChannelList(VRKPacket& packet);

struct UserListMessage {
    std::string channel;
    std::vector<ChatUserEntry> users;
};
// 51: channel (u16 length, bytes), i16 count (20000 and above count from 20000; below 0 is 0), then
// per user name, guild, title (u16 length and bytes each) and four bytes: bright, rank, star,
// highlight.
UserListMessage DecodeUserList(VRKPacket& packet);

void HandleChannelListMessage(VRKPacket& packet);
void HandleUserListMessage(VRKPacket& packet);
void RegisterChatWindowHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
