// The fixed tables of the skin catalogue: the entries and their counts, the sound names, the own
// skin by type, the set-up rows, and the worn-appearance mapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "catalogue/CreatureSkins.h"
#include "catalogue/SkinTable.h"
#include "tests/TestPaths.h"
#include "world/VRKObject.h"

using namespace skins;

namespace {

TEST(SkinTable, HoldsEveryIndexButTheGhostMaskWithItsKindsAndLoaders) {
    std::map<SkinKind, int> kinds;
    std::map<SkinLoader, int> loaders;
    for (int index = -1; index <= kSkinSlotCount; ++index) {
        const SkinEntry* e = FindSkinEntry(index);
        const bool expected = index >= 0 && index <= 311 && index != 277;
        ASSERT_EQ(e != nullptr, expected) << index;
        if (!e) continue;
        EXPECT_EQ(e->index, index);
        ++kinds[KindOf(e->loader)];
        ++loaders[e->loader];
        EXPECT_LE(e->soundCount, kMaxSkinSounds);
    }
    EXPECT_EQ(kinds[SkinKind::Sprite3D], 196);
    EXPECT_EQ(kinds[SkinKind::Spell], 114);
    EXPECT_EQ(kinds[SkinKind::Puppet], 1);
    EXPECT_EQ(loaders[SkinLoader::AttackSet], 143);
    EXPECT_EQ(loaders[SkinLoader::AttackSetFramePalettes], 7);
    EXPECT_EQ(loaders[SkinLoader::TwoAttackSet], 1);
    EXPECT_EQ(loaders[SkinLoader::WalkCorpseSet], 11);
    EXPECT_EQ(loaders[SkinLoader::UndirectedSet], 8);
    EXPECT_EQ(loaders[SkinLoader::WalkSet], 26);
    EXPECT_EQ(loaders[SkinLoader::Frames], 75);
    EXPECT_EQ(loaders[SkinLoader::FramesWithMask], 39);
    EXPECT_EQ(loaders[SkinLoader::None], 1);
}

TEST(SkinTable, EntriesThatDifferOnlyInColourVariant) {
    for (int index = 128; index <= 134; ++index) {
        EXPECT_STREQ(FindSkinEntry(index)->baseName, "Demon");
        EXPECT_EQ(FindSkinEntry(index)->variant, index - 126);
    }
    EXPECT_EQ(FindSkinEntry(174)->variant, 12);
    EXPECT_STREQ(FindSkinEntry(174)->baseName, "64kSpellMeteor-");
    EXPECT_EQ(FindSkinEntry(87)->variant, 0);  // the only variant 0
    EXPECT_EQ(FindSkinEntry(0)->mode, 1);      // the only mode 1
    EXPECT_STREQ(FindSkinEntry(276)->companionName, "KWS_Ghost01Mask");
    EXPECT_STREQ(FindSkinEntry(252)->maskName, "BlueBallPartMask-");
    for (int index : {151, 207, 231, 232, 233, 275, 281, 289}) EXPECT_EQ(FindSkinEntry(index)->soundCount, 0) << index;
}

TEST(SkinTable, SoundNamesCoverTheIdsTheSkinsTake) {
    EXPECT_STREQ(CreatureSoundName(2), "Curse");
    EXPECT_STREQ(CreatureSoundName(13), "Whooshm 1");
    EXPECT_STREQ(CreatureSoundName(100), "Pegase Dying");
    EXPECT_STREQ(CreatureSoundName(129), "Ghost Attacked");
    for (uint16_t id : {0, 1, 6, 17, 110, 130, 249, 65535}) EXPECT_EQ(CreatureSoundName(id), nullptr) << id;
    int healing = 0;
    for (int index = 0; index < kSkinSlotCount; ++index)
        if (const SkinEntry* e = FindSkinEntry(index)) {
            for (int k = 0; k < e->soundCount; ++k) {
                EXPECT_NE(CreatureSoundName(e->sounds[k]), nullptr) << index;
                if (e->sounds[k] == 112) ++healing;
            }
        }
    EXPECT_EQ(healing, 56);  // "Healing" serves 56 skins
}

TEST(OwnSkinTable, MapsTheListedTypesAndEverythingElseToZero) {
    const std::pair<int, int> cases[] = {
        {20069, 124}, {20070, 123}, {20139, 243}, {20140, 241}, {20141, 242}, {10011, 71}, {10012, 71}, {20015, 71},
        {20034, 65},  {20035, 66},  {20030, 67},  {20045, 77},  {20046, 86},  {10005, 13}, {10010, 23}, {20096, 151},
        {20148, 276}, {20160, 309}, {20900, 231}, {20902, 233}, {0, 0},       {3000, 0},   {10013, 0},  {15000, 0},
        {20161, 0},   {20903, 0},   {10004, 0},   {20899, 0},   {-1, 0},      {65536, 0},  {30001, 0}};
    for (auto [type, skin] : cases) EXPECT_EQ(SkinIndexOfType(type), skin) << type;

    size_t count = 0;
    const TypeSkin* rows = TypeSkins(&count);
    std::set<int> skinsUsed;
    std::map<int, int> typesPerSkin;
    for (size_t i = 0; i < count; ++i) {
        skinsUsed.insert(rows[i].skin);
        ++typesPerSkin[rows[i].skin];
        EXPECT_NE(FindSkinEntry(rows[i].skin), nullptr) << rows[i].type;
    }
    EXPECT_EQ(count, 171u);
    EXPECT_EQ(skinsUsed.size(), 169u);
    for (auto [skin, n] : typesPerSkin) EXPECT_EQ(n, skin == 71 ? 3 : 1) << skin;
}

TEST(SetupTable, RowCountsAndTheRangeDefault) {
    EXPECT_EQ(UnitSetupRowCount(), 81u);
    EXPECT_EQ(EffectSetupRowCount(), 26u);
    for (int type = 20002; type <= 20160; ++type) EXPECT_NE(FindUnitSetup(type), nullptr) << type;
    EXPECT_EQ(FindUnitSetup(20000), nullptr);
    EXPECT_EQ(FindUnitSetup(20161), nullptr);
    EXPECT_EQ(FindUnitSetup(15000), nullptr);
    EXPECT_EQ(FindEffectSetup(30000), nullptr);
    EXPECT_EQ(FindEffectSetup(30409), nullptr);
    EXPECT_EQ(FindEffectSetup(30408)->sound, 112);
    EXPECT_EQ(FindEffectSetup(30311)->sound, 125);
    EXPECT_EQ(FindEffectSetup(30041)->kind, EffectSetupKind::Unchanged);
    EXPECT_EQ(FindEffectSetup(30306)->kind, EffectSetupKind::ClearOnly);
    // The types that leave the label offset to the caller.
    for (int type : {20002, 20003, 20007, 20014, 20015, 20021, 20023, 20027, 20125})
        EXPECT_FALSE(FindUnitSetup(type)->setsLabel) << type;
}

TEST(SetupTable, GeneratedDataMatchesTheTextTables) {
    const std::string python = morvane_test::PythonProgram();
    if (python.empty()) GTEST_SKIP() << "no python3";
    const std::string command =
        python + " " + morvane_test::SourceDir() + "/tools/skins/make_skin_tables.py --check > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// ---- worn appearance ----

std::array<uint8_t, 32> Dress(uint16_t type, std::array<uint16_t, 9> ids) {
    std::array<uint8_t, 32> record{};
    ApplyWornAppearance(record, type, ids);
    return record;
}

// ids: body, feet, hands, head, legs, weapon, second, cape, hair
TEST(WornAppearance, NothingWornLeavesEveryLayerBare) { EXPECT_EQ(Dress(10011, {}), (std::array<uint8_t, 32>{})); }

TEST(WornAppearance, HairKeepsItsLowByte) {
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 0, 0, 0, 0x1FE})[15], 0xFE);
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 0, 0, 0, 256})[15], 0);
}

