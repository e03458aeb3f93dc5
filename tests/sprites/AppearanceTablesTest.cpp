// Character appearance: selector tables, the order of the slot steps and the draw orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sprites/AppearanceRecord.h"
#include "sprites/AppearanceTables.h"

namespace {

struct LoadCall {
    int layer;
    LayerForm form;
    int variant;
    std::string name;
};

class RecordingLoader : public AppearanceLayerLoader {
public:
    void LoadLayer(const LayerLoad& l) override {
        calls.push_back({l.layer, l.form, l.paletteVariant, l.baseName ? l.baseName : ""});
    }
    std::vector<int> Layers() const {
        std::vector<int> v;
        for (const auto& c : calls) v.push_back(c.layer);
        return v;
    }
    std::vector<LoadCall> calls;
};

constexpr uint16_t kMale = 10011;
constexpr uint16_t kFemale = 10012;

AppearanceChoice Choose(uint16_t type, std::initializer_list<std::pair<int, int>> set, RecordingLoader& loader) {
    uint8_t sel[kAppearanceSelectorCount] = {};
    for (auto [slot, value] : set) sel[slot] = uint8_t(value);
    return ChooseAppearance(type, sel, loader);
}

bool Bit(const AppearanceChoice& c, int slot) { return (c.visibleLayers & (1 << slot)) != 0; }

}  // namespace

TEST(AppearanceLoading, AllZeroFiguresLoadTheirBareBodyInStepOrder) {
    struct Case {
        uint16_t type;
        std::vector<int> bodyLayers;  // slots 0-7
    };
    const Case cases[] = {{kMale, {0, 3, 5, 6, 12, 22, 26, 29}},
                          {kFemale, {58, 60, 56, 55, 54, 53, 57, 59}},
                          {20015, {58, 60, 56, 55, 54, 53, 57, 59}}};
    for (const Case& c : cases) {
        RecordingLoader loader;
        const AppearanceChoice ch = Choose(c.type, {}, loader);
        // Slots 0-7 load their bare parts, in slot order; hair (slot 15, value 0) loads last.
        std::vector<int> expected = c.bodyLayers;
        expected.push_back(c.type == kMale ? 88 : 78);
        EXPECT_EQ(loader.Layers(), expected) << c.type;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(ch.layer[size_t(k)], c.bodyLayers[size_t(k)]) << k;
            EXPECT_TRUE(Bit(ch, k)) << k;
        }
        // Every other slot with selector 0 is hidden, except the hair.
        for (int k = 8; k < kAppearanceSlotCount; ++k) {
            EXPECT_EQ(Bit(ch, k), k == Hair) << k;
            if (k != Hair) {
                EXPECT_EQ(ch.layer[size_t(k)], -1) << k;
            }
        }
        EXPECT_EQ(ch.visibleLayers, 0xFF | (1 << Hair));
        for (const auto& call : loader.calls) {
            EXPECT_EQ(call.form, LayerForm::TwoAttack);
            EXPECT_EQ(call.variant, 1);
        }
    }
}

