// Server messages of the grid chest windows: each chest (personal, account, guild) has its
// contents message, its open-or-close message and its close message. The contents carry the
// player's carried weight and limit, the two counter values of the chest and its items.
//
// A message is decoded whole first; one cut short throws VRKPacketException from the packet
// readers and changes nothing. Then the contents store the carried weight and fill their chest;
// the open-or-close and close messages toggle or hide it. The windows' setters take the UI lock.
#pragma once
#include <cstdint>
#include <vector>

#include "Interface/chests/ChestMessageIds.h"
#include "Network/VRKPacket.h"
#include "sprites/InventoryItems.h"

struct ItemNameMessage;

enum class ChestKind : uint8_t { Personal, Account, Guild };

namespace chestmsg {
// u16 type, u32 id, u16 layout key, s64 quantity, s32 charges
constexpr size_t kItemWireBytes = 20;
}  // namespace chestmsg

// The contents message: u16 weight, u16 limit, s32 first counter, s32 second counter, u16 count,
// then the items. Items with id 0 are dropped (a zero id would claim every placeholder).
struct ChestContents {
    uint16_t weight = 0, weightMax = 0;
    int32_t first = 0, second = 0;
    std::vector<ArrivingItem> items;
};
ChestContents DecodeChestContents(VRKPacket& packet);

// Handles one of the chests' messages with the read position after the id; false for an id that
// is not a grid chest message.
bool HandleChestMessage(uint16_t id, VRKPacket& packet);

// An item name of a grid chest's kind goes to that chest, or to the inventory when the chest
// holds no item of that id (a chest asks for the carried items it shows with its own kind); false
// for a kind no grid chest asks with.
bool ApplyGridChestItemName(const ItemNameMessage& m);

// The chests family's table of the nine messages (the chests module installs it).
void RegisterGridChestHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
