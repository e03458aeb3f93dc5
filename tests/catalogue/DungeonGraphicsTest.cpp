// The dungeon, rock, cavern and crypt loaders (what goes into which entry, with which palette
// variant, in which order) and their draw cases (which member a cell draws, where, and that every
// pick stays in its group), on a generated database that holds every name the loaders ask for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

// Every name the rows of these loaders load.
std::vector<std::string> RowNames() {
    std::set<std::string> names;
    const LoaderRowsList list = DungeonLoaderRows();
    for (size_t i = 0; i < list.count; ++i)
        for (const std::string& n : LoadRowNames(list.loaders[i].rows, list.loaders[i].rowCount)) names.insert(n);
    // The cavern walls and their floor, which the dungeon pieces on cavern ids load first.
    for (int k = 1; k <= 9; ++k)
        for (const char* s : {"CavernTopWall ", "CavernWall ", "CavernLowWall ", "CavernRightWall "})
            names.insert(s + std::to_string(k));
    for (const char* n : {"CavernCornerN", "CavernCornerV", "CavernCorner", "CavernCornerB", "InnerCornerN",
                          "InnerCornerV", "InnerCorner", "InnerCornerB", "CavernInternEntrance"})
        names.insert(n);
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 14; ++c)
            names.insert("CavernFloor (" + std::to_string(c) + ", " + std::to_string(r) + ")");
    for (const char* n : {"64kTrollBed", "64kTrollRoundTable", "64kTrollTable", "64kTrollChair1", "64kTrollChair2"})
        names.insert(n);
    return {names.begin(), names.end()};
}

constexpr uint16_t kWideCornerWidth = 200;

// The database of those names, 4 x 2 pictures but for one 200-pixel-wide inner corner, with a
// palette for each rock colouring.
std::unique_ptr<spritewriter::GeneratedSpriteDatabase> MakeDungeonDatabase() {
    std::vector<spritewriter::SpriteSpec> sprites;
    for (const std::string& n : RowNames())
        sprites.push_back(spritewriter::FigureFrame(n, n == "GInnerCorner" ? kWideCornerWidth : 4, 2));
    std::vector<spritewriter::PaletteSpec> palettes{spritewriter::VariedPalette("Bright1")};
    for (const char* p : {"64kDungeon2", "64kDungeon3", "64kDungeon4"})
        palettes.push_back(spritewriter::VariedPalette(p));
    return std::make_unique<spritewriter::GeneratedSpriteDatabase>(palettes, sprites);
}
using DungeonSprites = GeneratedSpritesSuite<MakeDungeonDatabase>;
using DungeonGraphicSweep = DungeonSprites;

class DungeonGraphics : public DungeonSprites {
protected:
    DungeonGraphics() {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&draws_);
    }
    ~DungeonGraphics() override { EXPECT_TRUE(draws_.wallSetIds.empty()) << "no wall set here"; }
    CV2Sprite* At(int16_t family, int32_t entry) { return GroupEntry(tiles_, SpriteGroupKind::Family, family, entry); }
    std::string NameAt(int16_t family, int32_t entry) { return At(family, entry)->GetName(); }
    bool FamilyEmpty(int16_t family) {
        for (int32_t i = 0; i < GroupSize(tiles_, SpriteGroupKind::Family, family); ++i)
            if (At(family, i)->IsLoaded()) return false;
        return true;
    }
    // The draws of id at the cell (CellX, CellY) = (cx, cy), placed at (100, 200).
    std::vector<Drawn> DrawAt(int32_t id, int32_t cx, int32_t cy = 40) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        draws_.drawn.clear();
        tiles_.DrawGraphic(100, 200, id, nullptr, nullptr, nullptr);
        return draws_.drawn;
    }
    // The name the one draw of id shows at column cx ("<placeholder>", "<nothing>").
    std::string NameDrawn(int32_t id, int32_t cx, int32_t cy = 40) {
        const std::vector<Drawn> d = DrawAt(id, cx, cy);
        if (d.empty()) return "<nothing>";
        EXPECT_EQ(d.size(), 1u) << id;
        return d[0].sprite ? d[0].sprite->GetName() : "<placeholder>";
    }

    LogCapture log_;
    Tileset tiles_;
    DrawLog draws_;
};

// ---- Load tables ----

