// The loaders of outdoor decor, as rows: the stills of the animated decorations (fountains, mills,
// the Christmas fir's base, animated grass, the cerberus pod, forges), the trees and plants of the
// shared tree group, flowers and the dwarf cedar in the object pool, the KWS trees, bushes, fences
// and tables, benches, columns, bookcases, bar pieces, boats, the caravan and soup pot, rocks,
// mountains, wells, training pieces, cerberus pods, dead trees and dragons, crypt halves, high
// grass and Glim. Every load uses palette variant 1 except the second colourings of the KWS trees,
// firs and bushes and the second set of high grass (variant 2).
#include "catalogue/OpenLandGroups.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

using family_rows::Lit;
using family_rows::Num;
constexpr LoadRow Tree(int16_t entry, const char* name) { return {G::Trees, 0, entry, F::Literal, name, 0, 1, 1}; }

// ---- Stills of the animated decorations ----
constexpr LoadRow kFountain[] = {PoolObjectRow(61, "Fountaine20000")};
constexpr LoadRow kBloodFountain[] = {Lit(kFountaineBloodFamily, 0, "FountaineBlood20000")};
constexpr LoadRow kMillD[] = {Lit(kMoulinFamily, 0, "MoulinD-0024")};
constexpr LoadRow kMillG[] = {Lit(kMoulinFamily, 1, "MoulinG-0024")};
constexpr LoadRow kFirBase[] = {Lit(kSapinNoelBasedFamily, 0, "SapinNoelBased")};
constexpr LoadRow kAnimatedGrass[] = {Lit(kTAnimGrassFamily, 0, "TAnimGrass01-a"),
                                      Lit(kTAnimGrassFamily, 1, "TAnimGrass02-a"),
                                      Lit(kTAnimGrassFamily, 2, "TAnimGrass03-a")};
constexpr LoadRow kCerberusPodStill[] = {Lit(kPodCerberusAnimFamily, 0, "PodCerberusAnim-a")};
constexpr LoadRow kForges[] = {
    Lit(kForgeTypeAFamily, 0, "ForgeTypeA0-00"), Lit(kForgeTypeAFamily, 1, "ForgeTypeA0Inv-00"),
    Lit(kForgeTypeAFamily, 2, "ForgeTypeA1-00"), Lit(kForgeTypeAFamily, 3, "ForgeTypeA1Inv-00")};

// ---- Trees and plants of the shared tree group (pairs count down) ----
constexpr LoadRow kSmallTrees[] = {Tree(0, "SmallTree4"), Tree(1, "SmallTree3"), Tree(2, "SmallTree2"),
                                   Tree(3, "SmallTree1")};
constexpr LoadRow kHighTree2[] = {Tree(16, "HighTree2")};
constexpr LoadRow kLeafLess[] = {Tree(12, "LeafLessTree2"), Tree(13, "LeafLessTree1")};
constexpr LoadRow kOaks[] = {Tree(7, "OakTree2"), Tree(8, "OakTree1"), Tree(15, "LargeBasedLowLeafedTree1")};
constexpr LoadRow kNearlyLeafLess[] = {Tree(9, "NearlyLeafLessTree1"), Tree(10, "MultiTrunkTree2")};
constexpr LoadRow kOutdoorDecorPalms[] = {Tree(5, "PalmTree2"), Tree(6, "PalmTree1")};
constexpr LoadRow kPines[] = {Tree(14, "LargePine1"), Tree(28, "HighPine1")};
constexpr LoadRow kCityTrees[] = {Tree(19, "CityTree2"), Tree(20, "CityTree1")};
constexpr LoadRow kAppleTree[] = {Tree(23, "AppleTree1")};
// The leafless pair again, with the dead tree.
constexpr LoadRow kDeadTree[] = {Tree(12, "LeafLessTree2"), Tree(13, "LeafLessTree1"), Tree(18, "DeadTree1")};
constexpr LoadRow kPinkTree[] = {Tree(4, "PinkTree1")};
constexpr LoadRow kBushes[] = {Tree(11, "MultiTrunkTree1"), Tree(21, "Bush2"), Tree(22, "Bush1")};
constexpr LoadRow kFerns[] = {Tree(24, "Fougere1"), Tree(25, "Fougere2"), Tree(26, "PlantModel1"),
                              Tree(27, "SmallRockPack1")};
