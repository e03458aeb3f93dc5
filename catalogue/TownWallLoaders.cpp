// The loaders of the town walls, as rows: the ramparts, the cemetery gates, the stucco and brick
// wall sets (with the dungeon arch-torch piece in two entries of each), the numbered castle walls,
// the dead forest trees, the ruined stucco and brick sets, the wood and NBrick house walls with the
// small ruin sets, the castle set in two palettes, the V2 ramparts, the small castle, the beams, the
// guard tower, the StucoNew set and the KWS brick and dungeon wall styles.
//
// The two empty loaders (ids 284 and 3291) have no rows: the binding table marks them as loaders
// that load nothing.
#include <array>

#include "catalogue/WorldGraphicLoaders.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

using family_rows::Lit;
using family_rows::Num;

// ---- Ramparts, gates, dead trees ----

// Entries 2 and 3 stay empty; the ramparts count down from entry 4.
constexpr LoadRow kRamparts[] = {
    Lit(kRampartFamily, 0, "Rampart 2"), Lit(kRampartFamily, 1, "Tour"),      Lit(kRampartFamily, 4, "Rampart 5"),
    Lit(kRampartFamily, 5, "Rampart 4"), Lit(kRampartFamily, 6, "Rampart 3"),
};

// Entry 6 is a backslash followed by a lower-case v, not a control character.
constexpr LoadRow kCemeteryGates[] = {
    Lit(kCemeteryGatesFamily, 0, "Cemetery Gates /"),   Lit(kCemeteryGatesFamily, 1, "Cemetery Gates -"),
    Lit(kCemeteryGatesFamily, 2, "Cemetery Gates .|"),  Lit(kCemeteryGatesFamily, 3, "Cemetery Gates ^"),
    Lit(kCemeteryGatesFamily, 4, "Cemetery Gates >"),   Lit(kCemeteryGatesFamily, 5, "Cemetery Gates v"),
    Lit(kCemeteryGatesFamily, 6, "Cemetery Gates \\v"), Lit(kCemeteryGatesFamily, 7, "Cemetery Gates /^"),
    Lit(kCemeteryGatesFamily, 8, "Cemetery Gates X"),   Lit(kCemeteryGatesFamily, 9, "Gate"),
};

constexpr LoadRow kDeadForestTrees[] = {{G::Trees, 0, 39, F::Numbered, "64kDeadForestTree", 1, 4, 1}};

// ---- Stucco and brick wall sets ----

// One layout, entry by entry, for both sets; entries 1 and 2 hold the dungeon arch-torch piece.
constexpr const char* kStuccoNames[31] = {
    "StuccoDarkSmallWallB", "DungeonDarkArcTorch 5", "DungeonDarkArcTorch 5", "StuccoCornerN",
    "StuccoCorner",         "StuccoCornerV",         "StuccoCornerTNE",       "StuccoCornerTSE",
    "StuccoCornerX",        "StuccoMainWindowA",     "StuccoDarkSmallWallA",  "StuccoDarkWall 2",
    "StuccoDarkWall 3",     "StuccoMainSmallWallB",  "StuccoMainWall 2",      "StuccoMainWall 1",
    "StuccoCorner2",        "StuccoMainSmallWallA",  "StuccoCornerTNW",       "StuccoCornerTSW",
    "StuccoMainSmallWallC", "StuccoDarkSmallWallC",  "StuccoDarkWindowA",     "StuccoMainWindowB",
    "StuccoDarkWindowB",    "StuccoMainWindowC",     "StuccoDarkWindowC",     "StuccoDarkWallDoor 1",
    "StuccoDarkWallDoor 2", "StuccoMainWallDoor 2",  "StuccoMainWallDoor 1",
};
constexpr const char* kBrickNames[31] = {
    "BrickDarkWall 1",       "DungeonDarkArcTorch 5", "DungeonDarkArcTorch 5", "BrickWallCornerN",
    "BrickWallCorner",       "BrickWallCornerV",      "BrickWallCornerTNE",    "BrickWallCornerTSE",
    "BrickWallCornerX",      "BrickWallWindow 2",     "BrickDarkWall 2",       "BrickDarkWall 2",
    "BrickDarkWall 3",       "BrickWall 1",           "BrickWall 2",           "BrickWall 1",
    "BrickWallCorner2",      "BrickWall 2",           "BrickWallCornerTNW",    "BrickWallCornerTSW",
    "BrickWall 3",           "BrickDarkWall 3",       "BrickDarkWallWindow 2", "BrickWallWindow 1",
    "BrickDarkWallWindow 3", "BrickWallWindow 3",     "BrickDarkWallWindow 1", "BrickDarkWallDoor 1",
    "BrickDarkWallDoor 2",   "BrickWallDoor 2",       "BrickWallDoor 1",
};

