// The loaders of the open land, as rows: ground vegetation and the mountain (one loader and one
// group per id), the forest ranges, the single objects and skeletons, the trees and bushes, the
// river cliffs, quays and river-bank walls, both cliff styles, the bridges and the river borders.
// Every name is loaded with palette mode 1 except the second set of river borders (mode 2).
#include "catalogue/OpenLandGroups.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

constexpr int32_t kGroupSizes[kOpenLandGroupCount] = {
    12, 12, 12, 12, 12,                          // grass
    8,  8,  8,  8,  8,  8,  8, 8,  8,  8,        // low and high flowers
    6,  6,                                       // cactus
    1,  1,  3,  3,  3,  3,  3, 3,  3,  2, 3, 2,  // mountain 8000 to 8011
    48, 24, 24, 40, 21, 19, 6, 19, 23,           // forests
    3,  4,  2,                                   // caravan and pond, drake skeletons, "TH-A"
    20, 10, 40,                                  // trees and bushes
    12, 12, 4,  4,  4,  33,                      // river cliffs and masks, quays, river-bank walls
    3,  3,  3,  2,  2,  2,  2, 29,               // cliffs
    4,  4,  4,  4,  1,                           // bridges
    21, 21, 8,                                   // river borders
};

constexpr LoadRow OpenLandLit(int group, int16_t entry, const char* name, int8_t variant = 1) {
    return {G::Family, OpenLandFamily(group), entry, F::Literal, name, 0, 1, variant};
}
constexpr LoadRow OpenLandNum(int group, int16_t entry, const char* prefix, uint8_t from, uint8_t to) {
    return {G::Family, OpenLandFamily(group), entry, F::Numbered, prefix, from, to, 1};
}
constexpr LoadRow Let(int group, int16_t entry, const char* prefix, char from, char to) {
    return {G::Family, OpenLandFamily(group), entry, F::Lettered, prefix, uint8_t(from), uint8_t(to), 1};
}

// ---- Ground vegetation and the mountain: one loader per id ----

constexpr LoadRow kVegetation[17][2] = {
    {Let(kVegeGlimGroup, 0, "Vege_Glim-", 'a', 'l')},
    {Let(kVegeLowGrassGroup, 0, "Vege_LowGrass-", 'a', 'l')},
    {Let(kVegeHighGrassGroup, 0, "Vege_HighGrass-", 'a', 'l')},
    {Let(kVegeLowDGrassGroup, 0, "Vege_LowDGrass-", 'a', 'l')},
    {Let(kVegeHighDGrassGroup, 0, "Vege_HighDGrass-", 'a', 'l')},
    {Let(kVegeLFlowerGroup1 + 0, 0, "Vege_LFlower01-", 'a', 'h')},
    {Let(kVegeLFlowerGroup1 + 1, 0, "Vege_LFlower02-", 'a', 'h')},
    {Let(kVegeLFlowerGroup1 + 2, 0, "Vege_LFlower03-", 'a', 'h')},
    {Let(kVegeLFlowerGroup1 + 3, 0, "Vege_LFlower04-", 'a', 'h')},
    {Let(kVegeLFlowerGroup1 + 4, 0, "Vege_LFlower05-", 'a', 'h')},
    {Let(kVegeHFlowerGroup1 + 0, 0, "Vege_HFlower01-", 'a', 'h')},
    {Let(kVegeHFlowerGroup1 + 1, 0, "Vege_HFlower02-", 'a', 'h')},
    {Let(kVegeHFlowerGroup1 + 2, 0, "Vege_HFlower03-", 'a', 'h')},
    {Let(kVegeHFlowerGroup1 + 3, 0, "Vege_HFlower04-", 'a', 'h')},
    {Let(kVegeHFlowerGroup1 + 4, 0, "Vege_HFlower05-", 'a', 'h')},
    {OpenLandNum(kNewCactusGroup1, 0, "NewCactus00", 0, 5)},
    {OpenLandNum(kNewCactusGroup2, 0, "NewCactus00", 6, 9), OpenLandNum(kNewCactusGroup2, 4, "NewCactus0", 10, 11)},
};
constexpr uint16_t kVegetationRows[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};

