#include "sprites/AppearanceTables.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

using Range = std::pair<int, int>;

bool InRanges(int v, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (v >= r.first && v <= r.second) return true;
    return false;
}

LayerLoad L(int layer, const char* name, int variant = 1, LayerForm form = LayerForm::TwoAttack) {
    LayerLoad l;
    l.layer = int16_t(layer);
    l.form = form;
    l.paletteVariant = uint8_t(variant);
    l.baseName = name;
    return l;
}

AppearanceRow Load(const LayerLoad& main, const LayerLoad& companion = {}) {
    AppearanceRow r;
    r.effect = RowEffect::Load;
    r.main = main;
    r.companion = companion;
    return r;
}

AppearanceRow Hide() {
    AppearanceRow r;
    r.effect = RowEffect::Hide;
    return r;
}

AppearanceRow NoRow() { return {}; }

// A row with a male and a female column (form A).
AppearanceRow Sexed(bool male, int maleLayer, const char* maleName, int femaleLayer, const char* femaleName,
                    int variant = 1) {
    return male ? Load(L(maleLayer, maleName, variant)) : Load(L(femaleLayer, femaleName, variant));
}

// Bodies with armour hide the bare arms.
bool ArmHidden(int v) {
    return InRanges(v, {{1, 3},
                        {5, 5},
                        {8, 8},
                        {12, 14},
                        {20, 20},
                        {29, 47},
                        {63, 63},
                        {65, 65},
                        {76, 77},
                        {88, 95},
                        {124, 124},
                        {129, 135}});
}

// Robe values: they hide the boots (and the legs, for most of them).
bool RobeValue(int v) { return InRanges(v, {{5, 5}, {12, 14}, {29, 39}, {63, 63}, {65, 65}, {88, 95}}); }

AppearanceRow LeftHandRow(int v, bool m) {
    if (v == 0) return Sexed(m, 0, "PupNakedHandL", 58, "WoNakedHandL");
    if (v == 1) return Sexed(m, 1, "PupLeatherGloveL", 75, "WoLeatherGloveL");
    if (v == 2) return Sexed(m, 2, "PupPlateGloveL", 85, "WoPlateGloveL");
    if (v >= 40 && v <= 47)
        return Sexed(m, 148 + 8 * (v - 40), "PupPlateGloveL", 217 + 6 * (v - 40), "WoPlateGloveL", v - 38);
    if (v == 76) return Load(L(402, "V2_ManArmorRGlove01", 1));
    if (v == 77) return Load(L(406, "V2_ManArmorRGlove01", 2));
    if (v == 124) return Sexed(m, 559, "PupPlateGloveL", 572, "WoPlateGloveL", 10);
    if (v >= 129 && v <= 135) return Load(L(595 + 6 * (v - 129), "V2_ManArmorRGlove01", v - 126));
    return NoRow();
}

AppearanceRow RightHandRow(int v, bool m) {
    if (v == 0) return Sexed(m, 26, "PupNakedHandR", 57, "WoNakedHandR");
    if (v == 1) return Sexed(m, 27, "PupLeatherGloveR", 76, "WoLeatherGloveR");
    if (v == 2) return Sexed(m, 28, "PupPlateGloveR", 84, "WoPlateGloveR");
    if (v >= 40 && v <= 47)
        return Sexed(m, 153 + 8 * (v - 40), "PupPlateGloveR", 216 + 6 * (v - 40), "WoPlateGloveR", v - 38);
    if (v == 76) return Load(L(408, "V2_ManArmorLGlove01", 1));
    if (v == 77) return Load(L(409, "V2_ManArmorLGlove01", 2));
    if (v == 124) return Sexed(m, 564, "PupPlateGloveR", 571, "WoPlateGloveR", 10);
    if (v >= 129 && v <= 135) return Load(L(593 + 6 * (v - 129), "V2_ManArmorLGlove01", v - 126));
    return NoRow();
}

AppearanceRow ArmRow(int v, bool m, int maleLayer, const char* maleName, int femaleLayer, const char* femaleName) {
    if (v == 0) return Sexed(m, maleLayer, maleName, femaleLayer, femaleName);
    if (v == 9) return m ? Load(L(maleLayer, maleName)) : Hide();
    if (ArmHidden(v)) return Hide();
    return NoRow();
}

AppearanceRow FeetRow(int v, bool m) {
    if (v == 0) return Sexed(m, 5, "PupNakedFoot", 56, "WoNakedFeet");
    if (InRanges(v, {{1, 2},
                     {5, 5},
                     {10, 10},
                     {12, 14},
                     {29, 47},
                     {63, 63},
                     {76, 77},
                     {82, 82},
                     {88, 95},
                     {124, 124},
                     {129, 135},
                     {145, 146}}))
        return Hide();
    return NoRow();
}

