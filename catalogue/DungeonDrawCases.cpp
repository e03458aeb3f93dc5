// The draw cases of the dungeon walls, the rock dungeon walls in their colourings, the cavern and
// ice-cavern walls with their floors, the crypt, crypt02 and Dungeon01 walls and the troll-lair
// furniture. Wall runs pick their piece by the cell's map column (the run repeats along the
// column, fixed to the map; the remainder is taken non-negative so that every cell stays in its
// run), floors by the cell's column and row.
#include <utility>

#include "catalogue/DrawCaseWriter.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "sprites/CV2Sprite.h"

namespace {

constexpr int16_t kDungeonPool = kPoolGroup;

// ---- Rock dungeon walls ----

// The pieces of a rock colouring, by where they lie in its groups; `ends` stands for the 42-piece
// wall set, the arches for the four shared arch groups.
enum class RockSource : uint8_t { Ends, ArcDark, Arc, Wall, SharedArc };
struct RockPiece {
    RockSource source;
    int16_t entry;  // in the group (for SharedArc: the arch family)
    uint8_t count;
    int16_t dx, dy;
};
constexpr int16_t kRockShift = 36;
constexpr RockPiece kRockWall{RockSource::Wall, 0, 5, 0, -127};
constexpr RockPiece kDarkRockWall{RockSource::Ends, 0, 5, 0, -127};
constexpr RockPiece kRockArc{RockSource::Arc, 0, 5, 0, -127};
constexpr RockPiece kRockArcDark{RockSource::ArcDark, 0, 5, 0, -127};
constexpr RockPiece kCornerN{RockSource::Ends, 6, 1, -64, -119};
constexpr RockPiece kCorner2{RockSource::Ends, 9, 1, -13, -156};
constexpr RockPiece kCorner{RockSource::Ends, 7, 1, -64, -155};
constexpr RockPiece kCornerV{RockSource::Ends, 5, 1, -64, -156};
constexpr RockPiece kCornerNE{RockSource::Ends, 10, 1, -64, -159};
constexpr RockPiece kCornerSE{RockSource::Ends, 12, 1, -64, -159};
constexpr RockPiece kCornerSW{RockSource::Ends, 13, 1, -64, -157};
constexpr RockPiece kCornerNW{RockSource::Ends, 11, 1, -64, -159};
constexpr RockPiece kCornerX{RockSource::Ends, 8, 1, -64, -159};
constexpr RockPiece kDarkArc{RockSource::SharedArc, kDungeonDarkArcFamily, 5, 0, -127};
constexpr RockPiece kMainArc{RockSource::SharedArc, kDungeonMainArcFamily, 5, 0, -127};
constexpr RockPiece kDarkArcTorch{RockSource::SharedArc, kDungeonDarkArcTorchFamily, 5, 0, -127};
constexpr RockPiece kMainArcTorch{RockSource::SharedArc, kDungeonMainArcTorchFamily, 5, 0, -127};
// The wall ends: the first four ids use the set's first run of ends (entries 34 to 37), the next
// four its second (38 to 41); both hold the same pieces.
constexpr RockPiece kWallEnds[8] = {
    {RockSource::Ends, 36, 1, 0, -127},  {RockSource::Ends, 34, 1, 3, -123},   {RockSource::Ends, 35, 1, 0, -109},
    {RockSource::Ends, 37, 1, 20, -112}, {RockSource::Ends, 40, 1, 0, -127},   {RockSource::Ends, 38, 1, -41, -127},
    {RockSource::Ends, 39, 1, 0, -115},  {RockSource::Ends, 41, 1, -49, -115},
};
// The twenty arch ends (entries 14 to 33 of the wall set, as loaded: end 1 down from 5, end 2 up,
// dark end 1 up, dark end 2 down).
constexpr RockPiece ArcEnd(int j) { return {RockSource::Ends, int16_t(14 + j), 1, 0, -127}; }

GraphicDrawStep RockDraw(DrawCaseWriter& w, int variant, const RockPiece& r) {
    CasePiece p{0, r.source == RockSource::SharedArc ? int16_t(0) : r.entry, r.dx, r.dy};
    switch (r.source) {
        case RockSource::Ends: p.family = RockFamily(variant, RockGroup::ArcEnds); break;
        case RockSource::ArcDark: p.family = RockFamily(variant, RockGroup::ArcDark); break;
        case RockSource::Arc: p.family = RockFamily(variant, RockGroup::Arc); break;
        case RockSource::Wall: p.family = RockFamily(variant, RockGroup::Wall); break;
        case RockSource::SharedArc: p.family = r.entry; break;
    }
    return r.count > 1 ? w.Run(p, r.count, kRockShift) : w.Step(p);
}

// The rock colourings of palette variants 3 and 4: two blocks of 80 ids with one layout.
void RockBlocks(DrawCaseWriter& w) {
    struct Row {
        int16_t offset;
        RockPiece piece;
    };
    static constexpr Row kRows[] = {
        {0, kRockWall},  {24, kRockWall}, {1, kDarkRockWall},  {25, kDarkRockWall}, {5, kCornerN},
        {6, kCorner2},   {7, kCorner},    {8, kCornerV},       {9, kCornerNE},      {10, kCornerSE},
        {11, kCornerSW}, {12, kCornerNW}, {13, kCornerX},      {36, kRockArc},      {37, kRockArcDark},
        {46, kDarkArc},  {47, kMainArc},  {48, kDarkArcTorch}, {49, kMainArcTorch},
    };
    for (const auto& [variant, first] : {std::pair{3, 2501}, std::pair{4, 2581}}) {
        for (const Row& r : kRows) w.Set(first + r.offset, {RockDraw(w, variant, r.piece)});
        for (int k = 0; k < 8; ++k) w.Set(first + 52 + k, {RockDraw(w, variant, kWallEnds[k])});
        for (int j = 0; j < 20; ++j) w.Set(first + 60 + j, {RockDraw(w, variant, ArcEnd(j))});
    }
    // The second block's empty ids draw nothing (their counterparts in the first block have no
    // case at all).
    w.Empty(2610, 2613);
    w.Empty(2615, 2616);
    w.Empty(2619, 2626);
    w.Empty(2631, 2632);
}

// The rock colourings of palette variants 1 and 2 (sets A and B), whose ids do not follow one
// offset.
void RockSets(DrawCaseWriter& w) {
    struct Row {
        int16_t a, b;
        RockPiece piece;
    };
    static constexpr Row kRows[] = {
        {3593, 3854, kRockWall}, {3618, 3878, kRockWall},     {3594, 3855, kDarkRockWall}, {3619, 3879, kDarkRockWall},
        {3598, 3859, kCornerN},  {3599, 3870, kCorner2},      {3601, 3861, kCorner},       {3602, 3862, kCornerV},
        {3603, 3863, kCornerNE}, {3604, 3864, kCornerSE},     {3605, 3865, kCornerSW},     {3606, 3866, kCornerNW},
        {3607, 3867, kCornerX},  {3630, 3890, kRockArc},      {3631, 3891, kRockArcDark},  {3640, 3900, kDarkArc},
        {3641, 3901, kMainArc},  {3642, 3902, kDarkArcTorch}, {3643, 3903, kMainArcTorch},
    };
    for (const Row& r : kRows) {
        w.Set(r.a, {RockDraw(w, 1, r.piece)});
        w.Set(r.b, {RockDraw(w, 2, r.piece)});
    }
    for (int k = 0; k < 8; ++k) {
        w.Set(3646 + k, {RockDraw(w, 1, kWallEnds[k])});
        w.Set(3906 + k, {RockDraw(w, 2, kWallEnds[k])});
    }
    for (int j = 0; j < 20; ++j) {
        w.Set(3654 + j, {RockDraw(w, 1, ArcEnd(j))});
        w.Set(3914 + j, {RockDraw(w, 2, ArcEnd(j))});
    }
    for (int32_t shift : {0, 3883 - 3623}) {
        w.Empty(3623 + shift, 3626 + shift);
        w.Empty(3628 + shift, 3629 + shift);
        w.Empty(3632 + shift, 3639 + shift);
        w.Empty(3644 + shift, 3645 + shift);
    }
}

// ---- Dungeon walls, torches, arches, door sides and ends ----

void DungeonWalls(DrawCaseWriter& w) {
    constexpr int16_t M = kDungeonMainWallFamily;
    constexpr int16_t kShift = 36;
    // Arch ends, three of them mirrored.
    w.Set(3080, {w.Step({M, 27, 0, -122})});
    w.Set(3081, {w.Step({M, 25, 0, -122, 1})});
    w.Set(3082, {w.Step({M, 26, 0, -122})});
    w.Set(3083, {w.Step({M, 24, 0, -122, 1})});
    w.Set(3084, {w.Step({M, 22, 0, -122})});
    w.Set(3085, {w.Step({M, 23, 0, -122, 1})});
    for (int32_t id : {3365, 3389}) w.Set(id, {w.Run({kDungeonDarkWallFamily, 0, 0, -122}, 5, kShift)});
    for (int32_t id : {3366, 3390}) w.Set(id, {w.Run({M, 0, 0, -122}, 5, kShift)});
    w.Set(3370, {w.Step({M, 6, -64, -114})});
    w.Set(3371, {w.Step({M, 9, -14, -154})});
    // Corner, V, then the four DT pieces NE, SE, SW, NW and the X.
    constexpr int16_t kCorners[] = {7, 5, 10, 12, 13, 11, 8};
    for (int k = 0; k < 7; ++k) w.Set(3372 + k, {w.Step({M, kCorners[k], -64, -154})});

    w.Set(3401, {w.Run({kDungeonDarkTorchFamily, 0, 0, -122}, 5, kShift)});
    w.Set(3402, {w.Run({kDungeonMainTorchFamily, 0, 0, -122}, 5, kShift)});
    constexpr int16_t kArches[] = {kDungeonDarkArcFamily, kDungeonMainArcFamily, kDungeonDarkArcTorchFamily,
                                   kDungeonMainArcTorchFamily};
    for (int k = 0; k < 4; ++k) {
        w.Set(3411 + k, {w.Run({kArches[k], 0, 0, -122}, 5, kShift)});
        w.Set(3560 + k, {w.Run({kArches[k], 0, 0, -122}, 5, kShift)});
    }
    w.Set(3426, {w.Step({M, 20, 0, -122})});
    w.Set(3427, {w.Step({M, 18, 2, -122})});
    w.Set(3428, {w.Step({M, 19, 0, -107})});
    w.Set(3429, {w.Step({M, 21, 0, -107})});
    // DTNE, DTSE, DTSW, DTNW and the X corner, on the cavern loader's ids.
    constexpr int16_t kJunctions[] = {10, 12, 13, 11, 8};
    for (int k = 0; k < 5; ++k) w.Set(3538 + k, {w.Step({M, kJunctions[k], -64, -154})});
    // The wall ends 3, 1, 2, 4.
    constexpr CasePiece kEnds[] = {{M, 16, 0, -122}, {M, 14, -41, -122}, {M, 15, 0, -110}, {M, 17, -49, -110}};
    for (int k = 0; k < 4; ++k) {
        w.Set(3572 + k, {w.Step(kEnds[k])});
        w.Set(3589 + k, {w.Step(kEnds[k])});
    }
}

// ---- Caverns ----

// The wall runs of nine and the corners of a cavern wall family (the plain and the ice cavern
// share one layout): corner N, top walls, walls, low walls, right walls, corners V, plain, B/2.
GraphicDrawStep TopWall(DrawCaseWriter& w, int16_t f) { return w.Run({f, 1, 0, -118}, 9, 29); }
GraphicDrawStep MainWall(DrawCaseWriter& w, int16_t f) { return w.Run({f, 10, 0, -118}, 9, 33); }
GraphicDrawStep LowWall(DrawCaseWriter& w, int16_t f) { return w.Run({f, 19, 0, -42}, 9, 34); }
GraphicDrawStep RightWall(DrawCaseWriter& w, int16_t f) { return w.Run({f, 28, 0, -42}, 9, 34); }

// A cavern floor: the `columns` x `rows` grid of a ground id on ids first..last.
void Floor(DrawCaseWriter& w, int32_t first, int32_t last, int16_t groundId, uint8_t columns, uint8_t rows) {
    const GraphicDrawStep floor = w.Floor(groundId, columns, rows, 36);
    for (int32_t id = first; id <= last; ++id) w.Set(id, {floor});
}

void Caverns(DrawCaseWriter& w) {
    constexpr int16_t kCavern = kCavernWallFamily;
    for (int32_t id : {3529, 3553}) w.Set(id, {TopWall(w, kCavern)});
    for (int32_t id : {3530, 3554}) w.Set(id, {MainWall(w, kCavern)});
    w.Set(3534, {w.Step({kCavern, 0, -128, -86})});
    w.Set(3535, {w.Step({kCavern, 38, -87, -168})});
    w.Set(3536, {w.Step({kCavern, 39, -128, -155})});
    w.Set(3537, {w.Step({kCavern, 37, -128, -102})});
    w.Set(3558, {LowWall(w, kCavern)});
    w.Set(3559, {RightWall(w, kCavern)});
    Floor(w, 3564, 3567, 17, 14, 14);
    w.Empty(3568, 3571);

    constexpr int16_t kIceCavern = kGCavernWallFamily;
    constexpr int16_t kEntrance = 220;
    w.Set(4065, {TopWall(w, kIceCavern), w.Step({kDungeonPool, kEntrance, -32, 0})});
    w.Set(4066, {MainWall(w, kIceCavern), w.Step({kDungeonPool, kEntrance, 32, 0, 1})});
    w.Set(4067, {LowWall(w, kIceCavern)});
    w.Set(4068, {RightWall(w, kIceCavern)});
    for (int32_t id : {4069, 4070}) w.Set(id, {MainWall(w, kIceCavern)});
    for (int32_t id : {4071, 4072}) w.Set(id, {TopWall(w, kIceCavern)});
    w.Set(4073, {w.Step({kIceCavern, 37, -128, -102})});
    w.Set(4074, {w.Step({kIceCavern, 0, -128, -86})});
    w.Set(4075, {w.Step({kIceCavern, 39, -128, -155})});
    w.Set(4076, {w.Step({kIceCavern, 38, -87, -168})});
    w.Set(4077, {w.Step({kIceCavern, 41, -128, 4})});
    w.Set(4078, {w.Step({kIceCavern, 40, -128, 4})});
    w.Set(4079, {w.Step({kIceCavern, 43, -128, 4})});
    // The inner corner stands with its right edge 128 pixels right of x.
    GraphicDrawStep innerCorner = w.Step({kIceCavern, 42, 128, 4});
    innerCorner.fromRightEdge = true;
    w.Set(4080, {innerCorner});
    Floor(w, 4081, 4084, 23, 16, 16);
    for (int16_t k = 0; k < 10; ++k) w.Set(4085 + k, {w.Step({kDungeonPool, int16_t(210 + k)})});
}

// ---- Crypt, crypt02 and Dungeon01 walls ----

constexpr int16_t kCryptShift = 37;

// One id per single piece and per group of three or four, in loading order.
void Crypt(DrawCaseWriter& w, int32_t first, int16_t f) {
    int32_t id = first;
    auto one = [&](int16_t entry) { w.Set(id++, {w.Step({f, entry})}); };
    auto group = [&](int16_t entry, uint8_t count) { w.Set(id++, {w.Run({f, entry}, count, kCryptShift)}); };
    for (int16_t half : {0, 49}) {
        one(half);
        one(int16_t(half + 1));
        group(int16_t(half + 2), 4);
        group(int16_t(half + 6), 4);
        group(int16_t(half + 10), 3);
        for (int16_t k = 0; k < 9; ++k) group(int16_t(half + 13 + 4 * k), 4);
    }
    for (int16_t e = 98; e <= 127; ++e) one(e);  // junctions, patch 20, doors
    group(128, 4);
    group(132, 4);
    for (int16_t e = 136; e <= 145; ++e) one(e);  // destroyed borders, rocks
}

void Dungeon01(DrawCaseWriter& w) {
    constexpr int16_t f = kDungeon01WallFamily;
    int32_t id = 5942;
    auto one = [&](int16_t entry) { w.Set(id++, {w.Step({f, entry})}); };
    auto group = [&](int16_t entry) { w.Set(id++, {w.Run({f, entry}, 4, kCryptShift)}); };
    // The right-hand groups are loaded d to a, so the pick's first piece is d.
    for (int16_t side : {0, 34}) {
        one(side);
        one(int16_t(side + 1));
        group(int16_t(side + 2));
        group(int16_t(side + 6));
        for (int16_t k = 0; k < 6; ++k) group(int16_t(side + 10 + 4 * k));
    }
    for (int16_t e = 68; e <= 102; ++e) one(e);
}

void TrollFurniture(DrawCaseWriter& w) {
    constexpr int16_t T = kTrollFurnitureFamily;
    // Bed, bed mirrored, round table, table, table mirrored, chair 1 mirrored, chair 1, chair 2.
    constexpr int16_t kEntry[] = {0, 0, 1, 2, 2, 3, 3, 4};
    constexpr uint8_t kMirror[] = {0, 1, 0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 8; ++k) w.Set(2662 + k, {w.Step({T, kEntry[k], 0, 0, kMirror[k]})});
}

// Ids whose cases draw members that another loader fills run that loader too, after their own,
// at their first draw or preload: id range, id of the loader.
struct SecondLoad {
    int32_t first, last;
    int32_t loaderOf;
};
constexpr SecondLoad kSecondLoads[] = {
    {3538, 3542, 3080}, {3560, 3563, 3080}, {3572, 3575, 3080},  // dungeon pieces on cavern ids
    {3710, 3711, 3080}, {3720, 3723, 3080}, {3734, 3747, 3080},  // dungeon pieces on castle ids
    {3787, 3787, 3759},                                          // a dark stucco piece
};

}  // namespace

void RegisterDungeonDrawCases(Tileset& tiles) {
    DrawCaseWriter w(tiles, "RegisterDungeonDrawCases");
    RockBlocks(w);
    RockSets(w);
    DungeonWalls(w);
    Caverns(w);
    Crypt(w, 5802, kCryptWallFamily);
    Crypt(w, 5872, kCrypt02WallFamily);
    for (int16_t k = 0; k < 15; ++k) w.Set(6027 + k, {w.Step({kCrypt02PatchFamily, k})});
    Dungeon01(w);
    TrollFurniture(w);
    for (const SecondLoad& s : kSecondLoads)
        for (int32_t id = s.first; id <= s.last; ++id)
            tiles.SetSecondLoader(id, WorldGraphicLoaderAt(BoundLoaderIndex(s.loaderOf)));
}
