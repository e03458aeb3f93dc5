// The ids of the server messages the chat family handles.
#pragma once
#include <cstdint>

namespace chatmsg {
// The channels the server offers, each with its listening flag (the chat window and the main bar's
// chat targets).
constexpr uint16_t kChannelList = 75;
// The users of one channel (the chat window's user list).
constexpr uint16_t kUserList = 51;
// A line said on a channel, in the channel's colour; the server's own lines on the "Raids" and
// "PvP" channels are its boss and death announcements.
constexpr uint16_t kChannelLine = 49;
}  // namespace chatmsg