AppearanceRow LegsRow(int v, bool m) {
    switch (v) {
        case 0: return Sexed(m, 6, "PupNakedLegs", 55, "WoNakedLegs");
        case 1: return Sexed(m, 7, "PupLeatherPants", 62, "WoLeatherLegs");
        case 2: return Sexed(m, 8, "PupPlateLegs", 69, "WoPlateLegs");
        case 3: return Sexed(m, 9, "PupChainMailLegs", 66, "WoChainLegs");
        case 8: return Sexed(m, 11, "PupStuddedLegs", 64, "WoStuddedLegs");
        case 9: return m ? Load(L(10, "PupLegsClothSet1")) : Hide();
        case 76: return Load(L(401, "V2_ManArmorLegs01", 1));
        case 77: return Load(L(405, "V2_ManArmorLegs01", 2));
        case 124: return Sexed(m, 561, "PupPlateLegs", 569, "WoPlateLegs", 10);
        default: break;
    }
    if (v >= 40 && v <= 47)
        return Sexed(m, 150 + 8 * (v - 40), "PupPlateLegs", 214 + 6 * (v - 40), "WoPlateLegs", v - 38);
    if (v >= 129 && v <= 135) return Load(L(592 + 6 * (v - 129), "V2_ManArmorLegs01", v - 126));
    if (InRanges(v, {{5, 5}, {12, 14}, {29, 39}, {63, 63}, {88, 95}})) return Hide();
    return NoRow();
}

AppearanceRow BodyRow(int v, bool m) {
    static const char* const kLichMale[] = {"ManLichRobeOri",  "ManLichRobeNoir",  "ManLichRobeBlanc",
                                            "ManLichRobeGold", "ManLichRobeGreen", "ManLichRobeKimono",
                                            "ManLichRobeRose", "ManLichRobeRouge"};
    static const char* const kLichFemale[] = {"WoLichRobeOri",     "WomanLichRobeNoir",  "WomanLichRobeBlanc",
                                              "WomanLichRobeGold", "WomanLichRobeGreen", "WomanLichRobekimono",
                                              "WomanLichRobeRose", "WomanLichRobeRouge"};
    switch (v) {
        case 0: return Sexed(m, 12, "PupNakedBody", 54, "WoNakedBody");
        case 1: return Sexed(m, 13, "PupLeatherBody", 73, "WoLeatherArms");
        case 2: return Sexed(m, 14, "PupPlateBody", 68, "WoPlateBody");
        case 3: return Sexed(m, 15, "PupChainMailBody", 67, "WoChainBody");
        case 5: return Sexed(m, 16, "PupNecromanRobe", 92, "WoNecromanRobe");
        case 8: return Sexed(m, 17, "PupStuddedBodyArmor", 65, "WoStuddedBody");
        case 9: return Sexed(m, 18, "PupBodyClothSet1", 71, "WoClothBody");
        case 12: return Sexed(m, 19, "PupWhiteRobe", 52, "WoWhiteRobe");
        case 13: return Sexed(m, 21, "PupMageRobe", 97, "WoMageRobe");
        case 14: return Sexed(m, 20, "PupRedRobe", 95, "WoRedRobe");
        case 20: return Sexed(m, 117, "PupSpikeLeatherBody", 73, "WoLeatherArms");
        case 63: return Load(L(287, "WoArmoredRobe"));
        case 65: return Sexed(m, 288, "PupArmoredRobe", 287, "WoArmoredRobe");
        case 76: return Load(L(400, "V2_ManArmorBody01", 1));
        case 77: return Load(L(404, "V2_ManArmorBody01", 2));
        case 124: return Sexed(m, 562, "PupPlateBody", 568, "WoPlateBody", 10);
        default: break;
    }
    if (v >= 29 && v <= 39) return Sexed(m, 126 + (v - 29), "PupWhiteRobe", 137 + (v - 29), "WoWhiteRobe", v - 27);
    if (v >= 40 && v <= 47)
        return Sexed(m, 151 + 8 * (v - 40), "PupPlateBody", 213 + 6 * (v - 40), "WoPlateBody", v - 38);
    if (v >= 88 && v <= 95)
        return Sexed(m, 448 + 2 * (v - 88), kLichMale[v - 88], 449 + 2 * (v - 88), kLichFemale[v - 88]);
    if (v >= 129 && v <= 135) return Load(L(591 + 6 * (v - 129), "V2_ManArmorBody01", v - 126));
    return NoRow();
}

AppearanceRow HeadRow(int v, bool m) {
    if (v == 0) return Sexed(m, 22, "PupNakedHead", 53, "WoNakedHead");
    if (InRanges(v, {{1, 4}, {40, 47}, {124, 124}})) return Hide();
    return NoRow();
}

// A run of rows whose values and layers advance together, one base name per value.
struct Run {
    int first;
    int last;
    int firstLayer;
    LayerForm form;
    int variant;
    std::initializer_list<const char*> names;
};

bool FromRuns(int v, std::initializer_list<Run> runs, AppearanceRow& out) {
    for (const Run& r : runs) {
        if (v < r.first || v > r.last) continue;
        out = Load(L(r.firstLayer + (v - r.first), r.names.begin()[v - r.first], r.variant, r.form));
        return true;
    }
    return false;
}

