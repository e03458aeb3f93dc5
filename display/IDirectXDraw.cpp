#include "display/IDirectXDraw.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

#include "core/DebugLog.h"

namespace {
std::atomic<IDirectXDraw*> g_display{nullptr};
std::atomic<DDrawSurface*> g_backBuffer{nullptr};
std::atomic<DDrawSurface*> g_primary{nullptr};
std::mutex g_hookMutex;
std::function<bool()> g_anotherClient;
std::atomic<IDirectXDraw::DirectDrawCreateFn> g_createDirectDraw{nullptr};

constexpr DWORD kFillFlags = DDBLT_COLORFILL | DDBLT_WAIT;

int LowestBit(uint32_t mask) {
    for (int i = 0; i < 16; ++i)
        if (mask & (1u << i)) return i;
    return 0;
}
int HighestBit(uint32_t mask) {
    for (int i = 15; i >= 0; --i)
        if (mask & (1u << i)) return i;
    return 0;
}

void FillBlack(DDrawSurface* s) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    s->Blt(nullptr, nullptr, nullptr, kFillFlags, &fx);
}
}  // namespace

void (*g_pfnFlipBackBuffer)() = FlipBackBuffer;

IDirectXDraw* GetDirectXDraw() { return g_display.load(); }
void SetDirectXDraw(IDirectXDraw* display) { g_display.store(display); }

void IDirectXDraw::SetAnotherClientCheck(std::function<bool()> check) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_anotherClient = std::move(check);
}

void IDirectXDraw::SetDirectDrawCreate(DirectDrawCreateFn create) { g_createDirectDraw.store(create); }

IDirectXDraw::IDirectXDraw()
    : redTo8Bit(new uint8_t[65536]()),
      greenTo8Bit(new uint8_t[65536]()),
      blueTo8Bit(new uint8_t[65536]()),
      redFrom8Bit(new uint8_t[65536]()),
      greenFrom8Bit(new uint8_t[65536]()),
      blueFrom8Bit(new uint8_t[65536]()),
      inverseLevel(new uint8_t[255]()),
      levelFraction(new float[255]()) {}

IDirectXDraw::~IDirectXDraw() {
    Release();
    delete[] redTo8Bit;
    delete[] greenTo8Bit;
    delete[] blueTo8Bit;
    delete[] redFrom8Bit;
    delete[] greenFrom8Bit;
    delete[] blueFrom8Bit;
    delete[] inverseLevel;
    delete[] levelFraction;
    IDirectXDraw* self = this;
    g_display.compare_exchange_strong(self, nullptr);
}

