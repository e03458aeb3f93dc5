// The draw cases of furniture and placed objects. Most ids draw one sprite of the object pool (or
// of a group of their own) at the cell's position, plain or mirrored, some shifted; the two
// facings of a piece are two ids. Some pieces vary from cell to cell by the cell's variant-table
// number: they draw one of two or three sprites, plain or mirrored, so that a room full of one id
// does not repeat one picture. Besides:
// - the weapon racks and the golden mirror are left out of an object's overlap mask;
// - the cavern entrances draw a piece of the cavern wall run (by the cell's column, as the walls
//   do) and the entrance after it;
// - the lanterns draw through their masks;
// - the cavern's inner corner "InnerCorner" stands with its right edge 128 pixels right of x;
// - a mount pair draws one "Mount2" copy mirrored and another over it;
// - the ramparts follow the cell's column.
#include <array>
#include <tuple>

#include "catalogue/DrawCaseWriter.h"
#include "catalogue/OpenLandGroups.h"
#include "sprites/CV2Sprite.h"

namespace {

// What a variant-table number picks: the entry counted from the piece's first entry (-1: nothing),
// and whether it is drawn mirrored.
struct Choice {
    int16_t entry = -1;
    uint8_t mirror = 0;
};
constexpr int kChoices = int(std::tuple_size_v<decltype(GraphicDrawStep::choices)>);
using Choices = Choice[kChoices];

constexpr int16_t kFurniturePool = kPoolGroup;
constexpr int16_t kDrakes = OpenLandFamily(kDrakeSkeletonGroup);

using FurnitureFixed = FixedCase;

// An id whose piece the cell's variant-table number picks: entries counted from `entry`.
struct FurnitureByVariant {
    int16_t id;
    int16_t family;
    int16_t entry;
    const Choice* choices;
    uint8_t mirror = 0;  // every choice mirrored
};

constexpr Choice P(int16_t entry) { return {entry, 0}; }
constexpr Choice M(int16_t entry) { return {entry, 1}; }
constexpr Choice kNone{};

// Choices for the numbers 0 to 15; the table yields 1 to 11.
constexpr Choices kRugChoices = {kNone, P(0), P(0), P(0), P(0), P(0), P(0), M(0), M(0), M(0), M(0), M(0)};
constexpr Choices kBloodChoices = {kNone, P(0), P(0), P(0), M(0), M(0), M(0), M(1), M(1), M(1), P(1), P(1)};
constexpr Choices kCorpseChoices = {kNone, P(0), P(0), P(0), M(0), P(1), P(1), P(1), M(1), M(0), M(0), M(1)};
// "Head" and "Heads" lie two entries apart.
constexpr Choices kHeadChoices = {kNone, P(0), P(0), P(0), M(0), M(0), M(0), P(2), P(2), P(2), M(2), M(2)};
constexpr Choices kManacleChoices = {kNone, P(0), P(0), P(0), P(0), P(1), P(1), P(1), P(1), P(0), P(0), P(1)};
constexpr Choices kPaintingChoices = {kNone, P(0), P(0), P(0), P(0), P(1), P(1), P(1), P(1), P(2), P(2), P(2)};
// The three tables lie in entries 22, 25 and 78.
constexpr Choices kTableChoices = {kNone, P(0), P(0), P(3), P(56), P(0), P(3), P(3), P(56), P(0), P(56), P(3)};
constexpr Choices kTrunkChoices = {kNone, P(0), P(0), P(0), P(0), P(1), P(1), P(1), P(1), P(2), P(2), P(2)};
// Plain for 1 to 6 and mirrored for 7 to 11; the training pieces and the wood sign take 12 as their
// second choice too.
constexpr const Choice* kPlainThenMirrored = kRugChoices;
constexpr Choices kPlainThenMirrored12 = {kNone, P(0), P(0), P(0), P(0), P(0), P(0),
                                          M(0),  M(0), M(0), M(0), M(0), M(0)};
constexpr Choices kFirstThenSecond12 = {kNone, P(0), P(0), P(0), P(0), P(0), P(0), P(1), P(1), P(1), P(1), P(1), P(1)};

// ---- Carpets, remains, paintings and tables ----
constexpr FurnitureFixed kCarpets[] = {
    {1251, {kFurniturePool, 90}},          {1252, {kFurniturePool, 90, 0, 0, 1}}, {1254, {kFurniturePool, 94, 0, 0, 1}},
    {1255, {kFurniturePool, 95}},          {1256, {kFurniturePool, 96}},          {1257, {kFurniturePool, 94}},
    {1258, {kFurniturePool, 95, 0, 0, 1}}, {1259, {kFurniturePool, 96, 0, 0, 1}},
};
constexpr FurnitureByVariant kRemains[] = {
    {1253, kFurniturePool, 93, kRugChoices},      {1260, kFurniturePool, 101, kBloodChoices},
    {1261, kFurniturePool, 115, kCorpseChoices},  {1262, kFurniturePool, 110, kHeadChoices},
    {1263, kFurniturePool, 113, kManacleChoices}, {1264, kFurniturePool, 113, kManacleChoices, 1},
    {1265, kFurniturePool, 87, kPaintingChoices}, {1266, kFurniturePool, 87, kPaintingChoices, 1},
    {1302, kFurniturePool, 22, kTableChoices},    {1401, kFurniturePool, 22, kTableChoices, 1},
};

// ---- Bridges, stairs and furnishings ----
constexpr FurnitureFixed kBridgesAndStairs[] = {
    {1267, {kFurniturePool, 157}},
    {1268, {kFurniturePool, 158}},
    {1269, {kFurniturePool, 157, 0, 0, 1}},
    {1270, {kFurniturePool, 158, 0, 0, 1}},
    {1271, {kFurniturePool, 162}},
    {1272, {kFurniturePool, 162, 0, 0, 1}},
    {1273, {kFurniturePool, 159, -93, -158}},
    {1274, {kFurniturePool, 159, 55, -158, 1}},
    {1275, {kFurniturePool, 160, -87, -182}},
    {1276, {kFurniturePool, 160, 10, -182, 1}},
    {1277, {kFurniturePool, 208}},
    {1278, {kFurniturePool, 222}},
    {1279, {kFurniturePool, 222, 0, 0, 1}},
    {1280, {kFurniturePool, 237}},
    {1281, {kFurniturePool, 237, 0, 0, 1}},
    {1282, {kEscalierFamily, 0}},
    {1283, {kEscalierFamily, 0, 0, 0, 1}},
    {1284, {kEscalierFamily, 1}},
    {1285, {kEscalierFamily, 2}},
    {1286, {kEscalierFamily, 3}},
    {1287, {kEscalierFamily, 4}},
    {1288, {kEscalierFamily, 5}},
    {1289, {kFurniturePool, 240}},
    {1290, {kFurniturePool, 240, 0, 0, 1}},
    {1291, {kDrakes, 0}},
    {1292, {kDrakes, 1}},
    {1293, {kDrakes, 2}},
    {1294, {kDrakes, 3}},
    {1295, {kFurniturePool, 179}},
    {1296, {kFurniturePool, 180}},
    {1297, {kFurniturePool, 181}},
    // Furnishings, their first facing mirrored.
    {1301, {kFurniturePool, 63, 0, 0, 1}},
    {1403, {kFurniturePool, 63}},
    {1303, {kFurniturePool, 64, 0, 0, 1}},
    {1402, {kFurniturePool, 64}},
    {1304, {kFurniturePool, 97, 0, 0, 1}},
    {1404, {kFurniturePool, 97}},
    {1305, {kMountFamily, 1, 0, 0, 1}},
    {1405, {kMountFamily, 1}},
    {1306, {kMountFamily, 2, 0, 0, 1}},
    {1406, {kMountFamily, 2}},
    {1307, {kMountFamily, 3, 0, 0, 1}},
    {1407, {kMountFamily, 3}},
    {1308, {kMountFamily, 4, 0, 0, 1}},
    {1408, {kMountFamily, 4}},
    {1312, {kFurniturePool, 153, 0, 0, 1}},
    {1412, {kFurniturePool, 153}},
    {1313, {kFurniturePool, 154, 0, 0, 1}},
    {1413, {kFurniturePool, 154}},
    {1315, {kFurniturePool, 164}},
    {1415, {kFurniturePool, 91}},
    {1316, {kFurniturePool, 7}},
};
// Left out of an object's overlap mask.
constexpr FurnitureFixed kNotInOverlap[] = {
    {1309, {kFurniturePool, 71}},         {1409, {kFurniturePool, 71, 0, 0, 1}},
    {1310, {kFurniturePool, 70}},         {1410, {kFurniturePool, 70, 0, 0, 1}},
    {1311, {kFurniturePool, 12, -17, 0}}, {1411, {kFurniturePool, 12, -17, 0, 1}},
};

// ---- Furniture in facings and household furnishings ----
constexpr FurnitureFixed kFurniture[] = {
    {3001, {kFurniturePool, 0}},
    {3002, {kFurniturePool, 0, 30, -15, 1}},
    {3003, {kFurniturePool, 0, 0, 0, 1}},
    {3004, {kFurniturePool, 0}},
    {3005, {kFurniturePool, 3}},
    {3006, {kFurniturePool, 3, 30, -15, 1}},
    {3007, {kFurniturePool, 3, 0, 0, 1}},
    {3008, {kFurniturePool, 3}},
    {3009, {kFurniturePool, 1}},
    {3010, {kFurniturePool, 1, 0, 0, 1}},
    {3011, {kFurniturePool, 1, 30, -15, 1}},
    {3012, {kFurniturePool, 1}},
    {3013, {kFurniturePool, 2}},
    {3014, {kFurniturePool, 2, 0, 0, 1}},
    {3015, {kFurniturePool, 2, 30, -15, 1}},
    {3016, {kFurniturePool, 2}},
    {3017, {kFurniturePool, 4}},
    {3018, {kFurniturePool, 5}},
    {3019, {kFurniturePool, 6}},
    {3023, {kFurniturePool, 151}},
    {3024, {kFurniturePool, 152}},
    {3029, {kFurniturePool, 13}},
    {3030, {kFurniturePool, 13, 0, 0, 1}},
    {3031, {kFurniturePool, 13, 30, -15, 1}},
    {3032, {kFurniturePool, 13}},
    {3037, {kFurniturePool, 18}},
    {3038, {kFurniturePool, 19}},
    {3039, {kFurniturePool, 19, 0, 0, 1}},
    {3040, {kFurniturePool, 20}},
    {3041, {kFurniturePool, 21}},
    {3045, {kFurniturePool, 27}},
    {3046, {kFurniturePool, 26}},
    {3047, {kFurniturePool, 28}},
    {3048, {kFurniturePool, 27, 2, -1, 1}},
    {3049, {kFurniturePool, 26, -30, -13, 1}},
    {3050, {kFurniturePool, 28, -20, -16, 1}},
    // Household furnishings; in 3242 to 3257 the second placement is shifted by (-1, -13).
    {3240, {kFurniturePool, 80, 0, 0, 1}},
    {3241, {kFurniturePool, 30}},
    {3242, {kFurniturePool, 45, 0, 0, 1}},
    {3243, {kFurniturePool, 45, -1, -13}},
    {3244, {kFurniturePool, 46}},
    {3245, {kFurniturePool, 46, -1, -13, 1}},
    {3246, {kFurniturePool, 47, 0, 0, 1}},
    {3247, {kFurniturePool, 47, -1, -13}},
    {3248, {kFurniturePool, 51}},
    {3249, {kFurniturePool, 52}},
    {3250, {kFurniturePool, 52, -1, -13, 1}},
    {3251, {kFurniturePool, 53}},
    {3252, {kFurniturePool, 53, -1, -13, 1}},
    {3253, {kFurniturePool, 50}},
    {3254, {kFurniturePool, 48, 0, 0, 1}},
    {3255, {kFurniturePool, 48, -1, -13}},
    {3256, {kFurniturePool, 49, 0, 0, 1}},
    {3257, {kFurniturePool, 49, -1, -13}},
    {3264, {kFurniturePool, 55}},
    {3265, {kFurniturePool, 55, 0, 0, 1}},
    {3266, {kFurniturePool, 54}},
    {3267, {kFurniturePool, 54, 0, 0, 1}},
    {3268, {kFurniturePool, 80}},
    {3269, {kFurniturePool, 79, 0, 0, 1}},
    {3270, {kFurniturePool, 79}},
    {3271, {kFurniturePool, 81, 0, 0, 1}},
    {3289, {kFurniturePool, 81}},
    {3290, {kFurniturePool, 82}},
    {3337, {kFurniturePool, 82, 0, 0, 1}},
    {3338, {kFurniturePool, 83, 0, 0, 1}},
    {3339, {kFurniturePool, 83}},
    {3340, {kFurniturePool, 84, 0, 0, 1}},
    {3341, {kFurniturePool, 84}},
    {3361, {kFurniturePool, 99}},
    {3362, {kFurniturePool, 99, 0, 0, 1}},
    {3363, {kFurniturePool, 100}},
    {3364, {kFurniturePool, 100, 0, 0, 1}},
};

// ---- Training, prison and ruined pieces; signs, plaques and borders ----
constexpr FurnitureFixed kTrainingAndSigns[] = {
    {3166, {kFurniturePool, 165, 0, 0, 1}},
    {3167, {kFurniturePool, 165}},
    {3220, {kFurniturePool, 66, 0, 0, 1}},
    {3221, {kFurniturePool, 67, 0, 0, 1}},
    {3224, {kFurniturePool, 73}},
    {3225, {kFurniturePool, 74}},
    {3226, {kFurniturePool, 74, 0, 0, 1}},
    {3227, {kFurniturePool, 75}},
    {3230, {kFurniturePool, 66}},
    {3231, {kFurniturePool, 67}},
    {3233, {kFurniturePool, 73, 0, 0, 1}},
    // The mirrored shop signs stand 34 pixels right of their plain forms.
    {3130, {kFurniturePool, 37}},
    {3136, {kFurniturePool, 37, 34, 0, 1}},
    {3131, {kFurniturePool, 38}},
    {3137, {kFurniturePool, 38, 0, 0, 1}},
    {3132, {kFurniturePool, 39}},
    {3138, {kFurniturePool, 39, 0, 0, 1}},
    {3133, {kFurniturePool, 40}},
    {3139, {kFurniturePool, 40, 0, 0, 1}},
    {3134, {kFurniturePool, 41}},
    {3140, {kFurniturePool, 41, 0, 0, 1}},
    {3135, {kFurniturePool, 42}},
    {3141, {kFurniturePool, 42, 0, 0, 1}},
    {3143, {kFurniturePool, 44}},
    {3144, {kFurniturePool, 44, -1, -13, 1}},
    {3276, {kFurniturePool, 57}},
    {3277, {kFurniturePool, 57, 34, 0, 1}},
    {3234, {kFurniturePool, 159, -200, -120}},
    {3235, {kFurniturePool, 159, 95, -120, 1}},
    {3236, {kFurniturePool, 160, -252, -115}},
    {3237, {kFurniturePool, 160, 110, -115, 1}},
};
constexpr FurnitureByVariant kTrainingByVariant[] = {
    {3121, kFurniturePool, 56, kPlainThenMirrored12},  {3223, kFurniturePool, 72, kPlainThenMirrored12},
    {3222, kFurniturePool, 68, kFirstThenSecond12, 1}, {3232, kFurniturePool, 68, kFirstThenSecond12},
    {3228, kFurniturePool, 76, kFirstThenSecond12},    {3229, kFurniturePool, 76, kFirstThenSecond12, 1},
    {3142, kFurniturePool, 43, kPlainThenMirrored12},
};

// ---- Cavern corners and mounts ----
constexpr FurnitureFixed kCornersAndMounts[] = {
    {3025, {kCavernWallFamily, 40, -128, 4}}, {3027, {kCavernWallFamily, 43, -128, 4}},
    {3028, {kCavernWallFamily, 41, -128, 4}}, {3287, {kMountFamily, 1}},
    {3288, {kMountFamily, 1, 0, 0, 1}},       {3342, {kMountFamily, 0}},
};

// ---- Dungeon, cave, siege, prison and town objects ----
// Pieces drawn plain by one id and mirrored by another (0: no such id).
struct Pair {
    int16_t plain, mirrored;
    int16_t family;
    int16_t entry;
};
constexpr Pair kObjectPairs[] = {
    {3417, 3418, kFurniturePool, 103},
    {3487, 3488, kFurniturePool, 104},
    {3489, 3490, kFurniturePool, 105},
    {3491, 3492, kFurniturePool, 106},
    {3493, 3494, kFurniturePool, 107},
    {3419, 0, kFurniturePool, 109},
    {3421, 0, kFurniturePool, 108},
    {3422, 3434, kFurniturePool, 86},
    {3430, 3433, kFurniturePool, 117},
    {3431, 3485, kFurniturePool, 111},
    {3439, 3754, kFurniturePool, 92},
    {0, 3486, kFurniturePool, 75},
    {3495, 0, kFurniturePool, 118},
    {3496, 0, kFurniturePool, 119},
    {3497, 0, kFurniturePool, 120},
    {3498, 0, kFurniturePool, 121},
    {3500, 3499, kFurniturePool, 122},
    {3502, 3501, kFurniturePool, 124},
    {3504, 3503, kFurniturePool, 123},
    {3506, 3505, kFurniturePool, 125},
    {3587, 3586, kMountFamily, 5},
    {0, 3588, kMountFamily, 0},
    {3755, 3758, kFurniturePool, 98},
    // Siege, prison and town objects.
    {3805, 3817, kFurniturePool, 166},
    {3806, 3818, kFurniturePool, 167},
    {3807, 0, kFurniturePool, 168},
    {3808, 0, kFurniturePool, 169},
    {3809, 0, kFurniturePool, 170},
    {3810, 0, kFurniturePool, 171},
    {3811, 0, kFurniturePool, 172},
    {3812, 3819, kFurniturePool, 173},
    {3813, 3820, kFurniturePool, 174},
    {3814, 3821, kFurniturePool, 175},
    {3815, 3822, kFurniturePool, 176},
    {3816, 3823, kFurniturePool, 177},
    {3934, 0, kFurniturePool, 178},
    {0, 3938, kFurniturePool, 182},
    {0, 3939, kFurniturePool, 183},
    {0, 3940, kFurniturePool, 184},
    {3941, 3942, kFurniturePool, 185},
    {3943, 3944, kFurniturePool, 187},
    {3945, 3980, kFurniturePool, 189},
    {3946, 3981, kFurniturePool, 190},
    {3947, 3975, kFurniturePool, 191},
    {3948, 3982, kFurniturePool, 192},
    {3954, 0, kFurniturePool, 198},
    {3955, 0, kFurniturePool, 199},
    {0, 3956, kFurniturePool, 200},
    {0, 3957, kFurniturePool, 201},
    {3958, 0, kFurniturePool, 202},
    {0, 3959, kFurniturePool, 203},
    {3963, 0, kFurniturePool, 207},
    {3964, 0, kFurniturePool, 209},
    {3965, 3966, kFurniturePool, 223},
    {3967, 3968, kFurniturePool, 221},
    {3969, 3970, kFurniturePool, 224},
    {3971, 3972, kFurniturePool, 225},
    {3973, 3974, kFurniturePool, 226},
    {3976, 3977, kFurniturePool, 186},
    {3978, 3979, kFurniturePool, 188},
};
constexpr FurnitureByVariant kObjectsByVariant[] = {
    {3420, kFurniturePool, 85, kPlainThenMirrored},
    {3507, kFurniturePool, 126, kTrunkChoices},
    {3804, kFurniturePool, 65, kPlainThenMirrored},
};

// Gives `v.id` its case: the piece the cell's variant-table number picks.
void SetFurnitureByVariant(DrawCaseWriter& w, const FurnitureByVariant& v) {
    std::array<int16_t, kChoices> entries;
    uint16_t mirrors = 0;
    for (int k = 0; k < kChoices; ++k) {
        entries[size_t(k)] = v.choices[k].entry;
        if (v.choices[k].mirror) mirrors = uint16_t(mirrors | 1u << k);
    }
    w.Set(v.id, {w.ByVariant({v.family, v.entry, 0, 0, v.mirror}, entries, mirrors)});
}

// The cavern entrances: a piece of a wall run of nine (by the cell's column), then the entrance.
void CavernEntrances(DrawCaseWriter& w) {
    constexpr int16_t kEntrance = 161;
    struct Entrance {
        int32_t id;
        int16_t run;    // the run's first entry in the cavern wall set
        int16_t shift;  // the column the run starts at
        int16_t entranceDx;
        uint8_t entranceMirror;
    };
    for (const Entrance& e : {Entrance{1314, 10, 33, 32, 1}, Entrance{1414, 1, 29, -32, 0}}) {
        w.Set(e.id, {w.Run({kCavernWallFamily, e.run, 0, -118}, 9, e.shift),
                     w.Step({kFurniturePool, kEntrance, e.entranceDx, 0, e.entranceMirror})});
    }
}

void CornersAndMounts(DrawCaseWriter& w) {
    for (const FurnitureFixed& f : kCornersAndMounts) w.Set(f);
    // The inner corner stands with its right edge 128 pixels right of x.
    GraphicDrawStep corner = w.Step({kCavernWallFamily, 42, 128, 4});
    corner.fromRightEdge = true;
    w.Set(3026, {corner});
    w.Empty(3216, 3219);
    // Ids 3343 to 3354: copy i mirrored, then each other copy j over it, i and j from 1 to 4.
    int32_t id = 3343;
    for (int16_t i = 1; i <= 4; ++i)
        for (int16_t j = 1; j <= 4; ++j) {
            if (j == i) continue;
            w.Set(id, {w.Step({kMountFamily, i, 0, 0, 1}), w.Step({kMountFamily, j})});
            ++id;
        }
}

// Ramparts: the piece follows the cell's column, r = (CellX + 36) rem 4, a negative r (left of
// column -36) drawing nothing; "Tour" stands alone. The rampart set holds "Rampart 2" in entry 0,
// "Tour" in 1 and "Rampart 5", "Rampart 4", "Rampart 3" in 4 to 6.
void Ramparts(DrawCaseWriter& w) {
    w.Set({3355, 3356}, {w.ByColumn({kRampartFamily, 0}, {6, 5, 4, 0}, 36)});
    w.Set({3357, 3358}, {w.ByColumn({kRampartFamily, 0, 0, 0, 1}, {0, 4, 5, 6}, 36)});
    w.Set({3359, 3360}, {w.Step({kRampartFamily, 1})});
}

void Lanterns(DrawCaseWriter& w) {
    for (int16_t k = 0; k < 7; ++k) {
        const int32_t id = 2000 + k;
        const int16_t family = int16_t(k < 4 ? kLanterneBFamily1 + k : kLanterneIronFamily1 + (k - 4));
        GraphicDrawStep s = w.Step({family, 0});
        s.mask = w.Entry(family, 1);
        w.Set(id, {s});
    }
}

void Objects(DrawCaseWriter& w) {
    for (const Pair& p : kObjectPairs) {
        if (p.plain) w.Set(FurnitureFixed{p.plain, {p.family, p.entry}});
        if (p.mirrored) w.Set(FurnitureFixed{p.mirrored, {p.family, p.entry, 0, 0, 1}});
    }
    // "Torture2" to "Torture6" by 3949 to 3953; web k plain by 3506 + 2k, mirrored by 3507 + 2k;
    // "Stal" n by 3575 + n, "LargeC" n by 3582 + n; the tents mirrored.
    for (int16_t n = 2; n <= 6; ++n) w.Set(FurnitureFixed{int16_t(3947 + n), {kFurniturePool, int16_t(191 + n)}});
    for (int16_t k = 1; k <= 10; ++k) {
        w.Set(FurnitureFixed{int16_t(3506 + 2 * k), {kFurniturePool, int16_t(128 + k)}});
        w.Set(FurnitureFixed{int16_t(3507 + 2 * k), {kFurniturePool, int16_t(128 + k), 0, 0, 1}});
    }
    for (int16_t n = 1; n <= 7; ++n) w.Set(FurnitureFixed{int16_t(3575 + n), {kFurniturePool, int16_t(140 + n)}});
    for (int16_t n = 1; n <= 3; ++n) w.Set(FurnitureFixed{int16_t(3582 + n), {kFurniturePool, int16_t(147 + n)}});
    for (int16_t n = 0; n < 3; ++n)
        w.Set(FurnitureFixed{int16_t(3960 + n), {kFurniturePool, int16_t(204 + n), 0, 0, 1}});
    for (const FurnitureByVariant& v : kObjectsByVariant) SetFurnitureByVariant(w, v);
    // Id 3528 has a case but no loader: the dispatch never loads it, so it never reaches its case
    // and draws the placeholder.
    w.Empty(3528);
}

}  // namespace

void RegisterFurnitureDrawCases(Tileset& tiles) {
    DrawCaseWriter w(tiles, "RegisterFurnitureDrawCases");
    for (const FurnitureFixed& f : kCarpets) w.Set(f);
    for (const FurnitureByVariant& v : kRemains) SetFurnitureByVariant(w, v);
    for (const FurnitureFixed& f : kBridgesAndStairs) w.Set(f);
    for (const FurnitureFixed& f : kNotInOverlap) w.Set(f, true);
    CavernEntrances(w);
    Lanterns(w);
    for (const FurnitureFixed& f : kFurniture) w.Set(f);
    for (const FurnitureFixed& f : kTrainingAndSigns) w.Set(f);
    for (const FurnitureByVariant& v : kTrainingByVariant) SetFurnitureByVariant(w, v);
    CornersAndMounts(w);
    Ramparts(w);
    Objects(w);
}
