// The world's own key combinations, registered beside the window keys once the game starts:
//   Ctrl + the attack-mode key ("Combat mode", A unless changed): asks the server to turn the
//       all-hostile mode on or off (request 198), at most once per 100 ms;
//   Ctrl+Shift+N: asks for the names of everything listed in view, at most once per 500 ms.
#pragma once
#include <cstdint>

#include "core/Clock.h"
#include "input/HotKeyList.h"

class VisualObjectList;

constexpr uint32_t kHostilityToggleGapMs = 100;
constexpr uint32_t kMissingNamesGapMs = 500;

// Registers both combinations on `list` for `objects`, timed by `clock`; a second call replaces
// the first (its objects, clock and the times of the last use).
void RegisterWorldHotkeys(HotKeyList& list, uint8_t combatKey, VisualObjectList& objects,
                          const IClock& clock = SystemClock());
