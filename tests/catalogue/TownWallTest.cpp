// The town-wall loaders (what goes into which entry, with which palette variant, in which order,
// recorded load by load) and their draw cases (which member a cell draws, where, mirrored or not,
// and that no cell makes a case read outside its group), on a database that holds every name the
// town-wall and dungeon-wall loaders ask for.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "world/Tileset.h"

namespace {

std::vector<std::string> TownWallNames() {
    std::set<std::string> names;
    for (LoaderRowsList list : {TownWallLoaderRows(), DungeonLoaderRows()})
        for (size_t i = 0; i < list.count; ++i)
            for (const std::string& n : LoadRowNames(list.loaders[i].rows, list.loaders[i].rowCount)) names.insert(n);
    return {names.begin(), names.end()};
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = TownWallNames();
    return names;
}

class TownWalls : public ::testing::Test {
protected:
    TownWalls() : names_(Names(), {"Castle_8"}) {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&draws_);
    }
    CV2Sprite* At(int16_t family, int32_t entry) { return GroupEntry(tiles_, SpriteGroupKind::Family, family, entry); }
    std::string NameAt(int16_t family, int32_t entry) { return At(family, entry)->GetName(); }
    int32_t SizeOf(int16_t family) { return GroupSize(tiles_, SpriteGroupKind::Family, family); }
    bool FamilyEmpty(int16_t family) {
        for (int32_t i = 0; i < SizeOf(family); ++i)
            if (At(family, i)->IsLoaded()) return false;
        return true;
    }
    std::vector<std::string> NamesOf(int16_t family) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < SizeOf(family); ++i) out.push_back(NameAt(family, i));
        return out;
    }
    // The draws of id at the cell (CellX, CellY) = (cx, cy), placed at (100, 200).
    std::vector<Drawn> DrawAt(int32_t id, int32_t cx, int32_t cy = 40) {
        tiles_.m_drawCellX = cx;
        tiles_.m_drawCellY = cy;
        draws_.drawn.clear();
        tiles_.DrawGraphic(100, 200, id, nullptr, nullptr, nullptr);
        return draws_.drawn;
    }
    // The names id draws at the cell, in order ("<placeholder>" for the placeholder), joined by "+".
    std::string Shown(int32_t id, int32_t cx, int32_t cy = 40) {
        std::string out;
        for (const Drawn& d : DrawAt(id, cx, cy)) {
            if (!out.empty()) out += "+";
            out += d.sprite ? d.sprite->GetName() : "<placeholder>";
            if (d.mirror) out += " m";
        }
        return out.empty() ? "<nothing>" : out;
    }
    // A column of row 36 whose variant-table value is v.
    int32_t ColumnWithValue(uint16_t v) {
        for (int32_t i = 0; i < VariantTable::kEntries; ++i)
            if (tiles_.Variants().Pick(i) == v) return 36 + i;
        ADD_FAILURE() << "no cell has the value " << v;
        return 36;
    }

    LogCapture log_;
    NamedSprites names_;
    Tileset tiles_;
    DrawLog draws_;
};

// ---- Load tables ----

TEST_F(TownWalls, RampartsLeaveEntriesTwoAndThreeEmptyAndCountDownFromFour) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(3358));
    ASSERT_EQ(log.loads.size(), 5u);
    const std::vector<std::string> names = NamesOf(kRampartFamily);
    EXPECT_EQ(names, (std::vector<std::string>{"Rampart 2", "Tour", "", "", "Rampart 5", "Rampart 4", "Rampart 3"}));
    EXPECT_EQ(log.loads[2].member, At(kRampartFamily, 4)) << "entry 4 follows entry 1";
    for (const auto& l : log.loads) EXPECT_EQ(l.variant, 1);
}

TEST_F(TownWalls, TheGateNameEndsInABackslashAndAv) {
    ASSERT_TRUE(tiles_.LoadGraphic(3114));
    const std::string gate = NameAt(kCemeteryGatesFamily, 6);
    ASSERT_EQ(gate.size(), 17u);
    EXPECT_EQ(uint8_t(gate[15]), 0x5C);
    EXPECT_EQ(uint8_t(gate[16]), 0x76);
    for (char c : gate) EXPECT_GE(uint8_t(c), 0x20) << "no control character";
    EXPECT_EQ(NameAt(kCemeteryGatesFamily, 2), "Cemetery Gates .|");
    EXPECT_EQ(NameAt(kCemeteryGatesFamily, 9), "Gate");
}

TEST_F(TownWalls, EmptyLoadersMarkTheirIdsAndLoadNothing) {
    LoadLog log;
    for (int32_t id : {284, 3291}) {
        EXPECT_NE(tiles_.GetGraphicLoader(id), nullptr) << id;
        ASSERT_TRUE(tiles_.LoadGraphic(id));
        EXPECT_TRUE(tiles_.IsGraphicLoaded(id));
    }
    EXPECT_TRUE(log.loads.empty());
}

