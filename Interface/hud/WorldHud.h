// The two steps of the interface's frame that follow the world: the target frame keeps in step
// with the selected world object, and the item information window opens when its data arrives.
// Both run under the UI lock on the render thread and take the Objects lock inside it. And the
// wheel's way over the HUD windows, before the windows and the world zoom get it.
#pragma once
#include "ui/UIRect.h"

// The target is the action target, else the current target. With none the frame is hidden.
// Otherwise the frame is opened, and a listed object with a creature skin (or of the types 23000
// to 23500, 10011 and 10012) is shown: its name, health and name flags go to the frame, which
// draws it; an object without a name is asked for it (request 152, at most once a second). A
// target that is gone or not shown clears both targets and hides the frame.
void DrawTargetFrameStep();

// True when any window over which the item information becomes the modal box is shown: the
// inventory, the auction house, the chests, trade and the merchant.
bool ItemWindowShown();

// While the item-information record is set (and the auction sell form is not shown): a record
// with nothing to show is cleared and the object's name is asked for instead; otherwise the item
// information window opens, as the modal box when an item window is shown. Without a record a
// shown item information window is hidden.
void ItemInfoStep();

// Under the UI lock, the first match takes the wheel (toward the user or away): the chat log over
// its background scrolls a line (forward toward the user, back away from the user, not before the
// first line); the main bar over its background turns the macro page (up toward the user, down
// away); the radar over its frame graphic steps its size. False when none lies under the point.
bool RouteHudWheel(UIPoint p, bool towardUser);

// The windows' handles as the world mouse pass sees them. A window is "at" one of its controls
// when it is shown, no modal box lies over it and the control's rectangle holds the point.
// True when a window is at its drag control (the control by which it is moved).
bool AtWindowDragControl(UIPoint p);
// The chat log at its size controls: 1 the vertical one (its top edge), 2 the side one, 0 none.
int ChatLogSizeControlAt(UIPoint p);
// The active effects window at the size handle of its orientation (`side`: the horizontal bar's,
// at its end; else the vertical bar's, at its bottom), while the handle is shown: not while the
// window is pinned, where a press there resizes nothing.
bool EffectSizeControlAt(UIPoint p, bool side);
