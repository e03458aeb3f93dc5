// The furniture and placed-object loaders (which pool entries and groups they fill, with which
// names, and that no two loaders share an entry) and their draw cases (which sprite a cell draws,
// where, mirrored or not, on real cells of each variant-table number), on a generated database
// that holds every name these loaders and the loaders of the ids they draw ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/OpenLandGroups.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/DemoPieceSupport.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "tools/GeneratedSprites.h"
#include "tools/demodata/DemoData.h"
#include "world/Tileset.h"

namespace {

// The ids the furniture cases draw: carpets to tables, bridges, stairs, furnishings, lanterns,
// furniture in facings, household pieces, training pieces, signs, cavern corners, mounts, and the
// objects of dungeons, caves, sieges, prisons and towns.
const std::vector<std::pair<int32_t, int32_t>>& DrawnRanges() {
    static const std::vector<std::pair<int32_t, int32_t>> ranges = {
        {1251, 1297}, {1301, 1316}, {1401, 1415}, {2000, 2006}, {3001, 3050}, {3121, 3121}, {3130, 3144},
        {3166, 3167}, {3216, 3257}, {3264, 3271}, {3276, 3277}, {3287, 3290}, {3337, 3364}, {3417, 3439},
        {3485, 3527}, {3576, 3588}, {3754, 3758}, {3804, 3823}, {3934, 3982},
    };
    return ranges;
}

// The names of the loaders of an id (the loaders it runs first included).
void AddLoaderNames(int index, std::set<std::string>& names) {
    const LoaderRows* rows = RowsOfLoader(index);
    if (!rows) return;
    for (int32_t first : rows->runsFirst)
        if (first >= 0) AddLoaderNames(BoundLoaderIndex(first), names);
    for (const std::string& n : LoadRowNames(rows->rows, rows->rowCount)) names.insert(n);
}

std::vector<std::string> FurnitureNames() {
    std::set<std::string> names;
    const LoaderRowsList list = FurnitureLoaderRows();
    for (size_t i = 0; i < list.count; ++i)
        for (const std::string& n : LoadRowNames(list.loaders[i].rows, list.loaders[i].rowCount)) names.insert(n);
    for (const auto& [first, last] : DrawnRanges())
        for (int32_t id = first; id <= last; ++id) AddLoaderNames(BoundLoaderIndex(id), names);
    return {names.begin(), names.end()};
}

constexpr uint16_t kInnerCornerWidth = 256;

std::unique_ptr<spritewriter::GeneratedSpriteDatabase> MakeFurnitureDatabase() {
    std::vector<spritewriter::SpriteSpec> sprites;
    for (const std::string& n : FurnitureNames())
        sprites.push_back(spritewriter::FigureFrame(n, n == "InnerCorner" ? kInnerCornerWidth : 4, 2));
    return std::make_unique<spritewriter::GeneratedSpriteDatabase>(
        std::vector<spritewriter::PaletteSpec>{spritewriter::VariedPalette("Bright1")}, sprites);
}
using FurnitureSprites = GeneratedSpritesSuite<MakeFurnitureDatabase>;
using FurnitureLoadTables = FurnitureSprites;
using FurnitureSweep = FurnitureSprites;

class Furniture : public FurnitureSprites {
protected:
    Furniture() {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&draws_);
    }
    CV2Sprite* Pool(int32_t entry) { return tiles_.ObjectSprites().At(entry); }
    CV2Sprite* At(int16_t family, int32_t entry) { return GroupEntry(tiles_, SpriteGroupKind::Family, family, entry); }
    std::string PoolName(int32_t entry) { return Pool(entry)->GetName(); }
    // A cell whose variant-table number is v.
    std::pair<int32_t, int32_t> CellOf(int v) {
        for (int32_t cy = 0; cy < 40; ++cy)
            for (int32_t cx = 0; cx < 400; ++cx) {
                tiles_.m_drawCellX = cx;
                tiles_.m_drawCellY = cy;
                if (tiles_.CellVariant() == v) return {cx, cy};
            }
        ADD_FAILURE() << "no cell of variant " << v;
        return {0, 0};
    }
    // The draws of id at the cell (cx, cy), placed at (100, 200).
    std::vector<Drawn> DrawAt(int32_t id, int32_t cx, int32_t cy = 40, uint8_t overlap = 0) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        draws_.drawn.clear();
        const RECT clip{0, 0, 640, 480};
        tiles_.DrawGraphic(100, 200, id, overlap ? &clip : nullptr, nullptr, nullptr, overlap, 9);
        return draws_.drawn;
    }
    // The one draw of id at the cell.
    Drawn OneDraw(int32_t id, int32_t cx = 40, int32_t cy = 40) {
        const std::vector<Drawn> d = DrawAt(id, cx, cy);
        EXPECT_EQ(d.size(), 1u) << id;
        return d.empty() ? Drawn{nullptr, 0, 0, 0, nullptr} : d[0];
    }

    LogCapture log_;
    Tileset tiles_;
    DrawLog draws_;
};

