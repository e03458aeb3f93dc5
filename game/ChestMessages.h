// Server messages of the grid chest windows: each chest (personal, account, guild) has its
// contents message, its open-or-close message and its close message. The contents carry the
// player's carried weight and limit, the two counter values of the chest and its items.
//
// A message is decoded whole first; one cut short throws VRKPacketException from the packet
// readers and calls nothing. The calls go to the ChestMessageTarget that the interface registers.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "Network/VRKPacket.h"
#include "sprites/InventoryItems.h"

enum class ChestKind : uint8_t { Personal, Account, Guild };

namespace chestmsg {
struct Ids {
    ChestKind kind;
    uint16_t contents;
    uint16_t toggle;
    uint16_t close;
};
constexpr std::array<Ids, 3> kChests = {{{ChestKind::Personal, 106, 109, 110},
                                         {ChestKind::Account, 303, 306, 307},
                                         {ChestKind::Guild, 136, 134, 135}}};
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

class ChestMessageTarget {
public:
    virtual ~ChestMessageTarget() = default;
    virtual void ApplyContents(ChestKind chest, const ChestContents& contents) = 0;
    virtual void Toggle(ChestKind chest) = 0;
    virtual void Close(ChestKind chest) = 0;
};
// Not owned; null: the handlers decode and call nothing.
void SetChestMessageTarget(ChestMessageTarget* target);
ChestMessageTarget* GetChestMessageTarget();

// Handles one of the chests' messages with the read position after the id; false for an id that
// is not a chest message.
bool HandleChestMessage(uint16_t id, VRKPacket& packet);

// Registers the handlers of the nine messages.
void RegisterChestMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
