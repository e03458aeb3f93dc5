#include "tools/testserver/ListChests.h"

#include <algorithm>

#include "tools/testserver/Inventory.h"
#include "tools/testserver/MessageWriting.h"

namespace testlistchests {
namespace {

constexpr uint16_t kWeight = 42, kWeightMax = 150;  // as the status message says
constexpr uint16_t kInformation = 122;
constexpr uint16_t kGoldType = 161;
// The list form's categories of the stacks below: each is listed under the tab of its kind (a
// weapon under the right hand's slot, 8, a body armour under the body's, 0).
constexpr uint32_t kArmour = 0, kWeapons = 8, kPotions = 6, kJewellery = 14, kMisc = 7, kOther = 65535;
// A category without a tab: found only by a search.
constexpr uint32_t kUntabbed = 11;

using testserver::Message;

}  // namespace

ListChestKeeper::ListChestKeeper() {
    chests_ = {
        {220,
         221,
         107,
         108,
         222,
         120,
         {{"Healing Potion", 241, 8001, 5, kPotions},
          {"Spiked Mace", 120, 8002, 1, kWeapons},
          {"\xC9p\xE9"
           "e longue",
           121, 8003, 1, kWeapons},
          {"Ring of Fire", 130, 8004, 1, kJewellery},
          {"Earring", 131, 8005, 2, kUntabbed},
          {"Gold", kGoldType, 8006, 1234567, kOther},
          {"Rope", 130, 8007, 3, kMisc},
          {"Leather Jerkin", 130, 8008, 1, kArmour}}},
        {308,
         309,
         304,
         305,
         310,
         120,
         {{"Mana Potion", 240, 8101, 8, kPotions}, {"Gold", kGoldType, 8102, 5000, kOther}}},
        {225,
         223,
         137,
         138,
         224,
         240,
         {{"Guild Banner", 130, 8201, 1, kMisc},
          {"Healing Potion", 241, 8202, 20, kPotions},
          {"Guild Mace", 120, 8203, 1, kWeapons}}},
    };
}

VRKPacket ListChestKeeper::Contents(const Chest& chest) const {
    VRKPacket p = Message(chest.contents);
    p.Put16(kWeight).Put16(kWeightMax);
    p.Put32(static_cast<uint32_t>(chest.stacks.size())).Put32(static_cast<uint32_t>(chest.capacity));
    p.Put16(static_cast<uint16_t>(chest.stacks.size()));
    for (const Stack& s : chest.stacks) {
        p.Put16(static_cast<uint16_t>(s.name.size())).PutBytes(s.name);
        p.Put16(s.type).Put32(s.id).Put16(static_cast<uint16_t>(s.id)).Put64(static_cast<uint64_t>(s.quantity));
        p.Put32(0).Put32(s.category);
    }
    return p;
}

void ListChestKeeper::Open(int chest, std::vector<VRKPacket>& replies) {
    open_ = chest;
    replies.push_back(Message(chests_[size_t(chest)].toggle));
    replies.push_back(Contents(chests_[size_t(chest)]));
}

void ListChestKeeper::AppendOpening(std::vector<VRKPacket>& replies) {
    Open(0, replies);
    replies.push_back(Contents(chests_[2]));
}

bool ListChestKeeper::OpenBySaying(const std::string& line, std::vector<VRKPacket>& replies) {
    if (line == "list chest")
        AppendOpening(replies);
    else if (line == "account list chest")
        Open(1, replies);
    else if (line == "guild list chest")
        Open(2, replies);
    else if (line == "close chests") {
        for (const Chest& chest : chests_) replies.push_back(Message(chest.hide));
        Close();
    } else
        return false;
    return true;
}

bool ListChestKeeper::Answer(uint16_t id, VRKPacket& request, std::vector<VRKPacket>& replies) {
    if (open_ < 0) return false;
    if (id == kInformation) {
        received_.push_back(id);
        return false;  // the inventory's side answers with the item's information
    }
    Chest& chest = chests_[size_t(open_)];
    if (id != chest.put && id != chest.take) return false;
    received_.push_back(id);
    const uint32_t item = request.Get32();
    const auto quantity = static_cast<int64_t>(request.Get64());
    if (quantity <= 0) return true;
    auto found = std::find_if(chest.stacks.begin(), chest.stacks.end(), [&](const Stack& s) { return s.id == item; });
    if (id == chest.put) {
        if (found != chest.stacks.end())
            found->quantity += quantity;
        else {
            // A carried item keeps its type and name.
            Stack stack{"Stored Item", 100, item, quantity, kOther};
            testinventory::CarriedItem(item, stack.type, stack.name);
            chest.stacks.push_back(stack);
        }
    } else if (found != chest.stacks.end()) {
        found->quantity -= std::min(quantity, found->quantity);
        if (found->quantity == 0) chest.stacks.erase(found);
    }
    replies.push_back(Contents(chest));
    return true;
}

}  // namespace testlistchests
