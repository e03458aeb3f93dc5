// The ground grids of the terrain: for each ground id that has one, the pattern its cells show.
// A pattern is a grid of pieces that repeats over the map, fixed to the map; the terrain keeps
// each in a ground array of the map view and picks a cell's piece by the cell's map position.
// Most pieces are named "<base> (column, row)", column and row from 1; the three 5 x 5 dungeon
// floors and the wooden floor name theirs piece by piece (Terrain.cpp). The catalogue's loaders
// load the named grids from this table too.
#pragma once
#include <cstdint>

struct GroundGrid {
    uint16_t id;       // the ground id
    uint8_t array;     // the map view's ground array that holds the pieces
    uint8_t firstRow;  // the row of the array the grid starts at (grids sharing one array lie one
                       // under the other)
    uint8_t columns, rows;
    int8_t a, b;       // added to the cell's column and row before the pick
    const char* base;  // the pieces' base name; null: named piece by piece
};

// In the order of the ground arrays: 78 grids of 16 x 16 with an array each, the six "FSWP_"
// layers in one array, then the grids of other sizes.
inline constexpr GroundGrid kGroundGrids[] = {
    {5, 0, 0, 16, 16, 0, 0, "KWRPF_NWood01"},
    {6, 1, 0, 16, 16, 0, 0, "KWRPF_NWood02"},
    {7, 2, 0, 16, 16, 0, 0, "KWRPF_NWood03"},
    {8, 3, 0, 16, 16, 0, 0, "KWRPF_NWood04"},
    {21, 4, 0, 16, 16, 0, 0, "NewCavernFloor"},
    {23, 5, 0, 16, 16, 0, 0, "CavernG"},
    {25, 6, 0, 16, 16, 0, 0, "TuileTmpl1"},
    {26, 7, 0, 16, 16, 0, 0, "TuileTmpl2"},
    {27, 8, 0, 16, 16, 0, 0, "Rock2Floor"},
    {51, 9, 0, 16, 16, 0, 0, "KWRPF_OldLaveSolid"},
    {52, 10, 0, 16, 16, 0, 0, "KWRPF_OldLaveMiSolid"},
    {53, 11, 0, 16, 16, 0, 0, "KWRPF_OldLaveLiquid"},
    {54, 12, 0, 16, 16, 0, 0, "KWRPF_LaveSolid"},
    {55, 13, 0, 16, 16, 0, 0, "KWRPF_LaveMiSolid"},
    {56, 14, 0, 16, 16, 0, 0, "KWRPF_LaveLiquid"},
    {59, 15, 0, 16, 16, 0, 0, "KWRPF_RockTown0"},
    {60, 16, 0, 16, 16, 0, 0, "KWRPF_RockTown1"},
    {61, 17, 0, 16, 16, 0, 0, "KWRPF_RockTown2"},
    {62, 18, 0, 16, 16, 0, 0, "KWRPF_RockTown3"},
    {63, 19, 0, 16, 16, 0, 0, "KWRPF_Grass2Flower"},
    {64, 20, 0, 16, 16, 0, 0, "KWRPF_Grass2Low"},
    {65, 21, 0, 16, 16, 0, 0, "KWRPF_Grass2High"},
    {66, 22, 0, 16, 16, 0, 0, "KWRPF_Grass2LowD"},
    {67, 23, 0, 16, 16, 0, 0, "KWRPF_Grass2HighD"},
    {68, 24, 0, 16, 16, 0, 0, "KWRPF_Earth2"},
    {69, 25, 0, 16, 16, 0, 0, "KWRPF_Earth2Forest"},
    {70, 26, 0, 16, 16, 0, 0, "KWRPF_Beach2"},
    {71, 27, 0, 16, 16, 0, 0, "KWRPF_MountainHigh"},
    {72, 28, 0, 16, 16, 0, 0, "KWRPF_MountainLow"},
    {73, 29, 0, 16, 16, 0, 0, "KWRPF_Ocean2High"},
    {74, 30, 0, 16, 16, 0, 0, "KWRPF_Ocean2Low"},
    {75, 31, 0, 16, 16, 0, 0, "KWRPF_Ocean2Border"},
    {76, 32, 0, 16, 16, 0, 0, "KWRPF_River2"},
    {77, 33, 0, 16, 16, 0, 0, "KWRPF_Snow2"},
    {78, 34, 0, 16, 16, 0, 0, "KWRPF_Snow2Foot"},
    {79, 35, 0, 16, 16, 0, 0, "KWRPF_Earth2Frozen"},
    {80, 36, 0, 16, 16, 0, 0, "KWRPF_Desert2"},
    {81, 37, 0, 16, 16, 0, 0, "KWRPF_Ocean2Frozen"},
    {82, 38, 0, 16, 16, 0, 0, "KWRPF_MountainGravel"},
    {87, 39, 0, 16, 16, 0, 0, "WoodFloorN01"},
    {88, 40, 0, 16, 16, 0, 0, "WoodFloorN02"},
    {89, 41, 0, 16, 16, 0, 0, "WoodFloorN03"},
    {90, 42, 0, 16, 16, 0, 0, "WoodFloorN04"},
    {91, 43, 0, 16, 16, 0, 0, "WoodFloorN05"},
    {92, 44, 0, 16, 16, 0, 0, "WoodFloorN06"},
    {93, 45, 0, 16, 16, 0, 0, "WoodFloorN07"},
    {94, 46, 0, 16, 16, 0, 0, "WoodFloorN08"},
    {95, 47, 0, 16, 16, 0, 0, "NewTempleblack01"},
    {96, 48, 0, 16, 16, 0, 0, "NewTempleblack02"},
    {97, 49, 0, 16, 16, 0, 0, "NewTempleblack03"},
    {98, 50, 0, 16, 16, 0, 0, "NewTempleblue01"},
    {99, 51, 0, 16, 16, 0, 0, "NewTempleblue02"},
    {100, 52, 0, 16, 16, 0, 0, "NewTempleblue03"},
    {101, 53, 0, 16, 16, 0, 0, "NewTemplegreen01"},
    {102, 54, 0, 16, 16, 0, 0, "NewTemplegreen02"},
    {103, 55, 0, 16, 16, 0, 0, "NewTemplegreen03"},
    {104, 56, 0, 16, 16, 0, 0, "NewTemplered01"},
    {105, 57, 0, 16, 16, 0, 0, "NewTemplered02"},
    {106, 58, 0, 16, 16, 0, 0, "NewTemplered03"},
    {107, 59, 0, 16, 16, 0, 0, "NewTemplesand01"},
    {108, 60, 0, 16, 16, 0, 0, "NewTemplesand02"},
    {109, 61, 0, 16, 16, 0, 0, "NewTemplesand03"},
    {110, 62, 0, 16, 16, 0, 0, "FDungeon01br"},
    {111, 63, 0, 16, 16, 0, 0, "FDungeon01gr"},
    {112, 64, 0, 16, 16, 0, 0, "FDungeon01brb"},
    {113, 65, 0, 16, 16, 0, 0, "FDungeon01grb"},
    {114, 66, 0, 16, 16, 0, 0, "FDungeon02br"},
    {115, 67, 0, 16, 16, 0, 0, "FDungeon02gr"},
    {116, 68, 0, 16, 16, 0, 0, "FDungeon02brb"},
    {117, 69, 0, 16, 16, 0, 0, "FDungeon02grb"},
    {118, 70, 0, 16, 16, 0, 0, "FDungeon03br"},
    {119, 71, 0, 16, 16, 0, 0, "FDungeon03gr"},
    {120, 72, 0, 16, 16, 0, 0, "FDungeon03brb"},
    {121, 73, 0, 16, 16, 0, 0, "FDungeon03grb"},
    {122, 74, 0, 16, 16, 0, 0, "FDungeon04br"},
    {123, 75, 0, 16, 16, 0, 0, "FDungeon04gr"},
    {124, 76, 0, 16, 16, 0, 0, "FDungeon04brb"},
    {125, 77, 0, 16, 16, 0, 0, "FDungeon04grb"},
    {126, 78, 0, 16, 16, 0, 0, "FSWP_Bouette"},
    {127, 78, 16, 16, 16, 0, 0, "FSWP_Water"},
    {128, 78, 32, 16, 16, 0, 0, "FSWP_WaterEarth"},
    {129, 78, 48, 16, 16, 0, 0, "FSWP_WaterGreen"},
    {130, 78, 64, 16, 16, 0, 0, "FSWP_WaterLGrass"},
    {131, 78, 80, 16, 16, 0, 0, "FSWP_WaterHGrass"},
    {34, 79, 0, 32, 32, 0, 0, "KWS_DungeonGrass01"},
    {35, 80, 0, 32, 32, 0, 0, "SkyFloor"},
    {36, 81, 0, 32, 32, 0, 0, "FloorFog"},
    {28, 82, 0, 8, 8, 0, 0, "STuileTmpl1"},
    {29, 83, 0, 8, 8, 0, 0, "STuileTmpl2"},
    {32, 84, 0, 8, 8, 0, 0, "2Wooden"},
    {33, 85, 0, 8, 8, 0, 0, "3Wooden"},
    {10, 86, 0, 5, 5, -2, 2, nullptr},
    {15, 87, 0, 5, 5, -2, -2, nullptr},
    {18, 88, 0, 5, 5, 0, 0, nullptr},
    {12, 89, 0, 4, 4, 0, 0, "TownRoadDale"},
    {16, 90, 0, 10, 10, -2, -2, "DungeonFloorOverHeadLight1"},
    {17, 91, 0, 14, 14, 0, 0, "CavernFloor"},
    {19, 92, 0, 15, 15, -7, -7, "DungeonFloorOverHead2"},
    {9, 93, 0, 7, 6, 0, 0, "DungeonRockFloor"},
    {14, 94, 0, 6, 1, 0, 0, nullptr},
};

// The grid of a ground id, or null for an id without one.
constexpr const GroundGrid* FindGroundGrid(int32_t id) {
    for (const GroundGrid& g : kGroundGrids)
        if (g.id == id) return &g;
    return nullptr;
}
