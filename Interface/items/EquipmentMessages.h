// Message 19, the own character's equipment: an 8-bit flag, then one record for each of the 14
// slots the message carries (kEquipmentWireSlots, in wire order). A record: u32 item id (0: the
// slot is empty), u16 icon id, u16 layout key, u16 value (kept as the item's count), u32 charges,
// the name (u16 length, then its bytes) and a u32 that nothing reads.
//
// The flag says the own character attacks from range (a bow): the handler keeps it for the cursor
// and the world actions. The inventory window applies the slots while none of its zones shows a
// record being replaced; a record cut short leaves the slots before it updated and the rest as they
// were, and the handler then throws VRKPacketException as the packet readers do.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "Interface/items/ItemMessageIds.h"
#include "Network/VRKPacket.h"
#include "sprites/InventoryItems.h"
#include "sprites/ItemEntry.h"

namespace equipmsg {
// The slots message 19 carries, in wire order (5, 10 and 13 are never sent).
constexpr std::array<int, 14> kEquipmentWireSlots = {0, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 1, 16};
constexpr int kEquipmentSlots = 17;
}  // namespace equipmsg

struct EquipmentSlotRecord {
    uint32_t objectId = 0;  // 0 = slot empty
    uint16_t iconId = 0;
    uint16_t layoutKey = 0;
    uint16_t value = 0;  // kept as the item's 64-bit value
    uint32_t value32 = 0;
    std::string name;
    uint32_t unusedValue = 0;  // nothing reads it
};

EquipmentSlotRecord DecodeEquipmentSlot(VRKPacket& packet);

using EquipmentSlots = ItemSlots;

// Writes one slot record into the slots: creates or refreshes the item, or empties the slot.
void ApplyEquipmentSlot(EquipmentSlots& slots, int slot, const EquipmentSlotRecord& record,
                        CV2Sprite* (*iconFor)(uint16_t) = nullptr);

// Message 19, the read position after the id: the ranged-attack flag of the own character, then the
// equipped items get their records and the inventory's icons.
void HandleEquipment(VRKPacket& packet);

// The items family's table of the equipment message (the items module installs it).
void RegisterEquipmentHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&)));
