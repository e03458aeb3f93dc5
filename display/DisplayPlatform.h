// What the surface layer needs of the platform below it: starting and stopping the window's
// presentation, the frame buffer that a present copies into, window facts, the trace log and the
// text layer's device-context registry. The platform registers its implementation at start-up;
// without one the layer still works on memory surfaces (creation, blits, locks, device contexts)
// and a present answers a failure.
#pragma once
#include <cstdint>
#include <string>

// A device context handed out by DDrawSurface::GetDC: a drawing target over RGB565 pixels. Text
// drawing writes through `bits`; rows are `pitch` bytes apart.
struct SurfaceDC {
    uint16_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    // Free for the text layer: the drawing state it keeps for this context.
    void* state = nullptr;
};

struct FrameBufferView {
    uint16_t* pixels = nullptr;
    int pitch = 0;  // bytes
    int width = 0;
    int height = 0;
};

class IDisplayPlatform {
public:
    virtual ~IDisplayPlatform() = default;

    // Starts presentation on the window with a client area of width x height (logical stretch).
    virtual bool StartOnWindow(void* window, int width, int height) = 0;
    virtual std::string GetError() = 0;
    virtual void Stop() = 0;

    virtual bool GetFrameBuffer(FrameBufferView& view) = 0;
    virtual bool ResizeFrameBuffer(int width, int height) = 0;
    // Shows the frame buffer's contents; may be called from any thread.
    virtual bool Present() = 0;

    // Window facts for the display object.
    virtual bool GetClientSize(void* window, int& width, int& height) = 0;
    virtual bool IsMinimised(void* window) = 0;
    virtual void GetScreenSize(int& width, int& height) = 0;

    virtual void Trace(const std::string& line) = 0;

    // The text layer's registry of surface device contexts. ResetSurfaceDC brings a persistent
    // context back to the state it had when first handed out.
    virtual void RegisterSurfaceDC(SurfaceDC* dc) {}
    virtual void UnregisterSurfaceDC(SurfaceDC* dc) {}
    virtual void ResetSurfaceDC(SurfaceDC* dc) {}
};

// The registered platform, or null. The caller keeps ownership.
void SetDisplayPlatform(IDisplayPlatform* platform);
IDisplayPlatform* GetDisplayPlatform();

// One trace line through the platform's trace log (the debug log when no platform is registered).
void DisplayTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
