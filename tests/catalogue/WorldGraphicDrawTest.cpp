// The world-graphic draw dispatch (id check, load on first use, cases, default path, overlap mark)
// and the ground and floor cases over the loaders that fill their grids.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// What the dispatch would have drawn, in order.
struct WorldGraphicDrawn {
    enum Kind { Sprite, Placeholder, Wall } kind;
    const CV2Sprite* sprite = nullptr;
    int32_t x = 0, y = 0;
    int32_t id = 0;
};

class DrawRecorder : public GraphicDrawObserver {
public:
    void OnSprite(const CV2Sprite* sprite, int32_t x, int32_t y, uint8_t, const CV2Sprite*) override {
        drawn.push_back({WorldGraphicDrawn::Sprite, sprite, x, y, 0});
    }
    void OnPlaceholder(int32_t x, int32_t y) override {
        drawn.push_back({WorldGraphicDrawn::Placeholder, nullptr, x, y, 0});
    }
    void OnWallSet(int32_t id, int32_t x, int32_t y, int32_t) override {
        drawn.push_back({WorldGraphicDrawn::Wall, nullptr, x, y, id});
    }
    void OnRandomPick(int32_t, int32_t) override { ++randomPicks; }
    WorldGraphicDrawn Last() const {
        return drawn.empty() ? WorldGraphicDrawn{WorldGraphicDrawn::Wall, nullptr, -1, -1, -1} : drawn.back();
    }
    std::vector<WorldGraphicDrawn> drawn;
    int randomPicks = 0;
};

// Every load the rows make, in order (thread-safe).
class LoadRecorder : public SpriteLoadObserver {
public:
    LoadRecorder() { SetSpriteLoadObserver(this); }
    ~LoadRecorder() override { SetSpriteLoadObserver(nullptr); }
    void OnLoad(const CV2Sprite* member, const char* name, int, int result) override {
        std::lock_guard<std::mutex> l(mutex_);
        loads.push_back({member, name});
        fetched += result != 0;
    }
    struct Load {
        const CV2Sprite* member;
        std::string name;
    };
    std::vector<Load> loads;
    int fetched = 0;

private:
    std::mutex mutex_;
};

std::vector<std::string> GridNames(const std::string& base, int columns, int rows) {
    std::vector<std::string> n;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            n.push_back(base + " (" + std::to_string(c) + ", " + std::to_string(r) + ")");
    return n;
}

