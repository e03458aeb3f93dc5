#include "display/DisplayPlatform.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdarg>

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
