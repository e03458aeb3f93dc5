// The four pick grids of the view (one cell per 32 x 16 view cell, made at start-up): the relation
// class and the id of the topmost pickable object in each cell, the depth of that entry, and 1
// under a creature. Emptied at the start of every world frame and by the view shift.
#pragma once
#include <cstdint>

constexpr uint32_t kEmptyPickDepth = 0xFFFFFFFFu;

// Class, id and unit grids to 0, the depth grid to all bits set.
void ClearPickGrids();
