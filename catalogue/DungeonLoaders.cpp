// The loaders of the dungeon walls (torches, arches, walls, corners, ends, door sides), the fence's
// wall piece, the rock dungeon walls in their four palette variants with their floor, the ice
// cavern (ground grid, walls, entrance and the snow pieces of the object pool), and the crypt,
// crypt02 and Dungeon01 wall families with the crypt02 patches, as rows.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

constexpr LoadRow DungeonLit(int16_t family, int16_t entry, const char* name, uint8_t times = 1, int8_t variant = 1) {
    return {G::Family, family, entry, F::Literal, name, 0, times, variant};
}
constexpr LoadRow DungeonNum(int16_t family, int16_t entry, const char* prefix, uint8_t from, uint8_t to,
                             int8_t variant = 1) {
    return {G::Family, family, entry, F::Numbered, prefix, from, to, variant};
}

// The four dungeon arch groups, shared by the dungeon wall loader and the four rock loaders; always
// in palette variant 1.
constexpr LoadRow kMainArcs = DungeonNum(kDungeonMainArcFamily, 0, "DungeonMainArc ", 1, 5);
constexpr LoadRow kDarkArcs = DungeonNum(kDungeonDarkArcFamily, 0, "DungeonDarkArc ", 1, 5);
constexpr LoadRow kMainArcTorches = DungeonNum(kDungeonMainArcTorchFamily, 0, "DungeonMainArcTorch ", 1, 5);
constexpr LoadRow kDarkArcTorches = DungeonNum(kDungeonDarkArcTorchFamily, 0, "DungeonDarkArcTorch ", 1, 5);

constexpr int16_t kMainWall = kDungeonMainWallFamily;
constexpr LoadRow kDungeonWalls[] = {
    DungeonNum(kDungeonMainTorchFamily, 0, "DungeonMainTorch1 ", 1, 5),
    DungeonNum(kDungeonDarkTorchFamily, 0, "DungeonDarkTorch1 ", 1, 5),
    kMainArcs,
    kDarkArcs,
    kMainArcTorches,
    kDarkArcTorches,
    DungeonNum(kMainWall, 0, "DungeonMainWall ", 1, 5),
    DungeonLit(kMainWall, 5, "DungeonMainCornerV"),
    DungeonLit(kMainWall, 6, "DungeonMainCornerN"),
    DungeonLit(kMainWall, 7, "DungeonMainCorner"),
    DungeonLit(kMainWall, 8, "DungeonMainCornerX"),
    DungeonLit(kMainWall, 9, "DungeonMainCorner2"),
    DungeonLit(kMainWall, 10, "DTNE"),
    DungeonLit(kMainWall, 11, "DTNW"),
    DungeonLit(kMainWall, 12, "DTSE"),
    DungeonLit(kMainWall, 13, "DTSW"),
    DungeonNum(kMainWall, 14, "DungeonEnd", 1, 4),
    DungeonNum(kMainWall, 18, "DungeonDoorSide", 1, 4),
    DungeonLit(kMainWall, 22, "DungeonMainArcEnd1"),
    DungeonNum(kMainWall, 23, "DungeonMainArcEnd2 ", 1, 2),
    DungeonLit(kMainWall, 25, "DungeonDarkArcEnd1"),
    DungeonNum(kMainWall, 26, "DungeonDarkArcEnd2 ", 1, 2),
    DungeonNum(kDungeonDarkWallFamily, 0, "DungeonDarkWall ", 1, 5),
};
// The fence: seven entries of one wall piece, each a sprite of its own.
constexpr LoadRow kFenceWall[] = {DungeonLit(kDungeonMainWall1Family, 0, "DungeonMainWall 1", 7)};

