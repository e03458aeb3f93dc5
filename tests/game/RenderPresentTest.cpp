// The render thread on a real window (SDL's dummy video driver): it draws and presents frames
// through the window thread, and stops cleanly.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "game/GameFlow.h"
#include "game/RenderThread.h"
#include "platform/Platform.h"

namespace {

TEST(RenderThreadOnAWindow, DrawsAndPresentsFramesAndStops) {
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Morvane", 128, 96, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        IDirectXDraw display;
        ASSERT_EQ(display.Init(window, 128, 96), DD_OK) << qyx::platform::GetPlatformError();
        SetDirectXDraw(&display);
        qyx::platform::TakeWindowPresentStats();

        // The program's own steps, with a world that paints the view green.
        RenderHooks hooks = DefaultRenderHooks();
        hooks.markThreadRunning = nullptr;
        hooks.markThreadDone = nullptr;
        std::atomic<int> worldFrames{0};
        hooks.drawWorld = [&](bool, int32_t, int32_t, bool) {
            DDBLTFX fx{};
            fx.dwFillColor = 0x07E0;
            GetDirectXDraw()->GetBackBuffer()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
            ++worldFrames;
        };
        TickTimer timer(SystemClock(), 64);
        std::atomic<bool> quit{false};
        GetClientState().inGame = 1;
        GetGameFlow().enterState = 0;
        RenderThread thread(hooks, timer, SystemClock(), &quit);
        thread.Start();

        // This thread is the window thread: it shows what the render thread hands over.
        int presented = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (presented < 5 && std::chrono::steady_clock::now() < end) {
            qyx::platform::PumpPlatformEvents();
            presented += qyx::platform::TakeWindowPresentStats().draws;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        thread.Stop();
        EXPECT_FALSE(thread.Running());
        EXPECT_GE(presented, 5);
        EXPECT_GE(thread.FramesDrawn(), 5u);
        EXPECT_GE(worldFrames.load(), 5);
        EXPECT_EQ(GetRenderState().parked.load(), 1);

        qyx::platform::PumpPlatformEvents();
        std::vector<uint32_t> px;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(qyx::platform::ReadRenderedPixels(px, w, h));
        ASSERT_GT(w, 0);
        const uint32_t centre = px[size_t(h / 2) * w + w / 2] & 0xFFFFFF;
        EXPECT_GT((centre >> 8) & 0xFF, 0xF0u) << "the world's green reached the window";
        EXPECT_EQ(centre & 0xFF00FF, 0u);
        GetClientState().inGame = 0;
        SetDirectXDraw(nullptr);
    }
    SDL_Quit();
}

}  // namespace
