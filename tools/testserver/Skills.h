// The skills of the test server's character: the skill list (39) as the answer to its request,
// and the skill uses (42) it takes without an answer, kept for the scripts that look at them.
//   39 u16 count, then per skill: u16 id, u8 kind (0 passive, 1 at once, 2 on a unit or place,
//      3 on a unit), u16 value, u16 base value, u16+bytes name, u16+bytes tooltip
//   42 u16 skill, u16 x, u16 y, u32 target
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

namespace testskills {
constexpr uint16_t kSkillList = 39;
constexpr uint16_t kUse = 42;

VRKPacket SkillList();
// Answers 39 and takes 42; false for any other request.
bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies);
// The skill uses taken so far, whole (id first), and forgotten.
std::vector<std::vector<uint8_t>> TakeUses();
}  // namespace testskills
