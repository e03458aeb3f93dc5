// The carried items and the equipped items of the own character, as the dispatcher keeps them and
// the inventory window shows them.
//
// Both are changed only with the UI lock held (the windows' setters take it), and the carried list
// also under its own lock inside it. A record leaves only after its control left every place that
// shows it: the merge hands each leaving record to the caller before it deletes it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/TemplateList.h"
#include "sprites/ItemEntry.h"

constexpr int kEquippedSlotCount = 17;
using ItemSlots = std::array<std::unique_ptr<ItemEntry>, kEquippedSlotCount>;

// One carried item as the item list message (154) brings it.
struct ArrivingItem {
    uint16_t type = 0;
    uint32_t id = 0;
    uint16_t layoutKey = 0;
    int64_t quantity = 0;
    int32_t charges = 0;
    uint8_t use[3] = {0, 0, 0};
};

// The carried items in server order. The list owns its records: they are deleted by DeleteAll
// and by the merge, never by the controls that show them.
class InventoryItemList : public TemplateList<ItemEntry> {
public:
    static InventoryItemList& Instance();
    InventoryItemList() = default;
    ~InventoryItemList();

    // Deletes every record (each handed to `leaving` first).
    void DeleteAll(const std::function<void(ItemEntry*)>& leaving = {});
    // The first record with the id, or null (under the list's lock).
    ItemEntry* FindById(uint32_t id);
    // Inserts the record before the first one and leaves the cursor on it.
    void AddToHead(ItemEntry* item);
    // A snapshot of the records in list order (under the list's lock).
    std::vector<ItemEntry*> Items();
};

// What the merge needs from its caller.
struct InventoryMergeHooks {
    // The picture of an item type; may be null.
    std::function<CV2Sprite*(uint16_t type)> iconFor;
    // A record that keeps its control and took new values (its label is to be refreshed).
    std::function<void(ItemEntry*)> updated;
    // A record about to be deleted: its control must leave the grid, the zones and the drag.
    std::function<void(ItemEntry*)> leaving;
};

// Merges the arriving items into the list under its lock:
// - a placeholder (id 0, with a control) of the same layout key as an arriving item that is not
//   in the list takes that item's id and, when it differs, its type and picture;
// - records whose id arrives take its quantity, charges and use bytes;
// - the other records leave and are deleted;
// - arriving items not yet held are appended with an empty name.
// Arriving items with id 0 are ignored; of repeated ids the first counts. Gives the ids of the
// records whose name is still empty, in list order.
std::vector<uint32_t> MergeInventory(InventoryItemList& list, const std::vector<ArrivingItem>& items,
                                     const InventoryMergeHooks& hooks);

// The 17 equipped items by slot (null: empty slot).
class EquippedItems {
public:
    static EquippedItems& Instance();
    ItemSlots& Slots() { return slots_; }
    ItemEntry* Get(int slot) const {
        return slot >= 0 && slot < kEquippedSlotCount ? slots_[static_cast<size_t>(slot)].get() : nullptr;
    }

private:
    ItemSlots slots_;
};
