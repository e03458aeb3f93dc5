// The opener of the nine tabbed windows, which the program's wiring hands to the tabbed frame's
// tab bar (tabbed::SetTabOpener) and to the inventory's tabs. It stands above every window it
// opens, the options and settings windows among them.
#pragma once

// Opens the tabbed window of a tab (0 statistics .. 8 settings) through its own toggle; any other
// tab opens nothing.
void OpenTabbedWindow(int tab);
