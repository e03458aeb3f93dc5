// The list of the controls that move the windows, which the world mouse pass reads for the move
// cursor.
#pragma once
#include <functional>

#include "ui/GameUi.h"
#include "ui/UIRect.h"

// The controls by which the player moves a window (its drag bar, title or move handle): over
// one of them the world mouse pass shows the move cursor while CUSTOMIZABLE_INTERFACES is on.
// A layout window's drag area joins when it is set; a window on another base adds its own.
//
// Locks: the list has its own leaf lock; AnyAt reads the windows under the UI lock, which it takes.
class DragControls {
public:
    // `live` (may be empty: always) answers whether the control moves the window at the moment.
    static void Add(GameUi& window, GameUi& control, std::function<bool()> live = {});
    static void RemoveWindow(const GameUi& window);
    // Whether (p) lies on a live drag control of a visible window with no modal box over it.
    static bool AnyAt(UIPoint p);
};
