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

constexpr LoadRow Obj(int16_t entry, const char* name) { return {G::Objects, 0, entry, F::Literal, name, 0, 1, 1}; }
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
    {3507, ObjNum(126, "Trunk", 1, 3)}, {3024, Obj(152, "Display")}, {1312, Obj(153, "Display2")},
    {1313, Obj(154, "Display3")},       {3123, Obj(139, "WoodPile")}, {3023, Obj(151, "Knight")},
    {3508, ObjNum(129, "Web", 1, 1)},   {3510, ObjNum(130, "Web", 2, 2)}, {3512, ObjNum(131, "Web", 3, 3)},
    {3514, ObjNum(132, "Web", 4, 4)},   {3516, ObjNum(133, "Web", 5, 5)}, {3518, ObjNum(134, "Web", 6, 6)},
    {3520, ObjNum(135, "Web", 7, 7)},   {3522, ObjNum(136, "Web", 8, 8)}, {3524, ObjNum(137, "Web", 9, 9)},
    {3526, ObjNum(138, "Web", 10, 10)},

    // Dungeon, rock and outdoor objects.
    {3499, Obj(122, "Stairs")},          {3501, Obj(124, "Stair2")},        {3503, Obj(123, "StairUp")},
    {3505, Obj(125, "Stair2Up")},        {3495, Obj(118, "Rock1")},         {3496, Obj(119, "Rock2")},
    {3497, Obj(120, "Rock3")},           {3498, Obj(121, "Rock4")},         {3431, Obj(111, "HeadPile")},
    {3430, Obj(117, "DungeonTomb1")},    {3421, Obj(108, "DungeonWell")},   {3419, Obj(109, "GiantWell")},
    {3487, Obj(104, "DebrisPile2")},     {3489, Obj(105, "DebrisPile3")},   {3491, Obj(106, "DebrisPile4")},
    {3493, Obj(107, "DebrisPile5")},     {3417, Obj(103, "DebrisPile1")},   {3422, Obj(86, "Crypt")},
    {3755, Obj(98, "Bonfire")},          {3044, Obj(156, "Stone2H")},       {1315, Obj(164, "Stone3")},
    {1415, Obj(91, "Stone1H")},          {3164, Obj(163, "Boulder")},       {3166, Obj(165, "PrisonBed")},
    {3034, Obj(15, "Roche 1")},          {3126, Obj(32, "Medium Rock")},    {3125, Obj(33, "Small Rock")},
    {1267, Obj(157, "Bridge1")},         {1268, Obj(158, "Bridge2")},       {1271, Obj(162, "Bridge3")},
    {1273, Obj(159, "Border1")},         {1275, Obj(160, "Border2")},       {3122, Obj(29, "Fontaine")},
    {3124, Obj(31, "Motte Terre")},      {3121, Obj(56, "TortureChair")},   {3284, Obj(62, "Ble")},
    {3280, Obj(59, "Well")},             {3042, Obj(23, "Obelisk 1")},      {3576, ObjNum(141, "Stal", 1, 1)},
    {3577, ObjNum(142, "Stal", 2, 2)},   {3578, ObjNum(143, "Stal", 3, 3)}, {3579, ObjNum(144, "Stal", 4, 4)},
    {3580, ObjNum(145, "Stal", 5, 5)},   {3581, ObjNum(146, "Stal", 6, 6)}, {3582, ObjNum(147, "Stal", 7, 7)},
    {3583, ObjNum(148, "LargeC", 1, 1)}, {3584, ObjNum(149, "LargeC", 2, 2)}, {3585, ObjNum(150, "LargeC", 3, 3)},
    {3035, Obj(16, "Menhir de Roche")},  {3036, Obj(17, "Menhir Noir")},

    // Furniture, household and town objects.
    {3045, Obj(27, "Bed Simple")},           {3046, Obj(26, "Bed Double Type 1")},
    {3047, Obj(28, "Bed Double Type 2")},    {3001, Obj(0, "Wooden Armoir SW")},
    {3009, Obj(1, "Etagere SW")},            {3264, Obj(55, "Sorel 2")},
    {3266, Obj(54, "Sorel 1")},              {3013, Obj(2, "Bureau SW")},
    {3005, Obj(3, "Red-Wooden Armoir SW")},  {3017, Obj(4, "Colonne Cercle Bas")},
    {3018, Obj(5, "Colonne Cercle Bas-Haut")}, {3019, Obj(6, "Colonne Carrer Bas-Haut")},
    {1316, Obj(7, "Colonne Greque")},        {1265, ObjNum(87, "Painting", 1, 3)},
    {3043, Obj(155, "SmallTreeInBowl")},     {3227, Obj(75, "Anvil")},
    {3361, Obj(99, "FirePlace1")},           {3363, Obj(100, "Oven")},
    {3225, Obj(74, "RuinedBed1")},           {3269, Obj(79, "Desk")},
    {3240, Obj(80, "Desk2")},                {3271, Obj(81, "Cerebus")},
    {3290, Obj(82, "MonkStudy")},            {3338, Obj(83, "Lutrin")},
    {3340, Obj(84, "Throne")},               {1304, Obj(97, "Banquet")},
    {1251, Obj(90, "Tapisall 1")},           {1254, Obj(94, "TapisRouge 2")},
    {1255, Obj(95, "TapisRouge 1")},         {1256, Obj(96, "TapisRouge 3")},
    {3224, Obj(73, "RuinedMirror1")},        {3420, Obj(85, "BigVase")},
    {3223, Obj(72, "RuinedTable1")},         {1310, Obj(70, "WeaponRacks 1")},
    {1309, Obj(71, "WeaponRacks 2")},        {3221, Obj(67, "ArmorOnARack")},
    {3220, Obj(66, "Archer")},               {3804, Obj(65, "BlackSmithForgery")},
    {1311, Obj(12, "Golden Mirror")},        {3029, Obj(13, "Horloge Grand Pere")},
    {3130, Obj(37, "Shop Sign")},            {3131, Obj(38, "Plaque Wood")},
    {3132, Obj(39, "Plaque Marble")},        {3133, Obj(40, "Small Wood Sign")},
    {3134, Obj(41, "Small Gold Sign")},      {3135, Obj(42, "Small Marble Sign")},
    {3276, Obj(57, "Signs2 1")},             {3142, Obj(43, "Wood Sign 1")},
    {3143, Obj(44, "Wood Sign 2")},          {3439, Obj(92, "Shelf")},
    {3241, Obj(30, "Misc 4 - Part 2 2")},    {3253, Obj(50, "Kitchen 1")},
    {3242, Obj(45, "Misc 7 - All 8")},       {3254, Obj(48, "Chairs 1")},
    {3256, Obj(49, "Sorel 6")},              {3249, Obj(52, "Lights 4")},
    {3251, Obj(53, "Lights 5")},             {3244, Obj(46, "Misc 8 - All 3")},
    {3246, Obj(47, "Misc 8 - All 4")},       {1253, Obj(93, "Tapisall 2")},
    {1301, Obj(63, "BarCounter")},           {1303, Obj(64, "ShopTable1")},
    {3281, Obj(60, "TownBoard 1")},          {3278, Obj(58, "Autel")},
    {3037, Obj(18, "Moyenne Table Ronde Bois")}, {3038, Obj(19, "Petite Table Bois Rectangle")},
    {3040, Obj(20, "Petite Table Ronde Bois")},  {3041, Obj(21, "Table Carre Moyenne Bois")},

    // Single objects of towns, camps and strongholds, bridges and barrels.
    {3805, Obj(166, "Object_Brightmoor_Crypt")}, {3806, Obj(167, "Object_Brightmoor_Fountain")},
    {3807, Obj(168, "Object_CatapultBoulder_01")}, {3808, Obj(169, "Object_CatapultBoulder_02")},
    {3809, Obj(170, "DungeonGreen_Column")},  {3810, Obj(171, "DungeonBlue_Column")},
    {3811, Obj(172, "DungeonBrown_Column")},  {3812, Obj(173, "Balista")},
    {3813, Obj(174, "BalistaF")},             {3814, Obj(175, "Catapult")},
    {3815, Obj(176, "Trebuchet")},            {3816, Obj(177, "Trebuchet2")},
    {3934, Obj(178, "WoodPrison")},           {1295, Obj(179, "CleanPentacle")},
    {1296, Obj(180, "DarkPentacle")},         {1297, Obj(181, "OldPentacle")},
    {3938, Obj(182, "TombOfDarkness")},       {3939, Obj(183, "Sorel 6")},
    {3940, Obj(184, "Crypt2")},               {3941, Obj(185, "Forge1")},
    {3976, Obj(186, "HorseWater")},           {3943, Obj(187, "HuteGob1")},
    {3978, Obj(188, "BarBar")},               {3945, Obj(189, "Orgue_Small")},
    {3946, Obj(190, "TableForge1")},          {3947, Obj(191, "TableTemple1")},
    {3948, ObjNum(192, "Torture", 1, 1)},     {3949, ObjNum(193, "Torture", 2, 2)},
    {3950, ObjNum(194, "Torture", 3, 3)},     {3951, ObjNum(195, "Torture", 4, 4)},
    {3952, ObjNum(196, "Torture", 5, 5)},     {3953, ObjNum(197, "Torture", 6, 6)},
    {3954, Obj(198, "Trone1King")},           {3955, Obj(199, "Trone2King")},
    {3956, Obj(200, "Blockfleches")},         {3957, Obj(201, "Entreemine")},
    {3958, Obj(202, "Pontdepierre")},         {3959, Obj(203, "Pontdepierretop")},
    {3960, ObjNum(204, "Tente", 1, 1)},       {3961, ObjNum(205, "Tente", 2, 2)},
    {3962, ObjNum(206, "Tente", 3, 3)},       {3963, Obj(207, "LanterneSimple")},
    {1277, Obj(208, "LH_Bridge")},            {3964, Obj(209, "LH_BridgeB")},
    {1289, Obj(240, "TiPontLH")},             {4184, Obj(227, "BarilPied")},
    {4186, Obj(228, "FTourFront")},           {4188, Obj(229, "BTourBack")},
};

