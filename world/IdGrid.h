// A grid of 32-bit view cells (ids, classes, occupation) with a zeroed dummy cell outside it.
#pragma once
#include "core/CellGrid.h"

class IdGrid : public CellGrid {
public:
    using CellGrid::CellGrid;
};