// A rock dungeon wall loader of one palette variant: the shared arches in variant 1, then its own
// groups (the wall set's arch and wall ends first, its walls and corners after the arches).
constexpr size_t kRockRows = 35;
struct RockRows {
    LoadRow rows[kRockRows];
    constexpr explicit RockRows(int8_t v) : rows{} {
        size_t n = 0;
        auto add = [&](LoadRow r) { rows[n++] = r; };
        const int16_t ends = RockFamily(v, RockGroup::ArcEnds), dark = RockFamily(v, RockGroup::ArcDark),
                      arc = RockFamily(v, RockGroup::Arc), wall = RockFamily(v, RockGroup::Wall);
        add(kMainArcs);
        add(kDarkArcs);
        add(kMainArcTorches);
        add(kDarkArcTorches);
        constexpr const char* kArcEnd1Down[] = {"64kDungeonRockArcEnd1 5", "64kDungeonRockArcEnd1 4",
                                                "64kDungeonRockArcEnd1 3", "64kDungeonRockArcEnd1 2",
                                                "64kDungeonRockArcEnd1 1"};
        for (int16_t k = 0; k < 5; ++k) add(DungeonLit(ends, int16_t(14 + k), kArcEnd1Down[k], 1, v));
        add(DungeonNum(ends, 19, "64kDungeonRockArcEnd2 ", 1, 5, v));
        add(DungeonNum(ends, 24, "64kDungeonRockArcDarkEnd1 ", 1, 5, v));
        constexpr const char* kDarkEnd2Down[] = {"64kDungeonRockArcDarkEnd2 5", "64kDungeonRockArcDarkEnd2 4",
                                                 "64kDungeonRockArcDarkEnd2 3", "64kDungeonRockArcDarkEnd2 2",
                                                 "64kDungeonRockArcDarkEnd2 1"};
        for (int16_t k = 0; k < 5; ++k) add(DungeonLit(ends, int16_t(29 + k), kDarkEnd2Down[k], 1, v));
        add(DungeonNum(ends, 34, "64kDungeonRockWallEnd", 1, 4, v));
        add(DungeonNum(ends, 38, "64kDungeonRockWallEnd", 1, 4, v));
        // The five-piece groups hold the pieces numbered 2 to 5, then 1.
        add(DungeonNum(dark, 0, "64kDungeonRockArcDark ", 2, 5, v));
        add(DungeonLit(dark, 4, "64kDungeonRockArcDark 1", 1, v));
        add(DungeonNum(arc, 0, "64kDungeonRockArc ", 2, 5, v));
        add(DungeonLit(arc, 4, "64kDungeonRockArc 1", 1, v));
        add(DungeonNum(ends, 0, "64kDungeonDarkRockWall ", 2, 5, v));
        add(DungeonLit(ends, 4, "64kDungeonDarkRockWall 1", 1, v));
        constexpr const char* kCorners[] = {
            "64kDungeonRockCornerV",  "64kDungeonRockCornerN",  "64kDungeonRockCorner",
            "64kDungeonRockCornerX",  "64kDungeonRockCorner2",  "64kDungeonRockCornerNE",
            "64kDungeonRockCornerNW", "64kDungeonRockCornerSE", "64kDungeonRockCornerSW"};
        for (int16_t k = 0; k < 9; ++k) add(DungeonLit(ends, int16_t(5 + k), kCorners[k], 1, v));
        add(DungeonNum(wall, 0, "64kDungeonRockWall ", 2, 5, v));
        add(DungeonLit(wall, 4, "64kDungeonRockWall 1", 1, v));
        if (n != kRockRows) throw "rock rows miscounted";  // fails the constant evaluation
    }
};
constexpr RockRows kRock1{1}, kRock2{2}, kRock3{3}, kRock4{4};

constexpr LoadRow kRockFloor[] = {GroundGridRow(9)};
constexpr LoadRow kIceCavernGround[] = {GroundGridRow(23)};

constexpr LoadRow kIceCavernWalls[] = {
    DungeonLit(kGCavernWallFamily, 0, "GCavernCornerN"),
    DungeonNum(kGCavernWallFamily, 1, "GCavernTopWall ", 1, 9),
    DungeonNum(kGCavernWallFamily, 10, "GCavernWall ", 1, 9),
    DungeonNum(kGCavernWallFamily, 19, "GCavernLowWall ", 1, 9),
    DungeonNum(kGCavernWallFamily, 28, "GCavernRightWall ", 1, 9),
    DungeonLit(kGCavernWallFamily, 37, "GCavernCornerV"),
    DungeonLit(kGCavernWallFamily, 38, "GCavernCorner"),
    DungeonLit(kGCavernWallFamily, 39, "GCavernCorner2"),
    DungeonLit(kGCavernWallFamily, 40, "GInnerCornerN"),
    DungeonLit(kGCavernWallFamily, 41, "GInnerCornerV"),
    DungeonLit(kGCavernWallFamily, 42, "GInnerCorner"),
    DungeonLit(kGCavernWallFamily, 43, "GInnerCorner2"),
    PoolObjectRow(220, "GCavernInternEntrance"),
};

