// Where a dragged item control goes when a window gives it back instead of taking it: to the place
// its drag began. The item windows (the inventory and what it borrows its grid to, the chests
// through the inventory) share these two.
#pragma once
#include "ui/GameUi.h"

namespace itemdrag {

// Gives the dragged element back to where its drag began: a grid drops it at the drag's start
// cell (or in the first free place) and the drag ends with the cursor reset; another source (an
// equipment zone) takes it back as a press at the start point would. False when there is no drag
// source or no element.
bool ReturnDraggedItem(GameUi* dragged);
// The same for a grid source without the press: the element goes back to its start cell (or the
// first free place) and the drag ends; the cursor is reset only with `resetCursor`. Another source
// keeps its drag. False when there is no drag source or no element.
bool PutBackDraggedItem(GameUi* dragged, bool resetCursor);

}  // namespace itemdrag