// ---- Load tables ----

TEST_F(Furniture, WebsTheWoodPileAndTheMountPieces) {
    ASSERT_TRUE(tiles_.LoadGraphic(3508));
    ASSERT_TRUE(tiles_.LoadGraphic(3527));
    ASSERT_TRUE(tiles_.LoadGraphic(3123));
    EXPECT_EQ(PoolName(129), "Web1");
    EXPECT_EQ(PoolName(138), "Web10");
    EXPECT_EQ(PoolName(139), "WoodPile");
    EXPECT_FALSE(Pool(130)->IsLoaded()) << "web 2 has its own loader";
    EXPECT_FALSE(Pool(140)->IsLoaded());

    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(1305));
    ASSERT_EQ(log.loads.size(), 6u);
    std::set<const CV2Sprite*> members;
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(log.loads[size_t(k)].member, At(kMountFamily, k)) << "ascending entries";
        EXPECT_TRUE(log.loads[size_t(k)].fetched) << k;
        members.insert(log.loads[size_t(k)].member);
    }
    EXPECT_EQ(members.size(), 6u) << "four separate \"Mount2\" sprites";
    EXPECT_EQ(At(kMountFamily, 0)->GetName(), "Mount1");
    for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(At(kMountFamily, k)->GetName(), "Mount2");
    EXPECT_EQ(At(kMountFamily, 5)->GetName(), "Cent");
    // The next id of the family runs the loader again; nothing changes.
    const V2SpriteRecord* record = At(kMountFamily, 2)->GetRecord();
    log.loads.clear();
    ASSERT_TRUE(tiles_.LoadGraphic(1306));
    EXPECT_EQ(log.loads.size(), 6u);
    for (const auto& l : log.loads) EXPECT_FALSE(l.fetched) << l.name;
    EXPECT_EQ(At(kMountFamily, 2)->GetRecord(), record);
}

TEST_F(Furniture, MultiEntryRowsFillTheirEntriesAndLeaveTheGapsAlone) {
    ASSERT_TRUE(tiles_.LoadGraphic(1262));
    EXPECT_EQ(PoolName(110), "Head");
    EXPECT_EQ(PoolName(112), "Heads");
    EXPECT_FALSE(Pool(111)->IsLoaded()) << "the head pile's entry waits for its own loader";
    ASSERT_TRUE(tiles_.LoadGraphic(3485));
    EXPECT_EQ(PoolName(111), "HeadPile");
    const V2SpriteRecord* pile = Pool(111)->GetRecord();
    ASSERT_TRUE(tiles_.LoadGraphic(3431));
    EXPECT_EQ(Pool(111)->GetRecord(), pile);

    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(4249));
    ASSERT_EQ(log.loads.size(), 3u);
    EXPECT_EQ(log.loads[0].member, Pool(51));
    EXPECT_EQ(log.loads[1].member, Pool(242));
    EXPECT_EQ(log.loads[2].member, Pool(243));
    EXPECT_EQ(PoolName(51), "Lights 3");
    EXPECT_EQ(PoolName(242), "nLights 3");
    EXPECT_EQ(PoolName(243), "mLights 3");

    log.loads.clear();
    ASSERT_TRUE(tiles_.LoadGraphic(1401));
    ASSERT_EQ(log.loads.size(), 3u);
    EXPECT_EQ(PoolName(22), "Grande Table Rectangle Bois");
    EXPECT_EQ(PoolName(25), "LongTable2");
    EXPECT_EQ(PoolName(78), "Table2");
    EXPECT_FALSE(Pool(23)->IsLoaded());
    EXPECT_FALSE(Pool(24)->IsLoaded());

    log.loads.clear();
    ASSERT_TRUE(tiles_.LoadGraphic(4247));
    ASSERT_EQ(log.loads.size(), 3u);
    EXPECT_EQ(PoolName(237), "FBridgeCastleTop");
    EXPECT_EQ(PoolName(238), "BridgeCastleTop1");
    EXPECT_EQ(PoolName(241), "BridgeCastleTop2");
    EXPECT_FALSE(Pool(239)->IsLoaded());
    EXPECT_FALSE(Pool(240)->IsLoaded()) << "filled only by the loader of ids 1289 and 1290";

    ASSERT_TRUE(tiles_.LoadGraphic(3022));
    for (int32_t e = 8; e <= 11; ++e) EXPECT_TRUE(Pool(e)->IsLoaded()) << "all four tombstones at once";
    EXPECT_EQ(PoolName(10), "Tomb Croix");
}