std::string GridName(const std::string& base, int column, int row) {
    return base + " (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// ---- The dispatch frame, with loaders of its own ----

std::atomic<int> g_blackTileRuns{0}, g_missRuns{0}, g_throwRuns{0}, g_firstRuns{0}, g_laterRuns{0};
std::atomic<int> g_overlapSeenByLoader{-1};

void BlackTileLoader() {
    ++g_blackTileRuns;
    Tileset::LoaderTarget().LoadBlackTileSurface();
}
void MissingNameLoader() {
    ++g_missRuns;
    g_overlapSeenByLoader = g_boOverlapMode;
    Tileset::LoaderTarget().ObjectSprites().At(0)->Load("No Such Sprite", 0, 1);
}
void ThrowingLoader() {
    ++g_throwRuns;
    throw std::runtime_error("broken loader");
}
void FirstStoreLoader() { ++g_firstRuns; }
void LaterStoreLoader() { ++g_laterRuns; }

class DispatchFrame : public ::testing::Test {
protected:
    DispatchFrame() : names_({}) {
        Global::GetInstance().SetViewSize(0, 0);
        for (auto* c : {&g_blackTileRuns, &g_missRuns, &g_throwRuns, &g_firstRuns, &g_laterRuns}) *c = 0;
        tiles_.SetGraphicLoader(0, &BlackTileLoader);
        tiles_.SetGraphicLoader(7, &MissingNameLoader);
        tiles_.SetGraphicLoader(8, &ThrowingLoader);
        tiles_.RegisterWallSet(3184, "Fence", 3, 2);
        // Id 9 has a case but neither loader nor wall set.
        GraphicDrawCase c;
        c.steps.push_back({});
        c.steps.back().sprite = tiles_.ObjectSprites().At(0);
        tiles_.DrawCases().Set(9, c);
        tiles_.DrawCases().Set(7, c);
        tiles_.SetDrawObserver(&recorder_);
    }
    void Draw(int32_t id, uint8_t overlap = 0) {
        const RECT clip{0, 0, 64, 64};
        tiles_.DrawGraphic(3, 4, id, overlap ? &clip : nullptr, nullptr, nullptr, overlap, 77);
    }

    LogCapture log_;
    NamedSprites names_;
    VisualObjectList objects_;
    Tileset tiles_{&objects_};
    DrawRecorder recorder_;
};

TEST_F(DispatchFrame, EdgeIdsLoadAndDrawAsTheTableSays) {
    struct Case {
        int32_t id;
        uint8_t overlap;
        WorldGraphicDrawn::Kind drawn;
        int blackTileRuns;  // after the call
        int32_t markedId;   // the id marked loaded by now (-1: none)
    };
    const Case cases[] = {
        {3, 0, WorldGraphicDrawn::Placeholder, 0, -1},      // no loader, no wall set: not marked, id 0 not loaded
        {-1, 1, WorldGraphicDrawn::Placeholder, 1, 0},      // counts as 0: id 0's loader runs once
        {16385, 0, WorldGraphicDrawn::Placeholder, 1, 0},   // and not again
        {16384, 1, WorldGraphicDrawn::Placeholder, 1, -1},  // accepted, no table entry
        {3, 1, WorldGraphicDrawn::Placeholder, 1, -1},      // still not marked
        {9, 0, WorldGraphicDrawn::Placeholder, 1, -1},      // a case without loader or wall set is never reached
        {3199, 1, WorldGraphicDrawn::Wall, 1, 3199},        // wall set: loaded, then its piece
        {7, 0, WorldGraphicDrawn::Sprite, 1, 7},            // a loader whose sprite is missing still marks its id
        {7, 1, WorldGraphicDrawn::Sprite, 1, 7},
        {8, 0, WorldGraphicDrawn::Placeholder, 1, -1},  // a loader that throws leaves its id unmarked
        {8, 1, WorldGraphicDrawn::Placeholder, 1, -1},
    };
    for (const Case& c : cases) {
        recorder_.drawn.clear();
        Draw(c.id, c.overlap);
        ASSERT_EQ(recorder_.drawn.size(), 1u) << c.id;
        EXPECT_EQ(recorder_.Last().kind, c.drawn) << c.id;
        EXPECT_EQ(g_blackTileRuns.load(), c.blackTileRuns) << c.id;
        EXPECT_EQ(g_boOverlapMode, 0) << "the overlap mark is cleared after id " << c.id;
        if (c.markedId >= 0) {
            EXPECT_TRUE(tiles_.IsGraphicLoaded(c.markedId)) << c.id;
        }
    }
    EXPECT_FALSE(tiles_.IsGraphicLoaded(3));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(9));
    EXPECT_FALSE(tiles_.IsGraphicLoaded(8));
    EXPECT_EQ(g_missRuns.load(), 1) << "one load even after a miss";
    EXPECT_EQ(g_throwRuns.load(), 2) << "tried again at the next draw";
    EXPECT_EQ(g_overlapSeenByLoader.load(), 0) << "id 7 was first drawn outside overlap mode";
    EXPECT_EQ(tiles_.ObjectSprites().At(0)->GetName(), "Black Tile");
    EXPECT_TRUE(log_.Contains("SPRITE ERROR1 [ No Such Sprite ]"));
    EXPECT_TRUE(log_.Contains("Tileset::LoadGraphic --> id 8 not loaded: broken loader"));
    EXPECT_TRUE(tiles_.BlackTileSurfaceReady());
}

TEST_F(DispatchFrame, TheOverlapMarkHoldsWhileAnOverlapCallLoads) {
    Draw(7, 1);
    EXPECT_EQ(g_overlapSeenByLoader.load(), 1);
    EXPECT_EQ(g_boOverlapMode, 0);
}