TEST(AppearanceLoading, SpotRowsOfEveryTable) {
    struct Case {
        int slot;
        int value;
        bool male;
        int layer;
        const char* name;
        int variant;
        LayerForm form;
        int companion;
    };
    constexpr LayerForm A = LayerForm::TwoAttack, B = LayerForm::Attack;
    const Case cases[] = {
        {LeftHand, 40, true, 148, "PupPlateGloveL", 2, A, -1},
        {LeftHand, 47, false, 217 + 42, "WoPlateGloveL", 9, A, -1},
        {LeftHand, 135, true, 631, "V2_ManArmorRGlove01", 9, A, -1},
        {RightHand, 76, false, 408, "V2_ManArmorLGlove01", 1, A, -1},
        {LeftArm, 9, true, 3, "PupNakedArmL", 1, A, -1},
        {Legs, 9, true, 10, "PupLegsClothSet1", 1, A, -1},
        {Body, 63, true, 287, "WoArmoredRobe", 1, A, -1},
        {Body, 65, true, 288, "PupArmoredRobe", 1, A, -1},
        {Body, 93, false, 459, "WomanLichRobekimono", 1, A, -1},
        {Body, 39, false, 147, "WoWhiteRobe", 12, A, -1},
        {Weapon, 1, true, 31, "PupBattleAxe", 1, B, -1},
        {Weapon, 16, false, 93, "PupShortBow", 1, LayerForm::Bow, -1},
        {Weapon, 33, true, 285, "Ham", 1, B, -1},
        {Weapon, 34, true, 279, "Clay2blade", 1, B, -1},
        {Weapon, 48, true, 310, "V2_GlaiveSlayer02", 1, B, -1},
        {Weapon, 130, true, 394, "V2_GlaiveSlayer02", 2, B, -1},
        {Weapon, 138, true, 578, "KW_SabreLaser", 2, B, 575},
        {Weapon, 150, true, 648, "KW_FireSword01", 2, B, 577},
        {Weapon, 154, false, 652, "KW_FireSword01", 2, B, 580},
        {Shield, 4, true, 101, "PupCentaurShield", 1, B, -1},
        {Shield, 5, false, 100, "PupCentaurShield2", 1, B, -1},
        {Shield, 9, true, 110, "PupSkeletonShield", 1, B, -1},
        {Shield, 24, true, 558, "PupSkeletonShield", 10, LayerForm::Shield, -1},
        {Boots, 1, true, 45, "PupLeatherBoots", 1, A, -1},
        {Boots, 1, false, 74, "WoLeatherBoots", 1, A, -1},
        {Boots, 43, true, 179, "PupPlateFoot", 5, A, -1},
        {Boots, 43, false, 233, "WoPlateBoots", 5, A, -1},
        {Boots, 76, false, 403, "V2_ManArmorBoots01", 1, A, -1},
        {Headgear, 4, false, 25, "PupHornedHelmet", 1, A, -1},
        {Headgear, 70, true, 295, "V2_Haume04", 1, A, -1},
        {Headgear, 78, false, 410, "V2_Haume04", 2, A, -1},
        {Headgear, 136, true, 596, "V2_Haume04", 3, A, -1},
        {Headgear, 142, true, 632, "V2_Haume04", 9, A, -1},
        {Cloak, 22, true, 119, "PupSeraphWhiteWings", 3, A, -1},
        {Cloak, 23, true, 120, "PupSeraphWhiteWings", 2, A, -1},
        {Cloak, 126, false, 585, "NightmareWings", 1, A, 586},
        {BodyUnder, 20, false, 63, "WoLeatherBody", 1, A, -1},
        {BodyUnder, 65, true, 51, "PupArmoredRobeUnder", 1, A, -1},
        {CloakTop, 13, true, 99, "PupMageRobeCollar", 1, A, -1},
        {Hair, 3, true, 424, "PupNormalHair", 4, A, -1},
        {Hair, 3, false, 436, "WoHairPonyTail", 4, A, -1},
        {Robe, 63, true, 60, "WoNakedArmL", 1, A, -1},
        {Robe, 65, true, 3, "PupNakedArmL", 1, A, -1},
        {Robe, 9, false, 70, "WoClothRobe", 1, A, -1},
        {Mask, 73, true, 396, "PupGobmask", 2, A, -1},
        {OffHand, 64, true, 326, "V2_2Sword01", 1, B, -1},
        {OffHand, 71, true, 333, "V2_2Sword08", 1, B, -1},
        {OffHand, 131, false, 397, "V2_2GlaiveSlayer02", 2, B, -1},
        {OffHand, 139, true, 579, "KW_FireSword01Dual", 1, B, 580},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " value " + std::to_string(c.value));
        RecordingLoader loader;
        const AppearanceChoice ch = Choose(c.male ? kMale : kFemale, {{c.slot, c.value}}, loader);
        ASSERT_EQ(ch.layer[size_t(c.slot)], c.layer);
        EXPECT_EQ(ch.companion[size_t(c.slot)], c.companion);
        EXPECT_TRUE(Bit(ch, c.slot));
        auto it = std::find_if(loader.calls.begin(), loader.calls.end(),
                               [&](const LoadCall& l) { return l.layer == c.layer; });
        ASSERT_NE(it, loader.calls.end());
        EXPECT_EQ(it->name, c.name);
        EXPECT_EQ(it->variant, c.variant);
        EXPECT_EQ(it->form, c.form);
        if (c.companion >= 0) {
            // The companion is loaded right after its layer, with variant 1 and the layer's form.
            ASSERT_NE(it + 1, loader.calls.end());
            EXPECT_EQ((it + 1)->layer, c.companion);
            EXPECT_EQ((it + 1)->variant, 1);
            EXPECT_EQ((it + 1)->form, c.form);
        }
    }
}

