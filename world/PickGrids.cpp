#include "world/PickGrids.h"

#include "core/ProcessState.h"

void ClearPickGrids() {
    // The cursor reads the class grid without the object list's lock (CellGrid::Load).
    g_pickClassGrid.FillShared(0);
    g_pickIdGrid.Fill(0);
    g_pickDepthGrid.Fill(kEmptyPickDepth);
    g_pickUnitGrid.Fill(0);
}