TEST(WornAppearance, MasksLeaveTheHelmetLayer) {
    const std::pair<uint16_t, uint8_t> masks[] = {{565, 64}, {685, 72}, {873, 73}};
    for (auto [id, index] : masks) {
        const auto r = Dress(10011, {0, 0, 0, id, 0, 0, 0, 0, 0});
        EXPECT_EQ(r[17], index);
        EXPECT_EQ(r[11], 0);
        EXPECT_EQ(r[5], 0);
    }
    const auto helmet = Dress(10011, {0, 0, 0, 184, 0, 0, 0, 0, 0});
    EXPECT_EQ(helmet[11], 1);
    EXPECT_EQ(helmet[5], 1);
}

TEST(WornAppearance, WeaponIndexes) {
    const std::pair<uint16_t, uint8_t> weapons[] = {{1, 4},    {7, 1},    {119, 11},  {120, 11},  {448, 17},
                                                    {449, 16}, {686, 36}, {762, 112}, {782, 119}, {1607, 153}};
    for (auto [id, index] : weapons) EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, id, 0, 0, 0})[8], index) << id;
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 999, 0, 0, 0})[8], 0);
    // Second-hand weapons share the weapon index space; 1608-1611 replace the weapon layer.
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 0, 707, 0, 0})[18], 57);
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 0, 789, 0, 0})[18], 126);
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 0, 0, 242, 0, 0})[9], 2);
    const auto both = Dress(10011, {0, 0, 0, 0, 0, 1, 1609, 0, 0});
    EXPECT_EQ(both[8], 155);
}

