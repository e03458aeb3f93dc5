// The draw cases of the town walls: the cemetery fence with its gate and the dungeon fence, the
// stucco and brick styles of 29 slots, the dark and light brick walls, the stucco walls with ruined
// pieces, the wood and NBrick house walls with the small ruin sets, the numbered castle walls (with
// the dungeon pieces set into them), the castle, small-castle and rampart walls, StucoNew, beams,
// guard towers and the KWS wall styles.
//
// Wall runs pick their piece by the cell's map column. The brick runs and the ruined pieces take
// the remainder with the sign of the column sum, as the map data expects, so that a cell left of
// the map's origin draws none of them; the other runs keep the remainder non-negative so that every
// cell stays in its run.
#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "catalogue/DrawCaseWriter.h"
#include "sprites/CV2Sprite.h"

namespace {

// Entry a, b or c for the cell's variant-table numbers listed in `forA`, `forB`, `forC`; any other
// number draws nothing.
GraphicDrawStep TownWallByVariant(DrawCaseWriter& w, int16_t family, uint8_t a, std::initializer_list<uint8_t> forA,
                                  uint8_t b, std::initializer_list<uint8_t> forB, uint8_t c,
                                  std::initializer_list<uint8_t> forC) {
    std::array<int16_t, 16> entries;
    entries.fill(-1);
    for (const auto& [entry, values] : {std::pair{a, forA}, std::pair{b, forB}, std::pair{c, forC}})
        for (uint8_t v : values) entries[v] = entry;
    return w.ByVariant({family, 0}, entries);
}

// ---- Cemetery fence and gate, dungeon fence ----

void Fences(DrawCaseWriter& w) {
    constexpr int16_t G = kCemeteryGatesFamily;
    // g1 "/" always at y - 35, g2 "-" at y - 20, g3 ".|" at y - 36.
    const GraphicDrawStep g1 = w.Step({G, 0, 0, -35}), g2 = w.Step({G, 1, 0, -20}), g3 = w.Step({G, 2, 0, -36});
    const GraphicDrawStep g1m = Mirrored(g1), g3m = Mirrored(g3);
    w.Set({3086, 3110}, {g1m});
    w.Set({3087, 3111}, {g1});
    w.Set(3088, {w.Step({G, 9, 4, 10})});
    w.Set(3089, {w.Step({G, 9, -8, 4, 1})});
    w.Set({3090, 3104, 3107, 3108}, {g2, g3m});
    w.Set(3091, {w.Step({G, 3, 0, -27})});
    w.Set(3092, {w.Step({G, 4, 8, -36, 1})});
    w.Set(3093, {w.Step({G, 4, 0, -36})});
    w.Set(3094, {w.Step({G, 5, 0, -35})});
    w.Set(3095, {w.Step({G, 6, 0, -35})});
    w.Set(3096, {w.Step({G, 7, 0, -35})});
    w.Set(3097, {w.Step({G, 7, 0, -35, 1})});
    w.Set(3098, {w.Step({G, 6, 0, -35, 1})});
    w.Set(3099, {w.Step({G, 8, 0, -35})});
    w.Set({3100, 3102, 3103, 3109}, {g2});
    w.Set(3101, {g3});
    w.Set({3105, 3106}, {g2, g3});
    w.Set(3112, {g1m, g3});
    w.Set(3113, {g1, g3m});
    w.Set(3114, {g3m});

    // The dungeon fence: seven copies of one wall piece on the cemetery's slots 0, 1, 5 to 13.
    constexpr int16_t D = kDungeonMainWall1Family;
    w.Set({3151, 3162}, {w.Step({D, 0, 0, -43, 1})});
    w.Set({3152, 3163}, {w.Step({D, 0, 0, -43})});
    w.Set(3153, {w.Step({D, 1, 0, -36})});
    w.Set(3154, {w.Step({D, 2, 8, -36, 1})});
    w.Set(3155, {w.Step({D, 2, 0, -36})});
    w.Set(3156, {w.Step({D, 3, 0, -43})});
    w.Set(3157, {w.Step({D, 4, 0, -43})});
    w.Set(3158, {w.Step({D, 5, 0, -43})});
    w.Set(3159, {w.Step({D, 5, 0, -43, 1})});
    w.Set(3160, {w.Step({D, 4, 0, -43, 1})});
    w.Set(3161, {w.Step({D, 6, 0, -43})});
}

// ---- Stucco and brick styles of 29 slots ----

// Entries of the stucco layout (the stucco, ruined stucco sets).
enum StuccoEntry : uint8_t {
    kDarkSmallB = 0,
    kArcA = 1,
    kArcB = 2,
    kStuccoCornerN = 3,
    kStuccoCorner = 4,
    kStuccoCornerV = 5,
    kStuccoCornerTNE = 6,
    kStuccoCornerTSE = 7,
    kStuccoCornerX = 8,
    kMainWindowA = 9,
    kDarkSmallA = 10,
    kDarkWall2 = 11,
    kDarkWall3 = 12,
    kMainSmallB = 13,
    kMainWall2 = 14,
    kMainWall1 = 15,
    kStuccoCorner2 = 16,
    kMainSmallA = 17,
    kStuccoCornerTNW = 18,
    kStuccoCornerTSW = 19,
    kMainSmallC = 20,
    kDarkSmallC = 21,
    kDarkWindowA = 22,
    kMainWindowB = 23,
    kDarkWindowB = 24,
    kMainWindowC = 25,
    kDarkWindowC = 26,
    kDarkDoor1 = 27,
    kDarkDoor2 = 28,
    kMainDoor2 = 29,
    kMainDoor1 = 30,
};
// The nine corners in slot order 5 to 13: N, 2, plain, V, TNE, TSE, TSW, TNW, X.
constexpr uint8_t kStuccoCornerSlots[9] = {kStuccoCornerN,   kStuccoCorner2,   kStuccoCorner,
                                           kStuccoCornerV,   kStuccoCornerTNE, kStuccoCornerTSE,
                                           kStuccoCornerTSW, kStuccoCornerTNW, kStuccoCornerX};

// The overlay pairs of slots 4 and 14 to 23 (A, B, and whether B is mirrored; B alone in 15).
void OverlaySlots(DrawCaseWriter& w, int32_t first, const GraphicDrawStep& a, const GraphicDrawStep& b) {
    const GraphicDrawStep bm = Mirrored(b);
    w.Set(first + 4, {a, bm});
    for (int32_t slot : {14, 16, 17, 23}) w.Set(first + slot, {a});
    w.Set(first + 15, {b});
    for (int32_t slot : {18, 21, 22}) w.Set(first + slot, {a, bm});
    for (int32_t slot : {19, 20}) w.Set(first + slot, {a, b});
    w.Set(first + 28, {bm});
}

void Stucco(DrawCaseWriter& w) {
    constexpr int16_t S = kStuccoWallFamily;
    constexpr int32_t first = 3051;
    // Windows by the cell's table value: 1-3 and 10 "A", 4-6 and 11 "B", 7-9 and 12 "C".
    auto window = [&](uint8_t a, uint8_t b, uint8_t c) {
        return TownWallByVariant(w, S, a, {1, 2, 3, 10}, b, {4, 5, 6, 11}, c, {7, 8, 9, 12});
    };
    const GraphicDrawStep a = w.Step({S, kArcA}), b = w.Step({S, kArcB});
    w.Set({first, first + 24}, {w.Step({S, kDarkSmallB})});
    w.Set({first + 1, first + 25}, {w.Step({S, kMainSmallB})});
    w.Set(first + 2, {window(kDarkWindowA, kDarkWindowB, kDarkWindowC)});
    w.Set(first + 3, {window(kMainWindowA, kMainWindowB, kMainWindowC)});
    for (int k = 0; k < 9; ++k) w.Set(first + 5 + k, {w.Step({S, kStuccoCornerSlots[k]})});
    OverlaySlots(w, first, a, b);
    w.Set(first + 26, {w.Step({S, kDarkSmallB}), b});
    w.Set(first + 27, {w.Step({S, kMainSmallB}), Mirrored(b)});
    struct Extra {
        int32_t id;
        uint8_t entry;
    };
    for (const Extra& e :
         {Extra{3033, kDarkSmallB}, Extra{3127, kMainSmallB}, Extra{3145, kDarkSmallA}, Extra{3146, kMainSmallA},
          Extra{3147, kDarkWall2}, Extra{3148, kMainWall2}, Extra{3149, kDarkWall3}, Extra{3150, kMainWall1},
          Extra{3238, kDarkSmallB}, Extra{3239, kMainSmallB}})
        w.Set(e.id, {w.Step({S, e.entry})});
}

// The brick style of ids 3292 to 3336, on the ruined brick set.
void RuinedBrick(DrawCaseWriter& w) {
    constexpr int16_t R = kRuinedBrickWallFamily;
    constexpr int32_t first = 3292;
    constexpr int16_t kAdd = 36, kDy = -95;
    // Entries of the set: "BrickDarkWall 1" to 3, "BrickWall 1" to 3, the ruined dark walls, walls,
    // dark windows and windows 1 to 3.
    constexpr uint8_t kDark[] = {0, 10, 21}, kLight[] = {13, 17, 20}, kRuinedDark[] = {1, 2, 9},
                      kRuined[] = {22, 23, 24}, kRuinedDarkWindow[] = {11, 12, 14}, kRuinedWindow[] = {25, 26, 15};
    // Rotated pick: remainders 0, 1, 2 give the pieces 3, 1, 2; straight: 1, 2, 3.
    auto rotated = [&](const uint8_t(&e)[3]) { return w.ByColumn({R, 0, 0, kDy}, {e[2], e[0], e[1]}, kAdd); };
    auto straight = [&](const uint8_t(&e)[3]) { return w.ByColumn({R, 0, 0, kDy}, {e[0], e[1], e[2]}, kAdd); };
    const GraphicDrawStep a = w.Step({R, 1, 0, -80}), b = w.Step({R, 2, 0, -96});

    w.Set({first, first + 24}, {rotated(kDark)});
    w.Set({first + 1, first + 25}, {straight(kLight)});
    w.Set(first + 2, {w.Step({R, kRuined[0], 0, kDy})});
    w.Set(first + 3, {w.Step({R, kRuinedDark[2], 0, kDy})});
    w.Set(first + 5, {w.Step({R, kStuccoCornerN, 0, -87})});
    w.Set(first + 6, {w.Step({R, kStuccoCorner2, 4, kDy})});
    for (int k = 2; k < 9; ++k) w.Set(first + 5 + k, {w.Step({R, kStuccoCornerSlots[k], 0, kDy})});
    OverlaySlots(w, first, a, b);
    w.Set(first + 26, {rotated(kDark), b});
    w.Set(first + 27, {rotated(kLight), Mirrored(b)});

    w.Set(3321, {w.Step({R, kMainDoor2, 0, -89})});
    w.Set(3322, {w.Step({R, kDarkDoor2, 0, kDy})});
    w.Set(3323, {w.Step({R, kDarkDoor1, 0, -89})});
    w.Set(3324, {w.Step({R, kMainDoor1, 0, kDy})});
    w.Set(3325, {w.Step({R, kRuinedWindow[1], 0, kDy})});
    w.Set(3326, {w.Step({R, kRuinedWindow[0], 0, kDy})});
    w.Set(3327, {rotated(kRuinedDark)});
    w.Set(3328, {rotated(kRuined)});
    w.Set(3329, {straight(kRuinedDarkWindow)});
    w.Set(3330, {rotated(kRuinedWindow)});
    w.Set({3333, 3335}, {rotated(kDark)});
    w.Set({3334, 3336}, {rotated(kLight)});
}

// The dark and light brick walls of ids 3440 to 3484, on the brick set.
void Brick(DrawCaseWriter& w) {
    constexpr int16_t B = kBrickWallFamily;
    constexpr int16_t kAdd = 36, kDy = -95;
    const GraphicDrawStep dark = w.ByColumn({B, 0, 0, kDy}, {0, 10, 12}, kAdd);
    const GraphicDrawStep light = w.ByColumn({B, 0, 0, kDy}, {13, 14, 20}, kAdd);
    const GraphicDrawStep first = w.Step({B, kArcA, 0, -80}), second = w.Step({B, kArcB, 0, -96});
    const GraphicDrawStep secondM = Mirrored(second);
    w.Set({3440, 3464, 3481, 3483}, {dark});
    w.Set({3441, 3465, 3482, 3484}, {light});
    w.Set(3466, {dark, second});
    w.Set(3467, {light, secondM});
    struct Piece {
        int32_t id;
        uint8_t entry;
        int16_t dx, dy;
    };
    // Windows ("BrickDarkWallWindow 2", "BrickWallWindow 2", dark 1, light 3, dark 3, light 1, the
    // third light wall, light 3), corners and doors.
    for (const Piece& p : {Piece{3442, 22, 0, kDy},
                           Piece{3443, 9, 0, kDy},
                           Piece{3473, 26, 0, kDy},
                           Piece{3474, 25, 0, kDy},
                           Piece{3475, 24, 0, kDy},
                           Piece{3476, 23, 0, kDy},
                           Piece{3477, 20, 0, kDy},
                           Piece{3478, 25, 0, kDy},
                           Piece{3445, kStuccoCornerN, 0, -87},
                           Piece{3446, kStuccoCorner2, 4, kDy},
                           Piece{3447, kStuccoCorner, 0, kDy},
                           Piece{3448, kStuccoCornerV, 0, kDy},
                           Piece{3449, kStuccoCornerTNE, 0, kDy},
                           Piece{3450, kStuccoCornerTSE, 0, kDy},
                           Piece{3451, kStuccoCornerTSW, 0, kDy},
                           Piece{3452, kStuccoCornerTNW, 0, kDy},
                           Piece{3453, kStuccoCornerX, 0, kDy},
                           Piece{3469, kMainDoor2, 0, -89},
                           Piece{3470, kDarkDoor2, 0, kDy},
                           Piece{3471, kDarkDoor1, 0, -89},
                           Piece{3472, kMainDoor1, 0, kDy}})
        w.Set(p.id, {w.Step({B, p.entry, p.dx, p.dy})});
    w.Set({3454, 3456, 3457, 3463}, {first});
    w.Set(3455, {second});
    w.Set(3468, {secondM});
    w.Set({3444, 3458, 3461, 3462}, {first, secondM});
    w.Set({3459, 3460}, {first, second});
}

// The stucco walls with ruined pieces (ids 3759 to 3803 on the ruined stucco set) and the earlier
// set's small walls and doors.
void RuinedStucco(DrawCaseWriter& w) {
    constexpr int16_t R = kRuinedStuccoWallFamily;
    const GraphicDrawStep a = w.Step({R, kArcA}), b = w.Step({R, kArcB}), bm = Mirrored(b);
    w.Set({3759, 3760, 3784, 3796}, {w.Step({R, kDarkSmallB})});
    w.Set({3761, 3785, 3789, 3797}, {w.Step({R, kMainSmallB})});
    w.Set(3790, {w.Step({R, kDarkSmallA})});
    w.Set(3791, {w.Step({R, kMainSmallA})});
    w.Set(3798, {w.Step({R, kDarkSmallC})});
    w.Set(3799, {w.Step({R, kMainSmallC})});
    // Windows by the cell's table value: 4-6 and 11 "A", 7-9 "B", 1-3 and 10 "C".
    w.Set(3762,
          {TownWallByVariant(w, R, kDarkWindowA, {4, 5, 6, 11}, kDarkWindowB, {7, 8, 9}, kDarkWindowC, {1, 2, 3, 10})});
    w.Set(3763,
          {TownWallByVariant(w, R, kMainWindowA, {4, 5, 6, 11}, kMainWindowB, {7, 8, 9}, kMainWindowC, {1, 2, 3, 10})});
    for (int k = 0; k < 9; ++k) w.Set(3765 + k, {w.Step({R, kStuccoCornerSlots[k]})});
    w.Set({3774, 3776, 3777, 3783}, {a});
    w.Set(3775, {b});
    w.Set(3788, {bm});
    w.Set({3764, 3778, 3781, 3782}, {a, bm});
    w.Set({3779, 3780}, {a, b});
    w.Set(3786, {w.Step({R, kDarkSmallB}), b});
    w.Set(3787, {w.Step({R, kMainSmallB}), bm});
    // The ruined pieces 1 to 3 (entries 31 on: main walls, dark walls, main windows, dark windows),
    // by the column: remainders 0, 1, 2 give the pieces 3, 1, 2.
    constexpr int16_t kAdd = 36;
    w.Set(3792, {w.ByColumn({R, 0}, {36, 34, 35}, kAdd)});
    w.Set(3793, {w.ByColumn({R, 0}, {33, 31, 32}, kAdd)});
    w.Set(3794, {w.ByColumn({R, 0}, {42, 40, 41}, kAdd)});
    w.Set(3795, {w.ByColumn({R, 0}, {39, 37, 38}, kAdd)});
    w.Set(3800, {w.Step({R, kMainDoor2})});
    w.Set(3801, {w.Step({R, kDarkDoor2})});
    w.Set(3802, {w.Step({R, kDarkDoor1})});
    w.Set(3803, {w.Step({R, kMainDoor1})});

    constexpr int16_t S = kStuccoWallFamily;
    w.Set(3424, {w.Step({S, kDarkSmallC})});
    w.Set(3425, {w.Step({S, kMainSmallC})});
    w.Set(3435, {w.Step({S, kMainDoor2})});
    w.Set(3436, {w.Step({S, kDarkDoor2})});
    w.Set(3437, {w.Step({S, kDarkDoor1})});
    w.Set(3438, {w.Step({S, kMainDoor1})});
}

// ---- Wood and NBrick house walls, small ruin sets ----

void HouseWalls(DrawCaseWriter& w) {
    w.Each(3983, 4001, {kWoodWallFamily, 0});
    // Each id draws its piece by name: "NBrickWall" holds its window pieces NE first.
    w.Each(4010, 4026, {kNBrickWallFamily, 0});
    w.Set(4012, {w.Step({kNBrickWallFamily, 3})});
    w.Set(4013, {w.Step({kNBrickWallFamily, 2})});
    w.Each(4027, 4047, {kNBrickWallSFamily, 0});
    w.Each(4048, 4064, {kNBrickWallS2Family, 0});
    for (int n = 0; n < 4; ++n) {
        w.Each(4095 + 17 * n, 4111 + 17 * n, {int16_t(kNBrickWallS3Family + n), 0});
        w.Each(4163 + 5 * n, 4167 + 5 * n, {int16_t(kRuined3Family + n), 0});
    }
}

// ---- Numbered castle walls ----

void NumberedCastle(DrawCaseWriter& w) {
    constexpr int16_t C = kNumberedCastleWallFamily, M = kDungeonMainWallFamily;
    constexpr int16_t kCastleShift = 35, kDungeonShift = 36, kDy = -127;
    w.Set({3674, 3698}, {w.Run({C, 0, 0, kDy}, 5, kCastleShift)});
    w.Set({3675, 3699}, {w.Run({kCastleDarkWallFamily, 0, 0, kDy}, 5, kCastleShift)});
    w.Set(3679, {w.Step({C, 6, -64, -120})});
    w.Set(3680, {w.Step({C, 9, 0, -159})});
    // Corner, V, NE, SE, SW, NW, X.
    constexpr uint8_t kStuccoCorners[] = {7, 5, 10, 12, 13, 11, 8};
    for (int k = 0; k < 7; ++k) w.Set(3681 + k, {w.Step({C, kStuccoCorners[k], -64, -159})});
    // Dungeon torches and arches set into the walls: dark and main torch, then the four arch groups.
    constexpr int16_t kDungeonRuns[] = {kDungeonDarkTorchFamily,    kDungeonMainTorchFamily,
                                        kDungeonDarkArcFamily,      kDungeonMainArcFamily,
                                        kDungeonDarkArcTorchFamily, kDungeonMainArcTorchFamily};
    w.Set(3710, {w.Run({kDungeonRuns[0], 0, 0, kDy}, 5, kDungeonShift)});
    w.Set(3711, {w.Run({kDungeonRuns[1], 0, 0, kDy}, 5, kDungeonShift)});
    for (int k = 0; k < 4; ++k) w.Set(3720 + k, {w.Run({kDungeonRuns[2 + k], 0, 0, kDy}, 5, kDungeonShift)});
    // The castle ends 3, 1, 2, 4.
    w.Set(3726, {w.Step({C, 16, 0, -120})});
    w.Set(3727, {w.Step({C, 14, 0, -125})});
    w.Set(3728, {w.Step({C, 15, 0, -111})});
    w.Set(3729, {w.Step({C, 17, 0, -117})});
    // The dungeon wall ends, door sides and arch ends, in the dungeon set's order.
    for (int k = 0; k < 14; ++k) w.Set(3734 + k, {w.Step({M, int16_t(14 + k), 0, kDy})});
    w.Empty(3703, 3706);
    w.Empty(3708, 3709);
    w.Empty(3712, 3719);
    w.Empty(3724, 3725);
}

// ---- Castle, small castle, ramparts, StucoNew, beams, towers ----

void CastleSets(DrawCaseWriter& w) {
    constexpr int16_t kShift = 36;
    for (const auto& [family, first, beams] :
         {std::tuple{kCastleFamily, 4197, 4240}, std::tuple{kCastle8Family, 4419, 4435}}) {
        const int16_t f = int16_t(family);
        w.Set(first, {w.Run({f, 0}, 4, kShift)});
        w.Set(first + 1, {w.Run({f, 4}, 4, kShift)});
        w.Each(first + 2, first + 15, {f, 8});
        w.Set(beams, {w.Step({f, 21, 0, 0, 1})});
        w.Each(beams + 1, beams + 6, {f, 22});
    }
    w.Set(4442, {w.Step({kCastle8Family, 28})});
    w.Each(4213, 4223, {kV2RampartFamily, 0});
    w.Set(4225, {w.Run({kSCastleFamily, 0}, 4, kShift)});
    w.Set(4226, {w.Run({kSCastleFamily, 4}, 4, kShift)});
    w.Each(4227, 4239, {kSCastleFamily, 8});
}

void StucoNew(DrawCaseWriter& w) {
    constexpr int16_t N = kStucoNewFamily;
    constexpr int16_t kShift = 33;
    // The runs: SE, NE, NE window O, SE window O, NE window E, SE window E.
    for (int k = 0; k < 6; ++k) w.Set(4269 + k, {w.Run({N, int16_t(4 * k)}, 4, kShift)});
    w.Each(4275, 4278, {N, 33});  // doors
    w.Each(4279, 4287, {N, 24});  // corners and T pieces
    w.Set(4288, {w.Run({N, 37}, 4, kShift)});
    w.Set(4289, {w.Run({N, 41}, 4, kShift)});
    w.Each(4290, 4296, {kPoutreFamily, 0});
    w.Each(4297, 4300, {kTourGardeFamily, 0});
}

void KWSWalls(DrawCaseWriter& w) {
    constexpr int16_t K = kKWSBrWallFamily;
    w.Each(4371, 4401, {K, 0});
    // The straight runs 0 to 2: I and O facing NE, then SE.
    for (int k = 0; k < 4; ++k) w.Set(4402 + k, {w.Run({K, int16_t(31 + 3 * k)}, 3, 33)});
    w.Each(4406, 4418, {K, 43});

    constexpr int16_t B = kKWSBrickWall01Family;
    w.Set(4443, {w.Run({B, 0}, 4, 36)});
    w.Set(4444, {w.Run({B, 4}, 4, 36)});
    w.Set(4445, {w.Run({B, 8}, 4, 36)});
    w.Each(4446, 4462, {B, 12});
    w.Set(4463, {w.Run({B, 29}, 4, 36)});
    w.Each(4464, 4469, {B, 33});

    constexpr int16_t D = kKWDungeonWall01Family;
    for (int k = 0; k < 4; ++k) w.Set(4470 + k, {w.Run({D, int16_t(5 * k)}, 5, 37)});  // NE, PT NE, SE, PT SE
    w.Each(4474, 4490, {D, 20});
    w.Set(4491, {w.Run({D, 0}, 5, 36)});
    w.Set(4492, {w.Run({D, 5}, 5, 36)});
    w.Set(4493, {w.Run({D, 10}, 5, 38)});
    w.Set(4494, {w.Run({D, 15}, 5, 38)});
    w.Set(4495, {w.Step({D, 37})});
}

}  // namespace

void RegisterTownWallDrawCases(Tileset& tiles) {
    DrawCaseWriter w(tiles, "RegisterTownWallDrawCases");
    Fences(w);
    Stucco(w);
    RuinedBrick(w);
    Brick(w);
    RuinedStucco(w);
    HouseWalls(w);
    NumberedCastle(w);
    CastleSets(w);
    StucoNew(w);
    KWSWalls(w);
}