// Rows that load `names` into the entries of `order`, in that order.
template <size_t N>
struct EntryOrderRows {
    LoadRow rows[N];
    constexpr EntryOrderRows(int16_t family, const char* const (&names)[31], const int16_t (&order)[N]) : rows{} {
        for (size_t i = 0; i < N; ++i) rows[i] = Lit(family, order[i], names[order[i]]);
    }
};

// The stucco set's 32 loads (entry 22 twice; the second load of it changes nothing).
constexpr int16_t kStuccoOrder[32] = {13, 0,  3,  4,  16, 5,  6,  7,  1,  2,  8,  9,  10, 11, 12, 14,
                                      22, 15, 17, 23, 25, 22, 24, 26, 18, 19, 27, 28, 29, 30, 20, 21};
// The brick set: entries 0 to 14, then 16 to 30, then 15.
constexpr int16_t kBrickOrder[31] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                                     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 15};
constexpr EntryOrderRows<32> kStucco{kStuccoWallFamily, kStuccoNames, kStuccoOrder};
constexpr EntryOrderRows<31> kBrick{kBrickWallFamily, kBrickNames, kBrickOrder};

// The ruined stucco set: the stucco names in entry order, then twelve ruined pieces.
struct RuinedStuccoRows {
    LoadRow rows[35];
    constexpr RuinedStuccoRows() : rows{} {
        for (int16_t i = 0; i < 31; ++i) rows[i] = Lit(kRuinedStuccoWallFamily, i, kStuccoNames[i]);
        rows[31] = Num(kRuinedStuccoWallFamily, 31, "Ruined_StuccoMainWall ", 1, 3);
        rows[32] = Num(kRuinedStuccoWallFamily, 34, "Ruined_StuccoDarkWall ", 1, 3);
        rows[33] = Num(kRuinedStuccoWallFamily, 37, "Ruined_StuccoMainWindow ", 1, 3);
        rows[34] = Num(kRuinedStuccoWallFamily, 40, "Ruined_StuccoDarkWindow ", 1, 3);
    }
};
constexpr RuinedStuccoRows kRuinedStucco;

// The ruined brick set: the brick layout with ruined pieces in entries 1, 2, 9, 11, 12, 14, 15 and
// 22 to 26, loaded 0 to 14, then 16 to 30, then 15.
constexpr LoadRow kRuinedBrick[] = {
    Lit(kRuinedBrickWallFamily, 0, "BrickDarkWall 1"),
    Num(kRuinedBrickWallFamily, 1, "Ruined_BrickDarkWall ", 1, 2),
    Lit(kRuinedBrickWallFamily, 3, "BrickWallCornerN"),
    Lit(kRuinedBrickWallFamily, 4, "BrickWallCorner"),
    Lit(kRuinedBrickWallFamily, 5, "BrickWallCornerV"),
    Lit(kRuinedBrickWallFamily, 6, "BrickWallCornerTNE"),
    Lit(kRuinedBrickWallFamily, 7, "BrickWallCornerTSE"),
    Lit(kRuinedBrickWallFamily, 8, "BrickWallCornerX"),
    Lit(kRuinedBrickWallFamily, 9, "Ruined_BrickDarkWall 3"),
    Lit(kRuinedBrickWallFamily, 10, "BrickDarkWall 2"),
    Num(kRuinedBrickWallFamily, 11, "Ruined_BrickDarkWallWindow ", 1, 2),
    Lit(kRuinedBrickWallFamily, 13, "BrickWall 1"),
    Lit(kRuinedBrickWallFamily, 14, "Ruined_BrickDarkWallWindow 3"),
    Lit(kRuinedBrickWallFamily, 16, "BrickWallCorner2"),
    Lit(kRuinedBrickWallFamily, 17, "BrickWall 2"),
    Lit(kRuinedBrickWallFamily, 18, "BrickWallCornerTNW"),
    Lit(kRuinedBrickWallFamily, 19, "BrickWallCornerTSW"),
    Lit(kRuinedBrickWallFamily, 20, "BrickWall 3"),
    Lit(kRuinedBrickWallFamily, 21, "BrickDarkWall 3"),
    Num(kRuinedBrickWallFamily, 22, "Ruined_BrickWall ", 1, 3),
    Num(kRuinedBrickWallFamily, 25, "Ruined_BrickWallWindow ", 1, 2),
    Lit(kRuinedBrickWallFamily, 27, "BrickDarkWallDoor 1"),
    Lit(kRuinedBrickWallFamily, 28, "BrickDarkWallDoor 2"),
    Lit(kRuinedBrickWallFamily, 29, "BrickWallDoor 2"),
    Lit(kRuinedBrickWallFamily, 30, "BrickWallDoor 1"),
    Lit(kRuinedBrickWallFamily, 15, "Ruined_BrickWallWindow 3"),
};

