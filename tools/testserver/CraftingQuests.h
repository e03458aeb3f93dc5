// What the test server answers for the crafting window and the quest book:
//   203 / 205 the crafting data (u32 profession count, u32 recipe count, u16 value per profession,
//             per recipe u8 profession, u16 id, u16 second value, u16 icon, u16-length name,
//             u32 ingredient count, per ingredient u16-length name, i32 needed, i32 owned);
//             a craft (205 with a recipe id) uses up the ingredients it had and raises the number
//   182 the quest list, 183 a quest's text, 184 the quest details, 185 the third page
#pragma once
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"

namespace craftquest {
// The crafting data after `crafts` crafts of the first recipe (id `1` for 205, `0` for 203).
VRKPacket CraftingData(uint16_t id, uint32_t crafts);
// Answers 182 to 185, 203 and 205; false for any other request.
bool Answer(uint16_t id, const VRKPacket& request, std::vector<VRKPacket>& replies);
}  // namespace craftquest
