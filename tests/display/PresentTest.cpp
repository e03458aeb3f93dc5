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

}  // namespace
