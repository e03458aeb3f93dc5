// The character appearance tables: which of the character layers shows what a player figure wears.
//
// A player character is drawn as twenty appearance slots (hands, arms, body, weapon, cloak, hair,
// ...). Each slot has a selector byte in the character's world object; the tables here turn a
// selector into the layer (0..699) that shows it, the base sprite name and palette colour variant
// the layer is loaded with, and an optional companion layer (a mask overlay handed to the layer's
// draw). The draw-order tables say, for an action, direction and frame, in which order the twenty
// slots are drawn, back to front.
//
// Everything here is pure data and lookups: the Puppet applies the rows to its layers.
#pragma once
#include <array>
#include <cstdint>

enum AppearanceSlot : uint8_t {
    LeftHand = 0,
    LeftArm = 1,
    Feet = 2,
    Legs = 3,
    Body = 4,
    Head = 5,
    RightHand = 6,
    RightArm = 7,
    Weapon = 8,
    Shield = 9,
    Boots = 10,
    Headgear = 11,
    Cloak = 12,
    BodyUnder = 13,
    CloakTop = 14,
    Hair = 15,
    Robe = 16,
    Mask = 17,
    OffHand = 18,
    CloakTop2 = 19,
};

constexpr int kAppearanceSlotCount = 20;
constexpr int kAppearanceSelectorCount = 32;
constexpr int kPuppetLayerCount = 700;
// The object type of the male player figure; every other type takes the female names.
constexpr uint16_t kMaleFigureType = 10011;

// How a layer loads its frames (every count not listed is 0, poses 0, kind 0).
enum class LayerForm : uint8_t {
    TwoAttack,  // two-attack set: walk 13, attack 9, second attack 9
    Attack,     // attack set: walk 13, attack 9
    Bow,        // two-attack set: walk 13, attack 0, second attack 9
    Shield,     // two-attack set: walk 13, attack 9, second attack 0
};

struct LayerLoad {
    int16_t layer = -1;  // -1: none
    LayerForm form = LayerForm::TwoAttack;
    uint8_t paletteVariant = 1;
    const char* baseName = nullptr;

    bool Valid() const { return layer >= 0; }
};

enum class RowEffect : uint8_t {
    NoRow,  // the table has no row: the slot stays shown but holds no layer
    Hide,   // the slot is hidden (its visibility bit cleared), nothing loaded
    Load,   // the slot shows `main` (with `companion` when it has one)
};

struct AppearanceRow {
    RowEffect effect = RowEffect::NoRow;
    LayerLoad main;
    LayerLoad companion;
};

// The row of `slot` (0..19) for `selector`, in the male or the female column. A slot outside
// 0..19 answers NoRow. The hair slot's own table only: see HairHiddenByHeadgear.
AppearanceRow LookupAppearanceRow(int slot, uint8_t selector, bool male);

// True when the headgear selector covers the hair (the hair slot is then hidden).
bool HairHiddenByHeadgear(uint8_t headgearSelector);

// The slot steps in the order the appearance loading runs them.
extern const std::array<uint8_t, kAppearanceSlotCount> kAppearanceStepOrder;

// Loads one layer's frames (the Puppet passes its layers; tests record the calls).
class AppearanceLayerLoader {
public:
    virtual ~AppearanceLayerLoader() = default;
    virtual void LoadLayer(const LayerLoad& load) = 0;
};

// The outcome of running every slot step on a set of selectors: the visibility mask and, per slot,
// the chosen layer and companion (-1 = none).
struct AppearanceChoice {
    int32_t visibleLayers = 0;
    std::array<int16_t, kAppearanceSlotCount> layer{};
    std::array<int16_t, kAppearanceSlotCount> companion{};
};

// Runs the slot steps in their order for a figure of `objectType` with the given selectors
// (entries 0..19 are read), asking `loader` for every layer a row names (main layer first, then its
// companion), and returns the choice.
AppearanceChoice ChooseAppearance(uint16_t objectType, const uint8_t* selectors, AppearanceLayerLoader& loader);

// True when the weapon selector is a bow: the figure then takes the alternate stance.
constexpr bool WeaponHasAltStance(uint8_t weapon) {
    return weapon == 16 || weapon == 17 || weapon == 29 || (weapon >= 93 && weapon <= 102) || weapon == 132;
}

// Program-wide table: entry k is 2 to the power k (entry 31 the sign bit alone).
extern const std::array<int32_t, 32> PowersOfTwo;

// Draw orders: per direction code (1-4, 6-9) and frame column, the appearance slot at each of the
// twenty draw positions, position 0 drawn first (furthest back).
enum class DrawOrderTable : uint8_t { Walk, AltWalk, Attack, Attack2 };
constexpr int kWalkOrderColumns = 13;
constexpr int kAttackOrderColumns = 9;

// The row of slot numbers for (table, direction, frame), or null when the direction is not one of
// 1-4, 6-9 or the frame lies outside the table's columns.
const uint8_t* DrawOrderRow(DrawOrderTable table, int direction, int frame);