TEST_F(TownWalls, DeadForestTreesFillTreeEntries39To42Only) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(3128));
    ASSERT_EQ(log.loads.size(), 4u);
    for (int32_t i = 0; i < tiles_.TreeSprites().count; ++i) {
        const bool filled = i >= 39 && i <= 42;
        EXPECT_EQ(tiles_.TreeSprites().At(i)->IsLoaded(), filled) << i;
        if (filled) {
            EXPECT_EQ(tiles_.TreeSprites().At(i)->GetName(), "64kDeadForestTree" + std::to_string(i - 38));
        }
    }
}

TEST_F(TownWalls, StuccoLoadsThirtyTwoTimesInItsOrderAndEntry22Once) {
    EXPECT_EQ(tiles_.GetGraphicLoader(3787), tiles_.GetGraphicLoader(3051)) << "3787 is bound to the stucco set";
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(3787));
    ASSERT_GE(log.loads.size(), 32u);
    const int32_t order[32] = {13, 0,  3,  4,  16, 5,  6,  7,  1,  2,  8,  9,  10, 11, 12, 14,
                               22, 15, 17, 23, 25, 22, 24, 26, 18, 19, 27, 28, 29, 30, 20, 21};
    for (size_t k = 0; k < 32; ++k) EXPECT_EQ(log.loads[k].member, At(kStuccoWallFamily, order[k])) << k;
    EXPECT_EQ(log.loads[16].name, "StuccoDarkWindowA");
    EXPECT_EQ(log.loads[21].name, "StuccoDarkWindowA");
    EXPECT_TRUE(log.loads[16].fetched);
    EXPECT_FALSE(log.loads[21].fetched) << "the second load of entry 22 changes nothing";
    // The arch-torch piece is the set's own, twice; the dungeon's entry stays empty.
    EXPECT_EQ(NameAt(kStuccoWallFamily, 1), "DungeonDarkArcTorch 5");
    EXPECT_EQ(NameAt(kStuccoWallFamily, 2), "DungeonDarkArcTorch 5");
    EXPECT_NE(At(kStuccoWallFamily, 1), At(kStuccoWallFamily, 2));
    EXPECT_FALSE(At(kDungeonDarkArcTorchFamily, 4)->IsLoaded());
    EXPECT_EQ(NameAt(kStuccoWallFamily, 30), "StuccoMainWallDoor 1");
}

TEST_F(TownWalls, BrickSetsLoadEntry15Last) {
    for (const auto& [id, family, last] : {std::tuple{3440, kBrickWallFamily, "BrickWall 1"},
                                           std::tuple{3292, kRuinedBrickWallFamily, "Ruined_BrickWallWindow 3"}}) {
        LoadLog log;
        ASSERT_TRUE(tiles_.LoadGraphic(id));
        ASSERT_EQ(log.loads.size(), 31u) << id;
        for (size_t k = 0; k < 31; ++k) {
            const int32_t entry = k < 15 ? int32_t(k) : k < 30 ? int32_t(k) + 1 : 15;
            EXPECT_EQ(log.loads[k].member, At(family, entry)) << id << " load " << k;
        }
        EXPECT_EQ(log.loads[30].name, last);
        EXPECT_EQ(NameAt(family, 15), last);
    }
    EXPECT_EQ(NameAt(kBrickWallFamily, 1), "DungeonDarkArcTorch 5");
    EXPECT_EQ(NameAt(kBrickWallFamily, 21), "BrickDarkWall 3");
    EXPECT_EQ(NameAt(kRuinedBrickWallFamily, 9), "Ruined_BrickDarkWall 3");
}

TEST_F(TownWalls, RuinedSetsRepeatThePlainSetsWhereTheyAreNotRuined) {
    ASSERT_TRUE(tiles_.LoadGraphic(3051));
    ASSERT_TRUE(tiles_.LoadGraphic(3440));
    ASSERT_TRUE(tiles_.LoadGraphic(3803));
    ASSERT_TRUE(tiles_.LoadGraphic(3336));
    for (int32_t i = 0; i < 31; ++i) {
        EXPECT_EQ(NameAt(kRuinedStuccoWallFamily, i), NameAt(kStuccoWallFamily, i)) << i;
        EXPECT_NE(At(kRuinedStuccoWallFamily, i), At(kStuccoWallFamily, i));
    }
    for (int32_t i = 31; i < 43; ++i) EXPECT_EQ(NameAt(kRuinedStuccoWallFamily, i).rfind("Ruined_Stucco", 0), 0u) << i;
    EXPECT_EQ(NameAt(kRuinedStuccoWallFamily, 42), "Ruined_StuccoDarkWindow 3");
    int plain = 0;
    for (int32_t i = 0; i < 31; ++i) {
        const std::string ruined = NameAt(kRuinedBrickWallFamily, i);
        if (ruined.rfind("Ruined_", 0) == 0) {
            EXPECT_NE(NameAt(kBrickWallFamily, i).rfind("Ruined_", 0), 0u);
            continue;
        }
        ++plain;
        EXPECT_EQ(ruined, NameAt(kBrickWallFamily, i)) << i;
    }
    EXPECT_EQ(plain, 19);
}

