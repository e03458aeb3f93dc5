// The group tables of the wall sets' sprites: fourteen tables (one per group kind of a wall set),
// each of up to ten sprite arrays, one per wall set in the order the sets were registered. A wall
// set's group g is the array of table g in the set's slot. The map view owns the tables and gives
// each new wall set its slot; the wall sets load and draw their sprites from them.
#pragma once
#include <array>
#include <cstdint>

#include "world/SpriteArray.h"

class WallSetSpriteTables {
public:
    static constexpr int kTables = 14;
    static constexpr int kTableSize = 10;

    // Adds one array of `count` sprites to a table, in its next slot; false when the table is full
    // or there is no such table.
    bool Add(int table, int32_t count);
    // The sprite array in a slot of a table (an empty array outside the tables).
    SpriteArray& At(int table, int32_t slot);
    // The arrays a table holds (0 outside the tables).
    int32_t Count(int table) const;

private:
    std::array<std::array<SpriteArray, kTableSize>, kTables> arrays_;
    std::array<int32_t, kTables> counts_{};
};
