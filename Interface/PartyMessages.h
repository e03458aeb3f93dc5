// The server messages of the party, as the party window and the on-screen party display take
// them. Each handler reads its whole message before a window changes, so a message cut short
// changes nothing. All numbers big-endian.
//  - 76, the member list: u8 auto-share (non-zero on), u8 member count, then per member u32 object
//    id, u16 number, u8 life percent, u8 mana percent, u8 leader (non-zero leads), u16 name
//    length and the name.
//  - 87, one member's bars: u32 object id, u8 life percent, u8 mana percent.
//  - 80 (the player left the party) and 82 (the party ended): no fields; both empty the list and
//    say so in the chat log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/V3_GroupeDlg.h"

class VRKPacket;

namespace partymsg {
constexpr uint16_t kMembers = 76, kLeft = 80, kEnded = 82, kMemberBars = 87;
constexpr int kEndedText = 519, kLeftText = 520;
constexpr uint32_t kNoticeColour = 0x00E38D;
// Percentages above 100 are shown as 100.
constexpr uint8_t kMaxPercent = 100;
}  // namespace partymsg

struct PartyListMessage {
    bool autoShare = false;
    std::vector<PartyMemberRow> members;
};
// Throws the packet's exception when the message ends before its fields.
PartyListMessage DecodePartyList(VRKPacket& packet);

void HandlePartyListMessage(VRKPacket& packet);
void HandlePartyMemberBarsMessage(VRKPacket& packet);
void HandlePartyLeftMessage(VRKPacket& packet);
void HandlePartyEndedMessage(VRKPacket& packet);

void RegisterPartyHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