TEST_F(TownWalls, NumberedFamiliesFillOnlyTheirOwnGroup) {
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(4112));
    ASSERT_EQ(log.loads.size(), 17u);
    const int16_t s4 = kNBrickWallS3Family + 1;
    for (const auto& l : log.loads) EXPECT_EQ(l.name.rfind("4NBrickWallS4_", 0), 0u) << l.name;
    EXPECT_EQ(NameAt(s4, 9), "4NBrickWallS4_CoinN");
    EXPECT_EQ(NameAt(s4, 16), "4NBrickWallS4_TSW");
    for (int f : {int(kNBrickWallS3Family), int(kNBrickWallS3Family + 2), int(kNBrickWallS3Family + 3),
                  int(kRuined3Family + 1), int(kNBrickWallFamily), int(kNBrickWallSFamily), int(kNBrickWallS2Family)})
        EXPECT_TRUE(FamilyEmpty(int16_t(f))) << f;

    ASSERT_TRUE(tiles_.LoadGraphic(4171));
    EXPECT_EQ(NamesOf(kRuined3Family + 1),
              (std::vector<std::string>{"4Ruined_CoinS", "4Ruined_SE_Wall", "4Ruined_NE_Wall", "4Ruined_SE_Window",
                                        "4Ruined_NE_Window"}));
    // "NBrickWall" holds its windows NE first; the others SE first.
    ASSERT_TRUE(tiles_.LoadGraphic(4010));
    ASSERT_TRUE(tiles_.LoadGraphic(4047));
    ASSERT_TRUE(tiles_.LoadGraphic(4000));
    EXPECT_EQ(NameAt(kNBrickWallFamily, 2), "NBrickWall_NE_Window");
    EXPECT_EQ(NameAt(kNBrickWallFamily, 3), "NBrickWall_SE_Window");
    EXPECT_EQ(NameAt(kNBrickWallSFamily, 2), "NBrickWallS_SE_Window");
    EXPECT_EQ(NameAt(kNBrickWallSFamily, 20), "NBrickWallS_NE_E");
    EXPECT_EQ(NameAt(kWoodWallFamily, 3), "WoodWall_NE_Window");
    EXPECT_EQ(NameAt(kWoodWallFamily, 18), "MidWoodWall_SE_Window");
}

TEST_F(TownWalls, CastleSetsHoldTheSameNamesInVariantsOneAndEight) {
    {
        LoadLog log;
        ASSERT_TRUE(tiles_.LoadGraphic(4243));
        ASSERT_EQ(log.loads.size(), 28u);
        for (const auto& l : log.loads) EXPECT_EQ(l.variant, 1);
        EXPECT_TRUE(FamilyEmpty(kCastle8Family)) << "the other colouring stays empty";
    }
    LoadLog log;
    ASSERT_TRUE(tiles_.LoadGraphic(4419));
    ASSERT_EQ(log.loads.size(), 29u);
    for (const auto& l : log.loads) EXPECT_EQ(l.variant, 8);
    for (int32_t k = 0; k < 28; ++k) {
        EXPECT_EQ(NameAt(kCastle8Family, k), NameAt(kCastleFamily, k)) << k;
        EXPECT_NE(At(kCastle8Family, k), At(kCastleFamily, k));
    }
    EXPECT_EQ(NameAt(kCastleFamily, 0), "Castle_SE_1");
    EXPECT_EQ(NameAt(kCastleFamily, 21), "Caltle_Poutre");
    EXPECT_EQ(NameAt(kCastleFamily, 27), "Castle_SE_DDoorT");
    EXPECT_EQ(NameAt(kCastle8Family, 28), "Castle_Collonne");
    // A palette of variant 8 recolours the copy.
    EXPECT_NE(At(kCastle8Family, 0)->GetPalette(), At(kCastleFamily, 0)->GetPalette());
    // The column again, in the ramparts, in variant 1.
    LoadLog ramparts;
    ASSERT_TRUE(tiles_.LoadGraphic(4213));
    ASSERT_EQ(ramparts.loads.size(), 11u);
    EXPECT_EQ(ramparts.loads[10].member, At(kV2RampartFamily, 10));
    EXPECT_EQ(ramparts.loads[10].name, "Castle_Collonne");
    EXPECT_EQ(ramparts.loads[10].variant, 1);
    EXPECT_TRUE(ramparts.loads[10].fetched);
}