constexpr LoadRow kCacti[] = {Tree(29, "Cactus1"), Tree(30, "Cactus2"), Tree(31, "HighCactus1"),
                              Tree(32, "HighCactus2")};
constexpr LoadRow kHighTree1[] = {Tree(17, "HighTree1")};
constexpr LoadRow kDarkTrees[] = {{G::Trees, 0, 33, F::Numbered, "DarkTree", 1, 6, 1}};

// ---- Flowers, trees, bushes, fences and tables ----
constexpr LoadRow kFlowers[] = {{G::Objects, 0, 230, F::Numbered, "V2_Flower0", 1, 7, 1}};
constexpr LoadRow kDwarfCedar[] = {PoolObjectRow(239, "Cedre_Nain")};
// Entry k + 8 holds entry k's tree in the second colouring, entry k + 2 of 16 and 17 the firs'.
constexpr LoadRow kKWSTrees[] = {
    Num(kKWSArbreFamily, 0, "KWS_ArbreO0", 1, 8),   Num(kKWSArbreFamily, 8, "KWS_ArbreO0", 1, 8, 2),
    Num(kKWSArbreFamily, 16, "KWS_Sapin0", 1, 2),   Num(kKWSArbreFamily, 18, "KWS_Sapin0", 1, 2, 2),
    Num(kKWSArbreFamily, 20, "KWS_DArbreO0", 1, 8),
};
constexpr LoadRow kKWSBushes[] = {Num(kKWSBuissonFamily, 0, "KWS_Buisson0", 1, 6),
                                  Num(kKWSBuissonFamily, 6, "KWS_Buisson0", 1, 6, 2)};
constexpr LoadRow kFences[] = {Lit(kClotureFamily, 0, "ClotureLR"), Lit(kClotureFamily, 1, "ClotureTB"),
                               Lit(kClotureFamily, 2, "ClotureTLRB"), Lit(kClotureFamily, 3, "ClotureBLTR")};
constexpr const char* kTableNames[22] = {
    "KWS_Table01V",           "KWS_Table01O",           "KWS_Table01Briser", "KWS_Table01BriserO",
    "KWS_TableNape01V",       "KWS_TableNape01O",       "KWS_Table02V",      "KWS_Table02O",
    "KWS_Table02BriserV",     "KWS_Table02BriserO",     "KWS_TableNape02V",  "KWS_TableNape02O",
    "KWS_TableNape02BriserV", "KWS_TableNape02BriserO", "KWS_BureauV",       "KWS_BureauO",
    "KWS_BureauBriserV",      "KWS_BureauBriserO",      "KWS_BureauNapeV",   "KWS_BureauNapeO",
    "KWS_BureauNapeBriserV",  "KWS_BureauNapeBriserO",
};

// ---- Furniture, boats and landmarks ----
constexpr LoadRow kOutdoorDecorBench[] = {Lit(kKWSBancFamily, 0, "KWS_Banc01F"), Lit(kKWSBancFamily, 1, "KWS_Banc01B")};
constexpr LoadRow kColumn[] = {Lit(kColonneFamily, 0, "Colonne01"), Num(kColonneFamily, 1, "Colonne01_scrap0", 1, 8)};
constexpr LoadRow kFallenStatue[] = {Lit(kTavroStatusFamily, 0, "TavroStatus01"),
                                     Lit(kTavroStatusFamily, 1, "TavroStatus01_F")};
