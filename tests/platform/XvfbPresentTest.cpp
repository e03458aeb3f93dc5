// Opens a real window on a private X server and reads back what a present put on the screen.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/Platform.h"
#include "tests/platform/PrivateXServer.h"
#include "tests/Prerequisites.h"
#include "tests/ScopedEnvironment.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define MORVANE_LSAN 1
#endif
#endif

namespace {
// The X and GL libraries that SDL loads and unloads again keep a few bytes for the life of the
// process; once unloaded their allocations cannot be attributed, so they are not checked here.
struct LeakCheckPause {
#ifdef MORVANE_LSAN
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};
}  // namespace

extern char** environ;
using namespace qyx::platform;

namespace {

// Reads one window's pixels straight from the X server.
struct XReader {
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    decltype(&XOpenDisplay) open =
        lib ? reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(lib, "XOpenDisplay")) : nullptr;
    decltype(&XCloseDisplay) close =
        lib ? reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(lib, "XCloseDisplay")) : nullptr;
    decltype(&XGetImage) getImage = lib ? reinterpret_cast<decltype(&XGetImage)>(dlsym(lib, "XGetImage")) : nullptr;
    // The library stays loaded: SDL loads and unloads its own copy, and leak reports about it need
    // its symbols.
    bool Ready() const { return open && close && getImage; }
};

}  // namespace

namespace {

// Starts the platform on a real window of a private X server of the given depth, with the
// software renderer, presents four quadrants of known colours and checks that the screen shows
// them. Answers the window's surface format (SDL_PIXELFORMAT_UNKNOWN when something failed).
// `then`, when given, runs afterwards with the screen's pixel reader (as RGB565).
SDL_PixelFormat PresentQuadrants(int depth,
                                 const std::function<void(const std::function<uint16_t(int, int)>&)>& then = {}) {
    PrivateXServer server(depth);
    if (server.Display() < 0) {
        ADD_FAILURE() << "no Xvfb";
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    XReader x;
    if (!x.Ready()) {
        ADD_FAILURE() << "no libX11";
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    [[maybe_unused]] LeakCheckPause pause;
    const std::string display = ":" + std::to_string(server.Display());
    morvane_test::ScopedEnvironment environment;
    environment.Set("DISPLAY", display);
    environment.Set("SDL_VIDEO_DRIVER", "x11");
    // The software renderer draws through the X server itself, with no GL driver in between.
    environment.Set("SDL_RENDER_DRIVER", "software");

    PlatformConfig config;
    config.width = 64;
    config.height = 48;
    config.vsync = false;
    config.logicalPresentationMode = 1;
    if (!StartSdlOnWindow(config)) {
        ADD_FAILURE() << GetPlatformError();
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    struct Stop {
        ~Stop() { StopPlatform(); }
    } stop;
    SDL_Window* window = GetPlatformWindow();
    if (!window) {
        ADD_FAILURE() << "no window";
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    SDL_ShowWindow(window);
    SDL_SyncWindow(window);
    int ww = 0, wh = 0;
    SDL_GetWindowSizeInPixels(window, &ww, &wh);
    EXPECT_GT(ww, 0);

    // Four quadrants of known colours.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    FrameBuffer fb = GetFrameBuffer();
    for (int y = 0; y < 48; ++y)
        for (int xx = 0; xx < 64; ++xx) fb.pixels[y * 64 + xx] = colours[(y >= 24) * 2 + (xx >= 32)];
    // Present a few times so that a compositor-free X server surely holds the last one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(PlatformPresent()) << GetPlatformError();
        PumpPlatformEvents();
    }

    Display* dpy = x.open(display.c_str());
    if (!dpy) {
        ADD_FAILURE() << "cannot open " << display;
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    const auto xwindow = static_cast<::Window>(
        SDL_GetNumberProperty(SDL_GetWindowProperties(window), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
    EXPECT_NE(xwindow, 0u);
    // One pixel of the screen's window, as RGB565.
    auto screenPixel = [&](int px, int py) -> uint16_t {
        XImage* image = xwindow ? x.getImage(dpy, xwindow, px, py, 1, 1, AllPlanes, ZPixmap) : nullptr;
        EXPECT_NE(image, nullptr);
        if (!image) return 0;
        const unsigned long p = image->f.get_pixel(image, 0, 0);
        const int bits = image->depth;
        image->f.destroy_image(image);
        if (bits == 16) return static_cast<uint16_t>(p);
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    };
    EXPECT_EQ(screenPixel(ww / 4, wh / 4), colours[0]);
    EXPECT_EQ(screenPixel(3 * ww / 4, wh / 4), colours[1]);
    EXPECT_EQ(screenPixel(ww / 4, 3 * wh / 4), colours[2]);
    EXPECT_EQ(screenPixel(3 * ww / 4, 3 * wh / 4), colours[3]);
    if (then) then(screenPixel);
    x.close(dpy);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface ? surface->format : SDL_PIXELFORMAT_UNKNOWN;
}

bool XvfbAvailable() {
    PrivateXServer server;
    return server.Display() >= 0 && XReader().Ready();
}

}  // namespace

TEST(XvfbPresent, ARealWindowShowsThePresentedFrame) {
    MORVANE_REQUIRE_PREREQUISITE(XvfbAvailable(), "no Xvfb or no libX11");
    PresentQuadrants(24);
}

// On a 16-bit screen the software renderer's window surface is the X server's own, in the frame's
// RGB565: each present is a straight copy, with no conversion and no second renderer in between.
TEST(XvfbPresent, ASixteenBitScreenTakesTheFrameAsItIs) {
    MORVANE_REQUIRE_PREREQUISITE(XvfbAvailable(), "no Xvfb or no libX11");
    EXPECT_EQ(PresentQuadrants(16), SDL_PIXELFORMAT_RGB565);
}

// Only a small block changes: the screen shows it and keeps the rest; the rendered pixels read
// back (the texture, left behind while frames go straight to the window's surface) agree.
TEST(XvfbPresent, ASmallChangeReachesTheScreen) {
    MORVANE_REQUIRE_PREREQUISITE(XvfbAvailable(), "no Xvfb or no libX11");
    PresentQuadrants(16, [](const std::function<uint16_t(int, int)>& screenPixel) {
        FrameBuffer fb = GetFrameBuffer();
        for (int y = 10; y < 14; ++y)
            for (int x = 20; x < 25; ++x) fb.pixels[y * 64 + x] = 0x0000;
        EXPECT_TRUE(PlatformPresent()) << GetPlatformError();
        EXPECT_EQ(screenPixel(20, 10), 0x0000);
        EXPECT_EQ(screenPixel(24, 13), 0x0000);
        EXPECT_EQ(screenPixel(19, 10), 0xF800);
        EXPECT_EQ(screenPixel(25, 13), 0xF800);
        EXPECT_EQ(screenPixel(40, 10), 0x07E0);
        std::vector<uint32_t> argb;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(ReadRenderedPixels(argb, w, h));
        ASSERT_EQ(w, 64);
        auto to565 = [](uint32_t c) {
            return static_cast<uint16_t>((((c >> 16) & 0xF8) << 8) | (((c >> 8) & 0xFC) << 3) | ((c & 0xFF) >> 3));
        };
        EXPECT_EQ(to565(argb[size_t(11) * 64 + 22]), 0x0000);
        EXPECT_EQ(to565(argb[size_t(11) * 64 + 18]), 0xF800);
        EXPECT_EQ(to565(argb[size_t(40) * 64 + 50]), 0xFFFF);
    });
}
