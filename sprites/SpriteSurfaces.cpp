#include "sprites/SpriteSurfaces.h"

#include <algorithm>

#include "display/IDirectXDraw.h"

DDrawSurface* MakeTempSurface(int w, int h, const char* context) {
    IDirectXDraw* display = GetDirectXDraw();
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    DDrawSurface* s = nullptr;
    const HRESULT hr = display ? display->CreateSurface(&desc, &s) : DDERR_NOTINITIALIZED;
    if (hr != DD_OK) {
        LogDDError(hr, context);
        return nullptr;
    }
    return s;
}

void NoteDrawnBox(DDrawSurface* s, int64_t left, int64_t top, int64_t right, int64_t bottom, const RECT& clip) {
    if (!s) return;
    left = std::max<int64_t>(left, clip.left), top = std::max<int64_t>(top, clip.top);
    right = std::min<int64_t>(right, clip.right), bottom = std::min<int64_t>(bottom, clip.bottom);
    if (left >= right || top >= bottom) return;
    s->NoteWritten(RECT{LONG(left), LONG(top), LONG(right), LONG(bottom)});
}

bool LockWholeSurface(DDrawSurface* s, LockedSurface& out, DWORD flags) {
    out = LockedSurface{};
    out.surface = s;
    if (!s) return false;
    out.desc.dwSize = sizeof out.desc;
    if (s->Lock(nullptr, &out.desc, DDLOCK_WAIT | flags, nullptr) != DD_OK) {
        out.surface = nullptr;
        return false;
    }
    out.p = static_cast<uint16_t*>(out.desc.lpSurface);
    out.w = int(out.desc.dwWidth);
    out.h = int(out.desc.dwHeight);
    out.pitch = int(out.desc.lPitch / 2);
    return true;
}

void UnlockBothSurfaces(LockedSurface& a, LockedSurface& b) {
    if (a.surface) a.surface->Unlock(nullptr);
    if (b.surface) b.surface->Unlock(nullptr);
}
