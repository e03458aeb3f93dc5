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
#include "catalogue/OpenLandGroups.h"
#include "core/DebugLog.h"
#include "sprites/CV2Sprite.h"

namespace {

using Pick = GraphicDrawStep::Pick;

class CaseWriter {
public:
    explicit CaseWriter(Tileset& tiles) : tiles_(tiles), table_(tiles.DrawCases()) {}

    // Id draws entry `entry` of `group`, with entry `maskEntry` of `maskGroup` as its mask.
    void Fixed(int32_t id, int group, int32_t entry, uint8_t mirror = 0, int maskGroup = -1, int32_t maskEntry = 0) {
        GraphicDrawStep s;
        s.sprite = Entry(id, group, entry);
        s.mirror = mirror;
        if (maskGroup >= 0) s.mask = Entry(id, maskGroup, maskEntry);
        Set(id, s);
    }
    // Ids first.. draw entries from..to of `group` in order.
    void Run(int32_t first, int group, int32_t from, int32_t to) {
        for (int32_t k = from; k <= to; ++k) Fixed(first + (k - from), group, k);
    }
    // Id draws entry P - 1 + a of `group` for the cell's variant number P, within `drawn` entries.
    void Variant(int32_t id, int group, uint8_t drawn, int16_t a) {
        GraphicDrawStep s;
        s.pick = Pick::Variant;
        s.sprite = OpenLandGroupSize(group) >= drawn ? Entry(id, group, 0) : nullptr;
        s.columns = drawn;
        s.a = a;
        Set(id, s);
    }
    void Set(int32_t id, const GraphicDrawStep& step, int32_t animation = 0) {
        if (!step.sprite) {
            DEBUG_LOG("RegisterOpenLandDrawCases --> no sprite for id %d", id);
            return;
        }
        GraphicDrawCase c;
        c.steps.push_back(step);
        c.animatedDecor = animation;
        table_.Set(id, std::move(c));
    }
    CV2Sprite* Entry(int32_t id, int group, int32_t entry) {
        CV2Sprite* s = OpenLandEntry(tiles_, group, entry);
        if (!s) DEBUG_LOG("RegisterOpenLandDrawCases --> id %d: no entry %d in group %d", id, entry, group);
        return s;
    }

private:
    Tileset& tiles_;
    GraphicDrawTable& table_;
};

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
    {7000, kForestTreeGroup},  {7050, kForestTreeDeadGroup}, {7100, kForestTreeSnowGroup},
    {7150, kTreePalmierGroup}, {7200, kTreePommierGroup},    {7250, kTreeSapinGroup},
    {7300, kTreeSapinSnowGroup}, {7350, kArbusteTreeGroup},  {7400, kPlantForestGroup},
};

constexpr int32_t kTHAAnimations[2] = {2301, 2309};

}  // namespace

void RegisterOpenLandDrawCases(Tileset& tiles) {
    CaseWriter w(tiles);

    // Ground vegetation: grass of 11 drawn letters, flowers of 8, cactus of 6.
    for (int k = 0; k < 17; ++k) w.Variant(7500 + k, kVegeGlimGroup + k, k < 5 ? 11 : k < 15 ? 8 : 6, 0);

    // The mountain: the entrance halves; "-b" on variant 1 and "-c" on the others; patch 02 "-b".
    w.Fixed(8000, kMontainFirstGroup + 0, 0);
    w.Fixed(8001, kMontainFirstGroup + 1, 0);
    for (int k = 2; k <= 8; ++k) w.Variant(8000 + k, kMontainFirstGroup + k, 3, 1);
    w.Variant(8010, kMontainFirstGroup + 10, 3, 1);
    w.Fixed(8009, kMontainFirstGroup + 9, 1);
    w.Fixed(8011, kMontainFirstGroup + 11, 1);

    for (int k = 0; k < 2; ++k) {
        GraphicDrawStep s;
        s.sprite = w.Entry(8012 + k, kTHAGroup, k);
        w.Set(8012 + k, s, kTHAAnimations[k]);
    }

    for (const ForestRange& r : kForestRanges) w.Run(r.first, r.group, 0, OpenLandGroupSize(r.group) - 1);

    // Trees and bushes: seventy ids over three groups.
    w.Run(8014, kTreeLargeGroup, 0, 19);
    w.Run(8034, kNBuissonGroup, 0, 9);
    w.Run(8044, kDeadBizzGroup, 0, 39);

    // River cliffs through their masks, quays, river-bank walls (1022 and 1023 have no case).
    for (int k = 0; k < 12; ++k) w.Fixed(500 + k, kFalaiseRiverGroup, k, 0, kFalaiseRiverMaskGroup, k);
    w.Run(600, kQuaiRGroup, 0, 3);
    w.Run(610, kQuaiLGroup, 0, 3);
    w.Run(620, kQuaiGroup, 0, 3);
    w.Run(1001, kRiverBdrWallGroup, 0, 20);
    w.Run(1024, kRiverBdrWallGroup, 21, 32);

    // Cliffs. The doors come last in their loader's order and take a mask of the first style,
    // which has a picture only once that style's loader has run.
    for (int k = 0; k < 14; ++k) {
        const CliffPiece& p = kFalaise01Pieces[k];
        w.Fixed(15001 + k, kFalaise01Group, p.face, 0, p.maskGroup, p.maskEntry);
    }
    w.Fixed(15028, kFalaise02Group, 27, 0, kFalaise01UPLFMaskGroup, 1);
    w.Fixed(15029, kFalaise02Group, 28, 0, kFalaise01UPLFMaskGroup, 1);
    w.Run(15030, kFalaise02Group, 0, 26);

    // Bridge decks: the first sprite of each bridge, plain then mirrored.
    for (int b = 0; b < 5; ++b) {
        w.Fixed(15057 + 2 * b, kBridgeGroups[b], 0, 0);
        w.Fixed(15058 + 2 * b, kBridgeGroups[b], 0, 1);
    }

    // River borders in both palette modes; the first eight through the shared masks.
    for (int k = 0; k < 21; ++k) {
        const int maskGroup = k < 8 ? kRiverBorderMaskGroup : -1;
        w.Fixed(15067 + k, kRiverBorderGroup, k, 0, maskGroup, k);
        w.Fixed(15088 + k, kRiverBorderGroup2, k, 0, maskGroup, k);
    }
}
