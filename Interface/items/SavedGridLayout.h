// The remembered cells of the item grids: each grid window keeps one list of the character's
// "Grids.bin" (inventory, personal chest, account chest, guild chest), stores one record per item
// of its grid when the character is saved, and puts placeholder items (id 0) at the remembered
// cells when the character is loaded, so that items keep their places from one game to the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/SaveGame.h"
#include "sprites/InventoryItems.h"
#include "ui/GridUI.h"

namespace gridlayout {

// Saved cells at or below this row are not restored: the grid never grows without limit.
constexpr int32_t kMaxSavedRow = 1000;

// One list of the grid file.
struct SavedList {
    size_t (SaveGame::*count)() const;
    std::optional<GridLayoutRecord> (SaveGame::*get)(size_t) const;
    void (SaveGame::*add)(const GridLayoutRecord&);
};
constexpr SavedList InventoryList() {
    return {&SaveGame::InventoryGridRecordCount, &SaveGame::GetInventoryGridRecord, &SaveGame::AddInventoryGridRecord};
}
constexpr SavedList ChestList() {
    return {&SaveGame::ChestGridRecordCount, &SaveGame::GetChestGridRecord, &SaveGame::AddChestGridRecord};
}
constexpr SavedList AccountChestList() {
    return {&SaveGame::AccountChestGridRecordCount, &SaveGame::GetAccountChestGridRecord,
            &SaveGame::AddAccountChestGridRecord};
}
constexpr SavedList GuildChestList() {
    return {&SaveGame::GuildChestGridRecordCount, &SaveGame::GetGuildChestGridRecord,
            &SaveGame::AddGuildChestGridRecord};
}

// A placeholder per saved record, at its cell, appended to `items` (which owns it). Of records
// with the same layout key only the first is placed; a record whose cell lies outside the grid's
// columns or at or below kMaxSavedRow, whose fields are not 16-bit values, or whose area is taken
// is dropped. Gives the number placed.
size_t Restore(SaveGame& save, const SavedList& list, GridUI& grid, InventoryItemList& items,
               const std::function<CV2Sprite*(uint16_t type)>& iconFor);
// One record per item of the grid (placeholders too), in the grid's order.
void Store(SaveGame& save, const SavedList& list, const GridUI& grid);

}  // namespace gridlayout
