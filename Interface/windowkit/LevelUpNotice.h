// The level-up notice over the world (localized text 86), in the windows' level-up font: the map
// view draws it through its drawer (SetLevelUpNoticeDrawer, world/Tileset.h) while it shows.
#pragma once
#include <cstdint>

class DDrawSurface;

// Centred at y 150 of a view `viewWidth` wide, white over a black shadow on both sides, unlit.
void DrawLevelUpNotice(DDrawSurface* backBuffer, int32_t viewWidth);
