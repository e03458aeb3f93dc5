#include "sprites/InventoryItems.h"

#include <deque>
#include <unordered_map>
#include <unordered_set>

InventoryItemList& InventoryItemList::Instance() {
    static InventoryItemList list;
    return list;
}

InventoryItemList::~InventoryItemList() { DeleteAll(); }

void InventoryItemList::DeleteAll(const std::function<void(ItemEntry*)>& leaving) {
    Lock();
    std::vector<ItemEntry*> items = Items();
    RemoveAll();
    Unlock();
    for (ItemEntry* item : items) {
        if (leaving) leaving(item);
        delete item;
    }
}

ItemEntry* InventoryItemList::FindById(uint32_t id) {
    Lock();
    ItemEntry* found = nullptr;
    {
        TemplateListWalk<ItemEntry> walk(*this);
        Reset();
        while (MoveNext()) {
            ItemEntry* item = GetObject();
            if (item && item->objectId == id) {
                found = item;
                break;
            }
        }
    }
    Unlock();
    return found;
}

void InventoryItemList::AddToHead(ItemEntry* item) {
    if (!item) return;
    Lock();
    std::vector<ItemEntry*> items = Items();
    RemoveAll();
    AddToTail(item);
    for (ItemEntry* other : items) AddToTail(other);
    Reset();
    Unlock();
}

std::vector<ItemEntry*> InventoryItemList::Items() {
    std::vector<ItemEntry*> out;
    Lock();
    out.reserve(static_cast<size_t>(GetCount()));
    {
        TemplateListWalk<ItemEntry> walk(*this);
        Reset();
        while (MoveNext())
            if (ItemEntry* item = GetObject()) out.push_back(item);
    }
    Unlock();
    return out;
}

std::vector<uint32_t> MergeInventory(InventoryItemList& list, const std::vector<ArrivingItem>& items,
                                     const InventoryMergeHooks& hooks) {
    list.Lock();
    std::vector<ItemEntry*> held = list.Items();
    std::unordered_map<uint32_t, ItemEntry*> byId;
    byId.reserve(held.size() + items.size());
    for (ItemEntry* e : held)
        if (e->objectId != 0) byId.emplace(e->objectId, e);

    // Placeholders of the saved layout, by layout key, in list order.
    std::unordered_map<uint16_t, std::deque<ItemEntry*>> placeholders;
    for (ItemEntry* e : held)
        if (e->objectId == 0 && e->control) placeholders[e->layoutKey].push_back(e);

    std::unordered_set<uint32_t> arriving;
    arriving.reserve(items.size());
    std::vector<const ArrivingItem*> fresh;
    for (const ArrivingItem& a : items) {
        if (a.id == 0 || !arriving.insert(a.id).second) continue;
        auto found = byId.find(a.id);
        ItemEntry* e = found != byId.end() ? found->second : nullptr;
        if (!e) {
            // The first placeholder of the key in list order takes the item.
            ItemEntry* claim = nullptr;
            auto waiting = placeholders.find(a.layoutKey);
            if (waiting != placeholders.end() && !waiting->second.empty()) {
                claim = waiting->second.front();
                waiting->second.pop_front();
            }
            if (claim) {
                claim->objectId = a.id;
                if (claim->iconId != a.type) {
                    claim->iconId = a.type;
                    claim->icon = hooks.iconFor ? hooks.iconFor(a.type) : nullptr;
                }
                byId.emplace(a.id, claim);
                e = claim;
            }
        }
        if (!e) {
            fresh.push_back(&a);
            continue;
        }
        e->count = a.quantity;
        e->charges = a.charges;
        for (int i = 0; i < 3; ++i) e->state[i] = a.use[i];
        if (e->control && hooks.updated) hooks.updated(e);
    }

    // Records that did not arrive leave; the survivors keep their order.
    std::vector<ItemEntry*> leaving;
    list.RemoveAll();
    for (ItemEntry* e : held) {
        if (e->objectId != 0 && arriving.count(e->objectId))
            list.AddToTail(e);
        else
            leaving.push_back(e);
    }
    for (const ArrivingItem* a : fresh) {
        auto* e = new ItemEntry;
        e->objectId = a->id;
        e->iconId = a->type;
        e->layoutKey = a->layoutKey;
        e->count = a->quantity;
        e->charges = a->charges;
        for (int i = 0; i < 3; ++i) e->state[i] = a->use[i];
        e->unusedValue = 0xFFFFFFFFu;
        e->icon = hooks.iconFor ? hooks.iconFor(a->type) : nullptr;
        list.AddToTail(e);
    }
    std::vector<uint32_t> unnamed;
    for (ItemEntry* e : list.Items())
        if (e->name.empty()) unnamed.push_back(e->objectId);
    list.Reset();
    list.Unlock();
    for (ItemEntry* e : leaving) {
        if (hooks.leaving) hooks.leaving(e);
        delete e;
    }
    return unnamed;
}

EquippedItems& EquippedItems::Instance() {
    static EquippedItems items;
    return items;
}
