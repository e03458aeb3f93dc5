// The outdoor decor loaders (which entries of which groups they fill, with which names and palette
// variants, load by load) and their draw cases (which member a cell draws, where, mirrored or not,
// in and out of overlap masks, with animated decors on and off), on a generated database that holds
// every name these loaders ask for, with the palettes of the second colourings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/OpenLandGroups.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Sprite.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/GraphicTestSupport.h"
#include "tools/GeneratedSprites.h"
#include "tests/catalogue/DemoPieceSupport.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// The ranges of ids whose cases the outdoor decor gives.
const std::vector<std::array<int32_t, 2>>& DecorRanges() {
    static const std::vector<std::array<int32_t, 2>> ranges = {
        {3021, 3022}, {3034, 3036}, {3042, 3044}, {3122, 3129}, {3164, 3183}, {3278, 3285},   {3400, 3400},
        {3824, 3834}, {4008, 4009}, {4183, 4196}, {4224, 4224}, {4247, 4268}, {4301, 4370},   {4496, 4541},
        {4600, 4603}, {4900, 4928}, {5000, 5021}, {5082, 5167}, {5201, 5237}, {10000, 10035},
    };
    return ranges;
}

std::vector<std::string> DecorNames() {
    std::set<std::string> names;
    Tileset probe;
    RegisterWorldGraphics(probe);
    for (const auto& r : DecorRanges())
        for (int32_t id = r[0]; id <= r[1]; ++id)
            for (Tileset::GraphicLoader l : {probe.GetGraphicLoader(id), probe.GetSecondLoader(id)})
                if (const LoaderRows* rows = RowsOfLoader(WorldGraphicLoaderIndex(l)))
                    for (const std::string& n : LoadRowNames(rows->rows, rows->rowCount)) names.insert(n);
    return {names.begin(), names.end()};
}

std::unique_ptr<spritewriter::GeneratedSpriteDatabase> MakeDecorDatabase() {
    std::vector<spritewriter::SpriteSpec> sprites;
    for (const std::string& n : DecorNames()) sprites.push_back(spritewriter::FigureFrame(n, 4, 2));
    std::vector<spritewriter::PaletteSpec> palettes;
    for (const char* p : {"Bright1", "KWS_Arbre", "KWS_Arbre2", "KWS_Sapin", "KWS_Sapin2", "KWS_Buisson",
                          "KWS_Buisson2", "KWS_HighGrassN", "KWS_HighGrassN2"})
        palettes.push_back(spritewriter::VariedPalette(p));
    return std::make_unique<spritewriter::GeneratedSpriteDatabase>(palettes, sprites);
}
using DecorSprites = GeneratedSpritesSuite<MakeDecorDatabase>;
using OutdoorDecorSweep = DecorSprites;

// Keeps the animated-decor option of the test run.
class AnimatedDecors {
public:
    AnimatedDecors() : before_(CharacterOptions::Instance().GetAnimatedDecors()) {}
    ~AnimatedDecors() { Set(before_); }
    void Set(bool on) { CharacterOptions::Instance().SetAnimatedDecors(on ? 1 : 0); }

private:
    bool before_;
};

class OutdoorDecor : public DecorSprites {
protected:
    OutdoorDecor() : tiles_(&objects_) {
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles_);
        tiles_.SetDrawObserver(&draws_);
        decors_.Set(false);
    }
    CV2Sprite* At(int16_t family, int32_t entry) { return GroupEntry(tiles_, SpriteGroupKind::Family, family, entry); }
    CV2Sprite* Pool(int32_t entry) { return tiles_.ObjectSprites().At(entry); }
    CV2Sprite* Tree(int32_t entry) { return tiles_.TreeSprites().At(entry); }
    // Every cell takes the variant-table number v.
    void AllCellsTake(int v) { tiles_.Variants().Reseed(v, v + 1, 1, 0); }
    // The draws of id at the cell (40, 40), placed at (x, y).
    std::vector<Drawn> DrawAt(int32_t id, uint8_t overlap = 0, int32_t x = 100, int32_t y = 200) {
        tiles_.m_drawCellX = 40;
        tiles_.m_drawCellY = 40;
        draws_.drawn.clear();
        const RECT clip{1, 2, 640, 480};
        tiles_.DrawGraphic(x, y, id, overlap ? &clip : nullptr, nullptr, nullptr, overlap, 9);
        return draws_.drawn;
    }
    Drawn OneDraw(int32_t id) {
        const std::vector<Drawn> d = DrawAt(id);
        EXPECT_EQ(d.size(), 1u) << id;
        return d.empty() ? Drawn{nullptr, 0, 0, 0, nullptr} : d[0];
    }

    LogCapture log_;
    AnimatedDecors decors_;
    VisualObjectList objects_;
    Tileset tiles_;
    DrawLog draws_;
};

// ---- Load tables ----

// Each loader's loads, in order: the group, the first entry, the names and the variant of each run.
struct OutdoorLoads {
    int16_t family;  // -1: the object pool, -2: the tree group
    int32_t entry;
    std::vector<std::string> names;
    int variant = 1;
};

