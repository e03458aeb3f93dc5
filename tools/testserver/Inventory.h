// The test server's side of the inventory: the character's status, gold and carried items after
// the world entry, and the answers to the item list, name and item-information requests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testinventory {

// The status (43) with the character's experience.
VRKPacket StatusMessage(int64_t experience);
// The status (43), gold (53) and carried items (154) sent after the world entry.
void AppendInventory(std::vector<VRKPacket>& replies, int64_t experience = 0);
// Answers 154, 156 (the item list), 43 (the status, with the experience given), 59 (an item's
// name) and 122 (an item's information); false for any other request.
bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies, int64_t experience = 0);

// The carried items' ids (tests).
std::vector<uint32_t> CarriedIds();

// The type and name of the carried item with the id (what a chest shows once it is stored there);
// false for an id that is not carried.
bool CarriedItem(uint32_t id, uint16_t& type, std::string& name);

}  // namespace testinventory
