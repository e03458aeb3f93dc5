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
// A line said aloud in the world: over its speaker and, as the options say, into the chat log
// (WorldChatMessages.h).
constexpr uint16_t kWorldLine = 27;
// A private message from another player: into the chat log, its sender the reply target.
constexpr uint16_t kPrivateMessage = 29;

// The requests of the chat family.
// A line said aloud; a ":" line (an action); a page to one player.
constexpr uint16_t kSpeechRequest = 27, kActionLineRequest = 28, kPageRequest = 29;
// A line said to the conversation partner, and the partner's next line (an empty line).
constexpr uint16_t kConversationLineRequest = 30, kConversationNextRequest = 34;
// Joining a channel, leaving a channel of one's own, listening to a channel or not, a channel's
// users.
constexpr uint16_t kJoinChannelRequest = 48, kLeaveChannelRequest = 74, kChannelListeningRequest = 86,
                   kUserListRequest = 51;
// Pages accepted or refused; a call for a game master; an emote; the guilds' list.
constexpr uint16_t kPageStateRequest = 89, kGameMasterCallRequest = 186, kEmoteRequest = 159, kGuildListRequest = 259;
}  // namespace chatmsg
