// The row types of the creature skin catalogue (SkinTable.h) and of its generated data
// (SkinTableData.cpp): a skin entry, a type's skin, the set-up rows of units and spell effects,
// and the worn-appearance tables.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skins {

constexpr int kMaxSkinSounds = 13;  // the most sounds one skin takes (the layered character)

// The frame-set loader of an entry; it also fixes the kind of sprite object.
enum class SkinLoader : uint8_t {
    AttackSet,               // directional, attack colours from a palette per frame family
    AttackSetFramePalettes,  // the same sets, each frame's colours by its own name
    TwoAttackSet,            // with a second attack family
    WalkCorpseSet,           // walking, optional standing moves and a corpse
    UndirectedSet,           // numbered frames drawn in one direction
    WalkSet,                 // walking frames only (missiles)
    Frames,                  // a spell sequence
    FramesWithMask,          // a spell sequence drawn through a mask sequence
    None,                    // the layered character: no frames of its own
};

struct SkinEntry {
    int16_t index;
    SkinLoader loader;
    uint8_t walk, attack, standAttack, standMove, corpse, attack2;  // frame counts
    uint8_t mode;                                                   // animation mode asked for
    int8_t standAttackSwitch, standMoveSwitch;                      // -1 loads the standing set
    uint8_t variant;                                                // colour variant
    const char* baseName;
    const char* maskName;       // FramesWithMask: the mask sequence; otherwise null
    const char* companionName;  // a second sprite made for slot index + 1; otherwise null
    uint8_t soundCount;
    uint16_t sounds[kMaxSkinSounds];  // taken in this order; also the skin's release row
};

// A row of the own character's skins by object type (SkinTable.h's SkinIndexOfType).
struct TypeSkin {
    uint16_t type;
    int16_t skin;
};

// ---- Creature set-up by type ----
constexpr int kSoundSlotCount = 12;
struct UnitSetup {
    int16_t sounds[kSoundSlotCount];  // sound id per slot; -1 leaves the slot as it is
    uint8_t rowsAbove, rowsBelow, columnsLeft, columnsRight;
    bool setsLabel;
    int16_t labelOffset;
    uint8_t walkDivisor;  // 0: unchanged
    bool layeredFirst;    // the layered character builds the appearance first
};

enum class EffectSetupKind : uint8_t { Sound, Unchanged, ClearOnly };
struct EffectSetup {
    EffectSetupKind kind;
    uint16_t sound;  // slot 0 (Sound only)
};

// ---- Worn-appearance tables ----
// The nine appearance ids, in message order.
enum AppearancePosition : uint8_t { ApBody, ApFeet, ApHands, ApHead, ApLegs, ApWeapon, ApSecond, ApCape, ApHair };
constexpr int kAppearanceIdCount = 9;
struct IdRange {
    uint16_t first, last;
    uint8_t firstIndex;  // index of `first`; the others follow one by one
};
struct AppearanceTable {
    AppearancePosition position;
    uint32_t layers;  // bit k: layer k
    const IdRange* ranges;
    size_t count;
};
// Further layers that take the same index for some ids of a position.
struct ExtraLayers {
    AppearancePosition position;
    uint32_t layers;
    bool maleOnly;  // only on object type 10011
    const IdRange* ids;
    size_t count;
};

}  // namespace skins