// ---- Numbered castle walls ----

constexpr LoadRow kNumberedCastle[] = {
    Num(kNumberedCastleWallFamily, 0, "CastleWall ", 1, 5),   Lit(kNumberedCastleWallFamily, 5, "CastleWallCornerV"),
    Lit(kNumberedCastleWallFamily, 6, "CastleWallCornerN"),   Lit(kNumberedCastleWallFamily, 7, "CastleWallCorner"),
    Lit(kNumberedCastleWallFamily, 8, "CastleWallCornerX"),   Lit(kNumberedCastleWallFamily, 9, "CastleWallCorner2"),
    Lit(kNumberedCastleWallFamily, 10, "CastleWallCornerNE"), Lit(kNumberedCastleWallFamily, 11, "CastleWallCornerNW"),
    Lit(kNumberedCastleWallFamily, 12, "CastleWallCornerSE"), Lit(kNumberedCastleWallFamily, 13, "CastleWallCornerSW"),
    Num(kNumberedCastleWallFamily, 14, "CastleEnd", 1, 4),    Num(kCastleDarkWallFamily, 0, "CastleDarkWall ", 1, 5),
};

// ---- Wood and NBrick house walls, small ruin sets ----

constexpr LoadRow kWoodWalls[] = {
    Lit(kWoodWallFamily, 0, "WoodWall_SE"),
    Lit(kWoodWallFamily, 1, "WoodWall_NE"),
    Lit(kWoodWallFamily, 2, "WoodWall_SE_Window"),
    Lit(kWoodWallFamily, 3, "WoodWall_NE_Window"),
    Lit(kWoodWallFamily, 4, "WoodWall_NE_DoorB"),
    Lit(kWoodWallFamily, 5, "WoodWall_NE_DoorT"),
    Lit(kWoodWallFamily, 6, "WoodWall_SE_DoorB"),
    Lit(kWoodWallFamily, 7, "WoodWall_SE_DoorT"),
    Lit(kWoodWallFamily, 8, "WoodWall_CornerR"),
    Lit(kWoodWallFamily, 9, "WoodWall_CornerT"),
    Lit(kWoodWallFamily, 10, "WoodWall_CornerL"),
    Lit(kWoodWallFamily, 11, "WoodWall_CornerB"),
    Lit(kWoodWallFamily, 12, "WoodWall_CornerX"),
    Lit(kWoodWallFamily, 13, "WoodWall_TNE"),
    Lit(kWoodWallFamily, 14, "WoodWall_TNW"),
    Lit(kWoodWallFamily, 15, "WoodWall_TSE"),
    Lit(kWoodWallFamily, 16, "WoodWall_TSW"),
    Lit(kWoodWallFamily, 17, "MidWoodWall_NE_Window"),
    Lit(kWoodWallFamily, 18, "MidWoodWall_SE_Window"),
};

