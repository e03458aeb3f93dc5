// The process's one display object: the DirectDraw-style object on the game window, the primary
// surface (the window), its clipper and the RGB565 back buffer every frame is drawn into; pixel
// packing facts (masks, shifts, losses) and the colour lookup tables the blitters read.
#pragma once
#include <cstdint>
#include <functional>

#include "display/DDraw.h"

class IDirectXDraw {
public:
    IDirectXDraw();
    ~IDirectXDraw();
    IDirectXDraw(const IDirectXDraw&) = delete;
    IDirectXDraw& operator=(const IDirectXDraw&) = delete;

    // Start-up on the main window with the client size chosen for it. A null window makes the
    // surfaces without starting the platform (headless runs and tests).
    HRESULT Init(void* window, int clientWidth, int clientHeight);
    void Release();

    // Localized texts for a failed Init, recorded as the exit error by start-up: 396 when the
    // DirectDraw-style object itself could not be created (its creation answered an error code),
    // 154 for every other failure (creation that threw, the platform, surfaces, the clipper).
    static constexpr int kTextDisplayFailed = 154;
    static constexpr int kTextDirectDrawCreateFailed = 396;
    // The text for the last Init's failure (0 after a successful Init or before any).
    int GetInitFailureText() const { return initFailureText_; }

    // The creation function of the DirectDraw-style object (DirectDrawCreateEx unless replaced;
    // null restores it). Tests put failing ones in its place.
    using DirectDrawCreateFn = HRESULT (*)(const void* guid, DDraw** ddraw, const void* iid, void* outer);
    static void SetDirectDrawCreate(DirectDrawCreateFn create);

    DDrawSurface* GetBackBuffer() const;
    DDrawSurface* GetPrimarySurface() const;
    // True when the surface behind the pointer is usable, rebuilding it when it reports itself lost
    // (and keeping the process-wide pointers in step).
    bool RestoreSurface(DDrawSurface** surface);
    DDrawSurface* LockBackBuffer(RECT* rect, DDSURFACEDESC2* desc, DWORD flags);
    void GetBackBufferDC(qyx::platform::HDC* dc);
    void ReleaseBackBufferDC(qyx::platform::HDC dc);
    void Flip();
    HRESULT BltToBackBuffer(DDrawSurface* source);
    // Makes an off-screen system-memory RGB565 surface from the description (which it changes).
    HRESULT CreateSurface(DDSURFACEDESC2* desc, DDrawSurface** surface);

    bool IsInitialised() const { return initialised_; }
    const DDSURFACEDESC2& GetSurfaceDesc() const { return desc_; }
    uint16_t redMask = 0, greenMask = 0, blueMask = 0;
    uint8_t redShift = 0, greenShift = 0, blueShift = 0;
    uint8_t redLoss = 0, greenLoss = 0, blueLoss = 0;

    // An 8-bit-per-channel colour packed as a pixel of the back buffer.
    uint16_t PackColor(uint8_t r, uint8_t g, uint8_t b) const {
        return uint16_t(((r >> redLoss) << redShift) + ((g >> greenLoss) << greenShift) +
                        ((b >> blueLoss) << blueShift));
    }

    // The colour lookup tables (filled by the map view, read by the blend routines).
    // 65,536 bytes each, indexed by a 16-bit value: a pixel masked to one channel gives that
    // channel as 8 bits (the mask's top value gives 255) ...
    uint8_t* redTo8Bit;
    uint8_t* greenTo8Bit;
    uint8_t* blueTo8Bit;
    // ... and an 8-bit channel value gives the channel's field value (the value shifted right by
    // the channel's loss, not yet moved into place).
    uint8_t* redFrom8Bit;
    uint8_t* greenFrom8Bit;
    uint8_t* blueFrom8Bit;
    uint8_t* inverseLevel;  // 255 bytes: level i gives 255 - i
    float* levelFraction;   // 255 floats: level i gives i / 255

    // Asked at Release: true when another game window is open (the process then ends, code 666).
    static void SetAnotherClientCheck(std::function<bool()> check);

private:
    DDrawSurface* primary_ = nullptr;
    DDrawSurface* backBuffer_ = nullptr;
    DDrawClipper* clipper_ = nullptr;
    DDSURFACEDESC2 desc_{};
    DDraw* ddraw_ = nullptr;
    bool initialised_ = false;
    int initFailureText_ = 0;
    void* window_ = nullptr;
};

// The process-wide display object (null until start-up made one).
IDirectXDraw* GetDirectXDraw();
void SetDirectXDraw(IDirectXDraw* display);

// Fills the whole back buffer with colour 0.
HRESULT ClearBackBuffer();
// Flips the process-wide display object; reached through g_pfnFlipBackBuffer.
void FlipBackBuffer();
extern void (*g_pfnFlipBackBuffer)();

// One debug-log line "<context><text of the code>" for a code other than DD_OK.
void LogDDError(HRESULT code, const char* context);
// The text of a code (" - Unknown error." for a code outside the table).
const char* DDErrorText(HRESULT code);
