// Arbitrary bytes as the bodies of the item list, status, name and item-information messages
// (the first byte picks the message). A short body must throw VRKPacketException; the item list
// is then merged into a list that already holds placeholders and items, which must end with
// unique non-zero ids and every record either named or reported unnamed.
#include <cstddef>
#include <cstdint>
#include <set>

#include "Interface/items/InventoryMessages.h"

namespace {
void MergeInto(const std::vector<ArrivingItem>& items) {
    InventoryItemList list;
    for (uint16_t key = 1; key <= 3; ++key) {
        auto* placeholder = new ItemEntry;
        placeholder->layoutKey = key;
        placeholder->control = reinterpret_cast<ItemUI*>(uintptr_t(8));  // never touched
        list.AddToTail(placeholder);
    }
    auto* held = new ItemEntry;
    held->objectId = 7;
    held->name = "held";
    list.AddToTail(held);
    InventoryMergeHooks hooks;
    hooks.leaving = [](ItemEntry* e) { e->control = nullptr; };
    const std::vector<uint32_t> unnamed = MergeInventory(list, items, hooks);
    std::set<uint32_t> ids;
    size_t empty = 0;
    for (ItemEntry* e : list.Items()) {
        if (e->objectId == 0 || !ids.insert(e->objectId).second) __builtin_trap();
        if (e->name.empty()) ++empty;
        e->control = nullptr;
    }
    if (empty != unnamed.size()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    VRKPacket packet(data + 1, size - 1);
    try {
        switch (data[0] % 4) {
            case 0: MergeInto(DecodeItemList(packet)); break;
            case 1: DecodeStatus(packet); break;
            case 2: DecodeItemName(packet); break;
            default: {
                const ItemInfoData d = DecodeItemInfo(packet);
                for (size_t i = 1; i < d.bonuses.size(); ++i)
                    if (d.bonuses[i - 1].kind < d.bonuses[i].kind) __builtin_trap();
            }
        }
    } catch (const VRKPacketException&) {
    }
    return 0;
}
