// The inventory window's own controls that a chest window shows on its right half, as one block:
// the item-name line, the item grid with its scroll arrows, the junk and drop buttons, the gold
// spot and the gold text. The inventory owns them; the chest window makes them its children,
// places them when it moves, and draws the name line over an item under the pointer.
#pragma once
#include <cstdint>

class ButtonUi;
class GameUi;
class GraphUI;
class GridUI;
class StaticTextUI;
class V3_InvDlg;

struct BorrowedInventory {
    StaticTextUI* nameLabel = nullptr;
    GridUI* grid = nullptr;
    GraphUI* gridUp = nullptr;
    GraphUI* gridDown = nullptr;
    ButtonUi* trash = nullptr;
    ButtonUi* drop = nullptr;
    ButtonUi* goldSpot = nullptr;
    StaticTextUI* goldText = nullptr;

    // Takes the inventory's controls. Taken again, a drawn control that differs from the one
    // held replaces it among the window's children.
    void Take(V3_InvDlg& inventory, GameUi& window);
    // Makes the grid, the junk and drop buttons, the gold spot and the gold text children of the
    // window, in that order (the arrows and the name line are drawn by their grid and the window).
    void AddTo(GameUi& window) const;
    // Places the block with the name line's top-left corner at (left, top).
    void Place(int32_t left, int32_t top) const;
};
