#include "tools/testserver/Inventory.h"

#include <string>

namespace testinventory {
namespace {

struct Carried {
    uint16_t type;
    uint32_t id;
    uint16_t layoutKey;
    int64_t quantity;
    int32_t charges;
    uint8_t useKind;
    const char* name;
    uint32_t colour;  // 0x00BBGGRR
};

// Type 120 has its own picture in the stand-in data; the others show the default one.
const Carried kCarried[] = {
    {120, 6001, 40001, 1, 0, 30, "Spiked Mace", 0x00FFFFFF},
    {241, 6002, 40623, 12, 0, 5, "Healing Potion", 0x0000FF00},
    {240, 6003, 40004, 3, 0, 5, "Mana Potion", 0x00FF8000},
    {130, 6004, 40100, 1, 5, 0, "Rope", 0x00C0C0C0},
    // Carries a picture (the item picture files): a double click shows it.
    {12, 6005, 40200, 1, 0, 30, "Faded Portrait", 0x0080E0FF},
};
constexpr uint32_t kSwordId = 5001;

VRKPacket Message(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    return p;
}

void PutString16(VRKPacket& p, const std::string& text) {
    p.Put16(static_cast<uint16_t>(text.size()));
    p.PutBytes(text);
}

}  // namespace

VRKPacket StatusMessage(int64_t experience) {
    VRKPacket p = Message(43);
    p.Put32(180).Put32(200).Put16(90).Put16(100);
    p.Put32(static_cast<uint32_t>(uint64_t(experience) >> 32)).Put32(static_cast<uint32_t>(experience));
    p.Put16(34).Put16(30);
    const uint16_t current[7] = {18, 14, 12, 10, 16, 9, 11};
    const uint16_t base[7] = {16, 14, 13, 10, 16, 9, 11};
    for (uint16_t v : current) p.Put16(v);
    p.Put16(5);  // attribute points to spend
    for (uint16_t v : base) p.Put16(v);
    p.Put16(5).Put16(0).Put16(42).Put16(150).Put16(0).Put16(200).Put16(100).Put16(0).Put16(0).Put32(0).Put32(0);
    return p;
}

namespace {

VRKPacket ItemList() {
    VRKPacket p = Message(154);
    p.Put16(static_cast<uint16_t>(std::size(kCarried)));
    for (const Carried& c : kCarried) {
        p.Put16(c.type).Put32(c.id).Put16(c.layoutKey).Put64(static_cast<uint64_t>(c.quantity));
        p.Put32(static_cast<uint32_t>(c.charges)).Put8(c.useKind).Put8(0).Put8(0);
    }
    // The payload goes enciphered; the cipher is its own inverse.
    p.DecryptPayload();
    return p;
}

VRKPacket Information(uint32_t id) {
    VRKPacket p = Message(122);
    const bool sword = id == kSwordId || id == 6001;
    const Carried* item = nullptr;
    for (const Carried& c : kCarried)
        if (c.id == id) item = &c;
    if (!sword && !item) {
        p.Put8(1);  // nothing known about it
        return p;
    }
    p.Put8(0);
    PutString16(p, sword && !item ? "Short Sword" : item->name);
    p.Put32(sword && !item ? 0x00FFFFFF : item->colour);
    // second value, plain requirement, flag, bonus base A and B, requirement 2
    p.Put16(0).Put16(sword ? 3 : 0).Put8(0).Put16(sword ? 2 : 0).Put16(0).Put16(sword ? 15 : 0);
    // damage minimum, maximum, attack delay, skill requirement, requirements 1, 3, 4, 5
    p.Put32(sword ? 6 : 0).Put32(sword ? 11 : 0).Put32(sword ? 1200 : 0);
    p.Put16(0).Put16(sword ? 12 : 0).Put16(0).Put16(0).Put16(0);
    if (sword) {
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

}  // namespace

void AppendInventory(std::vector<VRKPacket>& replies, int64_t experience) {
    replies.push_back(StatusMessage(experience));
    VRKPacket gold = Message(53);
    gold.Put64(1234567);
    replies.push_back(std::move(gold));
    replies.push_back(ItemList());
}

bool Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies, int64_t experience) {
    switch (id) {
        case 154:
        case 156:
            replies.push_back(ItemList());
            return true;
        case 43:
            replies.push_back(StatusMessage(experience));
            return true;
        case 59: {  // kind, id: the name and its colour
            const uint8_t kind = request.Get8();
            const uint32_t item = request.Get32();
            for (const Carried& c : kCarried) {
                if (c.id != item) continue;
                VRKPacket r = Message(59);
                r.Put8(kind).Put32(item);
                PutString16(r, c.name);
                r.Put32(c.colour);
                replies.push_back(std::move(r));
            }
            return true;
        }
        case 122:
            replies.push_back(Information(request.Get32()));
            return true;
        default:
            return false;
    }
}

std::vector<uint32_t> CarriedIds() {
    std::vector<uint32_t> ids;
    for (const Carried& c : kCarried) ids.push_back(c.id);
    return ids;
}

bool CarriedItem(uint32_t id, uint16_t& type, std::string& name) {
    for (const Carried& c : kCarried) {
        if (c.id != id) continue;
        type = c.type;
        name = c.name;
        return true;
    }
    return false;
}

}  // namespace testinventory
