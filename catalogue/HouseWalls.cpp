// The house-wall families: the window-row families (GRT, BE, DGRT, DBLT), wh, bh, wdh and gg with
// the patch groups of wh and bh, the hsw families with their patch groups, the castle family, the
// enclosures (Cim01, CWood01, CWood02), the corner fixes of three window-row families and the
// skeleton floor.
//
// Each family is one list of pieces that gives both its loader and its draw cases: the loader loads
// every piece into the family's group, in list order from entry 0; the draw ids follow the same
// order from the family's first id, one id per single sprite and one id per group of four that the
// cell's column picks from. A few families continue their ids elsewhere (a jump in the list).
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/DebugLog.h"
#include "sprites/CV2Sprite.h"

namespace {

using F = NameForm;

struct HouseWallPiece {
    F form;
    const char* name;  // null: a jump of the draw ids to `jumpTo`
    uint8_t from, to;
    bool group;  // one draw id for its four sprites, picked by the cell's column
    int16_t jumpTo;
};

// One sprite.
constexpr HouseWallPiece One(const char* name) { return {F::Literal, name, 0, 1, false, 0}; }
// `name` followed by each number from..to, one draw id each.
constexpr HouseWallPiece HouseWallRun(const char* name, uint8_t from, uint8_t to) {
    return {F::Numbered, name, from, to, false, 0};
}
// `name` followed by 0 to 3: one draw id for the four.
constexpr HouseWallPiece Digits(const char* name) { return {F::Numbered, name, 0, 3, true, 0}; }
// `name` followed by a to d: one draw id for the four.
constexpr HouseWallPiece Letters(const char* name) { return {F::Lettered, name, 'a', 'd', true, 0}; }
// The draw ids of the pieces after it continue at `id`.
constexpr HouseWallPiece IdsFrom(int16_t id) { return {F::Literal, nullptr, 0, 0, false, id}; }

// The sprites of the window-row families GRT, BE, DGRT and DBLT (41 each).
#define WINDOW_ROW_WALLS(P)                                                                                            \
    Digits(P "left"), Digits(P "leftbigwindows"), Digits(P "leftsmallwindows"), Digits(P "right"),                     \
        Digits(P "Rightbigwindows"), Digits(P "rightsmallwindows"), HouseWallRun(P "border", 0, 3), One(P "border0D"), \
        One(P "border1D"), One(P "border2D"), One(P "border3D"), One(P "cornerdown"), One(P "cornerleft"),             \
        One(P "cornerright"), One(P "cornertop"), One(P "T_downleft"), One(P "T_downright"), One(P "T_topleft"),       \
        One(P "T_topright"), One(P "X")

// The closing pieces shared by the wh, bh, wdh and gg families: corners, T pieces.
#define CORNERS(P) One(P "_cornerdown"), One(P "_cornerleft"), One(P "_cornerright"), One(P "_cornertop")

// The sprites of wh and bh (35 each) and of their patch groups (18 each).
#define PATCHED_WALLS(P)                                                                                          \
    Digits(P "_left"), HouseWallRun(P "_leftPatch", 0, 3), One(P "_windowsLeft"), One(P "_windowsLeftVO"),        \
        One(P "_windowsLeftVI"), Digits(P "_right"), HouseWallRun(P "_rightPatch", 0, 3), One(P "_windowsRight"), \
        One(P "_windowsRightVO"), One(P "_windowsRightVI"), HouseWallRun(P "_border", 0, 3), CORNERS(P),          \
        One(P "T_downleft"), One(P "T_downright"), One(P "T_topleft"), One(P "T_topright"), One(P "X")
#define PATCHES(P) \
    Letters(P "_patch10"), HouseWallRun(P "_patch", 0, 4), Letters(P "_patch11"), HouseWallRun(P "_patch", 5, 9)

// The sprites of an hsw family (29) and of its patch group (14).
#define HSW_WALLS(P)                                                                                          \
    Digits(P "_left"), One(P "_windowsLeftOpenExtern"), One(P "_windowsLeftOpenExternB"), Digits(P "_right"), \
        One(P "_windowsRightOpenExtern"), One(P "_windowsRightOpenExternB"), HouseWallRun(P "_border", 0, 7), \
        CORNERS(P), One(P "T_downleft"), One(P "T_downright"), One(P "T_topleft"), One(P "T_topright"), One(P "X")
#define HSW_PATCHES(P)                                                                                \
    Letters(P "_patch6"), One(P "_patch0"), One(P "_patch2"), One(P "_patch4"), Letters(P "_patch7"), \
        One(P "_patch1"), One(P "_patch3"), One(P "_patch5")

// The wooden enclosures (19 each).
#define WOODEN_ENCLOSURE(P)                                                                         \
    HouseWallRun(P "_Left", 0, 1), HouseWallRun(P "_Right", 0, 1), HouseWallRun(P "_Border", 0, 7), \
        One(P "_CornerDown"), One(P "_CornerLeft"), One(P "_CornerTop"), One(P "_CornerRight"),     \
        One(P "_CornerLeftPatch"), One(P "_CornerTopPatch"), One(P "_CornerRightPatch")

// A corner-fix set (9): the fix prefix and the nine endings.
#define CORNER_FIXES(P)                                                                             \
    One(P "cornerdownFix"), One(P "cornerleftFix"), One(P "cornerrightFix"), One(P "cornertopFix"), \
        One(P "T_downleftFix"), One(P "T_downrightFix"), One(P "T_topleftFix"), One(P "T_toprightFix"), One(P "XFix")

constexpr HouseWallPiece kGRT[] = {WINDOW_ROW_WALLS("GRT")};
constexpr HouseWallPiece kBE[] = {WINDOW_ROW_WALLS("BE")};
constexpr HouseWallPiece kDGRT[] = {WINDOW_ROW_WALLS("DGRT")};
constexpr HouseWallPiece kDBLT[] = {WINDOW_ROW_WALLS("DBLT"), IdsFrom(5775), HouseWallRun("DBL_Patch0", 1, 9)};
constexpr HouseWallPiece kWh[] = {PATCHED_WALLS("wh")};
constexpr HouseWallPiece kWhPatches[] = {PATCHES("wh")};
constexpr HouseWallPiece kBh[] = {PATCHED_WALLS("bh")};
constexpr HouseWallPiece kBhPatches[] = {PATCHES("bh")};
constexpr HouseWallPiece kWdh[] = {Digits("wdh_left"),
                                   One("wdh_windowsLeftClosedExtern"),
                                   One("wdh_windowsLeftClosedIntern"),
                                   One("wdh_windowsLeftOpenExtern"),
                                   One("wdh_windowsLeftOpenIntern"),
                                   Digits("wdh_right"),
                                   One("wdh_windowsrightClosedExtern"),
                                   One("wdh_windowsrightClosedIntern"),
                                   One("wdh_windowsrightOpenExtern"),
                                   One("wdh_windowsrightOpenIntern"),
                                   HouseWallRun("wdh_border", 0, 3),
                                   CORNERS("wdh"),
                                   One("wdhT_downleft"),
                                   One("wdhT_downright"),
                                   One("wdhT_topleft"),
                                   One("wdhT_topright"),
                                   One("wdhX"),
                                   IdsFrom(5773),
                                   One("WoodLeftPoto"),
                                   One("WoodRightPoto")};
constexpr HouseWallPiece kGg[] = {Digits("gg_leftO"),
                                  Digits("gg_leftI"),
                                  One("gg_windowsLeftOpenExtern"),
                                  One("gg_windowsLeftOpenIntern"),
                                  Digits("gg_rightO"),
                                  Digits("gg_rightI"),
                                  One("gg_windowsrightOpenExtern"),
                                  One("gg_windowsrightOpenIntern"),
                                  HouseWallRun("gg_border", 0, 7),
                                  CORNERS("gg"),
                                  One("ggT_downleft"),
                                  One("ggT_downright"),
                                  One("ggT_topleftO"),
                                  One("ggT_topleftI"),
                                  One("ggT_toprightO"),
                                  One("ggT_toprightI"),
                                  HouseWallRun("ggX_", 0, 3),
                                  One("gg_leftPatchBottom"),
                                  One("gg_rightPatchBottom"),
                                  One("gg_EncloDoorLeft"),
                                  One("gg_EncloDoorRight")};
constexpr HouseWallPiece kHsw0[] = {HSW_WALLS("hsw0")};
constexpr HouseWallPiece kHsw1[] = {HSW_WALLS("hsw1")};
constexpr HouseWallPiece kHsw2[] = {HSW_WALLS("hsw2")};
constexpr HouseWallPiece kHsw3[] = {HSW_WALLS("hsw3")};
constexpr HouseWallPiece kHsw4[] = {HSW_WALLS("hsw4")};
constexpr HouseWallPiece kHsw0Patches[] = {HSW_PATCHES("hsw0")};
constexpr HouseWallPiece kHsw1Patches[] = {HSW_PATCHES("hsw1")};
constexpr HouseWallPiece kHsw2Patches[] = {HSW_PATCHES("hsw2")};
constexpr HouseWallPiece kHsw3Patches[] = {HSW_PATCHES("hsw3")};
constexpr HouseWallPiece kHouseCastle[] = {Digits("castle_left"),
                                           Letters("castle_LP0"),
                                           Letters("castle_LP1"),
                                           Letters("castle_LP2"),
                                           Letters("castle_LP3"),
                                           One("castle_window0left"),
                                           One("castle_windows1left"),
                                           Digits("castle_right"),
                                           Letters("castle_RP0"),
                                           Letters("castle_RP1"),
                                           Letters("castle_RP2"),
                                           Letters("castle_RP3"),
                                           One("castle_window0right"),
                                           One("castle_windows1right"),
                                           HouseWallRun("castle_border", 0, 3),
                                           One("castle_cornerdown"),
                                           One("castle_cornerleft"),
                                           One("castle_cornertop"),
                                           One("castle_cornerright"),
                                           One("castleT_downleft"),
                                           One("castleT_downright"),
                                           One("castleT_topleft"),
                                           One("castleT_topright"),
                                           One("castleX"),
                                           One("castle_poutre"),
                                           HouseWallRun("castle_borderPoutre", 0, 3),
                                           One("castle_border0Small"),
                                           One("castle_border1Small"),
                                           One("castle_border2Small"),
                                           One("castle_border3Small"),
                                           One("castle_SmallLeft"),
                                           One("castle_SmallRight"),
                                           IdsFrom(5784),
                                           HouseWallRun("castle_Patch0", 1, 9),
                                           HouseWallRun("castle_SmallPatch0", 1, 9)};
constexpr HouseWallPiece kCim01[] = {
    One("Cim01_left"),        One("Cim01_right"),      HouseWallRun("Cim01_Border", 0, 3),
    One("Cim01_cornerdown"),  One("Cim01_cornerleft"), One("Cim01_cornerright"),
    One("Cim01_cornerTop"),   One("Cim01T_downleft"),  One("Cim01T_downright"),
    One("Cim01T_topleft"),    One("Cim01T_topright"),  One("Cim01X"),
    One("Cim01_leftEGate01"), One("Cim01_leftGate01"), One("Cim01_rightEGate01"),
    One("Cim01_rightGate01")};
constexpr HouseWallPiece kCWood01[] = {WOODEN_ENCLOSURE("CWood01")};
constexpr HouseWallPiece kCWood02[] = {WOODEN_ENCLOSURE("CWood02")};
constexpr HouseWallPiece kGRTFixes[] = {CORNER_FIXES("GRT")};
constexpr HouseWallPiece kBETFixes[] = {CORNER_FIXES("BET")};
constexpr HouseWallPiece kDGRTFixes[] = {CORNER_FIXES("DGRT")};

#undef WINDOW_ROW_WALLS
#undef CORNERS
#undef PATCHED_WALLS
#undef PATCHES
#undef HSW_WALLS
#undef HSW_PATCHES
#undef WOODEN_ENCLOSURE
#undef CORNER_FIXES

constexpr HouseWallPiece kSkeletonFloor[] = {HouseWallRun("SkeletonFloor0", 1, 7)};

struct Family {
    int16_t family;
    int32_t firstId;  // the loader's first id, and the first draw id
    bool draws;       // the family's ids have cases here
    const HouseWallPiece* pieces;
    size_t count;
};

template <size_t N>
constexpr Family HouseWallOf(int16_t family, int32_t firstId, const HouseWallPiece (&pieces)[N], bool draws = true) {
    return {family, firstId, draws, pieces, N};
}

constexpr Family kFamilies[] = {
    HouseWallOf(kGRTWallFamily, 5300, kGRT),
    HouseWallOf(kBEWallFamily, 5323, kBE),
    HouseWallOf(kDGRTWallFamily, 5346, kDGRT),
    HouseWallOf(kDBLTWallFamily, 5369, kDBLT),
    HouseWallOf(kWhWallFamily, 5392, kWh),
    HouseWallOf(kWhPatchFamily, 5654, kWhPatches),
    HouseWallOf(kBhWallFamily, 5421, kBh),
    HouseWallOf(kBhPatchFamily, 5666, kBhPatches),
    HouseWallOf(kWdhWallFamily, 5450, kWdh),
    HouseWallOf(kGgWallFamily, 5473, kGg),
    HouseWallOf(kHsw0WallFamily, 5507, kHsw0),
    HouseWallOf(kHsw0PatchFamily, 5622, kHsw0Patches),
    HouseWallOf(kHsw0WallFamily + 1, 5530, kHsw1),
    HouseWallOf(kHsw0PatchFamily + 1, 5630, kHsw1Patches),
    HouseWallOf(kHsw0WallFamily + 2, 5553, kHsw2),
    HouseWallOf(kHsw0PatchFamily + 2, 5638, kHsw2Patches),
    HouseWallOf(kHsw0WallFamily + 3, 5576, kHsw3),
    HouseWallOf(kHsw0PatchFamily + 3, 5646, kHsw3Patches),
    HouseWallOf(kHsw0WallFamily + 4, 5599, kHsw4),
    HouseWallOf(kCastleWallFamily, 5678, kHouseCastle),
    HouseWallOf(kCim01WallFamily, 5716, kCim01),
    HouseWallOf(kCWood01WallFamily, 5735, kCWood01),
    HouseWallOf(kCWood02WallFamily, 5754, kCWood02),
    HouseWallOf(kGRTCornerFixFamily, 6000, kGRTFixes),
    HouseWallOf(kBETCornerFixFamily, 6009, kBETFixes),
    HouseWallOf(kDGRTCornerFixFamily, 6018, kDGRTFixes),
    // The skeleton floor is drawn with the outdoor floors.
    HouseWallOf(kSkeletonFloorFamily, 10022, kSkeletonFloor, false),
};
constexpr size_t kFamilyCount = sizeof kFamilies / sizeof kFamilies[0];

constexpr int32_t Sprites(const HouseWallPiece& p) {
    if (!p.name) return 0;
    if (p.form == F::Literal) return p.to > 1 ? p.to : 1;
    return p.to - p.from + 1;
}

constexpr int32_t Sprites(const Family& f) {
    int32_t n = 0;
    for (size_t i = 0; i < f.count; ++i) n += Sprites(f.pieces[i]);
    return n;
}

// The rows of every family (one row per piece), then one loader per family over its rows.
struct HouseWallTables {
    std::vector<LoadRow> rows;
    std::vector<LoaderRows> loaders;
    HouseWallTables() {
        std::vector<size_t> starts;
        for (const Family& f : kFamilies) {
            starts.push_back(rows.size());
            int16_t entry = 0;
            for (size_t i = 0; i < f.count; ++i) {
                const HouseWallPiece& p = f.pieces[i];
                if (!p.name) continue;
                rows.push_back({SpriteGroupKind::Family, f.family, entry, p.form, p.name, p.from, p.to, 1});
                entry = int16_t(entry + Sprites(p));
            }
        }
        for (size_t k = 0; k < kFamilyCount; ++k) {
            const size_t end = k + 1 < kFamilyCount ? starts[k + 1] : rows.size();
            loaders.push_back({kFamilies[k].firstId, {-1, -1}, rows.data() + starts[k], uint16_t(end - starts[k])});
        }
    }
};

const HouseWallTables& LoadedHouseWallTables() {
    static const HouseWallTables tables;
    return tables;
}

GraphicDrawCase HouseWallOneStep(const GraphicDrawStep& step) {
    GraphicDrawCase c;
    c.steps.push_back(step);
    return c;
}

// The column pick of a group of four: (CellX - 37) mod 4, kept non-negative, so that cells left of
// column 37 stay in the group as well.
constexpr int16_t kColumnOffset = -37;
constexpr uint8_t kGroupSize = 4;

}  // namespace