TEST_F(TownWalls, NumberedMembersOfTheNewerStylesStandApart) {
    ASSERT_TRUE(tiles_.LoadGraphic(4418));
    ASSERT_TRUE(tiles_.LoadGraphic(4269));
    ASSERT_TRUE(tiles_.LoadGraphic(4443));
    ASSERT_TRUE(tiles_.LoadGraphic(4495));
    ASSERT_TRUE(tiles_.LoadGraphic(4296));
    ASSERT_TRUE(tiles_.LoadGraphic(4300));
    ASSERT_TRUE(tiles_.LoadGraphic(4225));
    struct Entry {
        int16_t family;
        int32_t entry;
        const char* name;
    };
    for (const Entry& e : {Entry{kKWSBrWallFamily, 12, "KWS_BrWall_CoinIX"},
                           Entry{kKWSBrWallFamily, 45, "KWS_BrWall_CoinIX2"},
                           Entry{kKWSBrWallFamily, 47, "KWS_BrWall_CoinIX4"},
                           Entry{kKWSBrWallFamily, 17, "KWS_BrWall_I_TSE"},
                           Entry{kKWSBrWallFamily, 19, "KWS_BrWall_O_TSE2"},
                           Entry{kKWSBrWallFamily, 43, "KWS_BrWall_O_TSE3"},
                           Entry{kKWSBrWallFamily, 44, "KWS_BrWall_O_TSW3"},
                           Entry{kKWSBrWallFamily, 31, "KWS_BrWall_I_NE0"},
                           Entry{kKWSBrWallFamily, 48, "KWS_BrWall_I_NE_DoorB2"},
                           Entry{kKWSBrWallFamily, 55, "KWS_BrWall_O_SE_DoorT2"},
                           Entry{kStucoNewFamily, 8, "StucoNew_NE_WindowO1"},
                           Entry{kStucoNewFamily, 12, "StucoNew_SE_WindowO1"},
                           Entry{kStucoNewFamily, 37, "StucoNewP_SE1"},
                           Entry{kStucoNewFamily, 44, "StucoNewP_NE4"},
                           Entry{kKWSBrickWall01Family, 29, "KWSBrickWall01_OffDR1"},
                           Entry{kKWSBrickWall01Family, 38, "KWSBrickWall01_RD"},
                           Entry{kKWDungeonWall01Family, 5, "KWDungeonWall01PT_NE1"},
                           Entry{kKWDungeonWall01Family, 37, "KWDungeonWall01_CB_IN"},
                           Entry{kPoutreFamily, 6, "Poutre07"},
                           Entry{kTourGardeFamily, 3, "TourGardeBD"},
                           Entry{kSCastleFamily, 11, "SCastle_Merge4"}})
        EXPECT_EQ(NameAt(e.family, e.entry), e.name) << e.entry;
}

// Each loader's first run from any id of its row fills its whole group; a later run from another id
// fetches nothing.
TEST_F(TownWalls, AnyIdOfALoaderFillsItsWholeGroupOnce) {
    struct Row {
        int32_t firstId, lastId;
        int16_t family;
        size_t loads;
    };
    const Row rows[] = {
        {3086, 3114, kCemeteryGatesFamily, 10},
        {3674, 3753, kNumberedCastleWallFamily, 23},
        {3759, 3803, kRuinedStuccoWallFamily, 43},
        {3983, 4001, kWoodWallFamily, 19},
        {4027, 4047, kNBrickWallSFamily, 21},
        {4163, 4167, kRuined3Family, 5},
        {4197, 4246, kCastleFamily, 28},
        {4225, 4239, kSCastleFamily, 21},
        {4290, 4296, kPoutreFamily, 7},
        {4371, 4418, kKWSBrWallFamily, 56},
        {4443, 4469, kKWSBrickWall01Family, 39},
        {4470, 4495, kKWDungeonWall01Family, 38},
    };
    for (const Row& r : rows) {
        LoadLog log;
        ASSERT_TRUE(tiles_.LoadGraphic(r.lastId));
        EXPECT_EQ(log.Fetched(), r.loads) << r.lastId;
        for (int32_t i = 0; i < SizeOf(r.family); ++i) EXPECT_TRUE(At(r.family, i)->IsLoaded()) << r.lastId << " " << i;
        LoadLog again;
        ASSERT_TRUE(tiles_.LoadGraphic(r.firstId));
        EXPECT_EQ(again.Fetched(), 0u) << r.firstId;
    }
    EXPECT_EQ(NameAt(kCastleDarkWallFamily, 4), "CastleDarkWall 5");
    EXPECT_EQ(NameAt(kNumberedCastleWallFamily, 17), "CastleEnd4");
}

// ---- Draw cases ----

