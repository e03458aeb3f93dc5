// A device context of the display's back buffer, given back at the end of the scope. Empty (Get
// answers null) when there is no display, no back buffer or the context cannot be had.
#pragma once
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"

class BackBufferDc {
public:
    BackBufferDc() {
        IDirectXDraw* display = GetDirectXDraw();
        surface_ = display ? display->GetBackBuffer() : nullptr;
        if (surface_ && surface_->GetDC(&dc_) != DD_OK) dc_ = nullptr;
    }
    ~BackBufferDc() {
        if (surface_ && dc_) surface_->ReleaseDC(dc_);
    }
    BackBufferDc(const BackBufferDc&) = delete;
    BackBufferDc& operator=(const BackBufferDc&) = delete;
    qyx::platform::HDC Get() const { return dc_; }

private:
    DDrawSurface* surface_ = nullptr;
    qyx::platform::HDC dc_ = nullptr;
};