LoaderRowsList HouseWallLoaderRows() {
    return {LoadedHouseWallTables().loaders.data(), LoadedHouseWallTables().loaders.size()};
}

void RegisterHouseWallDrawCases(Tileset& tiles) {
    GraphicDrawTable& table = tiles.DrawCases();
    for (const Family& f : kFamilies) {
        if (!f.draws) continue;
        if (GroupSize(tiles, SpriteGroupKind::Family, f.family) < Sprites(f)) {
            DEBUG_LOG("RegisterHouseWallDrawCases --> family %d has no group", int(f.family));
            continue;
        }
        int32_t id = f.firstId, entry = 0;
        for (size_t i = 0; i < f.count; ++i) {
            const HouseWallPiece& p = f.pieces[i];
            if (!p.name) {
                id = p.jumpTo;
                continue;
            }
            const int32_t n = Sprites(p);
            if (p.group && n == kGroupSize) {
                GraphicDrawStep s;
                s.pick = GraphicDrawStep::Pick::Grid;
                s.sprite = GroupEntry(tiles, SpriteGroupKind::Family, f.family, entry);
                s.columns = kGroupSize;
                s.rows = 1;
                s.a = kColumnOffset;
                table.Set(id++, HouseWallOneStep(s));
            } else {
                for (int32_t k = 0; k < n; ++k) {
                    GraphicDrawStep s;
                    s.sprite = GroupEntry(tiles, SpriteGroupKind::Family, f.family, entry + k);
                    table.Set(id++, HouseWallOneStep(s));
                }
            }
            entry += n;
        }
    }
}
