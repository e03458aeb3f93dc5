// The draw cases of outdoor decor: trees and plants, rocks, tombs and other outdoor objects, the
// stills of the animated decorations, the KWS trees, bushes, fences and tables, single decor pieces,
// furniture and decor pieces, bridges, mountains and landmarks, tall grass and wheat, the boat's
// tiles, the pond and the skeleton floors.
//
// Most ids draw one member at the cell's position, plain or mirrored; the two facings of a piece are
// two ids. Trees, rocks and tombs vary from cell to cell by the cell's variant-table number (1 to 11;
// any number outside 1 to 12 draws nothing), so that a wood of one id does not repeat one tree. The
// animated decorations draw their still only while animated decors are off. Besides:
// - the barrel and the tower's front and back stand 32 pixels right of x;
// - four column scraps and the two blood axes are left out of an object's overlap mask;
// - the stone bridge's pillar draws its upper part, then (outside overlap masks) its lower part
//   through its mask.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "catalogue/DrawCaseWriter.h"
#include "catalogue/OpenLandGroups.h"
#include "sprites/CV2Sprite.h"

namespace {

constexpr int16_t kOutdoorDecorPool = kPoolGroup;
constexpr int16_t kTrees = kTreeGroup;

constexpr int16_t kPonds = OpenLandFamily(kKWSRoulotteRobeGroup);
constexpr int16_t kStoneBridge = OpenLandFamily(kKWSPont01Group);

using OutdoorDecorPiece = CasePiece;
using OutdoorDecorFixed = FixedCase;

// What each variant-table number 0 to 15 picks: entries counted from the group's entry 0 (-1:
// nothing), and which numbers draw mirrored (bit v).
struct OutdoorDecorByVariant {
    int16_t id;
    int16_t family;
    std::array<int16_t, 16> entries;
    uint16_t mirrors = 0;
};

constexpr int16_t N = -1;
// The numbers 1 to 12 split into equal runs of the entries given.
constexpr std::array<int16_t, 16> Runs(std::initializer_list<int16_t> picks) {
    std::array<int16_t, 16> out{N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N};
    const int per = 12 / int(picks.size());
    int v = 1;
    for (int16_t e : picks)
        for (int k = 0; k < per; ++k) out[size_t(v++)] = e;
    return out;
}
// Bits of the numbers 7 to 12: mirrored in their second half.
constexpr uint16_t kSecondHalf = 0x1F80;
// Bits of the numbers 1 to 12.
constexpr uint16_t kAllNumbers = 0x1FFE;

// ---- Trees and plants (the tree group) ----
constexpr OutdoorDecorFixed kSingleTrees[] = {
    {3129, {kTrees, 39}}, {3169, {kTrees, 16}}, {3176, {kTrees, 23}}, {3178, {kTrees, 4}}, {3182, {kTrees, 17}},
};
constexpr OutdoorDecorByVariant kTreesByVariant[] = {
    {3128, kTrees, Runs({40, 41, 42})},
    {3171, kTrees, Runs({7, 8, 15})},
    {3177, kTrees, Runs({18, 12, 13})},
    {3179, kTrees, Runs({11, 21, 22})},
    {3172, kTrees, Runs({10, 9})},
    {3173, kTrees, Runs({5, 6})},
    {3174, kTrees, Runs({14, 28})},
    {3175, kTrees, Runs({19, 20})},
    {3180, kTrees, Runs({27, 24, 25, 26})},
    {3181, kTrees, Runs({29, 30, 31, 32})},
    // "SmallTree" 4 - ((v - 1) mod 4): entries 0 to 3 in turn.
    {3168, kTrees, {N, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, N, N, N}},
    {3170, kTrees, {N, 12, 12, 12, 12, 13, 13, 13, 13, 12, 12, 13, 13, N, N, N}},
    {3183, kTrees, {N, 33, 33, 37, 34, 34, 37, 35, 35, 38, 36, 36, 38, N, N, N}},
    // The potted tree: mirrored for 1 to 4, 9 and 10.
    {3043, kOutdoorDecorPool, Runs({155}), 0x061E},
};

// ---- Outdoor decor objects (the object pool) ----
constexpr OutdoorDecorFixed kOutdoorObjects[] = {
    {3035, {kOutdoorDecorPool, 16}},           {3036, {kOutdoorDecorPool, 17}},
    {3044, {kOutdoorDecorPool, 156, 0, 0, 1}}, {3123, {kOutdoorDecorPool, 139}},
    {3124, {kOutdoorDecorPool, 31}},           {3164, {kOutdoorDecorPool, 163}},
    {3165, {kOutdoorDecorPool, 163, 0, 0, 1}}, {3278, {kOutdoorDecorPool, 58, 0, 0, 1}},
    {3279, {kOutdoorDecorPool, 58}},           {3284, {kOutdoorDecorPool, 62}},
};
constexpr OutdoorDecorByVariant kOutdoorByVariant[] = {
    {3034, kOutdoorDecorPool, Runs({15}), kSecondHalf},
    {3042, kOutdoorDecorPool, Runs({23}), kSecondHalf},
    {3122, kOutdoorDecorPool, Runs({29}), kSecondHalf},
    {3125, kOutdoorDecorPool, Runs({33}), kSecondHalf},
    {3126, kOutdoorDecorPool, Runs({32}), kSecondHalf},
    {3280, kOutdoorDecorPool, Runs({59}), kSecondHalf},
    {3281, kOutdoorDecorPool, Runs({60}), kSecondHalf},
    // Tombs: the four tombstones in runs of three, one id plain and one mirrored.
    {3021, kOutdoorDecorPool, Runs({8, 9, 10, 11})},
    {3022, kOutdoorDecorPool, Runs({8, 9, 10, 11}), kAllNumbers},
};

// ---- The stills of the animated decorations and their animations ----
struct AnimatedDecor {
    int16_t id;
    OutdoorDecorPiece still;
    int32_t animation;
};
constexpr AnimatedDecor kAnimatedDecors[] = {
    {3285, {kOutdoorDecorPool, 61}, 2000},     {3400, {kFountaineBloodFamily, 0}, 2248},
    {3824, {kMoulinFamily, 0}, 2025},          {3825, {kMoulinFamily, 1}, 2040},
    {3826, {kSapinNoelBasedFamily, 0}, 2055},  {3827, {kTAnimGrassFamily, 0}, 2139},
    {3828, {kTAnimGrassFamily, 1}, 2156},      {3829, {kTAnimGrassFamily, 2}, 2173},
    {3830, {kPodCerberusAnimFamily, 0}, 2192}, {3831, {kForgeTypeAFamily, 0}, 2269},
    {3832, {kForgeTypeAFamily, 1}, 2277},      {3833, {kForgeTypeAFamily, 2}, 2285},
    {3834, {kForgeTypeAFamily, 3}, 2293},
};

// ---- Runs of ids over consecutive entries of one group ----
// Ids first .. first + count - 1 draw entries entry .. entry + count - 1.
struct OutdoorDecorRun {
    int16_t first;
    int16_t count;
    int16_t family;
    int16_t entry;
    uint8_t mirror = 0;
    bool skipInOverlap = false;
};
constexpr OutdoorDecorRun kRuns[] = {
    // KWS trees, firs and bushes in both colourings; fences.
    {4301, 8, kKWSArbreFamily, 0},
    {4309, 8, kKWSArbreFamily, 8},
    {4317, 2, kKWSArbreFamily, 16},
    {4319, 2, kKWSArbreFamily, 18},
    {4321, 8, kKWSArbreFamily, 20},
    {4341, 6, kKWSBuissonFamily, 0},
    {4347, 6, kKWSBuissonFamily, 6},
    {4358, 4, kClotureFamily, 0},
    // Tables and desks: each picture plain, then all of them mirrored.
    {4496, 22, kKWSTableFamily, 0},
    {4518, 22, kKWSTableFamily, 0, 1},
    // Flowers, statues.
    {4190, 7, kOutdoorDecorPool, 230},
    {4261, 8, kOutdoorDecorPool, 249},
    // The column and its scraps; four scraps stay out of overlap masks.
    {4900, 1, kColonneFamily, 0},
    {4901, 4, kColonneFamily, 1, 0, true},
    {4905, 4, kColonneFamily, 5},
    {4909, 2, kTavroStatusFamily, 0},
    {4911, 2, kHotelAxeBloodFamily, 0, 0, true},
    {4925, 4, kKWNewBarFamily, 0},
    // Masts and nets, plain then mirrored.
    {5000, 4, kBoatFamily, 9},
    {5004, 4, kBoatFamily, 9, 1},
    // Bridge pieces 1 to 3, plain then mirrored.
    {5082, 3, OpenLandFamily(kLongBridge02Group), 1},
    {5085, 3, OpenLandFamily(kLongBridge02Group), 1, 1},
    {5088, 3, OpenLandFamily(kDeadBridgeGroup), 1},
    {5091, 3, OpenLandFamily(kDeadBridgeGroup), 1, 1},
    {5094, 3, OpenLandFamily(kLongBridge01Group), 1},
    {5097, 3, OpenLandFamily(kLongBridge01Group), 1, 1},
    {5118, 2, kKWSMontagneFamily, 8},
    {5138, 1, kCerberusPodFamily, 0},
    {5139, 3, kCerberusPodBrookenFamily, 0},
    {5166, 2, kNewCryptFamily, 0},
    // Tall grass in both colourings; wheat.
    {5201, 12, kKWSHighGrassNFamily1, 0},
    {5213, 12, kKWSHighGrassNFamily2, 0},
    {5225, 13, kKWSGlimFamily, 0},
    // The boat's tiles: column c, row r at 3 r + c, plain then mirrored.
    {10000, 9, kBoatFamily, 0},
    {10009, 9, kBoatFamily, 0, 1},
};

// ---- Pieces drawn plain by one id and mirrored by the next ----
struct Pairs {
    int16_t first;  // ids first, first + 1 draw entry `entry`; the next two entry + 1; ...
    int16_t pieces;
    int16_t family;
    int16_t entry;
    int16_t dx = 0;
};
constexpr Pairs kPairs[] = {
    {4008, 1, kOutdoorDecorPool, 238},
    {4184, 1, kOutdoorDecorPool, 227, 32},
    {4186, 1, kOutdoorDecorPool, 228, 32},
    {4188, 1, kOutdoorDecorPool, 229, 32},
    {4247, 1, kOutdoorDecorPool, 241},
    {4251, 1, kOutdoorDecorPool, 244},
    {4253, 2, kOutdoorDecorPool, 245},
    {4257, 2, kOutdoorDecorPool, 247},
    {4600, 2, kKWSBancFamily, 0},
    {4913, 4, kBibliothequeFamily, 0},
    {4921, 1, kNewBarLeftBFamily, 0},
    {4923, 1, kNewBarLeftTFamily, 0},
    {5008, 2, kPonds, 1},
    {5012, 5, kKWSRocheFamily, 0},
    {5102, 8, kKWSMontagneFamily, 0},
    {5130, 1, kKWSPuitFamily, 0},
    {5132, 3, kINAnvilFamily, 0},
    {5142, 10, kDeathTreeFamily, 0},
    {5162, 2, kKWSCerberusCFamily, 0},
    {10018, 1, kPonds, 0},
    {10020, 1, kBoatFamily, 13},
    {10022, 7, kSkeletonFloorFamily, 0},
};

constexpr OutdoorDecorFixed kSinglePieces[] = {
    {4183, {kOutdoorDecorPool, 197, 0, 0, 1}}, {4224, {kOutdoorDecorPool, 239}}, {4249, {kOutdoorDecorPool, 242}},
    {4250, {kOutdoorDecorPool, 243}},          {4540, {kOutdoorDecorPool, 257}}, {4541, {kOutdoorDecorPool, 258}},
};

// Gives `v.id` its case: the piece the cell's variant-table number picks, the step starting at the
// lowest entry drawn.
void SetOutdoorDecorByVariant(DrawCaseWriter& w, const OutdoorDecorByVariant& v) {
    int16_t first = 0x7FFF;
    for (int16_t e : v.entries)
        if (e >= 0) first = std::min(first, e);
    std::array<int16_t, 16> entries;
    for (size_t k = 0; k < v.entries.size(); ++k)
        entries[k] = v.entries[k] < 0 ? int16_t(-1) : int16_t(v.entries[k] - first);
    w.Set(v.id, {w.ByVariant({v.family, first}, entries, v.mirrors)});
}

}  // namespace

