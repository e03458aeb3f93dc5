// The loaders of the ground textures, the black tile, the area markers and the cavern walls, and
// the loaders of the ground-tile grids (one grid per id; ids 83 to 86 run two of them), as rows.
#include "catalogue/WorldGraphicLoaders.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

constexpr LoadRow Lit(G g, int16_t of, int16_t entry, const char* name, uint8_t times = 1) {
    return {g, of, entry, F::Literal, name, 0, times, 1};
}
constexpr LoadRow Num(G g, int16_t of, int16_t entry, const char* prefix, uint8_t from, uint8_t to) {
    return {g, of, entry, F::Numbered, prefix, from, to, 1};
}
constexpr LoadRow Grid(int16_t id, const char* base, uint8_t columns, uint8_t rows) {
    return {G::GroundOf, id, 0, F::Grid, base, columns, rows, 1};
}

constexpr LoadRow kBlackTile[] = {{G::BlackTileSurface, 0, 0, F::Literal, "Black Tile", 0, 1, 1},
                                  Lit(G::BlackTile, 0, 0, "Black Tile")};
constexpr LoadRow kMarkers[] = {Lit(G::Family, kAreaSourceFamily, 0, "AreaSource"),
                                Lit(G::Family, kAreaDestFamily, 0, "AreaDest")};
constexpr LoadRow kTownRoad[] = {Grid(12, "TownRoadDale", 4, 4)};
// Plain dungeon floor: the rows turned, plain rows 4, 5, 1, 2, 3.
constexpr LoadRow kDungeonFloor[] = {Num(G::GroundOf, 18, 0, "Dtm4 ", 1, 5), Num(G::GroundOf, 18, 5, "Dtm5 ", 1, 5),
                                     Num(G::GroundOf, 18, 10, "Dtm1 ", 1, 5), Num(G::GroundOf, 18, 15, "Dtm2 ", 1, 5),
                                     Num(G::GroundOf, 18, 20, "Dtm3 ", 1, 5)};
// Torch light: the torch tiles on and below the diagonal.
constexpr LoadRow kDungeonFloorTorch[] = {
    Lit(G::GroundOf, 10, 0, "DungeonFloorTorch1 1"),     Num(G::GroundOf, 10, 1, "Dtm1 ", 2, 5),
    Num(G::GroundOf, 10, 5, "DungeonFloorTorch2 ", 1, 2), Num(G::GroundOf, 10, 7, "Dtm2 ", 3, 5),
    Num(G::GroundOf, 10, 10, "DungeonFloorTorch3 ", 1, 3), Num(G::GroundOf, 10, 13, "Dtm3 ", 4, 5),
    Num(G::GroundOf, 10, 15, "DungeonFloorTorch4 ", 1, 4), Lit(G::GroundOf, 10, 19, "Dtm4 5"),
    Num(G::GroundOf, 10, 20, "DungeonFloorTorch5 ", 1, 5)};
// Torch light from the left: the left-torch tiles where row + column is at least 6.
constexpr LoadRow kDungeonFloorTorchLeft[] = {
    Num(G::GroundOf, 15, 0, "Dtm1 ", 1, 4),
    Lit(G::GroundOf, 15, 4, "DungeonFloorTorchLeft (5, 1)"),
    Num(G::GroundOf, 15, 5, "Dtm2 ", 1, 3),
    Lit(G::GroundOf, 15, 8, "DungeonFloorTorchLeft (4, 2)"),
    Lit(G::GroundOf, 15, 9, "DungeonFloorTorchLeft (5, 2)"),
    Num(G::GroundOf, 15, 10, "Dtm3 ", 1, 2),
    Lit(G::GroundOf, 15, 12, "DungeonFloorTorchLeft (3, 3)"),
    Lit(G::GroundOf, 15, 13, "DungeonFloorTorchLeft (4, 3)"),
    Lit(G::GroundOf, 15, 14, "DungeonFloorTorchLeft (5, 3)"),
    Lit(G::GroundOf, 15, 15, "Dtm4 1"),
    Lit(G::GroundOf, 15, 16, "DungeonFloorTorchLeft (2, 4)"),
    Lit(G::GroundOf, 15, 17, "DungeonFloorTorchLeft (3, 4)"),
    Lit(G::GroundOf, 15, 18, "DungeonFloorTorchLeft (4, 4)"),
    Lit(G::GroundOf, 15, 19, "DungeonFloorTorchLeft (5, 4)"),
    Lit(G::GroundOf, 15, 20, "DungeonFloorTorchLeft (1, 5)"),
    Lit(G::GroundOf, 15, 21, "DungeonFloorTorchLeft (2, 5)"),
    Lit(G::GroundOf, 15, 22, "DungeonFloorTorchLeft (3, 5)"),
    Lit(G::GroundOf, 15, 23, "DungeonFloorTorchLeft (4, 5)"),
    Lit(G::GroundOf, 15, 24, "DungeonFloorTorchLeft (5, 5)")};
