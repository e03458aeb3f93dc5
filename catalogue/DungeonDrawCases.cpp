// The draw cases of the dungeon walls, the rock dungeon walls in their colourings, the cavern and
// ice-cavern walls with their floors, the crypt, crypt02 and Dungeon01 walls and the troll-lair
// furniture. Wall runs pick their piece by the cell's map column (the run repeats along the
// column, fixed to the map; the remainder is taken non-negative so that every cell stays in its
// run), floors by the cell's column and row.
#include "catalogue/WorldGraphicLoaders.h"
#include "core/DebugLog.h"
#include "sprites/CV2Sprite.h"

namespace {

using Pick = GraphicDrawStep::Pick;

// One draw of a case: `count` pieces of `family` from `entry` on, picked by (CellX - shift) mod
// count (count 1: the piece itself), at (dx, dy).
struct Piece {
    int16_t family;
    int16_t entry;
    uint8_t count = 1;
    int16_t shift = 0;
    int16_t dx = 0, dy = 0;
    uint8_t mirror = 0;
    bool fromRightEdge = false;
};

class CaseWriter {
public:
    explicit CaseWriter(Tileset& tiles) : tiles_(tiles), table_(tiles.DrawCases()) {}

    // The draw of a piece, or false (logged) when its group lacks the entries.
    bool Step(const Piece& p, GraphicDrawStep& s) {
        const SpriteGroupKind group = p.family < 0 ? SpriteGroupKind::Objects : SpriteGroupKind::Family;
        const int16_t of = p.family < 0 ? 0 : p.family;
        if (p.entry < 0 || p.entry + p.count > GroupSize(tiles_, group, of)) {
            DEBUG_LOG("RegisterDungeonDrawCases --> group %d lacks entries %d to %d", p.family, p.entry,
                      p.entry + p.count - 1);
            return false;
        }
        s = {};
        s.sprite = GroupEntry(tiles_, group, of, p.entry);
        if (p.count > 1) {
            s.pick = Pick::Grid;
            s.columns = p.count;
            s.rows = 1;
            s.a = int16_t(-p.shift);
        }
        s.dx = p.dx;
        s.dy = p.dy;
        s.mirror = p.mirror;
        s.fromRightEdge = p.fromRightEdge;
        return true;
    }
    void Set(int32_t id, std::initializer_list<Piece> pieces) {
        GraphicDrawCase c;
        for (const Piece& p : pieces) {
            GraphicDrawStep s;
            if (!Step(p, s)) return;
            c.steps.push_back(s);
        }
        table_.Set(id, std::move(c));
    }
    void Set(int32_t id, const Piece& p) { Set(id, {p}); }
    // A case that draws nothing at all (not even the placeholder).
    void Empty(int32_t id) { table_.Set(id, GraphicDrawCase{}); }
    void Empty(int32_t first, int32_t last) {
        for (int32_t id = first; id <= last; ++id) Empty(id);
    }
    // A floor grid of a ground id, picked by (CellX + 36, CellY + 36).
    void Floor(int32_t first, int32_t last, int16_t groundId, uint8_t columns, uint8_t rows) {
        if (GroupSize(tiles_, SpriteGroupKind::GroundOf, groundId) < columns * rows) {
            DEBUG_LOG("RegisterDungeonDrawCases --> no %d x %d floor of id %d", columns, rows, groundId);
            return;
        }
        GraphicDrawStep s;
        s.pick = Pick::Grid;
        s.sprite = GroupEntry(tiles_, SpriteGroupKind::GroundOf, groundId, 0);
        s.columns = columns;
        s.rows = rows;
        s.a = s.b = 36;
        for (int32_t id = first; id <= last; ++id) {
            GraphicDrawCase c;
            c.steps.push_back(s);
            table_.Set(id, std::move(c));
        }
    }

private:
    Tileset& tiles_;
    GraphicDrawTable& table_;
};

constexpr int16_t kPool = -1;  // the shared object pool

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
    {RockSource::Ends, 36, 1, 0, -127},  {RockSource::Ends, 34, 1, 3, -123},  {RockSource::Ends, 35, 1, 0, -109},
    {RockSource::Ends, 37, 1, 20, -112}, {RockSource::Ends, 40, 1, 0, -127},  {RockSource::Ends, 38, 1, -41, -127},
    {RockSource::Ends, 39, 1, 0, -115},  {RockSource::Ends, 41, 1, -49, -115},
};
// The twenty arch ends (entries 14 to 33 of the wall set, as loaded: end 1 down from 5, end 2 up,
// dark end 1 up, dark end 2 down).
constexpr RockPiece ArcEnd(int j) { return {RockSource::Ends, int16_t(14 + j), 1, 0, -127}; }

