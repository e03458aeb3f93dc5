// Fixed per-type data of new world objects: the catalogue graphic of each item type, the display
// values of items and of the unit types drawn without a skin, and the creature skin of every unit
// and effect type. Constant data of the program; keyed by the type as stored in the object (a
// variant form looks up the type 1000 lower).
#pragma once
#include <cstdint>

namespace objtables {

// The display values of a row. Extents in cells (left, right, up, down).
struct DisplayRow {
    int8_t left, right, up, down;
    int16_t labelOffset;
    uint8_t frames;       // 0: frame count left as it is
    uint8_t randomBelow;  // 0: no random start
    int8_t stateSound;    // -1 none, 0 "Open Wooden Door", 1 "Close Wooden Door"
};

// The catalogue graphic id of an item type (33 types borrow another's; all others are their own).
uint16_t ItemGraphicId(uint16_t type);
// The display row of an item type (0-3000), or null when the type keeps the item defaults.
const DisplayRow* ItemDisplayRow(uint16_t type);
// The display row of a unit type drawn without a skin, or null.
const DisplayRow* UnitDisplayRow(uint16_t type);
// The creature skin of a unit or effect type, or -1 when the type has none.
int32_t SkinOfType(uint16_t type);
// Spell effects that play their first attack sound when they appear.
bool PlaysAppearanceSound(uint16_t type);

// Door forms (closed: 15, 130, 769 ...; open: 16, 131, 770 ...).
bool IsClosedDoor(uint16_t type);
bool IsOpenDoor(uint16_t type);
inline bool IsDoor(uint16_t type) { return IsClosedDoor(type) || IsOpenDoor(type); }
// The doors of the pick order: the 32 door forms without 1065-1068, plus 1066 and 1067.
bool IsPickOrderDoor(uint16_t type);

// The kind of an object from the kind code of the object messages: 3 -> 5, 2 -> 1, 1 -> 2,
// 0 -> 4, any other value -> 3.
int8_t KindOfCode(uint8_t code);

// Type ranges.
inline bool IsDyingType(uint32_t t) { return (t > 15000 && t < 20000) || (t > 25000 && t < 30000); }
inline bool IsSpellEffectType(uint32_t t) { return t >= 30000 && t <= 39999; }
inline bool IsCharacterDecoration(uint32_t t) {
    return t == 30126 || t == 30127 || t == 30129 || t == 30130 || t == 30305 || t == 30306;
}
inline bool IsOwnTransformation(uint32_t t) { return t == 30128 || t == 30131 || t == 30307; }

}  // namespace objtables
