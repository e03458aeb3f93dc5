// The world-graphic loaders and their binding to world-graphic ids.
//
// A loader is a function with no argument that loads the sprites of one world graphic (or group)
// into sprite members. The map view runs an id's loader on the id's first use, so a loader may
// run more than once and on several threads at once; it is harmless then, because loading a
// sprite member that already holds a sprite does nothing. Each loader here loads its first
// sprite: the named sprite, or for a grid loader the sprite of column 1, row 1 ("Base (1, 1)").
// Loaders that run other loaders run those first.
//
// The binding table (3081 ids, 510 loaders) is constant data generated into WorldGraphicTable.inc
// by tools/catalogue/make_world_graphic_table.py.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "world/Tileset.h"

class CV2Sprite;

enum class LoaderKind : uint8_t {
    Sprites,  // a list of sprite names
    Grid,     // a grid of numbered names: "Base (column, row)"
    Nothing,  // loads nothing
    RunsTwo,  // runs the loaders of two other ids
};

struct WorldGraphicLoaderSpec {
    const char* firstName;   // the first sprite name (a grid's base name); null when it loads none
    LoaderKind kind;
    uint8_t columns, rows;   // a grid's size
    int16_t runs[2];         // loaders (by index) run before its own sprites; -1 for none
    uint8_t rockSet;         // 1 to 4 for the four rock sets, else 0
    int8_t paletteVariant;   // of its sprites
    int16_t member;          // the sprite member of its first sprite; -1 for none
    const char* note;        // how it differs from a loader of the same first name, or null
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

// The sprite members the loaders load into. The loaders use the active store: the process-wide
// one unless another is set (tests give each case a fresh one).
class WorldGraphicSprites {
public:
    WorldGraphicSprites();
    ~WorldGraphicSprites();
    CV2Sprite* Member(int index);
    // The member of a loader's first sprite (null for a loader that loads none).
    CV2Sprite* FirstSpriteOf(int loaderIndex);

private:
    std::unique_ptr<CV2Sprite[]> members_;
};
WorldGraphicSprites& ActiveWorldGraphicSprites();
// Sets the store the loaders use (null: the process-wide one); returns the one set before.
WorldGraphicSprites* SetActiveWorldGraphicSprites(WorldGraphicSprites* store);

// Fills the map view's loader table: empties it, runs the "Black Tile" loader once, binds every id
// of the table to its loader and registers the "Fence" wall set (first id 3184, 3 variants, 2
// exceptions). Once per run, on the set-up thread, before the world is drawn.
void RegisterWorldGraphics(Tileset& tiles);
