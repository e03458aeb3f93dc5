#include "catalogue/WorldGraphicLoaders.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <utility>

#include "core/DebugLog.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"

namespace {

constexpr int32_t kFenceFirstId = 3184;
constexpr int32_t kFenceVariants = 3;
constexpr int32_t kFenceExceptions = 2;

template <size_t Index>
void TableLoader() {
    RunWorldGraphicLoader(static_cast<int>(Index));
}

template <size_t... Indexes>
constexpr std::array<Tileset::WorldGraphicLoader, sizeof...(Indexes)> MakeLoaders(std::index_sequence<Indexes...>) {
    return {&TableLoader<Indexes>...};
}

// One distinct function per table loader, so that ids of one loader share one entry.
constexpr auto kWorldGraphicLoaders = MakeLoaders(std::make_index_sequence<kWorldGraphicLoaderCount>{});

std::atomic<SpriteLoadObserver*> g_loadObserver{nullptr};

constexpr int32_t kFamilySizes[kCatalogueFamilies] = {
    44, 1, 1,
    // House walls
    41, 41, 41, 50, 35, 18, 35, 18, 31, 46, 29, 29, 29, 29, 29, 14, 14, 14, 14, 86, 19, 19, 19, 9, 9, 9, 7, 5, 5, 5, 5,
    5, 5, 28, 5, 7,                                                            // dungeon walls
    42, 5, 5, 5, 42, 5, 5, 5, 42, 5, 5, 5, 42, 5, 5, 5,                        // rock, variants 1 to 4
    44, 146, 146, 15, 103, 5,                                                  // caverns, crypts, troll furniture
    7, 10, 31, 31, 18, 5, 43, 31, 19, 17, 21, 17, 17, 17, 17, 17, 5, 5, 5, 5,  // town walls
    28, 11, 21, 7, 4, 29, 45, 56, 39, 38, 6, 3, 3, 3, 3, 3, 3, 3, 6,           // mounts, lanterns, stairs
    1, 2, 1, 3, 1, 4,                                                          // animated decor stills
    28, 12, 4, 22,                                                             // KWS trees to tables
    2, 9, 2, 2, 4, 1, 1, 4, 14, 5, 10, 1, 3, 1, 3, 10, 2, 2,                   // furniture, boats, landmarks
    12, 12, 13,                                                                // high grass, Glim
};
static_assert(kFamilySizes[kCatalogueFamilies - 1] > 0, "every family has its size");

// Loader index -> its rows, built once from the lists of the source files.
struct RowsIndex {
    std::array<const LoaderRows*, kWorldGraphicLoaderCount> rows{};
    std::array<std::array<int16_t, 2>, kWorldGraphicLoaderCount> runs{};
    RowsIndex() {
        for (LoaderRowsList list :
             {GroundTextureLoaderRows(), GroundTileLoaderRows(), HouseWallLoaderRows(), DungeonLoaderRows(),
              OpenLandLoaderRows(), TownWallLoaderRows(), FurnitureLoaderRows(), OutdoorDecorLoaderRows()})
            for (size_t i = 0; i < list.count; ++i) {
                const LoaderRows& l = list.loaders[i];
                const int index = BoundLoaderIndex(l.servedId);
                if (index < 0) continue;
                rows[size_t(index)] = &l;
                for (int k = 0; k < 2; ++k)
                    runs[size_t(index)][size_t(k)] =
                        int16_t(l.runsFirst[k] >= 0 ? BoundLoaderIndex(l.runsFirst[k]) : -1);
            }
    }
};

const RowsIndex& WorldGraphicRows() {
    static const RowsIndex index;
    return index;
}

void LoadOne(CV2Sprite* member, const char* name, int variant) {
    if (!member) return;
    const int result = member->Load(name, 0, variant);
    if (SpriteLoadObserver* o = g_loadObserver.load(std::memory_order_acquire))
        o->OnLoad(member, name, variant, result);
}

// Ids whose load-row names overflow the grid buffer are logged once each.
void LogLongName(const char* base) { DEBUG_LOG("RunLoadRows --> name too long: %s", base); }

}  // namespace

