// The fonts the windows draw with (their captions, rows and texts, and the level-up notice over
// the world): made once, when the world is first drawn, and kept to the end of the process (the
// render thread may still draw with them until it is joined).
#pragma once
#include "Interface/windowkit/InterfaceModule.h"

// The fonts, whether made yet or not (the pointers stay the same for the whole process).
const InterfaceFonts& WindowFonts();
// Makes the fonts' handles; once per process (later calls do nothing).
void MakeWindowFonts();