constexpr LoadRow kBloodAxe[] = {Lit(kHotelAxeBloodFamily, 0, "HotelAxeBlood"),
                                 Lit(kHotelAxeBloodFamily, 1, "HotelAxeBlood_F")};
constexpr LoadRow kBookcase[] = {Lit(kBibliothequeFamily, 0, "Bibliotheque01_OK"),
                                 Num(kBibliothequeFamily, 1, "Bibliotheque01_Scrap0", 1, 3)};
constexpr LoadRow kBarLeftB[] = {Lit(kNewBarLeftBFamily, 0, "NewBarLeftB")};
constexpr LoadRow kBarLeftT[] = {Lit(kNewBarLeftTFamily, 0, "NewBarLeftT")};
constexpr LoadRow kBar1[] = {Lit(kKWNewBarFamily, 0, "KWNewBar01")};
constexpr LoadRow kBar2[] = {Lit(kKWNewBarFamily, 1, "KWNewBar02")};
constexpr LoadRow kBar3[] = {Lit(kKWNewBarFamily, 2, "KWNewBar03")};
constexpr LoadRow kBar4[] = {Lit(kKWNewBarFamily, 3, "KWNewBar04")};
// The back piece of column c and row r ("BoatBack" c r) stands at entry 3 r + c.
constexpr LoadRow kBoat[] = {
    Lit(kBoatFamily, 0, "BoatBack00"),   Lit(kBoatFamily, 1, "BoatBack10"),         Lit(kBoatFamily, 2, "BoatBack20"),
    Lit(kBoatFamily, 3, "BoatBack01"),   Lit(kBoatFamily, 4, "BoatBack11"),         Lit(kBoatFamily, 5, "BoatBack21"),
    Lit(kBoatFamily, 6, "BoatBack02"),   Lit(kBoatFamily, 7, "BoatBack12"),         Lit(kBoatFamily, 8, "BoatBack22"),
    Lit(kBoatFamily, 9, "BoatMat01"),    Lit(kBoatFamily, 10, "BoatMat02"),         Lit(kBoatFamily, 11, "BoatFilet01"),
    Lit(kBoatFamily, 12, "BoatFilet02"), Lit(kBoatFamily, 13, "BateauEmbarqueTmp"),
};
// Entry 0 of the caravan group is the pond's.
constexpr LoadRow kCaravan[] = {Lit(OpenLandFamily(kKWSRoulotteRobeGroup), 1, "KWS_RoulotteRobe")};
constexpr LoadRow kSoupPot[] = {Lit(OpenLandFamily(kKWSRoulotteRobeGroup), 2, "KWS_Potage01")};
constexpr LoadRow kRocks[] = {Num(kKWSRocheFamily, 0, "KWS_Roche0", 1, 3),
                              Num(kKWSRocheFamily, 3, "KWS_NRoche0", 1, 2)};
constexpr LoadRow kMountains[] = {Num(kKWSMontagneFamily, 0, "KWSMontagne0", 1, 8),
                                  Lit(kKWSMontagneFamily, 8, "MontagneEntreeL"),
                                  Lit(kKWSMontagneFamily, 9, "MontagneEntreeR")};
