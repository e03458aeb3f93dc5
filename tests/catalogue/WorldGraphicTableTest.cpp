// The world-graphic loader table and the per-id entry contract of the map view.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "world/Tileset.h"

namespace {

const WorldGraphicLoaderSpec& SpecOf(int32_t id) {
    const int index = BoundLoaderIndex(id);
    EXPECT_GE(index, 0) << id;
    return kWorldGraphicLoaderSpecs[index >= 0 ? index : 0];
}

TEST(WorldGraphicTable, TotalsOfTheBindingTable) {
    std::set<int> loaders;
    std::map<int, int> idsPerLoader;
    int ids = 0, highest = -1, previousLast = -1;
    for (const WorldGraphicBinding& b : kWorldGraphicBindings) {
        ASSERT_LE(b.first, b.last);
        ASSERT_GT(static_cast<int>(b.first), previousLast) << "runs ascend without overlap";
        previousLast = b.last;
        ids += b.last - b.first + 1;
        highest = b.last;
        loaders.insert(b.loader);
        idsPerLoader[b.loader] += b.last - b.first + 1;
    }
    EXPECT_EQ(ids, 3081);
    EXPECT_EQ(kWorldGraphicBoundIds, 3081);
    EXPECT_EQ(static_cast<int>(loaders.size()), 510) << "every loader serves at least one id";
    EXPECT_EQ(kWorldGraphicLoaderCount, 510);
    EXPECT_EQ(highest, 15108);
    int single = 0, several = 0, most = 0;
    for (const auto& [loader, n] : idsPerLoader) {
        (n == 1 ? single : several)++;
        most = std::max(most, n);
    }
    EXPECT_EQ(single, 262);
    EXPECT_EQ(several, 248);
    EXPECT_EQ(most, 80);

    int grids = 0;
    for (const WorldGraphicLoaderSpec& s : kWorldGraphicLoaderSpecs) grids += s.kind == LoaderKind::Grid;
    EXPECT_EQ(grids, 96);

    // Every table loader is a distinct function and finds its own index again.
    std::set<Tileset::WorldGraphicLoader> functions;
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i) {
        functions.insert(WorldGraphicLoaderAt(i));
        EXPECT_EQ(WorldGraphicLoaderIndex(WorldGraphicLoaderAt(i)), i);
    }
    EXPECT_EQ(functions.size(), 510u);
    EXPECT_EQ(WorldGraphicLoaderAt(-1), nullptr);
    EXPECT_EQ(WorldGraphicLoaderAt(510), nullptr);
}