AppearanceRow WeaponRow(int v) {
    constexpr LayerForm B = LayerForm::Attack;
    constexpr LayerForm Bow = LayerForm::Bow;
    if (v == 0) return Hide();
    AppearanceRow row;
    if (FromRuns(
            v,
            {
                {1, 1, 31, B, 1, {"PupBattleAxe"}},
                {3,
                 11,
                 33,
                 B,
                 1,
                 {"PupFlail", "PupNormalSword", "PupBattleSword", "PupRealDarkSword", "PupMorningStar",
                  "PupGoldenMorningStar", "PupBattleDagger", "PupWarhammer", "PupMace"}},
                {12, 15, 79, B, 1, {"PupWoodenStaff", "PupLichStaff", "PupGemStaff", "PupSimpleStaff"}},
                {16, 17, 93, Bow, 1, {"PupShortBow", "PupLongBow"}},
                {18, 18, 96, B, 1, {"PupOgreClub"}},
                {19, 20, 103, B, 1, {"PupSkavenClub", "PupSkavenKnife"}},
                {21, 21, 108, B, 1, {"PupSkeletonAxe"}},
                {22, 22, 111, B, 1, {"PupSkeletonSword"}},
                {23, 23, 114, B, 1, {"PupHalberd"}},
                {24, 24, 116, B, 1, {"PupFireFlail"}},
                {25, 26, 260, B, 1, {"PupTigerAxe", "PupAncientAxe"}},
                {27, 28, 263, B, 1, {"PupFlower", "PupNecroStaff"}},
                {29, 29, 275, Bow, 1, {"NewBow01"}},
                {30, 32, 276, B, 1, {"DwarfHammer", "AxeDestruction", "SwordAngel"}},
                {33, 33, 285, B, 1, {"Ham"}},
                {34, 35, 279, B, 1, {"Clay2blade", "SwordAngel"}},
                {36, 56, 298, B, 1, {"V2_Viperine",       "V2_Dague01",    "V2_Dague02",        "V2_Dague03",
                                     "V2_Dague04",        "V2_Dague05",    "V2_BusterSlayer01", "V2_BusterSlayer02",
                                     "V2_BusterSlayer03", "V2_Claymore01", "V2_Claymore02",     "V2_GlaiveSlayer01",
                                     "V2_GlaiveSlayer02", "V2_Sword01",    "V2_Sword02",        "V2_Sword03",
                                     "V2_Sword04",        "V2_Sword05",    "V2_Sword06",        "V2_Sword07",
                                     "V2_Sword08"}},
                {72,
                 82,
                 334,
                 B,
                 1,
                 {"V2_Hache01", "V2_Hache02", "V2_Hache03", "V2_Hache04", "V2_Hache05", "V2_Hache06", "V2_Hache07",
                  "V2_Hache08", "V2_Hache09", "V2_Hache10", "V2_Hache11"}},
                {93,
                 102,
                 355,
                 Bow,
                 1,
                 {"V2_Bow01", "V2_Bow02", "V2_Bow03", "V2_Bow04", "V2_Bow05", "V2_Bow06", "V2_Bow07", "V2_Bow08",
                  "V2_Bow09", "V2_Bow10"}},
                {103,
                 112,
                 365,
                 B,
                 1,
                 {"V2_Sceptre01", "V2_Sceptre02", "V2_Sceptre03", "V2_Special01", "V2_Special02", "V2_Special03",
                  "V2_Special04", "V2_Special05", "V2_Special06", "V2_Special07"}},
                {119,
                 125,
                 381,
                 B,
                 1,
                 {"V2_Hammer01", "V2_Hammer02", "V2_Hammer03", "V2_Hammer04", "V2_Hammer05", "V2_Hammer06",
                  "V2_Hammer07"}},
                {130, 130, 394, B, 2, {"V2_GlaiveSlayer02"}},
                {132, 132, 395, Bow, 1, {"V2_IceBow01"}},
                {133, 135, 415, B, 1, {"QYXP_Matraque", "TankBat", "QYXP_12"}},
                {140, 142, 581, B, 1, {"KW_CanneNoel", "KW_CanneNoelLongue", "V2_IceSword01"}},
            },
            row))
        return row;
    // Rows with a companion (mask) layer; the companion always with variant 1.
    if (v == 136) return Load(L(574, "KW_SabreLaser", 1, B), L(575, "KW_SabreLaserMask", 1, B));
    if (v == 137) return Load(L(576, "KW_FireSword01", 1, B), L(577, "KW_FireSword01Mask", 1, B));
    if (v == 138) return Load(L(578, "KW_SabreLaser", 2, B), L(575, "KW_SabreLaserMask", 1, B));
    if (v == 144) return Load(L(637, "KW_GhostFauc", 1, B), L(638, "KW_GhostFaucMask", 1, B));
    if (v == 145) return Load(L(642, "KWS_KWDeathAxe", 1, B), L(643, "KWS_KWDeathAxeMask", 1, B));
    if (v >= 146 && v <= 149)
        return Load(L(644 + (v - 146), "KWS_KWDeathAxe", v - 144, B), L(643, "KWS_KWDeathAxeMask", 1, B));
    if (v >= 150 && v <= 153)
        return Load(L(648 + (v - 150), "KW_FireSword01", v - 148, B), L(577, "KW_FireSword01Mask", 1, B));
    if (v >= 154 && v <= 157)
        return Load(L(652 + (v - 154), "KW_FireSword01", v - 152, B), L(580, "KW_FireSword01DualMask", 1, B));
    return NoRow();
}

