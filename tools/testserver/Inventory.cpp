#include "tools/testserver/Inventory.h"

#include <algorithm>

#include "tools/testserver/MessageWriting.h"

namespace testinventory {
namespace {

// The equipment message's slot order (slots 5, 10 and 13 are not sent).
constexpr int kWireSlots[14] = {0, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 1, 16};
constexpr int kWeaponSlot = 0;
constexpr uint32_t kBowId = 5003;

// Type 120 has its own picture in the stand-in data; the others show the default one.
InventoryDesk::Item MakeItem(uint16_t type, uint32_t id, uint16_t key, int64_t quantity, int32_t charges,
                             uint8_t useKind, const char* name, uint32_t colour, int equipSlot = -1) {
    return {type, id, key, quantity, charges, useKind, name, colour, equipSlot};
}

using testserver::Message;
using testserver::PutString16;

std::vector<uint8_t> Payload(const VRKPacket& request) {
    const std::vector<uint8_t>& bytes = request.Bytes();
    return bytes.size() > 2 ? std::vector<uint8_t>(bytes.begin() + 2, bytes.end()) : std::vector<uint8_t>();
}

}  // namespace

// The character's life, mana, attribute bases and gold: the status (43), the gold (53) and the
// enter-game reply tell the same.
constexpr uint32_t kLife = 180, kLifeMax = 200;
constexpr uint16_t kMana = 90, kManaMax = 100;
constexpr uint16_t kAttributeBase[7] = {16, 14, 13, 10, 16, 9, 11};
constexpr int64_t kGold = 1234567;

void PutEnteringCharacter(VRKPacket& reply, uint16_t level) {
    reply.Put16(level).Put32(kLife).Put32(kLifeMax).Put16(kMana).Put16(kManaMax);
    const int64_t next = int64_t(level) * level * 1000;  // where the next level begins
    reply.Put32(static_cast<uint32_t>(uint64_t(next) >> 32)).Put32(static_cast<uint32_t>(next));
    for (uint16_t v : kAttributeBase) reply.Put16(v);
    reply.Put64(uint64_t(kGold));
}

VRKPacket StatusMessage(int64_t experience, uint16_t level) {
    VRKPacket p = Message(43);
    p.Put32(kLife).Put32(kLifeMax).Put16(kMana).Put16(kManaMax);
    p.Put32(static_cast<uint32_t>(uint64_t(experience) >> 32)).Put32(static_cast<uint32_t>(experience));
    p.Put16(34).Put16(30);
    const uint16_t current[7] = {18, 14, 12, 10, 16, 9, 11};
    for (uint16_t v : current) p.Put16(v);
    p.Put16(5);  // attribute points to spend
    for (uint16_t v : kAttributeBase) p.Put16(v);
    p.Put16(level).Put16(0).Put16(42).Put16(150).Put16(0).Put16(200).Put16(100).Put16(0).Put16(0).Put32(0).Put32(0);
    return p;
}

InventoryDesk::InventoryDesk() {
    carried_ = {
        MakeItem(120, 6001, 40001, 1, 0, 30, "Spiked Mace", 0x00FFFFFF, kWeaponSlot),
        MakeItem(241, 6002, 40623, 12, 0, 5, "Healing Potion", 0x0000FF00),
        MakeItem(240, 6003, 40004, 3, 0, 5, "Mana Potion", 0x00FF8000),
        // Used on a target: a charge goes with each use.
        MakeItem(130, 6004, 40100, 1, 5, 0, "Rope", 0x00C0C0C0),
        // Carries a picture (the item picture files): a double click shows it.
        MakeItem(12, 6005, 40200, 1, 0, 30, "Faded Portrait", 0x0080E0FF),
    };
    equipped_[kWeaponSlot] = MakeItem(120, 5001, 40002, 1, 0, 30, "Short Sword", 0x00FFFFFF, kWeaponSlot);
}

std::vector<uint32_t> InventoryDesk::CarriedIds() const {
    std::vector<uint32_t> ids;
    for (const Item& c : carried_) ids.push_back(c.id);
    return ids;
}

const InventoryDesk::Item* InventoryDesk::Find(uint32_t id) const {
    for (const Item& c : carried_)
        if (c.id == id) return &c;
    for (const auto& e : equipped_)
        if (e && e->id == id) return &*e;
    return nullptr;
}

InventoryDesk::Item* InventoryDesk::FindCarried(uint32_t id) {
    for (Item& c : carried_)
        if (c.id == id) return &c;
    return nullptr;
}

void InventoryDesk::Take(uint32_t id, int64_t quantity) {
    Item* item = FindCarried(id);
    if (!item || quantity < 1) return;
    item->quantity -= std::min(quantity, item->quantity);
    if (item->quantity <= 0) std::erase_if(carried_, [id](const Item& c) { return c.id == id; });
}

void InventoryDesk::SpendOne(uint32_t id) {
    Item* item = FindCarried(id);
    if (!item) return;
    if (item->charges > 0)
        --item->charges;
    else if (item->useKind < 20)
        Take(id, 1);
}

VRKPacket InventoryDesk::ItemList() const {
    VRKPacket p = Message(154);
    p.Put16(static_cast<uint16_t>(carried_.size()));
    for (const Item& c : carried_) {
        p.Put16(c.type).Put32(c.id).Put16(c.layoutKey).Put64(static_cast<uint64_t>(c.quantity));
        p.Put32(static_cast<uint32_t>(c.charges)).Put8(c.useKind).Put8(0).Put8(0);
    }
    // The payload goes enciphered; the cipher is its own inverse.
    p.DecryptPayload();
    return p;
}

VRKPacket InventoryDesk::Equipment() const {
    VRKPacket p = Message(19);
    const std::optional<Item>& weapon = equipped_[kWeaponSlot];
    p.Put8(weapon && weapon->ranged ? 1 : 0);
    for (int slot : kWireSlots) {
        const std::optional<Item>& e = equipped_[size_t(slot)];
        p.Put32(e ? e->id : 0).Put16(e ? e->type : 0).Put16(e ? e->layoutKey : 0);
        p.Put16(e ? static_cast<uint16_t>(e->quantity) : 0).Put32(e ? static_cast<uint32_t>(e->charges) : 0);
        PutString16(p, e ? e->name : "");
        p.Put32(0);
    }
    return p;
}

void InventoryDesk::WearBow(std::vector<VRKPacket>& replies) {
    std::optional<Item>& slot = equipped_[kWeaponSlot];
    if (slot && slot->id == kBowId) return;
    Item bow = MakeItem(120, kBowId, 40003, 1, 0, 30, "Hunting Bow", 0x00FFFFFF, kWeaponSlot);
    bow.ranged = true;
    std::erase_if(carried_, [](const Item& c) { return c.id == kBowId; });
    if (slot) carried_.push_back(*slot);
    slot = bow;
    replies.push_back(Equipment());
    replies.push_back(ItemList());
}

VRKPacket InventoryDesk::Information(uint32_t id) const {
    VRKPacket p = Message(122);
    const Item* item = Find(id);
    if (!item) {
        p.Put8(1);  // nothing known about it
        return p;
    }
    const bool weapon = item->equipSlot == kWeaponSlot;
    p.Put8(0);
    PutString16(p, item->name);
    p.Put32(item->colour);
    // second value, plain requirement, flag, bonus base A and B, requirement 2
    p.Put16(0).Put16(weapon ? 3 : 0).Put8(0).Put16(weapon ? 2 : 0).Put16(0).Put16(weapon ? 15 : 0);
    // damage minimum, maximum, attack delay, skill requirement, requirements 1, 3, 4, 5
    p.Put32(weapon ? 6 : 0).Put32(weapon ? 11 : 0).Put32(weapon ? 1200 : 0);
    p.Put16(0).Put16(weapon ? 12 : 0).Put16(0).Put16(0).Put16(0);
    if (weapon) {
        p.Put16(3);
        p.Put8(20).Put32(0).Put32(1);
        p.Put8(12).Put32(0).Put32(4);
        p.Put8(3).Put32(0).Put32(static_cast<uint32_t>(-1));
    } else {
        p.Put16(1);
        p.Put8(1).Put32(0).Put32(item->quantity > 1 ? 5 : 2);
    }
    return p;
}

void InventoryDesk::AppendEntry(std::vector<VRKPacket>& replies, int64_t experience, uint16_t level) const {
    replies.push_back(StatusMessage(experience, level));
    VRKPacket gold = Message(53);
    gold.Put64(uint64_t(kGold));
    replies.push_back(std::move(gold));
    replies.push_back(ItemList());
}

bool InventoryDesk::Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies, int64_t experience,
                           uint16_t level) {
    switch (id) {
        case 12:
        case 21:
        case 22:
        case 23:
        case 43:
        case 59:
        case 85:
        case 122:
        case 154:
        case 155:
        case 156: break;
        default: return false;
    }
    received_.push_back({id, Payload(request)});
    switch (id) {
        case 154:
        case 156: replies.push_back(ItemList()); break;
        case 43: replies.push_back(StatusMessage(experience, level)); break;
        case 59: {  // kind, id: the name and its colour
            const uint8_t kind = request.Get8();
            const uint32_t itemId = request.Get32();
            if (const Item* item = Find(itemId)) {
                VRKPacket r = Message(59);
                r.Put8(kind).Put32(itemId);
                PutString16(r, item->name);
                r.Put32(item->colour);
                replies.push_back(std::move(r));
            }
            break;
        }
        case 122: replies.push_back(Information(request.Get32())); break;
        case 12: {  // item id, quantity, the place it falls
            const uint32_t itemId = request.Get32();
            Take(itemId, static_cast<int64_t>(request.Get64()));
            replies.push_back(ItemList());
            break;
        }
        case 85: {  // item id, quantity
            const uint32_t itemId = request.Get32();
            Take(itemId, static_cast<int64_t>(request.Get64()));
            replies.push_back(ItemList());
            break;
        }
        case 23: {  // 0, 0, item id: a potion is drunk; a plain use changes nothing
            request.Get16();
            request.Get16();
            const uint32_t itemId = request.Get32();
            if (const Item* item = FindCarried(itemId); item && item->useKind < 20) SpendOne(itemId);
            replies.push_back(ItemList());
            break;
        }
        case 155: {  // x, y, item id, target id, two use parameters
            request.Get16();
            request.Get16();
            SpendOne(request.Get32());
            replies.push_back(ItemList());
            break;
        }
        case 21: {  // item id: worn when it can be, the worn one goes to the bag
            const uint32_t itemId = request.Get32();
            Item* item = FindCarried(itemId);
            if (item && item->equipSlot >= 0) {
                std::optional<Item>& slot = equipped_[size_t(item->equipSlot)];
                const Item wearing = *item;
                std::erase_if(carried_, [itemId](const Item& c) { return c.id == itemId; });
                if (slot) carried_.push_back(*slot);
                slot = wearing;
                replies.push_back(Equipment());
            }
            replies.push_back(ItemList());
            break;
        }
        case 22: {  // slot: the worn item goes to the bag
            const uint8_t slot = request.Get8();
            if (slot < kSlots && equipped_[slot]) {
                carried_.push_back(*equipped_[slot]);
                equipped_[slot].reset();
            }
            replies.push_back(Equipment());
            replies.push_back(ItemList());
            break;
        }
        default: break;
    }
    return true;
}

bool CarriedItem(uint32_t id, uint16_t& type, std::string& name) {
    // Types and names never change at the desk, so the items it starts with answer for all.
    static const InventoryDesk initial;
    for (const InventoryDesk::Item& c : initial.Carried()) {
        if (c.id != id) continue;
        type = c.type;
        name = c.name;
        return true;
    }
    return false;
}

}  // namespace testinventory
