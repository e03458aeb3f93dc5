#include "Interface/items/SavedGridLayout.h"

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "ui/ItemUI.h"

namespace gridlayout {

size_t Restore(SaveGame& save, const SavedList& list, GridUI& grid, InventoryItemList& items,
               const std::function<CV2Sprite*(uint16_t type)>& iconFor) {
    std::vector<uint16_t> placedKeys;
    size_t placed = 0;
    const size_t count = (save.*list.count)();
    for (size_t i = 0; i < count; ++i) {
        const std::optional<GridLayoutRecord> r = (save.*list.get)(i);
        // The file is outside input: cells outside the grid or past the last row kept are dropped.
        if (!r || r->layoutKey > 0xFFFF || r->itemType > 0xFFFF) continue;
        if (r->column < 0 || r->column >= grid.ColumnCount() || r->row < 0 || r->row >= kMaxSavedRow) continue;
        const auto key = static_cast<uint16_t>(r->layoutKey);
        if (std::find(placedKeys.begin(), placedKeys.end(), key) != placedKeys.end()) continue;
        auto item = std::make_unique<ItemEntry>();
        item->layoutKey = key;
        item->iconId = static_cast<uint16_t>(r->itemType);
        item->icon = iconFor ? iconFor(item->iconId) : nullptr;
        auto control = std::make_unique<ItemUI>();
        control->SetItem(item.get());
        control->SetIconFromItem();
        if (!grid.PlaceItemAt({r->column, r->row}, control.get())) continue;
        item->control = control.release();
        placedKeys.push_back(key);
        items.AddToTail(item.release());
        ++placed;
    }
    return placed;
}

void Store(SaveGame& save, const SavedList& list, const GridUI& grid) {
    std::list<GridPlacement> placements;
    grid.CopyItemsTo(placements);
    for (const GridPlacement& p : placements) {
        auto* control = dynamic_cast<ItemUI*>(p.item);
        const ItemEntry* item = control ? control->GetItem() : nullptr;
        if (!item) continue;
        (save.*list.add)({item->layoutKey, item->iconId, p.column, p.row});
    }
}

}  // namespace gridlayout