TEST(AppearanceLoading, HideRowsAndValuesWithoutRows) {
    struct Case {
        int slot;
        int value;
        bool male;
        bool bitSet;  // hidden rows clear the bit; values without a row keep it
    };
    const Case cases[] = {
        {LeftArm, 9, false, false},  {Legs, 9, false, false},      {Legs, 29, true, false},
        {RightHand, 4, true, true},  {Weapon, 60, true, true},     {Weapon, 200, false, true},
        {Shield, 25, true, true},    {Shield, 255, true, true},    {Boots, 29, true, false},
        {Boots, 3, true, true},      {Headgear, 5, true, true},    {Cloak, 255, false, true},
        {BodyUnder, 1, true, false}, {BodyUnder, 63, false, true}, {Hair, 100, true, false},
        {Hair, 11, true, true},      {Hair, 101, false, true},     {Robe, 9, true, false},
        {CloakTop2, 7, true, true},  {Feet, 145, false, false},    {Head, 124, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " value " + std::to_string(c.value));
        RecordingLoader loader;
        const AppearanceChoice ch = Choose(c.male ? kMale : kFemale, {{c.slot, c.value}}, loader);
        EXPECT_EQ(Bit(ch, c.slot), c.bitSet);
        EXPECT_EQ(ch.layer[size_t(c.slot)], -1);
        EXPECT_EQ(ch.companion[size_t(c.slot)], -1);
    }
}

TEST(AppearanceLoading, HeadgearDecidesWhetherTheHairShows) {
    for (int headgear : {1, 2, 3, 4, 8, 40, 47, 67, 68, 70, 78, 124, 125, 136, 142, 157, 158}) {
        RecordingLoader loader;
        const AppearanceChoice ch = Choose(kMale, {{Headgear, headgear}, {Hair, 3}}, loader);
        EXPECT_FALSE(Bit(ch, Hair)) << headgear;
        EXPECT_EQ(ch.layer[Hair], -1) << headgear;
        for (const auto& call : loader.calls) EXPECT_NE(call.name, "PupNormalHair") << headgear;
    }
    for (int headgear : {0, 5, 6, 69, 159}) {
        RecordingLoader loader;
        EXPECT_EQ(Choose(kMale, {{Headgear, headgear}, {Hair, 3}}, loader).layer[Hair], 424) << headgear;
        EXPECT_EQ(Choose(kFemale, {{Headgear, headgear}, {Hair, 3}}, loader).layer[Hair], 436) << headgear;
    }
}

TEST(AppearanceLoading, StepsRunInTheirFixedOrder) {
    // Wear something in every slot and check the order of the loads by slot.
    RecordingLoader loader;
    Choose(kFemale,
           {{LeftHand, 1},
            {LeftArm, 0},
            {Feet, 0},
            {Legs, 1},
            {Body, 13},
            {Head, 0},
            {RightHand, 1},
            {RightArm, 0},
            {Weapon, 1},
            {Shield, 1},
            {Boots, 1},
            {Headgear, 6},
            {Cloak, 11},
            {BodyUnder, 13},
            {CloakTop, 13},
            {Hair, 0},
            {Robe, 9},
            {Mask, 64},
            {OffHand, 57}},
           loader);
    const std::vector<int> expected = {75, 60, 56, 62, 97, 53, 76, 59, 31, 42, 74, 48, 50, 98, 99, 78, 70, 262, 319};
    EXPECT_EQ(loader.Layers(), expected);
}

TEST(AppearanceLoading, EverySelectorOfEverySlotIsSafe) {
    for (const bool male : {true, false}) {
        for (int slot = 0; slot < kAppearanceSlotCount; ++slot) {
            for (int v = 0; v < 256; ++v) {
                const AppearanceRow row = LookupAppearanceRow(slot, uint8_t(v), male);
                if (row.effect != RowEffect::Load) {
                    EXPECT_FALSE(row.main.Valid());
                    continue;
                }
                SCOPED_TRACE("slot " + std::to_string(slot) + " value " + std::to_string(v));
                for (const LayerLoad* l : {&row.main, &row.companion}) {
                    if (l == &row.companion && !l->Valid()) continue;
                    ASSERT_GE(l->layer, 0);
                    ASSERT_LT(l->layer, kPuppetLayerCount);
                    ASSERT_NE(l->baseName, nullptr);
                    EXPECT_GT(std::string(l->baseName).size(), 0u);
                    EXPECT_GE(l->paletteVariant, 1);
                    EXPECT_LE(l->paletteVariant, 12);
                }
                // Weapons, shields, masks and cloaks are the same for both sexes.
                if (slot == Weapon || slot == Shield || slot == Cloak || slot == Mask || slot == OffHand) {
                    EXPECT_EQ(LookupAppearanceRow(slot, uint8_t(v), !male).main.layer, row.main.layer);
                }
            }
        }
        // Every selector in every slot at once.
        for (int v = 0; v < 256; ++v) {
            uint8_t sel[kAppearanceSelectorCount];
            std::fill(std::begin(sel), std::end(sel), uint8_t(v));
            RecordingLoader loader;
            const AppearanceChoice ch = ChooseAppearance(male ? kMale : kFemale, sel, loader);
            for (int k = 0; k < kAppearanceSlotCount; ++k) {
                EXPECT_GE(ch.layer[size_t(k)], -1);
                EXPECT_LT(ch.layer[size_t(k)], kPuppetLayerCount);
                EXPECT_LT(ch.companion[size_t(k)], kPuppetLayerCount);
            }
            EXPECT_EQ(ch.visibleLayers & ~0xFFFFF, 0);
        }
    }
    EXPECT_EQ(LookupAppearanceRow(20, 1, true).effect, RowEffect::NoRow);
    EXPECT_EQ(LookupAppearanceRow(-1, 1, true).effect, RowEffect::NoRow);
}