TEST_F(DungeonGraphics, ARockColouringLoadsItsOwnGroupsInItsVariantAndTheArchesInVariantOne) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(2501));
    ASSERT_EQ(log.loads.size(), 77u);
    std::set<const CV2Sprite*> arches;
    for (int16_t f :
         {kDungeonMainArcFamily, kDungeonDarkArcFamily, kDungeonMainArcTorchFamily, kDungeonDarkArcTorchFamily})
        for (int32_t i = 0; i < 5; ++i) arches.insert(At(f, i));
    for (size_t i = 0; i < log.loads.size(); ++i) {
        const bool arch = arches.count(log.loads[i].member) != 0;
        EXPECT_EQ(arch, i < 20) << i << " the arches come first";
        EXPECT_EQ(log.loads[i].variant, arch ? 1 : 3) << log.loads[i].name;
    }
    // Order: arch ends 14-41, dark arches, arches, wall set 0-13, rock walls.
    EXPECT_EQ(log.loads[20].member, At(RockFamily(3, RockGroup::ArcEnds), 14));
    EXPECT_EQ(log.loads[48].member, At(RockFamily(3, RockGroup::ArcDark), 0));
    EXPECT_EQ(log.loads[58].member, At(RockFamily(3, RockGroup::ArcEnds), 0));
    EXPECT_EQ(log.loads[76].member, At(RockFamily(3, RockGroup::Wall), 4));
    for (int v : {1, 2, 4})
        for (RockGroup g : {RockGroup::ArcEnds, RockGroup::ArcDark, RockGroup::Arc, RockGroup::Wall})
            EXPECT_TRUE(FamilyEmpty(RockFamily(v, g))) << v;
    const int16_t ends = RockFamily(3, RockGroup::ArcEnds);
    struct Entry {
        int16_t family;
        int32_t entry;
        const char* name;
    };
    for (const Entry& e :
         {Entry{RockFamily(3, RockGroup::Wall), 0, "64kDungeonRockWall 2"},
          Entry{RockFamily(3, RockGroup::Wall), 4, "64kDungeonRockWall 1"},
          Entry{RockFamily(3, RockGroup::ArcDark), 3, "64kDungeonRockArcDark 5"},
          Entry{ends, 4, "64kDungeonDarkRockWall 1"}, Entry{ends, 5, "64kDungeonRockCornerV"},
          Entry{ends, 13, "64kDungeonRockCornerSW"}, Entry{ends, 14, "64kDungeonRockArcEnd1 5"},
          Entry{ends, 18, "64kDungeonRockArcEnd1 1"}, Entry{ends, 29, "64kDungeonRockArcDarkEnd2 5"},
          Entry{ends, 33, "64kDungeonRockArcDarkEnd2 1"}, Entry{kDungeonMainArcFamily, 0, "DungeonMainArc 1"}})
        EXPECT_EQ(NameAt(e.family, e.entry), e.name) << e.entry;
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(NameAt(ends, 34 + k), "64kDungeonRockWallEnd" + std::to_string(k + 1));
        EXPECT_EQ(NameAt(ends, 38 + k), NameAt(ends, 34 + k));
    }
}

TEST_F(DungeonGraphics, OneNameInTwoColouringsIsTwoSprites) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(3593));
    ASSERT_TRUE(tiles_.LoadGraphic(2581));
    CV2Sprite* v1 = At(RockFamily(1, RockGroup::Wall), 0);
    CV2Sprite* v4 = At(RockFamily(4, RockGroup::Wall), 0);
    ASSERT_NE(v1, v4);
    EXPECT_EQ(v1->GetName(), "64kDungeonRockWall 2");
    EXPECT_EQ(v4->GetName(), "64kDungeonRockWall 2");
    std::map<const CV2Sprite*, int> variants;
    for (const auto& l : log.loads)
        if (l.fetched) variants[l.member] = l.variant;
    EXPECT_EQ(variants[v1], 1);
    EXPECT_EQ(variants[v4], 4);
}