TEST_F(DispatchFrame, ReachabilityOfLoaderAndWallSet) {
    // Both: only the loader runs; its wall set stays unloaded, by draw and by preload.
    tiles_.SetGraphicLoader(3184, &FirstStoreLoader);
    tiles_.SetGraphicLoader(3185, &FirstStoreLoader);
    // A later store replaces an earlier one.
    for (int32_t id = 26; id <= 28; ++id) tiles_.SetGraphicLoader(id, &FirstStoreLoader);
    for (int32_t id = 26; id <= 28; ++id) tiles_.SetGraphicLoader(id, &LaterStoreLoader);
    struct Case {
        int32_t id;
        bool marked;
    };
    const Case viaDraw[] = {{3184, true}, {26, true}, {3186, true}, {3, false}};
    for (const Case& c : viaDraw) {
        Draw(c.id);
        EXPECT_EQ(tiles_.IsGraphicLoaded(c.id), c.marked) << c.id;
    }
    tiles_.PreloadGraphics({3185, 27, 28, 3187, 4}, 2);
    for (int32_t id : {3185, 27, 28, 3187}) EXPECT_TRUE(tiles_.IsGraphicLoaded(id)) << id;
    EXPECT_FALSE(tiles_.IsGraphicLoaded(4));
    EXPECT_EQ(g_firstRuns.load(), 2) << "3184 and 3185";
    EXPECT_EQ(g_laterRuns.load(), 3) << "26 to 28";
    WallSet* fence = tiles_.GetWallSet(3186);
    ASSERT_NE(fence, nullptr);
    EXPECT_TRUE(fence->Sprite(WallSet::kCorner, 0)->IsLoaded()) << "3186 and 3187 have only the wall set";
}

TEST_F(DispatchFrame, AnimatedDecorsRecordOnlyInOverlapModeWithAClip) {
    GraphicDrawCase c;
    c.steps.push_back({});
    c.steps.back().sprite = tiles_.ObjectSprites().At(1);
    c.animatedDecor = 2000;
    tiles_.DrawCases().Set(7, c);
    CharacterOptions& options = CharacterOptions::Instance();
    const bool before = options.GetAnimatedDecors();
    options.SetAnimatedDecors(1);
    Draw(7, 0);
    EXPECT_TRUE(recorder_.drawn.empty()) << "the world objects show it";
    EXPECT_EQ(objects_.FindOverlap(77), nullptr);
    tiles_.DrawGraphic(3, 4, 7, nullptr, nullptr, nullptr, 1, 77);
    EXPECT_EQ(objects_.FindOverlap(77), nullptr) << "no clip: no record";
    Draw(7, 1);
    const OverlapAnimation* record = objects_.FindOverlap(77);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(recorder_.drawn.empty());
    options.SetAnimatedDecors(0);
    Draw(7, 0);
    ASSERT_EQ(recorder_.drawn.size(), 1u);
    EXPECT_EQ(recorder_.Last().sprite, tiles_.ObjectSprites().At(1));
    options.SetAnimatedDecors(before ? 1 : 0);
}

