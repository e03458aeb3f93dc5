// Server messages about the own character's items and values: the carried items (154), the status
// values (43), gold (53), carried weight (92), item names (59) and item information (122).
//
// Each message is decoded whole first; one cut short throws VRKPacketException from the packet
// readers and changes nothing. Then the handler changes the own character's values (VRKPlayer),
// the item-information record (under Global's lock) and the inventory and trade windows, whose
// setters take the UI lock themselves. What the windows above the items family show of these
// messages (the character sheet, the chests) they get through InventoryMessageHooks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Interface/items/ItemMessageIds.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "sprites/InventoryItems.h"

namespace invmsg {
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

// What the windows above the items family show of these messages; their families fill their own
// fields (each empty one: nothing beyond the inventory and the trade window).
struct InventoryMessageHooks {
    // After a status message: the character sheet refreshes its values when it is shown.
    std::function<void()> statusApplied;
    // After a weight message: the character sheet's weight text, when the sheet is shown; true
    // when it showed the weight (the inventory's own text is then left as it is).
    std::function<bool()> sheetWeight;
    // After a weight message, after the inventory's: the chests' weight text.
    std::function<void()> chestWeight;
    // An item name of a kind neither the inventory's (0) nor the trade window's: the chests'.
    std::function<void(const ItemNameMessage&)> otherKindName;
};
void SetInventoryMessageHooks(InventoryMessageHooks hooks);
InventoryMessageHooks GetInventoryMessageHooks();

// Handlers with the read position after the id. 154 deciphers the payload itself.
void HandleItemList(VRKPacket& packet);
void HandleStatus(VRKPacket& packet);
void HandleGold(VRKPacket& packet);
void HandleWeight(VRKPacket& packet);
void HandleItemName(VRKPacket& packet);
void HandleItemInfo(VRKPacket& packet);

// The items family's table of these messages (the items module installs it).
void RegisterInventoryHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
