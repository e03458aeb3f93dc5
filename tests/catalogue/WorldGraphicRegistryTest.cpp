// The whole world-graphic registry at once, over every loader with rows: no id bound twice and no
// loader given rows twice; every bound id's loader loads the first name of its binding; no entry
// loaded with two palette variants; every entry of the object pool (but the six no loader fills)
// filled by exactly one loader, in variant 1; every id with a case counted, every other id taking
// the default path; and after an id's load step, every member its case can draw loaded.
// Failures name the id and the member.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

constexpr int32_t kCaseIds = 3046;
constexpr int32_t kCaseWithoutLoader = 3528;
// The ids that have a case, by the family of pieces they draw.
const std::vector<std::array<int32_t, 2>>& CaseRanges() {
    static const std::vector<std::array<int32_t, 2>> ranges = {
        {5, 8},         {51, 56},       {59, 86},       {9, 9},         {12, 12},       {16, 16},     {17, 17},
        {19, 19},       {21, 21},       {23, 23},       {25, 29},       {32, 36},       {87, 131},    {1, 1},
        {2, 2},         {10, 10},       {14, 14},       {15, 15},       {18, 18},       {20, 20},     {2501, 2501},
        {2502, 2502},   {2506, 2514},   {2525, 2525},   {2526, 2526},   {2537, 2537},   {2538, 2538}, {2547, 2550},
        {2553, 2582},   {2586, 2594},   {2605, 2605},   {2606, 2606},   {2610, 2613},   {2615, 2660}, {2662, 2669},
        {500, 511},     {600, 603},     {610, 613},     {620, 623},     {1001, 1021},   {1024, 1035}, {1251, 1266},
        {1302, 1302},   {1401, 1401},   {1267, 1297},   {1301, 1301},   {1303, 1316},   {1402, 1415}, {2000, 2006},
        {3033, 3033},   {3051, 3079},   {3127, 3127},   {3145, 3150},   {3238, 3238},   {3239, 3239}, {3292, 3330},
        {3333, 3336},   {3086, 3114},   {3151, 3163},   {3080, 3085},   {3365, 3365},   {3366, 3366}, {3370, 3378},
        {3389, 3389},   {3390, 3390},   {3043, 3043},   {3128, 3128},   {3129, 3129},   {3168, 3183}, {3021, 3021},
        {3022, 3022},   {3034, 3036},   {3042, 3042},   {3044, 3044},   {3122, 3126},   {3164, 3164}, {3165, 3165},
        {3278, 3281},   {3284, 3284},   {3285, 3285},   {3001, 3019},   {3023, 3023},   {3024, 3024}, {3029, 3032},
        {3037, 3041},   {3045, 3050},   {3240, 3257},   {3264, 3271},   {3289, 3289},   {3290, 3290}, {3337, 3341},
        {3361, 3364},   {3121, 3121},   {3166, 3166},   {3167, 3167},   {3220, 3233},   {3130, 3144}, {3234, 3237},
        {3276, 3276},   {3277, 3277},   {3025, 3028},   {3216, 3219},   {3287, 3287},   {3288, 3288}, {3342, 3360},
        {3593, 3593},   {3594, 3594},   {3598, 3598},   {3599, 3599},   {3601, 3607},   {3618, 3618}, {3619, 3619},
        {3623, 3626},   {3628, 3673},   {3854, 3854},   {3855, 3855},   {3859, 3859},   {3861, 3867}, {3870, 3870},
        {3878, 3878},   {3879, 3879},   {3883, 3886},   {3888, 3933},   {3674, 3674},   {3675, 3675}, {3679, 3687},
        {3698, 3698},   {3699, 3699},   {3703, 3706},   {3708, 3729},   {3734, 3747},   {3401, 3401}, {3402, 3402},
        {3411, 3414},   {3426, 3429},   {3538, 3542},   {3560, 3563},   {3572, 3575},   {3589, 3592}, {3529, 3529},
        {3530, 3530},   {3534, 3537},   {3553, 3553},   {3554, 3554},   {3558, 3558},   {3559, 3559}, {3564, 3571},
        {3440, 3478},   {3481, 3484},   {3424, 3424},   {3425, 3425},   {3435, 3438},   {3759, 3803}, {3983, 3999},
        {3400, 3400},   {3824, 3834},   {3417, 3422},   {3430, 3430},   {3431, 3431},   {3433, 3433}, {3434, 3434},
        {3439, 3439},   {3485, 3528},   {3576, 3588},   {3754, 3754},   {3755, 3755},   {3758, 3758}, {3804, 3823},
        {3934, 3934},   {3938, 3982},   {4000, 4000},   {4001, 4001},   {4010, 4064},   {4095, 4182}, {4197, 4223},
        {4225, 4246},   {4419, 4442},   {4065, 4094},   {4269, 4300},   {4371, 4418},   {4443, 4495}, {4301, 4328},
        {4341, 4352},   {4358, 4361},   {4496, 4539},   {4008, 4008},   {4009, 4009},   {4183, 4196}, {4224, 4224},
        {4247, 4268},   {4540, 4540},   {4541, 4541},   {5300, 5391},   {5392, 5506},   {5507, 5599}, {4600, 4603},
        {4900, 4928},   {5000, 5021},   {5082, 5119},   {5130, 5167},   {5201, 5237},   {5600, 5677}, {5773, 5783},
        {5802, 5941},   {6027, 6041},   {5942, 5996},   {5678, 5715},   {5784, 5801},   {5716, 5772}, {7000, 7047},
        {7050, 7073},   {6000, 6026},   {7500, 7516},   {7100, 7123},   {7150, 7189},   {7200, 7220}, {7250, 7268},
        {7300, 7305},   {7350, 7368},   {7400, 7422},   {8014, 8083},   {8000, 8011},   {8012, 8012}, {8013, 8013},
        {10000, 10035}, {15001, 15014}, {15028, 15056}, {15057, 15066}, {15067, 15108},
    };
    return ranges;
}
// The pool entries that no loader fills.
const std::set<int32_t> kUnfilledPoolEntries = {14, 24, 34, 35, 36, 140};