TEST_F(DispatchFrame, ChoicePicksByColumnKeepTheSignOfTheColumnAndByValueSkipUnlistedValues) {
    GraphicDrawCase c;
    c.steps.push_back({});
    GraphicDrawStep& byColumn = c.steps.back();
    byColumn.pick = GraphicDrawStep::Pick::ColumnChoice;
    byColumn.sprite = tiles_.ObjectSprites().At(10);
    byColumn.columns = 3;
    byColumn.a = 36;
    byColumn.choices.fill(GraphicDrawStep::kNoChoice);
    byColumn.choices[0] = 5;
    byColumn.choices[1] = 0;
    byColumn.choices[2] = 9;
    c.steps.push_back({});
    GraphicDrawStep& byValue = c.steps.back();
    byValue.pick = GraphicDrawStep::Pick::VariantChoice;
    byValue.sprite = tiles_.ObjectSprites().At(100);
    byValue.choices.fill(GraphicDrawStep::kNoChoice);
    const uint16_t listed = tiles_.Variants().Pick(0);
    byValue.choices[listed] = 7;
    tiles_.DrawCases().Set(7, c);

    struct Case {
        int32_t cellX;
        int32_t entry;  // -1: nothing
    };
    for (const Case& k : {Case{0, 15}, Case{1, 10}, Case{2, 19}, Case{3, 15}, Case{-36, 15}, Case{-37, -1},
                          Case{-38, -1}, Case{-39, 15}}) {
        tiles_.m_drawCellX = k.cellX;
        tiles_.m_drawCellY = 36;
        recorder_.drawn.clear();
        Draw(7);
        const bool valueListed = tiles_.CellVariant() == listed;
        ASSERT_EQ(recorder_.drawn.size(), size_t(k.entry >= 0) + size_t(valueListed)) << k.cellX;
        if (k.entry >= 0) {
            EXPECT_EQ(recorder_.drawn[0].sprite, tiles_.ObjectSprites().At(k.entry)) << k.cellX;
        }
        if (valueListed) {
            EXPECT_EQ(recorder_.drawn.back().sprite, tiles_.ObjectSprites().At(107));
        }
    }
    tiles_.m_drawCellX = 36;  // table index 0: the listed value
    recorder_.drawn.clear();
    Draw(7);
    ASSERT_EQ(recorder_.drawn.size(), 2u);
    EXPECT_EQ(recorder_.drawn[1].sprite, tiles_.ObjectSprites().At(107));
}

// ---- The catalogue's loaders and cases ----

std::vector<std::string> CatalogueNames() {
    std::vector<std::string> n;
    for (const char* base : {"KWRPF_NWood01", "KWRPF_Grass2High", "KWRPF_Snow2", "TuileTmpl1"})
        for (auto& s : GridNames(base, 16, 16)) n.push_back(s);
    for (auto& s : GridNames("DungeonFloorOverHead2", 15, 15)) n.push_back(s);
    for (auto& s : GridNames("DungeonFloorOverHeadLight1", 10, 10)) n.push_back(s);
    for (auto& s : GridNames("CavernFloor", 14, 14)) n.push_back(s);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            n.push_back("Dtm" + std::to_string(r) + " " + std::to_string(c));
            n.push_back("DungeonFloorTorch" + std::to_string(r) + " " + std::to_string(c));
            n.push_back(GridName("DungeonFloorTorchLeft", c, r));
        }
    for (const char* s :
         {"Floor: Wooden 1", "Floor: Wooden 2", "Floor: Wooden 3", "Floor: Wooden 4", "Floor: Wooden 5",
          "Floor: Wooden Separation", "AreaSource", "AreaDest", "CavernCornerN", "CavernInternEntrance"})
        n.push_back(s);
    return n;
}

class CatalogueGraphics : public ::testing::Test {
protected:
    CatalogueGraphics() : names_(CatalogueNames()) {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&recorder_);
    }
    ~CatalogueGraphics() override { g_boWinterMode = false; }
    // Draws id at the cell (CellX, CellY) = (cx, cy): the player stands at 0, 0 and the half view is 0.
    WorldGraphicDrawn DrawAt(int32_t id, int32_t cx, int32_t cy) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        recorder_.drawn.clear();
        tiles_.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
        EXPECT_EQ(recorder_.drawn.size(), 1u) << id;
        return recorder_.Last();
    }
    std::string NameAt(int32_t id, int32_t cx, int32_t cy) {
        const WorldGraphicDrawn d = DrawAt(id, cx, cy);
        if (d.kind == WorldGraphicDrawn::Placeholder) return "<placeholder>";
        return d.sprite ? d.sprite->GetName() : "<none>";
    }

    LogCapture log_;
    NamedSprites names_;
    Tileset tiles_;
    DrawRecorder recorder_;
};