TEST_F(Furniture, EntryNumbersDoNotFollowIdOrder) {
    struct Case {
        int32_t id, entry;
        const char* name;
    };
    const Case cases[] = {
        {3501, 124, "Stair2"},
        {3503, 123, "StairUp"},
        {3499, 122, "Stairs"},
        {3505, 125, "Stair2Up"},
        {3264, 55, "Sorel 2"},
        {3266, 54, "Sorel 1"},
        {3044, 156, "Stone2H"},
        {1315, 164, "Stone3"},
        {1415, 91, "Stone1H"},
        {3045, 27, "Bed Simple"},
        {3046, 26, "Bed Double Type 1"},
        {3050, 28, "Bed Double Type 2"},
        {3418, 103, "DebrisPile1"},
        {3494, 107, "DebrisPile5"},
        {3236, 160, "Border2"},
        {3241, 30, "Misc 4 - Part 2 2"},
        {3032, 13, "Horloge Grand Pere"},
        {3007, 3, "Red-Wooden Armoir SW"},
        {3018, 5, "Colonne Cercle Bas-Haut"},
        {3277, 57, "Signs2 1"},
        {3035, 16, "Menhir de Roche"},
        {3939, 183, "Sorel 6"},
        {3256, 49, "Sorel 6"},
        {4183, 197, "Torture6"},
        {3975, 191, "TableTemple1"},
        {3964, 209, "LH_BridgeB"},
        {4189, 229, "BTourBack"},
    };
    for (const Case& c : cases) {
        LoadLog log;
        ASSERT_TRUE(tiles_.LoadGraphic(c.id));
        ASSERT_EQ(log.loads.size(), 1u) << c.id;
        EXPECT_EQ(log.loads[0].member, Pool(c.entry)) << c.id;
        EXPECT_EQ(PoolName(c.entry), c.name) << c.id;
    }
}

TEST_F(Furniture, GroupsOfTheirOwnLanternsStairsAndTrollFurniture) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(2000));
    ASSERT_EQ(log.loads.size(), 6u) << "both lanterns of the loader, bases included";
    const char* names[] = {"LanterneB01", "LanterneB01Mask", "LanterneB01Base",
                           "LanterneB02", "LanterneB02Mask", "LanterneB02Base"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(log.loads[size_t(k)].member, At(int16_t(kLanterneBFamily1 + k / 3), k % 3));
        EXPECT_EQ(log.loads[size_t(k)].name, names[k]);
    }
    EXPECT_FALSE(At(kLanterneBFamily1 + 2, 0)->IsLoaded());
    ASSERT_TRUE(tiles_.LoadGraphic(2005));
    EXPECT_EQ(At(kLanterneIronFamily1 + 2, 2)->GetName(), "LanterneIron03Base");

    ASSERT_TRUE(tiles_.LoadGraphic(1287));
    const char* stairs[] = {"Esc_Escalier", "Esc_CtrEscalier", "Esc_Tile1", "Esc_Tile2", "Esc_Tile3", "Esc_Tile4"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(At(kEscalierFamily, k)->GetName(), stairs[k]);

    ASSERT_TRUE(tiles_.LoadGraphic(2667));
    EXPECT_EQ(At(kTrollFurnitureFamily, 0)->GetName(), "64kTrollBed");
    EXPECT_EQ(At(kTrollFurnitureFamily, 4)->GetName(), "64kTrollChair2");
}