HRESULT IDirectXDraw::Init(void* window, int clientWidth, int clientHeight) {
    window_ = window;
    initFailureText_ = kTextDisplayFailed;  // until Init completes
    DirectDrawCreateFn create = g_createDirectDraw.load();
    if (!create) create = DirectDrawCreateEx;
    HRESULT hr = DDERR_GENERIC;
    try {
        hr = create(nullptr, &ddraw_, nullptr, nullptr);
    } catch (...) {
        ddraw_ = nullptr;
        DEBUG_LOG_EXCEPTION();
        return DDERR_GENERIC;
    }
    LogDDError(hr, "DirectDraw Init");
    if (hr != DD_OK || !ddraw_) {
        ddraw_ = nullptr;
        initFailureText_ = kTextDirectDrawCreateFailed;
        return hr != DD_OK ? hr : DDERR_GENERIC;
    }

    hr = ddraw_->SetCooperativeLevel(window, DDSCL_NORMAL);
    if (hr != DD_OK) return hr;

    DDSURFACEDESC2 primaryDesc{};
    primaryDesc.dwSize = sizeof primaryDesc;
    primaryDesc.dwFlags = DDSD_CAPS;
    primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = ddraw_->CreateSurface(&primaryDesc, &primary_);
    if (hr != DD_OK) return hr;
    g_primary.store(primary_);

    auto failAfterPrimary = [&](HRESULT code) {
        if (clipper_) clipper_->Release();
        clipper_ = nullptr;
        primary_->Release();
        primary_ = nullptr;
        g_primary.store(nullptr);
        ddraw_->Release();
        ddraw_ = nullptr;
        return code;
    };

    hr = ddraw_->CreateClipper(0, &clipper_);
    if (hr != DD_OK) return failAfterPrimary(hr);
    clipper_->SetHWnd(0, window);
    primary_->SetClipper(clipper_);

    memset(&desc_, 0, sizeof desc_);
    desc_.dwSize = sizeof desc_;
    desc_.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc_.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc_.dwWidth = DWORD(clientWidth > 0 ? clientWidth : 0);
    desc_.dwHeight = DWORD(clientHeight > 0 ? clientHeight : 0);
    desc_.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc_.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc_.ddpfPixelFormat.dwRGBBitCount = 16;
    desc_.ddpfPixelFormat.dwRBitMask = kRedMask565;
    desc_.ddpfPixelFormat.dwGBitMask = kGreenMask565;
    desc_.ddpfPixelFormat.dwBBitMask = kBlueMask565;
    DDSURFACEDESC2 backDesc = desc_;
    hr = ddraw_->CreateSurface(&backDesc, &backBuffer_);
    if (hr != DD_OK) return failAfterPrimary(hr);
    g_backBuffer.store(backBuffer_);

    // The platform was started on the window's client area as it read at that moment; a window
    // resized just before (its new size not yet taken by the window system) reads its old size.
    // The presented frame is the back buffer: the frame buffer takes its size now, so the frame
    // texture and the presentation never stand at a stale size.
    // The resize holds the surface mutex: a present from another thread (a frame of an earlier
    // display object, or a flip racing start-up) never copies into a frame buffer being replaced.
    if (desc_.dwWidth > 0 && desc_.dwHeight > 0) {
        const int w = int(desc_.dwWidth), h = int(desc_.dwHeight);
        int oldW = 0, oldH = 0;
        switch (ResizeFrameBufferForPresent(w, h, &oldW, &oldH)) {
            case FrameBufferResize::kUnchanged: break;
            case FrameBufferResize::kResized:
                DisplayTrace("display: frame buffer %dx%d follows the back buffer %dx%d", oldW, oldH, w, h);
                break;
            case FrameBufferResize::kFailed: DisplayTrace("display: frame buffer resize to %dx%d FAILED", w, h); break;
        }
    }

    redMask = uint16_t(desc_.ddpfPixelFormat.dwRBitMask);
    greenMask = uint16_t(desc_.ddpfPixelFormat.dwGBitMask);
    blueMask = uint16_t(desc_.ddpfPixelFormat.dwBBitMask);
    redShift = uint8_t(LowestBit(redMask));
    greenShift = uint8_t(LowestBit(greenMask));
    blueShift = uint8_t(LowestBit(blueMask));
    redLoss = uint8_t(7 + LowestBit(redMask) - HighestBit(redMask));
    greenLoss = uint8_t(7 + LowestBit(greenMask) - HighestBit(greenMask));
    blueLoss = uint8_t(7 + LowestBit(blueMask) - HighestBit(blueMask));

    FillBlack(primary_);
    FillBlack(backBuffer_);
    initialised_ = true;
    initFailureText_ = 0;
    return DD_OK;
}

void IDirectXDraw::Release() {
    if (backBuffer_) {
        DDrawSurface* mine = backBuffer_;
        g_backBuffer.compare_exchange_strong(mine, nullptr);
        backBuffer_->Release();
        backBuffer_ = nullptr;
    }
    if (primary_) {
        DDrawSurface* mine = primary_;
        g_primary.compare_exchange_strong(mine, nullptr);
        primary_->Release();
        primary_ = nullptr;
    }
    if (clipper_) {
        clipper_->Release();
        clipper_ = nullptr;
    }
    initialised_ = false;
    if (ddraw_) {
        ddraw_->Release();
        ddraw_ = nullptr;
        std::function<bool()> check;
        {
            std::lock_guard<std::mutex> lock(g_hookMutex);
            check = g_anotherClient;
        }
        if (check && check()) _exit(666);
    }
}

