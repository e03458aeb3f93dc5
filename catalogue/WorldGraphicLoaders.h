// The world-graphic loaders and their binding to world-graphic ids.
//
// A loader is a function with no argument that loads the sprites of one world graphic (or group)
// into sprite members. The map view runs an id's loader on the id's first use, so a loader may
// run more than once and on several threads at once; it is harmless then, because loading a
// sprite member that already holds a sprite does nothing. Loaders that run other loaders run
// those first.
//
// A loader's content is data: rows of (sprite group, first entry, names, palette variant) that
// one routine walks, loading into the groups of the map view that runs the loader. The two
// loaders that load nothing have no rows.
//
// The binding table (3081 ids, 510 loaders) is constant data generated into WorldGraphicTable.inc
// by tools/catalogue/make_world_graphic_table.py.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/GroundGrids.h"
#include "world/Tileset.h"

class CV2Sprite;

enum class LoaderKind : uint8_t {
    Sprites,  // a list of sprite names
    Grid,     // a grid of numbered names: "Base (column, row)"
    Nothing,  // loads nothing
    RunsTwo,  // runs the loaders of two other ids
};

struct WorldGraphicLoaderSpec {
    const char* firstName;  // the first sprite name (a grid's base name); null when it loads none
    LoaderKind kind;
    uint8_t columns, rows;  // a grid's size
    int16_t runs[2];        // loaders (by index) run before its own sprites; -1 for none
    uint8_t rockSet;        // 1 to 4 for the four rock sets, else 0
    int8_t paletteVariant;  // of its sprites
    int16_t member;         // the sprite member of its first sprite; -1 for none
    const char* note;       // how it differs from a loader of the same first name, or null
};

// Ids first..last are bound to one loader.
struct WorldGraphicBinding {
    uint16_t first, last;
    uint16_t loader;
};

#include "catalogue/WorldGraphicTable.inc"

// The first sprite name a loader loads (empty for one that loads none).
std::string FirstSpriteName(const WorldGraphicLoaderSpec& spec);
// The loader function of a table index (0 to kWorldGraphicLoaderCount - 1), else null.
Tileset::WorldGraphicLoader WorldGraphicLoaderAt(int index);
// The table index of a loader function, -1 for one that is not in the table.
int WorldGraphicLoaderIndex(Tileset::WorldGraphicLoader loader);
// The table index of the loader bound to an id, -1 for an id without one.
int BoundLoaderIndex(int32_t id);
// Runs the loader of a table index on the calling thread.
void RunWorldGraphicLoader(int index);

// ---- Loader rows ----

// The sprite groups of the map view that load rows fill.
enum class SpriteGroupKind : uint8_t {
    BlackTileSurface,  // the placeholder surface (its row loads "Black Tile")
    BlackTile,         // the "Black Tile" sprite of ground ids without a grid
    GroundOf,          // the ground grid of world-graphic id `of` (the one the terrain draws)
    Objects,           // the shared object pool
    Trees,             // the shared tree and plant group
    Family,            // catalogue family `of` (WorldGraphicFamily)
};