AppearanceRow ShieldRow(int v) {
    constexpr LayerForm B = LayerForm::Attack;
    if (v == 0) return Hide();
    if (v >= 16 && v <= 24) return Load(L(550 + (v - 16), "PupSkeletonShield", v - 14, LayerForm::Shield));
    AppearanceRow row;
    if (FromRuns(v,
                 {
                     {1, 3, 42, B, 1, {"PupRomanShield", "PupBarossaShield", "PupOrcShield"}},
                     {4, 4, 101, B, 1, {"PupCentaurShield"}},
                     {5, 5, 100, B, 1, {"PupCentaurShield2"}},
                     {6, 8, 105, B, 1, {"PupSkavenShield1", "PupSkavenShield2", "PupSkavenShield3"}},
                     {9, 9, 110, B, 1, {"PupSkeletonShield"}},
                     {10, 11, 290, B, 1, {"PupOrcShield2", "SkShield"}},
                     {12, 13, 392, B, 1, {"V2_Shield01", "V2_Shield02"}},
                     {14, 14, 414, B, 1, {"QYXP_Shield"}},
                     {15, 15, 418, B, 1, {"V2_IceShield01"}},
                 },
                 row))
        return row;
    return NoRow();
}

AppearanceRow BootsRow(int v, bool m) {
    if (v == 0 || RobeValue(v)) return Hide();
    switch (v) {
        case 1: return Sexed(m, 45, "PupLeatherBoots", 74, "WoLeatherBoots");
        case 2: return Sexed(m, 46, "PupPlateFoot", 83, "WoPlateBoots");
        case 10: return Sexed(m, 47, "PupBlackLeatherBoots", 86, "WoBlackLeatherBoots");
        case 82: return Sexed(m, 419, "PupBlackLeatherBoots", 420, "WoBlackLeatherBoots", 2);
        case 124: return Sexed(m, 566, "PupPlateFoot", 570, "WoPlateBoots", 10);
        case 76: return Load(L(403, "V2_ManArmorBoots01", 1));
        case 77: return Load(L(407, "V2_ManArmorBoots01", 2));
        case 145: return Load(L(639, "KWS_LutinBoots", 1));
        case 146: return Load(L(640, "KWS_LutinBoots", 2));
        default: break;
    }
    if (v >= 40 && v <= 47)
        return Sexed(m, 155 + 8 * (v - 40), "PupPlateFoot", 215 + 6 * (v - 40), "WoPlateBoots", v - 38);
    if (v >= 129 && v <= 135) return Load(L(594 + 6 * (v - 129), "V2_ManArmorBoots01", v - 126));
    return NoRow();
}

AppearanceRow HeadgearRow(int v, bool m) {
    constexpr LayerForm A = LayerForm::TwoAttack;
    switch (v) {
        case 0: return Hide();
        case 1: return Sexed(m, 90, "PupLeatherHelm", 91, "WoLeatherHelm");
        case 2: return Sexed(m, 23, "PupPlateHelm", 61, "WoPlateHelm");
        case 3: return Sexed(m, 24, "PupChainMailCoif", 87, "WoChainMailCoif");
        case 124: return Sexed(m, 563, "PupPlateHelm", 567, "WoPlateHelm", 10);
        case 78: return Load(L(410, "V2_Haume04", 2));
        case 148: return Load(L(656, "KWS_SnowManHat"));
        default: break;
    }
    if (v >= 40 && v <= 47)
        return Sexed(m, 152 + 8 * (v - 40), "PupPlateHelm", 212 + 6 * (v - 40), "WoPlateHelm", v - 38);
    if (v >= 136 && v <= 142) return Load(L(596 + 6 * (v - 136), "V2_Haume04", v - 133));
    if (v >= 149 && v <= 155) return Load(L(657 + (v - 149), "KW_OreilleLapin", v - 147));
    AppearanceRow row;
    if (FromRuns(v,
                 {
                     {4, 4, 25, A, 1, {"PupHornedHelmet"}},
                     {6, 7, 48, A, 1, {"PupGoldenCrown", "PupElvenHat"}},
                     {15, 15, 102, A, 1, {"PupShamanHelm"}},
                     {16, 16, 109, A, 1, {"PupSkeletonHelm"}},
                     {19, 19, 115, A, 1, {"PupRedFeHelmet"}},
                     {55, 57, 272, A, 1, {"WitchHat1", "WitchHat2", "WitchHat3"}},
                     {66, 66, 289, A, 1, {"NoelHat"}},
                     {67, 71, 292, A, 1, {"V2_Haume01", "V2_Haume02", "V2_Haume03", "V2_Haume04", "V2_Hat01"}},
                     {74, 75, 398, A, 1, {"WitchHat4", "WitchHat5"}},
                     {80, 81, 412, A, 1, {"QYXP_Casque", "QYXP_Casquette"}},
                     {125, 125, 573, A, 1, {"HalloweenHead"}},
                     {147, 147, 641, A, 1, {"KW_OreilleLapin"}},
                     {156, 158, 664, A, 1, {"KWS_GradHat", "KWS_RClownHead", "KWS_GClownHead"}},
                 },
                 row))
        return row;
    return NoRow();
}

