// The spell book of the test server's character: the known spells (62) as the answer to their
// request, and the casts (32) it takes without an answer, kept for the scripts that look at them.
//   62 u8 unused, u16 mana, u16 maximum mana, u16 count, then per spell: u16 id, u8 target kind,
//      u8 extra, u16 display value, u32 time, u16 order value, u16 element code, u16 flag code,
//      u32 icon, u16+bytes description, u16+bytes name (an id of 0 is the two bytes alone)
//   32 u16 spell, u16 x, u16 y, u32 target
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "Network/VRKPacket.h"

namespace testspells {
constexpr uint16_t kKnownSpells = 62;
constexpr uint16_t kCast = 32;

VRKPacket KnownSpells();
// Answers 62 and takes 32; false for any other request.
bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies);
// The cast requests taken so far, whole (id first), and forgotten.
std::vector<std::vector<uint8_t>> TakeCasts();
}  // namespace testspells