TEST(WornAppearance, ArmourSetsShareTheirIndexAcrossPositions) {
    for (int k = 0; k < 8; ++k) {
        const uint16_t b = uint16_t(597 + 6 * k);
        const auto r = Dress(10012, {b, uint16_t(600 + 6 * k), uint16_t(598 + 6 * k), uint16_t(602 + 6 * k),
                                     uint16_t(601 + 6 * k), 0, 0, 0, 0});
        const uint8_t index = uint8_t(40 + k);
        for (int layer : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}) EXPECT_EQ(r[size_t(layer)], index) << k << " " << layer;
        EXPECT_EQ(Dress(10012, {uint16_t(599 + 6 * k), 0, 0, 0, 0, 0, 0, 0, 0})[4], index);
    }
}

TEST(WornAppearance, BodyExtraLayersDependOnTheType) {
    const auto male = Dress(10011, {424, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int layer : {1, 2, 3, 4, 7, 10, 13, 14}) EXPECT_EQ(male[size_t(layer)], 13) << layer;
    EXPECT_EQ(male[16], 0);
    const auto female = Dress(10012, {424, 213, 0, 0, 187, 0, 0, 0, 0});
    for (int layer : {1, 4, 7, 13}) EXPECT_EQ(female[size_t(layer)], 13) << layer;
    EXPECT_EQ(female[2], 1);  // the feet and legs ids keep their layers
    EXPECT_EQ(female[3], 1);
    EXPECT_EQ(female[10], 1);
    EXPECT_EQ(female[14], 0);
    // A robe replaces what the feet and legs wrote, on every type.
    const auto robe = Dress(10012, {586, 213, 0, 0, 187, 0, 0, 0, 0});
    for (int layer : {1, 2, 3, 4, 7, 10}) EXPECT_EQ(robe[size_t(layer)], 29) << layer;
    const auto long_robe = Dress(10011, {673, 0, 0, 0, 284, 0, 0, 0, 0});
    EXPECT_EQ(long_robe[16], 63);
    EXPECT_EQ(Dress(10011, {0, 0, 0, 0, 284, 0, 0, 0, 0})[16], 9);
}

TEST(WornAppearance, TheCatalogueWritesTheObjectsRecord) {
    CreatureSkins skins;
    VRKObject o;
    o.m_type = 10011;
    o.m_layerSprites[20] = 7;  // not cleared here: callers clear the record
    skins.SetAppearance(o, {424, 0, 0, 0, 0, 1, 0, 287, 3});
    EXPECT_EQ(o.m_layerSprites[14], 13);
    EXPECT_EQ(o.m_layerSprites[8], 4);
    EXPECT_EQ(o.m_layerSprites[12], 11);
    EXPECT_EQ(o.m_layerSprites[15], 3);
    EXPECT_EQ(o.m_layerSprites[20], 7);
}

}  // namespace
