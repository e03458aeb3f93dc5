// The loaders of furniture and placed objects, as rows: the mount pieces, trunks, displays, webs
// and the wood pile; stairs, rocks, stones, stalagmites, remains, tombs, wells, bridges and
// borders; beds, wardrobes, desks, columns, carpets, paintings, signs, lights and tables; the troll
// furniture, siege engines, torture devices, tents, the lanterns with their masks and bases, the
// castle-bridge tops and the staircase set. Most fill entries of the shared object pool, each
// entry by one loader only; the mounts, lanterns, stairs and troll furniture fill groups of their
// own. Every load uses palette variant 1.
#include "catalogue/WorldGraphicLoaders.h"

namespace {

using G = SpriteGroupKind;
using F = NameForm;

// Pool entries from `entry` on: the prefix followed by each number from `from` to `to`.
constexpr LoadRow ObjNum(int16_t entry, const char* prefix, uint8_t from, uint8_t to) {
    return {G::Objects, 0, entry, F::Numbered, prefix, from, to, 1};
}
constexpr LoadRow Fam(int16_t family, int16_t entry, const char* name, uint8_t times = 1) {
    return {G::Family, family, entry, F::Literal, name, 0, times, 1};
}

// A loader of one row: an id it serves and the row.
struct OneRow {
    int32_t id;
    LoadRow row;
};

// Loaders of one pool entry, in the program's order.
constexpr OneRow kSingles[] = {
    // Trunks, displays, the wood pile, the knight and the ten webs (web k into entry 128 + k).
    {3507, ObjNum(126, "Trunk", 1, 3)},
    {3024, PoolObjectRow(152, "Display")},
    {1312, PoolObjectRow(153, "Display2")},
    {1313, PoolObjectRow(154, "Display3")},
    {3123, PoolObjectRow(139, "WoodPile")},
    {3023, PoolObjectRow(151, "Knight")},
    {3508, ObjNum(129, "Web", 1, 1)},
    {3510, ObjNum(130, "Web", 2, 2)},
    {3512, ObjNum(131, "Web", 3, 3)},
    {3514, ObjNum(132, "Web", 4, 4)},
    {3516, ObjNum(133, "Web", 5, 5)},
    {3518, ObjNum(134, "Web", 6, 6)},
    {3520, ObjNum(135, "Web", 7, 7)},
    {3522, ObjNum(136, "Web", 8, 8)},
    {3524, ObjNum(137, "Web", 9, 9)},
    {3526, ObjNum(138, "Web", 10, 10)},

    // Dungeon, rock and outdoor objects.
    {3499, PoolObjectRow(122, "Stairs")},
    {3501, PoolObjectRow(124, "Stair2")},
    {3503, PoolObjectRow(123, "StairUp")},
    {3505, PoolObjectRow(125, "Stair2Up")},
    {3495, PoolObjectRow(118, "Rock1")},
    {3496, PoolObjectRow(119, "Rock2")},
    {3497, PoolObjectRow(120, "Rock3")},
    {3498, PoolObjectRow(121, "Rock4")},
    {3431, PoolObjectRow(111, "HeadPile")},
    {3430, PoolObjectRow(117, "DungeonTomb1")},
    {3421, PoolObjectRow(108, "DungeonWell")},
    {3419, PoolObjectRow(109, "GiantWell")},
    {3487, PoolObjectRow(104, "DebrisPile2")},
    {3489, PoolObjectRow(105, "DebrisPile3")},
    {3491, PoolObjectRow(106, "DebrisPile4")},
    {3493, PoolObjectRow(107, "DebrisPile5")},
    {3417, PoolObjectRow(103, "DebrisPile1")},
    {3422, PoolObjectRow(86, "Crypt")},
    {3755, PoolObjectRow(98, "Bonfire")},
    {3044, PoolObjectRow(156, "Stone2H")},
    {1315, PoolObjectRow(164, "Stone3")},
    {1415, PoolObjectRow(91, "Stone1H")},
    {3164, PoolObjectRow(163, "Boulder")},
    {3166, PoolObjectRow(165, "PrisonBed")},
    {3034, PoolObjectRow(15, "Roche 1")},
    {3126, PoolObjectRow(32, "Medium Rock")},
    {3125, PoolObjectRow(33, "Small Rock")},
    {1267, PoolObjectRow(157, "Bridge1")},
    {1268, PoolObjectRow(158, "Bridge2")},
    {1271, PoolObjectRow(162, "Bridge3")},
    {1273, PoolObjectRow(159, "Border1")},
    {1275, PoolObjectRow(160, "Border2")},
    {3122, PoolObjectRow(29, "Fontaine")},
    {3124, PoolObjectRow(31, "Motte Terre")},
    {3121, PoolObjectRow(56, "TortureChair")},
    {3284, PoolObjectRow(62, "Ble")},
    {3280, PoolObjectRow(59, "Well")},
    {3042, PoolObjectRow(23, "Obelisk 1")},
    {3576, ObjNum(141, "Stal", 1, 1)},
    {3577, ObjNum(142, "Stal", 2, 2)},
    {3578, ObjNum(143, "Stal", 3, 3)},
    {3579, ObjNum(144, "Stal", 4, 4)},
    {3580, ObjNum(145, "Stal", 5, 5)},
    {3581, ObjNum(146, "Stal", 6, 6)},
    {3582, ObjNum(147, "Stal", 7, 7)},
    {3583, ObjNum(148, "LargeC", 1, 1)},
    {3584, ObjNum(149, "LargeC", 2, 2)},
    {3585, ObjNum(150, "LargeC", 3, 3)},
    {3035, PoolObjectRow(16, "Menhir de Roche")},
    {3036, PoolObjectRow(17, "Menhir Noir")},

    // Furniture, household and town objects.
    {3045, PoolObjectRow(27, "Bed Simple")},
    {3046, PoolObjectRow(26, "Bed Double Type 1")},
    {3047, PoolObjectRow(28, "Bed Double Type 2")},
    {3001, PoolObjectRow(0, "Wooden Armoir SW")},
    {3009, PoolObjectRow(1, "Etagere SW")},
    {3264, PoolObjectRow(55, "Sorel 2")},
    {3266, PoolObjectRow(54, "Sorel 1")},
    {3013, PoolObjectRow(2, "Bureau SW")},
    {3005, PoolObjectRow(3, "Red-Wooden Armoir SW")},
    {3017, PoolObjectRow(4, "Colonne Cercle Bas")},
    {3018, PoolObjectRow(5, "Colonne Cercle Bas-Haut")},
    {3019, PoolObjectRow(6, "Colonne Carrer Bas-Haut")},
    {1316, PoolObjectRow(7, "Colonne Greque")},
    {1265, ObjNum(87, "Painting", 1, 3)},
    {3043, PoolObjectRow(155, "SmallTreeInBowl")},
    {3227, PoolObjectRow(75, "Anvil")},
    {3361, PoolObjectRow(99, "FirePlace1")},
    {3363, PoolObjectRow(100, "Oven")},
    {3225, PoolObjectRow(74, "RuinedBed1")},
    {3269, PoolObjectRow(79, "Desk")},
    {3240, PoolObjectRow(80, "Desk2")},
    {3271, PoolObjectRow(81, "Cerebus")},
    {3290, PoolObjectRow(82, "MonkStudy")},
    {3338, PoolObjectRow(83, "Lutrin")},
    {3340, PoolObjectRow(84, "Throne")},
    {1304, PoolObjectRow(97, "Banquet")},
    {1251, PoolObjectRow(90, "Tapisall 1")},
    {1254, PoolObjectRow(94, "TapisRouge 2")},
    {1255, PoolObjectRow(95, "TapisRouge 1")},
    {1256, PoolObjectRow(96, "TapisRouge 3")},
    {3224, PoolObjectRow(73, "RuinedMirror1")},
    {3420, PoolObjectRow(85, "BigVase")},
    {3223, PoolObjectRow(72, "RuinedTable1")},
    {1310, PoolObjectRow(70, "WeaponRacks 1")},
    {1309, PoolObjectRow(71, "WeaponRacks 2")},
    {3221, PoolObjectRow(67, "ArmorOnARack")},
    {3220, PoolObjectRow(66, "Archer")},
    {3804, PoolObjectRow(65, "BlackSmithForgery")},
    {1311, PoolObjectRow(12, "Golden Mirror")},
    {3029, PoolObjectRow(13, "Horloge Grand Pere")},
    {3130, PoolObjectRow(37, "Shop Sign")},
    {3131, PoolObjectRow(38, "Plaque Wood")},
    {3132, PoolObjectRow(39, "Plaque Marble")},
    {3133, PoolObjectRow(40, "Small Wood Sign")},
    {3134, PoolObjectRow(41, "Small Gold Sign")},
    {3135, PoolObjectRow(42, "Small Marble Sign")},
    {3276, PoolObjectRow(57, "Signs2 1")},
    {3142, PoolObjectRow(43, "Wood Sign 1")},
    {3143, PoolObjectRow(44, "Wood Sign 2")},
    {3439, PoolObjectRow(92, "Shelf")},
    {3241, PoolObjectRow(30, "Misc 4 - Part 2 2")},
    {3253, PoolObjectRow(50, "Kitchen 1")},
    {3242, PoolObjectRow(45, "Misc 7 - All 8")},
    {3254, PoolObjectRow(48, "Chairs 1")},
    {3256, PoolObjectRow(49, "Sorel 6")},
    {3249, PoolObjectRow(52, "Lights 4")},
    {3251, PoolObjectRow(53, "Lights 5")},
    {3244, PoolObjectRow(46, "Misc 8 - All 3")},
    {3246, PoolObjectRow(47, "Misc 8 - All 4")},
    {1253, PoolObjectRow(93, "Tapisall 2")},
    {1301, PoolObjectRow(63, "BarCounter")},
    {1303, PoolObjectRow(64, "ShopTable1")},
    {3281, PoolObjectRow(60, "TownBoard 1")},
    {3278, PoolObjectRow(58, "Autel")},
    {3037, PoolObjectRow(18, "Moyenne Table Ronde Bois")},
    {3038, PoolObjectRow(19, "Petite Table Bois Rectangle")},
    {3040, PoolObjectRow(20, "Petite Table Ronde Bois")},
    {3041, PoolObjectRow(21, "Table Carre Moyenne Bois")},

    // Single objects of towns, camps and strongholds, bridges and barrels.
    {3805, PoolObjectRow(166, "Object_Brightmoor_Crypt")},
    {3806, PoolObjectRow(167, "Object_Brightmoor_Fountain")},
    {3807, PoolObjectRow(168, "Object_CatapultBoulder_01")},
    {3808, PoolObjectRow(169, "Object_CatapultBoulder_02")},
    {3809, PoolObjectRow(170, "DungeonGreen_Column")},
    {3810, PoolObjectRow(171, "DungeonBlue_Column")},
    {3811, PoolObjectRow(172, "DungeonBrown_Column")},
    {3812, PoolObjectRow(173, "Balista")},
    {3813, PoolObjectRow(174, "BalistaF")},
    {3814, PoolObjectRow(175, "Catapult")},
    {3815, PoolObjectRow(176, "Trebuchet")},
    {3816, PoolObjectRow(177, "Trebuchet2")},
    {3934, PoolObjectRow(178, "WoodPrison")},
    {1295, PoolObjectRow(179, "CleanPentacle")},
    {1296, PoolObjectRow(180, "DarkPentacle")},
    {1297, PoolObjectRow(181, "OldPentacle")},
    {3938, PoolObjectRow(182, "TombOfDarkness")},
    {3939, PoolObjectRow(183, "Sorel 6")},
    {3940, PoolObjectRow(184, "Crypt2")},
    {3941, PoolObjectRow(185, "Forge1")},
    {3976, PoolObjectRow(186, "HorseWater")},
    {3943, PoolObjectRow(187, "HuteGob1")},
    {3978, PoolObjectRow(188, "BarBar")},
    {3945, PoolObjectRow(189, "Orgue_Small")},
    {3946, PoolObjectRow(190, "TableForge1")},
    {3947, PoolObjectRow(191, "TableTemple1")},
    {3948, ObjNum(192, "Torture", 1, 1)},
    {3949, ObjNum(193, "Torture", 2, 2)},
    {3950, ObjNum(194, "Torture", 3, 3)},
    {3951, ObjNum(195, "Torture", 4, 4)},
    {3952, ObjNum(196, "Torture", 5, 5)},
    {3953, ObjNum(197, "Torture", 6, 6)},
    {3954, PoolObjectRow(198, "Trone1King")},
    {3955, PoolObjectRow(199, "Trone2King")},
    {3956, PoolObjectRow(200, "Blockfleches")},
    {3957, PoolObjectRow(201, "Entreemine")},
    {3958, PoolObjectRow(202, "Pontdepierre")},
    {3959, PoolObjectRow(203, "Pontdepierretop")},
    {3960, ObjNum(204, "Tente", 1, 1)},
    {3961, ObjNum(205, "Tente", 2, 2)},
    {3962, ObjNum(206, "Tente", 3, 3)},
    {3963, PoolObjectRow(207, "LanterneSimple")},
    {1277, PoolObjectRow(208, "LH_Bridge")},
    {3964, PoolObjectRow(209, "LH_BridgeB")},
    {1289, PoolObjectRow(240, "TiPontLH")},
    {4184, PoolObjectRow(227, "BarilPied")},
    {4186, PoolObjectRow(228, "FTourFront")},
    {4188, PoolObjectRow(229, "BTourBack")},
};

// Loaders of several entries or of groups of their own.
constexpr LoadRow kMounts[] = {Fam(kMountFamily, 0, "Mount1"), Fam(kMountFamily, 1, "Mount2", 4),
                               Fam(kMountFamily, 5, "Cent")};
constexpr LoadRow kCorpses[] = {PoolObjectRow(115, "SkeletonCorpse2"), PoolObjectRow(116, "SkeletonCorpsePile1")};
constexpr LoadRow kManacles[] = {ObjNum(113, "Manacle ", 1, 2)};
constexpr LoadRow kBlood[] = {ObjNum(101, "Blood", 1, 2)};
// "Head" and "Heads" leave the head pile's entry between them alone.
constexpr LoadRow kHeads[] = {PoolObjectRow(110, "Head"), PoolObjectRow(112, "Heads")};
constexpr LoadRow kTombstones[] = {PoolObjectRow(8, "Tomb Carrer"), PoolObjectRow(9, "Tomb Hemisphere"),
                                   PoolObjectRow(10, "Tomb Croix"), PoolObjectRow(11, "Tomb Plaque")};
constexpr LoadRow kWeapons[] = {PoolObjectRow(76, "Sword"), PoolObjectRow(77, "AxeCross")};
constexpr LoadRow kDummies[] = {PoolObjectRow(68, "Dummy"), PoolObjectRow(69, "Dummy2")};
constexpr LoadRow kLights[] = {PoolObjectRow(51, "Lights 3"), PoolObjectRow(242, "nLights 3"),
                               PoolObjectRow(243, "mLights 3")};
constexpr LoadRow kFurnitureTables[] = {PoolObjectRow(22, "Grande Table Rectangle Bois"),
                                        PoolObjectRow(25, "LongTable2"), PoolObjectRow(78, "Table2")};
constexpr LoadRow kTrollFurniture[] = {
    Fam(kTrollFurnitureFamily, 0, "64kTrollBed"), Fam(kTrollFurnitureFamily, 1, "64kTrollRoundTable"),
    Fam(kTrollFurnitureFamily, 2, "64kTrollTable"), Fam(kTrollFurnitureFamily, 3, "64kTrollChair1"),
    Fam(kTrollFurnitureFamily, 4, "64kTrollChair2")};
// A lantern L: L into entry 0, L "Mask" into 1, L "Base" into 2.
#define MORVANE_LANTERN(family, L) Fam(family, 0, L), Fam(family, 1, L "Mask"), Fam(family, 2, L "Base")
constexpr LoadRow kLanternsB12[] = {MORVANE_LANTERN(kLanterneBFamily1, "LanterneB01"),
                                    MORVANE_LANTERN(kLanterneBFamily1 + 1, "LanterneB02")};
constexpr LoadRow kLanternsB34[] = {MORVANE_LANTERN(kLanterneBFamily1 + 2, "LanterneB03"),
                                    MORVANE_LANTERN(kLanterneBFamily1 + 3, "LanterneB04")};
constexpr LoadRow kLanternsIron[] = {MORVANE_LANTERN(kLanterneIronFamily1, "LanterneIron01"),
                                     MORVANE_LANTERN(kLanterneIronFamily1 + 1, "LanterneIron02"),
                                     MORVANE_LANTERN(kLanterneIronFamily1 + 2, "LanterneIron03")};
#undef MORVANE_LANTERN
constexpr LoadRow kCastleBridgeTops[] = {PoolObjectRow(237, "FBridgeCastleTop"), PoolObjectRow(238, "BridgeCastleTop1"),
                                         PoolObjectRow(241, "BridgeCastleTop2")};
constexpr LoadRow kStairs[] = {Fam(kEscalierFamily, 0, "Esc_Escalier"),
                               Fam(kEscalierFamily, 1, "Esc_CtrEscalier"),
                               {G::Family, kEscalierFamily, 2, F::Numbered, "Esc_Tile", 1, 4, 1}};

template <size_t N>
constexpr LoaderRows FurnitureRows(int32_t id, const LoadRow (&rows)[N]) {
    return {id, {-1, -1}, rows, static_cast<uint16_t>(N)};
}

constexpr LoaderRows kGroups[] = {
    FurnitureRows(1305, kMounts),          FurnitureRows(1261, kCorpses),        FurnitureRows(1263, kManacles),
    FurnitureRows(1260, kBlood),           FurnitureRows(1262, kHeads),          FurnitureRows(3021, kTombstones),
    FurnitureRows(3228, kWeapons),         FurnitureRows(3222, kDummies),        FurnitureRows(3248, kLights),
    FurnitureRows(1302, kFurnitureTables), FurnitureRows(2662, kTrollFurniture), FurnitureRows(2000, kLanternsB12),
    FurnitureRows(2002, kLanternsB34),     FurnitureRows(2004, kLanternsIron),   FurnitureRows(1280, kCastleBridgeTops),
    FurnitureRows(1282, kStairs),
};

constexpr size_t kSingleCount = sizeof kSingles / sizeof kSingles[0];
constexpr size_t kGroupCount = sizeof kGroups / sizeof kGroups[0];

struct FurnitureTables {
    LoaderRows loaders[kSingleCount + kGroupCount];
    FurnitureTables() {
        size_t n = 0;
        for (const OneRow& s : kSingles) loaders[n++] = {s.id, {-1, -1}, &s.row, 1};
        for (const LoaderRows& g : kGroups) loaders[n++] = g;
    }
};

}  // namespace

LoaderRowsList FurnitureLoaderRows() {
    static const FurnitureTables tables;
    return {tables.loaders, kSingleCount + kGroupCount};
}
