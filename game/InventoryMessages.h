// Server messages about the own character's items and values: the carried items (154), the status
// values (43), gold (53), carried weight (92), item names (59) and item information (122).
//
// Each message is decoded whole first; one cut short throws VRKPacketException from the packet
// readers and changes nothing. The item-information record is filled here under Global's lock;
// everything else goes to the InventoryMessageTarget that the interface registers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "sprites/InventoryItems.h"

namespace invmsg {
constexpr uint16_t kEquipped = 19;
constexpr uint16_t kStatus = 43;
constexpr uint16_t kGold = 53;
constexpr uint16_t kItemName = 59;
constexpr uint16_t kWeight = 92;
constexpr uint16_t kItemInfo = 122;
constexpr uint16_t kItemList = 154;
constexpr size_t kItemWireBytes = 23;  // u16 type, u32 id, u16 key, s64 quantity, s32 charges, 3 use bytes
constexpr int kAttributeCount = 7;
}  // namespace invmsg

// Message 43, all big-endian.
struct StatusMessage {
    uint32_t life = 0, lifeMax = 0;
    uint16_t mana = 0, manaMax = 0;
    uint64_t experience = 0;
    uint16_t armour = 0, armourBase = 0;  // the further value of the inventory, current and base
    std::array<uint16_t, invmsg::kAttributeCount> attributeCurrent{};
    uint16_t statPoints = 0;
    std::array<uint16_t, invmsg::kAttributeCount> attributeBase{};
    uint16_t level = 0, otherPoints = 0;
    uint16_t weight = 0, weightMax = 0;
    int16_t alignment = 0;
    uint16_t baseLifeMax = 0, baseManaMax = 0;
    uint16_t statusValue1 = 0, statusValue2 = 0;
    uint32_t interactionPoints1 = 0, interactionPoints2 = 0;
};

struct ItemNameMessage {
    uint8_t kind = 0;  // 0 the inventory; the other kinds belong to the chest and trade windows
    uint32_t id = 0;
    std::string name;
    uint32_t colour = 0;
};

// The item fields that the item lists share: u16 type, u32 id, u16 layout key, s64 quantity, s32
// charges.
ArrivingItem ReadItemFields(VRKPacket& packet);

// Decoders, the read position after the id.
// 154 (already deciphered): u16 count, then the items; items with id 0 are dropped.
std::vector<ArrivingItem> DecodeItemList(VRKPacket& packet);
StatusMessage DecodeStatus(VRKPacket& packet);
ItemNameMessage DecodeItemName(VRKPacket& packet);
// 122: the answer; `valid` false when the status byte is not 0 (the rest is then not read).
ItemInfoData DecodeItemInfo(VRKPacket& packet);

// What the handlers change besides the item-information record.
class InventoryMessageTarget {
public:
    virtual ~InventoryMessageTarget() = default;
    virtual void ApplyItemList(const std::vector<ArrivingItem>& items) = 0;
    virtual void ApplyStatus(const StatusMessage& m) = 0;
    virtual void ApplyGold(int64_t gold) = 0;
    virtual void ApplyWeight(uint16_t weight, uint16_t weightMax) = 0;
    virtual void ApplyItemName(const ItemNameMessage& m) = 0;
};
// Not owned; null: the handlers decode and change nothing.
void SetInventoryMessageTarget(InventoryMessageTarget* target);
InventoryMessageTarget* GetInventoryMessageTarget();

// Handlers with the read position after the id. 154 deciphers the payload itself.
void HandleItemList(VRKPacket& packet);
void HandleStatus(VRKPacket& packet);
void HandleGold(VRKPacket& packet);
void HandleWeight(VRKPacket& packet);
void HandleItemName(VRKPacket& packet);
void HandleItemInfo(VRKPacket& packet);

// Registers the handlers above.
void RegisterInventoryMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