TEST_F(DungeonGraphics, AfterARockLoaderTheDungeonWallLoaderFillsOnlyItsOwnGroups) {
    ASSERT_TRUE(tiles_.LoadGraphic(3854));
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(3426));
    ASSERT_EQ(log.loads.size(), 63u);
    std::set<const CV2Sprite*> own;
    for (int16_t f : {kDungeonMainTorchFamily, kDungeonDarkTorchFamily, kDungeonMainWallFamily, kDungeonDarkWallFamily})
        for (int32_t i = 0; i < GroupSize(tiles_, SpriteGroupKind::Family, f); ++i) own.insert(At(f, i));
    ASSERT_EQ(own.size(), 43u);
    size_t fetched = 0;
    for (const auto& l : log.loads) {
        EXPECT_EQ(l.fetched, own.count(l.member) == 1) << l.name;
        EXPECT_EQ(l.variant, 1);
        fetched += l.fetched;
    }
    EXPECT_EQ(fetched, 43u);
    EXPECT_EQ(NameAt(kDungeonMainWallFamily, 9), "DungeonMainCorner2");
    EXPECT_EQ(NameAt(kDungeonMainWallFamily, 13), "DTSW");
    EXPECT_EQ(NameAt(kDungeonMainWallFamily, 21), "DungeonDoorSide4");
    EXPECT_EQ(NameAt(kDungeonMainWallFamily, 27), "DungeonDarkArcEnd2 2");

    // The fence: seven sprites of one wall piece, none of them the wall set's.
    Tileset fresh;
    RegisterWorldGraphics(fresh);
    ASSERT_TRUE(fresh.LoadGraphic(3151));
    std::set<const CV2Sprite*> seven;
    for (int32_t i = 0; i < 7; ++i) {
        CV2Sprite* s = GroupEntry(fresh, SpriteGroupKind::Family, kDungeonMainWall1Family, i);
        EXPECT_EQ(s->GetName(), "DungeonMainWall 1");
        seven.insert(s);
    }
    EXPECT_EQ(seven.size(), 7u);
    EXPECT_FALSE(GroupEntry(fresh, SpriteGroupKind::Family, kDungeonMainWallFamily, 0)->IsLoaded());
}

TEST_F(DungeonGraphics, FloorsAndTheIceCavernLoadTheirGridsInRowOrder) {
    ASSERT_TRUE(tiles_.LoadGraphic(9));
    auto floor = [&](int16_t id, int32_t e) { return GroupEntry(tiles_, SpriteGroupKind::GroundOf, id, e)->GetName(); };
    EXPECT_EQ(floor(9, 6), "DungeonRockFloor (7, 1)");
    EXPECT_EQ(floor(9, 7), "DungeonRockFloor (1, 2)");
    EXPECT_EQ(floor(9, 41), "DungeonRockFloor (7, 6)");

    {
        LoadLog log;
        ASSERT_TRUE(tiles_.LoadGraphic(23));
        EXPECT_EQ(log.loads.size(), 256u);
        EXPECT_TRUE(FamilyEmpty(kGCavernWallFamily));
        EXPECT_FALSE(tiles_.ObjectSprites().At(220)->IsLoaded());
        EXPECT_EQ(floor(23, 9), "CavernG (10, 1)");
        EXPECT_EQ(floor(23, 16), "CavernG (1, 2)");
        EXPECT_EQ(floor(23, 255), "CavernG (16, 16)");
    }
    Tileset fresh;
    RegisterWorldGraphics(fresh);
    LoadLog log;
    ASSERT_TRUE(fresh.LoadGraphic(4070));
    ASSERT_EQ(log.loads.size(), 301u);
    EXPECT_EQ(log.loads[0].member, GroupEntry(fresh, SpriteGroupKind::GroundOf, 23, 0));
    EXPECT_EQ(log.loads[255].name, "CavernG (16, 16)");
    EXPECT_EQ(log.loads[256].name, "GCavernCornerN");
    EXPECT_EQ(log.loads[256].member, GroupEntry(fresh, SpriteGroupKind::Family, kGCavernWallFamily, 0));
    EXPECT_EQ(log.loads[299].name, "GInnerCorner2");
    EXPECT_EQ(log.loads[300].name, "GCavernInternEntrance");
    EXPECT_EQ(log.loads[300].member, fresh.ObjectSprites().At(220));
    EXPECT_FALSE(fresh.IsGraphicLoaded(23)) << "the walls mark only their own id";

    // The single ice pieces, each into its pool entry.
    struct Piece {
        int32_t id, entry;
        const char* name;
    };
    for (const Piece& p : {Piece{4085, 210, "GStal1"}, Piece{4094, 219, "GLargeC3"}, Piece{3967, 221, "FontaineNeige1"},
                           Piece{1279, 222, "HuteGobG1Ffoor"}, Piece{3966, 223, "HuteGobGlace1"},
                           Piece{3970, 224, "EntreeMontG"}, Piece{3972, 225, "MontG"}, Piece{3974, 226, "Mont2G"}}) {
        ASSERT_TRUE(fresh.LoadGraphic(p.id));
        EXPECT_EQ(fresh.ObjectSprites().At(p.entry)->GetName(), p.name) << p.id;
    }
}