TEST_F(CatalogueGraphics, VariantPicksOfCells) {
    struct Case {
        int32_t cx, cy;
        int32_t entry;
        uint16_t v;
    };
    for (const Case& c : {Case{36, 36, 0, 10}, Case{37, 36, 1, 11}, Case{0, 0, 113, 10}}) {
        tiles_.m_drawCellX = c.cx;
        tiles_.m_drawCellY = c.cy;
        EXPECT_EQ(tiles_.CellVariant(), c.v) << c.cx << "," << c.cy;
        EXPECT_EQ(tiles_.Variants().Pick(c.entry), c.v);
    }
}

TEST_F(CatalogueGraphics, GroundFloorAndMarkerCases) {
    // The cases whose sprites are not all in the database show the member by its grid position.
    struct Case {
        int32_t id, cx, cy;
        bool winter;
        const char* name;
    };
    const Case cases[] = {
        {5, 100, 37, false, "KWRPF_NWood01 (9, 10)"},
        {84, 100, 37, false, "KWRPF_Grass2High (9, 10)"},
        {84, 100, 37, true, "KWRPF_Snow2 (9, 10)"},
        {10, 1, 2, false, "DungeonFloorTorch1 1"},
        {10, 1, 1, false, "DungeonFloorTorch5 1"},
        {18, 4, 4, false, "Dtm4 1"},  // r = 40 mod 5 = 0
        {19, 1, 1, false, "DungeonFloorOverHead2 (1, 1)"},
        {16, 6, 16, false, "DungeonFloorOverHeadLight1 (1, 1)"},
        {17, -36, -35, false, "CavernFloor (1, 2)"},  // negative cells stay in the grid
        {1, 5, 5, false, "AreaSource"},
        {2, 5, 5, false, "AreaDest"},
    };
    for (const Case& c : cases) {
        g_boWinterMode = c.winter;
        EXPECT_EQ(NameAt(c.id, c.cx, c.cy), c.name) << c.id << " at " << c.cx << "," << c.cy;
    }
    g_boWinterMode = false;
    // Id 15: the left-torch pieces exactly where column + row >= 4.
    for (int32_t cx = 0; cx < 5; ++cx)
        for (int32_t cy = 0; cy < 5; ++cy) {
            const int c = (cx + 34) % 5, r = (cy + 34) % 5;
            const std::string name = NameAt(15, cx, cy);
            EXPECT_EQ(name.rfind("DungeonFloorTorchLeft", 0) == 0, c + r >= 4) << name;
        }
    // Id 20 draws the placeholder, which "Black Tile" fills from the registration on.
    EXPECT_EQ(DrawAt(20, 0, 0).kind, WorldGraphicDrawn::Placeholder);
    EXPECT_TRUE(tiles_.BlackTileSurfaceReady());
    // Ids 9 and 23, whose loaders come with their walls, draw test-filled grids.
    for (int32_t i = 0; i < 42; ++i)
        GroupEntry(tiles_, SpriteGroupKind::GroundOf, 9, i)
            ->Load(GridName("DungeonRockFloor", i % 7 + 1, i / 7 + 1), 0, 1);
    for (int32_t i = 0; i < 256; ++i)
        GroupEntry(tiles_, SpriteGroupKind::GroundOf, 23, i)->Load(GridName("CavernG", i % 16 + 1, i / 16 + 1), 0, 1);
    for (int32_t cy = 30; cy < 42; ++cy) {
        EXPECT_EQ(DrawAt(9, 36, cy).sprite, DrawAt(9, 43, cy).sprite);
        EXPECT_EQ(DrawAt(9, 36, cy).sprite,
                  GroupEntry(tiles_, SpriteGroupKind::GroundOf, 9, ((cy + 36) % 6) * 7 + 2));  // column 3
    }
    EXPECT_EQ(DrawAt(23, 100, 37).sprite, GroupEntry(tiles_, SpriteGroupKind::GroundOf, 23, 9 * 16 + 8));
}

