// The server messages of the role-play group window. Each message is read whole before a lock is
// taken or a window changes, so a message cut short changes nothing; a count that the bytes left
// cannot hold is refused. All numbers big-endian, strings with a u16 length.
//  - 170, the window's data: i32 percentage, i32 role-play number, i32 unshown value, u16 phrase
//    count; with phrases: per phrase u32 id, name, phrase; then i8 state; for a state above 0 the
//    group text, u16 player count and per player u32 id, name. Filled under the window's list lock
//    and marked for the next draw; the window is never opened by it.
//  - 173, a player asks to join the player's group: text. Answered with 174.
//  - 176, an invitation into a group: text. Answered with 177.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/social/V3_InteractionRPDlg.h"
#include "Interface/social/SocialMessageIds.h"

class VRKPacket;

namespace rpmsg {
// The fewest bytes of one phrase (two empty strings) and of one player (an empty name).
constexpr size_t kMinPhraseBytes = 8, kMinPlayerBytes = 6;
}  // namespace rpmsg

struct RolePlayData {
    int32_t percentage = 0, number = 0;
    int32_t unshownValue = 0;  // kept by the window, shown nowhere
    std::vector<V3_InteractionRPDlg::PhraseEntry> phrases;
    bool hasState = false;  // false: no phrases, so no state byte either
    int8_t state = 0;
    bool hasText = false;
    std::string groupText;
    std::vector<V3_InteractionRPDlg::PlayerEntry> players;
};
// Throws the packet's exception when the message is cut short or a count runs past its bytes.
RolePlayData DecodeRolePlayData(VRKPacket& packet);
// The decoded data into the window's received copy (under its list lock), then marked dirty.
void DeliverRolePlayData(V3_InteractionRPDlg& window, const RolePlayData& data);

void HandleRolePlayDataMessage(VRKPacket& packet);
void HandleRolePlayJoinRequestMessage(VRKPacket& packet);
void HandleRolePlayInvitationMessage(VRKPacket& packet);

void RegisterRolePlayHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
