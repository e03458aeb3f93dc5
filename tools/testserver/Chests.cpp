#include "tools/testserver/Chests.h"

#include <algorithm>

#include "tools/testserver/Inventory.h"
#include "tools/testserver/MessageWriting.h"

namespace testchests {
namespace {

constexpr uint16_t kWeight = 42, kWeightMax = 150;  // as the status message says
constexpr uint32_t kNameColour = 0x00FFFFFF;

using testserver::Message;

VRKPacket Name(uint8_t kind, uint32_t id, const std::string& name) {
    VRKPacket r = Message(59);
    r.Put8(kind).Put32(id).Put16(static_cast<uint16_t>(name.size()));
    r.PutBytes(name);
    r.Put32(kNameColour);
    return r;
}

// A stack put into a chest that held none of it: a carried item keeps its type, name and layout key.
ChestKeeper::Stack NewStack(uint32_t item, int64_t quantity) {
    ChestKeeper::Stack s{100, item, static_cast<uint16_t>(item), quantity, "Stored Item"};
    testinventory::CarriedItem(item, s.type, s.name);
    return s;
}

}  // namespace

ChestKeeper::ChestKeeper() : weight_(kWeight) {
    chests_ = {
        {106,
         107,
         108,
         109,
         110,
         1,
         84,
         {{241, 7001, 40623, 5, "Healing Potion"},
          {120, 7002, 40001, 1, "Spiked Mace"},
          {130, 7003, 40100, 2, "Rope"}}},
        {303, 304, 305, 306, 307, 6, 84, {{240, 7101, 40004, 8, "Mana Potion"}}},
        {136,
         137,
         138,
         134,
         135,
         4,
         168,
         {{120, 7201, 40001, 1, "Guild Mace"}, {241, 7202, 40623, 20, "Healing Potion"}}},
    };
}

VRKPacket ChestKeeper::Contents(const Chest& chest) const {
    VRKPacket p = Message(chest.contents);
    p.Put16(weight_).Put16(kWeightMax);
    p.Put32(static_cast<uint32_t>(chest.stacks.size())).Put32(static_cast<uint32_t>(chest.capacity));
    p.Put16(static_cast<uint16_t>(chest.stacks.size()));
    for (const Stack& s : chest.stacks)
        p.Put16(s.type).Put32(s.id).Put16(s.layoutKey).Put64(static_cast<uint64_t>(s.quantity)).Put32(0);
    return p;
}

bool ChestKeeper::OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies) const {
    if (line == "close chests") {
        for (const Chest& chest : chests_) replies.push_back(Message(chest.close));
        return true;
    }
    const Chest* chest = line == "account chest" ? &chests_[1] : line == "guild chest" ? &chests_[2] : nullptr;
    if (!chest) return false;
    replies.push_back(Message(chest->toggle));
    replies.push_back(Contents(*chest));
    return true;
}

void ChestKeeper::AppendOpening(std::vector<VRKPacket>& replies) const {
    replies.push_back(Message(chests_[0].toggle));
    replies.push_back(Contents(chests_[0]));
    replies.push_back(Contents(chests_[2]));
    const Stack& first = chests_[0].stacks.front();
    replies.push_back(Name(chests_[0].nameKind, first.id, first.name));
}

bool ChestKeeper::Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (id == 154) {
        received_.push_back(id);
        return false;  // the inventory answers with the carried items
    }
    if (id == 59) {
        const size_t at = request.Position();
        const uint8_t kind = request.Get8();
        const uint32_t item = request.Get32();
        for (const Chest& chest : chests_) {
            if (chest.nameKind != kind) continue;
            received_.push_back(id);
            auto found =
                std::find_if(chest.stacks.begin(), chest.stacks.end(), [&](const Stack& s) { return s.id == item; });
            replies.push_back(Name(kind, item, found != chest.stacks.end() ? found->name : "Stored Item"));
            return true;
        }
        request.SetPosition(at);
        return false;
    }
    for (Chest& chest : chests_) {
        if (id != chest.put && id != chest.take) continue;
        received_.push_back(id);
        const uint32_t item = request.Get32();
        const auto quantity = static_cast<int64_t>(request.Get64());
        if (quantity <= 0) return true;
        auto found =
            std::find_if(chest.stacks.begin(), chest.stacks.end(), [&](const Stack& s) { return s.id == item; });
        int64_t moved = quantity;
        if (id == chest.put) {
            if (found != chest.stacks.end())
                found->quantity += quantity;
            else
                chest.stacks.push_back(NewStack(item, quantity));
        } else if (found != chest.stacks.end()) {
            moved = std::min(quantity, found->quantity);
            found->quantity -= moved;
            if (found->quantity == 0) chest.stacks.erase(found);
        } else {
            moved = 0;
        }
        // One unit of weight per item, kept between nothing and the limit.
        const int64_t weight = id == chest.put ? int64_t(weight_) - moved : int64_t(weight_) + moved;
        weight_ = static_cast<uint16_t>(std::clamp<int64_t>(weight, 0, kWeightMax));
        replies.push_back(Contents(chest));
        VRKPacket carried = Message(92);
        carried.Put32(weight_).Put32(kWeightMax);
        replies.push_back(std::move(carried));
        return true;
    }
    return false;
}

}  // namespace testchests