// The sprite groups of the catalogue's own families, with their entry counts.
enum WorldGraphicFamily : int16_t {
    kCavernWallFamily = 0,  // 44
    kAreaSourceFamily = 1,  // 1
    kAreaDestFamily = 2,    // 1
    // House walls: the window-row, wh, bh, wdh, gg and hsw families with their patch groups, the
    // castle family, the enclosures, the corner fixes and the skeleton floor (HouseWalls.cpp).
    kGRTWallFamily = 3,         // 41
    kBEWallFamily = 4,          // 41
    kDGRTWallFamily = 5,        // 41
    kDBLTWallFamily = 6,        // 50
    kWhWallFamily = 7,          // 35
    kWhPatchFamily = 8,         // 18
    kBhWallFamily = 9,          // 35
    kBhPatchFamily = 10,        // 18
    kWdhWallFamily = 11,        // 31
    kGgWallFamily = 12,         // 46
    kHsw0WallFamily = 13,       // 29 each, families 0 to 4
    kHsw0PatchFamily = 18,      // 14 each, families 0 to 3
    kCastleWallFamily = 22,     // 86
    kCim01WallFamily = 23,      // 19
    kCWood01WallFamily = 24,    // 19
    kCWood02WallFamily = 25,    // 19
    kGRTCornerFixFamily = 26,   // 9
    kBETCornerFixFamily = 27,   // 9
    kDGRTCornerFixFamily = 28,  // 9
    kSkeletonFloorFamily = 29,  // 7
    // The dungeon walls, torches and arches (DungeonLoaders.cpp): torches and arches 5 each, the
    // main wall set 28, the dark walls 5, the fence's seven copies of one wall piece.
    kDungeonMainTorchFamily = 30,
    kDungeonDarkTorchFamily,
    kDungeonMainArcFamily,
    kDungeonDarkArcFamily,
    kDungeonMainArcTorchFamily,
    kDungeonDarkArcTorchFamily,
    kDungeonMainWallFamily,
    kDungeonDarkWallFamily,
    kDungeonMainWall1Family,
    // The rock dungeon walls, four groups per palette variant 1 to 4 (RockFamily below).
    kDungeonRockFamilies,
    kDungeonRockFamiliesEnd = kDungeonRockFamilies + 16,
    kGCavernWallFamily = kDungeonRockFamiliesEnd,  // 44
    kCryptWallFamily,                              // 146
    kCrypt02WallFamily,                            // 146
    kCrypt02PatchFamily,                           // 15
    kDungeon01WallFamily,                          // 103
    kTrollFurnitureFamily,                         // 5
    // Town walls (TownWallLoaders.cpp): ramparts, cemetery gates, the stucco, brick and numbered
    // castle wall sets, their ruined sets, the wood and NBrick house walls with the small ruin sets,
    // the castle, rampart, small-castle, beam and tower sets, StucoNew and the KWS wall styles.
    kRampartFamily,                            // 7 (entries 2 and 3 stay empty)
    kCemeteryGatesFamily,                      // 10
    kStuccoWallFamily,                         // 31
    kBrickWallFamily,                          // 31
    kNumberedCastleWallFamily,                 // 18
    kCastleDarkWallFamily,                     // 5
    kRuinedStuccoWallFamily,                   // 43
    kRuinedBrickWallFamily,                    // 31
    kWoodWallFamily,                           // 19
    kNBrickWallFamily,                         // 17
    kNBrickWallSFamily,                        // 21
    kNBrickWallS2Family,                       // 17
    kNBrickWallS3Family,                       // 17 each, the numbered families 3 to 6
    kRuined3Family = kNBrickWallS3Family + 4,  // 5 each, the ruin sets 3 to 6
    kCastleFamily = kRuined3Family + 4,        // 28
    kV2RampartFamily,                          // 11
    kSCastleFamily,                            // 21
    kPoutreFamily,                             // 7
    kTourGardeFamily,                          // 4
    kCastle8Family,                            // 29
    kStucoNewFamily,                           // 45
    kKWSBrWallFamily,                          // 56
    kKWSBrickWall01Family,                     // 39
    kKWDungeonWall01Family,                    // 38
    // Furniture (FurnitureLoaders.cpp): the mount pieces ("Mount1", four "Mount2", "Cent"), the
    // seven lanterns (lantern, mask, base: four of style B, three of iron) and the staircase set.
    kMountFamily,                                  // 6
    kLanterneBFamily1,                             // 3 each, lanterns B01 to B04
    kLanterneIronFamily1 = kLanterneBFamily1 + 4,  // 3 each, iron lanterns 01 to 03
    kEscalierFamily = kLanterneIronFamily1 + 3,    // 6
    // Outdoor decor (OutdoorDecorLoaders.cpp): the stills of the animated decorations, the KWS
    // trees, bushes, fences and tables, furniture, boats and landmarks, high grass and Glim.
    kFountaineBloodFamily,      // 1
    kMoulinFamily,              // 2
    kSapinNoelBasedFamily,      // 1
    kTAnimGrassFamily,          // 3
    kPodCerberusAnimFamily,     // 1
    kForgeTypeAFamily,          // 4
    kKWSArbreFamily,            // 28
    kKWSBuissonFamily,          // 12
    kClotureFamily,             // 4
    kKWSTableFamily,            // 22
    kKWSBancFamily,             // 2
    kColonneFamily,             // 9
    kTavroStatusFamily,         // 2
    kHotelAxeBloodFamily,       // 2
    kBibliothequeFamily,        // 4
    kNewBarLeftBFamily,         // 1 (a single sprite)
    kNewBarLeftTFamily,         // 1 (a single sprite)
    kKWNewBarFamily,            // 4
    kBoatFamily,                // 14
    kKWSRocheFamily,            // 5
    kKWSMontagneFamily,         // 10
    kKWSPuitFamily,             // 1
    kINAnvilFamily,             // 3
    kCerberusPodFamily,         // 1
    kCerberusPodBrookenFamily,  // 3
    kDeathTreeFamily,           // 10
    kKWSCerberusCFamily,        // 2
    kNewCryptFamily,            // 2
    kKWSHighGrassNFamily1,      // 12, palette variant 1
    kKWSHighGrassNFamily2,      // 12, the same names in palette variant 2
    kKWSGlimFamily,             // 13
    // Families up to here have their sizes in the table of WorldGraphicLoaders.cpp.
    kCatalogueFamilies,
    // The open land's groups, numbered by OpenLandGroup (catalogue/OpenLandGroups.h).
    kOpenLandFirstFamily = kCatalogueFamilies,
    kOpenLandFamilies = 66,
    kWorldGraphicFamilies = kOpenLandFirstFamily + kOpenLandFamilies,
};
// The groups of a rock dungeon palette variant (1 to 4): the 42-piece wall set (dark rock walls,
// corners, arch ends, wall ends), the dark arches, the arches and the rock walls.
enum class RockGroup : int16_t { ArcEnds = 0, ArcDark = 1, Arc = 2, Wall = 3 };
constexpr int16_t RockFamily(int variant, RockGroup group) {
    return int16_t(kDungeonRockFamilies + (variant - 1) * 4 + int16_t(group));
}
int32_t WorldGraphicFamilySize(int family);
// Entries of an open-land group (0 outside the groups), numbered by OpenLandGroup; the sizes are
// kept with the open land's loaders (OpenLandLoaders.cpp).
int32_t OpenLandGroupSize(int group);

