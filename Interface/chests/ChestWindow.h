// What every storage chest window offers to the message handling shared by all of them
// (ChestWindowTable.h): its window, the weight text, the emptying on a character reload and the
// binding of the inventory's controls. The grid and list chests implement it.
#pragma once
#include "ui/BoxUi.h"

class ChestWindow {
public:
    virtual ~ChestWindow() = default;
    virtual BoxUi& Window() = 0;
    // The weight text from the player's carried weight and limit; takes the UI lock (the carried
    // weight message calls it on the dispatcher's thread).
    virtual void UpdateWeightText() = 0;
    // Every item and its control goes (character reload).
    virtual void ClearItems() = 0;
    // The remembered layout again and the inventory's borrowed controls taken again.
    virtual void BindInventory() = 0;
};