TEST(WorldGraphicTable, LoadersOfChosenIds) {
    struct Case {
        int32_t id;
        const char* first;
        LoaderKind kind;
        int columns, rows;
    };
    const Case cases[] = {
        {26, "TuileTmpl2 (1, 1)", LoaderKind::Grid, 16, 16},
        {27, "Rock2Floor (1, 1)", LoaderKind::Grid, 16, 16},
        {28, "STuileTmpl1 (1, 1)", LoaderKind::Grid, 8, 8},
        {9, "DungeonRockFloor (1, 1)", LoaderKind::Grid, 7, 6},
        {14, "Floor: Wooden 1", LoaderKind::Sprites, 0, 0},
        {3343, "Mount1", LoaderKind::Sprites, 0, 0},
        {20, "Black Tile", LoaderKind::Sprites, 0, 0},
        {284, "", LoaderKind::Nothing, 0, 0},
        {3291, "", LoaderKind::Nothing, 0, 0},
        {83, "", LoaderKind::RunsTwo, 0, 0},
        {15108, "RiverBorderBottom01", LoaderKind::Sprites, 0, 0},
    };
    for (const Case& c : cases) {
        const WorldGraphicLoaderSpec& s = SpecOf(c.id);
        EXPECT_EQ(FirstSpriteName(s), c.first) << c.id;
        EXPECT_EQ(s.kind, c.kind) << c.id;
        EXPECT_EQ(s.columns, c.columns) << c.id;
        EXPECT_EQ(s.rows, c.rows) << c.id;
    }
    // Ids on one line share a loader; "one loader per id" lines do not; two loaders of one name differ.
    EXPECT_EQ(BoundLoaderIndex(3343), BoundLoaderIndex(3344));
    EXPECT_EQ(BoundLoaderIndex(1305), BoundLoaderIndex(3588));
    EXPECT_NE(BoundLoaderIndex(25), BoundLoaderIndex(26));
    EXPECT_NE(BoundLoaderIndex(284), BoundLoaderIndex(3291));
    EXPECT_NE(BoundLoaderIndex(3170), BoundLoaderIndex(3177));
    EXPECT_NE(BoundLoaderIndex(3256), BoundLoaderIndex(3939));
    EXPECT_NE(SpecOf(3256).member, SpecOf(3939).member) << "another sprite member";
    EXPECT_EQ(SpecOf(8008).member, SpecOf(8010).member) << "the same members";
    EXPECT_NE(BoundLoaderIndex(8008), BoundLoaderIndex(8010));
    // The rock sets: four loaders of one first sprite, sharing its member.
    std::set<int> rockLoaders;
    for (int32_t id : {3593, 3854, 2501, 2581}) {
        rockLoaders.insert(BoundLoaderIndex(id));
        EXPECT_EQ(SpecOf(id).member, SpecOf(3593).member);
    }
    EXPECT_EQ(rockLoaders.size(), 4u);
    EXPECT_EQ(SpecOf(3593).rockSet, 1);
    EXPECT_EQ(SpecOf(2581).rockSet, 4);
    EXPECT_EQ(SpecOf(4419).paletteVariant, 8) << "second castle set";
    EXPECT_EQ(SpecOf(4197).paletteVariant, 1);
    // Loaders run first by others.
    EXPECT_EQ(SpecOf(1314).runs[0], BoundLoaderIndex(17));
    EXPECT_EQ(SpecOf(4065).runs[0], BoundLoaderIndex(23));
    EXPECT_EQ(SpecOf(86).runs[0], BoundLoaderIndex(68));
    EXPECT_EQ(SpecOf(86).runs[1], BoundLoaderIndex(79));
    // Without a loader.
    for (int32_t id : {3, 3184, 3194, 3197, 3202, 15109, 16383, -1, 16384}) EXPECT_EQ(BoundLoaderIndex(id), -1) << id;
}

// A fresh map view per case, over a database of the names the cases load.
class WorldGraphicEntries : public ::testing::Test {
protected:
    WorldGraphicEntries() : sprites_({"Mount1", "KWRPF_Grass2Flower (1, 1)", "KWRPF_Snow2 (1, 1)"}) {
        RegisterWorldGraphics(tiles_);
    }

    LogCapture log_;
    NamedSprites sprites_;
    Tileset tiles_;
};

TEST_F(WorldGraphicEntries, RegistrationBindsEveryIdAndLoadsOnlyBlackTile) {
    int bound = 0;
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id) {
        const int index = BoundLoaderIndex(id);
        EXPECT_EQ(tiles_.GetGraphicLoader(id), WorldGraphicLoaderAt(index)) << id;
        EXPECT_FALSE(tiles_.IsGraphicLoaded(id)) << id;
        if (index >= 0) {
            ++bound;
            EXPECT_EQ(tiles_.GetWallSet(id), nullptr) << "no id has both";
        }
    }
    EXPECT_EQ(bound, 3081);
    EXPECT_EQ(tiles_.BlackTileSprite().GetName(), "Black Tile") << "loaded at once";
    EXPECT_TRUE(tiles_.BlackTileSurfaceReady());
    EXPECT_FALSE(GroupEntry(tiles_, SpriteGroupKind::Family, kMountFamily, 0)->IsLoaded())
        << "the others wait for their first use";
    // Fence: ids 3184-3193 and 3198-3201, nothing for 3194-3197 and 3202 on.
    WallSet* fence = tiles_.GetWallSet(3184);
    ASSERT_NE(fence, nullptr);
    for (int32_t id = 3184; id <= 3215; ++id) {
        const bool member = id <= 3193 || (id >= 3198 && id <= 3201);
        EXPECT_EQ(tiles_.GetWallSet(id), member ? fence : nullptr) << id;
    }
}