TEST_F(TownWalls, BrickPiecesPickByColumn) {
    struct Case {
        int32_t id, cx;
        const char* shown;
    };
    const Case cases[] = {
        {3292, 0, "BrickDarkWall 3"},
        {3293, 0, "BrickWall 1"},
        {3319, 0, "BrickWall 3+Ruined_BrickDarkWall 2 m"},
        {3329, 0, "Ruined_BrickDarkWallWindow 1"},
        {3292, 1, "BrickDarkWall 1"},
        {3293, 1, "BrickWall 2"},
        {3330, 1, "Ruined_BrickWallWindow 1"},
        {3319, 1, "BrickWall 1+Ruined_BrickDarkWall 2 m"},
        {3329, 1, "Ruined_BrickDarkWallWindow 2"},
        {3319, 2, "BrickWall 2+Ruined_BrickDarkWall 2 m"},
        {3329, 2, "Ruined_BrickDarkWallWindow 3"},
        {3292, 2, "BrickDarkWall 2"},
        {3293, 2, "BrickWall 3"},
        {3316, 2, "BrickDarkWall 2"},
        {3317, 2, "BrickWall 3"},
        {3440, 0, "BrickDarkWall 1"},
        {3440, 1, "BrickDarkWall 2"},
        {3440, 2, "BrickDarkWall 3"},
        {3440, 3, "BrickDarkWall 1"},
        {3484, 2, "BrickWall 3"},
        {3477, 1, "BrickWall 3"},
        {3467, 1, "BrickWall 2+DungeonDarkArcTorch 5 m"},
        {3444, 0, "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5 m"},
        {3459, 0, "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5"},
        {3792, 0, "Ruined_StuccoDarkWall 3"},
        {3792, 1, "Ruined_StuccoDarkWall 1"},
        {3792, 2, "Ruined_StuccoDarkWall 2"},
        {3795, 4, "Ruined_StuccoMainWindow 1"},
        // Left of the map's origin the brick and ruin picks draw nothing; the other draws stay.
        {3292, -37, "<nothing>"},
        {3440, -38, "<nothing>"},
        {3792, -40, "<nothing>"},
        {3318, -37, "Ruined_BrickDarkWall 2"},
        {3466, -37, "DungeonDarkArcTorch 5"},
        {3440, -36, "BrickDarkWall 1"},
        {3331, 0, "<placeholder>"},
        {3479, 0, "<placeholder>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.id, c.cx), c.shown) << c.id << " at " << c.cx;
    // Positions: the ruin overlays 16 pixels apart; corners and doors.
    const std::vector<Drawn> d = DrawAt(3296, 0);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(std::tuple(d[0].sprite->GetName(), d[0].y, d[0].mirror), std::tuple("Ruined_BrickDarkWall 1", 120, 0));
    EXPECT_EQ(std::tuple(d[1].sprite->GetName(), d[1].y, d[1].mirror), std::tuple("Ruined_BrickDarkWall 2", 104, 1));
    EXPECT_EQ(std::pair(DrawAt(3298, 0)[0].x, DrawAt(3298, 0)[0].y), std::pair(104, 105));
    EXPECT_EQ(DrawAt(3297, 0)[0].y, 113);
    EXPECT_EQ(DrawAt(3469, 0)[0].y, 111);
    EXPECT_EQ(DrawAt(3292, 5)[0].y, 105);
    EXPECT_EQ(DrawAt(3454, 5)[0].y, 120);
    EXPECT_EQ(DrawAt(3455, 5)[0].y, 104);
}

TEST_F(TownWalls, StuccoPiecesAndWindowsByTheCellsTableValue) {
    struct Case {
        uint16_t v;
        const char* dark;   // 3053
        const char* main;   // 3054
        const char* later;  // 3762
    };
    for (const Case& c : {Case{5, "StuccoDarkWindowB", "StuccoMainWindowB", "StuccoDarkWindowA"},
                          Case{8, "StuccoDarkWindowC", "StuccoMainWindowC", "StuccoDarkWindowB"},
                          Case{9, "StuccoDarkWindowC", "StuccoMainWindowC", "StuccoDarkWindowB"},
                          Case{10, "StuccoDarkWindowA", "StuccoMainWindowA", "StuccoDarkWindowC"},
                          Case{11, "StuccoDarkWindowB", "StuccoMainWindowB", "StuccoDarkWindowA"},
                          Case{2, "StuccoDarkWindowA", "StuccoMainWindowA", "StuccoDarkWindowC"}}) {
        const int32_t cx = ColumnWithValue(c.v);
        EXPECT_EQ(Shown(3053, cx, 36), c.dark) << c.v;
        EXPECT_EQ(Shown(3054, cx, 36), c.main) << c.v;
        EXPECT_EQ(Shown(3762, cx, 36), c.later) << c.v;
    }
    // The earlier set's draws come from its own members; 3787 draws the later set's, loaded at its
    // first draw.
    EXPECT_EQ(DrawAt(3051, 0)[0].sprite, At(kStuccoWallFamily, 0));
    EXPECT_EQ(DrawAt(3075, 0)[0].sprite, At(kStuccoWallFamily, 0));
    EXPECT_EQ(DrawAt(3424, 0)[0].sprite, At(kStuccoWallFamily, 21));
    EXPECT_EQ(Shown(3787, 0), "StuccoMainSmallWallB+DungeonDarkArcTorch 5 m");
    EXPECT_EQ(DrawAt(3787, 0)[0].sprite, At(kRuinedStuccoWallFamily, 13));
    EXPECT_EQ(Shown(3070, 0), "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5");
    EXPECT_EQ(Shown(3055, 0), "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5 m");
    EXPECT_EQ(DrawAt(3055, 0)[1].sprite, At(kStuccoWallFamily, 2)) << "the second arc, mirrored";
    EXPECT_EQ(Shown(3077, 0), "StuccoDarkSmallWallB+DungeonDarkArcTorch 5");
    EXPECT_EQ(Shown(3150, 0), "StuccoMainWall 1");
    EXPECT_EQ(Shown(3068, 0), "DungeonDarkArcTorch 5");
    EXPECT_EQ(Shown(3773, 0), "StuccoCornerX");
    EXPECT_EQ(Shown(3764, 0), "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5 m");
    EXPECT_EQ(Shown(3779, 0), "DungeonDarkArcTorch 5+DungeonDarkArcTorch 5");
    EXPECT_EQ(Shown(3438, 0), "StuccoMainWallDoor 1");
    for (const Drawn& d : DrawAt(3764, 0)) EXPECT_EQ(std::pair(d.x, d.y), std::pair(100, 200));
}

TEST_F(TownWalls, GateAndFencePieces) {
    struct Case {
        int32_t id;
        const char* name;
        int32_t x, y;
        uint8_t mirror;
    };
    for (const Case& c :
         {Case{3088, "Gate", 104, 210, 0}, Case{3089, "Gate", 92, 204, 1}, Case{3086, "Cemetery Gates /", 100, 165, 1},
          Case{3110, "Cemetery Gates /", 100, 165, 1}, Case{3092, "Cemetery Gates >", 108, 164, 1},
          Case{3095, "Cemetery Gates \\v", 100, 165, 0}, Case{3098, "Cemetery Gates \\v", 100, 165, 1},
          Case{3101, "Cemetery Gates .|", 100, 164, 0}, Case{3154, "DungeonMainWall 1", 108, 164, 1},
          Case{3155, "DungeonMainWall 1", 100, 164, 0}, Case{3162, "DungeonMainWall 1", 100, 157, 1}}) {
        const std::vector<Drawn> d = DrawAt(c.id, 40);
        ASSERT_EQ(d.size(), 1u) << c.id;
        ASSERT_NE(d[0].sprite, nullptr) << c.id;
        EXPECT_EQ(d[0].sprite->GetName(), c.name) << c.id;
        EXPECT_EQ(std::tuple(d[0].x, d[0].y, d[0].mirror), std::tuple(c.x, c.y, c.mirror)) << c.id;
    }
    std::vector<Drawn> d = DrawAt(3090, 40);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(std::tuple(d[0].sprite->GetName(), d[0].y, d[0].mirror), std::tuple("Cemetery Gates -", 180, 0));
    EXPECT_EQ(std::tuple(d[1].sprite->GetName(), d[1].y, d[1].mirror), std::tuple("Cemetery Gates .|", 164, 1));
    EXPECT_EQ(Shown(3104, 40), Shown(3090, 40));
    EXPECT_EQ(Shown(3113, 40), "Cemetery Gates /+Cemetery Gates .| m");
    EXPECT_NE(DrawAt(3153, 40)[0].sprite, DrawAt(3155, 40)[0].sprite) << "each fence piece its own member";
    // The "Fence" wall set draws ids 3184 to 3193 and 3198 to 3201; the ids between and after have
    // neither a loader nor a wall set.
    for (int32_t id : {3184, 3193, 3198, 3201}) {
        draws_.wallSetIds.clear();
        EXPECT_EQ(Shown(id, 40), "<nothing>") << id;
        EXPECT_EQ(draws_.wallSetIds, std::vector<int32_t>{id});
    }
    for (int32_t id : {3194, 3197, 3202, 3115}) EXPECT_EQ(Shown(id, 40), "<placeholder>") << id;
    EXPECT_FALSE(tiles_.IsGraphicLoaded(3194));
}

TEST_F(TownWalls, NumberedCastleWallsAndTheDungeonPiecesSetIntoThem) {
    struct Case {
        int32_t id, cx;
        const char* shown;
    };
    // 3734 first: its first draw loads the dungeon walls as well as the castle walls.
    const Case cases[] = {
        {3734, 36, "DungeonEnd1"},
        {3674, 36, "CastleWall 2"},
        {3720, 36, "DungeonDarkArc 1"},
        {3674, 39, "CastleWall 5"},
        {3720, 39, "DungeonDarkArc 4"},
        {3674, 40, "CastleWall 1"},
        {3720, 40, "DungeonDarkArc 5"},
        {3698, 40, "CastleWall 1"},
        {3699, 37, "CastleDarkWall 3"},
        {3711, 37, "DungeonMainTorch1 2"},
        {3723, 38, "DungeonMainArcTorch 3"},
        {3747, 0, "DungeonDarkArcEnd2 2"},
        {3741, 0, "DungeonDoorSide4"},
        {3727, 0, "CastleEnd1"},
        {3683, 0, "CastleWallCornerNE"},
        {3703, 36, "<nothing>"},
        {3725, 36, "<nothing>"},
        {3676, 36, "<placeholder>"},
        {3753, 36, "<placeholder>"},
        {3674, -200, "CastleWall 1"},
        {3720, -200, "DungeonDarkArc 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.id, c.cx), c.shown) << c.id << " at " << c.cx;
    EXPECT_TRUE(tiles_.IsGraphicLoaded(3676)) << "the castle loader ran before the placeholder";
    const Drawn end = DrawAt(3734, 36)[0];
    EXPECT_EQ(std::pair(end.x, end.y), std::pair(100, 73));
    EXPECT_EQ(std::pair(DrawAt(3679, 0)[0].x, DrawAt(3679, 0)[0].y), std::pair(36, 80));
    EXPECT_EQ(std::pair(DrawAt(3680, 0)[0].x, DrawAt(3680, 0)[0].y), std::pair(100, 41));
    EXPECT_EQ(DrawAt(3728, 0)[0].y, 89);
}

TEST_F(TownWalls, HouseWallsDrawTheirPieceByName) {
    struct Case {
        int32_t id;
        const char* shown;
    };
    for (const Case& c :
         {Case{3983, "WoodWall_SE"}, Case{3999, "WoodWall_TSW"}, Case{3987, "WoodWall_NE_DoorB"},
          Case{4000, "MidWoodWall_NE_Window"}, Case{4001, "MidWoodWall_SE_Window"}, Case{4010, "NBrickWall_SE"},
          Case{4012, "NBrickWall_SE_Window"}, Case{4013, "NBrickWall_NE_Window"}, Case{4026, "NBrickWall_TSW"},
          Case{4029, "NBrickWallS_SE_Window"}, Case{4047, "NBrickWallS_NE_E"}, Case{4048, "NBrickWallS2_SE"},
          Case{4104, "3NBrickWallS3_CoinN"}, Case{4162, "6NBrickWallS6_TSW"}, Case{4163, "3Ruined_CoinS"},
          Case{4182, "6Ruined_NE_Window"}, Case{4005, "<placeholder>"}})
        for (int32_t cx : {-150, 0, 41}) EXPECT_EQ(Shown(c.id, cx), c.shown) << c.id << " at " << cx;
    for (const Drawn& d : DrawAt(4104, 0)) EXPECT_EQ(std::tuple(d.x, d.y, d.mirror), std::tuple(100, 200, 0));
}

TEST_F(TownWalls, CastleRampartAndNewerWallRuns) {
    struct Case {
        int32_t id, cx;
        const char* shown;
    };
    const Case cases[] = {
        {4197, 36, "Castle_SE_1"},
        {4419, 36, "Castle_SE_1"},
        {4197, 39, "Castle_SE_4"},
        {4226, 41, "SCastle_NE_2"},
        {4212, 0, "Caltle_Poutre"},
        {4240, 0, "Caltle_Poutre m"},
        {4435, 0, "Caltle_Poutre m"},
        {4246, 0, "Castle_SE_DDoorT"},
        {4223, 0, "Castle_Collonne"},
        {4442, 0, "Castle_Collonne"},
        {4215, 0, "V2_Rampart_SETour"},
        {4239, 0, "SCastle_TSW"},
        {4229, 0, "SCastle_Merge3"},
        {4269, 33, "StucoNew_SE1"},
        {4269, 36, "StucoNew_SE4"},
        {4269, 37, "StucoNew_SE1"},
        {4273, 35, "StucoNew_NE_WindowE3"},
        {4289, 35, "StucoNewP_NE3"},
        {4275, 35, "StucoNew_NE_DoorB"},
        {4287, 0, "StucoNew_TSW"},
        {4290, 0, "Poutre01"},
        {4296, 0, "Poutre07"},
        {4300, 0, "TourGardeBD"},
        {4402, 33, "KWS_BrWall_I_NE0"},
        {4405, 33, "KWS_BrWall_O_SE0"},
        {4403, 35, "KWS_BrWall_O_NE2"},
        {4402, 36, "KWS_BrWall_I_NE0"},
        {4389, 0, "KWS_BrWall_O_TSE1"},
        {4406, 0, "KWS_BrWall_O_TSE3"},
        {4383, 0, "KWS_BrWall_CoinIX"},
        {4418, 0, "KWS_BrWall_O_SE_DoorT2"},
        {4443, 36, "KWSBrickWall01_SE1"},
        {4463, 39, "KWSBrickWall01_OffDR4"},
        {4462, 0, "KWSBrickWall01_CoinTDR"},
        {4469, 0, "KWSBrickWall01_RD"},
        {4470, 40, "KWDungeonWall01_NE4"},
        {4491, 40, "KWDungeonWall01_NE5"},
        {4472, 40, "KWDungeonWall01_SE4"},
        {4493, 40, "KWDungeonWall01_SE3"},
        {4491, 41, "KWDungeonWall01_NE1"},
        {4494, 41, "KWDungeonWall01PT_SE4"},
        {4482, 0, "KWDungeonWall01_TX"},
        {4490, 0, "KWDungeonWall01_SE2_DoorT"},
        {4495, 0, "KWDungeonWall01_CB_IN"},
        // Left of the runs' first column the pick stays in its run.
        {4197, 35, "Castle_SE_4"},
        {4269, -1, "StucoNew_SE3"},
        {4402, 32, "KWS_BrWall_I_NE2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.id, c.cx), c.shown) << c.id << " at " << c.cx;
    // The two colourings and the two columns are members of their own.
    EXPECT_EQ(DrawAt(4197, 36)[0].sprite, At(kCastleFamily, 0));
    EXPECT_EQ(DrawAt(4419, 36)[0].sprite, At(kCastle8Family, 0));
    EXPECT_EQ(DrawAt(4223, 0)[0].sprite, At(kV2RampartFamily, 10));
    EXPECT_EQ(DrawAt(4442, 0)[0].sprite, At(kCastle8Family, 28));
    EXPECT_EQ(DrawAt(4212, 0)[0].sprite, DrawAt(4240, 0)[0].sprite);
}

// Every id of these styles, loaded alone on a fresh map view, draws only loaded members of the
// entries its steps name, for any cell from -200 to 3300 in either direction.
TEST(TownWallSweep, NoCellReadsAMemberOutsideItsGroup) {
    NamedSprites names(Names());
    Global::GetInstance().SetViewSize(0, 0);
    const auto byLoad = IdsByLoadSteps({{3033, 3033},
                                        {3051, 3114},
                                        {3127, 3127},
                                        {3145, 3163},
                                        {3238, 3239},
                                        {3292, 3336},
                                        {3424, 3425},
                                        {3435, 3438},
                                        {3440, 3484},
                                        {3674, 3753},
                                        {3759, 3803},
                                        {3983, 4001},
                                        {4010, 4064},
                                        {4095, 4182},
                                        {4197, 4223},
                                        {4225, 4246},
                                        {4269, 4300},
                                        {4371, 4495}});
    size_t ids = 0;
    for (const auto& [load, group] : byLoad) {
        Tileset tiles;
        RegisterWorldGraphics(tiles);
        DrawLog log;
        tiles.SetDrawObserver(&log);
        ASSERT_TRUE(tiles.LoadGraphic(group[0]));
        for (int32_t id : group) {
            ++ids;
            const GraphicDrawCase* c = tiles.DrawCases().Find(id);
            // The members each step may draw.
            std::set<const CV2Sprite*> allowed;
            for (const GraphicDrawStep& s : c->steps) {
                switch (s.pick) {
                    case GraphicDrawStep::Pick::Grid:
                        for (int k = 0; k < s.columns * s.rows; ++k) allowed.insert(s.sprite + k);
                        break;
                    case GraphicDrawStep::Pick::ColumnChoice:
                        for (int k = 0; k < s.columns; ++k) allowed.insert(s.sprite + s.choices[size_t(k)]);
                        break;
                    case GraphicDrawStep::Pick::VariantChoice:
                        for (uint8_t e : s.choices)
                            if (e != GraphicDrawStep::kNoChoice) allowed.insert(s.sprite + e);
                        break;
                    default: allowed.insert(s.sprite);
                }
            }
            ForEachSweepCell([&](int32_t cx, int32_t cy) {
                tiles.m_drawCellX = cx;
                tiles.m_drawCellY = cy;
                log.drawn.clear();
                tiles.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
                ASSERT_LE(log.drawn.size(), c->steps.size()) << id;
                for (const Drawn& d : log.drawn) {
                    ASSERT_TRUE(allowed.count(d.sprite)) << id << " at " << cx << "," << cy;
                    ASSERT_TRUE(d.sprite->IsLoaded()) << id << " draws an empty member";
                    ASSERT_NE(d.sprite->GetName(), "Black Tile") << id;
                }
            });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(ids, 600u);
}

}  // namespace
