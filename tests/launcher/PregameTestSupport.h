// Reading the memory back buffer in the launcher tests.
#pragma once
#include <cstdint>

#include "display/IDirectXDraw.h"

namespace pregame_test {

// The RGB565 pixel at (x, y) of the display's back buffer; 0xDEAD when it cannot be locked.
inline uint16_t BackBufferPixel(IDirectXDraw& display, int x, int y) {
    DDSURFACEDESC2 d{};
    DDrawSurface* s = display.LockBackBuffer(nullptr, &d, DDLOCK_WAIT);
    if (!s) return 0xDEAD;
    const uint16_t v = static_cast<uint16_t*>(d.lpSurface)[y * (d.lPitch / 2) + x];
    s->Unlock(nullptr);
    return v;
}

}  // namespace pregame_test