AppearanceRow CloakRow(int v) {
    constexpr LayerForm A = LayerForm::TwoAttack;
    switch (v) {
        case 0: return Hide();
        case 22: return Load(L(119, "PupSeraphWhiteWings", 3));
        case 23: return Load(L(120, "PupSeraphWhiteWings", 2));
        case 87: return Load(L(447, "PupSeraphDarkWings", 2));
        case 123: return Load(L(491, "ArchWings", 2));
        case 126: return Load(L(585, "NightmareWings"), L(586, "NightmareWingsMask"));
        case 127: return Load(L(587, "NightmareBigWings"), L(588, "NightmareBigWingsMask"));
        case 128: return Load(L(589, "NightmareMedWings"), L(590, "NightmareMedWingsMask"));
        case 143: return Load(L(633, "KWSX6WhiteWings"), L(634, "KWSX6WhiteWingsMask"));
        case 144: return Load(L(635, "KWSX6BlackWings"), L(636, "KWSX6BlackWingsMask"));
        default: break;
    }
    if (v >= 24 && v <= 28) return Load(L(121 + (v - 24), "PupSeraphWhiteWings", v - 20));
    if (v >= 48 && v <= 54) return Load(L(265 + (v - 48), "PupRedCape", v - 46));
    if (v >= 58 && v <= 61) return Load(L(281 + (v - 58), "ButterFlyWing", v - 57));
    if (v >= 84 && v <= 86) return Load(L(444 + (v - 84), "KWS_nTavroWings", v - 83));
    if (v >= 96 && v <= 104) return Load(L(464 + (v - 96), "KWS_NewCape01", v - 95));
    if (v >= 105 && v <= 113) return Load(L(473 + (v - 105), "KWS_NewCapeGarde01", v - 104));
    if (v >= 114 && v <= 122) return Load(L(482 + (v - 114), "KWS_NewCapeLogo01", v - 113));
    AppearanceRow row;
    if (FromRuns(v,
                 {
                     {11, 11, 50, A, 1, {"PupRedCape"}},
                     {17, 18, 112, A, 1, {"PupSeraphBlackWings", "PupSeraphWhiteWings"}},
                     {21, 21, 118, A, 1, {"PupSeraphDarkWings"}},
                     {62, 62, 286, A, 1, {"ArchWings"}},
                     {79, 79, 411, A, 1, {"KW_TavroWings"}},
                     {83, 83, 421, A, 1, {"KW2_TavroWings"}},
                     {159, 159, 667, A, 1, {"KWS_NewBlackCape"}},
                 },
                 row))
        return row;
    return NoRow();
}

AppearanceRow BodyUnderRow(int v, bool m) {
    switch (v) {
        case 0: return Hide();
        case 1:
        case 20: return m ? Hide() : Load(L(63, "WoLeatherBody"));
        case 13: return m ? Hide() : Load(L(98, "WoMageRobeUnder"));
        case 65: return m ? Load(L(51, "PupArmoredRobeUnder")) : Hide();
        default: return NoRow();
    }
}

AppearanceRow CloakTopRow(int v) {
    if (v == 0) return Hide();
    if (v == 13) return Load(L(99, "PupMageRobeCollar"));
    return NoRow();
}

AppearanceRow CloakTop2Row(int v) { return v == 0 ? Hide() : NoRow(); }

AppearanceRow HairRow(int v, bool m) {
    if (v == 0) return Sexed(m, 88, "PupNormalHair", 78, "WoHairPonyTail");
    if (v >= 1 && v <= 10) return Sexed(m, 421 + v, "PupNormalHair", 433 + v, "WoHairPonyTail", v + 1);
    if (v == 100) return Hide();
    return NoRow();
}

AppearanceRow RobeRow(int v, bool m) {
    if (v == 0) return Hide();
    if (v == 9) return m ? Hide() : Load(L(70, "WoClothRobe"));
    if (v == 63) return Load(L(60, "WoNakedArmL"));
    if (v == 65 || (v >= 88 && v <= 95)) return Sexed(m, 3, "PupNakedArmL", 60, "WoNakedArmL");
    return NoRow();
}

