// The draw cases of the open land. Each id draws one sprite at the cell's position, never offset:
// - ground vegetation and the mountain's middle, corner and patch pieces by the cell's
//   variant-table number (grass "a" to "k", flowers up to "h", cactus up to the sixth, mountain
//   pieces "-b" on 1 and "-c" otherwise: the "-l" and "-a" drawings are never shown);
// - forests, trees and bushes, quays and river-bank walls, the second cliff style: the k-th id of
//   a range draws the k-th sprite of its group;
// - river cliffs, the first cliff style, the two cliff doors and the first eight river borders
//   through their masks;
// - bridge decks plain on odd ids and mirrored on even ones;
// - the two "TH-A" pieces as animated decors (animations 2301 and 2309).
#include "catalogue/DrawCaseWriter.h"
#include "catalogue/OpenLandGroups.h"
#include "sprites/CV2Sprite.h"

namespace {

using Pick = GraphicDrawStep::Pick;

// The piece of entry `entry` of an open-land group.
constexpr CasePiece OpenLandOf(int group, int32_t entry, uint8_t mirror = 0) {
    return {OpenLandFamily(group), int16_t(entry), 0, 0, mirror};
}

// Id draws entry `entry` of `group`, with entry `maskEntry` of `maskGroup` (-1: none) as its mask.
void OpenLandFixed(DrawCaseWriter& w, int32_t id, int group, int32_t entry, uint8_t mirror = 0, int maskGroup = -1,
                   int32_t maskEntry = 0) {
    GraphicDrawStep s = w.Step(OpenLandOf(group, entry, mirror));
    if (maskGroup >= 0) s.mask = w.Entry(OpenLandFamily(maskGroup), maskEntry);
    w.Set(id, {s});
}
// Ids first.. draw entries from..to of `group` in order.
void OpenLandRun(DrawCaseWriter& w, int32_t first, int group, int32_t from, int32_t to) {
    for (int32_t k = from; k <= to; ++k) OpenLandFixed(w, first + (k - from), group, k);
}
// Id draws entry P - 1 + a of `group` for the cell's variant number P, within `drawn` entries.
void Variant(DrawCaseWriter& w, int32_t id, int group, uint8_t drawn, int16_t a) {
    GraphicDrawStep s = w.Step(OpenLandOf(group, 0), drawn);
    s.pick = Pick::Variant;
    s.columns = drawn;
    s.a = a;
    w.Set(id, {s});
}

// The first cliff style: face entry and mask (group, entry) of ids 15001 to 15014.
struct CliffPiece {
    int8_t face;
    int8_t maskGroup;
    int8_t maskEntry;
};
constexpr CliffPiece kFalaise01Pieces[14] = {
    {0, kFalaise01MaskGroup, 0},     {1, kFalaise01MaskGroup, 1},     {2, kFalaise01MaskGroup, 2},
    {0, kFalaise01HMaskGroup, 0},    {1, kFalaise01HMaskGroup, 1},    {2, kFalaise01HMaskGroup, 2},
    {0, kFalaise01UPMaskGroup, 0},   {2, kFalaise01UPMaskGroup, 1},   {0, kFalaise01UPFMaskGroup, 0},
    {2, kFalaise01UPFMaskGroup, 1},  {0, kFalaise01UPLMaskGroup, 0},  {2, kFalaise01UPLMaskGroup, 1},
    {0, kFalaise01UPLFMaskGroup, 0}, {2, kFalaise01UPLFMaskGroup, 1},
};

constexpr int kBridgeGroups[5] = {kKWSPont01Group, kLongBridge01Group, kDeadBridgeGroup, kWoodBridgeBGroup,
                                  kLongBridge02Group};

// The forest ranges: first id, group.
struct ForestRange {
    int32_t first;
    int group;
};
constexpr ForestRange kForestRanges[] = {
    {7000, kForestTreeGroup},    {7050, kForestTreeDeadGroup}, {7100, kForestTreeSnowGroup},
    {7150, kTreePalmierGroup},   {7200, kTreePommierGroup},    {7250, kTreeSapinGroup},
    {7300, kTreeSapinSnowGroup}, {7350, kArbusteTreeGroup},    {7400, kPlantForestGroup},
};

constexpr int32_t kTHAAnimations[2] = {2301, 2309};

}  // namespace

