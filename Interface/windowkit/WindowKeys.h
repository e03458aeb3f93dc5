// The window keys: Ctrl and the letter qyx.ini gives a window (its MACROS entries), bound in the
// hotkey registry. When two window keys share a letter, the later one of the settings' table holds
// it, whichever is bound first.
#pragma once
#include "input/HotKeyList.h"

// Binds the window key of `settingsIndex` (`UserSettings::HotkeyIndex`) to `callback` when the
// settings enable it with a letter; a null callback takes the key's letter away. An index outside
// the table of window keys binds nothing.
void BindWindowKey(int settingsIndex, HotKeyCallback callback);
// How many window keys hold a letter.
int BoundWindowKeyCount();