AppearanceRow MaskRow(int v) {
    switch (v) {
        case 0: return Hide();
        case 64: return Load(L(262, "PupGobmask", 1));
        case 72: return Load(L(297, "V2_Mask01", 1));
        case 73: return Load(L(396, "PupGobmask", 2));
        default: return NoRow();
    }
}

AppearanceRow OffHandRow(int v) {
    constexpr LayerForm B = LayerForm::Attack;
    if (v == 0) return Hide();
    if (v == 131) return Load(L(397, "V2_2GlaiveSlayer02", 2, B));
    if (v == 139) return Load(L(579, "KW_FireSword01Dual", 1, B), L(580, "KW_FireSword01DualMask", 1, B));
    if (v == 143) return Load(L(584, "V2_2IceSword01", 1, B));
    AppearanceRow row;
    if (FromRuns(v,
                 {
                     {57,
                      71,
                      319,
                      B,
                      1,
                      {"V2_2BusterSlayer01", "V2_2BusterSlayer02", "V2_2BusterSlayer03", "V2_2Claymore01",
                       "V2_2Claymore02", "V2_2GlaiveSlayer01", "V2_2GlaiveSlayer02", "V2_2Sword01", "V2_2Sword02",
                       "V2_2Sword03", "V2_2Sword04", "V2_2Sword05", "V2_2Sword06", "V2_2Sword07", "V2_2Sword08"}},
                     {83,
                      92,
                      345,
                      B,
                      1,
                      {"V2_2Hache01", "V2_2Hache02", "V2_2Hache03", "V2_2Hache04", "V2_2Dague01", "V2_2Dague02",
                       "V2_2Dague03", "V2_2Dague04", "V2_2Dague05", "V2_2Dague06"}},
                     {113,
                      118,
                      375,
                      B,
                      1,
                      {"V2_2Special01", "V2_2Special02", "V2_2Special03", "V2_2Special04", "V2_2Special05",
                       "V2_2Special06"}},
                     {126, 129, 388, B, 1, {"V2_2Hammer01", "V2_2Hammer02", "V2_2Hache05", "V2_2Hache06"}},
                 },
                 row))
        return row;
    return NoRow();
}

}  // namespace

AppearanceRow LookupAppearanceRow(int slot, uint8_t selector, bool male) {
    const int v = selector;
    switch (slot) {
        case LeftHand: return LeftHandRow(v, male);
        case LeftArm: return ArmRow(v, male, 3, "PupNakedArmL", 60, "WoNakedArmL");
        case Feet: return FeetRow(v, male);
        case Legs: return LegsRow(v, male);
        case Body: return BodyRow(v, male);
        case Head: return HeadRow(v, male);
        case RightHand: return RightHandRow(v, male);
        case RightArm: return ArmRow(v, male, 29, "PupNakedArmR", 59, "WoNakedArmR");
        case Weapon: return WeaponRow(v);
        case Shield: return ShieldRow(v);
        case Boots: return BootsRow(v, male);
        case Headgear: return HeadgearRow(v, male);
        case Cloak: return CloakRow(v);
        case BodyUnder: return BodyUnderRow(v, male);
        case CloakTop: return CloakTopRow(v);
        case Hair: return HairRow(v, male);
        case Robe: return RobeRow(v, male);
        case Mask: return MaskRow(v);
        case OffHand: return OffHandRow(v);
        case CloakTop2: return CloakTop2Row(v);
        default: return NoRow();
    }
}

bool HairHiddenByHeadgear(uint8_t h) {
    return InRanges(h, {{1, 4}, {8, 8}, {40, 47}, {67, 68}, {70, 70}, {78, 78}, {124, 125}, {136, 142}, {157, 158}});
}

const std::array<uint8_t, kAppearanceSlotCount> kAppearanceStepOrder = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                                        10, 11, 12, 13, 14, 19, 15, 16, 17, 18};

const std::array<int32_t, 32> PowersOfTwo = [] {
    std::array<int32_t, 32> p{};
    for (int k = 0; k < 32; ++k) p[std::size_t(k)] = int32_t(uint32_t(1) << k);
    return p;
}();

AppearanceChoice ChooseAppearance(uint16_t objectType, const uint8_t* selectors, AppearanceLayerLoader& loader) {
    AppearanceChoice out;
    out.layer.fill(-1);
    out.companion.fill(-1);
    const bool male = objectType == kMaleFigureType;
    for (const uint8_t k : kAppearanceStepOrder) {
        out.visibleLayers |= PowersOfTwo[k];
        if (k == Hair && HairHiddenByHeadgear(selectors[Headgear])) {
            out.visibleLayers &= ~PowersOfTwo[k];
            continue;
        }
        const AppearanceRow row = LookupAppearanceRow(k, selectors[k], male);
        switch (row.effect) {
            case RowEffect::NoRow: break;
            case RowEffect::Hide: out.visibleLayers &= ~PowersOfTwo[k]; break;
            case RowEffect::Load:
                loader.LoadLayer(row.main);
                if (row.companion.Valid()) loader.LoadLayer(row.companion);
                out.layer[k] = row.main.layer;
                out.companion[k] = row.companion.layer;
                break;
        }
    }
    return out;
}