TEST_F(CatalogueGraphics, WoodenFloorPicksAtRandomOnlyOffTheSeparationCells) {
    int separations = 0, planks = 0;
    for (int32_t cx = 0; cx < 60; ++cx) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = 7;
        const uint16_t v = tiles_.CellVariant();
        recorder_.randomPicks = 0;
        const std::string name = NameAt(14, cx, 7);
        if (v == 1 || v == 2) {
            ++separations;
            EXPECT_EQ(name, "Floor: Wooden Separation");
            EXPECT_EQ(recorder_.randomPicks, 0);
        } else {
            ++planks;
            EXPECT_EQ(name.rfind("Floor: Wooden ", 0), 0u);
            EXPECT_NE(name, "Floor: Wooden Separation");
            EXPECT_EQ(recorder_.randomPicks, 1);
        }
    }
    EXPECT_GT(separations, 0);
    EXPECT_GT(planks, 0);
}

TEST_F(CatalogueGraphics, GroundDrawsPickTheTerrainsMemberAndStayInTheirGroups) {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id)
        if (tiles_.DrawCases().Find(id) && Tileset::IsGroundGraphic(id)) ids.push_back(id);
    EXPECT_EQ(ids.size(), 107u) << "ids 1 to 131 but 3, 4, 11, 13, 22, 24, 30, 31, 37 to 50, 57, 58";
    for (bool winter : {false, true}) {
        g_boWinterMode = winter;
        for (int32_t id : ids) {
            if (winter && (id < 83 || id > 86)) continue;
            const GraphicDrawStep& step = tiles_.DrawCases().Find(id)->steps.at(0);
            if (step.pick == GraphicDrawStep::Pick::Placeholder || step.pick == GraphicDrawStep::Pick::Fixed) continue;
            const CV2Sprite* first = winter && step.winter ? step.winter : step.sprite;
            const int32_t size = step.pick == GraphicDrawStep::Pick::VariantOrRandom ? 6 : step.columns * step.rows;
            for (int32_t k = -200; k <= 3300; ++k)
                for (const auto& [cx, cy] : {std::pair{k, 37}, std::pair{51, k}}) {
                    const WorldGraphicDrawn d = DrawAt(id, cx, cy);
                    ASSERT_TRUE(d.sprite >= first && d.sprite < first + size) << id << " at " << cx << "," << cy;
                    if (step.pick == GraphicDrawStep::Pick::VariantOrRandom && recorder_.randomPicks) {
                        recorder_.randomPicks = 0;
                        continue;
                    }
                    ASSERT_EQ(d.sprite, tiles_.TerrainSprite(uint16_t(id))) << id << " at " << cx << "," << cy;
                }
        }
    }
}

TEST_F(CatalogueGraphics, GroundGridLoadsInRowOrder) {
    LoadRecorder loads;
    ASSERT_TRUE(tiles_.LoadGraphic(25));
    ASSERT_EQ(loads.loads.size(), 256u);
    EXPECT_EQ(loads.loads[0].name, "TuileTmpl1 (1, 1)");
    EXPECT_EQ(loads.loads[1].name, "TuileTmpl1 (2, 1)");
    EXPECT_EQ(loads.loads[16].name, "TuileTmpl1 (1, 2)");
    EXPECT_EQ(loads.loads[255].name, "TuileTmpl1 (16, 16)");
    EXPECT_EQ(GroupEntry(tiles_, SpriteGroupKind::GroundOf, 25, 2 * 16 + 4)->GetName(), "TuileTmpl1 (5, 3)");
    struct Case {
        int32_t id;
        size_t loads;
        size_t at;
        const char* name;
    };
    const Case grids[] = {{28, 64, 63, "STuileTmpl1 (8, 8)"},    {34, 1024, 9, "KWS_DungeonGrass01 (10, 1)"},
                          {36, 1024, 1023, "FloorFog (32, 32)"}, {127, 256, 0, "FSWP_Water (1, 1)"},
                          {83, 512, 256, "KWRPF_Snow2 (1, 1)"},  {86, 512, 0, "KWRPF_Earth2 (1, 1)"}};
    for (const Case& c : grids) {
        loads.loads.clear();
        ASSERT_TRUE(tiles_.LoadGraphic(c.id));
        ASSERT_EQ(loads.loads.size(), c.loads) << c.id;
        EXPECT_EQ(loads.loads[c.at].name, c.name) << c.id;
    }
    // The six-layer array: id 127 filled only its own layer.
    for (int32_t id = 126; id <= 131; ++id)
        for (int32_t i : {0, 255})
            EXPECT_EQ(GroupEntry(tiles_, SpriteGroupKind::GroundOf, int16_t(id), i)->IsLoaded(), id == 127) << id;
    EXPECT_FALSE(tiles_.IsGraphicLoaded(63)) << "a composite marks only its own id";
}

