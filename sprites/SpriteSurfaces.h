// Scratch surfaces for the sprite drawers.
#pragma once

class DDrawSurface;

// A system-memory surface of w x h from the display object; null (and a logged error naming
// `context`) when it cannot be made.
DDrawSurface* MakeTempSurface(int w, int h, const char* context);