// The pool entries these loaders fill: each by exactly one loader, in variant 1, by no loader of
// any other table, and with the same names whatever order the loaders run in.
TEST_F(FurnitureLoadTables, EveryPoolEntryHasExactlyOneLoader) {
    // The entries of the trunks, webs, wood pile, knight and displays, of the dungeon and outdoor
    // objects, of the furniture and town objects, and of the single objects, lanterns, bridges and
    // stairs.
    const std::pair<int32_t, int32_t> ranges[] = {
        {126, 139}, {151, 154}, {8, 11},    {15, 17},   {23, 23},   {29, 29},   {31, 33},   {56, 56},   {59, 59},
        {62, 62},   {86, 86},   {91, 91},   {98, 98},   {101, 125}, {141, 150}, {156, 160}, {162, 165}, {0, 7},
        {12, 13},   {18, 22},   {25, 28},   {30, 30},   {37, 55},   {57, 58},   {60, 60},   {63, 85},   {87, 90},
        {92, 97},   {99, 100},  {155, 155}, {242, 243}, {166, 209}, {227, 229}, {237, 238}, {240, 241},
    };
    std::set<int32_t> expected;
    for (const auto& [a, b] : ranges)
        for (int32_t e = a; e <= b; ++e) EXPECT_TRUE(expected.insert(e).second) << e;
    ASSERT_EQ(expected.size(), 18u + 62u + 80u + 51u);

    // By the rows: which loader fills which pool entry.
    std::map<int32_t, int> loaderOf;
    const LoaderRowsList mine = FurnitureLoaderRows();
    for (size_t i = 0; i < mine.count; ++i) {
        const LoaderRows& l = mine.loaders[i];
        const int index = BoundLoaderIndex(l.servedId);
        ASSERT_GE(index, 0) << l.servedId;
        EXPECT_EQ(RowsOfLoader(index), &l) << "the loader of id " << l.servedId << " is these rows";
    }
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    LoadLog log;
    for (size_t i = 0; i < mine.count; ++i) {
        log.loads.clear();
        tiles.RunGraphicLoader(WorldGraphicLoaderAt(BoundLoaderIndex(mine.loaders[i].servedId)));
        for (const auto& l : log.loads) {
            EXPECT_EQ(l.variant, 1) << l.name;
            const CV2Sprite* base = tiles.ObjectSprites().At(0);
            if (l.member < base || l.member >= base + Tileset::kObjectSprites) continue;
            const int32_t entry = int32_t(l.member - base);
            EXPECT_TRUE(expected.count(entry)) << "entry " << entry << " is not a furniture entry";
            EXPECT_TRUE(loaderOf.emplace(entry, int(i)).second) << "entry " << entry << " has two loaders";
        }
    }
    EXPECT_EQ(loaderOf.size(), expected.size());
    // No other table's rows name these entries.
    for (LoaderRowsList other : {GroundTextureLoaderRows(), GroundTileLoaderRows(), HouseWallLoaderRows(),
                                 DungeonLoaderRows(), OpenLandLoaderRows()})
        for (size_t i = 0; i < other.count; ++i)
            for (uint16_t k = 0; k < other.loaders[i].rowCount; ++k) {
                const LoadRow& r = other.loaders[i].rows[k];
                if (r.group == SpriteGroupKind::Objects) {
                    EXPECT_FALSE(expected.count(r.entry)) << "id " << other.loaders[i].servedId << " entry " << r.entry;
                }
            }

    // In reverse order, on a fresh map view: the same names.
    Tileset reversed;
    RegisterWorldGraphics(reversed);
    for (size_t i = mine.count; i-- > 0;)
        reversed.RunGraphicLoader(WorldGraphicLoaderAt(BoundLoaderIndex(mine.loaders[i].servedId)));
    for (int32_t e = 0; e < Tileset::kObjectSprites; ++e)
        EXPECT_EQ(reversed.ObjectSprites().At(e)->GetName(), tiles.ObjectSprites().At(e)->GetName()) << e;
    for (int32_t e : {14, 24, 34, 35, 36, 140}) EXPECT_FALSE(tiles.ObjectSprites().At(e)->IsLoaded()) << e;
}

// ---- Draw cases ----

TEST_F(Furniture, VariantPicksOfCarpetsRemainsPaintingsAndTables) {
    struct Case {
        int v;
        int32_t id;
        const char* name;
        uint8_t mirror;
    };
    const Case cases[] = {
        {4, 1253, "Tapisall 2", 0},
        {4, 1260, "Blood1", 1},
        {4, 1261, "SkeletonCorpse2", 1},
        {4, 1262, "Head", 1},
        {4, 1263, "Manacle 1", 0},
        {4, 1264, "Manacle 1", 1},
        {4, 1265, "Painting1", 0},
        {4, 1266, "Painting1", 1},
        {4, 1302, "Table2", 0},
        {4, 1401, "Table2", 1},
        {7, 1253, "Tapisall 2", 1},
        {7, 1260, "Blood2", 1},
        {7, 1261, "SkeletonCorpsePile1", 0},
        {7, 1262, "Heads", 0},
        {7, 1263, "Manacle 2", 0},
        {7, 1266, "Painting2", 1},
        {7, 1302, "LongTable2", 0},
        {11, 1253, "Tapisall 2", 1},
        {11, 1260, "Blood2", 0},
        {11, 1261, "SkeletonCorpsePile1", 1},
        {11, 1262, "Heads", 1},
        {11, 1264, "Manacle 2", 1},
        {11, 1266, "Painting3", 1},
        {11, 1401, "LongTable2", 1},
        {11, 1302, "LongTable2", 0},
    };
    for (const Case& c : cases) {
        const auto [cx, cy] = CellOf(c.v);
        const Drawn d = OneDraw(c.id, cx, cy);
        EXPECT_EQ(d.Name(), c.name) << c.id << " at v " << c.v;
        EXPECT_EQ(d.mirror, c.mirror) << c.id << " at v " << c.v;
        EXPECT_EQ(std::pair(d.x, d.y), std::pair(100, 200)) << c.id;
    }
    // The fixed carpets draw the same in every cell.
    for (int v : {1, 6, 10}) {
        const auto [cx, cy] = CellOf(v);
        EXPECT_EQ(OneDraw(1254, cx, cy).Name(), "TapisRouge 2");
        EXPECT_EQ(OneDraw(1254, cx, cy).mirror, 1);
        EXPECT_EQ(OneDraw(1259, cx, cy).mirror, 1);
        EXPECT_EQ(OneDraw(1255, cx, cy).mirror, 0);
    }
}