std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back(prefix + (n < 10 ? "0" : "") + std::to_string(n));
    return out;
}

TEST_F(OutdoorDecor, LoadersFillTheirEntriesInOrderWithTheirNamesAndVariants) {
    const int16_t ponds = OpenLandFamily(kKWSRoulotteRobeGroup);
    struct Case {
        int32_t id;
        std::vector<OutdoorLoads> runs;
    };
    const std::vector<Case> cases = {
        {3285, {{-1, 61, {"Fountaine20000"}}}},
        {3400, {{kFountaineBloodFamily, 0, {"FountaineBlood20000"}}}},
        {3826, {{kSapinNoelBasedFamily, 0, {"SapinNoelBased"}}}},
        {3830, {{kPodCerberusAnimFamily, 0, {"PodCerberusAnim-a"}}}},
        {3833,
         {{kForgeTypeAFamily, 0, {"ForgeTypeA0-00", "ForgeTypeA0Inv-00", "ForgeTypeA1-00", "ForgeTypeA1Inv-00"}}}},
        {3168, {{-2, 0, {"SmallTree4", "SmallTree3", "SmallTree2", "SmallTree1"}}}},
        {3171, {{-2, 7, {"OakTree2", "OakTree1"}}, {-2, 15, {"LargeBasedLowLeafedTree1"}}}},
        {3172, {{-2, 9, {"NearlyLeafLessTree1", "MultiTrunkTree2"}}}},
        {3174, {{-2, 14, {"LargePine1"}}, {-2, 28, {"HighPine1"}}}},
        {3179, {{-2, 11, {"MultiTrunkTree1"}}, {-2, 21, {"Bush2", "Bush1"}}}},
        {3180, {{-2, 24, {"Fougere1", "Fougere2", "PlantModel1", "SmallRockPack1"}}}},
        {3183, {{-2, 33, {"DarkTree1", "DarkTree2", "DarkTree3", "DarkTree4", "DarkTree5", "DarkTree6"}}}},
        {4196, {{-1, 230, Numbered("V2_Flower", 1, 7)}}},
        {4224, {{-1, 239, {"Cedre_Nain"}}}},
        {4328,
         {{kKWSArbreFamily, 0, Numbered("KWS_ArbreO", 1, 8)},
          {kKWSArbreFamily, 8, Numbered("KWS_ArbreO", 1, 8), 2},
          {kKWSArbreFamily, 16, {"KWS_Sapin01", "KWS_Sapin02"}},
          {kKWSArbreFamily, 18, {"KWS_Sapin01", "KWS_Sapin02"}, 2},
          {kKWSArbreFamily, 20, Numbered("KWS_DArbreO", 1, 8)}}},
        {4341,
         {{kKWSBuissonFamily, 0, Numbered("KWS_Buisson", 1, 6)},
          {kKWSBuissonFamily, 6, Numbered("KWS_Buisson", 1, 6), 2}}},
        {4361, {{kClotureFamily, 0, {"ClotureLR", "ClotureTB", "ClotureTLRB", "ClotureBLTR"}}}},
        {4539,
         {{kKWSTableFamily,
           0,
           {"KWS_Table01V",           "KWS_Table01O",           "KWS_Table01Briser", "KWS_Table01BriserO",
            "KWS_TableNape01V",       "KWS_TableNape01O",       "KWS_Table02V",      "KWS_Table02O",
            "KWS_Table02BriserV",     "KWS_Table02BriserO",     "KWS_TableNape02V",  "KWS_TableNape02O",
            "KWS_TableNape02BriserV", "KWS_TableNape02BriserO", "KWS_BureauV",       "KWS_BureauO",
            "KWS_BureauBriserV",      "KWS_BureauBriserO",      "KWS_BureauNapeV",   "KWS_BureauNapeO",
            "KWS_BureauNapeBriserV",  "KWS_BureauNapeBriserO"}}}},
        {4603, {{kKWSBancFamily, 0, {"KWS_Banc01F", "KWS_Banc01B"}}}},
        {4905, {{kColonneFamily, 0, {"Colonne01"}}, {kColonneFamily, 1, Numbered("Colonne01_scrap", 1, 8)}}},
        {4910, {{kTavroStatusFamily, 0, {"TavroStatus01", "TavroStatus01_F"}}}},
        {4920,
         {{kBibliothequeFamily, 0, {"Bibliotheque01_OK"}},
          {kBibliothequeFamily, 1, Numbered("Bibliotheque01_Scrap", 1, 3)}}},
        {4922, {{kNewBarLeftBFamily, 0, {"NewBarLeftB"}}}},
        {4924, {{kNewBarLeftTFamily, 0, {"NewBarLeftT"}}}},
        {4927, {{kKWNewBarFamily, 2, {"KWNewBar03"}}}},
        {10021,
         {{kBoatFamily,
           0,
           {"BoatBack00", "BoatBack10", "BoatBack20", "BoatBack01", "BoatBack11", "BoatBack21", "BoatBack02",
            "BoatBack12", "BoatBack22", "BoatMat01", "BoatMat02", "BoatFilet01", "BoatFilet02", "BateauEmbarqueTmp"}}}},
        {5009, {{ponds, 1, {"KWS_RoulotteRobe"}}}},
        {5011, {{ponds, 2, {"KWS_Potage01"}}}},
        {5021, {{kKWSRocheFamily, 0, {"KWS_Roche01", "KWS_Roche02", "KWS_Roche03", "KWS_NRoche01", "KWS_NRoche02"}}}},
        {5119,
         {{kKWSMontagneFamily, 0, Numbered("KWSMontagne", 1, 8)},
          {kKWSMontagneFamily, 8, {"MontagneEntreeL", "MontagneEntreeR"}}}},
        {5135, {{kINAnvilFamily, 1, {"IN_ArmorPoteau"}}}},
        {5141, {{kCerberusPodBrookenFamily, 0, Numbered("CerberusPodBrooken", 1, 3)}}},
        {5161,
         {{kDeathTreeFamily,
           0,
           {"DeathTree", "DeathTreeBurn", "DragonDeathBlack", "DragonDeathBlue", "DragonDeathGray", "DragonDeathGreen",
            "DragonDeathOrange", "DragonDeathRed", "DragonDeathWhite", "DragonDeathYellow"}}}},
        {5165, {{kKWSCerberusCFamily, 0, {"KWS_CerberusC-p", "KWS_SCerberusC-p"}}}},
        {5167, {{kNewCryptFamily, 1, {"NewCrypt01R"}}}},
        {5213,
         {{kKWSHighGrassNFamily1, 0, Numbered("KWS_HighGrassN", 1, 12)},
          {kKWSHighGrassNFamily2, 0, Numbered("KWS_HighGrassN", 1, 12), 2}}},
        {5230, {{kKWSGlimFamily, 0, Numbered("KWS_Glim", 1, 13)}}},
    };
    for (const Case& c : cases) {
        Tileset fresh;
        RegisterWorldGraphics(fresh);
        LoadLog log;
        ASSERT_TRUE(fresh.LoadGraphic(c.id)) << c.id;
        size_t k = 0;
        for (const OutdoorLoads& run : c.runs)
            for (size_t n = 0; n < run.names.size(); ++n, ++k) {
                ASSERT_LT(k, log.loads.size()) << c.id;
                const int32_t entry = run.entry + int32_t(n);
                const CV2Sprite* member = run.family == -1 ? fresh.ObjectSprites().At(entry)
                                          : run.family == -2
                                              ? fresh.TreeSprites().At(entry)
                                              : GroupEntry(fresh, SpriteGroupKind::Family, run.family, entry);
                EXPECT_EQ(log.loads[k].member, member) << c.id << " load " << k;
                EXPECT_EQ(log.loads[k].name, run.names[n]) << c.id << " load " << k;
                EXPECT_EQ(log.loads[k].variant, run.variant) << c.id << " load " << k;
                EXPECT_TRUE(log.loads[k].fetched) << c.id << " " << run.names[n];
            }
        EXPECT_EQ(log.loads.size(), k) << c.id << " loads nothing else";
    }
}