// The house-wall endings of the NBrick families, entry by entry; `W2` and `W3` are the window
// pieces of entries 2 and 3.
#define HOUSE_WALL_ROWS(F, P, W2, W3)                                                                        \
    Lit(F, 0, P "_SE"), Lit(F, 1, P "_NE"), Lit(F, 2, P W2), Lit(F, 3, P W3), Lit(F, 4, P "_NE_DoorB"),      \
        Lit(F, 5, P "_NE_DoorT"), Lit(F, 6, P "_SE_DoorB"), Lit(F, 7, P "_SE_DoorT"), Lit(F, 8, P "_CoinE"), \
        Lit(F, 9, P "_CoinN"), Lit(F, 10, P "_CoinW"), Lit(F, 11, P "_CoinS"), Lit(F, 12, P "_CoinX"),       \
        Lit(F, 13, P "_TNE"), Lit(F, 14, P "_TNW"), Lit(F, 15, P "_TSE"), Lit(F, 16, P "_TSW")
#define HOUSE_WALLS(F, P) HOUSE_WALL_ROWS(F, P, "_SE_Window", "_NE_Window")

// "NBrickWall" loads its window pieces NE first.
constexpr LoadRow kNBrickWall[] = {HOUSE_WALL_ROWS(kNBrickWallFamily, "NBrickWall", "_NE_Window", "_SE_Window")};
constexpr LoadRow kNBrickWallS[] = {
    HOUSE_WALLS(kNBrickWallSFamily, "NBrickWallS"),  Lit(kNBrickWallSFamily, 17, "NBrickWallS_SE_S"),
    Lit(kNBrickWallSFamily, 18, "NBrickWallS_SE_E"), Lit(kNBrickWallSFamily, 19, "NBrickWallS_NE_S"),
    Lit(kNBrickWallSFamily, 20, "NBrickWallS_NE_E"),
};
constexpr LoadRow kNBrickWallS2[] = {HOUSE_WALLS(kNBrickWallS2Family, "NBrickWallS2")};
constexpr LoadRow kNBrickWallS3[] = {HOUSE_WALLS(kNBrickWallS3Family, "3NBrickWallS3")};
constexpr LoadRow kNBrickWallS4[] = {HOUSE_WALLS(kNBrickWallS3Family + 1, "4NBrickWallS4")};
constexpr LoadRow kNBrickWallS5[] = {HOUSE_WALLS(kNBrickWallS3Family + 2, "5NBrickWallS5")};
constexpr LoadRow kNBrickWallS6[] = {HOUSE_WALLS(kNBrickWallS3Family + 3, "6NBrickWallS6")};

#define RUIN_SET(F, D)                                                                         \
    Lit(F, 0, D "Ruined_CoinS"), Lit(F, 1, D "Ruined_SE_Wall"), Lit(F, 2, D "Ruined_NE_Wall"), \
        Lit(F, 3, D "Ruined_SE_Window"), Lit(F, 4, D "Ruined_NE_Window")
constexpr LoadRow kRuined3[] = {RUIN_SET(kRuined3Family, "3")};
constexpr LoadRow kRuined4[] = {RUIN_SET(kRuined3Family + 1, "4")};
constexpr LoadRow kRuined5[] = {RUIN_SET(kRuined3Family + 2, "5")};
constexpr LoadRow kRuined6[] = {RUIN_SET(kRuined3Family + 3, "6")};

// ---- Castle, ramparts, small castle, beams, guard tower ----

// The castle set of 28 pieces in one palette variant (the beams keep their spelling).
#define CASTLE_SET(F, V)                                                                                         \
    Num(F, 0, "Castle_SE_", 1, 4, V), Num(F, 4, "Castle_NE_", 1, 4, V), Lit(F, 8, "Castle_NE_DoorB", V),         \
        Lit(F, 9, "Castle_NE_DoorT", V), Lit(F, 10, "Castle_SE_DoorB", V), Lit(F, 11, "Castle_SE_DoorT", V),     \
        Lit(F, 12, "Castle_CornerR", V), Lit(F, 13, "Castle_CornerT", V), Lit(F, 14, "Castle_CornerL", V),       \
        Lit(F, 15, "Castle_CornerB", V), Lit(F, 16, "Castle_CornerX", V), Lit(F, 17, "Castle_TNE", V),           \
        Lit(F, 18, "Castle_TNW", V), Lit(F, 19, "Castle_TSE", V), Lit(F, 20, "Castle_TSW", V),                   \
        Lit(F, 21, "Caltle_Poutre", V), Lit(F, 22, "Caltle_Poutre2", V), Lit(F, 23, "Caltle_Poutre3", V),        \
        Lit(F, 24, "Castle_NE_DDoorB", V), Lit(F, 25, "Castle_NE_DDoorT", V), Lit(F, 26, "Castle_SE_DDoorB", V), \
        Lit(F, 27, "Castle_SE_DDoorT", V)