TEST_F(Furniture, CavernEntrancesFollowTheWallRunByColumn) {
    struct Case {
        int32_t id, cx;
        const char* wall;
    };
    for (const Case& c :
         {Case{1314, 33, "CavernWall 1"}, Case{1314, 41, "CavernWall 9"}, Case{1314, 42, "CavernWall 1"},
          Case{1414, 29, "CavernTopWall 1"}, Case{1414, 40, "CavernTopWall 3"}}) {
        const std::vector<Drawn> d = DrawAt(c.id, c.cx);
        ASSERT_EQ(d.size(), 2u) << c.id;
        EXPECT_EQ(d[0].Name(), c.wall) << c.id << " at " << c.cx;
        EXPECT_EQ(std::tuple(d[0].x, d[0].y, d[0].mirror), std::tuple(100, 82, 0));
        EXPECT_EQ(d[1].Name(), "CavernInternEntrance");
        if (c.id == 1314)
            EXPECT_EQ(std::tuple(d[1].x, d[1].y, d[1].mirror), std::tuple(132, 200, 1));
        else
            EXPECT_EQ(std::tuple(d[1].x, d[1].y, d[1].mirror), std::tuple(68, 200, 0));
    }
    // Left of the run the piece stays inside the run of nine.
    EXPECT_EQ(DrawAt(1314, 32)[0].Name(), "CavernWall 9");
    EXPECT_EQ(DrawAt(1414, -1)[0].Name(), "CavernTopWall 7");
}

TEST_F(Furniture, WeaponRacksAndTheGoldenMirrorStayOutOfOverlapMasks) {
    for (int32_t id : {1309, 1310, 1311, 1409, 1410, 1411}) {
        EXPECT_TRUE(DrawAt(id, 40, 40, 1).empty()) << id << " is skipped, not even the placeholder";
        const std::vector<Drawn> d = DrawAt(id, 40, 40, 0);
        ASSERT_EQ(d.size(), 1u) << id;
        EXPECT_EQ(d[0].mirror, id >= 1400 ? 1 : 0) << id;
    }
    EXPECT_EQ(DrawAt(1311, 40)[0].x, 83) << "the mirror keeps (-17, 0) in both facings";
    EXPECT_EQ(DrawAt(1411, 40)[0].x, 83);
    EXPECT_EQ(DrawAt(1310, 40)[0].Name(), "WeaponRacks 1");
    for (int32_t id : {1301, 1305, 1312, 1403, 1316}) EXPECT_EQ(DrawAt(id, 40, 40, 1).size(), 1u) << id;
}

