// A grid of 32-bit view cells (ids, classes, depths, occupation). Outside the grid, At hands out
// a dummy cell set to 0.
#pragma once
#include "core/CellGrid.h"

class IdGrid : public CellGrid {
public:
    using CellGrid::CellGrid;
};