constexpr LoadRow kCavernFloor[] = {Grid(17, "CavernFloor", 14, 14)};
constexpr LoadRow kWoodenFloor[] = {Num(G::GroundOf, 14, 0, "Floor: Wooden ", 1, 5),
                                    Lit(G::GroundOf, 14, 5, "Floor: Wooden Separation")};
constexpr LoadRow kOverHeadLight[] = {Grid(16, "DungeonFloorOverHeadLight1", 10, 10)};
constexpr LoadRow kOverHead[] = {Grid(19, "DungeonFloorOverHead2", 15, 15)};
constexpr LoadRow kCavernWalls[] = {
    Lit(G::Family, kCavernWallFamily, 0, "CavernCornerN"),
    Num(G::Family, kCavernWallFamily, 1, "CavernTopWall ", 1, 9),
    Num(G::Family, kCavernWallFamily, 10, "CavernWall ", 1, 9),
    Num(G::Family, kCavernWallFamily, 19, "CavernLowWall ", 1, 9),
    Num(G::Family, kCavernWallFamily, 28, "CavernRightWall ", 1, 9),
    Lit(G::Family, kCavernWallFamily, 37, "CavernCornerV"),
    Lit(G::Family, kCavernWallFamily, 38, "CavernCorner"),
    Lit(G::Family, kCavernWallFamily, 39, "CavernCornerB"),
    Lit(G::Family, kCavernWallFamily, 40, "InnerCornerN"),
    Lit(G::Family, kCavernWallFamily, 41, "InnerCornerV"),
    Lit(G::Family, kCavernWallFamily, 42, "InnerCorner"),
    Lit(G::Family, kCavernWallFamily, 43, "InnerCornerB"),
    Lit(G::Objects, 0, 161, "CavernInternEntrance")};

template <size_t N>
constexpr LoaderRows Rows(int32_t id, const LoadRow (&rows)[N], int32_t first = -1, int32_t second = -1) {
    return {id, {first, second}, rows, static_cast<uint16_t>(N)};
}

constexpr LoaderRows kGroundTextureLoaders[] = {
    Rows(0, kBlackTile),         Rows(1, kMarkers),      Rows(12, kTownRoad),     Rows(18, kDungeonFloor),
    Rows(10, kDungeonFloorTorch), Rows(15, kDungeonFloorTorchLeft), Rows(17, kCavernFloor), Rows(14, kWoodenFloor),
    Rows(16, kOverHeadLight),    Rows(19, kOverHead),
    // The cavern walls fill the cavern floor first.
    Rows(1314, kCavernWalls, 17),
};