DDrawSurface* IDirectXDraw::GetBackBuffer() const { return backBuffer_; }
DDrawSurface* IDirectXDraw::GetPrimarySurface() const { return primary_; }

bool IDirectXDraw::RestoreSurface(DDrawSurface** surface) {
    if (!surface || !*surface) return false;
    DDrawSurface* s = *surface;
    if (s->IsLost() == DD_OK || s->Restore() == DD_OK) return true;
    // The in-memory layer never loses a surface; this is the contract for one that does.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (s->GetSurfaceDesc(&desc) != DD_OK || !ddraw_) return false;
    const bool wasBack = s == backBuffer_, wasPrimary = s == primary_;
    s->Release();
    *surface = nullptr;
    DDrawSurface* fresh = nullptr;
    if (ddraw_->CreateSurface(&desc, &fresh) != DD_OK) return false;
    *surface = fresh;
    if (wasBack) {
        backBuffer_ = fresh;
        g_backBuffer.store(fresh);
    }
    if (wasPrimary) {
        primary_ = fresh;
        g_primary.store(fresh);
    }
    return true;
}

DDrawSurface* IDirectXDraw::LockBackBuffer(RECT* rect, DDSURFACEDESC2* desc, DWORD flags) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!RestoreSurface(&backBuffer_)) return nullptr;
        const HRESULT hr = backBuffer_->Lock(rect, desc, flags, nullptr);
        if (hr == DD_OK) return backBuffer_;
        if (hr != DDERR_SURFACELOST) return nullptr;
    }
    return nullptr;
}

void IDirectXDraw::GetBackBufferDC(qyx::platform::HDC* dc) {
    if (!dc || !RestoreSurface(&backBuffer_)) return;
    if (backBuffer_->GetDC(dc) == DDERR_SURFACELOST && RestoreSurface(&backBuffer_)) backBuffer_->GetDC(dc);
}

void IDirectXDraw::ReleaseBackBufferDC(qyx::platform::HDC dc) {
    if (!RestoreSurface(&backBuffer_)) return;
    if (backBuffer_->ReleaseDC(dc) == DDERR_SURFACELOST && RestoreSurface(&backBuffer_)) backBuffer_->ReleaseDC(dc);
}

void IDirectXDraw::Flip() {
    if (!primary_ || !backBuffer_) return;
    IDisplayPlatform* platform = GetDisplayPlatform();
    if (window_ && platform && platform->IsMinimised(window_)) return;
    if (!RestoreSurface(&primary_) || !RestoreSurface(&backBuffer_)) return;
    RECT dest{0, 0, backBuffer_->GetWidth(), backBuffer_->GetHeight()};
    if (window_) {
        int w = 0, h = 0;
        if (!platform || !platform->GetClientSize(window_, w, h)) return;
        dest = RECT{0, 0, w, h};
    }
    HRESULT hr = primary_->Blt(&dest, backBuffer_, nullptr, DDBLT_ASYNC, nullptr);
    if (hr == DDERR_WASSTILLDRAWING) hr = primary_->Blt(&dest, backBuffer_, nullptr, DDBLT_WAIT, nullptr);
    if (hr == DDERR_SURFACELOST && RestoreSurface(&primary_) && RestoreSurface(&backBuffer_))
        primary_->Blt(&dest, backBuffer_, nullptr, DDBLT_WAIT, nullptr);
}

HRESULT IDirectXDraw::BltToBackBuffer(DDrawSurface* source) {
    if (!RestoreSurface(&backBuffer_)) return 0;
    return backBuffer_->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr);
}

HRESULT IDirectXDraw::CreateSurface(DDSURFACEDESC2* desc, DDrawSurface** surface) {
    if (!desc || !surface) return DDERR_INVALIDPARAMS;
    if (!ddraw_) return DDERR_NOTINITIALIZED;
    desc->dwFlags |= DDSD_PIXELFORMAT;
    desc->ddsCaps.dwCaps |= DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc->ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc->ddpfPixelFormat.dwRGBBitCount = 16;
    desc->ddpfPixelFormat.dwRBitMask = kRedMask565;
    desc->ddpfPixelFormat.dwGBitMask = kGreenMask565;
    desc->ddpfPixelFormat.dwBBitMask = kBlueMask565;
    return ddraw_->CreateSurface(desc, surface);
}