TEST_F(OutdoorDecor, ALoaderFillsItsWholeRowOnceAndOtherLoadersLeaveItsEntriesAlone) {
    // The first draw of one grass id fills all three; the other two run the same loader again.
    DrawAt(3828);
    for (int e = 0; e < 3; ++e) EXPECT_TRUE(At(kTAnimGrassFamily, e)->IsLoaded()) << e;
    {
        LoadLog log;
        DrawAt(3827);
        DrawAt(3829);
        EXPECT_EQ(log.Fetched(), 0u);
    }
    // The two mills have loaders of their own.
    DrawAt(3824);
    EXPECT_EQ(At(kMoulinFamily, 0)->GetName(), "MoulinD-0024");
    EXPECT_FALSE(At(kMoulinFamily, 1)->IsLoaded());
    // 3177 first fills the leafless pair and the dead tree; 3170 then fetches nothing new.
    DrawAt(3177);
    EXPECT_EQ(Tree(12)->GetName(), "LeafLessTree2");
    EXPECT_EQ(Tree(13)->GetName(), "LeafLessTree1");
    EXPECT_EQ(Tree(18)->GetName(), "DeadTree1");
    {
        LoadLog log;
        DrawAt(3170);
        EXPECT_EQ(log.loads.size(), 2u);
        EXPECT_EQ(log.Fetched(), 0u);
    }
    // Trees of two loaders: one drawn, the other's entry stays empty; the dead forest trees are
    // another loader's.
    DrawAt(3169);
    EXPECT_FALSE(Tree(17)->IsLoaded());
    for (int32_t id = 3168; id <= 3183; ++id) DrawAt(id);
    for (int e = 0; e <= 38; ++e) EXPECT_TRUE(Tree(e)->IsLoaded()) << e;
    for (int e = 39; e <= 42; ++e) EXPECT_FALSE(Tree(e)->IsLoaded()) << e;
    // Flowers stop before the castle-bridge entries; the cedar has its own loader.
    DrawAt(4190);
    EXPECT_FALSE(Pool(237)->IsLoaded());
    EXPECT_FALSE(Pool(238)->IsLoaded());
    EXPECT_FALSE(Pool(239)->IsLoaded());
    // The caravan and the pot leave the pond's entry alone; the bar pieces load one each.
    DrawAt(5008);
    DrawAt(5010);
    EXPECT_FALSE(OpenLandEntry(tiles_, kKWSRoulotteRobeGroup, 0)->IsLoaded());
    DrawAt(4925);
    EXPECT_TRUE(At(kKWNewBarFamily, 0)->IsLoaded());
    for (int e = 1; e < 4; ++e) EXPECT_FALSE(At(kKWNewBarFamily, e)->IsLoaded()) << e;
    // Ids between the boat's are not the boat loader's.
    EXPECT_NE(tiles_.GetGraphicLoader(10018), tiles_.GetGraphicLoader(10017));
    EXPECT_EQ(tiles_.GetGraphicLoader(10020), tiles_.GetGraphicLoader(5000));
}