constexpr LoadRow kTownCastle[] = {CASTLE_SET(kCastleFamily, 1)};
constexpr LoadRow kCastle8[] = {CASTLE_SET(kCastle8Family, 8), Lit(kCastle8Family, 28, "Castle_Collonne", 8)};

#undef HOUSE_WALLS
#undef HOUSE_WALL_ROWS
#undef RUIN_SET
#undef CASTLE_SET

constexpr LoadRow kV2Ramparts[] = {
    Lit(kV2RampartFamily, 0, "V2_Rampart_SE"),     Lit(kV2RampartFamily, 1, "V2_Rampart_NE"),
    Lit(kV2RampartFamily, 2, "V2_Rampart_SETour"), Lit(kV2RampartFamily, 3, "V2_Rampart_NETour"),
    Lit(kV2RampartFamily, 4, "V2_Rampart_CoinL"),  Lit(kV2RampartFamily, 5, "V2_Rampart_CoinT"),
    Lit(kV2RampartFamily, 6, "V2_Rampart_CoinR"),  Lit(kV2RampartFamily, 7, "V2_Rampart_CoinB"),
    Lit(kV2RampartFamily, 8, "V2_Rampart_D"),      Lit(kV2RampartFamily, 9, "V2_Rampart_F"),
    Lit(kV2RampartFamily, 10, "Castle_Collonne"),
};

constexpr LoadRow kSmallCastle[] = {
    Num(kSCastleFamily, 0, "SCastle_SE_", 1, 4),   Num(kSCastleFamily, 4, "SCastle_NE_", 1, 4),
    Num(kSCastleFamily, 8, "SCastle_Merge", 1, 4), Lit(kSCastleFamily, 12, "SCastle_CornerR"),
    Lit(kSCastleFamily, 13, "SCastle_CornerT"),    Lit(kSCastleFamily, 14, "SCastle_CornerL"),
    Lit(kSCastleFamily, 15, "SCastle_CornerB"),    Lit(kSCastleFamily, 16, "SCastle_CornerX"),
    Lit(kSCastleFamily, 17, "SCastle_TNE"),        Lit(kSCastleFamily, 18, "SCastle_TNW"),
    Lit(kSCastleFamily, 19, "SCastle_TSE"),        Lit(kSCastleFamily, 20, "SCastle_TSW"),
};

// "Poutre01" to "Poutre07": two digits.
constexpr LoadRow kBeams[] = {Num(kPoutreFamily, 0, "Poutre0", 1, 7)};
constexpr LoadRow kGuardTower[] = {
    Lit(kTourGardeFamily, 0, "TourGardeHG"),
    Lit(kTourGardeFamily, 1, "TourGardeHD"),
    Lit(kTourGardeFamily, 2, "TourGardeBG"),
    Lit(kTourGardeFamily, 3, "TourGardeBD"),
};

// ---- StucoNew, KWS brick walls, KW dungeon wall ----

