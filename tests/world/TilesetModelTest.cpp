// The map-view object: world registration into the path table, the size setters, the variant
// table, the sprite arrays, the loaded flags, surface release, and the graphic preload workers
// with their keep-alive.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

Tileset::PathSource FakePaths() {
    Tileset::PathSource p;
    p.filePath = [](const std::string& name, const std::string& server) {
        return server.empty() ? "/game/" + name : "/servers/" + server + "/" + name;
    };
    p.serverName = [] { return std::string("Alpha"); };
    return p;
}

TEST(TilesetWorlds, EightWorldsFillThePathTableAndANinthIsRefused) {
    Tileset tiles;
    tiles.SetPathSource(FakePaths());
    tiles.SetMaxWorlds(8);
    for (const char* name : Tileset::kWorldMapNames) ASSERT_TRUE(tiles.AddWorld(name)) << name;
    EXPECT_EQ(tiles.LoadedWorlds(), 8);
    const char* suffixes = "12AMLX";
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(tiles.LayerPath(k, 0), std::string("/game/v2_WorldMap.Map") + suffixes[k]);
        EXPECT_EQ(tiles.LayerPath(k + 6, 0), std::string("/servers/Alpha/v2_WorldMap.Map") + suffixes[k]);
    }
    EXPECT_EQ(tiles.LayerPath(5, 7), "/game/v2_Extension03.MapX");
    EXPECT_EQ(tiles.LayerPath(6, 3), "/servers/Alpha/v2_Underworld.Map1");
    EXPECT_FALSE(tiles.AddWorld("v2_Ninth.Map")) << "no ninth slot";
    EXPECT_EQ(tiles.LoadedWorlds(), 8);
    EXPECT_TRUE(tiles.LayerPath(12, 0).empty());
    EXPECT_TRUE(tiles.LayerPath(0, 8).empty());
    EXPECT_TRUE(tiles.LayerPath(-1, 0).empty());

    tiles.SetMaxWorlds(8);  // a new registration starts again at slot 0
    EXPECT_EQ(tiles.LoadedWorlds(), 0);
    EXPECT_TRUE(tiles.LayerPath(0, 0).empty());
    ASSERT_TRUE(tiles.AddWorld("other.Map"));
    EXPECT_EQ(tiles.LayerPath(1, 0), "/game/other.Map2");
}

TEST(TilesetSizes, SettersStoreTheSizesAndTheViewIsCapped) {
    VisualObjectList objects;
    Tileset tiles(&objects);
    EXPECT_EQ(tiles.GetTileWidth(), 0) << "every size starts at 0";
    EXPECT_EQ(tiles.GetViewTilesX(), 0);
    EXPECT_EQ(tiles.GetMaxWorlds(), 0);
    tiles.SetTileSize(32, 16);
    EXPECT_EQ(tiles.GetTileSprite().GetWidth(), 32);
    EXPECT_EQ(tiles.GetTileSprite().GetHeight(), 16);
    tiles.SetViewTiles(40, 30);
    EXPECT_EQ(tiles.GetViewTilesX(), 41);
    EXPECT_EQ(tiles.GetShownTilesY(), 31);
    EXPECT_EQ(objects.HalfRangeX(), 41 / 2 + 1) << "the objects learn the view range";
    EXPECT_EQ(objects.HalfRangeY(), 31 / 2 + 1);
    tiles.SetViewTiles(127, 127);
    EXPECT_EQ(tiles.GetViewTilesX(), 127) << "126 tiles is the largest view";
    tiles.SetWindowSize(256, 256);
    tiles.SetWorldSize(3072, 3072);
    EXPECT_EQ(tiles.GetWindowWidth(), 256);
    EXPECT_EQ(tiles.GetWorldHeight(), 3072);
}

