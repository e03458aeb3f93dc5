// The server messages of the party, as the party window and the on-screen party display take
// them. Each handler reads its whole message before a window changes (or a lock is taken), so a
// message cut short changes nothing. All numbers big-endian.
//  - 76, the member list: u8 auto-share (non-zero on), u16 member count, then per member u32
//    object id, u16 number, u8 life percent, u8 mana percent, u8 leader (non-zero leads), u16
//    name length and the name. A count that the bytes left cannot hold is refused.
//  - 78, an invitation: u32 (not used), u16 name length and the inviter's name; dropped for an
//    ignored name.
//  - 80 (the player left the party, said with text 520) and 82 (the party ended): no fields; both
//    empty the list.
//  - 87, one member's bars: u32 object id, u8 life percent, u8 mana percent; the life also goes
//    to the world object.
//  - 88, auto-share: u8 (non-zero on).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/social/SocialMessageIds.h"

class VRKPacket;

namespace partymsg {
constexpr int kEndedText = V3_GroupeDlg::kEndedText, kLeftText = 520;
// Percentages above 100 are shown as 100.
constexpr uint8_t kMaxPercent = 100;
// The fewest bytes of one member of message 76 (an empty name).
constexpr size_t kMinMemberBytes = 11;
}  // namespace partymsg

struct PartyListMessage {
    bool autoShare = false;
    std::vector<PartyMember> members;
};
// Throws the packet's exception when the message ends before its fields or announces more
// members than its bytes can hold.
PartyListMessage DecodePartyList(VRKPacket& packet);

void HandlePartyListMessage(VRKPacket& packet);
void HandlePartyInvitationMessage(VRKPacket& packet);
void HandlePartyMemberBarsMessage(VRKPacket& packet);
void HandlePartyLeftMessage(VRKPacket& packet);
void HandlePartyEndedMessage(VRKPacket& packet);
void HandlePartyAutoShareMessage(VRKPacket& packet);

void RegisterPartyHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