// How a row forms its names.
enum class NameForm : uint8_t {
    Literal,   // `name`, loaded `to` times (0 or 1: once) into consecutive entries
    Numbered,  // `name` followed by each number from `from` to `to` in decimal
    Grid,      // `name` " (" column ", " row ")", `from` columns by `to` rows, row by row
    Lettered,  // `name` followed by each character from `from` to `to` ('a' to 'l')
};

struct LoadRow {
    SpriteGroupKind group;
    int16_t of;
    int16_t entry;  // the first entry loaded
    NameForm form;
    const char* name;
    uint8_t from, to;
    int8_t variant;  // palette variant
};

// Rows of catalogue families, for the tables of the loaders.
namespace family_rows {
// `name` into entry `entry` of `family`.
constexpr LoadRow Lit(int16_t family, int16_t entry, const char* name, int8_t variant = 1) {
    return {SpriteGroupKind::Family, family, entry, NameForm::Literal, name, 0, 1, variant};
}
// `prefix` followed by each number from `from` to `to`, into the entries of `family` from `entry` on.
constexpr LoadRow Num(int16_t family, int16_t entry, const char* prefix, uint8_t from, uint8_t to, int8_t variant = 1) {
    return {SpriteGroupKind::Family, family, entry, NameForm::Numbered, prefix, from, to, variant};
}
}  // namespace family_rows

// `name` into entry `entry` of the objects' pool.
constexpr LoadRow PoolObjectRow(int16_t entry, const char* name) {
    return {SpriteGroupKind::Objects, 0, entry, NameForm::Literal, name, 0, 1, 1};
}

// The row that loads the pieces of a named ground grid of the terrain (world/GroundGrids.h) into
// the ground group of its id.
constexpr LoadRow GroundGridRow(int16_t id) {
    const GroundGrid* g = FindGroundGrid(id);
    if (!g || !g->base) throw "not a named ground grid";  // fails the constant evaluation
    return {SpriteGroupKind::GroundOf, id, 0, NameForm::Grid, g->base, g->columns, g->rows, 1};
}

