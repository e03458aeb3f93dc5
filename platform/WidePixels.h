// RGB565 frames widened into 32-bit window surfaces: a window system that offers no 16-bit surface
// still takes the frame straight, converted on the way by our own loop.
#pragma once
#include <SDL3/SDL_pixels.h>

#include <cstdint>
#include <vector>

#include "platform/ChangedRegions.h"

namespace qyx::platform {

// Where the channels of a 32-bit pixel lie (as a native 32-bit value). The top byte is always
// written as 0xFF: opaque where it is alpha, ignored where it is padding.
enum class WideLayout {
    kNone,     // not a layout this code writes
    kRedHigh,  // 0xFFRRGGBB: XRGB8888, ARGB8888
    kRedLow,   // 0xFFBBGGRR: XBGR8888, ABGR8888
};

// The layout of a surface format; kNone for every other format.
WideLayout WideLayoutOf(SDL_PixelFormat format);

// Widens the rectangles of an RGB565 frame into 32-bit pixels of the same size (pitches in bytes);
// nothing else is written. Each channel keeps its bits and repeats its top bits below them: 5-bit
// r becomes (r << 3) | (r >> 2), 6-bit g (g << 2) | (g >> 4), so black stays 0 and full intensity
// becomes 255. With `keep`, the rectangles' RGB565 pixels are also copied there (a frame of the
// same size, `keepPitch` bytes a row) in the same pass.
void WidenRects(const std::vector<ChangedRect>& rects, const uint16_t* from, int32_t fromPitch, void* to,
                int32_t toPitch, WideLayout layout, uint16_t* keep = nullptr, int32_t keepPitch = 0);

}  // namespace qyx::platform
