// The direction in which a point of the view lies from the view's centre, on a 1024 x 768
// reference: 1 north (screen up), 2 north-east, 3 east ... 8 north-west; 0 for an empty view.
// The walk toward the pointer and the direction cursor both use it.
#pragma once
#include <cstdint>

int16_t PointerDirection(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight);