void RegisterOpenLandDrawCases(Tileset& tiles) {
    DrawCaseWriter w(tiles, "RegisterOpenLandDrawCases");

    // Ground vegetation: grass of 11 drawn letters, flowers of 8, cactus of 6.
    for (int k = 0; k < 17; ++k) Variant(w, 7500 + k, kVegeGlimGroup + k, k < 5 ? 11 : k < 15 ? 8 : 6, 0);

    // The mountain: the entrance halves; "-b" on variant 1 and "-c" on the others; patch 02 "-b".
    OpenLandFixed(w, 8000, kMontainFirstGroup + 0, 0);
    OpenLandFixed(w, 8001, kMontainFirstGroup + 1, 0);
    for (int k = 2; k <= 8; ++k) Variant(w, 8000 + k, kMontainFirstGroup + k, 3, 1);
    Variant(w, 8010, kMontainFirstGroup + 10, 3, 1);
    OpenLandFixed(w, 8009, kMontainFirstGroup + 9, 1);
    OpenLandFixed(w, 8011, kMontainFirstGroup + 11, 1);

    for (int k = 0; k < 2; ++k) w.Set(8012 + k, {w.Step(OpenLandOf(kTHAGroup, k))}, kTHAAnimations[k]);

    for (const ForestRange& r : kForestRanges) OpenLandRun(w, r.first, r.group, 0, OpenLandGroupSize(r.group) - 1);

    // Trees and bushes: seventy ids over three groups.
    OpenLandRun(w, 8014, kTreeLargeGroup, 0, 19);
    OpenLandRun(w, 8034, kNBuissonGroup, 0, 9);
    OpenLandRun(w, 8044, kDeadBizzGroup, 0, 39);

    // River cliffs through their masks, quays, river-bank walls (1022 and 1023 have no case).
    for (int k = 0; k < 12; ++k) OpenLandFixed(w, 500 + k, kFalaiseRiverGroup, k, 0, kFalaiseRiverMaskGroup, k);
    OpenLandRun(w, 600, kQuaiRGroup, 0, 3);
    OpenLandRun(w, 610, kQuaiLGroup, 0, 3);
    OpenLandRun(w, 620, kQuaiGroup, 0, 3);
    OpenLandRun(w, 1001, kRiverBdrWallGroup, 0, 20);
    OpenLandRun(w, 1024, kRiverBdrWallGroup, 21, 32);

    // Cliffs. The doors come last in their loader's order and take a mask of the first style,
    // which has a picture only once that style's loader has run.
    for (int k = 0; k < 14; ++k) {
        const CliffPiece& p = kFalaise01Pieces[k];
        OpenLandFixed(w, 15001 + k, kFalaise01Group, p.face, 0, p.maskGroup, p.maskEntry);
    }
    OpenLandFixed(w, 15028, kFalaise02Group, 27, 0, kFalaise01UPLFMaskGroup, 1);
    OpenLandFixed(w, 15029, kFalaise02Group, 28, 0, kFalaise01UPLFMaskGroup, 1);
    OpenLandRun(w, 15030, kFalaise02Group, 0, 26);

    // Bridge decks: the first sprite of each bridge, plain then mirrored.
    for (int b = 0; b < 5; ++b) {
        OpenLandFixed(w, 15057 + 2 * b, kBridgeGroups[b], 0, 0);
        OpenLandFixed(w, 15058 + 2 * b, kBridgeGroups[b], 0, 1);
    }

    // River borders in both palette modes; the first eight through the shared masks.
    for (int k = 0; k < 21; ++k) {
        const int maskGroup = k < 8 ? kRiverBorderMaskGroup : -1;
        OpenLandFixed(w, 15067 + k, kRiverBorderGroup, k, 0, maskGroup, k);
        OpenLandFixed(w, 15088 + k, kRiverBorderGroup2, k, 0, maskGroup, k);
    }
}
