#include "world/PickGrids.h"

#include "core/ProcessState.h"

void ClearPickGrids() {
    g_pickClassGrid.Fill(0);
    g_pickIdGrid.Fill(0);
    g_pickDepthGrid.Fill(kEmptyPickDepth);
    g_pickUnitGrid.Fill(0);
}
