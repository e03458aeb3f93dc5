#include "world/WallSetSpriteTables.h"

#include <cstddef>

namespace {
bool IsWallSetSpriteTable(int table) { return table >= 0 && table < WallSetSpriteTables::kTables; }
}  // namespace

bool WallSetSpriteTables::Add(int table, int32_t count) {
    if (!IsWallSetSpriteTable(table)) return false;
    int32_t& used = counts_[static_cast<size_t>(table)];
    if (used >= kTableSize) return false;
    arrays_[static_cast<size_t>(table)][static_cast<size_t>(used)].Allocate(count);
    ++used;
    return true;
}

SpriteArray& WallSetSpriteTables::At(int table, int32_t slot) {
    static SpriteArray none;
    if (!IsWallSetSpriteTable(table) || slot < 0 || slot >= kTableSize) return none;
    return arrays_[static_cast<size_t>(table)][static_cast<size_t>(slot)];
}

int32_t WallSetSpriteTables::Count(int table) const {
    return IsWallSetSpriteTable(table) ? counts_[static_cast<size_t>(table)] : 0;
}
