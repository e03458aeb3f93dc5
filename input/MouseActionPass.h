// The mouse side of play: one pass every 20 ms on the mouse-action thread. Each pass reads the
// mouse, hands the queued mouse events to the UI, and then, by whether a window took an event,
// whether the pointer lies over the interface or over the world, chooses the cursor, acts on the
// target frame, the party display and the life window, answers clicks on NPC keywords, tracks the
// object and tile under the pointer and hands world clicks to the action of the kind of object
// under the pointer.
#pragma once
#include <cstdint>

void ProcessMouseActions();
// The next pass first drops the queued UI events (called instead of a pass while the game is
// being entered).
void RequestUiEventFlush();

// With the WORLD_ZOOM option on and the zoom above 100 percent, maps a view point back through the
// zoom around the view's centre; otherwise leaves it.
void UnzoomMousePosition(int32_t& x, int32_t& y);

// The action rule of a world click (the number of the first matching rule, 1 to 8): 1 talk,
// 2 use at once, 3 walk and use, 4 pick up, 5 mark, 6 attack or target, 7 walk or stop, 8 clear the
// walk target.
int WorldClickRule(uint32_t kind, uint8_t walkMode, bool ctrl, bool alt, bool shift);