constexpr LoadRow kStucoNew[] = {
    Num(kStucoNewFamily, 0, "StucoNew_SE", 1, 4),
    Num(kStucoNewFamily, 4, "StucoNew_NE", 1, 4),
    Num(kStucoNewFamily, 8, "StucoNew_NE_WindowO", 1, 4),
    Num(kStucoNewFamily, 12, "StucoNew_SE_WindowO", 1, 4),
    Num(kStucoNewFamily, 16, "StucoNew_NE_WindowE", 1, 4),
    Num(kStucoNewFamily, 20, "StucoNew_SE_WindowE", 1, 4),
    Lit(kStucoNewFamily, 24, "StucoNew_CoinE"),
    Lit(kStucoNewFamily, 25, "StucoNew_CoinN"),
    Lit(kStucoNewFamily, 26, "StucoNew_CoinS"),
    Lit(kStucoNewFamily, 27, "StucoNew_CoinW"),
    Lit(kStucoNewFamily, 28, "StucoNew_CoinX"),
    Lit(kStucoNewFamily, 29, "StucoNew_TNE"),
    Lit(kStucoNewFamily, 30, "StucoNew_TNW"),
    Lit(kStucoNewFamily, 31, "StucoNew_TSE"),
    Lit(kStucoNewFamily, 32, "StucoNew_TSW"),
    Lit(kStucoNewFamily, 33, "StucoNew_NE_DoorB"),
    Lit(kStucoNewFamily, 34, "StucoNew_NE_DoorT"),
    Lit(kStucoNewFamily, 35, "StucoNew_SE_DoorB"),
    Lit(kStucoNewFamily, 36, "StucoNew_SE_DoorT"),
    Num(kStucoNewFamily, 37, "StucoNewP_SE", 1, 4),
    Num(kStucoNewFamily, 41, "StucoNewP_NE", 1, 4),
};

constexpr LoadRow kKWSBrWall[] = {
    Lit(kKWSBrWallFamily, 0, "KWS_BrWall_CoinIE"),       Lit(kKWSBrWallFamily, 1, "KWS_BrWall_CoinOE"),
    Lit(kKWSBrWallFamily, 2, "KWS_BrWall_CoinO2E"),      Lit(kKWSBrWallFamily, 3, "KWS_BrWall_CoinIN"),
    Lit(kKWSBrWallFamily, 4, "KWS_BrWall_CoinON"),       Lit(kKWSBrWallFamily, 5, "KWS_BrWall_CoinO2N"),
    Lit(kKWSBrWallFamily, 6, "KWS_BrWall_CoinIS"),       Lit(kKWSBrWallFamily, 7, "KWS_BrWall_CoinOS"),
    Lit(kKWSBrWallFamily, 8, "KWS_BrWall_CoinO2S"),      Lit(kKWSBrWallFamily, 9, "KWS_BrWall_CoinIW"),
    Lit(kKWSBrWallFamily, 10, "KWS_BrWall_CoinOW"),      Lit(kKWSBrWallFamily, 11, "KWS_BrWall_CoinO2W"),
    Lit(kKWSBrWallFamily, 12, "KWS_BrWall_CoinIX"),      Lit(kKWSBrWallFamily, 13, "KWS_BrWall_I_TNE"),
    Lit(kKWSBrWallFamily, 14, "KWS_BrWall_O_TNE"),       Lit(kKWSBrWallFamily, 15, "KWS_BrWall_I_TNW"),
    Lit(kKWSBrWallFamily, 16, "KWS_BrWall_O_TNW"),       Lit(kKWSBrWallFamily, 17, "KWS_BrWall_I_TSE"),
    Num(kKWSBrWallFamily, 18, "KWS_BrWall_O_TSE", 1, 2), Lit(kKWSBrWallFamily, 20, "KWS_BrWall_I_TSW"),
    Num(kKWSBrWallFamily, 21, "KWS_BrWall_O_TSW", 1, 2), Lit(kKWSBrWallFamily, 23, "KWS_BrWall_I_NE_DoorB"),
    Lit(kKWSBrWallFamily, 24, "KWS_BrWall_O_NE_DoorB"),  Lit(kKWSBrWallFamily, 25, "KWS_BrWall_I_NE_DoorT"),
    Lit(kKWSBrWallFamily, 26, "KWS_BrWall_O_NE_DoorT"),  Lit(kKWSBrWallFamily, 27, "KWS_BrWall_I_SE_DoorB"),
    Lit(kKWSBrWallFamily, 28, "KWS_BrWall_O_SE_DoorB"),  Lit(kKWSBrWallFamily, 29, "KWS_BrWall_I_SE_DoorT"),
    Lit(kKWSBrWallFamily, 30, "KWS_BrWall_O_SE_DoorT"),  Num(kKWSBrWallFamily, 31, "KWS_BrWall_I_NE", 0, 2),
    Num(kKWSBrWallFamily, 34, "KWS_BrWall_O_NE", 0, 2),  Num(kKWSBrWallFamily, 37, "KWS_BrWall_I_SE", 0, 2),
    Num(kKWSBrWallFamily, 40, "KWS_BrWall_O_SE", 0, 2),  Lit(kKWSBrWallFamily, 43, "KWS_BrWall_O_TSE3"),
    Lit(kKWSBrWallFamily, 44, "KWS_BrWall_O_TSW3"),      Num(kKWSBrWallFamily, 45, "KWS_BrWall_CoinIX", 2, 4),
    Lit(kKWSBrWallFamily, 48, "KWS_BrWall_I_NE_DoorB2"), Lit(kKWSBrWallFamily, 49, "KWS_BrWall_O_NE_DoorB2"),
    Lit(kKWSBrWallFamily, 50, "KWS_BrWall_I_NE_DoorT2"), Lit(kKWSBrWallFamily, 51, "KWS_BrWall_O_NE_DoorT2"),
    Lit(kKWSBrWallFamily, 52, "KWS_BrWall_I_SE_DoorB2"), Lit(kKWSBrWallFamily, 53, "KWS_BrWall_O_SE_DoorB2"),
    Lit(kKWSBrWallFamily, 54, "KWS_BrWall_I_SE_DoorT2"), Lit(kKWSBrWallFamily, 55, "KWS_BrWall_O_SE_DoorT2"),
};