TEST_F(DungeonGraphics, CryptFamilies) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(5802));
    ASSERT_EQ(log.loads.size(), 146u);
    ASSERT_TRUE(tiles_.LoadGraphic(5941));
    ASSERT_EQ(log.loads.size(), 292u);
    for (int32_t i = 0; i < 146; ++i) {
        std::string crypt = NameAt(kCryptWallFamily, i);
        ASSERT_EQ(crypt.rfind("crypt", 0), 0u) << i;
        EXPECT_EQ(NameAt(kCrypt02WallFamily, i), "crypt02" + crypt.substr(5)) << i;
        EXPECT_EQ(log.loads[size_t(i)].member, At(kCryptWallFamily, i)) << "ascending entries";
    }
    struct Entry {
        int16_t family;
        int32_t entry;
        const char* name;
    };
    const Entry entries[] = {
        {kCryptWallFamily, 2, "crypt_128_left0"},
        {kCryptWallFamily, 6, "cryptExt_128_left0"},
        {kCryptWallFamily, 10, "crypt_patch1_a"},
        {kCryptWallFamily, 13, "crypt_patch11_a"},
        {kCryptWallFamily, 48, "crypt_patch19_d"},
        {kCryptWallFamily, 59, "crypt_patch0_a"},
        {kCryptWallFamily, 62, "crypt_patch2_a"},
        {kCryptWallFamily, 98, "crypt_Bottom"},
        {kCryptWallFamily, 99, "cryptExt_Bottom"},
        {kCryptWallFamily, 106, "crypt_TBottomLeft"},
        {kCryptWallFamily, 114, "crypt_X"},
        {kCryptWallFamily, 123, "crypt_patch20_h"},
        {kCryptWallFamily, 136, "crypt_border_destroyed_1"},
        {kCryptWallFamily, 145, "crypt_FloorRock04"},
    };
    for (const Entry& e : entries) EXPECT_EQ(NameAt(e.family, e.entry), e.name) << e.entry;

    ASSERT_TRUE(tiles_.LoadGraphic(5996));
    ASSERT_TRUE(tiles_.LoadGraphic(6027));
    const Entry more[] = {
        {kDungeon01WallFamily, 2, "Dungeon01_128_La"},     {kDungeon01WallFamily, 36, "Dungeon01_128_Rd"},
        {kDungeon01WallFamily, 39, "Dungeon01_128_Ra"},    {kDungeon01WallFamily, 44, "Dungeon01_RP01d"},
        {kDungeon01WallFamily, 47, "Dungeon01_RP01a"},     {kDungeon01WallFamily, 33, "Dungeon01_LP06d"},
        {kDungeon01WallFamily, 76, "Dungeon01_TBL"},       {kDungeon01WallFamily, 93, "Dungeon01_Door3S"},
        {kDungeon01WallFamily, 102, "Dungeon01_Debrit06"}, {kCrypt02PatchFamily, 6, "crypt02_PatchRight"},
        {kCrypt02PatchFamily, 7, "crypt02_PatchTop"},      {kCrypt02PatchFamily, 14, "crypt02_RockToRight"},
    };
    for (const Entry& e : more) EXPECT_EQ(NameAt(e.family, e.entry), e.name) << e.entry;
}

// ---- Draw cases ----

