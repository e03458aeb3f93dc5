// The ids of the server messages the social family handles. Each constant's comment says what its
// message does (scripts/message-index lists them in docs/messages.md).
#pragma once
#include <cstdint>

// 76 is the party's member list. An older list gives the same id to the centred screen message
// (ScreenMessage); the server sends the member list under it, and nothing else.
namespace partymsg {
constexpr uint16_t kMembers = 76;     // the party's members and auto-share: the party window's list
constexpr uint16_t kInvitation = 78;  // an invitation into a party (none from an ignored player)
constexpr uint16_t kLeft = 80;        // the own character left the party: a notice, the list emptied
constexpr uint16_t kEnded = 82;       // the party ended: the list emptied
constexpr uint16_t kMemberBars = 87;  // a member's life and mana bars, in the party window and over the member
constexpr uint16_t kAutoShare = 88;   // the party's auto-share on or off
}  // namespace partymsg

namespace guildmsg {
constexpr uint16_t kInfo = 126;        // the own guild: name, note, members and ranks in the guild window
constexpr uint16_t kInvitation = 127;  // an invitation into a guild
constexpr uint16_t kLog = 133;         // the guild's log
constexpr uint16_t kSettings = 239;    // opens the guild settings (the description and four flags)
constexpr uint16_t kList = 259;        // the list of all guilds, opened
}  // namespace guildmsg

namespace rpmsg {
constexpr uint16_t kData = 170;         // the role-play groups on offer, the own group and its number
constexpr uint16_t kJoinRequest = 173;  // a request to join the own role-play group
constexpr uint16_t kInvitation = 176;   // an invitation into a role-play group
}  // namespace rpmsg

namespace arenamsg {
constexpr uint16_t kList = 180;    // the arenas on offer: the arena list
constexpr uint16_t kStates = 181;  // each arena's state, levels and time in the arena list
constexpr uint16_t kFlag = 226;    // the flag's state and progress in the arena score bar
constexpr uint16_t kTime = 229;    // the arena's time: the queue's wait, or a running match's scores
constexpr uint16_t kQueue = 231;   // the arena queue and its players: the queue window opened or hidden
constexpr uint16_t kMatch = 232;   // a running match: its teams, players and scores, the match window opened
}  // namespace arenamsg
