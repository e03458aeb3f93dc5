// What the test server shows in the statistics and macro windows once the character is in: the
// power values (151) as the answer to their request and a little after the entry, a life (33) and
// a mana (67) change, and the macros put back to the defaults (100) later on. Beats of half a
// second, as the world's life.
//   151 six u16 each of left base, left current, right base, right current, then u16 icon flag
//   33 u32 life, u32 unused, s8 name status;  67 u16 mana;  100 no fields
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

namespace charsheet {
constexpr uint32_t kValuesBeat = 12;
constexpr uint32_t kDefaultMacrosBeat = 180;

// The power values message.
VRKPacket PowerValues();
std::vector<VRKPacket> Beat(uint32_t beat);
// Answers 151; false for any other request.
bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies);
}  // namespace charsheet