TEST_F(DungeonGraphics, RockColouringsPickByColumnAndDrawTheirOwnGroups) {
    struct Case {
        int32_t id, cx;
        const char* name;
    };
    const Case cases[] = {
        {2501, 36, "64kDungeonRockWall 2"},
        {2501, 38, "64kDungeonRockWall 4"},
        {2501, 40, "64kDungeonRockWall 1"},
        {2501, 41, "64kDungeonRockWall 2"},
        {2548, 36, "DungeonMainArc 1"},
        {2548, 38, "DungeonMainArc 3"},
        {2548, 40, "DungeonMainArc 5"},
        {2548, 41, "DungeonMainArc 1"},
        {2582, 38, "64kDungeonDarkRockWall 4"},
        {2561, 36, "64kDungeonRockArcEnd1 5"},
        {2580, 36, "64kDungeonRockArcDarkEnd2 1"},
        {3593, 36, "64kDungeonRockWall 2"},
        {3854, 36, "64kDungeonRockWall 2"},
        {3640, 40, "DungeonDarkArc 5"},
        {3654, 36, "64kDungeonRockArcEnd1 5"},
        {3658, 36, "64kDungeonRockArcEnd1 1"},
        {3669, 36, "64kDungeonRockArcDarkEnd2 5"},
        {3870, 36, "64kDungeonRockCorner2"},
        {2610, 36, "<nothing>"},
        {2530, 36, "<placeholder>"},
        {2614, 36, "<placeholder>"},
        {3623, 36, "<nothing>"},
        {3627, 36, "<placeholder>"},
        {3887, 36, "<placeholder>"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameDrawn(c.id, c.cx), c.name) << c.id << " at " << c.cx;
    EXPECT_TRUE(tiles_.IsGraphicLoaded(3627)) << "its loader ran before the placeholder";
    EXPECT_FALSE(tiles_.IsGraphicLoaded(2530));
    // Each colouring draws its own sprite of a name; the arches are shared.
    EXPECT_EQ(DrawAt(2582, 38)[0].sprite, At(RockFamily(4, RockGroup::ArcEnds), 2));
    EXPECT_EQ(DrawAt(2502, 38)[0].sprite, At(RockFamily(3, RockGroup::ArcEnds), 2));
    EXPECT_EQ(DrawAt(3854, 36)[0].sprite, At(RockFamily(2, RockGroup::Wall), 0));
    EXPECT_EQ(DrawAt(2628, 36)[0].sprite, DrawAt(3641, 36)[0].sprite);
    // Offsets: the wall ends of the two runs.
    const Drawn a = DrawAt(3647, 36)[0], b = DrawAt(3651, 36)[0], c = DrawAt(2640, 36)[0];
    EXPECT_EQ(a.sprite->GetName(), b.sprite->GetName());
    EXPECT_EQ(std::pair(a.x, a.y), std::pair(103, 77));
    EXPECT_EQ(std::pair(b.x, b.y), std::pair(59, 73));
    EXPECT_EQ(c.sprite->GetName(), "64kDungeonRockWallEnd4");
    EXPECT_EQ(std::pair(c.x, c.y), std::pair(51, 85));
}

TEST_F(DungeonGraphics, DungeonAndCavernPieces) {
    struct Case {
        int32_t id, cx, cy;
        const char* name;
        int32_t x, y;
        uint8_t mirror;
    };
    const Case cases[] = {
        {3365, 36, 0, "DungeonDarkWall 1", 100, 78, 0},
        {3390, 40, 0, "DungeonMainWall 5", 100, 78, 0},
        {3370, 36, 0, "DungeonMainCornerN", 36, 86, 0},
        {3371, 36, 0, "DungeonMainCorner2", 86, 46, 0},
        {3374, 36, 0, "DTNE", 36, 46, 0},
        {3081, 36, 0, "DungeonDarkArcEnd1", 100, 78, 1},
        {3401, 41, 0, "DungeonDarkTorch1 1", 100, 78, 0},
        {3401, 40, 0, "DungeonDarkTorch1 5", 100, 78, 0},
        {3427, 36, 0, "DungeonDoorSide1", 102, 78, 0},
        {3591, 36, 0, "DungeonEnd2", 100, 90, 0},
        {3529, 29, 0, "CavernTopWall 1", 100, 82, 0},
        {3529, 37, 0, "CavernTopWall 9", 100, 82, 0},
        {3529, 38, 0, "CavernTopWall 1", 100, 82, 0},
        {3530, 40, 0, "CavernWall 8", 100, 82, 0},
        {3558, 40, 0, "CavernLowWall 7", 100, 158, 0},
        {3559, 40, 0, "CavernRightWall 7", 100, 158, 0},
        {3535, 0, 0, "CavernCorner", 13, 32, 0},
        {3564, 0, 0, "CavernFloor (9, 9)", 100, 200, 0},
        {3567, 6, 20, "CavernFloor (1, 1)", 100, 200, 0},
        {4071, 37, 0, "GCavernTopWall 9", 100, 82, 0},
        {4067, 34, 0, "GCavernLowWall 1", 100, 158, 0},
        {4081, 0, 0, "CavernG (5, 5)", 100, 200, 0},
        {4084, 12, 27, "CavernG (1, 16)", 100, 200, 0},
        {4080, 0, 0, "GInnerCorner", 28, 204, 0},
        {4077, 0, 0, "GInnerCornerV", -28, 204, 0},
        {4092, 0, 0, "GLargeC1", 100, 200, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> d = DrawAt(c.id, c.cx, c.cy);
        ASSERT_FALSE(d.empty()) << c.id;
        ASSERT_NE(d[0].sprite, nullptr) << c.id;
        EXPECT_EQ(d[0].sprite->GetName(), c.name) << c.id << " at " << c.cx;
        EXPECT_EQ(std::pair(d[0].x, d[0].y), std::pair(c.x, c.y)) << c.id;
        EXPECT_EQ(d[0].mirror, c.mirror) << c.id;
    }
    EXPECT_EQ(NameDrawn(3568, 36), "<nothing>");
    EXPECT_EQ(NameDrawn(3543, 36), "<placeholder>");
    // The ice-cavern entrances: the wall run, then the entrance, plain on the left, mirrored on the right.
    std::vector<Drawn> d = DrawAt(4066, 40);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].sprite->GetName(), "GCavernWall 8");
    EXPECT_EQ(d[1].sprite->GetName(), "GCavernInternEntrance");
    EXPECT_EQ(std::tuple(d[1].x, d[1].y, d[1].mirror), std::tuple(132, 200, 1));
    d = DrawAt(4065, 29);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(std::tuple(d[1].x, d[1].y, d[1].mirror), std::tuple(68, 200, 0));
}