// The content of one table loader: the ids whose loaders it runs first (-1: none), then its rows.
struct LoaderRows {
    int32_t servedId;  // an id the loader is registered for
    int32_t runsFirst[2];
    const LoadRow* rows;
    uint16_t rowCount;
};

// The rows of the loaders, one list per source file (gathered here).
struct LoaderRowsList {
    const LoaderRows* loaders;
    size_t count;
};
LoaderRowsList GroundTextureLoaderRows();
LoaderRowsList GroundTileLoaderRows();
LoaderRowsList HouseWallLoaderRows();
LoaderRowsList DungeonLoaderRows();
LoaderRowsList OpenLandLoaderRows();
LoaderRowsList TownWallLoaderRows();
LoaderRowsList FurnitureLoaderRows();
LoaderRowsList OutdoorDecorLoaderRows();
// The rows of a table loader (null: a loader that loads nothing).
const LoaderRows* RowsOfLoader(int index);

// Grid names are formed in a buffer of this size; a name that would not fit is not loaded.
constexpr size_t kGridNameBuffer = 100;
bool FormatGridName(char (&buffer)[kGridNameBuffer], const char* base, int column, int row);

// Sees every load a row makes (tests, benchmarks): the member, the name, the variant and the
// load's result. Set for the whole process; null: none.
class SpriteLoadObserver {
public:
    virtual ~SpriteLoadObserver() = default;
    virtual void OnLoad(const CV2Sprite* member, const char* name, int variant, int result) = 0;
};
void SetSpriteLoadObserver(SpriteLoadObserver* observer);

// Walks load rows into a map view's groups.
void RunLoadRows(Tileset& tiles, const LoadRow* rows, size_t count);
// The names load rows ask for, in the order they load them (tools, tests, benchmarks).
std::vector<std::string> LoadRowNames(const LoadRow* rows, size_t count);
// The entry a group row starts at (null when the group or entry does not exist in `tiles`).
CV2Sprite* GroupEntry(Tileset& tiles, SpriteGroupKind group, int16_t of, int32_t entry);
// Entries a group holds in `tiles` (0 for the surface).
int32_t GroupSize(Tileset& tiles, SpriteGroupKind group, int16_t of);

// ---- Draw cases ----

// Gives the map view's draw table the cases of the ground and floor ids (grids, seasonal grounds,
// marker tiles, torch floors, wooden floor and the black tile), on this map view's members.
void RegisterGroundDrawCases(Tileset& tiles);
// Gives the map view's draw table the cases of the house-wall ids: one member each, fixed or picked
// from its group of four by the cell's column.
void RegisterHouseWallDrawCases(Tileset& tiles);
// The cases of the dungeon, rock, cavern and crypt walls (and the troll furniture), and the second
// loaders of the ids whose cases draw members another loader fills.
void RegisterDungeonDrawCases(Tileset& tiles);
// The cases of the open land: vegetation, mountains, forests, trees and bushes, river cliffs,
// quays, river-bank walls, cliffs, bridge decks and river borders.
void RegisterOpenLandDrawCases(Tileset& tiles);
// The cases of the town walls: cemetery gates and the dungeon fence, the stucco, brick, ruined,
// wood, NBrick, numbered castle, castle, rampart, StucoNew and KWS wall styles, beams and towers.
void RegisterTownWallDrawCases(Tileset& tiles);
// The cases of carpets, remains, paintings, tables, bridges, stairs, furnishings, lanterns, signs,
// cavern corners, mounts and the single objects of dungeons, caves, sieges and towns.
void RegisterFurnitureDrawCases(Tileset& tiles);
// The cases of trees and plants, outdoor decor objects, the animated decor stills, the KWS trees,
// bushes, fences and tables, single decor pieces, furniture and decor pieces, bridges, mountains and
// landmarks, tall grass and wheat, boat tiles, the pond and the skeleton floors.
void RegisterOutdoorDecorDrawCases(Tileset& tiles);

// Fills the map view's loader table: empties it, runs the "Black Tile" loader once, binds every id
// of the table to its loader and registers the "Fence" wall set (first id 3184, 3 variants, 2
// exceptions), then gives its draw table the cases above. Once per run, on the set-up thread,
// before the world is drawn.
void RegisterWorldGraphics(Tileset& tiles);
