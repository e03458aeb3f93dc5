// One item of the item lists: an equipped item, an item of the inventory, a chest or a trade. The
// dispatcher fills it from the server's messages; the item windows show it through an item slot
// control (ui/ItemUI.h) that the entry points back to.
#pragma once
#include <cstdint>
#include <string>

class CV2Sprite;
class ItemUI;

struct ItemEntry {
    int32_t gridColumn = -1;  // the cell of the item in its grid, -1 when in none
    int32_t gridRow = -1;
    uint32_t objectId = 0;         // the item id sent in the requests about it
    uint16_t iconId = 0;           // the item type: the key of its icon and its sound
    uint16_t layoutKey = 0;        // the key of the item's remembered grid cell and of its macros
    int64_t count = 0;             // the stack size
    int32_t charges = 0;           // positive: uses left; negative: a special state
    uint8_t state[3] = {0, 0, 0};  // the use kind, then the two use parameters
    uint32_t unusedValue = 0;      // an equipped item's record carries it after the name; -1 for a carried item
    ItemUI* control = nullptr;     // the control that shows the item; made by its window, not owned
    uint32_t textColour = 0;       // 0x00BBGGRR
    std::string name;              // empty until the server names the item
    CV2Sprite* icon = nullptr;     // the icon registry's sprite, not owned

    uint16_t LayoutKey() const { return layoutKey; }
    uint8_t UseKind() const { return state[0]; }
    uint8_t UseParameter1() const { return state[1]; }
    uint8_t UseParameter2() const { return state[2]; }
};