// The ground-tile grids: id, base name, N (an N x N grid).
struct GroundGrid {
    int16_t id;
    const char* base;
    uint8_t size;
};
constexpr GroundGrid kGroundGrids[] = {
    {5, "KWRPF_NWood01", 16},        {6, "KWRPF_NWood02", 16},        {7, "KWRPF_NWood03", 16},
    {8, "KWRPF_NWood04", 16},        {21, "NewCavernFloor", 16},      {25, "TuileTmpl1", 16},
    {26, "TuileTmpl2", 16},          {27, "Rock2Floor", 16},          {28, "STuileTmpl1", 8},
    {29, "STuileTmpl2", 8},          {32, "2Wooden", 8},              {33, "3Wooden", 8},
    {34, "KWS_DungeonGrass01", 32},  {35, "SkyFloor", 32},            {36, "FloorFog", 32},
    {51, "KWRPF_OldLaveSolid", 16},  {52, "KWRPF_OldLaveMiSolid", 16}, {53, "KWRPF_OldLaveLiquid", 16},
    {54, "KWRPF_LaveSolid", 16},     {55, "KWRPF_LaveMiSolid", 16},   {56, "KWRPF_LaveLiquid", 16},
    {59, "KWRPF_RockTown0", 16},     {60, "KWRPF_RockTown1", 16},     {61, "KWRPF_RockTown2", 16},
    {62, "KWRPF_RockTown3", 16},     {63, "KWRPF_Grass2Flower", 16},  {64, "KWRPF_Grass2Low", 16},
    {65, "KWRPF_Grass2High", 16},    {66, "KWRPF_Grass2LowD", 16},    {67, "KWRPF_Grass2HighD", 16},
    {68, "KWRPF_Earth2", 16},        {69, "KWRPF_Earth2Forest", 16},  {70, "KWRPF_Beach2", 16},
    {71, "KWRPF_MountainHigh", 16},  {72, "KWRPF_MountainLow", 16},   {73, "KWRPF_Ocean2High", 16},
    {74, "KWRPF_Ocean2Low", 16},     {75, "KWRPF_Ocean2Border", 16},  {76, "KWRPF_River2", 16},
    {77, "KWRPF_Snow2", 16},         {78, "KWRPF_Snow2Foot", 16},     {79, "KWRPF_Earth2Frozen", 16},
    {80, "KWRPF_Desert2", 16},       {81, "KWRPF_Ocean2Frozen", 16},  {82, "KWRPF_MountainGravel", 16},
    {87, "WoodFloorN01", 16},        {88, "WoodFloorN02", 16},        {89, "WoodFloorN03", 16},
    {90, "WoodFloorN04", 16},        {91, "WoodFloorN05", 16},        {92, "WoodFloorN06", 16},
    {93, "WoodFloorN07", 16},        {94, "WoodFloorN08", 16},        {95, "NewTempleblack01", 16},
    {96, "NewTempleblack02", 16},    {97, "NewTempleblack03", 16},    {98, "NewTempleblue01", 16},
    {99, "NewTempleblue02", 16},     {100, "NewTempleblue03", 16},    {101, "NewTemplegreen01", 16},
    {102, "NewTemplegreen02", 16},   {103, "NewTemplegreen03", 16},   {104, "NewTemplered01", 16},
    {105, "NewTemplered02", 16},     {106, "NewTemplered03", 16},     {107, "NewTemplesand01", 16},
    {108, "NewTemplesand02", 16},    {109, "NewTemplesand03", 16},    {110, "FDungeon01br", 16},
    {111, "FDungeon01gr", 16},       {112, "FDungeon01brb", 16},      {113, "FDungeon01grb", 16},
    {114, "FDungeon02br", 16},       {115, "FDungeon02gr", 16},       {116, "FDungeon02brb", 16},
    {117, "FDungeon02grb", 16},      {118, "FDungeon03br", 16},       {119, "FDungeon03gr", 16},
    {120, "FDungeon03brb", 16},      {121, "FDungeon03grb", 16},      {122, "FDungeon04br", 16},
    {123, "FDungeon04gr", 16},       {124, "FDungeon04brb", 16},      {125, "FDungeon04grb", 16},
    // The six layers of the "FSWP_" array, one per id.
    {126, "FSWP_Bouette", 16},       {127, "FSWP_Water", 16},         {128, "FSWP_WaterEarth", 16},
    {129, "FSWP_WaterGreen", 16},    {130, "FSWP_WaterLGrass", 16},   {131, "FSWP_WaterHGrass", 16},
};
constexpr size_t kGroundGridCount = sizeof kGroundGrids / sizeof kGroundGrids[0];
static_assert(kGroundGridCount == 90, "ninety grid loaders");

constexpr int32_t kComposites[4][3] = {{83, 63, 77}, {84, 65, 77}, {85, 64, 77}, {86, 68, 79}};

// One row per grid loader, then the loaders (the composites have no rows of their own).
struct GroundTileTables {
    LoadRow rows[kGroundGridCount];
    LoaderRows loaders[kGroundGridCount + 4];
    constexpr GroundTileTables() : rows{}, loaders{} {
        for (size_t i = 0; i < kGroundGridCount; ++i) {
            const GroundGrid& g = kGroundGrids[i];
            rows[i] = Grid(g.id, g.base, g.size, g.size);
            loaders[i] = {g.id, {-1, -1}, &rows[i], 1};
        }
        for (size_t k = 0; k < 4; ++k)
            loaders[kGroundGridCount + k] = {kComposites[k][0], {kComposites[k][1], kComposites[k][2]}, nullptr, 0};
    }
};
const GroundTileTables& GroundTiles() {
    static const GroundTileTables tables;
    return tables;
}

}  // namespace

LoaderRowsList GroundTextureLoaderRows() {
    return {kGroundTextureLoaders, sizeof kGroundTextureLoaders / sizeof kGroundTextureLoaders[0]};
}

LoaderRowsList GroundTileLoaderRows() { return {GroundTiles().loaders, kGroundGridCount + 4}; }
