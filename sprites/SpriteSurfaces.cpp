#include "sprites/SpriteSurfaces.h"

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

bool LockWholeSurface(DDrawSurface* s, LockedSurface& out) {
    out = LockedSurface{};
    out.surface = s;
    if (!s) return false;
    out.desc.dwSize = sizeof out.desc;
    if (s->Lock(nullptr, &out.desc, DDLOCK_WAIT, nullptr) != DD_OK) {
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