// Ids 8010 and 8011 load the names of 8008 and 8009 into groups of their own.
constexpr LoadRow kMontain[12] = {
    OpenLandLit(kMontainFirstGroup + 0, 0, "Montain01Enter01Left"),
    OpenLandLit(kMontainFirstGroup + 1, 0, "Montain01Enter01Right"),
    Let(kMontainFirstGroup + 2, 0, "Montain01CenterMid-", 'a', 'c'),
    Let(kMontainFirstGroup + 3, 0, "Montain01BottomCornerMid-", 'a', 'c'),
    Let(kMontainFirstGroup + 4, 0, "Montain01BottomCorner2Mid-", 'a', 'c'),
    Let(kMontainFirstGroup + 5, 0, "Montain01LeftCornerMid-", 'a', 'c'),
    Let(kMontainFirstGroup + 6, 0, "Montain01TopCornerMid-", 'a', 'c'),
    Let(kMontainFirstGroup + 7, 0, "Montain01RightCornerMid-", 'a', 'c'),
    Let(kMontainFirstGroup + 8, 0, "Montain01LeftPatch01-", 'a', 'c'),
    Let(kMontainFirstGroup + 9, 0, "Montain01LeftPatch02-", 'a', 'b'),
    Let(kMontainFirstGroup + 10, 0, "Montain01LeftPatch01-", 'a', 'c'),
    Let(kMontainFirstGroup + 11, 0, "Montain01LeftPatch02-", 'a', 'b'),
};

// ---- Forests: base word, two-digit number, inserted word, letter from A ----