// ---- Draw orders -------------------------------------------------------------------------------

namespace {

using OrderRow = std::array<uint8_t, kAppearanceSlotCount>;

// One table: per direction code (0..9, rows 0 and 5 unused) and frame column, an index into `rows`.
template <int Columns>
struct OrderTable {
    std::array<std::array<uint8_t, Columns>, 10> pick{};
    const OrderRow* rows = nullptr;
};

constexpr OrderRow kWalkRows[] = {
    {8, 12, 13, 6, 7, 2, 3, 10, 16, 4, 14, 0, 1, 19, 5, 15, 11, 17, 9, 18},  // 0: 1 and 3
    {12, 13, 2, 3, 10, 16, 4, 14, 6, 0, 7, 1, 19, 5, 15, 11, 17, 8, 9, 18},  // 1: 2
    {8, 6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 12, 0, 1, 19, 13, 9, 18},  // 2: 4
    {8, 6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 13, 12, 0, 1, 19, 9, 18},  // 3: 6
    {8, 6, 7, 2, 3, 10, 16, 14, 4, 17, 5, 15, 11, 0, 1, 13, 18, 12, 19, 9},  // 4: 7 and 9
    {8, 18, 6, 0, 2, 3, 10, 16, 7, 1, 9, 14, 4, 17, 5, 15, 11, 13, 12, 19},  // 5: 8
};

constexpr OrderRow kAltWalkRows[] = {
    {12, 13, 6, 7, 2, 3, 10, 16, 4, 14, 8, 0, 1, 19, 5, 15, 11, 17, 9, 18},  // 0: 1 and 3
    {12, 13, 2, 3, 10, 16, 4, 14, 8, 6, 0, 7, 1, 19, 5, 15, 11, 17, 9, 18},  // 1: 2
    {6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 12, 8, 0, 1, 19, 13, 9, 18},  // 2: 4
    {6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 13, 12, 8, 0, 1, 19, 9, 18},  // 3: 6
    {6, 7, 2, 3, 10, 16, 14, 4, 17, 5, 15, 11, 8, 0, 1, 13, 12, 19, 9, 18},  // 4: 7 and 9
    {8, 6, 0, 2, 3, 10, 16, 7, 1, 9, 18, 14, 4, 17, 5, 15, 11, 13, 12, 19},  // 5: 8
};

constexpr OrderRow kAttackRows[] = {
    {13, 8, 6, 7, 2, 3, 10, 16, 4, 5, 15, 11, 17, 12, 14, 0, 1, 9, 18, 19},  // 0: 1, 3 frames 0-4
    {13, 8, 6, 7, 2, 3, 10, 16, 4, 12, 14, 0, 1, 5, 15, 11, 17, 9, 18, 19},  // 1: 1, 3 frames 5-8
    {12, 13, 2, 3, 10, 16, 8, 6, 7, 4, 0, 1, 14, 5, 15, 11, 17, 9, 18, 19},  // 2: 2 frames 0-4
    {18, 9, 12, 13, 2, 3, 10, 16, 8, 6, 0, 7, 1, 4, 14, 5, 15, 11, 17, 19},  // 3: 2 frames 5-8
    {8, 6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 0, 1, 13, 9, 18, 12, 19},  // 4: 4 and 6
    {18, 9, 8, 6, 7, 2, 3, 10, 16, 14, 4, 17, 5, 15, 11, 0, 1, 13, 12, 19},  // 5: 7 frames 0-4
    {8, 6, 7, 2, 3, 10, 16, 14, 4, 17, 5, 15, 11, 0, 1, 13, 12, 9, 18, 19},  // 6: 7, 9 frames 5-8
    {18, 9, 8, 6, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 19},  // 7: 8 frames 0-1, 5-8
    {18, 9, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 8, 6, 19},  // 8: 8 frames 2-4
    {18, 9, 8, 6, 7, 2, 3, 10, 16, 14, 17, 4, 5, 15, 11, 0, 1, 13, 12, 19},  // 9: 9 frames 0-4
};

constexpr OrderRow kAttack2Rows[] = {
    {13, 6, 7, 2, 3, 10, 16, 4, 8, 0, 1, 5, 15, 11, 17, 12, 14, 9, 18, 19},  // 0: 1 and 3
    {12, 13, 2, 3, 10, 16, 4, 14, 5, 15, 11, 17, 9, 18, 6, 7, 0, 8, 1, 19},  // 1: 2 frames 0-4
    {18, 9, 12, 13, 2, 3, 10, 16, 4, 14, 5, 15, 11, 17, 6, 7, 0, 8, 1, 19},  // 2: 2 frames 5-8
    {6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 8, 0, 1, 13, 12, 9, 18, 19},  // 3: 4, 6 frames 0-1, 8
    {6, 7, 2, 3, 10, 16, 8, 14, 4, 5, 15, 11, 17, 0, 1, 13, 12, 9, 18, 19},  // 4: 4, 6 frames 2-7
    {18, 9, 8, 6, 7, 2, 3, 10, 16, 14, 4, 17, 5, 15, 11, 0, 1, 13, 12, 19},  // 5: 7, 9 frames 0-1
    {8, 6, 7, 2, 3, 10, 16, 14, 0, 1, 4, 17, 5, 15, 11, 13, 12, 9, 18, 19},  // 6: 7, 9 frames 2-8
    {18, 9, 8, 6, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 19},  // 7: 8 frames 0-1, 5-8
    {18, 9, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 8, 6, 19},  // 8: 8 frames 2-4
};

// Direction code -> row index for tables whose row does not change with the frame.
OrderTable<kWalkOrderColumns> WalkTable(const OrderRow* rows) {
    OrderTable<kWalkOrderColumns> t;
    t.rows = rows;
    const uint8_t byDirection[10] = {0, 0, 1, 0, 2, 0, 3, 4, 5, 4};
    for (int d = 0; d < 10; ++d) t.pick[std::size_t(d)].fill(byDirection[d]);
    return t;
}

// Split rows: frames [0, split) take `low`, the rest `high`; or a row per frame column.
void SetColumns(std::array<uint8_t, kAttackOrderColumns>& pick, std::initializer_list<uint8_t> perColumn) {
    std::size_t i = 0;
    for (uint8_t r : perColumn) pick[i++] = r;
}

OrderTable<kAttackOrderColumns> AttackTable() {
    OrderTable<kAttackOrderColumns> t;
    t.rows = kAttackRows;
    SetColumns(t.pick[1], {0, 0, 0, 0, 0, 1, 1, 1, 1});
    SetColumns(t.pick[2], {2, 2, 2, 2, 2, 3, 3, 3, 3});
    SetColumns(t.pick[3], {0, 0, 0, 0, 0, 1, 1, 1, 1});
    SetColumns(t.pick[4], {4, 4, 4, 4, 4, 4, 4, 4, 4});
    SetColumns(t.pick[6], {4, 4, 4, 4, 4, 4, 4, 4, 4});
    SetColumns(t.pick[7], {5, 5, 5, 5, 5, 6, 6, 6, 6});
    SetColumns(t.pick[8], {7, 7, 8, 8, 8, 7, 7, 7, 7});
    SetColumns(t.pick[9], {9, 9, 9, 9, 9, 6, 6, 6, 6});
    return t;
}

OrderTable<kAttackOrderColumns> Attack2Table() {
    OrderTable<kAttackOrderColumns> t;
    t.rows = kAttack2Rows;
    SetColumns(t.pick[1], {0, 0, 0, 0, 0, 0, 0, 0, 0});
    SetColumns(t.pick[2], {1, 1, 1, 1, 1, 2, 2, 2, 2});
    SetColumns(t.pick[3], {0, 0, 0, 0, 0, 0, 0, 0, 0});
    SetColumns(t.pick[4], {3, 3, 4, 4, 4, 4, 4, 4, 3});
    SetColumns(t.pick[6], {3, 3, 4, 4, 4, 4, 4, 4, 3});
    SetColumns(t.pick[7], {5, 5, 6, 6, 6, 6, 6, 6, 6});
    SetColumns(t.pick[8], {7, 7, 8, 8, 8, 7, 7, 7, 7});
    SetColumns(t.pick[9], {5, 5, 6, 6, 6, 6, 6, 6, 6});
    return t;
}

const OrderTable<kWalkOrderColumns> kWalkTable = WalkTable(kWalkRows);
const OrderTable<kWalkOrderColumns> kAltWalkTable = WalkTable(kAltWalkRows);
const OrderTable<kAttackOrderColumns> kAttackTable = AttackTable();
const OrderTable<kAttackOrderColumns> kAttack2Table = Attack2Table();

template <int Columns>
const uint8_t* RowOf(const OrderTable<Columns>& t, int direction, int frame) {
    if (direction < 1 || direction > 9 || direction == 5 || frame < 0 || frame >= Columns) return nullptr;
    return t.rows[t.pick[std::size_t(direction)][std::size_t(frame)]].data();
}

}  // namespace

const uint8_t* DrawOrderRow(DrawOrderTable table, int direction, int frame) {
    switch (table) {
        case DrawOrderTable::Walk: return RowOf(kWalkTable, direction, frame);
        case DrawOrderTable::AltWalk: return RowOf(kAltWalkTable, direction, frame);
        case DrawOrderTable::Attack: return RowOf(kAttackTable, direction, frame);
        case DrawOrderTable::Attack2: return RowOf(kAttack2Table, direction, frame);
    }
    return nullptr;
}