TEST_F(Furniture, PlacementsWithTheirShiftsAndMirrors) {
    struct Case {
        int32_t id;
        const char* name;
        int32_t x, y;
        uint8_t mirror;
    };
    const Case cases[] = {
        {1273, "Border1", 7, 42, 0},
        {1274, "Border1", 155, 42, 1},
        {1276, "Border2", 110, 18, 1},
        {1301, "BarCounter", 100, 200, 1},
        {1403, "BarCounter", 100, 200, 0},
        {1303, "ShopTable1", 100, 200, 1},
        {1402, "ShopTable1", 100, 200, 0},
        {1283, "Esc_Escalier", 100, 200, 1},
        {1288, "Esc_Tile4", 100, 200, 0},
        {1291, "Drake Skeleton01", 100, 200, 0},
        {1294, "Drake Skeleton04", 100, 200, 0},
        {1279, "HuteGobG1Ffoor", 100, 200, 1},
        {1281, "FBridgeCastleTop", 100, 200, 1},
        {3001, "Wooden Armoir SW", 100, 200, 0},
        {3002, "Wooden Armoir SW", 130, 185, 1},
        {3003, "Wooden Armoir SW", 100, 200, 1},
        {3011, "Etagere SW", 130, 185, 1},
        {3031, "Horloge Grand Pere", 130, 185, 1},
        {3048, "Bed Simple", 102, 199, 1},
        {3049, "Bed Double Type 1", 70, 187, 1},
        {3050, "Bed Double Type 2", 80, 184, 1},
        {3242, "Misc 7 - All 8", 100, 200, 1},
        {3243, "Misc 7 - All 8", 99, 187, 0},
        {3245, "Misc 8 - All 3", 99, 187, 1},
        {3248, "Lights 3", 100, 200, 0},
        {3240, "Desk2", 100, 200, 1},
        {3268, "Desk2", 100, 200, 0},
        {3271, "Cerebus", 100, 200, 1},
        {3130, "Shop Sign", 100, 200, 0},
        {3136, "Shop Sign", 134, 200, 1},
        {3137, "Plaque Wood", 100, 200, 1},
        {3276, "Signs2 1", 100, 200, 0},
        {3277, "Signs2 1", 134, 200, 1},
        {3144, "Wood Sign 2", 99, 187, 1},
        {3234, "Border1", -100, 80, 0},
        {3235, "Border1", 195, 80, 1},
        {3237, "Border2", 110 + 100, 85, 1},
        {3166, "PrisonBed", 100, 200, 1},
        {3233, "RuinedMirror1", 100, 200, 1},
        {3527, "Web10", 100, 200, 1},
        {3508, "Web1", 100, 200, 0},
        {3499, "Stairs", 100, 200, 1},
        {3586, "Cent", 100, 200, 1},
        {3588, "Mount1", 100, 200, 1},
        {3486, "Anvil", 100, 200, 1},
        {3812, "Balista", 100, 200, 0},
        {3819, "Balista", 100, 200, 1},
        {3938, "TombOfDarkness", 100, 200, 1},
        {3975, "TableTemple1", 100, 200, 1},
        {3980, "Orgue_Small", 100, 200, 1},
        {3951, "Torture4", 100, 200, 0},
        {3962, "Tente3", 100, 200, 1},
        {3966, "HuteGobGlace1", 100, 200, 1},
        {3974, "Mont2G", 100, 200, 1},
        {3582, "Stal7", 100, 200, 0},
        {3585, "LargeC3", 100, 200, 0},
    };
    for (const Case& c : cases) {
        const Drawn d = OneDraw(c.id);
        EXPECT_EQ(d.Name(), c.name) << c.id;
        EXPECT_EQ(std::tuple(d.x, d.y, d.mirror), std::tuple(c.x, c.y, c.mirror)) << c.id;
        EXPECT_EQ(d.mask, nullptr) << c.id;
    }
    // Ids without a case take the default path.
    for (int32_t id : {1299, 1350, 3020, 3258, 3937, 3756}) EXPECT_EQ(OneDraw(id).Name(), "<placeholder>") << id;
    // The two beds of one piece draw one member.
    EXPECT_EQ(OneDraw(3045).sprite, OneDraw(3048).sprite);
}

TEST_F(Furniture, LanternsDrawThroughTheirMasks) {
    for (int32_t id : {2003, 2006, 2000}) {
        const Drawn d = OneDraw(id);
        ASSERT_NE(d.sprite, nullptr);
        ASSERT_NE(d.mask, nullptr) << id;
        EXPECT_EQ(d.mask->GetName(), d.Name() + "Mask");
        EXPECT_EQ(std::tuple(d.x, d.y, d.mirror), std::tuple(100, 200, 0));
    }
    EXPECT_EQ(OneDraw(2003).Name(), "LanterneB04");
    EXPECT_EQ(OneDraw(2006).Name(), "LanterneIron03");
    // The simple lantern draws whatever the animated-decor option.
    CharacterOptions& options = CharacterOptions::Instance();
    const bool before = options.GetAnimatedDecors();
    for (int on : {1, 0}) {
        options.SetAnimatedDecors(on);
        EXPECT_EQ(OneDraw(3963).Name(), "LanterneSimple") << on;
    }
    options.SetAnimatedDecors(before ? 1 : 0);
}

