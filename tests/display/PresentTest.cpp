// The display object on a real SDL window (SDL's dummy video driver): a flipped back buffer is
// what the window shows.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "display/IDirectXDraw.h"
#include "platform/Platform.h"

namespace {

TEST(PresentOnTheWindow, FlipShowsTheBackBuffer) {
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Morvane", 64, 48, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        IDirectXDraw display;
        ASSERT_EQ(display.Init(window, 64, 48), DD_OK) << qyx::platform::GetPlatformError();
        EXPECT_TRUE(qyx::platform::IsPlatformStarted());
        SetDirectXDraw(&display);

        DDBLTFX fx{};
        fx.dwFillColor = 0xF800;
        RECT left{0, 0, 32, 48};
        ASSERT_EQ(display.GetBackBuffer()->Blt(&left, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        fx.dwFillColor = 0x001F;
        RECT right{32, 0, 64, 48};
        ASSERT_EQ(display.GetBackBuffer()->Blt(&right, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        FlipBackBuffer();  // this thread started the platform: drawn at once

        std::vector<uint32_t> px;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(qyx::platform::ReadRenderedPixels(px, w, h));
        ASSERT_GT(w, 0);
        auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
        EXPECT_GT(at(w / 4, h / 2) >> 16, 0xF0u) << "left half red";
        EXPECT_EQ(at(w / 4, h / 2) & 0xFFFF, 0u);
        EXPECT_GT(at(3 * w / 4, h / 2) & 0xFF, 0xF0u) << "right half blue";
        EXPECT_EQ(at(3 * w / 4, h / 2) >> 8, 0u);
        SetDirectXDraw(nullptr);
    }
    EXPECT_FALSE(qyx::platform::IsPlatformStarted()) << "releasing the display stops the platform";
    SDL_Quit();
}

// The window still reads an older, smaller size when the display starts (a resize the window
// system has not taken yet): the frame buffer, the frame texture and the presented frame are the
// back buffer's size, and the back buffer's last rows reach the window.
TEST(PresentOnTheWindow, BackBufferLargerThanTheWindowReadsIsPresentedWhole) {
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    constexpr int kWindowW = 64, kWindowH = 48, kBackW = 96, kBackH = 80, kBand = 16;
    SDL_Window* window = SDL_CreateWindow("Morvane", kWindowW, kWindowH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        IDirectXDraw display;
        ASSERT_EQ(display.Init(window, kBackW, kBackH), DD_OK) << qyx::platform::GetPlatformError();
        SetDirectXDraw(&display);
        const qyx::platform::FrameBuffer fb = qyx::platform::GetFrameBuffer();
        EXPECT_EQ(fb.width, kBackW);
        EXPECT_EQ(fb.height, kBackH);

        // Blue above, a red band in the back buffer's last rows (the legal line's place).
        DDBLTFX fx{};
        fx.dwFillColor = 0x001F;
        RECT top{0, 0, kBackW, kBackH - kBand};
        ASSERT_EQ(display.GetBackBuffer()->Blt(&top, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        fx.dwFillColor = 0xF800;
        RECT bottom{0, kBackH - kBand, kBackW, kBackH};
        ASSERT_EQ(display.GetBackBuffer()->Blt(&bottom, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        FlipBackBuffer();

        int32_t tw = 0, th = 0;
        qyx::platform::GetFrameTextureSize(tw, th);
        EXPECT_EQ(tw, kBackW);
        EXPECT_EQ(th, kBackH);

        std::vector<uint32_t> px;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(qyx::platform::ReadRenderedPixels(px, w, h));
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        auto at = [&](int x, int y) { return px[size_t(y) * w + x] & 0xFFFFFF; };
        // The whole frame is shown: no black border around it, the red band along the bottom.
        for (int x : {0, w / 2, w - 1}) {
            EXPECT_GT(at(x, h - 1) >> 16, 0xF0u) << "bottom row red at x " << x;
            EXPECT_EQ(at(x, h - 1) & 0xFFFF, 0u) << "bottom row red at x " << x;
            EXPECT_GT(at(x, 0) & 0xFF, 0xF0u) << "top row blue at x " << x;
            EXPECT_EQ(at(x, 0) >> 8, 0u) << "top row blue at x " << x;
        }
        const int bandTop = h - h * kBand / kBackH;  // the band's share of the shown frame
        EXPECT_GT(at(w / 2, bandTop - 2) & 0xFF, 0xF0u) << "blue just above the band";
        EXPECT_GT(at(w / 2, bandTop + 1) >> 16, 0xF0u) << "red just inside the band";
        SetDirectXDraw(nullptr);
    }
    SDL_Quit();
}

}  // namespace
