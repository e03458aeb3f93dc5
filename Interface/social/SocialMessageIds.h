// The ids of the server messages the social family handles.
#pragma once
#include <cstdint>

// 76 is the party's member list. An older list gives the same id to the centred screen message
// (ScreenMessage); the server sends the member list under it, and nothing else.
namespace partymsg {
constexpr uint16_t kMembers = 76, kInvitation = 78, kLeft = 80, kEnded = 82, kMemberBars = 87, kAutoShare = 88;
}  // namespace partymsg

namespace guildmsg {
constexpr uint16_t kInfo = 126, kInvitation = 127, kLog = 133, kSettings = 239, kList = 259;
}  // namespace guildmsg

namespace rpmsg {
constexpr uint16_t kData = 170, kJoinRequest = 173, kInvitation = 176;
}  // namespace rpmsg

namespace arenamsg {
constexpr uint16_t kList = 180, kStates = 181, kFlag = 226, kTime = 229, kQueue = 231, kMatch = 232;
}  // namespace arenamsg