TEST_F(OutdoorDecor, SecondColouringsAreMembersOfTheirOwnWithTheSecondPalette) {
    DrawAt(4301);
    DrawAt(4341);
    DrawAt(5201);
    struct Pair {
        CV2Sprite* first;
        CV2Sprite* second;
    };
    std::vector<Pair> pairs;
    for (int k = 0; k < 8; ++k) pairs.push_back({At(kKWSArbreFamily, k), At(kKWSArbreFamily, k + 8)});
    for (int k = 16; k < 18; ++k) pairs.push_back({At(kKWSArbreFamily, k), At(kKWSArbreFamily, k + 2)});
    for (int k = 0; k < 6; ++k) pairs.push_back({At(kKWSBuissonFamily, k), At(kKWSBuissonFamily, k + 6)});
    for (int k = 0; k < 12; ++k) pairs.push_back({At(kKWSHighGrassNFamily1, k), At(kKWSHighGrassNFamily2, k)});
    const CV2PalManager& palettes = *Database().palettes;
    for (const Pair& p : pairs) {
        ASSERT_EQ(p.first->GetName(), p.second->GetName());
        EXPECT_NE(p.first, p.second);
        EXPECT_EQ(p.first->GetPalette(), palettes.FindPalette(p.first->GetName(), 1)) << p.first->GetName();
        EXPECT_EQ(p.second->GetPalette(), palettes.FindPalette(p.first->GetName(), 2)) << p.first->GetName();
        EXPECT_NE(p.first->GetPalette(), p.second->GetPalette()) << p.first->GetName();
    }
    // The further trees have no second colouring.
    EXPECT_EQ(At(kKWSArbreFamily, 27)->GetName(), "KWS_DArbreO08");
}

// ---- Draw cases ----