TEST(AppearanceLoading, EveryLayerHoldsOneNameAndVariant) {
    // A layer loads once, so two rows naming the same layer must name the same frames.
    struct Seen {
        std::string name;
        int variant = 0;
        LayerForm form{};
    };
    std::vector<Seen> seen(kPuppetLayerCount);
    for (const bool male : {true, false})
        for (int slot = 0; slot < kAppearanceSlotCount; ++slot)
            for (int v = 0; v < 256; ++v) {
                const AppearanceRow row = LookupAppearanceRow(slot, uint8_t(v), male);
                for (const LayerLoad* l : {&row.main, &row.companion}) {
                    if (!l->Valid()) continue;
                    Seen& s = seen[size_t(l->layer)];
                    if (s.name.empty()) {
                        s = {l->baseName, l->paletteVariant, l->form};
                        continue;
                    }
                    EXPECT_EQ(s.name, l->baseName) << "layer " << l->layer;
                    EXPECT_EQ(s.variant, l->paletteVariant) << "layer " << l->layer;
                    EXPECT_EQ(s.form, l->form) << "layer " << l->layer;
                }
            }
}

TEST(AppearanceLoading, PowersOfTwoAndAltStance) {
    for (int k = 0; k < 31; ++k) EXPECT_EQ(PowersOfTwo[size_t(k)], 1 << k);
    EXPECT_EQ(uint32_t(PowersOfTwo[31]), 0x80000000u);
    for (int v = 0; v < 256; ++v) {
        const bool bow = LookupAppearanceRow(Weapon, uint8_t(v), true).main.form == LayerForm::Bow &&
                         LookupAppearanceRow(Weapon, uint8_t(v), true).effect == RowEffect::Load;
        EXPECT_EQ(WeaponHasAltStance(uint8_t(v)), bow) << v;
    }
}

// ---- Draw orders ---------------------------------------------------------------------------------

TEST(AppearanceDrawOrder, EveryRowIsAPermutationAndBadIndexesGiveNoRow) {
    struct T {
        DrawOrderTable table;
        int columns;
    };
    for (const T t : {T{DrawOrderTable::Walk, 13}, T{DrawOrderTable::AltWalk, 13}, T{DrawOrderTable::Attack, 9},
                      T{DrawOrderTable::Attack2, 9}}) {
        for (int d = -1; d <= 11; ++d) {
            const bool goodDirection = d >= 1 && d <= 9 && d != 5;
            for (int f = -2; f <= t.columns + 1; ++f) {
                const uint8_t* row = DrawOrderRow(t.table, d, f);
                if (!goodDirection || f < 0 || f >= t.columns) {
                    EXPECT_EQ(row, nullptr) << d << "/" << f;
                    continue;
                }
                ASSERT_NE(row, nullptr);
                std::vector<int> slots(row, row + kAppearanceSlotCount);
                std::sort(slots.begin(), slots.end());
                for (int k = 0; k < kAppearanceSlotCount; ++k) ASSERT_EQ(slots[size_t(k)], k) << d << "/" << f;
            }
        }
    }
}

namespace {
std::vector<int> Row(DrawOrderTable t, int d, int f) {
    const uint8_t* r = DrawOrderRow(t, d, f);
    return r ? std::vector<int>(r, r + kAppearanceSlotCount) : std::vector<int>{};
}
}  // namespace