Piece RockDraw(int variant, const RockPiece& r) {
    Piece p;
    switch (r.source) {
        case RockSource::Ends: p.family = RockFamily(variant, RockGroup::ArcEnds); break;
        case RockSource::ArcDark: p.family = RockFamily(variant, RockGroup::ArcDark); break;
        case RockSource::Arc: p.family = RockFamily(variant, RockGroup::Arc); break;
        case RockSource::Wall: p.family = RockFamily(variant, RockGroup::Wall); break;
        case RockSource::SharedArc: p.family = r.entry; break;
    }
    p.entry = r.source == RockSource::SharedArc ? 0 : r.entry;
    p.count = r.count;
    p.shift = kRockShift;
    p.dx = r.dx;
    p.dy = r.dy;
    return p;
}

// The rock colourings of palette variants 3 and 4: two blocks of 80 ids with one layout.
void RockBlocks(CaseWriter& w) {
    struct Row {
        int16_t offset;
        RockPiece piece;
    };
    static constexpr Row kRows[] = {
        {0, kRockWall},      {24, kRockWall},     {1, kDarkRockWall},  {25, kDarkRockWall}, {5, kCornerN},
        {6, kCorner2},       {7, kCorner},        {8, kCornerV},       {9, kCornerNE},      {10, kCornerSE},
        {11, kCornerSW},     {12, kCornerNW},     {13, kCornerX},      {36, kRockArc},      {37, kRockArcDark},
        {46, kDarkArc},      {47, kMainArc},      {48, kDarkArcTorch}, {49, kMainArcTorch},
    };
    for (const auto& [variant, first] : {std::pair{3, 2501}, std::pair{4, 2581}}) {
        for (const Row& r : kRows) w.Set(first + r.offset, RockDraw(variant, r.piece));
        for (int k = 0; k < 8; ++k) w.Set(first + 52 + k, RockDraw(variant, kWallEnds[k]));
        for (int j = 0; j < 20; ++j) w.Set(first + 60 + j, RockDraw(variant, ArcEnd(j)));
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
void RockSets(CaseWriter& w) {
    struct Row {
        int16_t a, b;
        RockPiece piece;
    };
    static constexpr Row kRows[] = {
        {3593, 3854, kRockWall},     {3618, 3878, kRockWall},     {3594, 3855, kDarkRockWall},
        {3619, 3879, kDarkRockWall}, {3598, 3859, kCornerN},      {3599, 3870, kCorner2},
        {3601, 3861, kCorner},       {3602, 3862, kCornerV},      {3603, 3863, kCornerNE},
        {3604, 3864, kCornerSE},     {3605, 3865, kCornerSW},     {3606, 3866, kCornerNW},
        {3607, 3867, kCornerX},      {3630, 3890, kRockArc},      {3631, 3891, kRockArcDark},
        {3640, 3900, kDarkArc},      {3641, 3901, kMainArc},      {3642, 3902, kDarkArcTorch},
        {3643, 3903, kMainArcTorch},
    };
    for (const Row& r : kRows) {
        w.Set(r.a, RockDraw(1, r.piece));
        w.Set(r.b, RockDraw(2, r.piece));
    }
    for (int k = 0; k < 8; ++k) {
        w.Set(3646 + k, RockDraw(1, kWallEnds[k]));
        w.Set(3906 + k, RockDraw(2, kWallEnds[k]));
    }
    for (int j = 0; j < 20; ++j) {
        w.Set(3654 + j, RockDraw(1, ArcEnd(j)));
        w.Set(3914 + j, RockDraw(2, ArcEnd(j)));
    }
    for (int32_t shift : {0, 3883 - 3623}) {
        w.Empty(3623 + shift, 3626 + shift);
        w.Empty(3628 + shift, 3629 + shift);
        w.Empty(3632 + shift, 3639 + shift);
        w.Empty(3644 + shift, 3645 + shift);
    }
}

// ---- Dungeon walls, torches, arches, door sides and ends ----

void DungeonWalls(CaseWriter& w) {
    constexpr int16_t M = kDungeonMainWallFamily;
    constexpr int16_t kShift = 36;
    // Arch ends, three of them mirrored.
    w.Set(3080, Piece{M, 27, 1, 0, 0, -122});
    w.Set(3081, Piece{M, 25, 1, 0, 0, -122, 1});
    w.Set(3082, Piece{M, 26, 1, 0, 0, -122});
    w.Set(3083, Piece{M, 24, 1, 0, 0, -122, 1});
    w.Set(3084, Piece{M, 22, 1, 0, 0, -122});
    w.Set(3085, Piece{M, 23, 1, 0, 0, -122, 1});
    for (int32_t id : {3365, 3389}) w.Set(id, Piece{kDungeonDarkWallFamily, 0, 5, kShift, 0, -122});
    for (int32_t id : {3366, 3390}) w.Set(id, Piece{M, 0, 5, kShift, 0, -122});
    w.Set(3370, Piece{M, 6, 1, 0, -64, -114});
    w.Set(3371, Piece{M, 9, 1, 0, -14, -154});
    // Corner, V, then the four DT pieces NE, SE, SW, NW and the X.
    constexpr int16_t kCorners[] = {7, 5, 10, 12, 13, 11, 8};
    for (int k = 0; k < 7; ++k) w.Set(3372 + k, Piece{M, kCorners[k], 1, 0, -64, -154});

    w.Set(3401, Piece{kDungeonDarkTorchFamily, 0, 5, kShift, 0, -122});
    w.Set(3402, Piece{kDungeonMainTorchFamily, 0, 5, kShift, 0, -122});
    constexpr int16_t kArches[] = {kDungeonDarkArcFamily, kDungeonMainArcFamily, kDungeonDarkArcTorchFamily,
                                   kDungeonMainArcTorchFamily};
    for (int k = 0; k < 4; ++k) {
        w.Set(3411 + k, Piece{kArches[k], 0, 5, kShift, 0, -122});
        w.Set(3560 + k, Piece{kArches[k], 0, 5, kShift, 0, -122});
    }
    w.Set(3426, Piece{M, 20, 1, 0, 0, -122});
    w.Set(3427, Piece{M, 18, 1, 0, 2, -122});
    w.Set(3428, Piece{M, 19, 1, 0, 0, -107});
    w.Set(3429, Piece{M, 21, 1, 0, 0, -107});
    // DTNE, DTSE, DTSW, DTNW and the X corner, on the cavern loader's ids.
    constexpr int16_t kJunctions[] = {10, 12, 13, 11, 8};
    for (int k = 0; k < 5; ++k) w.Set(3538 + k, Piece{M, kJunctions[k], 1, 0, -64, -154});
    // The wall ends 3, 1, 2, 4.
    const Piece ends[] = {{M, 16, 1, 0, 0, -122}, {M, 14, 1, 0, -41, -122}, {M, 15, 1, 0, 0, -110},
                          {M, 17, 1, 0, -49, -110}};
    for (int k = 0; k < 4; ++k) {
        w.Set(3572 + k, ends[k]);
        w.Set(3589 + k, ends[k]);
    }
}

// ---- Caverns ----

// The wall runs of nine and the corners of a cavern wall family (the plain and the ice cavern
// share one layout): corner N, top walls, walls, low walls, right walls, corners V, plain, B/2.
constexpr Piece TopWall(int16_t f) { return {f, 1, 9, 29, 0, -118}; }
constexpr Piece MainWall(int16_t f) { return {f, 10, 9, 33, 0, -118}; }
constexpr Piece LowWall(int16_t f) { return {f, 19, 9, 34, 0, -42}; }
constexpr Piece RightWall(int16_t f) { return {f, 28, 9, 34, 0, -42}; }

void Caverns(CaseWriter& w) {
    constexpr int16_t C = kCavernWallFamily;
    for (int32_t id : {3529, 3553}) w.Set(id, TopWall(C));
    for (int32_t id : {3530, 3554}) w.Set(id, MainWall(C));
    w.Set(3534, Piece{C, 0, 1, 0, -128, -86});
    w.Set(3535, Piece{C, 38, 1, 0, -87, -168});
    w.Set(3536, Piece{C, 39, 1, 0, -128, -155});
    w.Set(3537, Piece{C, 37, 1, 0, -128, -102});
    w.Set(3558, LowWall(C));
    w.Set(3559, RightWall(C));
    w.Floor(3564, 3567, 17, 14, 14);
    w.Empty(3568, 3571);

    constexpr int16_t G = kGCavernWallFamily;
    constexpr int16_t kEntrance = 220;
    w.Set(4065, {TopWall(G), Piece{kPool, kEntrance, 1, 0, -32, 0}});
    w.Set(4066, {MainWall(G), Piece{kPool, kEntrance, 1, 0, 32, 0, 1}});
    w.Set(4067, LowWall(G));
    w.Set(4068, RightWall(G));
    for (int32_t id : {4069, 4070}) w.Set(id, MainWall(G));
    for (int32_t id : {4071, 4072}) w.Set(id, TopWall(G));
    w.Set(4073, Piece{G, 37, 1, 0, -128, -102});
    w.Set(4074, Piece{G, 0, 1, 0, -128, -86});
    w.Set(4075, Piece{G, 39, 1, 0, -128, -155});
    w.Set(4076, Piece{G, 38, 1, 0, -87, -168});
    w.Set(4077, Piece{G, 41, 1, 0, -128, 4});
    w.Set(4078, Piece{G, 40, 1, 0, -128, 4});
    w.Set(4079, Piece{G, 43, 1, 0, -128, 4});
    // The inner corner stands with its right edge 128 pixels right of x.
    w.Set(4080, Piece{G, 42, 1, 0, 128, 4, 0, true});
    w.Floor(4081, 4084, 23, 16, 16);
    for (int16_t k = 0; k < 10; ++k) w.Set(4085 + k, Piece{kPool, int16_t(210 + k)});
}

// ---- Crypt, crypt02 and Dungeon01 walls ----

constexpr int16_t kCryptShift = 37;

// One id per single piece and per group of three or four, in loading order.
void Crypt(CaseWriter& w, int32_t first, int16_t f) {
    int32_t id = first;
    auto one = [&](int16_t entry) { w.Set(id++, Piece{f, entry}); };
    auto group = [&](int16_t entry, uint8_t count) { w.Set(id++, Piece{f, entry, count, kCryptShift}); };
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

void Dungeon01(CaseWriter& w) {
    constexpr int16_t f = kDungeon01WallFamily;
    int32_t id = 5942;
    auto one = [&](int16_t entry) { w.Set(id++, Piece{f, entry}); };
    auto group = [&](int16_t entry) { w.Set(id++, Piece{f, entry, 4, kCryptShift}); };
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

void TrollFurniture(CaseWriter& w) {
    constexpr int16_t T = kTrollFurnitureFamily;
    // Bed, bed mirrored, round table, table, table mirrored, chair 1 mirrored, chair 1, chair 2.
    constexpr int16_t kEntry[] = {0, 0, 1, 2, 2, 3, 3, 4};
    constexpr uint8_t kMirror[] = {0, 1, 0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 8; ++k) w.Set(2662 + k, Piece{T, kEntry[k], 1, 0, 0, 0, kMirror[k]});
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
    CaseWriter w(tiles);
    RockBlocks(w);
    RockSets(w);
    DungeonWalls(w);
    Caverns(w);
    Crypt(w, 5802, kCryptWallFamily);
    Crypt(w, 5872, kCrypt02WallFamily);
    for (int16_t k = 0; k < 15; ++k) w.Set(6027 + k, Piece{kCrypt02PatchFamily, k});
    Dungeon01(w);
    TrollFurniture(w);
    for (const SecondLoad& s : kSecondLoads)
        for (int32_t id = s.first; id <= s.last; ++id)
            tiles.SetSecondLoader(id, WorldGraphicLoaderAt(BoundLoaderIndex(s.loaderOf)));
}