TEST_F(CatalogueGraphics, NamedFloorsAndCavernWalls) {
    struct Entry {
        int16_t id;
        int32_t entry;
        const char* name;
    };
    const Entry entries[] = {{18, 0, "Dtm4 1"},
                             {18, 10, "Dtm1 1"},
                             {18, 11, "Dtm1 2"},
                             {10, 0, "DungeonFloorTorch1 1"},
                             {10, 1, "Dtm1 2"},
                             {10, 19, "Dtm4 5"},
                             {15, 4, "DungeonFloorTorchLeft (5, 1)"},
                             {15, 1, "Dtm1 2"},
                             {15, 15, "Dtm4 1"},
                             {17, 14, "CavernFloor (1, 2)"},
                             {17, 195, "CavernFloor (14, 14)"},
                             {12, 15, "TownRoadDale (4, 4)"},
                             {19, 224, "DungeonFloorOverHead2 (15, 15)"},
                             {14, 5, "Floor: Wooden Separation"}};
    for (int32_t id : {18, 10, 15, 17, 12, 19, 14}) ASSERT_TRUE(tiles_.LoadGraphic(id));
    for (const Entry& e : entries) {
        const CV2Sprite* s = GroupEntry(tiles_, SpriteGroupKind::GroundOf, e.id, e.entry);
        // A name the database lacks is named "Black Tile"; those present keep theirs.
        const std::string expected = std::string(e.name).rfind("TownRoadDale", 0) == 0 ? "Black Tile" : e.name;
        EXPECT_EQ(s->GetName(), expected) << e.id << ":" << e.entry;
    }
    EXPECT_NE(GroupEntry(tiles_, SpriteGroupKind::GroundOf, 10, 1),
              GroupEntry(tiles_, SpriteGroupKind::GroundOf, 15, 1))
        << "one name in three groups: three sprites";

    // A cavern wall loads the whole floor first and marks only its own id.
    Tileset fresh;
    RegisterWorldGraphics(fresh);
    LoadRecorder loads;
    ASSERT_TRUE(fresh.LoadGraphic(3529));
    EXPECT_EQ(loads.loads.size(), 241u);
    EXPECT_EQ(loads.loads[0].name, "CavernFloor (1, 1)");
    EXPECT_EQ(loads.loads[196].name, "CavernCornerN");
    EXPECT_EQ(loads.loads[240].name, "CavernInternEntrance");
    EXPECT_EQ(loads.loads[240].member, fresh.ObjectSprites().At(161));
    EXPECT_TRUE(fresh.IsGraphicLoaded(3529));
    EXPECT_FALSE(fresh.IsGraphicLoaded(17));
    loads.loads.clear();
    loads.fetched = 0;
    ASSERT_TRUE(fresh.LoadGraphic(17));
    EXPECT_EQ(loads.loads.size(), 196u);
    EXPECT_EQ(loads.fetched, 0) << "the floor's second run fetches nothing";
}