std::vector<LoaderRowsList> AllRowLists() {
    return {GroundTextureLoaderRows(), GroundTileLoaderRows(), HouseWallLoaderRows(), DungeonLoaderRows(),
            OpenLandLoaderRows(),      TownWallLoaderRows(),   FurnitureLoaderRows(), OutdoorDecorLoaderRows()};
}

// Where a member lives in a map view: "pool 12", "trees 3", "family 140 entry 2".
std::string Where(Tileset& tiles, const CV2Sprite* s) {
    auto in = [&](SpriteArray& a, int32_t& entry) {
        if (a.count <= 0 || s < &a.sprites[0] || s >= &a.sprites[0] + a.count) return false;
        entry = int32_t(s - &a.sprites[0]);
        return true;
    };
    int32_t e = 0;
    if (in(tiles.ObjectSprites(), e)) return "pool " + std::to_string(e);
    if (in(tiles.TreeSprites(), e)) return "trees " + std::to_string(e);
    for (int f = 0; f < kWorldGraphicFamilies; ++f)
        if (in(tiles.GraphicFamily(f), e)) return "family " + std::to_string(f) + " entry " + std::to_string(e);
    return s ? "a member outside the groups" : "no member";
}

TEST(WorldGraphicRegistry, EveryBoundIdHasOneLoaderAndItsRowsStartWithTheBoundName) {
    // No id in two bindings.
    std::map<int32_t, int> bound;
    for (const WorldGraphicBinding& b : kWorldGraphicBindings)
        for (int32_t id = b.first; id <= b.last; ++id) EXPECT_TRUE(bound.emplace(id, b.loader).second) << "id " << id;
    EXPECT_EQ(bound.size(), size_t(kWorldGraphicBoundIds));
    EXPECT_EQ(kWorldGraphicBoundIds, 3081);

    // No loader given rows twice, and every loader's rows are the ones it runs.
    std::map<int, int32_t> rowsOf;
    for (const LoaderRowsList& list : AllRowLists())
        for (size_t i = 0; i < list.count; ++i) {
            const LoaderRows& l = list.loaders[i];
            const int index = BoundLoaderIndex(l.servedId);
            ASSERT_GE(index, 0) << "id " << l.servedId << " has rows but no binding";
            EXPECT_TRUE(rowsOf.emplace(index, l.servedId).second)
                << "ids " << rowsOf[index] << " and " << l.servedId << " give one loader two sets of rows";
            EXPECT_EQ(RowsOfLoader(index), &l) << "id " << l.servedId;
        }

    // Every bound id's loader has rows whose first name is the binding's first name, and runs the
    // loaders its binding names first.
    for (const auto& [id, index] : bound) {
        const LoaderRows* rows = RowsOfLoader(index);
        const WorldGraphicLoaderSpec& spec = kWorldGraphicLoaderSpecs[index];
        if (!rows && spec.kind == LoaderKind::Nothing) continue;  // an empty loader needs no rows
        if (!rows) {
            ADD_FAILURE() << "id " << id << ": loader " << index << " (\"" << FirstSpriteName(spec)
                          << "\") has no rows";
            continue;
        }
        const std::vector<std::string> names = LoadRowNames(rows->rows, rows->rowCount);
        EXPECT_EQ(names.empty() ? std::string() : names.front(), FirstSpriteName(spec)) << "id " << id;
        for (int k = 0; k < 2; ++k) {
            const int first = rows->runsFirst[k] >= 0 ? BoundLoaderIndex(rows->runsFirst[k]) : -1;
            EXPECT_EQ(first, spec.runs[k]) << "id " << id << " runs first";
        }
    }
}