TEST(TilesetTables, VariantsSpritesFlagsAndSurfaces) {
    Tileset tiles;
    // The reseeded table: values 1 to 11 from the seed 65498478 with the multiplier kept.
    VariantTable expected(0, 1, 0);
    expected.Reseed(1, 12, 65498478u, VariantTable::kMultiplier);
    std::set<uint16_t> seen;
    for (int i = 0; i < VariantTable::kEntries; ++i) {
        EXPECT_EQ(tiles.Variants().Pick(i), expected.Pick(i));
        EXPECT_GE(tiles.Variants().Pick(i), 1);
        EXPECT_LE(tiles.Variants().Pick(i), 11);
        seen.insert(tiles.Variants().Pick(i));
    }
    EXPECT_GT(seen.size(), 5u);
    EXPECT_EQ(tiles.Variants().Pick(-1), tiles.Variants().Pick(static_cast<int32_t>(0xFFFFFFFFu % 215)));
    EXPECT_EQ(tiles.Variants().Multiplier(), VariantTable::kMultiplier);

    EXPECT_EQ(Tileset::kSpriteArrays, 316);
    int ground = 0;
    for (int i = 0; i < Tileset::kGroundArrays; ++i) ground += tiles.GroundPattern(i).count;
    EXPECT_EQ(ground, Tileset::kGroundSprites);
    for (int i = 0; i < Tileset::kGraphicFamilies; ++i) ASSERT_TRUE(tiles.AllocateGraphicFamily(i, i < 2 ? 259 : 14));
    ASSERT_TRUE(tiles.AllocateGraphicFamily(2, 36)) << "a family resized";
    EXPECT_FALSE(tiles.AllocateGraphicFamily(0, 260)) << "beyond the family sprites";
    EXPECT_EQ(tiles.SpriteCount(), 28960);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(tiles.AddWallSetSprites(3, 4));
    EXPECT_FALSE(tiles.AddWallSetSprites(3, 4)) << "ten arrays per table";
    EXPECT_EQ(tiles.WallSetSpriteCount(3), 10);

    // Ids outside 0..16383 have no loader, wall set or flag.
    for (int32_t id : {-1, 16384, 40000}) {
        tiles.SetGraphicLoaded(id, true);
        EXPECT_FALSE(tiles.IsGraphicLoaded(id));
        EXPECT_EQ(tiles.GetGraphicLoader(id), nullptr);
        EXPECT_EQ(tiles.GetWallSet(id), nullptr);
        EXPECT_FALSE(tiles.LoadGraphic(id));
    }
    EXPECT_FALSE(tiles.IsGraphicLoaded(16383));

    // Surfaces that were never made: released twice, nothing happens and all stay null.
    tiles.ReleaseSurfaces();
    tiles.ReleaseSurfaces();
    EXPECT_EQ(tiles.FrameSurface(), nullptr);
    EXPECT_EQ(g_zoomSurface, nullptr);
    EXPECT_EQ(g_terrainBackSurface, nullptr);
}

// Loaders that count their calls per id.
std::atomic<int> g_loads[32];
std::atomic<int> g_concurrent{0}, g_maxConcurrent{0};
ManualClock* g_loadClock = nullptr;
std::atomic<int> g_concurrentOf[32];
void CountLoad(int32_t id) {
    const int now = ++g_concurrentOf[id];
    int seen = g_maxConcurrent.load();
    while (now > seen && !g_maxConcurrent.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::yield();
    ++g_loads[id];
    if (g_loadClock) g_loadClock->Advance(400);
    --g_concurrentOf[id];
}

// One loader function per id (loaders take no argument).
template <int Id>
void CountingLoader() {
    CountLoad(Id);
}
template <int... Ids>
void BindCountingLoaders(Tileset& tiles, std::integer_sequence<int, Ids...>) {
    (tiles.SetGraphicLoader(Ids, &CountingLoader<Ids>), ...);
}
void BindCountingLoaders(Tileset& tiles) { BindCountingLoaders(tiles, std::make_integer_sequence<int, 16>{}); }

class Preload : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& n : g_loads) n = 0;
        g_concurrent = g_maxConcurrent = 0;
        g_loadClock = nullptr;
    }
    Tileset tiles;
};