constexpr LoadRow kKWSBrickWall01[] = {
    Num(kKWSBrickWall01Family, 0, "KWSBrickWall01_SE", 1, 4),
    Num(kKWSBrickWall01Family, 4, "KWSBrickWall01_NE", 1, 4),
    Num(kKWSBrickWall01Family, 8, "KWSBrickWall01_DR", 1, 4),
    Lit(kKWSBrickWall01Family, 12, "KWSBrickWall01_TNE"),
    Lit(kKWSBrickWall01Family, 13, "KWSBrickWall01_TNW"),
    Lit(kKWSBrickWall01Family, 14, "KWSBrickWall01_TSE"),
    Lit(kKWSBrickWall01Family, 15, "KWSBrickWall01_TSW"),
    Lit(kKWSBrickWall01Family, 16, "KWSBrickWall01_CoinR"),
    Lit(kKWSBrickWall01Family, 17, "KWSBrickWall01_CoinT"),
    Lit(kKWSBrickWall01Family, 18, "KWSBrickWall01_CoinL"),
    Lit(kKWSBrickWall01Family, 19, "KWSBrickWall01_CoinB"),
    Lit(kKWSBrickWall01Family, 20, "KWSBrickWall01_CoinX"),
    Lit(kKWSBrickWall01Family, 21, "KWSBrickWall01_NE_DoorB"),
    Lit(kKWSBrickWall01Family, 22, "KWSBrickWall01_NE_DoorT"),
    Lit(kKWSBrickWall01Family, 23, "KWSBrickWall01_SE_DoorB"),
    Lit(kKWSBrickWall01Family, 24, "KWSBrickWall01_SE_DoorT"),
    Lit(kKWSBrickWall01Family, 25, "KWSBrickWall01_CoinBDL"),
    Lit(kKWSBrickWall01Family, 26, "KWSBrickWall01_CoinBDR"),
    Lit(kKWSBrickWall01Family, 27, "KWSBrickWall01_CoinTDL"),
    Lit(kKWSBrickWall01Family, 28, "KWSBrickWall01_CoinTDR"),
    Num(kKWSBrickWall01Family, 29, "KWSBrickWall01_OffDR", 1, 4),
    Lit(kKWSBrickWall01Family, 33, "KWSBrickWall01_CoinLDB"),
    Lit(kKWSBrickWall01Family, 34, "KWSBrickWall01_CoinLDT"),
    Lit(kKWSBrickWall01Family, 35, "KWSBrickWall01_CoinRDB"),
    Lit(kKWSBrickWall01Family, 36, "KWSBrickWall01_CoinRDT"),
    Lit(kKWSBrickWall01Family, 37, "KWSBrickWall01_LD"),
    Lit(kKWSBrickWall01Family, 38, "KWSBrickWall01_RD"),
};

