// The draw cases of the ground and floor ids: grids picked by the cell's map position (the
// pattern repeats with the grid and is fixed to the map), the seasonal grounds, the marker tiles,
// the black tile, the three 5 x 5 dungeon floors and the wooden floor.
#include "catalogue/WorldGraphicLoaders.h"
#include "core/DebugLog.h"
#include "sprites/CV2Sprite.h"

namespace {

using Pick = GraphicDrawStep::Pick;

// A grid case: id, columns x rows, offsets a and b of the pick.
struct GridCase {
    int16_t first, last;
    uint8_t columns, rows;
    int16_t a, b;
};
constexpr GridCase kGridCases[] = {
    {5, 8, 16, 16, 36, 36},
    {51, 56, 16, 16, 36, 36},
    {59, 82, 16, 16, 36, 36},
    {9, 9, 7, 6, 36, 36},
    {12, 12, 4, 4, 36, 36},
    {16, 16, 10, 10, 34, 34},
    {17, 17, 14, 14, 36, 36},
    {19, 19, 15, 15, 29, 29},
    {21, 21, 16, 16, 36, 36},
    {23, 23, 16, 16, 36, 36},
    {25, 27, 16, 16, 36, 36},
    {28, 29, 8, 8, 36, 36},
    {32, 33, 8, 8, 36, 36},
    {34, 36, 32, 32, 36, 36},
    {87, 131, 16, 16, 36, 36},
    // The dungeon floors of named pieces: torch light, torch light from the left, plain.
    {10, 10, 5, 5, 34, 38},
    {15, 15, 5, 5, 34, 34},
    {18, 18, 5, 5, 36, 36},
};

// The seasonal grounds: summer grid, winter grid.
constexpr int16_t kSeasonal[4][3] = {{83, 63, 77}, {84, 65, 77}, {85, 64, 77}, {86, 68, 79}};

constexpr int16_t kWoodenFloorId = 14;
constexpr uint8_t kWoodenPlanks = 5;
constexpr uint8_t kWoodenSeparation = 5;
constexpr uint16_t kSeparationVariants = (1u << 1) | (1u << 2);

// The first element of a grid of columns x rows on `tiles`, or null (logged) when the ground
// group of `id` is not of that shape.
CV2Sprite* GridOf(Tileset& tiles, int16_t id, uint8_t columns, uint8_t rows) {
    int index = 0, c = 0, r = 0, firstRow = 0;
    if (!Tileset::GroundPatternOf(uint16_t(id), index, c, r, firstRow) || c != columns || r != rows ||
        GroupSize(tiles, SpriteGroupKind::GroundOf, id) < columns * rows) {
        DEBUG_LOG("RegisterGroundDrawCases --> no %d x %d grid for id %d", columns, rows, id);
        return nullptr;
    }
    return GroupEntry(tiles, SpriteGroupKind::GroundOf, id, 0);
}

GraphicDrawCase GroundGridOneStep(const GraphicDrawStep& step) {
    GraphicDrawCase c;
    c.steps.push_back(step);
    return c;
}

}  // namespace

void RegisterGroundDrawCases(Tileset& tiles) {
    GraphicDrawTable& table = tiles.DrawCases();
    for (const GridCase& g : kGridCases)
        for (int16_t id = g.first; id <= g.last; ++id) {
            if (id >= 83 && id <= 86) continue;  // seasonal, below
            GraphicDrawStep s;
            s.pick = Pick::Grid;
            s.sprite = GridOf(tiles, id, g.columns, g.rows);
            s.columns = g.columns;
            s.rows = g.rows;
            s.a = g.a;
            s.b = g.b;
            if (s.sprite) table.Set(id, GroundGridOneStep(s));
        }
    for (const auto& season : kSeasonal) {
        GraphicDrawStep s;
        s.pick = Pick::SeasonGrid;
        s.sprite = GridOf(tiles, season[1], 16, 16);
        s.winter = GridOf(tiles, season[2], 16, 16);
        s.columns = s.rows = 16;
        s.a = s.b = 36;
        if (s.sprite && s.winter) table.Set(season[0], GroundGridOneStep(s));
    }
    GraphicDrawStep marker;
    marker.sprite = GroupEntry(tiles, SpriteGroupKind::Family, kAreaSourceFamily, 0);
    if (marker.sprite) table.Set(1, GroundGridOneStep(marker));
    marker.sprite = GroupEntry(tiles, SpriteGroupKind::Family, kAreaDestFamily, 0);
    if (marker.sprite) table.Set(2, GroundGridOneStep(marker));

    GraphicDrawStep black;
    black.pick = Pick::Placeholder;
    table.Set(20, GroundGridOneStep(black));

    GraphicDrawStep wooden;
    wooden.pick = Pick::VariantOrRandom;
    wooden.sprite = GroupEntry(tiles, SpriteGroupKind::GroundOf, kWoodenFloorId, 0);
    wooden.columns = kWoodenPlanks;
    wooden.fixedEntry = kWoodenSeparation;
    wooden.variantBits = kSeparationVariants;
    if (wooden.sprite && GroupSize(tiles, SpriteGroupKind::GroundOf, kWoodenFloorId) > kWoodenSeparation)
        table.Set(kWoodenFloorId, GroundGridOneStep(wooden));
}