std::string FirstSpriteName(const WorldGraphicLoaderSpec& spec) {
    if (!spec.firstName) return {};
    if (spec.kind == LoaderKind::Grid) return std::string(spec.firstName) + " (1, 1)";
    return spec.firstName;
}

Tileset::WorldGraphicLoader WorldGraphicLoaderAt(int index) {
    return index >= 0 && index < kWorldGraphicLoaderCount ? kWorldGraphicLoaders[static_cast<size_t>(index)] : nullptr;
}

int WorldGraphicLoaderIndex(Tileset::WorldGraphicLoader loader) {
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i)
        if (kWorldGraphicLoaders[static_cast<size_t>(i)] == loader) return i;
    return -1;
}

int BoundLoaderIndex(int32_t id) {
    for (const WorldGraphicBinding& b : kWorldGraphicBindings)
        if (id >= b.first && id <= b.last) return b.loader;
    return -1;
}

int32_t WorldGraphicFamilySize(int family) {
    if (family >= 0 && family < kCatalogueFamilies) return kFamilySizes[family];
    if (family >= kOpenLandFirstFamily && family < kOpenLandFirstFamily + kOpenLandFamilies)
        return OpenLandGroupSize(family - kOpenLandFirstFamily);
    return 0;
}

const LoaderRows* RowsOfLoader(int index) {
    return index >= 0 && index < kWorldGraphicLoaderCount ? WorldGraphicRows().rows[size_t(index)] : nullptr;
}

bool FormatGridName(char (&buffer)[kGridNameBuffer], const char* base, int column, int row) {
    const int n = std::snprintf(buffer, sizeof buffer, "%s (%d, %d)", base ? base : "", column, row);
    return n > 0 && size_t(n) < sizeof buffer;
}

void SetSpriteLoadObserver(SpriteLoadObserver* observer) { g_loadObserver.store(observer, std::memory_order_release); }

int32_t GroupSize(Tileset& tiles, SpriteGroupKind group, int16_t of) {
    switch (group) {
        case SpriteGroupKind::BlackTileSurface: return 0;
        case SpriteGroupKind::BlackTile: return 1;
        case SpriteGroupKind::Objects: return tiles.ObjectSprites().count;
        case SpriteGroupKind::Trees: return tiles.TreeSprites().count;
        case SpriteGroupKind::Family: return of >= 0 && of < kWorldGraphicFamilies ? tiles.GraphicFamily(of).count : 0;
        case SpriteGroupKind::GroundOf: {
            int index = 0, columns = 0, rows = 0, firstRow = 0;
            if (of < 0 || !Tileset::GroundPatternOf(uint16_t(of), index, columns, rows, firstRow)) return 0;
            const int32_t available = tiles.GroundPattern(index).count - firstRow * columns;
            return std::min(available, columns * rows);
        }
    }
    return 0;
}

CV2Sprite* GroupEntry(Tileset& tiles, SpriteGroupKind group, int16_t of, int32_t entry) {
    if (entry < 0 || entry >= GroupSize(tiles, group, of)) return nullptr;
    switch (group) {
        case SpriteGroupKind::BlackTileSurface: return nullptr;
        case SpriteGroupKind::BlackTile: return &tiles.BlackTileSprite();
        case SpriteGroupKind::Objects: return tiles.ObjectSprites().At(entry);
        case SpriteGroupKind::Trees: return tiles.TreeSprites().At(entry);
        case SpriteGroupKind::Family: return tiles.GraphicFamily(of).At(entry);
        case SpriteGroupKind::GroundOf: {
            int index = 0, columns = 0, rows = 0, firstRow = 0;
            Tileset::GroundPatternOf(uint16_t(of), index, columns, rows, firstRow);
            return tiles.GroundPattern(index).At(firstRow * columns + entry);
        }
    }
    return nullptr;
}