TEST_F(DungeonGraphics, DungeonPiecesOnCavernAndCastleIdsLoadTheDungeonWallsAtTheirFirstDraw) {
    EXPECT_EQ(tiles_.GetGraphicLoader(3538), WorldGraphicLoaderAt(BoundLoaderIndex(3529))) << "the binding stays";
    LoadLog log;
    EXPECT_EQ(NameDrawn(3538, 36), "DTNE");
    EXPECT_EQ(log.loads.size(), 241u + 63u) << "the cavern loader, then the dungeon walls";
    EXPECT_EQ(log.loads[241].name, "DungeonMainTorch1 1");
    EXPECT_EQ(NameDrawn(3573, 36), "DungeonEnd1");
    EXPECT_EQ(NameDrawn(3561, 38), "DungeonMainArc 3");
    // By the preload too.
    Tileset fresh;
    RegisterWorldGraphics(fresh);
    ASSERT_TRUE(fresh.PreloadGraphics({3575, 3740}, 2));
    EXPECT_EQ(GroupEntry(fresh, SpriteGroupKind::Family, kDungeonMainWallFamily, 17)->GetName(), "DungeonEnd4");
    EXPECT_EQ(fresh.GetSecondLoader(3787), WorldGraphicLoaderAt(BoundLoaderIndex(3759)));
    EXPECT_EQ(fresh.GetSecondLoader(3529), nullptr);
}

TEST_F(DungeonGraphics, CryptAndDungeon01PickByColumn) {
    struct Case {
        int32_t id, cx;
        const char* name;
    };
    const Case cases[] = {
        {5804, 37, "crypt_128_left0"},   {5806, 37, "crypt_patch1_a"},
        {5829, 37, "crypt_patch10_a"},   {5806, 40, "crypt_patch1_a"},
        {5807, 40, "crypt_patch11_d"},   {5806, 39, "crypt_patch1_c"},
        {5807, 39, "crypt_patch11_c"},   {5876, 38, "crypt02_patch1_b"},
        {5890, 41, "crypt02_patch0_b"},  {5848, 3, "crypt_patch20_a"},
        {5855, 3, "crypt_patch20_h"},    {5871, 3, "crypt_FloorRock04"},
        {5872, 3, "crypt02_32_left"},    {5860, 38, "crypt_patch_destroyed0_left_b"},
        {6033, 3, "crypt02_PatchRight"}, {6041, 3, "crypt02_RockToRight"},
        {5944, 37, "Dungeon01_128_La"},  {5954, 37, "Dungeon01_128_Rd"},
        {5946, 40, "Dungeon01_LP01d"},   {5956, 40, "Dungeon01_RP01a"},
        {5961, 39, "Dungeon01_RP06b"},   {5955, 39, "Dungeon01Ext_128_Rb"},
        {5996, 3, "Dungeon01_Debrit06"}, {5979, 3, "Dungeon01Ext_X"},
    };
    for (const Case& c : cases) {
        const std::vector<Drawn> d = DrawAt(c.id, c.cx);
        ASSERT_EQ(d.size(), 1u) << c.id;
        EXPECT_EQ(d[0].sprite->GetName(), c.name) << c.id << " at " << c.cx;
        EXPECT_EQ(std::tuple(d[0].x, d[0].y, d[0].mirror), std::tuple(100, 200, 0)) << c.id;
    }
}