TEST_F(OutdoorDecor, TreesRocksAndTombsPickByTheCellsVariantNumber) {
    struct Case {
        int v;
        int32_t id;
        const char* name;
        uint8_t mirror;
    };
    const Case cases[] = {
        {1, 3168, "SmallTree4", 0},
        {4, 3168, "SmallTree1", 0},
        {6, 3168, "SmallTree3", 0},
        {11, 3168, "SmallTree2", 0},
        {4, 3128, "64kDeadForestTree2", 0},
        {5, 3128, "64kDeadForestTree3", 0},
        {9, 3128, "64kDeadForestTree4", 0},
        {2, 3129, "64kDeadForestTree1", 0},
        {4, 3171, "OakTree2", 0},
        {8, 3171, "OakTree1", 0},
        {11, 3171, "LargeBasedLowLeafedTree1", 0},
        {1, 3177, "DeadTree1", 0},
        {5, 3177, "LeafLessTree2", 0},
        {9, 3177, "LeafLessTree1", 0},
        {4, 3179, "MultiTrunkTree1", 0},
        {5, 3179, "Bush2", 0},
        {11, 3179, "Bush1", 0},
        {6, 3172, "MultiTrunkTree2", 0},
        {7, 3172, "NearlyLeafLessTree1", 0},
        {6, 3173, "PalmTree2", 0},
        {7, 3173, "PalmTree1", 0},
        {1, 3174, "LargePine1", 0},
        {11, 3174, "HighPine1", 0},
        {3, 3175, "CityTree2", 0},
        {10, 3175, "CityTree1", 0},
        {3, 3180, "SmallRockPack1", 0},
        {4, 3180, "Fougere1", 0},
        {9, 3180, "Fougere2", 0},
        {10, 3180, "PlantModel1", 0},
        {3, 3181, "Cactus1", 0},
        {6, 3181, "Cactus2", 0},
        {7, 3181, "HighCactus1", 0},
        {11, 3181, "HighCactus2", 0},
        {4, 3170, "LeafLessTree2", 0},
        {9, 3170, "LeafLessTree2", 0},
        {5, 3170, "LeafLessTree1", 0},
        {11, 3170, "LeafLessTree1", 0},
        {2, 3183, "DarkTree1", 0},
        {3, 3183, "DarkTree5", 0},
        {6, 3183, "DarkTree5", 0},
        {5, 3183, "DarkTree2", 0},
        {7, 3183, "DarkTree3", 0},
        {9, 3183, "DarkTree6", 0},
        {10, 3183, "DarkTree4", 0},
        {11, 3183, "DarkTree4", 0},
        {4, 3043, "SmallTreeInBowl", 1},
        {5, 3043, "SmallTreeInBowl", 0},
        {10, 3043, "SmallTreeInBowl", 1},
        {11, 3043, "SmallTreeInBowl", 0},
        {5, 3169, "HighTree2", 0},
        {5, 3176, "AppleTree1", 0},
        {5, 3178, "PinkTree1", 0},
        {5, 3182, "HighTree1", 0},
        // Rocks and other objects plain for 1 to 6, mirrored for 7 and above.
        {6, 3034, "Roche 1", 0},
        {7, 3034, "Roche 1", 1},
        {1, 3042, "Obelisk 1", 0},
        {11, 3122, "Fontaine", 1},
        {7, 3125, "Small Rock", 1},
        {6, 3126, "Medium Rock", 0},
        {8, 3280, "Well", 1},
        {2, 3281, "TownBoard 1", 0},
        // Tombs: 3021 plain, 3022 mirrored.
        {3, 3021, "Tomb Carrer", 0},
        {4, 3021, "Tomb Hemisphere", 0},
        {11, 3021, "Tomb Plaque", 0},
        {3, 3022, "Tomb Carrer", 1},
        {4, 3022, "Tomb Hemisphere", 1},
        {8, 3022, "Tomb Croix", 1},
        {11, 3022, "Tomb Plaque", 1},
        // Fixed objects.
        {1, 3035, "Menhir de Roche", 0},
        {1, 3036, "Menhir Noir", 0},
        {9, 3044, "Stone2H", 1},
        {9, 3123, "WoodPile", 0},
        {9, 3124, "Motte Terre", 0},
        {9, 3164, "Boulder", 0},
        {1, 3165, "Boulder", 1},
        {1, 3278, "Autel", 1},
        {1, 3279, "Autel", 0},
        {1, 3284, "Ble", 0},
    };
    for (const Case& c : cases) {
        AllCellsTake(c.v);
        const Drawn d = OneDraw(c.id);
        EXPECT_EQ(d.Name(), c.name) << c.id << " at v " << c.v;
        EXPECT_EQ(std::tuple(d.x, d.y, d.mirror), std::tuple(100, 200, c.mirror)) << c.id << " at v " << c.v;
    }
    // 12 (never yielded) still picks within 1 to 12; 13 and 0 draw nothing.
    AllCellsTake(12);
    EXPECT_EQ(OneDraw(3183).Name(), "DarkTree6");
    EXPECT_EQ(OneDraw(3168).Name(), "SmallTree1");
    for (int v : {0, 13}) {
        AllCellsTake(v);
        for (int32_t id : {3168, 3183, 3021, 3022, 3034, 3043, 3128, 3180})
            EXPECT_TRUE(DrawAt(id).empty()) << id << " at v " << v;
        EXPECT_EQ(DrawAt(3169).size(), 1u) << "a fixed tree draws whatever the number";
    }
}