void RunLoadRows(Tileset& tiles, const LoadRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const LoadRow& r = rows[i];
        if (r.group == SpriteGroupKind::BlackTileSurface) {
            tiles.LoadBlackTileSurface();
            continue;
        }
        int32_t entry = r.entry;
        auto next = [&] { return GroupEntry(tiles, r.group, r.of, entry++); };
        switch (r.form) {
            case NameForm::Literal:
                for (int k = 0; k < std::max<int>(r.to, 1); ++k) LoadOne(next(), r.name, r.variant);
                break;
            case NameForm::Numbered:
            case NameForm::Lettered:
                // The name followed by each number (or letter) from `from` to `to`.
                for (int n = r.from; n <= r.to; ++n) {
                    char name[kGridNameBuffer];
                    const int len = r.form == NameForm::Numbered
                                        ? std::snprintf(name, sizeof name, "%s%d", r.name, n)
                                        : std::snprintf(name, sizeof name, "%s%c", r.name, char(n));
                    if (len <= 0 || size_t(len) >= sizeof name) {
                        LogLongName(r.name);
                        ++entry;
                        continue;
                    }
                    LoadOne(next(), name, r.variant);
                }
                break;
            case NameForm::Grid:
                for (int row = 1; row <= r.to; ++row)
                    for (int column = 1; column <= r.from; ++column) {
                        char name[kGridNameBuffer];
                        if (!FormatGridName(name, r.name, column, row)) {
                            LogLongName(r.name);
                            ++entry;
                            continue;
                        }
                        LoadOne(next(), name, r.variant);
                    }
                break;
        }
    }
}

std::vector<std::string> LoadRowNames(const LoadRow* rows, size_t count) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) {
        const LoadRow& r = rows[i];
        if (r.group == SpriteGroupKind::BlackTileSurface || !r.name) continue;
        switch (r.form) {
            case NameForm::Literal:
                for (int k = 0; k < std::max<int>(r.to, 1); ++k) out.emplace_back(r.name);
                break;
            case NameForm::Numbered:
                for (int n = r.from; n <= r.to; ++n) out.push_back(r.name + std::to_string(n));
                break;
            case NameForm::Lettered:
                for (int c = r.from; c <= r.to; ++c) out.push_back(r.name + std::string(1, char(c)));
                break;
            case NameForm::Grid:
                for (int row = 1; row <= r.to; ++row)
                    for (int column = 1; column <= r.from; ++column)
                        out.push_back(std::string(r.name) + " (" + std::to_string(column) + ", " + std::to_string(row) +
                                      ")");
                break;
        }
    }
    return out;
}

void RunWorldGraphicLoader(int index) {
    if (index < 0 || index >= kWorldGraphicLoaderCount) return;
    const LoaderRows* rows = RowsOfLoader(index);
    if (!rows) return;  // a loader that loads nothing
    for (int16_t other : WorldGraphicRows().runs[size_t(index)])
        if (other >= 0 && other != index) RunWorldGraphicLoader(other);
    RunLoadRows(Tileset::LoaderTarget(), rows->rows, rows->rowCount);
}

void RegisterWorldGraphics(Tileset& tiles) {
    // The catalogue's groups are made once: loaders and draws may use them from then on.
    for (int f = 0; f < kWorldGraphicFamilies; ++f)
        if (tiles.GraphicFamily(f).count != WorldGraphicFamilySize(f))
            tiles.AllocateGraphicFamily(f, WorldGraphicFamilySize(f));
    tiles.ClearGraphicLoaders();
    // "Black Tile" is loaded before any other world graphic; ids 0 and 20 stay unmarked.
    tiles.RunGraphicLoader(WorldGraphicLoaderAt(BoundLoaderIndex(0)));
    for (const WorldGraphicBinding& b : kWorldGraphicBindings)
        for (int32_t id = b.first; id <= b.last; ++id) tiles.SetGraphicLoader(id, kWorldGraphicLoaders[b.loader]);
    if (!tiles.GetWallSet(kFenceFirstId))
        tiles.RegisterWallSet(kFenceFirstId, "Fence", kFenceVariants, kFenceExceptions);
    RegisterGroundDrawCases(tiles);
    RegisterHouseWallDrawCases(tiles);
    RegisterDungeonDrawCases(tiles);
    RegisterOpenLandDrawCases(tiles);
    RegisterTownWallDrawCases(tiles);
    RegisterFurnitureDrawCases(tiles);
    RegisterOutdoorDecorDrawCases(tiles);
}