TEST_F(Furniture, PicksByVariantOfTrainingPiecesSignsAndObjects) {
    struct Case {
        int v;
        int32_t id;
        const char* name;
        uint8_t mirror;
    };
    const Case cases[] = {
        {6, 3228, "Sword", 0},
        {7, 3228, "AxeCross", 0},
        {6, 3229, "Sword", 1},
        {7, 3229, "AxeCross", 1},
        {6, 3222, "Dummy", 1},
        {6, 3232, "Dummy", 0},
        {9, 3222, "Dummy2", 1},
        {9, 3232, "Dummy2", 0},
        {6, 3121, "TortureChair", 0},
        {7, 3121, "TortureChair", 1},
        {7, 3223, "RuinedTable1", 1},
        {6, 3142, "Wood Sign 1", 0},
        {7, 3142, "Wood Sign 1", 1},
        {4, 3507, "Trunk1", 0},
        {5, 3507, "Trunk2", 0},
        {9, 3507, "Trunk3", 0},
        {6, 3420, "BigVase", 0},
        {7, 3420, "BigVase", 1},
        {6, 3804, "BlackSmithForgery", 0},
        {7, 3804, "BlackSmithForgery", 1},
    };
    for (const Case& c : cases) {
        const auto [cx, cy] = CellOf(c.v);
        const Drawn d = OneDraw(c.id, cx, cy);
        EXPECT_EQ(d.Name(), c.name) << c.id << " at v " << c.v;
        EXPECT_EQ(d.mirror, c.mirror) << c.id << " at v " << c.v;
    }
    // A number the table never yields draws nothing.
    VariantTable& table = tiles_.Variants();
    table.Reseed(12, 13, 1, 0);
    EXPECT_EQ(OneDraw(3228).Name(), "AxeCross") << "12 still picks the second sprite";
    table.Reseed(13, 14, 1, 0);
    for (int32_t id : {3228, 3142, 3420, 1302}) EXPECT_TRUE(DrawAt(id, 40).empty()) << id;
}

TEST_F(Furniture, CavernCornersAndMountPairs) {
    ASSERT_EQ(OneDraw(3026).Name(), "InnerCorner");
    ASSERT_EQ(At(kCavernWallFamily, 42)->GetWidth(), kInnerCornerWidth);
    EXPECT_EQ(std::pair(OneDraw(3026).x, OneDraw(3026).y), std::pair(100 - 128, 204)) << "its right edge at x + 128";
    for (int32_t id : {3025, 3027, 3028}) EXPECT_EQ(std::pair(OneDraw(id).x, OneDraw(id).y), std::pair(-28, 204)) << id;
    EXPECT_EQ(OneDraw(3025).Name(), "InnerCornerN");
    EXPECT_EQ(OneDraw(3028).Name(), "InnerCornerV");
    for (int32_t id = 3216; id <= 3219; ++id) {
        EXPECT_TRUE(DrawAt(id, 40).empty()) << id;
        EXPECT_TRUE(tiles_.IsGraphicLoaded(id));
    }

    auto pair = [&](int32_t id) {
        const std::vector<Drawn> d = DrawAt(id, 40);
        EXPECT_EQ(d.size(), 2u) << id;
        return d;
    };
    std::vector<Drawn> d = pair(3343);
    EXPECT_EQ(std::tuple(d[0].sprite, d[0].mirror, d[1].sprite, d[1].mirror),
              std::tuple(At(kMountFamily, 1), 1, At(kMountFamily, 2), 0));
    d = pair(3346);
    EXPECT_EQ(std::tuple(d[0].sprite, d[0].mirror, d[1].sprite, d[1].mirror),
              std::tuple(At(kMountFamily, 2), 1, At(kMountFamily, 1), 0));
    d = pair(3354);
    EXPECT_EQ(std::tuple(d[0].sprite, d[1].sprite), std::tuple(At(kMountFamily, 4), At(kMountFamily, 3)));
    EXPECT_EQ(OneDraw(3287).sprite, At(kMountFamily, 1));
    EXPECT_EQ(OneDraw(3288).mirror, 1);
    EXPECT_EQ(OneDraw(3342).Name(), "Mount1");
    EXPECT_EQ(OneDraw(1308).sprite, At(kMountFamily, 4));
    EXPECT_EQ(OneDraw(1308).mirror, 1);
    EXPECT_EQ(OneDraw(1405).sprite, At(kMountFamily, 1));
    EXPECT_EQ(OneDraw(1405).mirror, 0);
}

TEST_F(Furniture, RampartsFollowTheColumnAndSkipANegativeRemainder) {
    struct Case {
        int32_t cx;
        const char* plain;
        const char* mirrored;
    };
    for (const Case& c :
         {Case{0, "Rampart 3", "Rampart 2"}, Case{1, "Rampart 4", "Rampart 5"}, Case{2, "Rampart 5", "Rampart 4"},
          Case{3, "Rampart 2", "Rampart 3"}, Case{-36, "Rampart 3", "Rampart 2"}, Case{42, "Rampart 5", "Rampart 4"},
          Case{-40, "Rampart 3", "Rampart 2"}}) {
        for (int32_t id : {3355, 3356}) {
            const Drawn d = OneDraw(id, c.cx);
            EXPECT_EQ(std::tuple(d.Name(), d.x, d.y, d.mirror), std::tuple(c.plain, 100, 200, 0))
                << id << " at " << c.cx;
        }
        for (int32_t id : {3357, 3358}) {
            const Drawn d = OneDraw(id, c.cx);
            EXPECT_EQ(std::tuple(d.Name(), d.mirror), std::tuple(c.mirrored, 1)) << id << " at " << c.cx;
        }
    }
    // Left of column -36 the remainder is negative unless CellX + 36 is a multiple of 4.
    for (int32_t cx : {-37, -38, -39, -41, -199})
        for (int32_t id = 3355; id <= 3358; ++id) EXPECT_TRUE(DrawAt(id, cx).empty()) << id << " at " << cx;
    for (int32_t id : {3359, 3360}) {
        EXPECT_EQ(OneDraw(id, -100).Name(), "Tour");
        EXPECT_EQ(OneDraw(id, -100).mirror, 0);
    }
}

