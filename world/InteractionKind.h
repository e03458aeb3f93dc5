// How the pointer treats a world object: its cursor, what a click on it does and how it claims the
// cells of the pick grids. Items and fixed objects take it from their item class; units take None,
// Attack (hostile) or Talk from their relation.
#pragma once
#include <cstdint>

enum class InteractionKind : uint8_t {
    None = 0,         // the default cursor; a click acts as a click on the ground
    Attack = 2,       // the attack cursor; a click attacks
    Talk = 3,         // the talk cursor; a click talks at once, without walking
    Use = 4,          // the glove; walks there and uses the object when next to it
    PickUp = 5,       // the glove; walks there and picks the item up when next to it
    UseFromAfar = 6,  // the default cursor; starts walking and uses the object at once
};