TEST_F(DungeonGraphics, TrollFurnitureDrawsItsGroupMirroredWhereTheTableSays) {
    const char* names[] = {"64kTrollBed", "64kTrollRoundTable", "64kTrollTable", "64kTrollChair1", "64kTrollChair2"};
    for (int32_t i = 0; i < 5; ++i) At(kTrollFurnitureFamily, i)->Load(names[i], 0, 1);
    struct Case {
        int32_t id;
        const char* name;
        uint8_t mirror;
    };
    for (const Case& c : {Case{2662, "64kTrollBed", 0}, Case{2663, "64kTrollBed", 1}, Case{2666, "64kTrollTable", 1},
                          Case{2667, "64kTrollChair1", 1}, Case{2669, "64kTrollChair2", 0}}) {
        const std::vector<Drawn> d = DrawAt(c.id, 36);
        ASSERT_EQ(d.size(), 1u) << c.id;
        EXPECT_EQ(d[0].sprite->GetName(), c.name);
        EXPECT_EQ(std::tuple(d[0].x, d[0].y, d[0].mirror), std::tuple(100, 200, c.mirror)) << c.id;
    }
}

// Every id with a case here, loaded alone on a fresh map view, draws only loaded members, and for
// any cell every pick stays in the group its step names.
TEST_F(DungeonGraphicSweep, EveryIdDrawsOnlyLoadedMembersOfItsGroupForAnyCell) {
    Global::GetInstance().SetViewSize(0, 0);
    // (3424 and 3425 are stucco pieces; 3400 is an animated decor, swept with the outdoor decor.)
    const auto byLoad = IdsByLoadSteps({{2501, 2669},
                                        {3080, 3085},
                                        {3365, 3399},
                                        {3401, 3416},
                                        {3423, 3423},
                                        {3426, 3429},
                                        {3529, 3575},
                                        {3589, 3673},
                                        {3854, 3933},
                                        {4065, 4094},
                                        {5802, 5996},
                                        {6027, 6041}});
    size_t ids = 0;
    for (const auto& [load, group] : byLoad) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        DrawLog log;
        tiles.SetDrawObserver(&log);
        ASSERT_TRUE(tiles.LoadGraphic(group[0]));
        if (group[0] >= 2662 && group[0] <= 2669)  // the troll furniture's own loader comes with its furniture
            for (int32_t i = 0; i < 5; ++i)
                GroupEntry(tiles, SpriteGroupKind::Family, kTrollFurnitureFamily, i)->Load("64kTrollBed", 0, 1);
        for (int32_t id : group) {
            ++ids;
            const GraphicDrawCase* c = tiles.DrawCases().Find(id);
            ForEachSweepCell([&](int32_t cx, int32_t cy) {
                tiles.m_drawCellX = cx;
                tiles.m_drawCellY = cy;
                log.drawn.clear();
                tiles.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
                ASSERT_EQ(log.drawn.size(), c->steps.size()) << id;
                for (size_t s = 0; s < c->steps.size(); ++s) {
                    const GraphicDrawStep& step = c->steps[s];
                    const CV2Sprite* d = log.drawn[s].sprite;
                    const int32_t size = step.pick == GraphicDrawStep::Pick::Grid ? step.columns * step.rows : 1;
                    ASSERT_TRUE(d >= step.sprite && d < step.sprite + size) << id << " at " << cx << "," << cy;
                    ASSERT_TRUE(d->IsLoaded()) << id << " draws an empty member";
                    ASSERT_NE(d->GetName(), "Black Tile") << id;
                }
            });
            if (HasFatalFailure()) return;
        }
        EXPECT_TRUE(log.wallSetIds.empty()) << "no wall set here";
    }
    EXPECT_GT(ids, 500u);
}

}  // namespace
