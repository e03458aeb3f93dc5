// The loaders of the ground textures, the black tile, the area markers and the cavern walls, and
// the loaders of the ground-tile grids (one grid per id; ids 83 to 86 run two of them), as rows.
// The grids take their base names and sizes from the terrain's table (world/GroundGrids.h).
#include "catalogue/WorldGraphicLoaders.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

constexpr LoadRow GroundLit(G g, int16_t of, int16_t entry, const char* name, uint8_t times = 1) {
    return {g, of, entry, F::Literal, name, 0, times, 1};
}
constexpr LoadRow GroundNum(G g, int16_t of, int16_t entry, const char* prefix, uint8_t from, uint8_t to) {
    return {g, of, entry, F::Numbered, prefix, from, to, 1};
}

constexpr LoadRow kBlackTileRows[] = {{G::BlackTileSurface, 0, 0, F::Literal, "Black Tile", 0, 1, 1},
                                      GroundLit(G::BlackTile, 0, 0, "Black Tile")};
constexpr LoadRow kMarkers[] = {GroundLit(G::Family, kAreaSourceFamily, 0, "AreaSource"),
                                GroundLit(G::Family, kAreaDestFamily, 0, "AreaDest")};
// Plain dungeon floor: the rows turned, plain rows 4, 5, 1, 2, 3.
constexpr LoadRow kDungeonFloor[] = {
    GroundNum(G::GroundOf, 18, 0, "Dtm4 ", 1, 5), GroundNum(G::GroundOf, 18, 5, "Dtm5 ", 1, 5),
    GroundNum(G::GroundOf, 18, 10, "Dtm1 ", 1, 5), GroundNum(G::GroundOf, 18, 15, "Dtm2 ", 1, 5),
    GroundNum(G::GroundOf, 18, 20, "Dtm3 ", 1, 5)};
// Torch light: the torch tiles on and below the diagonal.
constexpr LoadRow kDungeonFloorTorch[] = {
    GroundLit(G::GroundOf, 10, 0, "DungeonFloorTorch1 1"),       GroundNum(G::GroundOf, 10, 1, "Dtm1 ", 2, 5),
    GroundNum(G::GroundOf, 10, 5, "DungeonFloorTorch2 ", 1, 2),  GroundNum(G::GroundOf, 10, 7, "Dtm2 ", 3, 5),
    GroundNum(G::GroundOf, 10, 10, "DungeonFloorTorch3 ", 1, 3), GroundNum(G::GroundOf, 10, 13, "Dtm3 ", 4, 5),
    GroundNum(G::GroundOf, 10, 15, "DungeonFloorTorch4 ", 1, 4), GroundLit(G::GroundOf, 10, 19, "Dtm4 5"),
    GroundNum(G::GroundOf, 10, 20, "DungeonFloorTorch5 ", 1, 5)};
// Torch light from the left: the left-torch tiles where row + column is at least 6.
constexpr LoadRow kDungeonFloorTorchLeft[] = {GroundNum(G::GroundOf, 15, 0, "Dtm1 ", 1, 4),
                                              GroundLit(G::GroundOf, 15, 4, "DungeonFloorTorchLeft (5, 1)"),
                                              GroundNum(G::GroundOf, 15, 5, "Dtm2 ", 1, 3),
                                              GroundLit(G::GroundOf, 15, 8, "DungeonFloorTorchLeft (4, 2)"),
                                              GroundLit(G::GroundOf, 15, 9, "DungeonFloorTorchLeft (5, 2)"),
                                              GroundNum(G::GroundOf, 15, 10, "Dtm3 ", 1, 2),
                                              GroundLit(G::GroundOf, 15, 12, "DungeonFloorTorchLeft (3, 3)"),
                                              GroundLit(G::GroundOf, 15, 13, "DungeonFloorTorchLeft (4, 3)"),
                                              GroundLit(G::GroundOf, 15, 14, "DungeonFloorTorchLeft (5, 3)"),
                                              GroundLit(G::GroundOf, 15, 15, "Dtm4 1"),
                                              GroundLit(G::GroundOf, 15, 16, "DungeonFloorTorchLeft (2, 4)"),
                                              GroundLit(G::GroundOf, 15, 17, "DungeonFloorTorchLeft (3, 4)"),
                                              GroundLit(G::GroundOf, 15, 18, "DungeonFloorTorchLeft (4, 4)"),
                                              GroundLit(G::GroundOf, 15, 19, "DungeonFloorTorchLeft (5, 4)"),
                                              GroundLit(G::GroundOf, 15, 20, "DungeonFloorTorchLeft (1, 5)"),
                                              GroundLit(G::GroundOf, 15, 21, "DungeonFloorTorchLeft (2, 5)"),
                                              GroundLit(G::GroundOf, 15, 22, "DungeonFloorTorchLeft (3, 5)"),
                                              GroundLit(G::GroundOf, 15, 23, "DungeonFloorTorchLeft (4, 5)"),
                                              GroundLit(G::GroundOf, 15, 24, "DungeonFloorTorchLeft (5, 5)")};