// Loaders of several entries or of groups of their own.
constexpr LoadRow kMounts[] = {Fam(kMountFamily, 0, "Mount1"), Fam(kMountFamily, 1, "Mount2", 4),
                               Fam(kMountFamily, 5, "Cent")};
constexpr LoadRow kCorpses[] = {Obj(115, "SkeletonCorpse2"), Obj(116, "SkeletonCorpsePile1")};
constexpr LoadRow kManacles[] = {ObjNum(113, "Manacle ", 1, 2)};
constexpr LoadRow kBlood[] = {ObjNum(101, "Blood", 1, 2)};
// "Head" and "Heads" leave the head pile's entry between them alone.
constexpr LoadRow kHeads[] = {Obj(110, "Head"), Obj(112, "Heads")};
constexpr LoadRow kTombstones[] = {Obj(8, "Tomb Carrer"), Obj(9, "Tomb Hemisphere"), Obj(10, "Tomb Croix"),
                                   Obj(11, "Tomb Plaque")};
constexpr LoadRow kWeapons[] = {Obj(76, "Sword"), Obj(77, "AxeCross")};
constexpr LoadRow kDummies[] = {Obj(68, "Dummy"), Obj(69, "Dummy2")};
constexpr LoadRow kLights[] = {Obj(51, "Lights 3"), Obj(242, "nLights 3"), Obj(243, "mLights 3")};
constexpr LoadRow kTables[] = {Obj(22, "Grande Table Rectangle Bois"), Obj(25, "LongTable2"), Obj(78, "Table2")};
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
constexpr LoadRow kCastleBridgeTops[] = {Obj(237, "FBridgeCastleTop"), Obj(238, "BridgeCastleTop1"),
                                         Obj(241, "BridgeCastleTop2")};
constexpr LoadRow kStairs[] = {Fam(kEscalierFamily, 0, "Esc_Escalier"), Fam(kEscalierFamily, 1, "Esc_CtrEscalier"),
                               {G::Family, kEscalierFamily, 2, F::Numbered, "Esc_Tile", 1, 4, 1}};

template <size_t N>
constexpr LoaderRows Rows(int32_t id, const LoadRow (&rows)[N]) {
    return {id, {-1, -1}, rows, static_cast<uint16_t>(N)};
}

constexpr LoaderRows kGroups[] = {
    Rows(1305, kMounts),   Rows(1261, kCorpses),     Rows(1263, kManacles),    Rows(1260, kBlood),
    Rows(1262, kHeads),    Rows(3021, kTombstones),  Rows(3228, kWeapons),     Rows(3222, kDummies),
    Rows(3248, kLights),   Rows(1302, kTables),      Rows(2662, kTrollFurniture), Rows(2000, kLanternsB12),
    Rows(2002, kLanternsB34), Rows(2004, kLanternsIron), Rows(1280, kCastleBridgeTops), Rows(1282, kStairs),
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
