// What the surface layer needs of the platform below it: starting and stopping the window's
// presentation, the frame buffer that a present copies into, window facts and the trace log.
// Without a registered implementation the layer uses the SDL3 platform core (platform/Platform.h);
// tests register their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ChangedRegions.h"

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
    // Shows width x height pixels of the caller's (pitch in bytes), read before the call returns;
    // may be called from any thread. `within`, when given, names the only rectangles in which they
    // can differ from the pixels the caller presented before. This one copies them into the frame
    // buffer (resized to their size) and presents that; a platform that can take them as they are
    // does so.
    virtual bool PresentPixels(const uint16_t* pixels, int width, int height, int pitch,
                               const std::vector<qyx::platform::RowBand>* within);
    // Called once the surfaces are free again after a PresentPixels: a platform that hands frames
    // to the window thread wakes it here, never while the caller holds the surface lock (the
    // wake-up may meet a broken display connection and never return). This one has nothing to do.
    virtual void WakeForPresentedPixels() {}

    // Window facts for the display object.
    virtual bool GetClientSize(void* window, int& width, int& height) = 0;
    virtual bool IsMinimised(void* window) = 0;
    virtual void GetScreenSize(int& width, int& height) = 0;

    virtual void Trace(const std::string& line) = 0;
};

// Replaces the platform (null: back to the SDL3 platform core). The caller keeps ownership.
void SetDisplayPlatform(IDisplayPlatform* platform);
// The registered platform, or the SDL3 platform core.
IDisplayPlatform* GetDisplayPlatform();

// One trace line through the platform's trace log.
void DisplayTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