TEST(WorldGraphicRegistry, NoEntryTakesTwoVariantsAndEachPoolEntryHasOneLoaderInVariantOne) {
    Global::GetInstance().SetViewSize(0, 0);
    LogCapture log;
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    LoadLog loads;
    std::map<const CV2Sprite*, std::set<int>> poolLoaders;
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i) {
        const size_t from = loads.loads.size();
        tiles.RunGraphicLoader(WorldGraphicLoaderAt(i));
        // Only the loads of the loader's own rows (the loaders it runs first count for themselves).
        const LoaderRows* rows = RowsOfLoader(i);
        const size_t own = rows ? LoadRowNames(rows->rows, rows->rowCount).size() : 0;
        for (size_t k = loads.loads.size() - std::min(own, loads.loads.size() - from); k < loads.loads.size(); ++k)
            poolLoaders[loads.loads[k].member].insert(i);
    }
    std::map<const CV2Sprite*, std::set<int>> variants;
    for (const LoadLog::Load& l : loads.loads) variants[l.member].insert(l.variant);
    for (const auto& [member, v] : variants)
        EXPECT_EQ(v.size(), 1u) << Where(tiles, member) << " (\"" << member->GetName() << "\") takes two variants";

    for (int32_t e = 0; e < Tileset::kObjectSprites; ++e) {
        const CV2Sprite* member = tiles.ObjectSprites().At(e);
        const auto it = poolLoaders.find(member);
        const size_t loaders = it == poolLoaders.end() ? 0 : it->second.size();
        if (kUnfilledPoolEntries.count(e)) {
            EXPECT_EQ(loaders, 0u) << "pool " << e;
            continue;
        }
        EXPECT_EQ(loaders, 1u) << "pool " << e << " (\"" << member->GetName() << "\")";
        if (loaders) {
            EXPECT_EQ(*variants[member].begin(), 1) << "pool " << e;
        }
    }
}

TEST(WorldGraphicRegistry, CaseIdsAreCountedAndEveryOtherIdTakesTheDefaultPath) {
    Global::GetInstance().SetViewSize(0, 0);
    LogCapture log;
    VisualObjectList objects;
    Tileset tiles(&objects);
    RegisterWorldGraphics(tiles);
    std::set<int32_t> expected;
    for (const auto& r : CaseRanges())
        for (int32_t id = r[0]; id <= r[1]; ++id) expected.insert(id);
    ASSERT_EQ(expected.size(), size_t(kCaseIds));
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id)
        EXPECT_EQ(tiles.DrawCases().Find(id) != nullptr, expected.count(id) == 1) << "id " << id;
    EXPECT_EQ(tiles.DrawCases().CaseCount(), kCaseIds);
    DrawLog draws;
    tiles.SetDrawObserver(&draws);
    // The one case without a loader is never reached.
    EXPECT_EQ(BoundLoaderIndex(kCaseWithoutLoader), -1);
    tiles.DrawGraphic(0, 0, kCaseWithoutLoader, nullptr, nullptr, nullptr);
    ASSERT_EQ(draws.drawn.size(), 1u);
    EXPECT_EQ(draws.drawn[0].sprite, nullptr) << "the placeholder";
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id) {
        if (tiles.DrawCases().Find(id)) continue;
        draws.drawn.clear();
        draws.wallSetIds.clear();
        tiles.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
        const bool placeholder = draws.drawn.size() == 1 && !draws.drawn[0].sprite;
        const bool wallSet = draws.drawn.empty() && draws.wallSetIds.size() == 1;
        EXPECT_TRUE(placeholder || wallSet) << "id " << id << " has no case but draws a sprite";
    }
}

// After an id's load step (its loader and second loader) on a fresh map view, every member its case
// can draw (every pick, cell, option and overlap mode) is loaded; the masks of the cliff doors wait
// for their own style's loader.
TEST(WorldGraphicRegistry, AfterAnIdsLoadStepEveryMemberItsCaseCanDrawIsLoaded) {
    Global::GetInstance().SetViewSize(0, 0);
    LogCapture log;
    size_t ids = 0;
    for (const auto& [steps, group] : IdsByLoadSteps({{1, Tileset::kGraphicIds - 1}})) {
        VisualObjectList objects;
        Tileset tiles(&objects);
        RegisterWorldGraphics(tiles);
        ASSERT_TRUE(tiles.LoadGraphic(group[0])) << "id " << group[0];
        for (int32_t id : group) {
            ++ids;
            const GraphicDrawCase* c = tiles.DrawCases().Find(id);
            for (const GraphicDrawStep& s : c->steps)
                for (const CV2Sprite* member : DrawableMembers(s)) {
                    if ((id == 15028 || id == 15029) && member == s.mask) continue;
                    EXPECT_TRUE(member && member->IsLoaded()) << "id " << id << ": " << Where(tiles, member);
                }
        }
    }
    EXPECT_EQ(ids, size_t(kCaseIds - 1)) << "every case id but one has a loader";
}

}  // namespace