TEST_F(OutdoorDecor, AnimatedDecorsDrawTheStillOnlyWhileOffAndRecordTheirAnimationInOverlapMasks) {
    struct Decor {
        int32_t id;
        const char* still;
        int32_t animation;
    };
    const Decor decors[] = {
        {3285, "Fountaine20000", 2000},    {3400, "FountaineBlood20000", 2248}, {3824, "MoulinD-0024", 2025},
        {3825, "MoulinG-0024", 2040},      {3826, "SapinNoelBased", 2055},      {3827, "TAnimGrass01-a", 2139},
        {3828, "TAnimGrass02-a", 2156},    {3829, "TAnimGrass03-a", 2173},      {3830, "PodCerberusAnim-a", 2192},
        {3831, "ForgeTypeA0-00", 2269},    {3832, "ForgeTypeA0Inv-00", 2277},   {3833, "ForgeTypeA1-00", 2285},
        {3834, "ForgeTypeA1Inv-00", 2293},
    };
    for (const Decor& d : decors) {
        // On first: the loader runs all the same.
        objects_.ForgetOverlap(-1);
        decors_.Set(true);
        EXPECT_TRUE(DrawAt(d.id, 0).empty()) << d.id;
        EXPECT_TRUE(tiles_.IsGraphicLoaded(d.id)) << d.id;
        EXPECT_EQ(objects_.FindOverlap(9), nullptr) << d.id << " records only in overlap mode";
        EXPECT_TRUE(DrawAt(d.id, 1, -10, 0x12345).empty()) << d.id;
        const OverlapAnimation* record = objects_.FindOverlap(9);
        ASSERT_NE(record, nullptr) << d.id;
        EXPECT_EQ(record->baseId, d.animation) << d.id;
        EXPECT_EQ(record->x, -10) << "signed low 16 bits";
        EXPECT_EQ(record->y, 0x2345);
        int32_t clip[4];
        std::memcpy(clip, record->drawBlock.data(), sizeof clip);
        EXPECT_EQ(std::tuple(clip[0], clip[1], clip[2], clip[3]), std::tuple(1, 2, 640, 480));
        // Off: the still, in and out of overlap masks.
        decors_.Set(false);
        for (uint8_t overlap : {0, 1}) {
            const std::vector<Drawn> drawn = DrawAt(d.id, overlap);
            ASSERT_EQ(drawn.size(), 1u) << d.id;
            EXPECT_EQ(drawn[0].Name(), d.still) << d.id;
            EXPECT_EQ(std::tuple(drawn[0].x, drawn[0].y, drawn[0].mirror), std::tuple(100, 200, 0)) << d.id;
        }
    }
    // A second record for one object replaces the first.
    decors_.Set(true);
    DrawAt(3400, 1);
    DrawAt(3831, 1, 5, 6);
    const OverlapAnimation* record = objects_.FindOverlap(9);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::tuple(record->baseId, record->x, record->y), std::tuple(2269, 5, 6));
    // The grass stills share a loader; the fir base is its own.
    EXPECT_TRUE(At(kTAnimGrassFamily, 0)->IsLoaded());
    // The world objects draw the fir's base from the map view's own entry.
    EXPECT_EQ(tiles_.FirBase(), At(kSapinNoelBasedFamily, 0));
    EXPECT_EQ(Pool(61)->GetName(), "Fountaine20000");
}