HRESULT ClearBackBuffer() {
    IDirectXDraw* display = GetDirectXDraw();
    if (!display) return DDERR_GENERIC;
    DDrawSurface* primary = display->GetPrimarySurface();
    DDrawSurface* back = display->GetBackBuffer();
    if (!display->RestoreSurface(&primary) || !display->RestoreSurface(&back)) return DDERR_SURFACELOST;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    return back->Blt(nullptr, nullptr, nullptr, kFillFlags, &fx);
}

void FlipBackBuffer() {
    if (IDirectXDraw* display = GetDirectXDraw()) display->Flip();
}

// ---------------------------------------------------------------------------------------------
// Result texts.

namespace {
struct CodeText {
    uint32_t code;
    const char* text;
};
constexpr uint32_t DD(uint32_t n) { return 0x88760000u + n; }
const CodeText kCodeTexts[] = {
    {DD(5), " - This object is already initialized."},
    {DD(10), " - This surface can not be attached to the requested surface."},
    {DD(20), " - This surface can not be detached from the requested surface."},
    {DD(40), " - Support is currently not available."},
    {DD(55), " - An exception was encountered while performing the requested operation."},
    {0x80004005u, " - Undefined error condition."},
    {DD(90), " - Height of rectangle provided is not a multiple of required alignment."},
    {DD(95), " - Unable to match primary surface creation request with existing primary surface."},
    {DD(100), " - One or more of the capability bits passed to the callback are incorrect."},
    {DD(110), " - DirectDraw does not support the provided cliplist."},
    {DD(120), " - DirectDraw does not support the requested mode."},
    {DD(130), " - DirectDraw received an invalid DirectDraw object pointer."},
    {0x80070057u, " - One or more parameters are incorrect."},
    {DD(145), " - The pixel format was invalid as specified."},
    {DD(150), " - The provided rectangle was invalid."},
    {DD(160), " - One or more surfaces are locked, preventing the operation."},
    {DD(170), " - There is no 3D hardware present."},
    {DD(180), " - No alpha acceleration hardware is present or available."},
    {DD(205), " - No cliplist is available."},
    {DD(210), " - No color conversion hardware is present or available."},
    {DD(212), " - The cooperative level has not been set."},
    {DD(215), " - The surface does not have a color key."},
    {DD(220), " - There is no hardware support for the destination color key."},
    {DD(222), " - DirectDraw support is not possible with the current display driver."},
    {DD(225), " - The operation requires the application to have exclusive mode."},
    {DD(230), " - Flipping visible surfaces is not supported."},
    {DD(240), " - There is no GDI present."},
    {DD(250), " - No mirroring hardware is present or available."},
    {DD(255), " - The requested item was not found."},
    {DD(260), " - No overlay hardware is present or available."},
    {DD(280), " - No raster operation hardware is present or available."},
    {DD(290), " - No rotation hardware is present or available."},
    {DD(310), " - There is no hardware support for stretching."},
    {DD(316), " - The surface is not a 4-bit palettized surface."},
    {DD(317), " - The surface is not a 4-bit color index palettized surface."},
    {DD(320), " - The operation can not be carried out on a surface that is not 8-bit color."},
    {DD(330), " - No texture mapping hardware is present or available."},
    {DD(335), " - There is no hardware support for vertical blank synchronized operations."},
    {DD(340), " - There is no hardware support for Z buffers."},
    {DD(350), " - Overlay surfaces can not be Z layered: no hardware support."},
    {DD(360), " - The hardware needed for the requested operation has already been allocated."},
    {0x8007000Eu, " - DirectDraw does not have enough memory."},
    {DD(380), " - DirectDraw does not have enough display memory."},
    {DD(382), " - The hardware does not support clipped overlays."},
    {DD(384), " - Only one color key can be active on an overlay at a time."},
    {DD(387), " - Access to this palette is being refused because it is being used by another thread."},
    {DD(400), " - No source color key was specified."},
    {DD(410), " - This surface is already attached to the surface it is being attached to."},
    {DD(420), " - This surface is already a dependency of the surface it is being made a dependency of."},
    {DD(430), " - Access to this surface is being refused because it is busy."},
    {DD(435), " - Access to this surface is being refused because no driver exists to lock it."},
    {DD(440), " - Access to the surface is being refused because it is obscured."},
    {DD(450), " - Surface memory is gone. Call Restore()."},
    {DD(460), " - The requested surface is not attached."},
    {DD(470), " - The height requested by DirectDraw is too large."},
    {DD(480), " - The size requested by DirectDraw is too large."},
    {DD(490), " - The width requested by DirectDraw is too large."},
    {0x80004001u, " - Operation not supported."},
    {DD(510), " - The FourCC format requested is not supported."},
    {DD(520), " - The bitmask in the pixel format requested is not supported."},
    {DD(537), " - A vertical blank is in progress."},
    {DD(540), " - Previous blit operation is still incomplete."},
    {DD(560), " - The rectangle provided was not horizontally aligned on a required boundary."},
    {DD(561), " - The GUID passed to DirectDrawCreate is not a valid DirectDraw driver identifier."},
    {DD(562), " - A DirectDraw object representing this driver has already been created."},
    {DD(563), " - A hardware-only DirectDraw object creation was attempted but the driver has no hardware support."},
    {DD(564), " - This process already has created a primary surface."},
    {DD(565), " - Software emulation is not available."},
    {DD(566), " - The region passed to the clipper is too small."},
    {DD(567), " - A clip list can not be set for a clipper that is using a window handle."},
    {DD(568), " - No clipper object is attached to the surface."},
    {DD(569),
     " - The clipper notification requires a window handle, or no window handle was set as cooperative level."},
    {DD(570), " - The window handle used by DirectDraw has been subclassed by another application."},
    {DD(571), " - The cooperative level window handle has already been set."},
    {DD(572), " - No palette object is attached to this surface."},
    {DD(573), " - There is no hardware support for 16 or 256 color palettes."},
    {DD(574), " - The fast blit can not clip: a clipper is attached to the destination."},
    {DD(575), " - No blitter hardware is present."},
    {DD(576), " - No DirectDraw raster operation hardware is available."},
    {DD(577), " - The overlay is not visible."},
    {DD(578), " - The overlay has not been positioned on a destination yet."},
    {DD(579), " - The position of the overlay on the destination is no longer legal."},
    {DD(580), " - The surface is not an overlay surface."},
    {DD(581), " - Another application already holds exclusive mode."},
    {DD(582), " - The surface is not part of a flippable chain."},
    {DD(583), " - Primary and implicitly created surfaces can not be duplicated."},
    {DD(584), " - The surface is not locked: an unlock was attempted on it."},
    {DD(585), " - Windows cannot create any more device contexts."},
    {DD(586), " - No DC has been created for this surface."},
    {DD(587), " - The surface can not be restored because it was created in a different mode."},
    {DD(588), " - The surface can not be restored because it is implicitly created."},
    {DD(589), " - The surface is not palettized."},
    {DD(590), " - The display is in a mode that is not supported."},
    {DD(591), " - There is no mipmap capable texture mapping hardware present or available."},
    {DD(592), " - The surface was of the wrong type."},
    {DD(620), " - A device context has already been returned for this surface."},
    {DD(640), " - The surface could not be page locked."},
    {DD(660), " - The surface could not be page unlocked."},
    {DD(680), " - The surface is not page locked."},
    {0x800401F0u, " - Interface method called before the object was initialized."},
};
static_assert(sizeof kCodeTexts / sizeof kCodeTexts[0] == 100, "one text per code of the table");
}  // namespace

const char* DDErrorText(HRESULT code) {
    for (const CodeText& entry : kCodeTexts)
        if (entry.code == uint32_t(code)) return entry.text;
    return " - Unknown error.";
}

void LogDDError(HRESULT code, const char* context) {
    if (code == DD_OK) return;
    DebugLog::Write("IDirectXDraw", 680, "%s%s", context ? context : "", DDErrorText(code));
}