void RegisterOutdoorDecorDrawCases(Tileset& tiles) {
    DrawCaseWriter w(tiles, "RegisterOutdoorDecorDrawCases");
    for (const OutdoorDecorFixed& f : kSingleTrees) w.Set(f);
    for (const OutdoorDecorByVariant& v : kTreesByVariant) SetOutdoorDecorByVariant(w, v);
    for (const OutdoorDecorFixed& f : kOutdoorObjects) w.Set(f);
    for (const OutdoorDecorByVariant& v : kOutdoorByVariant) SetOutdoorDecorByVariant(w, v);
    for (const AnimatedDecor& a : kAnimatedDecors) w.Set(a.id, {w.Step(a.still)}, a.animation);
    // The world objects draw the fir's base under its lights whatever the option.
    tiles.SetFirBase(w.Entry(kSapinNoelBasedFamily, 0));
    for (const OutdoorDecorRun& r : kRuns)
        for (int16_t k = 0; k < r.count; ++k) {
            const int32_t id = r.first + k;
            GraphicDrawStep s = w.Step({r.family, int16_t(r.entry + k), 0, 0, r.mirror});
            s.skipInOverlap = r.skipInOverlap;
            w.Set(id, {s});
        }
    for (const Pairs& p : kPairs)
        for (int16_t k = 0; k < p.pieces; ++k)
            for (uint8_t m = 0; m < 2; ++m) {
                const int32_t id = p.first + 2 * k + m;
                w.Set(id, {w.Step({p.family, int16_t(p.entry + k), p.dx, 0, m})});
            }
    for (const OutdoorDecorFixed& f : kSinglePieces) w.Set(f);
    // The stone bridge's pillar: the upper part, then the lower part through its mask, left out of
    // overlap masks.
    for (uint8_t m = 0; m < 2; ++m) {
        const int32_t id = 5100 + m;
        GraphicDrawStep lower = w.Step({kStoneBridge, 2, 0, 0, m});
        lower.mask = w.Entry(kStoneBridge, 3);
        lower.skipInOverlap = true;
        w.Set(id, {w.Step({kStoneBridge, 1, 0, 0, m}), lower});
    }
}
