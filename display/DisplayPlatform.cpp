#include "display/DisplayPlatform.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdarg>
#include <cstring>

#include "core/StringUtils.h"
#include "platform/Platform.h"
#include "platform/TraceLog.h"

namespace {

// The SDL3 platform core: the game window is an SDL window.
class SdlDisplayPlatform : public IDisplayPlatform {
public:
    bool StartOnWindow(void* window, int width, int height) override {
        qyx::platform::PlatformConfig config;
        config.applicationName = "Morvane";
        config.width = width;
        config.height = height;
        config.dummyDrivers = false;
        config.vsync = false;
        config.window = static_cast<SDL_Window*>(window);
        config.logicalPresentationMode = 1;
        return qyx::platform::StartSdlOnWindow(config);
    }
    std::string GetError() override { return qyx::platform::GetPlatformError(); }
    void Stop() override { qyx::platform::StopPlatform(); }

    bool GetFrameBuffer(FrameBufferView& view) override {
        const qyx::platform::FrameBuffer fb = qyx::platform::GetFrameBuffer();
        if (!qyx::platform::IsPlatformStarted()) return false;
        view.pixels = fb.pixels;
        view.pitch = fb.pitch;
        view.width = fb.width;
        view.height = fb.height;
        return true;
    }
    bool ResizeFrameBuffer(int width, int height) override { return qyx::platform::ResizeFrameBuffer(width, height); }
    bool Present() override { return qyx::platform::PlatformPresent(); }
    // The platform compares the pixels with the frame shown before and takes only what changed:
    // no copy into the frame buffer first.
    bool PresentPixels(const uint16_t* pixels, int width, int height, int pitch,
                       const std::vector<qyx::platform::RowBand>* within) override {
        return qyx::platform::HandOverFrame(pixels, width, height, pitch, within);
    }
    void WakeForPresentedPixels() override { qyx::platform::WakeForHandedFrame(); }

    bool GetClientSize(void* window, int& width, int& height) override {
        return window && SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
    }
    bool IsMinimised(void* window) override {
        return window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MINIMIZED) != 0;
    }
    void GetScreenSize(int& width, int& height) override {
        width = height = 0;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay())) {
            width = mode->w;
            height = mode->h;
        }
    }
    void Trace(const std::string& line) override { qyx::platform::TraceLog("%s", line.c_str()); }
};

SdlDisplayPlatform g_sdlPlatform;

}  // namespace

bool IDisplayPlatform::PresentPixels(const uint16_t* pixels, int width, int height, int pitch,
                                     const std::vector<qyx::platform::RowBand>*) {
    FrameBufferView fb;
    if (!pixels || width < 1 || height < 1 || pitch < width * 2 || !GetFrameBuffer(fb)) return false;
    if (fb.width != width || fb.height != height) {
        if (!ResizeFrameBuffer(width, height) || !GetFrameBuffer(fb) || fb.width != width || fb.height != height)
            return false;
    }
    if (!fb.pixels || fb.pitch < width * 2) return false;
    for (int y = 0; y < height; ++y)
        memcpy(reinterpret_cast<uint8_t*>(fb.pixels) + size_t(y) * fb.pitch,
               reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitch, size_t(width) * 2);
    return Present();
}

namespace {
std::atomic<IDisplayPlatform*> g_platform{nullptr};

}  // namespace

void SetDisplayPlatform(IDisplayPlatform* platform) { g_platform.store(platform); }
IDisplayPlatform* GetDisplayPlatform() {
    IDisplayPlatform* p = g_platform.load();
    return p ? p : &g_sdlPlatform;
}

void DisplayTrace(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = FormatStringV(fmt, args);
    va_end(args);
    GetDisplayPlatform()->Trace(line);
}
