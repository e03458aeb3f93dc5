// The draw cases of the town walls.
#include "catalogue/WorldGraphicLoaders.h"

void RegisterTownWallDrawCases(Tileset&) {}