TEST_F(CatalogueGraphics, BlackTileLoaderRunsThreeTimesAndAMissIsNeverRetried) {
    Tileset fresh;
    LoadRecorder loads;
    RegisterWorldGraphics(fresh);
    fresh.SetDrawObserver(&recorder_);
    fresh.DrawGraphic(0, 0, 0, nullptr, nullptr, nullptr);
    fresh.DrawGraphic(0, 0, 20, nullptr, nullptr, nullptr);
    fresh.DrawGraphic(0, 0, 20, nullptr, nullptr, nullptr);
    int runs = 0;
    for (const auto& l : loads.loads) runs += l.member == &fresh.BlackTileSprite();
    EXPECT_EQ(runs, 3) << "registration, then the first draws of ids 0 and 20";
    EXPECT_EQ(loads.fetched, 1);

    // A grid piece the database lacks: "Black Tile", logged once, not tried again.
    loads.loads.clear();
    ASSERT_TRUE(fresh.LoadGraphic(35));
    const CV2Sprite* piece = GroupEntry(fresh, SpriteGroupKind::GroundOf, 35, 6 * 32 + 2);
    EXPECT_EQ(piece->GetName(), "Black Tile");
    EXPECT_TRUE(log_.Contains("SPRITE ERROR1 [ SkyFloor (3, 7) ]"));
    const size_t lines = log_.Count();
    fresh.SetGraphicLoaded(35, false);
    ASSERT_TRUE(fresh.LoadGraphic(35));
    EXPECT_EQ(log_.Count(), lines);
    EXPECT_EQ(piece->GetName(), "Black Tile");
}

TEST(WorldGraphicNames, GridNamesAreBounded) {
    char buffer[kGridNameBuffer];
    ASSERT_TRUE(FormatGridName(buffer, "CavernFloor", 14, 2));
    EXPECT_STREQ(buffer, "CavernFloor (14, 2)");
    // " (16, 16)" and the terminating zero leave 90 bytes for the base.
    EXPECT_TRUE(FormatGridName(buffer, std::string(90, 'x').c_str(), 16, 16));
    EXPECT_FALSE(FormatGridName(buffer, std::string(91, 'x').c_str(), 16, 16));
}

// Many threads running one loader, and eight preload workers over ids that share names: one
// run's result, each name decoded once. Run under ThreadSanitizer.
TEST(ConcurrentLoaders, EightThreadsOfOneLoaderEqualOneRun) {
    NamedSprites names(CatalogueNames());
    std::vector<std::string> once;
    {
        Tileset single;
        RegisterWorldGraphics(single);
        single.LoadGraphic(3529);
        for (int i = 0; i < 44; ++i)
            once.push_back(GroupEntry(single, SpriteGroupKind::Family, kCavernWallFamily, i)->GetName());
        for (int i = 0; i < 196; ++i) once.push_back(GroupEntry(single, SpriteGroupKind::GroundOf, 17, i)->GetName());
    }
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    const Tileset::GraphicLoader loader = tiles.GetGraphicLoader(3529);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 100; ++k) tiles.RunGraphicLoader(loader);
        });
    for (auto& t : threads) t.join();
    std::vector<std::string> many;
    for (int i = 0; i < 44; ++i)
        many.push_back(GroupEntry(tiles, SpriteGroupKind::Family, kCavernWallFamily, i)->GetName());
    for (int i = 0; i < 196; ++i) many.push_back(GroupEntry(tiles, SpriteGroupKind::GroundOf, 17, i)->GetName());
    EXPECT_EQ(many, once);
}

TEST(ConcurrentLoaders, EightPreloadWorkersDecodeEachNameOnce) {
    NamedSprites names(CatalogueNames());
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    const uint64_t before = names.Database().GetDecodeCount();
    // The three dungeon floors share their 25 plain tiles; the cavern walls run the floor's loader.
    ASSERT_TRUE(tiles.PreloadGraphics({10, 15, 18, 17, 1314, 1414, 3529, 3530}, 8));
    for (int32_t id : {10, 15, 18, 17, 1314, 1414, 3529, 3530}) EXPECT_TRUE(tiles.IsGraphicLoaded(id)) << id;
    // 55 floor names, 196 + 2 cavern names in the database; the 42 missing walls share the
    // "Black Tile" that the registration decoded.
    EXPECT_EQ(names.Database().GetDecodeCount() - before, 55u + 196u + 2u);
}

}  // namespace
