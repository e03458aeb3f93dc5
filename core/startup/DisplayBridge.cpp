// The display object's platform: the surfaces present through the SDL3 layer, and text draws into
// the surfaces' device contexts through the portable text layer.
#include <SDL3/SDL.h>

#include <cstring>
#include <string>

#include "core/startup/Startup.h"
#include "display/DisplayPlatform.h"
#include "platform/Platform.h"
#include "platform/PortableText.h"
#include "platform/TraceLog.h"

namespace startup {
namespace {

class SdlDisplayPlatform : public IDisplayPlatform {
public:
    bool StartOnWindow(void* window, int width, int height) override {
        qyx::platform::PlatformConfig config;
        config.window = static_cast<SDL_Window*>(window);
        config.width = width;
        config.height = height;
        const char* driver = SDL_GetCurrentVideoDriver();
        config.dummyDrivers = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
        config.logicalPresentationMode = 1;  // the frame always fills the window
        return qyx::platform::StartSdlOnWindow(config);
    }
    std::string GetError() override { return qyx::platform::GetPlatformError(); }
    void Stop() override { qyx::platform::StopPlatform(); }

    bool GetFrameBuffer(FrameBufferView& view) override {
        const qyx::platform::FrameBuffer fb = qyx::platform::GetFrameBuffer();
        if (!fb.pixels) return false;
        view.pixels = fb.pixels;
        view.pitch = fb.pitch;
        view.width = fb.width;
        view.height = fb.height;
        return true;
    }
    bool ResizeFrameBuffer(int width, int height) override {
        return qyx::platform::ResizeFrameBuffer(width, height);
    }
    bool Present() override { return qyx::platform::PlatformPresent(); }

    bool GetClientSize(void* window, int& width, int& height) override {
        return window && SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
    }
    bool IsMinimised(void* window) override {
        return window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & SDL_WINDOW_MINIMIZED);
    }
    void GetScreenSize(int& width, int& height) override {
        width = GetAppWindow().workWidth;
        height = GetAppWindow().workHeight;
    }
    void Trace(const std::string& line) override { qyx::platform::TraceLog("%s", line.c_str()); }
};

}  // namespace

void RegisterDisplayPlatform() {
    static SdlDisplayPlatform* platform = new SdlDisplayPlatform;  // lives for the run
    SetDisplayPlatform(platform);
}

}  // namespace startup