TEST(AppearanceDrawOrder, BoundaryColumnsSwitchRows) {
    using V = std::vector<int>;
    const V attack1Low = {13, 8, 6, 7, 2, 3, 10, 16, 4, 5, 15, 11, 17, 12, 14, 0, 1, 9, 18, 19};
    const V attack1High = {13, 8, 6, 7, 2, 3, 10, 16, 4, 12, 14, 0, 1, 5, 15, 11, 17, 9, 18, 19};
    EXPECT_EQ(Row(DrawOrderTable::Attack, 1, 4), attack1Low);
    EXPECT_EQ(Row(DrawOrderTable::Attack, 1, 5), attack1High);
    EXPECT_EQ(Row(DrawOrderTable::Attack, 3, 8), attack1High);
    const V attack8Outer = {18, 9, 8, 6, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 19};
    const V attack8Inner = {18, 9, 0, 2, 3, 10, 16, 7, 1, 14, 4, 17, 5, 15, 11, 13, 12, 8, 6, 19};
    for (int f : {0, 1, 5, 8}) EXPECT_EQ(Row(DrawOrderTable::Attack, 8, f), attack8Outer) << f;
    for (int f : {2, 4}) EXPECT_EQ(Row(DrawOrderTable::Attack, 8, f), attack8Inner) << f;
    for (int f : {2, 4}) EXPECT_EQ(Row(DrawOrderTable::Attack2, 8, f), attack8Inner) << f;
    const V second4Outer = {6, 7, 2, 3, 10, 16, 14, 4, 5, 15, 11, 17, 8, 0, 1, 13, 12, 9, 18, 19};
    const V second4Inner = {6, 7, 2, 3, 10, 16, 8, 14, 4, 5, 15, 11, 17, 0, 1, 13, 12, 9, 18, 19};
    for (int d : {4, 6}) {
        EXPECT_EQ(Row(DrawOrderTable::Attack2, d, 1), second4Outer);
        EXPECT_EQ(Row(DrawOrderTable::Attack2, d, 2), second4Inner);
        EXPECT_EQ(Row(DrawOrderTable::Attack2, d, 7), second4Inner);
        EXPECT_EQ(Row(DrawOrderTable::Attack2, d, 8), second4Outer);
    }
    EXPECT_EQ(Row(DrawOrderTable::Attack2, 9, 1)[0], 18);
    EXPECT_EQ(Row(DrawOrderTable::Attack2, 9, 2)[0], 8);
    EXPECT_EQ(Row(DrawOrderTable::Attack2, 2, 4)[0], 12);
    EXPECT_EQ(Row(DrawOrderTable::Attack2, 2, 5)[0], 18);
    // The walking rows do not change across the frames.
    for (int f = 0; f < kWalkOrderColumns; ++f) {
        EXPECT_EQ(Row(DrawOrderTable::Walk, 8, f), Row(DrawOrderTable::Walk, 8, 0));
        EXPECT_EQ(Row(DrawOrderTable::AltWalk, 4, f), Row(DrawOrderTable::AltWalk, 4, 0));
    }
}

namespace {

// A record with a distinct (never dereferenced) layer in every slot and every bit set.
AppearanceRecord FullRecord() {
    static char storage[kAppearanceSelectorCount];
    AppearanceRecord r;
    r.m_layerCount = kAppearanceSlotCount;
    r.m_visibleLayers = 0xFFFFF;
    for (int k = 0; k < kAppearanceSlotCount; ++k) r.m_layers[k] = reinterpret_cast<Sprite3D*>(&storage[k]);
    return r;
}

std::vector<int> Drawn(const AppearanceRecord& r, const PuppetDrawPlan& p, bool cloaks = true) {
    std::vector<int> slots;
    VisitDrawnSlots(r, p.order, cloaks, [&](uint8_t s) { slots.push_back(s); });
    return slots;
}

}  // namespace