TEST_F(Preload, TwoWorkersLoadEachListedIdOnceAndSkipLoadedOnes) {
    BindCountingLoaders(tiles);
    ASSERT_TRUE(tiles.RegisterWallSet(20, "Fence", 3, 0));
    WallSet* fence = tiles.GetWallSet(21);
    ASSERT_NE(fence, nullptr);
    for (int round = 0; round < 20; ++round) {
        for (int id = 0; id < 32; ++id) tiles.SetGraphicLoaded(id, false);
        for (auto& n : g_loads) n = 0;
        ASSERT_TRUE(tiles.PreloadGraphics({5, 7, 9}, 2));
        for (int id = 0; id < 32; ++id) EXPECT_EQ(g_loads[id].load(), (id == 5 || id == 7 || id == 9) ? 1 : 0) << id;
        for (int id : {5, 7, 9}) EXPECT_TRUE(tiles.IsGraphicLoaded(id));
    }
    EXPECT_EQ(g_maxConcurrent.load(), 1) << "one loader runs one call at a time";
    EXPECT_FALSE(fence->Sprite(WallSet::kCorner, 0)->IsLoaded());

    // A flag already set is taken off the list without a load; an id without loader or wall set
    // stays unloaded; a wall-set id loads its set.
    for (auto& n : g_loads) n = 0;
    tiles.SetGraphicLoaded(3, true);
    ASSERT_TRUE(tiles.PreloadGraphics({3, 21, 30, 4}, 2));
    EXPECT_EQ(g_loads[3].load(), 0);
    EXPECT_EQ(g_loads[4].load(), 1);
    EXPECT_TRUE(fence->Sprite(WallSet::kCorner, 0)->IsLoaded()) << "the wall set loaded";
    EXPECT_TRUE(tiles.IsGraphicLoaded(21));
    EXPECT_FALSE(tiles.IsGraphicLoaded(30));

    ASSERT_TRUE(tiles.PreloadGraphics({}, 2)) << "an empty list ends at once";
    ASSERT_TRUE(tiles.PreloadGraphics({1, 2}, 0)) << "the default pool";
    EXPECT_GE(Tileset::PreloadWorkerCount(), 2);
}

TEST_F(Preload, WorkerZeroSendsTheKeepAliveAfterMoreThanASecond) {
    BindCountingLoaders(tiles);
    ManualClock clock(5000);
    g_loadClock = &clock;  // each load takes 400 ms
    int keepAlives = 0;
    Tileset::PreloadList list;
    list.ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    tiles.PreloadWorker(0, list, clock, [&] { ++keepAlives; });
    EXPECT_EQ(keepAlives, 3) << "after 1200 ms, three times";
    for (int32_t id : list.ids) EXPECT_EQ(id, -1) << "every entry taken";

    keepAlives = 0;
    for (int id = 0; id < 16; ++id) tiles.SetGraphicLoaded(id, false);
    list.ids = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    tiles.PreloadWorker(1, list, clock, [&] { ++keepAlives; });
    EXPECT_EQ(keepAlives, 0) << "only worker 0 keeps the connection alive";
}

}  // namespace

TEST_F(Preload, ASecondLoaderRunsAfterTheIdsOwnOnceAtItsFirstLoad) {
    BindCountingLoaders(tiles);
    tiles.SetSecondLoader(3, &CountingLoader<9>);
    tiles.SetSecondLoader(12, &CountingLoader<9>);
    tiles.SetSecondLoader(12, nullptr);
    tiles.SetSecondLoader(-1, &CountingLoader<9>);  // refused
    EXPECT_EQ(tiles.GetSecondLoader(3), &CountingLoader<9>);
    EXPECT_EQ(tiles.GetSecondLoader(12), nullptr);
    EXPECT_EQ(tiles.GetGraphicLoader(3), &CountingLoader<3>) << "the id's own loader stays";
    ASSERT_TRUE(tiles.LoadGraphic(3));
    ASSERT_TRUE(tiles.LoadGraphic(3));
    EXPECT_EQ(g_loads[3].load(), 1);
    EXPECT_EQ(g_loads[9].load(), 1);
    EXPECT_FALSE(tiles.IsGraphicLoaded(9)) << "the second loader marks no other id";
    ASSERT_TRUE(tiles.LoadGraphic(12));
    EXPECT_EQ(g_loads[9].load(), 1);
    // The preload runs it too; clearing the loader table clears the second loaders.
    tiles.SetGraphicLoaded(3, false);
    ASSERT_TRUE(tiles.PreloadGraphics({3}, 2));
    EXPECT_EQ(g_loads[9].load(), 2);
    tiles.ClearGraphicLoaders();
    EXPECT_EQ(tiles.GetSecondLoader(3), nullptr);
}
