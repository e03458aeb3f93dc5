// The test server's side of the inventory: the character's status, gold, carried and equipped
// items after the world entry, and the answers to the inventory's requests. The items change as
// the client asks: drops and junk take from a stack, uses spend a potion or a charge, the mace
// and the sword can be equipped and taken off (the others are refused); a bow is put in the
// character's hands on request (the chat word "bow"), and the equipment message then says that it
// attacks from range. Every inventory request is recorded with its bytes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Network/VRKPacket.h"

namespace testinventory {

// The status (43) with the character's experience and level.
VRKPacket StatusMessage(int64_t experience, uint16_t level);
// Appends the character's values to the enter-game reply (after its clock): level, life, mana, the
// experience where the next level begins, the attribute bases and the gold, as the status and the
// gold message tell them.
void PutEnteringCharacter(VRKPacket& reply, uint16_t level);

class InventoryDesk {
public:
    static constexpr int kSlots = 17;

    struct Item {
        uint16_t type;
        uint32_t id;
        uint16_t layoutKey;
        int64_t quantity;
        int32_t charges;
        uint8_t useKind;
        std::string name;
        uint32_t colour;      // 0x00BBGGRR
        int equipSlot;        // the slot it is worn in; -1: it cannot be worn
        bool ranged = false;  // a weapon that shoots: worn, the character attacks from range
    };
    struct Request {
        uint16_t id;
        std::vector<uint8_t> payload;  // the bytes after the id
        bool operator==(const Request&) const = default;
    };

    InventoryDesk();

    // The status (43) with the character's experience and level, gold (53) and carried items
    // (154) sent after the world entry.
    void AppendEntry(std::vector<VRKPacket>& replies, int64_t experience, uint16_t level) const;
    // Records and answers 12 (drop), 21 (equip), 22 (take off), 23 (use), 43 (status), 59 (a name
    // of the inventory's kind, or of an item it knows), 85 (junk), 122 (information), 154 and 156
    // (the item list) and 155 (use on a target). False, with nothing recorded, for any other
    // request and for a name of another kind that it does not know. The status carries the
    // experience and level given.
    bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies, int64_t experience, uint16_t level);

    const std::vector<Item>& Carried() const { return carried_; }
    const std::optional<Item>& Equipped(int slot) const { return equipped_[size_t(slot)]; }
    const std::vector<Request>& Received() const { return received_; }
    std::vector<uint32_t> CarriedIds() const;

    // The equipment message (19): the ranged-attack flag (set while a bow is worn), the worn items.
    VRKPacket Equipment() const;
    // The bow in the weapon slot (from the bag, or a new one); the weapon worn before goes to the
    // bag. Appends the equipment and the item list; nothing when the bow is worn already.
    void WearBow(std::vector<VRKPacket>& replies);

private:
    VRKPacket ItemList() const;
    VRKPacket Information(uint32_t id) const;
    const Item* Find(uint32_t id) const;
    Item* FindCarried(uint32_t id);
    // Takes up to `quantity` from a carried stack (the stack goes at 0).
    void Take(uint32_t id, int64_t quantity);
    void SpendOne(uint32_t id);

    std::vector<Item> carried_;
    std::array<std::optional<Item>, kSlots> equipped_;
    std::vector<Request> received_;
};

// The type and name of the carried item with the id (what a chest shows once it is stored there);
// false for an id that is not carried.
bool CarriedItem(uint32_t id, uint16_t& type, std::string& name);

}  // namespace testinventory