// The single pieces of the ice cavern in the object pool: served id, entry, name.
struct PoolPiece {
    int32_t id;
    LoadRow row;
};
constexpr PoolPiece kIcePieces[] = {
    {4085, PoolObjectRow(210, "GStal1")},         {4086, PoolObjectRow(211, "GStal2")},
    {4087, PoolObjectRow(212, "GStal3")},         {4088, PoolObjectRow(213, "GStal4")},
    {4089, PoolObjectRow(214, "GStal5")},         {4090, PoolObjectRow(215, "GStal6")},
    {4091, PoolObjectRow(216, "GStal7")},         {4092, PoolObjectRow(217, "GLargeC1")},
    {4093, PoolObjectRow(218, "GLargeC2")},       {4094, PoolObjectRow(219, "GLargeC3")},
    {3967, PoolObjectRow(221, "FontaineNeige1")}, {1278, PoolObjectRow(222, "HuteGobG1Ffoor")},
    {3965, PoolObjectRow(223, "HuteGobGlace1")},  {3969, PoolObjectRow(224, "EntreeMontG")},
    {3971, PoolObjectRow(225, "MontG")},          {3973, PoolObjectRow(226, "Mont2G")},
};

constexpr LoadRow kCrypt02Patches[] = {
    DungeonLit(kCrypt02PatchFamily, 0, "crypt02_PatchEBR"),
    DungeonLit(kCrypt02PatchFamily, 1, "crypt02_PatchEBL"),
    DungeonLit(kCrypt02PatchFamily, 2, "crypt02_PatchETR"),
    DungeonLit(kCrypt02PatchFamily, 3, "crypt02_PatchETL"),
    DungeonLit(kCrypt02PatchFamily, 4, "crypt02_PatchBottom"),
    DungeonLit(kCrypt02PatchFamily, 5, "crypt02_PatchLeft"),
    DungeonLit(kCrypt02PatchFamily, 6, "crypt02_PatchRight"),
    DungeonLit(kCrypt02PatchFamily, 7, "crypt02_PatchTop"),
    DungeonLit(kCrypt02PatchFamily, 8, "crypt02_PatchTBR"),
    DungeonLit(kCrypt02PatchFamily, 9, "crypt02_PatchTBL"),
    DungeonLit(kCrypt02PatchFamily, 10, "crypt02_PatchTTR"),
    DungeonLit(kCrypt02PatchFamily, 11, "crypt02_PatchTTL"),
    DungeonLit(kCrypt02PatchFamily, 12, "crypt02_PatchX"),
    DungeonLit(kCrypt02PatchFamily, 13, "crypt02_RockToLeft"),
    DungeonLit(kCrypt02PatchFamily, 14, "crypt02_RockToRight"),
};

// The 146 names of a crypt family whose plain pieces begin with `p` and Ext pieces with `p` "Ext".
std::vector<std::string> CryptNames(const std::string& p) {
    const std::string q = p + "Ext";
    std::vector<std::string> n;
    auto letters = [&](const std::string& stem, char last) {
        for (char c = 'a'; c <= last; ++c) n.push_back(stem + c);
    };
    auto half = [&](const char* side, int shortPatch, int firstPatch, int lastPatch) {
        n.push_back(p + "_32_" + side);
        n.push_back(q + "_32_" + side);
        for (const std::string& f : {p, q})
            for (int k = 0; k < 4; ++k) n.push_back(f + "_128_" + side + std::to_string(k));
        letters(p + "_patch" + std::to_string(shortPatch) + "_", 'c');
        for (int k = firstPatch; k <= lastPatch; ++k) letters(p + "_patch" + std::to_string(k) + "_", 'd');
    };
    half("left", 1, 11, 19);
    half("right", 0, 2, 10);
    for (const char* s :
         {"_Bottom", "_Left", "_Top", "_Right", "_TBottomLeft", "_TTopLeft", "_TTopRight", "_TBottomRight", "_X"}) {
        n.push_back(p + s);
        n.push_back(q + s);
    }
    letters(p + "_patch20_", 'h');
    for (int k = 1; k <= 4; ++k) n.push_back(p + "_Door" + std::to_string(k));
    letters(p + "_patch_destroyed0_left_", 'd');
    letters(p + "_patch_destroyed0_right_", 'd');
    for (int k = 1; k <= 4; ++k) n.push_back(p + "_border_destroyed_" + std::to_string(k));
    n.push_back(p + "_WallRock01");
    n.push_back(p + "_WallRock02");
    for (int k = 1; k <= 4; ++k) n.push_back(p + "_FloorRock0" + std::to_string(k));
    return n;
}