TEST_F(OutdoorDecor, PiecesDrawTheirMemberWhereAndAsTheyShould) {
    const int16_t ponds = OpenLandFamily(kKWSRoulotteRobeGroup);
    struct Case {
        int32_t id;
        const char* name;
        int32_t x;
        uint8_t mirror;
        int16_t family = 0;  // with `entry`: the member drawn (0: not checked)
        int32_t entry = 0;
    };
    const Case cases[] = {
        {4301, "KWS_ArbreO01", 100, 0, kKWSArbreFamily, 0},
        {4309, "KWS_ArbreO01", 100, 0, kKWSArbreFamily, 8},
        {4316, "KWS_ArbreO08", 100, 0, kKWSArbreFamily, 15},
        {4318, "KWS_Sapin02", 100, 0, kKWSArbreFamily, 17},
        {4319, "KWS_Sapin01", 100, 0, kKWSArbreFamily, 18},
        {4328, "KWS_DArbreO08", 100, 0, kKWSArbreFamily, 27},
        {4341, "KWS_Buisson01", 100, 0, kKWSBuissonFamily, 0},
        {4352, "KWS_Buisson06", 100, 0, kKWSBuissonFamily, 11},
        {4358, "ClotureLR", 100, 0},
        {4361, "ClotureBLTR", 100, 0},
        {4496, "KWS_Table01V", 100, 0, kKWSTableFamily, 0},
        {4518, "KWS_Table01V", 100, 1, kKWSTableFamily, 0},
        {4498, "KWS_Table01Briser", 100, 0},
        {4517, "KWS_BureauNapeBriserO", 100, 0},
        {4539, "KWS_BureauNapeBriserO", 100, 1},
        {4008, "BridgeCastleTop1", 100, 0},
        {4009, "BridgeCastleTop1", 100, 1},
        {4183, "Torture6", 100, 1},
        {4184, "BarilPied", 132, 0},
        {4185, "BarilPied", 132, 1},
        {4187, "FTourFront", 132, 1},
        {4188, "BTourBack", 132, 0},
        {4190, "V2_Flower01", 100, 0},
        {4196, "V2_Flower07", 100, 0},
        {4224, "Cedre_Nain", 100, 0},
        {4248, "BridgeCastleTop2", 100, 1},
        {4249, "nLights 3", 100, 0},
        {4250, "mLights 3", 100, 0},
        {4252, "BancTempleNoir", 100, 1},
        {4255, "MummyBox2", 100, 0},
        {4258, "SquareTower1", 100, 1},
        {4260, "SquareTower2", 100, 1},
        {4264, "StatueModel1_4", 100, 0},
        {4265, "StatueModel2_1", 100, 0},
        {4540, "StatueAcademie", 100, 0},
        {4541, "StatueAcademieI", 100, 0},
        {4601, "KWS_Banc01F", 100, 1},
        {4602, "KWS_Banc01B", 100, 0},
        {4900, "Colonne01", 100, 0},
        {4908, "Colonne01_scrap08", 100, 0},
        {4910, "TavroStatus01_F", 100, 0},
        {4914, "Bibliotheque01_OK", 100, 1},
        {4919, "Bibliotheque01_Scrap03", 100, 0},
        {4922, "NewBarLeftB", 100, 1},
        {4923, "NewBarLeftT", 100, 0},
        {4928, "KWNewBar04", 100, 0},
        {5000, "BoatMat01", 100, 0},
        {5003, "BoatFilet02", 100, 0},
        {5004, "BoatMat01", 100, 1},
        {5009, "KWS_RoulotteRobe", 100, 1},
        {5010, "KWS_Potage01", 100, 0},
        {5013, "KWS_Roche01", 100, 1},
        {5020, "KWS_NRoche02", 100, 0},
        {5082, "LongBridge02T1", 100, 0},
        {5085, "LongBridge02T1", 100, 1},
        {5087, "LongBridge02T3", 100, 1},
        {5088, "DeadBridgeT1", 100, 0},
        {5093, "DeadBridgeT3", 100, 1},
        {5096, "LongBridge01T3", 100, 0},
        {5097, "LongBridge01T1", 100, 1},
        {5116, "KWSMontagne08", 100, 0},
        {5117, "KWSMontagne08", 100, 1},
        {5118, "MontagneEntreeL", 100, 0},
        {5119, "MontagneEntreeR", 100, 0},
        {5131, "KWS_Puit01", 100, 1},
        {5133, "IN_Anvil", 100, 1},
        {5136, "IN_BowTraining", 100, 0},
        {5138, "CerberusPod", 100, 0},
        {5141, "CerberusPodBrooken03", 100, 0},
        {5143, "DeathTree", 100, 1},
        {5160, "DragonDeathYellow", 100, 0},
        {5161, "DragonDeathYellow", 100, 1},
        {5165, "KWS_SCerberusC-p", 100, 1},
        {5166, "NewCrypt01L", 100, 0},
        {5167, "NewCrypt01R", 100, 0},
        {5201, "KWS_HighGrassN01", 100, 0, kKWSHighGrassNFamily1, 0},
        {5213, "KWS_HighGrassN01", 100, 0, kKWSHighGrassNFamily2, 0},
        {5224, "KWS_HighGrassN12", 100, 0, kKWSHighGrassNFamily2, 11},
        {5225, "KWS_Glim01", 100, 0},
        {5237, "KWS_Glim13", 100, 0},
        {10001, "BoatBack10", 100, 0},
        {10003, "BoatBack01", 100, 0},
        {10008, "BoatBack22", 100, 0},
        {10009, "BoatBack00", 100, 1},
        {10017, "BoatBack22", 100, 1},
        {10018, "KWS_Etang01", 100, 0, ponds, 0},
        {10019, "KWS_Etang01", 100, 1, ponds, 0},
        {10020, "BateauEmbarqueTmp", 100, 0},
        {10021, "BateauEmbarqueTmp", 100, 1},
        {10022, "SkeletonFloor01", 100, 0},
        {10023, "SkeletonFloor01", 100, 1},
        {10035, "SkeletonFloor07", 100, 1},
    };
    for (int v : {1, 7, 11}) {
        AllCellsTake(v);
        for (const Case& c : cases) {
            const Drawn d = OneDraw(c.id);
            EXPECT_EQ(d.Name(), c.name) << c.id;
            EXPECT_EQ(std::tuple(d.x, d.y, d.mirror), std::tuple(c.x, 200, c.mirror)) << c.id;
            EXPECT_EQ(d.mask, nullptr) << c.id;
            if (c.family) {
                EXPECT_EQ(d.sprite, At(c.family, c.entry)) << c.id;
            }
        }
    }
    // The mirrored tables draw the same member as their plain twins.
    EXPECT_EQ(OneDraw(4500).sprite, OneDraw(4522).sprite);
    // Ids of these runs without a case take the default path.
    for (int32_t id : {3282, 3283, 3286, 4329, 4340, 4353, 4362, 4370, 4542, 4599,  4604, 4899,
                       4929, 5022, 5081, 5120, 5129, 5168, 5200, 5238, 5299, 10036, 15000})
        EXPECT_EQ(OneDraw(id).Name(), "<placeholder>") << id;
}