TEST(PuppetDrawPlanning, BowMovesTheWeaponAndTheCombatStance) {
    const AppearanceRecord r = FullRecord();
    // Walking, direction 1: the weapon is furthest back, with a bow it follows the body.
    const auto plain = Drawn(r, PlanPuppetDraw(PuppetDrawKind::Draw, 1, 3, 2, false));
    const auto bow = Drawn(r, PlanPuppetDraw(PuppetDrawKind::Draw, 1, 3, 2, true));
    EXPECT_EQ(plain[0], Weapon);
    EXPECT_EQ(bow[10], Weapon);
    // Combat stance: column 0 and frame 0 whatever the frame; the bow takes the second attack.
    for (uint8_t action : {3, 4}) {
        const PuppetDrawPlan p = PlanPuppetDraw(PuppetDrawKind::Draw, 2, 11, action, false);
        EXPECT_EQ(p.call, LayerDrawCall::Draw);
        EXPECT_EQ(p.frame, 0);
        EXPECT_EQ(p.order, DrawOrderRow(DrawOrderTable::Attack, 2, 0));
        const PuppetDrawPlan b = PlanPuppetDraw(PuppetDrawKind::Draw, 2, 11, action, true);
        EXPECT_EQ(b.call, LayerDrawCall::DrawAttack2);
        EXPECT_EQ(b.frame, 0);
        EXPECT_EQ(b.order, DrawOrderRow(DrawOrderTable::Attack2, 2, 0));
    }
    // The attack draws ignore the stance; the corpse always takes direction 1's walking row.
    EXPECT_EQ(PlanPuppetDraw(PuppetDrawKind::Attack, 8, 2, 0, true).order, DrawOrderRow(DrawOrderTable::Attack, 8, 2));
    EXPECT_EQ(PlanPuppetDraw(PuppetDrawKind::Attack2, 8, 2, 0, false).call, LayerDrawCall::DrawAttack2);
    EXPECT_EQ(PlanPuppetDraw(PuppetDrawKind::Corpse, 0, 4, 0, false).order, DrawOrderRow(DrawOrderTable::Walk, 1, 4));
}

TEST(PuppetDrawPlanning, OutOfRangeDirectionsAndFramesDrawNothing) {
    const AppearanceRecord r = FullRecord();
    struct Case {
        PuppetDrawKind kind;
        int direction;
        int frame;
        uint8_t action;
    };
    const Case cases[] = {{PuppetDrawKind::Draw, 5, 0, 2},     {PuppetDrawKind::Draw, 0, 0, 2},
                          {PuppetDrawKind::Draw, 10, 0, 3},    {PuppetDrawKind::Draw, 1, 13, 2},
                          {PuppetDrawKind::Draw, 1, -1, 1},    {PuppetDrawKind::Attack, 1, 9, 0},
                          {PuppetDrawKind::Attack2, -3, 0, 0}, {PuppetDrawKind::Corpse, 1, 200, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Drawn(r, PlanPuppetDraw(c.kind, c.direction, c.frame, c.action, false)).empty());
        EXPECT_TRUE(Drawn(r, PlanPuppetDraw(c.kind, c.direction, c.frame, c.action, true)).empty());
    }
    // The last valid column still draws.
    EXPECT_EQ(Drawn(r, PlanPuppetDraw(PuppetDrawKind::Draw, 9, 12, 2, false)).size(), 20u);
    EXPECT_EQ(Drawn(r, PlanPuppetDraw(PuppetDrawKind::Attack2, 9, 8, 0, false)).size(), 20u);
}

TEST(PuppetDrawPlanning, VisibilityCloaksAndEmptySlots) {
    AppearanceRecord r = FullRecord();
    const PuppetDrawPlan p = PlanPuppetDraw(PuppetDrawKind::Draw, 2, 0, 1, false);
    const auto all = Drawn(r, p);
    EXPECT_EQ(all, Row(DrawOrderTable::Walk, 2, 0));
    // Cloaks and wings off: slots 12, 14 and 19 drop out, the rest keep their order.
    std::vector<int> noCloaks;
    for (int s : all)
        if (s != Cloak && s != CloakTop && s != CloakTop2) noCloaks.push_back(s);
    EXPECT_EQ(Drawn(r, p, false), noCloaks);
    // A cleared bit or a missing layer skips only that slot.
    r.m_visibleLayers &= ~(1 << Body);
    r.m_layers[Weapon] = nullptr;
    const auto fewer = Drawn(r, p);
    EXPECT_EQ(fewer.size(), 18u);
    EXPECT_EQ(std::count(fewer.begin(), fewer.end(), Body), 0);
    EXPECT_EQ(std::count(fewer.begin(), fewer.end(), Weapon), 0);
    // A record never loaded draws nothing; a count above twenty walks only the twenty positions.
    EXPECT_TRUE(Drawn(AppearanceRecord{}, p).empty());
    r = FullRecord();
    r.m_layerCount = 255;
    EXPECT_EQ(Drawn(r, p).size(), 20u);
    r.ClearLayers();
    EXPECT_TRUE(Drawn(r, p).empty());
}