// Every id with a case here, loaded alone on a fresh map view (ids sharing their load steps share
// one), draws only loaded members of the group its step names, for any cell.
TEST_F(FurnitureSweep, EveryIdDrawsOnlyLoadedMembersOfItsGroupForAnyCell) {
    Global::GetInstance().SetViewSize(0, 0);
    std::map<std::pair<Tileset::GraphicLoader, Tileset::GraphicLoader>, std::vector<int32_t>> byLoad;
    size_t cases = 0;
    {
        Tileset probe;
        RegisterWorldGraphics(probe);
        for (const auto& [first, last] : DrawnRanges())
            for (int32_t id = first; id <= last; ++id)
                if (probe.DrawCases().Find(id)) {
                    ++cases;
                    ASSERT_NE(probe.GetGraphicLoader(id), nullptr) << id << " has a case but no loader";
                    byLoad[{probe.GetGraphicLoader(id), probe.GetSecondLoader(id)}].push_back(id);
                }
    }
    EXPECT_GT(cases, 350u);
    for (const auto& [load, group] : byLoad) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        DrawLog log;
        tiles.SetDrawObserver(&log);
        ASSERT_TRUE(tiles.LoadGraphic(group[0]));
        for (int32_t id : group) {
            const GraphicDrawCase* c = tiles.DrawCases().Find(id);
            ForEachSweepCell([&](int32_t cx, int32_t cy) {
                tiles.m_drawCellX = cx;
                tiles.m_drawCellY = cy;
                log.drawn.clear();
                tiles.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
                // A column pick whose remainder is negative draws nothing.
                std::vector<const GraphicDrawStep*> steps;
                for (const GraphicDrawStep& step : c->steps)
                    if (step.pick != GraphicDrawStep::Pick::ColumnChoice || (int64_t(cx) + step.a) % step.columns >= 0)
                        steps.push_back(&step);
                ASSERT_EQ(log.drawn.size(), steps.size()) << id << " at " << cx << "," << cy;
                for (size_t s = 0; s < steps.size(); ++s) {
                    const GraphicDrawStep& step = *steps[s];
                    int32_t size = 1;
                    if (step.pick == GraphicDrawStep::Pick::Grid) size = step.columns * step.rows;
                    if (step.pick == GraphicDrawStep::Pick::VariantChoice ||
                        step.pick == GraphicDrawStep::Pick::ColumnChoice)
                        for (uint8_t e : step.choices)
                            if (e != GraphicDrawStep::kNoChoice) size = std::max(size, e + 1);
                    const CV2Sprite* d = log.drawn[s].sprite;
                    ASSERT_TRUE(d >= step.sprite && d < step.sprite + size) << id << " at " << cx << "," << cy;
                    ASSERT_TRUE(d->IsLoaded()) << id << " draws an empty member";
                    ASSERT_NE(d->GetName(), "Black Tile") << id;
                    if (log.drawn[s].mask) {
                        ASSERT_TRUE(log.drawn[s].mask->IsLoaded()) << id;
                    }
                }
            });
        }
    }
}

// The furniture of the demo map: near the start, on cells nothing else of the map takes, each id
// with a case, and every name its loader asks for among the demo's sprites.
TEST(DemoFurniture, StandsNearTheStartWithThePicturesItsLoadersAskFor) {
    const std::set<int32_t> laid =
        DemoPiecesIn(demodata::FurnitureAt, 112, 331, 132, 351,
                     {demodata::HouseWallAt, demodata::DungeonDemoPiece, demodata::TownWallAt});
    const std::vector<uint16_t> ids = demodata::FurnitureIds();
    EXPECT_EQ(laid, std::set<int32_t>(ids.begin(), ids.end())) << "every piece within ten cells of the start";
    for (int32_t id : {2000, 1255, 3130, 3500}) EXPECT_TRUE(laid.count(id)) << "a lantern, a carpet, a sign, stairs";
}

}  // namespace