constexpr LoadRow kWoodenFloor[] = {GroundNum(G::GroundOf, 14, 0, "Floor: Wooden ", 1, 5),
                                    GroundLit(G::GroundOf, 14, 5, "Floor: Wooden Separation")};
constexpr LoadRow kCavernWalls[] = {GroundLit(G::Family, kCavernWallFamily, 0, "CavernCornerN"),
                                    GroundNum(G::Family, kCavernWallFamily, 1, "CavernTopWall ", 1, 9),
                                    GroundNum(G::Family, kCavernWallFamily, 10, "CavernWall ", 1, 9),
                                    GroundNum(G::Family, kCavernWallFamily, 19, "CavernLowWall ", 1, 9),
                                    GroundNum(G::Family, kCavernWallFamily, 28, "CavernRightWall ", 1, 9),
                                    GroundLit(G::Family, kCavernWallFamily, 37, "CavernCornerV"),
                                    GroundLit(G::Family, kCavernWallFamily, 38, "CavernCorner"),
                                    GroundLit(G::Family, kCavernWallFamily, 39, "CavernCornerB"),
                                    GroundLit(G::Family, kCavernWallFamily, 40, "InnerCornerN"),
                                    GroundLit(G::Family, kCavernWallFamily, 41, "InnerCornerV"),
                                    GroundLit(G::Family, kCavernWallFamily, 42, "InnerCorner"),
                                    GroundLit(G::Family, kCavernWallFamily, 43, "InnerCornerB"),
                                    GroundLit(G::Objects, 0, 161, "CavernInternEntrance")};

template <size_t N>
constexpr LoaderRows GroundRows(int32_t id, const LoadRow (&rows)[N], int32_t first = -1, int32_t second = -1) {
    return {id, {first, second}, rows, static_cast<uint16_t>(N)};
}

constexpr LoaderRows kGroundTextureLoaders[] = {
    GroundRows(0, kBlackTileRows),
    GroundRows(1, kMarkers),
    GroundRows(18, kDungeonFloor),
    GroundRows(10, kDungeonFloorTorch),
    GroundRows(15, kDungeonFloorTorchLeft),
    GroundRows(14, kWoodenFloor),
    // The cavern walls fill the cavern floor first.
    GroundRows(1314, kCavernWalls, 17),
};

// The named ground grids, one loader each: every grid of the terrain's table with a base name but
// the rock floor (9) and the ice cavern's ground (23), which the dungeon loaders load.
constexpr bool HasGridLoader(const GroundGrid& g) { return g.base && g.id != 9 && g.id != 23; }
constexpr size_t GridLoaderCount() {
    size_t n = 0;
    for (const GroundGrid& g : kGroundGrids) n += HasGridLoader(g);
    return n;
}
constexpr size_t kGroundGridCount = GridLoaderCount();
static_assert(kGroundGridCount == 94, "ninety-four grid loaders");

constexpr int32_t kComposites[4][3] = {{83, 63, 77}, {84, 65, 77}, {85, 64, 77}, {86, 68, 79}};

// One row per grid loader, then the loaders (the composites have no rows of their own).
struct GroundTileTables {
    LoadRow rows[kGroundGridCount];
    LoaderRows loaders[kGroundGridCount + 4];
    constexpr GroundTileTables() : rows{}, loaders{} {
        size_t i = 0;
        for (const GroundGrid& g : kGroundGrids) {
            if (!HasGridLoader(g)) continue;
            rows[i] = GroundGridRow(int16_t(g.id));
            loaders[i] = {g.id, {-1, -1}, &rows[i], 1};
            ++i;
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
