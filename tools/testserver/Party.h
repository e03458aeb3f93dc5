// The party the test server forms in the world: a few seconds after the character enters, the
// passer-by joins it (the member list, message 76: the character leads, the passer-by follows),
// and from then on the passer-by's life and mana rise and fall (message 87), so the on-screen
// party display shows a member with moving bars. Beats of half a second, as the world's life.
//   76 u8 auto-share, u16 member count, per member u32 id, u16 number, u8 life %, u8 mana %,
//      u8 leader, u16 name length and the name
//   87 u32 id, u8 life %, u8 mana %
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace partyplay {
constexpr uint32_t kJoinBeat = 6;
constexpr uint32_t kBarsEveryBeats = 4;

struct Member {
    uint32_t id = 0;
    std::string name;
};
}  // namespace partyplay

// The messages of world-life beat n (0 is the arrival) for the character and its party mate.
std::vector<VRKPacket> PartyBeat(uint32_t beat, const partyplay::Member& own, const partyplay::Member& mate);
// The mate's life and mana percentages at a beat.
std::pair<uint8_t, uint8_t> PartyMateBars(uint32_t beat);