constexpr LoadRow kWell[] = {Lit(kKWSPuitFamily, 0, "KWS_Puit01")};
constexpr LoadRow kAnvil[] = {Lit(kINAnvilFamily, 0, "IN_Anvil")};
constexpr LoadRow kArmourPost[] = {Lit(kINAnvilFamily, 1, "IN_ArmorPoteau")};
constexpr LoadRow kBowTraining[] = {Lit(kINAnvilFamily, 2, "IN_BowTraining")};
constexpr LoadRow kCerberusPod[] = {Lit(kCerberusPodFamily, 0, "CerberusPod")};
constexpr LoadRow kBrokenPods[] = {Num(kCerberusPodBrookenFamily, 0, "CerberusPodBrooken0", 1, 3)};
constexpr LoadRow kDeadTreesAndDragons[] = {
    Lit(kDeathTreeFamily, 0, "DeathTree"),         Lit(kDeathTreeFamily, 1, "DeathTreeBurn"),
    Lit(kDeathTreeFamily, 2, "DragonDeathBlack"),  Lit(kDeathTreeFamily, 3, "DragonDeathBlue"),
    Lit(kDeathTreeFamily, 4, "DragonDeathGray"),   Lit(kDeathTreeFamily, 5, "DragonDeathGreen"),
    Lit(kDeathTreeFamily, 6, "DragonDeathOrange"), Lit(kDeathTreeFamily, 7, "DragonDeathRed"),
    Lit(kDeathTreeFamily, 8, "DragonDeathWhite"),  Lit(kDeathTreeFamily, 9, "DragonDeathYellow"),
};
constexpr LoadRow kCerberusPieces[] = {Lit(kKWSCerberusCFamily, 0, "KWS_CerberusC-p"),
                                       Lit(kKWSCerberusCFamily, 1, "KWS_SCerberusC-p")};
constexpr LoadRow kCryptLeft[] = {Lit(kNewCryptFamily, 0, "NewCrypt01L")};
constexpr LoadRow kCryptRight[] = {Lit(kNewCryptFamily, 1, "NewCrypt01R")};

// ---- High grass (both sets, the first one whole before the second) and Glim ----
constexpr LoadRow kHighGrass[] = {
    Num(kKWSHighGrassNFamily1, 0, "KWS_HighGrassN0", 1, 9),
    Num(kKWSHighGrassNFamily1, 9, "KWS_HighGrassN", 10, 12),
    Num(kKWSHighGrassNFamily2, 0, "KWS_HighGrassN0", 1, 9, 2),
    Num(kKWSHighGrassNFamily2, 9, "KWS_HighGrassN", 10, 12, 2),
};
constexpr LoadRow kGlim[] = {Num(kKWSGlimFamily, 0, "KWS_Glim0", 1, 9), Num(kKWSGlimFamily, 9, "KWS_Glim", 10, 13)};

template <size_t N>
constexpr LoaderRows OutdoorDecorRows(int32_t id, const LoadRow (&rows)[N]) {
    return {id, {-1, -1}, rows, static_cast<uint16_t>(N)};
}