TEST_F(OutdoorDecor, OverlapMasksLeaveOutScrapsAxesAndTheLowerPillar) {
    for (int32_t id : {4901, 4902, 4903, 4904, 4911, 4912}) {
        EXPECT_TRUE(DrawAt(id, 1).empty()) << id;
        EXPECT_EQ(DrawAt(id, 0).size(), 1u) << id;
    }
    for (int32_t id : {4900, 4905, 4908, 4910, 5201, 10000}) EXPECT_EQ(DrawAt(id, 1).size(), 1u) << id;
    for (uint8_t m = 0; m < 2; ++m) {
        const int32_t id = 5100 + m;
        std::vector<Drawn> d = DrawAt(id, 0);
        ASSERT_EQ(d.size(), 2u) << id;
        EXPECT_EQ(std::tuple(d[0].Name(), d[0].x, d[0].y, d[0].mirror), std::tuple("KWSPont01PiedUp", 100, 200, m));
        EXPECT_EQ(d[0].mask, nullptr);
        EXPECT_EQ(std::tuple(d[1].Name(), d[1].x, d[1].y, d[1].mirror), std::tuple("KWSPont01PiedDown", 100, 200, m));
        ASSERT_NE(d[1].mask, nullptr) << id;
        EXPECT_EQ(d[1].mask->GetName(), "KWSPont01PiedM");
        d = DrawAt(id, 1);
        ASSERT_EQ(d.size(), 1u) << id;
        EXPECT_EQ(std::tuple(d[0].Name(), d[0].mirror), std::tuple("KWSPont01PiedUp", m));
    }
}

// Every id with a case here, loaded alone on a fresh map view (ids sharing their load steps share
// one), draws only loaded members of the group its step names, for any cell and number.
TEST_F(OutdoorDecorSweep, NoCellReadsAMemberOutsideItsGroup) {
    Global::GetInstance().SetViewSize(0, 0);
    AnimatedDecors decors;
    decors.Set(false);
    std::initializer_list<std::array<int32_t, 2>> ranges = {
        {3021, 3022}, {3034, 3036}, {3042, 3044}, {3122, 3129}, {3164, 3183}, {3278, 3285},   {3400, 3400},
        {3824, 3834}, {4008, 4009}, {4183, 4196}, {4224, 4224}, {4247, 4268}, {4301, 4370},   {4496, 4541},
        {4600, 4603}, {4900, 4928}, {5000, 5021}, {5082, 5167}, {5201, 5237}, {10000, 10035},
    };
    for (const auto& [load, ids] : IdsByLoadSteps(ranges)) {
        VisualObjectList objects;
        Tileset tiles(&objects);
        RegisterWorldGraphics(tiles);
        DrawLog log;
        tiles.SetDrawObserver(&log);
        ASSERT_TRUE(tiles.LoadGraphic(ids[0]));
        for (int32_t id : ids) {
            const GraphicDrawCase* c = tiles.DrawCases().Find(id);
            // The members each step can draw, the same at every cell.
            std::vector<std::vector<const CV2Sprite*>> drawable;
            for (const GraphicDrawStep& step : c->steps) drawable.push_back(DrawableMembers(step));
            for (int v = 1; v <= 11; v += 5) {
                tiles.Variants().Reseed(v, 12, uint32_t(v), 0);
                ForEachSweepCell([&](int32_t cx, int32_t cy) {
                    tiles.m_drawCellX = cx;
                    tiles.m_drawCellY = cy;
                    log.drawn.clear();
                    tiles.DrawGraphic(0, 0, id, nullptr, nullptr, nullptr);
                    ASSERT_EQ(log.drawn.size(), c->steps.size()) << id << " at " << cx << "," << cy;
                    for (size_t s = 0; s < c->steps.size(); ++s) {
                        const std::vector<const CV2Sprite*>& members = drawable[s];
                        const CV2Sprite* d = log.drawn[s].sprite;
                        ASSERT_NE(std::find(members.begin(), members.end(), d), members.end())
                            << id << " at " << cx << "," << cy;
                        ASSERT_TRUE(d->IsLoaded()) << id << " draws an empty member";
                        ASSERT_NE(d->GetName(), "Black Tile") << id;
                    }
                });
            }
        }
    }
}

// The outdoor decor of the demo map: near the start (or in front of the spot south of it where
// the character stands behind a fir), on cells nothing else of the map takes, each id with a case,
// and every name its loaders ask for among the demo's sprites, with the fir's lights.
TEST(DemoOutdoorDecor, StandsNearTheStartWithThePicturesItsLoadersAskFor) {
    std::set<std::string> demo;
    for (const auto& s : demodata::SpriteSet(0)) EXPECT_TRUE(demo.insert(s.name).second) << s.name << " twice";
    const std::set<int32_t> laid =
        DemoPiecesIn(demodata::OutdoorDecorAt, 102, 311, 142, demodata::kBehindSpotY + 4,
                     {demodata::HouseWallAt, demodata::DungeonDemoPiece, demodata::TownWallAt, demodata::FurnitureAt});
    const std::vector<uint16_t> ids = demodata::OutdoorDecorIds();
    EXPECT_EQ(laid, std::set<int32_t>(ids.begin(), ids.end()))
        << "every piece in view: 20 columns, 30 rows around the start, and the spot south of it";
    for (int32_t id : {3171, 3174, 5012, 5201, 10018, 10000, 5082, 3826}) EXPECT_TRUE(laid.count(id)) << id;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(demo.count("SapinNoelLight-" + std::to_string(k))) << k;
    EXPECT_EQ(demodata::OutdoorDecorAt(demodata::kBehindSpotX, demodata::kBehindSpotY + 2), 3826);
}

}  // namespace