constexpr LoadRow kKWDungeonWall01[] = {
    Num(kKWDungeonWall01Family, 0, "KWDungeonWall01_NE", 1, 5),
    Num(kKWDungeonWall01Family, 5, "KWDungeonWall01PT_NE", 1, 5),
    Num(kKWDungeonWall01Family, 10, "KWDungeonWall01_SE", 1, 5),
    Num(kKWDungeonWall01Family, 15, "KWDungeonWall01PT_SE", 1, 5),
    Lit(kKWDungeonWall01Family, 20, "KWDungeonWall01_TNE"),
    Lit(kKWDungeonWall01Family, 21, "KWDungeonWall01_TNW"),
    Lit(kKWDungeonWall01Family, 22, "KWDungeonWall01_TSE"),
    Lit(kKWDungeonWall01Family, 23, "KWDungeonWall01_TSW"),
    Lit(kKWDungeonWall01Family, 24, "KWDungeonWall01_CR"),
    Lit(kKWDungeonWall01Family, 25, "KWDungeonWall01_CT"),
    Lit(kKWDungeonWall01Family, 26, "KWDungeonWall01_CL"),
    Lit(kKWDungeonWall01Family, 27, "KWDungeonWall01_CB"),
    Lit(kKWDungeonWall01Family, 28, "KWDungeonWall01_TX"),
    Lit(kKWDungeonWall01Family, 29, "KWDungeonWall01_NE_DoorB"),
    Lit(kKWDungeonWall01Family, 30, "KWDungeonWall01_NE_DoorT"),
    Lit(kKWDungeonWall01Family, 31, "KWDungeonWall01_NE2_DoorB"),
    Lit(kKWDungeonWall01Family, 32, "KWDungeonWall01_NE2_DoorT"),
    Lit(kKWDungeonWall01Family, 33, "KWDungeonWall01_SE_DoorB"),
    Lit(kKWDungeonWall01Family, 34, "KWDungeonWall01_SE_DoorT"),
    Lit(kKWDungeonWall01Family, 35, "KWDungeonWall01_SE2_DoorB"),
    Lit(kKWDungeonWall01Family, 36, "KWDungeonWall01_SE2_DoorT"),
    Lit(kKWDungeonWall01Family, 37, "KWDungeonWall01_CB_IN"),
};

template <size_t Count>
constexpr LoaderRows TownWallRows(int32_t id, const LoadRow (&rows)[Count]) {
    return {id, {-1, -1}, rows, uint16_t(Count)};
}

// One loader per row list, named by an id it is registered for.
const LoaderRows kTownWallLoaders[] = {
    TownWallRows(3355, kRamparts),          TownWallRows(3086, kCemeteryGates),  TownWallRows(3051, kStucco.rows),
    TownWallRows(3440, kBrick.rows),        TownWallRows(3674, kNumberedCastle), TownWallRows(3128, kDeadForestTrees),
    TownWallRows(3759, kRuinedStucco.rows), TownWallRows(3292, kRuinedBrick),    TownWallRows(3983, kWoodWalls),
    TownWallRows(4010, kNBrickWall),        TownWallRows(4027, kNBrickWallS),    TownWallRows(4048, kNBrickWallS2),
    TownWallRows(4095, kNBrickWallS3),      TownWallRows(4112, kNBrickWallS4),   TownWallRows(4129, kNBrickWallS5),
    TownWallRows(4146, kNBrickWallS6),      TownWallRows(4163, kRuined3),        TownWallRows(4168, kRuined4),
    TownWallRows(4173, kRuined5),           TownWallRows(4178, kRuined6),        TownWallRows(4197, kTownCastle),
    TownWallRows(4213, kV2Ramparts),        TownWallRows(4225, kSmallCastle),    TownWallRows(4290, kBeams),
    TownWallRows(4297, kGuardTower),        TownWallRows(4419, kCastle8),        TownWallRows(4269, kStucoNew),
    TownWallRows(4371, kKWSBrWall),         TownWallRows(4443, kKWSBrickWall01), TownWallRows(4470, kKWDungeonWall01),
};

}  // namespace

LoaderRowsList TownWallLoaderRows() { return {kTownWallLoaders, std::size(kTownWallLoaders)}; }