struct OutdoorDecorTables {
    LoadRow tables[22];
    LoaderRows loaders[8 + 16 + 6 + 26 + 2];
    size_t count = 0;
    constexpr OutdoorDecorTables() : tables{}, loaders{} {
        for (int16_t k = 0; k < 22; ++k) tables[k] = Lit(kKWSTableFamily, k, kTableNames[k]);
        // Animated decoration stills.
        loaders[count++] = OutdoorDecorRows(3285, kFountain);
        loaders[count++] = OutdoorDecorRows(3400, kBloodFountain);
        loaders[count++] = OutdoorDecorRows(3824, kMillD);
        loaders[count++] = OutdoorDecorRows(3825, kMillG);
        loaders[count++] = OutdoorDecorRows(3826, kFirBase);
        loaders[count++] = OutdoorDecorRows(3827, kAnimatedGrass);
        loaders[count++] = OutdoorDecorRows(3830, kCerberusPodStill);
        loaders[count++] = OutdoorDecorRows(3831, kForges);
        // Trees and plants, one loader per id from 3168 to 3183.
        loaders[count++] = OutdoorDecorRows(3168, kSmallTrees);
        loaders[count++] = OutdoorDecorRows(3169, kHighTree2);
        loaders[count++] = OutdoorDecorRows(3170, kLeafLess);
        loaders[count++] = OutdoorDecorRows(3171, kOaks);
        loaders[count++] = OutdoorDecorRows(3172, kNearlyLeafLess);
        loaders[count++] = OutdoorDecorRows(3173, kOutdoorDecorPalms);
        loaders[count++] = OutdoorDecorRows(3174, kPines);
        loaders[count++] = OutdoorDecorRows(3175, kCityTrees);
        loaders[count++] = OutdoorDecorRows(3176, kAppleTree);
        loaders[count++] = OutdoorDecorRows(3177, kDeadTree);
        loaders[count++] = OutdoorDecorRows(3178, kPinkTree);
        loaders[count++] = OutdoorDecorRows(3179, kBushes);
        loaders[count++] = OutdoorDecorRows(3180, kFerns);
        loaders[count++] = OutdoorDecorRows(3181, kCacti);
        loaders[count++] = OutdoorDecorRows(3182, kHighTree1);
        loaders[count++] = OutdoorDecorRows(3183, kDarkTrees);
        // Flowers, KWS trees, bushes, fences and tables.
        loaders[count++] = OutdoorDecorRows(4190, kFlowers);
        loaders[count++] = OutdoorDecorRows(4224, kDwarfCedar);
        loaders[count++] = OutdoorDecorRows(4301, kKWSTrees);
        loaders[count++] = OutdoorDecorRows(4341, kKWSBushes);
        loaders[count++] = OutdoorDecorRows(4358, kFences);
        loaders[count++] = {4496, {-1, -1}, tables, 22};
        // Furniture, boats and landmarks.
        loaders[count++] = OutdoorDecorRows(4600, kOutdoorDecorBench);
        loaders[count++] = OutdoorDecorRows(4900, kColumn);
        loaders[count++] = OutdoorDecorRows(4909, kFallenStatue);
        loaders[count++] = OutdoorDecorRows(4911, kBloodAxe);
        loaders[count++] = OutdoorDecorRows(4913, kBookcase);
        loaders[count++] = OutdoorDecorRows(4921, kBarLeftB);
        loaders[count++] = OutdoorDecorRows(4923, kBarLeftT);
        loaders[count++] = OutdoorDecorRows(4925, kBar1);
        loaders[count++] = OutdoorDecorRows(4926, kBar2);
        loaders[count++] = OutdoorDecorRows(4927, kBar3);
        loaders[count++] = OutdoorDecorRows(4928, kBar4);
        loaders[count++] = OutdoorDecorRows(5000, kBoat);
        loaders[count++] = OutdoorDecorRows(5008, kCaravan);
        loaders[count++] = OutdoorDecorRows(5010, kSoupPot);
        loaders[count++] = OutdoorDecorRows(5012, kRocks);
        loaders[count++] = OutdoorDecorRows(5102, kMountains);
        loaders[count++] = OutdoorDecorRows(5130, kWell);
        loaders[count++] = OutdoorDecorRows(5132, kAnvil);
        loaders[count++] = OutdoorDecorRows(5134, kArmourPost);
        loaders[count++] = OutdoorDecorRows(5136, kBowTraining);
        loaders[count++] = OutdoorDecorRows(5138, kCerberusPod);
        loaders[count++] = OutdoorDecorRows(5139, kBrokenPods);
        loaders[count++] = OutdoorDecorRows(5142, kDeadTreesAndDragons);
        loaders[count++] = OutdoorDecorRows(5162, kCerberusPieces);
        loaders[count++] = OutdoorDecorRows(5166, kCryptLeft);
        loaders[count++] = OutdoorDecorRows(5167, kCryptRight);
        // High grass and Glim.
        loaders[count++] = OutdoorDecorRows(5201, kHighGrass);
        loaders[count++] = OutdoorDecorRows(5225, kGlim);
    }
};
constexpr OutdoorDecorTables kOutdoorDecorTables;
static_assert(kOutdoorDecorTables.count == sizeof kOutdoorDecorTables.loaders / sizeof kOutdoorDecorTables.loaders[0],
              "every loader has its rows");

}  // namespace

LoaderRowsList OutdoorDecorLoaderRows() { return {kOutdoorDecorTables.loaders, kOutdoorDecorTables.count}; }
