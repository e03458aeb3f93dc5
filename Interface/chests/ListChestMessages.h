// The server messages of the list chests. For each chest (personal, account, guild) one message
// carries the whole contents, one opens or closes the window and one hides it:
//  - contents (220, 308, 225), all big-endian: u16 carried weight, u16 weight limit, u32 first
//    counter, u32 second counter, u16 entry count N, then N entries: u16 name length and the name,
//    u16 item type, u32 item id, u16 layout key, s64 quantity, s32 charges, u32 category.
//  - open or close (221, 309, 223) and hide (222, 310, 224): no fields.
// A contents message is read whole before anything changes: one cut short stores no weight and
// calls no setter.
#pragma once
#include <cstdint>
#include <vector>

#include "Interface/chests/ChestListOrder.h"
#include "Interface/chests/ChestMessageIds.h"

class VRKPacket;
class ListChestDlg;

namespace listchestmsg {
// The fewest bytes an entry takes (an empty name).
constexpr size_t kMinEntryBytes = 26;
}  // namespace listchestmsg

struct ListChestContents {
    uint16_t weight = 0, weightMax = 0;
    int32_t firstCount = 0, secondCount = 0;
    std::vector<ChestListEntry> entries;
};
// Throws the packet's exception when the message ends before its fields.
ListChestContents DecodeListChestContents(VRKPacket& packet);

// Stores the weights as the carried weight and limit, then gives the window the contents.
void ApplyListChestContents(ListChestDlg& window, VRKPacket& packet);
void HandlePersonalChestContents(VRKPacket& packet);
void HandleAccountChestContents(VRKPacket& packet);
void HandleGuildChestContents(VRKPacket& packet);

void RegisterListChestHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