TEST_F(WorldGraphicEntries, FirstUseRunsTheEntryAndMarksOnlyItsId) {
    // A shared loader runs for each of its ids; its second run loads nothing new.
    EXPECT_TRUE(tiles_.LoadGraphic(3343));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(3343));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(3344));
    CV2Sprite* mount = GroupEntry(tiles_, SpriteGroupKind::Family, kMountFamily, 0);
    ASSERT_TRUE(mount->IsLoaded());
    EXPECT_EQ(mount->GetName(), "Mount1");
    const V2SpriteRecord* record = mount->GetRecord();
    EXPECT_TRUE(tiles_.LoadGraphic(3344));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(3344));
    EXPECT_EQ(mount->GetRecord(), record) << "the loaded sprite stays";

    // 83 runs the loaders of 63 and 77 without marking them; 63's own first use runs it again.
    EXPECT_TRUE(tiles_.LoadGraphic(83));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(83));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(63));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(77));
    EXPECT_EQ(GroupEntry(tiles_, SpriteGroupKind::GroundOf, 63, 0)->GetName(), "KWRPF_Grass2Flower (1, 1)");
    EXPECT_EQ(GroupEntry(tiles_, SpriteGroupKind::GroundOf, 77, 0)->GetName(), "KWRPF_Snow2 (1, 1)");
    EXPECT_TRUE(tiles_.LoadGraphic(63));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(63));

    // Loaders that load nothing still mark their ids; ids without an entry stay unmarked.
    for (int32_t id : {284, 3291}) {
        EXPECT_TRUE(tiles_.LoadGraphic(id));
        EXPECT_TRUE(tiles_.IsGraphicLoaded(id)) << id;
    }
    for (int32_t id : {3194, 3195, 3196, 3197, 3202, 15109, 16383}) {
        EXPECT_FALSE(tiles_.LoadGraphic(id));
        EXPECT_FALSE(tiles_.IsGraphicLoaded(id)) << id;
    }
    // Ids 0 and 20 find "Black Tile" loaded and are marked by their first use.
    EXPECT_TRUE(tiles_.LoadGraphic(20));
    EXPECT_TRUE(tiles_.IsGraphicLoaded(20));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(0));

    // The draw dispatch runs the same entry: ids outside the table count as 0.
    tiles_.DrawGraphic(0, 0, 40000, nullptr, nullptr, nullptr);
    EXPECT_TRUE(tiles_.IsGraphicLoaded(0));
    // A wall-set id loads its set.
    tiles_.DrawGraphic(0, 0, 3199, nullptr, nullptr, nullptr);
    EXPECT_TRUE(tiles_.IsGraphicLoaded(3199));
    EXPECT_TRUE(tiles_.GetWallSet(3199)->Sprite(WallSet::kCorner, 0)->IsLoaded());
}

// Two threads first using one id at the same moment, and one loader run on both at once: the
// id is marked once both are done and its sprite holds one load. Run under ThreadSanitizer.
TEST(ConcurrentFirstUse, TwoThreadsFirstUsingOneId) {
    NamedSprites names({"Mount1", "CavernFloor (1, 1)", "CavernCornerN"});
    for (int round = 0; round < 8; ++round) {
        {
            Tileset tiles;
            RegisterWorldGraphics(tiles);
            std::atomic<bool> go{false};
            auto use = [&](int32_t id) {
                while (!go.load()) std::this_thread::yield();
                tiles.LoadGraphic(id);
            };
            auto run = [&] {
                while (!go.load()) std::this_thread::yield();
                tiles.RunGraphicLoader(WorldGraphicLoaderAt(BoundLoaderIndex(1314)));
            };
            std::thread a(use, 3343), b(use, 3343), c(run), d(run);
            go = true;
            a.join();
            b.join();
            c.join();
            d.join();
            EXPECT_TRUE(tiles.IsGraphicLoaded(3343));
            EXPECT_EQ(GroupEntry(tiles, SpriteGroupKind::Family, kMountFamily, 0)->GetName(), "Mount1");
            EXPECT_EQ(GroupEntry(tiles, SpriteGroupKind::Family, kCavernWallFamily, 0)->GetName(), "CavernCornerN");
            EXPECT_EQ(GroupEntry(tiles, SpriteGroupKind::GroundOf, 17, 0)->GetName(), "CavernFloor (1, 1)");
        }
    }
}

}  // namespace