// The 103 names of the Dungeon01 family: the left pieces a to d, the right ones d to a.
std::vector<std::string> Dungeon01Names() {
    const std::string p = "Dungeon01", q = "Dungeon01Ext";
    std::vector<std::string> n;
    auto side = [&](char s, const char* order) {
        n.push_back(p + "_32_" + s);
        n.push_back(q + "_32_" + s);
        for (const std::string& f : {p, q})
            for (const char* c = order; *c; ++c) n.push_back(f + "_128_" + s + *c);
        for (int k = 1; k <= 6; ++k)
            for (const char* c = order; *c; ++c) n.push_back(p + "_" + s + "P0" + std::to_string(k) + *c);
    };
    side('L', "abcd");
    side('R', "dcba");
    for (const char* s : {"_Bottom", "_Left", "_Top", "_Right", "_TBL", "_TTL", "_TTR", "_TBR", "_X"}) {
        n.push_back(p + s);
        n.push_back(q + s);
    }
    for (int k = 0; k <= 3; ++k) n.push_back(p + "_Door" + std::to_string(k));
    for (int k = 0; k <= 3; ++k) n.push_back(p + "_Door" + std::to_string(k) + "S");
    for (int k = 1; k <= 3; ++k) n.push_back(p + "_Poutre0" + std::to_string(k));
    for (int k = 1; k <= 6; ++k) n.push_back(p + "_Debrit0" + std::to_string(k));
    return n;
}

// A family loaded from entry 0 up, one literal row per name.
struct NamedFamily {
    std::vector<std::string> names;
    std::vector<LoadRow> rows;
    NamedFamily(int16_t family, std::vector<std::string> n) : names(std::move(n)) {
        for (size_t i = 0; i < names.size(); ++i) rows.push_back(DungeonLit(family, int16_t(i), names[i].c_str()));
    }
};

template <size_t N>
LoaderRows DungeonRows(int32_t id, const LoadRow (&rows)[N], int32_t first = -1) {
    return {id, {first, -1}, rows, static_cast<uint16_t>(N)};
}
LoaderRows DungeonRows(int32_t id, const NamedFamily& f) {
    return {id, {-1, -1}, f.rows.data(), static_cast<uint16_t>(f.rows.size())};
}

struct DungeonTables {
    NamedFamily crypt{kCryptWallFamily, CryptNames("crypt")};
    NamedFamily crypt02{kCrypt02WallFamily, CryptNames("crypt02")};
    NamedFamily dungeon01{kDungeon01WallFamily, Dungeon01Names()};
    std::vector<LoaderRows> loaders;
    DungeonTables() {
        loaders = {
            DungeonRows(3080, kDungeonWalls),
            DungeonRows(3151, kFenceWall),
            DungeonRows(3593, kRock1.rows),
            DungeonRows(9, kRockFloor),
            DungeonRows(3854, kRock2.rows),
            DungeonRows(2501, kRock3.rows),
            DungeonRows(2581, kRock4.rows),
            DungeonRows(23, kIceCavernGround),
            // The walls load the whole ground grid first.
            DungeonRows(4065, kIceCavernWalls, 23),
            DungeonRows(5802, crypt),
            DungeonRows(5872, crypt02),
            DungeonRows(5942, dungeon01),
            DungeonRows(6027, kCrypt02Patches),
        };
        for (const PoolPiece& p : kIcePieces) loaders.push_back({p.id, {-1, -1}, &p.row, 1});
    }
};

const DungeonTables& LoadedDungeonTables() {
    static const DungeonTables tables;
    return tables;
}

}  // namespace

LoaderRowsList DungeonLoaderRows() {
    const DungeonTables& t = LoadedDungeonTables();
    return {t.loaders.data(), t.loaders.size()};
}