constexpr LoadRow kForestTrees[] = {
    Let(kForestTreeGroup, 0, "ForestTree01", 'A', 'C'),   Let(kForestTreeGroup, 3, "ForestTree02", 'A', 'C'),
    Let(kForestTreeGroup, 6, "ForestTree03", 'A', 'C'),   Let(kForestTreeGroup, 9, "ForestTree04", 'A', 'C'),
    Let(kForestTreeGroup, 12, "ForestTree05R", 'A', 'C'), Let(kForestTreeGroup, 15, "ForestTree06", 'A', 'C'),
    Let(kForestTreeGroup, 18, "ForestTree07", 'A', 'C'),  Let(kForestTreeGroup, 21, "ForestTree08", 'A', 'C'),
    Let(kForestTreeGroup, 24, "ForestTree09", 'A', 'C'),  Let(kForestTreeGroup, 27, "ForestTree10", 'A', 'C'),
    Let(kForestTreeGroup, 30, "ForestTree11", 'A', 'C'),  Let(kForestTreeGroup, 33, "ForestTree12", 'A', 'C'),
    Let(kForestTreeGroup, 36, "ForestTree13", 'A', 'C'),  Let(kForestTreeGroup, 39, "ForestTree14", 'A', 'C'),
    Let(kForestTreeGroup, 42, "ForestTree15", 'A', 'C'),  Let(kForestTreeGroup, 45, "ForestTree16", 'A', 'C'),
};
constexpr LoadRow kForestTreesDead[] = {
    Let(kForestTreeDeadGroup, 0, "ForestTree01Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 3, "ForestTree02Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 6, "ForestTree03Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 9, "ForestTree04Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 12, "ForestTree05DeadR", 'A', 'C'),
    Let(kForestTreeDeadGroup, 15, "ForestTree06Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 18, "ForestTree07Dead", 'A', 'C'),
    Let(kForestTreeDeadGroup, 21, "ForestTree08Dead", 'A', 'C'),
};
constexpr LoadRow kForestTreesSnow[] = {
    Let(kForestTreeSnowGroup, 0, "ForestTree01Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 3, "ForestTree02Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 6, "ForestTree03Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 9, "ForestTree04Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 12, "ForestTree05SnowR", 'A', 'C'),
    Let(kForestTreeSnowGroup, 15, "ForestTree06Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 18, "ForestTree07Snow", 'A', 'C'),
    Let(kForestTreeSnowGroup, 21, "ForestTree08Snow", 'A', 'C'),
};
constexpr LoadRow kOpenLandPalms[] = {
    Let(kTreePalmierGroup, 0, "TreePalmier01", 'A', 'D'),  Let(kTreePalmierGroup, 4, "TreePalmier02", 'A', 'D'),
    Let(kTreePalmierGroup, 8, "TreePalmier03", 'A', 'D'),  Let(kTreePalmierGroup, 12, "TreePalmier04", 'A', 'D'),
    Let(kTreePalmierGroup, 16, "TreePalmier05", 'A', 'C'), Let(kTreePalmierGroup, 19, "TreePalmier06", 'A', 'C'),
    Let(kTreePalmierGroup, 22, "TreePalmier07", 'A', 'C'), Let(kTreePalmierGroup, 25, "TreePalmier08", 'A', 'C'),
    Let(kTreePalmierGroup, 28, "TreePalmier09", 'A', 'C'), Let(kTreePalmierGroup, 31, "TreePalmier10", 'A', 'E'),
    Let(kTreePalmierGroup, 36, "TreePalmier11", 'A', 'D'),
};
constexpr LoadRow kPommier[] = {
    Let(kTreePommierGroup, 0, "TreePommier01", 'A', 'C'),
    Let(kTreePommierGroup, 3, "TreeDeadT01", 'A', 'D'),
    Let(kTreePommierGroup, 7, "ForestToileTree01", 'A', 'C'),
    Let(kTreePommierGroup, 10, "ForestToileTree02", 'A', 'C'),
    Let(kTreePommierGroup, 13, "ForestToileTree03", 'A', 'C'),
    Let(kTreePommierGroup, 16, "ForestToileTree04", 'A', 'C'),
    Let(kTreePommierGroup, 19, "ForestToileTree05", 'A', 'B'),
};
constexpr LoadRow kSapin[] = {
    Let(kTreeSapinGroup, 0, "TreeSapin01", 'A', 'C'),  Let(kTreeSapinGroup, 3, "TreeSapin02", 'A', 'B'),
    Let(kTreeSapinGroup, 5, "TreeSapin03", 'A', 'C'),  Let(kTreeSapinGroup, 8, "TreeSapin04", 'A', 'C'),
    Let(kTreeSapinGroup, 11, "TreeSapin05", 'A', 'B'), Let(kTreeSapinGroup, 13, "TreeSapin06", 'A', 'C'),
    Let(kTreeSapinGroup, 16, "TreeSapin07", 'A', 'C'),
};
constexpr LoadRow kSapinSnow[] = {
    Let(kTreeSapinSnowGroup, 0, "TreeSapinSnow01", 'A', 'C'),
    Let(kTreeSapinSnowGroup, 3, "TreeSapinSnow02", 'A', 'C'),
};
constexpr LoadRow kArbuste[] = {
    Let(kArbusteTreeGroup, 0, "ArbusteTree01", 'A', 'C'),
    Let(kArbusteTreeGroup, 3, "ArbusteTree02", 'A', 'C'),
    Let(kArbusteTreeGroup, 6, "ArbusteTree03", 'A', 'C'),
    Let(kArbusteTreeGroup, 9, "ArbusteTree04", 'A', 'C'),
    Let(kArbusteTreeGroup, 12, "ArbusteTree05", 'A', 'B'),
    Let(kArbusteTreeGroup, 14, "ArbusteTreeDead01", 'A', 'B'),
    Let(kArbusteTreeGroup, 16, "ArbusteTreeDead02", 'A', 'C'),
};
constexpr LoadRow kPlants[] = {
    Let(kPlantForestGroup, 0, "PlantForest01", 'A', 'C'),  Let(kPlantForestGroup, 3, "PlantForest02", 'A', 'E'),
    Let(kPlantForestGroup, 8, "PlantForest03", 'A', 'E'),  Let(kPlantForestGroup, 13, "PlantForest04", 'A', 'E'),
    Let(kPlantForestGroup, 18, "PlantForest05", 'A', 'E'),
};

// ---- Single objects ----

constexpr LoadRow kPond[] = {OpenLandLit(kKWSRoulotteRobeGroup, 0, "KWS_Etang01")};
constexpr LoadRow kDrake1[] = {OpenLandLit(kDrakeSkeletonGroup, 0, "Drake Skeleton01")};
constexpr LoadRow kDrake2[] = {OpenLandLit(kDrakeSkeletonGroup, 1, "Drake Skeleton02")};
constexpr LoadRow kDrake3[] = {OpenLandLit(kDrakeSkeletonGroup, 2, "Drake Skeleton03")};
constexpr LoadRow kDrake4[] = {OpenLandLit(kDrakeSkeletonGroup, 3, "Drake Skeleton04")};
constexpr LoadRow kOpenLandBench[] = {PoolObjectRow(244, "BancTempleNoir")};
constexpr LoadRow kMummyBoxes[] = {PoolObjectRow(245, "MummyBox1"), PoolObjectRow(246, "MummyBox2")};
constexpr LoadRow kTowers[] = {PoolObjectRow(247, "SquareTower1"), PoolObjectRow(248, "SquareTower2")};
constexpr LoadRow kStatues[] = {PoolObjectRow(249, "StatueModel1_1"), PoolObjectRow(250, "StatueModel1_2"),
                                PoolObjectRow(251, "StatueModel1_3"), PoolObjectRow(252, "StatueModel1_4"),
                                PoolObjectRow(253, "StatueModel2_1"), PoolObjectRow(254, "StatueModel2_2"),
                                PoolObjectRow(255, "StatueModel2_3"), PoolObjectRow(256, "StatueModel2_4"),
                                PoolObjectRow(257, "StatueAcademie"), PoolObjectRow(258, "StatueAcademieI")};
constexpr LoadRow kTHA1[] = {OpenLandLit(kTHAGroup, 0, "TH-A")};
constexpr LoadRow kTHA2[] = {OpenLandLit(kTHAGroup, 1, "TH-A")};

// ---- Trees and bushes: seventy names, each series 01 to 10 ----

constexpr LoadRow kTreesAndBushes[] = {
    OpenLandNum(kTreeLargeGroup, 0, "TreeLarge0", 1, 9),      OpenLandLit(kTreeLargeGroup, 9, "TreeLarge10"),
    OpenLandNum(kTreeLargeGroup, 10, "TreeSmall0", 1, 9),     OpenLandLit(kTreeLargeGroup, 19, "TreeSmall10"),
    OpenLandNum(kNBuissonGroup, 0, "NBuisson0", 1, 9),        OpenLandLit(kNBuissonGroup, 9, "NBuisson10"),
    OpenLandNum(kDeadBizzGroup, 0, "DeadBizz0", 1, 9),        OpenLandLit(kDeadBizzGroup, 9, "DeadBizz10"),
    OpenLandNum(kDeadBizzGroup, 10, "DeadBuissonNoF0", 1, 9), OpenLandLit(kDeadBizzGroup, 19, "DeadBuissonNoF10"),
    OpenLandNum(kDeadBizzGroup, 20, "DeadTree0", 1, 9),       OpenLandLit(kDeadBizzGroup, 29, "DeadTree10"),
    OpenLandNum(kDeadBizzGroup, 30, "DeadTreeNoF0", 1, 9),    OpenLandLit(kDeadBizzGroup, 39, "DeadTreeNoF10"),
};

// ---- River cliffs, quays, river-bank walls ----

constexpr LoadRow kRiverCliffs[] = {
    OpenLandLit(kFalaiseRiverGroup, 0, "FalaiseRiverLeftCorner"),
    OpenLandLit(kFalaiseRiverGroup, 1, "FalaiseRiverLeft"),
    OpenLandLit(kFalaiseRiverGroup, 2, "FalaiseRiverBottom"),
    OpenLandLit(kFalaiseRiverGroup, 3, "FalaiseRiverRight"),
    OpenLandLit(kFalaiseRiverGroup, 4, "FalaiseRiverRightCorner"),
    OpenLandLit(kFalaiseRiverGroup, 5, "FalaiseRiverTopRight"),
    OpenLandLit(kFalaiseRiverGroup, 6, "FalaiseRiverTopRightCorner"),
    OpenLandLit(kFalaiseRiverGroup, 7, "FalaiseRiverTopRight45"),
    OpenLandLit(kFalaiseRiverGroup, 8, "FalaiseRiverTopTop"),
    OpenLandLit(kFalaiseRiverGroup, 9, "FalaiseRiverTopLeft45"),
    OpenLandLit(kFalaiseRiverGroup, 10, "FalaiseRiverTopLeftCorner"),
    OpenLandLit(kFalaiseRiverGroup, 11, "FalaiseRiverTopLeft"),
    OpenLandLit(kFalaiseRiverMaskGroup, 0, "FalaiseRiverLeftCornerMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 1, "FalaiseRiverLeftMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 2, "FalaiseRiverBottomMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 3, "FalaiseRiverRightMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 4, "FalaiseRiverRightCornerMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 5, "FalaiseRiverTopRightMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 6, "FalaiseRiverTopRightCornerMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 7, "FalaiseRiverTopRight45Mask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 8, "FalaiseRiverTopTopMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 9, "FalaiseRiverTopLeft45Mask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 10, "FalaiseRiverTopLeftCornerMask"),
    OpenLandLit(kFalaiseRiverMaskGroup, 11, "FalaiseRiverTopLeftMask"),
};
constexpr LoadRow kQuays[] = {
    OpenLandNum(kQuaiRGroup, 0, "QuaiR0", 1, 4), OpenLandNum(kQuaiLGroup, 0, "QuaiL0", 1, 4),
    OpenLandLit(kQuaiGroup, 0, "Quai_RUp"),      OpenLandLit(kQuaiGroup, 1, "Quai_RDn"),
    OpenLandLit(kQuaiGroup, 2, "Quai_LUp"),      OpenLandLit(kQuaiGroup, 3, "Quai_LDn"),
};
constexpr const char* kRiverBdrWallNames[33] = {
    "RiverBdrWall_CoinB",    "RiverBdrWall_CoinBDL",    "RiverBdrWall_CoinBDR",    "RiverBdrWall_CoinL",
    "RiverBdrWall_CoinLDB",  "RiverBdrWall_CoinLDT",    "RiverBdrWall_CoinR",      "RiverBdrWall_CoinRDB",
    "RiverBdrWall_CoinRDT",  "RiverBdrWall_CoinT",      "RiverBdrWall_CoinTDL",    "RiverBdrWall_CoinTDR",
    "RiverBdrWall_DR",       "RiverBdrWall_LD",         "RiverBdrWall_NE",         "RiverBdrWall_RD",
    "RiverBdrWall_SE",       "RiverBdrWall_Top90B",     "RiverBdrWall_Top90L",     "RiverBdrWall_Top90R",
    "RiverBdrWall_Top90T",   "RiverBdrWall_TopCoinB",   "RiverBdrWall_TopCoinBDL", "RiverBdrWall_TopCoinBDR",
    "RiverBdrWall_TopCoinT", "RiverBdrWall_TopCoinTDL", "RiverBdrWall_TopCoinTDR", "RiverBdrWall_TopDR1",
    "RiverBdrWall_TopDR2",   "RiverBdrWall_TopNE",      "RiverBdrWall_TopSE",      "RiverBdrWall_LD2",
    "RiverBdrWall_RD2",
};

// ---- Cliffs ----

constexpr LoadRow kFalaise01[] = {
    OpenLandLit(kFalaise01Group, 0, "Falaise01L"),
    OpenLandLit(kFalaise01Group, 1, "Falaise01B"),
    OpenLandLit(kFalaise01Group, 2, "Falaise01R"),
    OpenLandLit(kFalaise01MaskGroup, 0, "Falaise01LMask"),
    OpenLandLit(kFalaise01MaskGroup, 1, "Falaise01BMask"),
    OpenLandLit(kFalaise01MaskGroup, 2, "Falaise01RMask"),
    OpenLandLit(kFalaise01HMaskGroup, 0, "Falaise01LHMask"),
    OpenLandLit(kFalaise01HMaskGroup, 1, "Falaise01BHMask"),
    OpenLandLit(kFalaise01HMaskGroup, 2, "Falaise01RHMask"),
    OpenLandLit(kFalaise01UPMaskGroup, 0, "Falaise01LUPMask"),
    OpenLandLit(kFalaise01UPMaskGroup, 1, "Falaise01RUPMask"),
    OpenLandLit(kFalaise01UPFMaskGroup, 0, "Falaise01LUPFMask"),
    OpenLandLit(kFalaise01UPFMaskGroup, 1, "Falaise01RUPFMask"),
    OpenLandLit(kFalaise01UPLMaskGroup, 0, "Falaise01LUPLMask"),
    OpenLandLit(kFalaise01UPLMaskGroup, 1, "Falaise01RUPLMask"),
    OpenLandLit(kFalaise01UPLFMaskGroup, 0, "Falaise01LUPLFMask"),
    OpenLandLit(kFalaise01UPLFMaskGroup, 1, "Falaise01RUPLFMask"),
};
constexpr const char* kFalaise02Names[29] = {
    "Falaise02_Bottom",        "Falaise02_BottomUp",        "Falaise02_45Left",         "Falaise02_45LeftUP",
    "Falaise02_45LeftBorder",  "Falaise02_45LeftUPBorder",  "Falaise02_45EndtoUPLeft",  "Falaise02_45UPToLeft",
    "Falaise02_45LeftToUP",    "Falaise02_45LeftUPToEnd",   "Falaise02_45Right",        "Falaise02_45RightUP",
    "Falaise02_45RightBorder", "Falaise02_45RightUPBorder", "Falaise02_45EndtoUPRight", "Falaise02_45UPToRight",
    "Falaise02_45RightToUP",   "Falaise02_45RightUPToEnd",  "Falaise02_Left",           "Falaise02_Right",
    "Falaise02_Top45Left",     "Falaise02_Top45LeftCorner", "Falaise02_Top45Right",     "Falaise02_Top45RightCorner",
    "Falaise02_Top",           "Falaise02_TopEndLeft",      "Falaise02_TopEndRight",    "Falaise02_45LeftDoor",
    "Falaise02_45RightDoor",
};

// ---- Bridges ----

constexpr LoadRow kKWSPont01[] = {
    OpenLandLit(kKWSPont01Group, 0, "KWSPont01"), OpenLandLit(kKWSPont01Group, 1, "KWSPont01PiedUp"),
    OpenLandLit(kKWSPont01Group, 2, "KWSPont01PiedDown"), OpenLandLit(kKWSPont01Group, 3, "KWSPont01PiedM")};
constexpr LoadRow kLongBridge01[] = {OpenLandLit(kLongBridge01Group, 0, "LongBridge01B"),
                                     OpenLandNum(kLongBridge01Group, 1, "LongBridge01T", 1, 3)};
constexpr LoadRow kDeadBridge[] = {OpenLandLit(kDeadBridgeGroup, 0, "DeadBridgeB"),
                                   OpenLandNum(kDeadBridgeGroup, 1, "DeadBridgeT", 1, 3)};
constexpr LoadRow kWoodBridge[] = {OpenLandLit(kWoodBridgeBGroup, 0, "WoodBridgeB")};
constexpr LoadRow kLongBridge02[] = {OpenLandLit(kLongBridge02Group, 0, "LongBridge02B"),
                                     OpenLandNum(kLongBridge02Group, 1, "LongBridge02T", 1, 3)};

// ---- River borders ----

constexpr const char* kRiverBorderNames[21] = {
    "RiverBorderBottom01",   "RiverBorderBottom02",  "RiverBorder45Left01", "RiverBorder45Left02", "RiverBorder45BL",
    "RiverBorder45Right01",  "RiverBorder45Right02", "RiverBorder45BR",     "RiverBorderLeft01",   "RiverBorderLeft02",
    "RiverBorder45TL",       "RiverBorder90TL",      "RiverBorder90BL",     "RiverBorderRight01",  "RiverBorderRight02",
    "RiverBorder45TR",       "RiverBorder90TR",      "RiverBorder90BR",     "RiverBorderTop01",    "RiverBorderTop02",
    "RiverBorderTopSmall01",
};
constexpr const char* kRiverBorderMaskNames[8] = {
    "RiverBorderBottom01Mask", "RiverBorderBottom02Mask",  "RiverBorder45Left01Mask",  "RiverBorder45Left02Mask",
    "RiverBorder45BLMask",     "RiverBorder45Right01Mask", "RiverBorder45Right02Mask", "RiverBorder45BRMask",
};

// The rows made from name lists (river-bank walls, the second cliff style, river borders).
struct ListedRows {
    LoadRow walls[33];
    LoadRow falaise02[29];
    LoadRow borders[21 + 21 + 8];
    constexpr ListedRows() : walls{}, falaise02{}, borders{} {
        for (int k = 0; k < 33; ++k) walls[k] = OpenLandLit(kRiverBdrWallGroup, int16_t(k), kRiverBdrWallNames[k]);
        for (int k = 0; k < 29; ++k) falaise02[k] = OpenLandLit(kFalaise02Group, int16_t(k), kFalaise02Names[k]);
        for (int k = 0; k < 21; ++k) {
            borders[k] = OpenLandLit(kRiverBorderGroup, int16_t(k), kRiverBorderNames[k], 1);
            borders[21 + k] = OpenLandLit(kRiverBorderGroup2, int16_t(k), kRiverBorderNames[k], 2);
        }
        for (int k = 0; k < 8; ++k)
            borders[42 + k] = OpenLandLit(kRiverBorderMaskGroup, int16_t(k), kRiverBorderMaskNames[k]);
    }
};
constexpr ListedRows kListed;

template <size_t N>
constexpr LoaderRows OpenLandRows(int32_t id, const LoadRow (&rows)[N]) {
    return {id, {-1, -1}, rows, static_cast<uint16_t>(N)};
}

// One entry per loader, by an id it serves.
struct OpenLandTables {
    LoaderRows loaders[17 + 12 + 9 + 23];
    size_t count = 0;
    constexpr OpenLandTables() : loaders{} {
        for (int k = 0; k < 17; ++k) loaders[count++] = {7500 + k, {-1, -1}, kVegetation[k], kVegetationRows[k]};
        for (int k = 0; k < 12; ++k) loaders[count++] = {8000 + k, {-1, -1}, &kMontain[k], 1};
        loaders[count++] = OpenLandRows(7000, kForestTrees);
        loaders[count++] = OpenLandRows(7050, kForestTreesDead);
        loaders[count++] = OpenLandRows(7100, kForestTreesSnow);
        loaders[count++] = OpenLandRows(7150, kOpenLandPalms);
        loaders[count++] = OpenLandRows(7200, kPommier);
        loaders[count++] = OpenLandRows(7250, kSapin);
        loaders[count++] = OpenLandRows(7300, kSapinSnow);
        loaders[count++] = OpenLandRows(7350, kArbuste);
        loaders[count++] = OpenLandRows(7400, kPlants);
        loaders[count++] = OpenLandRows(10018, kPond);
        loaders[count++] = OpenLandRows(1291, kDrake1);
        loaders[count++] = OpenLandRows(1292, kDrake2);
        loaders[count++] = OpenLandRows(1293, kDrake3);
        loaders[count++] = OpenLandRows(1294, kDrake4);
        loaders[count++] = OpenLandRows(4251, kOpenLandBench);
        loaders[count++] = OpenLandRows(4253, kMummyBoxes);
        loaders[count++] = OpenLandRows(4257, kTowers);
        loaders[count++] = OpenLandRows(4261, kStatues);
        loaders[count++] = OpenLandRows(8012, kTHA1);
        loaders[count++] = OpenLandRows(8013, kTHA2);
        loaders[count++] = OpenLandRows(8014, kTreesAndBushes);
        loaders[count++] = OpenLandRows(500, kRiverCliffs);
        loaders[count++] = OpenLandRows(600, kQuays);
        loaders[count++] = OpenLandRows(1001, kListed.walls);
        loaders[count++] = OpenLandRows(15001, kFalaise01);
        loaders[count++] = OpenLandRows(15028, kListed.falaise02);
        loaders[count++] = OpenLandRows(15057, kKWSPont01);
        loaders[count++] = OpenLandRows(15059, kLongBridge01);
        loaders[count++] = OpenLandRows(15061, kDeadBridge);
        loaders[count++] = OpenLandRows(15063, kWoodBridge);
        loaders[count++] = OpenLandRows(15065, kLongBridge02);
        loaders[count++] = OpenLandRows(15067, kListed.borders);
    }
};
constexpr OpenLandTables kOpenLandTables;
static_assert(kOpenLandTables.count == sizeof kOpenLandTables.loaders / sizeof kOpenLandTables.loaders[0],
              "every loader has its rows");

}  // namespace

int32_t OpenLandGroupSize(int group) { return group >= 0 && group < kOpenLandGroupCount ? kGroupSizes[group] : 0; }

LoaderRowsList OpenLandLoaderRows() { return {kOpenLandTables.loaders, kOpenLandTables.count}; }
