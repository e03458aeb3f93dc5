#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "TraceCapture.h"
#include "platform/Input.h"
#include "platform/Platform.h"

using namespace qyx::platform;

namespace {

std::vector<uint16_t> Solid(int w, int h, uint16_t colour) { return std::vector<uint16_t>(size_t(w) * h, colour); }

int PendingPresentEvents() {
    SDL_PumpEvents();
    const uint32_t type = GetPresentEventType();
    SDL_Event events[16];
    return SDL_PeepEvents(events, 16, SDL_PEEKEVENT, type, type);
}

// A read-back ARGB pixel as RGB565 (the renderer may widen channels either way).
uint16_t To565(uint32_t argb) {
    return static_cast<uint16_t>((((argb >> 16) & 0xF8) << 8) | (((argb >> 8) & 0xFC) << 3) | ((argb & 0xFF) >> 3));
}

// A pixel of the window's surface as RGB565.
uint16_t SurfacePixel565(SDL_Surface* surface, int x, int y) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(SDL_ReadSurfacePixel(surface, x, y, &r, &g, &b, &a));
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformConfig config;
        config.dummyDrivers = true;
        config.width = 64;
        config.height = 48;
        config.logicalPresentationMode = 1;
        ASSERT_TRUE(StartSdlOnWindow(config)) << GetPlatformError();
        TakeWindowPresentStats();
    }
    void TearDown() override { StopPlatform(); }

    static uint32_t RenderedPixel(int x, int y) {
        std::vector<uint32_t> px;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(ReadRenderedPixels(px, w, h));
        if (px.empty() || x >= w || y >= h) return 0;
        return px[size_t(y) * w + x];
    }
};

}  // namespace

TEST(PlatformNotStarted, PresentAnswersFalse) {
    EXPECT_FALSE(IsPlatformStarted());
    EXPECT_FALSE(PlatformPresent());
    auto px = Solid(4, 4, 0xFFFF);
    EXPECT_FALSE(PresentFrame(px.data(), 4, 4, 8));
    EXPECT_FALSE(ResizeFrameBuffer(10, 10));
}

TEST_F(Platform, StartsOnceWithItsFrameBufferAndTexture) {
    EXPECT_TRUE(IsPlatformStarted());
    FrameBuffer fb = GetFrameBuffer();
    ASSERT_NE(fb.pixels, nullptr);
    EXPECT_EQ(fb.width, 64);
    EXPECT_EQ(fb.height, 48);
    EXPECT_EQ(fb.pitch, 128);
    int32_t tw, th;
    GetFrameTextureSize(tw, th);
    EXPECT_EQ(tw, 64);
    EXPECT_EQ(th, 48);

    PlatformConfig other;
    other.dummyDrivers = true;
    other.width = 320;
    other.height = 200;
    EXPECT_TRUE(StartSdlOnWindow(other));
    EXPECT_EQ(GetFrameBuffer().width, 64);
    EXPECT_EQ(GetFrameBuffer().pixels, fb.pixels);
}

TEST_F(Platform, PresentOnTheWindowThreadDrawsAtOnce) {
    FrameBuffer fb = GetFrameBuffer();
    std::fill(fb.pixels, fb.pixels + fb.width * fb.height, 0xF800);
    EXPECT_TRUE(PlatformPresent());
    WindowPresentStats stats = TakeWindowPresentStats();
    EXPECT_EQ(stats.draws, 1);
    EXPECT_EQ(stats.replaced, 0);
    EXPECT_EQ(PendingPresentEvents(), 0);
    EXPECT_EQ(To565(RenderedPixel(10, 10)), 0xF800);
}

// The software renderer draws straight into the window's surface: a present puts only the
// changed part of the frame there again. A mark made on the surface behind the present's back
// shows what was drawn anew.
TEST_F(Platform, OnlyTheChangedPartOfAFrameIsDrawnAgain) {
    SDL_Surface* surface = SDL_GetWindowSurface(GetPlatformWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 64);
    auto pixel565 = [&](int x, int y) { return SurfacePixel565(surface, x, y); };
    auto mark = [&] { ASSERT_TRUE(SDL_WriteSurfacePixel(surface, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF)); };
    FrameBuffer fb = GetFrameBuffer();
    std::fill(fb.pixels, fb.pixels + 64 * 48, 0x001F);
    // The first presents take the window's own events of its start (each asks for a whole frame).
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PlatformPresent());
    EXPECT_EQ(pixel565(2, 2), 0x001F);
    TakeWindowPresentStats();

    // The same frame again: nothing is drawn.
    mark();
    ASSERT_TRUE(PlatformPresent());
    EXPECT_EQ(pixel565(2, 2), 0xFFFF);

    // A change far from the mark: drawn, the mark stays.
    for (int y = 30; y < 34; ++y)
        for (int x = 40; x < 45; ++x) fb.pixels[y * 64 + x] = 0xF800;
    ASSERT_TRUE(PlatformPresent());
    EXPECT_EQ(pixel565(40, 30), 0xF800);
    EXPECT_EQ(pixel565(44, 33), 0xF800);
    EXPECT_EQ(pixel565(39, 30), 0x001F);
    EXPECT_EQ(pixel565(45, 33), 0x001F);
    EXPECT_EQ(pixel565(2, 2), 0xFFFF);
    EXPECT_EQ(TakeWindowPresentStats().draws, 2);

    // A change that covers the mark draws over it.
    fb.pixels[2 * 64 + 2] = 0x07E0;
    ASSERT_TRUE(PlatformPresent());
    EXPECT_EQ(pixel565(2, 2), 0x07E0);

    // After a window event (the window was exposed, say) the whole frame is drawn again.
    mark();
    SDL_Event exposed{};
    exposed.type = SDL_EVENT_WINDOW_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(GetPlatformWindow());
    HandlePlatformEvent(exposed);
    ASSERT_TRUE(PlatformPresent());
    EXPECT_EQ(pixel565(2, 2), 0x07E0);
    EXPECT_EQ(pixel565(42, 31), 0xF800);
}

// SDL's dummy driver gives the window a 32-bit surface: the frame goes straight into it, each
// channel widened with its top bits repeated below (red 4 of 31 becomes 0x21, green 8 of 63 0x20).
// The rendered pixels read back still show the frame.
TEST_F(Platform, AThirtyTwoBitWindowSurfaceTakesTheFrameStraight) {
    SDL_Surface* surface = SDL_GetWindowSurface(GetPlatformWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(SDL_BYTESPERPIXEL(surface->format), 4) << SDL_GetPixelFormatName(surface->format);
    const SDL_PixelFormatDetails* details = SDL_GetPixelFormatDetails(surface->format);
    ASSERT_NE(details, nullptr);
    FrameBuffer fb = GetFrameBuffer();
    constexpr uint16_t kColour = (4 << 11) | (8 << 5) | 31;
    std::fill(fb.pixels, fb.pixels + 64 * 48, kColour);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PlatformPresent());
    fb.pixels[5 * 64 + 7] = 0xFFFF;
    ASSERT_TRUE(PlatformPresent());
    WindowPresentStats stats = TakeWindowPresentStats();
    EXPECT_EQ(stats.draws, 4);
    EXPECT_EQ(stats.straight, 4);
    auto channels = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(v, details, nullptr, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    };
    EXPECT_EQ(channels(0, 0), 0x2120FFu);
    EXPECT_EQ(channels(63, 47), 0x2120FFu);
    EXPECT_EQ(channels(7, 5), 0xFFFFFFu);
    EXPECT_EQ(channels(8, 5), 0x2120FFu);
    EXPECT_EQ(To565(RenderedPixel(7, 5)), 0xFFFF);
    EXPECT_EQ(To565(RenderedPixel(30, 20)), kColour);
}

// A frame of another size than the window is scaled by the renderer: it does not go straight.
TEST_F(Platform, AFrameOfAnotherSizeThanTheWindowGoesThroughTheTexture) {
    auto small = Solid(32, 24, 0x07E0);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(PresentFrame(small.data(), 32, 24, 64));
    WindowPresentStats stats = TakeWindowPresentStats();
    EXPECT_EQ(stats.draws, 2);
    EXPECT_EQ(stats.straight, 0);
    EXPECT_EQ(To565(RenderedPixel(40, 30)), 0x07E0);
}

TEST_F(Platform, TwoPresentsFromAnotherThreadCoalesceIntoOneEvent) {
    TraceCapture trace;
    auto first = Solid(64, 48, 0x001F);
    auto second = Solid(64, 48, 0x07E0);
    std::thread render([&] {
        EXPECT_TRUE(PresentFrame(first.data(), 64, 48, 128));
        EXPECT_TRUE(PresentFrame(second.data(), 64, 48, 128));
    });
    render.join();
    EXPECT_EQ(PendingPresentEvents(), 1);
    WindowPresentStats stats = TakeWindowPresentStats();
    EXPECT_EQ(stats.draws, 0);
    EXPECT_EQ(stats.replaced, 1);

    PumpPlatformEvents();
    stats = TakeWindowPresentStats();
    EXPECT_EQ(stats.draws, 1);
    EXPECT_EQ(stats.replaced, 0);
    EXPECT_EQ(To565(RenderedPixel(5, 5)), 0x07E0);
    EXPECT_EQ(trace.CountContaining("handed to window thread"), 1);

    // The next hand-off posts a new event.
    std::thread again([&] { EXPECT_TRUE(PresentFrame(first.data(), 64, 48, 128)); });
    again.join();
    EXPECT_EQ(PendingPresentEvents(), 1);
    PumpPlatformEvents();
    EXPECT_EQ(To565(RenderedPixel(5, 5)), 0x001F);
}

// The frame buffer handed over from the render thread is the frame the window shows, however the
// frame buffer is filled meanwhile.
TEST_F(Platform, AFrameBufferHandedOverIsNotOverwrittenByTheNextFrame) {
    std::thread render([&] {
        FrameBuffer fb = GetFrameBuffer();
        std::fill(fb.pixels, fb.pixels + 64 * 48, 0xF800);
        EXPECT_TRUE(PlatformPresent());
        fb = GetFrameBuffer();
        ASSERT_NE(fb.pixels, nullptr);
        EXPECT_EQ(fb.width, 64);
        std::fill(fb.pixels, fb.pixels + 64 * 48, 0x07E0);  // the next frame, not presented yet
    });
    render.join();
    PumpPlatformEvents();
    EXPECT_EQ(To565(RenderedPixel(10, 10)), 0xF800);

    // And the next one after it.
    std::thread again([&] { EXPECT_TRUE(PlatformPresent()); });
    again.join();
    PumpPlatformEvents();
    EXPECT_EQ(To565(RenderedPixel(10, 10)), 0x07E0);
}

TEST_F(Platform, HandOffCopiesRowsOfAPaddedPitch) {
    const int w = 3, h = 2, pitch = 8;
    std::vector<uint16_t> padded = {0xF800, 0x07E0, 0x001F, 0xDEAD, 0xFFFF, 0x0000, 0xF800, 0xBEEF};
    std::thread render([&] { EXPECT_TRUE(PresentFrame(padded.data(), w, h, pitch)); });
    render.join();
    PumpPlatformEvents();
    int32_t tw, th;
    GetFrameTextureSize(tw, th);
    EXPECT_EQ(tw, 3);
    EXPECT_EQ(th, 2);
    std::vector<uint32_t> px;
    int32_t rw, rh;
    ASSERT_TRUE(ReadRenderedPixels(px, rw, rh));
    // The 3x2 frame is stretched over the window; sample the centre of each logical pixel.
    const uint16_t expected[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0xF800};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(To565(px[size_t((2 * y + 1) * rh / 4) * rw + (2 * x + 1) * rw / 6]), expected[y * 3 + x])
                << x << "," << y;
}

// Frames handed over from another thread: the window thread draws the rectangles the hand-over
// names as changed, compares nothing itself, and the window's surface shows the last frame. A mark
// made on the surface behind the present's back stays where no frame changed its pixel.
TEST_F(Platform, AHandedOverFrameDrawsWhatChangedSinceTheFrameShown) {
    SDL_Surface* surface = SDL_GetWindowSurface(GetPlatformWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 64);
    auto pixel565 = [&](int x, int y) { return SurfacePixel565(surface, x, y); };
    auto handOver = [](const std::vector<uint16_t>& frame) {
        std::thread render([&] { EXPECT_TRUE(PresentFrame(frame.data(), 64, 48, 128)); });
        render.join();
    };
    auto paint = [](std::vector<uint16_t> frame, int x0, int y0, int x1, int y1, uint16_t colour) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) frame[size_t(y) * 64 + x] = colour;
        return frame;
    };
    const auto base = Solid(64, 48, 0x001F);
    const auto block = paint(base, 40, 30, 45, 34, 0xF800);    // away from the mark at (2, 2)
    const auto overMark = paint(base, 0, 0, 4, 4, 0x07E0);     // over it
    const auto corner = paint(block, 60, 44, 64, 48, 0x07E0);  // the block and a far corner
    const auto other = paint(base, 10, 10, 50, 40, 0xFFE0);    // the window thread's own frame
    struct Step {
        const std::vector<uint16_t>* frame;
        bool onWindowThread;  // presented by the window thread itself, not handed over
        bool pumped;          // the window thread draws before the next step
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
        bool markStays;
        int compared;  // frames whose changes the window thread found by comparing
    } cases[] = {
        {"the same frame again", {{&base, false, true}}, true, 0},
        {"a change away from the mark", {{&block, false, true}}, true, 0},
        {"a change over the mark", {{&overMark, false, true}}, false, 0},
        {"two frames before one draw, each with its own change",
         {{&block, false, false}, {&corner, false, true}},
         true,
         0},
        {"a change after the window thread showed a frame of its own",
         {{&other, true, true}, {&block, false, true}},
         true,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The base frame shown whole: the first draws take the window's own events of its start,
        // and an exposed window has every pixel drawn again.
        SDL_Event exposed{};
        exposed.type = SDL_EVENT_WINDOW_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(GetPlatformWindow());
        HandlePlatformEvent(exposed);
        for (int i = 0; i < 3; ++i) {
            handOver(base);
            PumpPlatformEvents();
        }
        ASSERT_EQ(pixel565(2, 2), 0x001F);
        ASSERT_TRUE(SDL_WriteSurfacePixel(surface, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF));
        TakeWindowPresentStats();
        for (const Step& step : c.steps) {
            if (step.onWindowThread)
                ASSERT_TRUE(PresentFrame(step.frame->data(), 64, 48, 128));
            else
                handOver(*step.frame);
            if (step.pumped) PumpPlatformEvents();
        }
        EXPECT_EQ(TakeWindowPresentStats().compared, c.compared);
        const std::vector<uint16_t>& last = *c.steps.back().frame;
        EXPECT_EQ(pixel565(2, 2), c.markStays ? 0xFFFF : last[2 * 64 + 2]);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if ((x != 2 || y != 2) && pixel565(x, y) != last[size_t(y) * 64 + x]) ++wrong;
        EXPECT_EQ(wrong, 0) << "pixels of the window that do not show the last frame";
    }
}

// The render thread hands frames over while the window thread draws them: whichever frames the
// window thread takes, its surface ends showing the last one.
TEST_F(Platform, FramesHandedOverWhileTheWindowDrawsEndOnTheLastFrame) {
    SDL_Surface* surface = SDL_GetWindowSurface(GetPlatformWindow());
    ASSERT_NE(surface, nullptr);
    constexpr int kFrames = 200;
    auto frameNumber = [](int n) {
        // A block that walks over the frame, and a stripe whose colour counts the frames.
        std::vector<uint16_t> frame = Solid(64, 48, 0x001F);
        const int bx = n % 56, by = (n / 8) % 40;
        for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) frame[size_t(y) * 64 + x] = 0xF800;
        for (int x = 0; x < 64; ++x) frame[47 * 64 + x] = uint16_t(n * 97);
        return frame;
    };
    std::atomic<bool> done{false};
    std::thread render([&] {
        for (int n = 0; n < kFrames; ++n) {
            const std::vector<uint16_t> frame = frameNumber(n);
            EXPECT_TRUE(PresentFrame(frame.data(), 64, 48, 128));
        }
        done.store(true);
    });
    while (!done.load()) PumpPlatformEvents();
    render.join();
    PumpPlatformEvents();
    const std::vector<uint16_t> last = frameNumber(kFrames - 1);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (SurfacePixel565(surface, x, y) != last[size_t(y) * 64 + x]) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels of the window that do not show the last frame";
}

TEST_F(Platform, BadFramesAreRefused) {
    auto px = Solid(8, 8, 1);
    EXPECT_FALSE(PresentFrame(nullptr, 8, 8, 16));
    EXPECT_FALSE(PresentFrame(px.data(), 0, 8, 16));
    EXPECT_FALSE(PresentFrame(px.data(), 8, 8, 15));
    EXPECT_EQ(PendingPresentEvents(), 0);
}

TEST_F(Platform, ResizeRebuildsTheTexture) {
    EXPECT_FALSE(ResizeFrameBuffer(0, 480));
    EXPECT_EQ(GetFrameBuffer().width, 64);
    ASSERT_TRUE(ResizeFrameBuffer(80, 30));
    FrameBuffer fb = GetFrameBuffer();
    EXPECT_EQ(fb.width, 80);
    EXPECT_EQ(fb.height, 30);
    EXPECT_EQ(fb.pitch, 160);
    for (int i = 0; i < 80 * 30; ++i) EXPECT_EQ(fb.pixels[i], 0);
    std::fill(fb.pixels, fb.pixels + 80 * 30, 0xFFE0);
    EXPECT_TRUE(PlatformPresent());
    int32_t tw, th;
    GetFrameTextureSize(tw, th);
    EXPECT_EQ(tw, 80);
    EXPECT_EQ(th, 30);
    EXPECT_EQ(To565(RenderedPixel(1, 1)), 0xFFE0);
}

TEST_F(Platform, AFailedPostClearsThePendingFlag) {
    SDL_SetEventFilter([](void*, SDL_Event* e) { return e->type != GetPresentEventType(); }, nullptr);
    auto px = Solid(64, 48, 0x1234);
    std::thread render([&] { EXPECT_FALSE(PresentFrame(px.data(), 64, 48, 128)); });
    render.join();
    EXPECT_EQ(GetPlatformError(), "PostMessage(present) failed");
    SDL_SetEventFilter(nullptr, nullptr);
    std::thread again([&] { EXPECT_TRUE(PresentFrame(px.data(), 64, 48, 128)); });
    again.join();
    EXPECT_EQ(PendingPresentEvents(), 1);
    EXPECT_EQ(TakeWindowPresentStats().replaced, 0);
}

TEST_F(Platform, EventsReachTheInputSnapshotAndTheListener) {
    std::vector<uint32_t> seen;
    SetPlatformEventListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    SDL_Event key{};
    key.type = SDL_EVENT_KEY_DOWN;
    key.key.scancode = SDL_SCANCODE_ESCAPE;
    key.key.down = true;
    ASSERT_TRUE(SDL_PushEvent(&key));
    PumpPlatformEvents();
    InputState s;
    GetInputState(s);
    EXPECT_EQ(s.keys[0x01], 0x80);
    EXPECT_NE(std::find(seen.begin(), seen.end(), uint32_t(SDL_EVENT_KEY_DOWN)), seen.end());
    SetPlatformEventListener(nullptr);
}

TEST_F(Platform, StopReturnsToTheDefaults) {
    StopPlatform();
    EXPECT_FALSE(IsPlatformStarted());
    EXPECT_EQ(GetFrameBuffer().pixels, nullptr);
    EXPECT_EQ(GetPlatformRenderer(), nullptr);
    EXPECT_FALSE(PlatformPresent());
    // It starts again.
    PlatformConfig config;
    config.dummyDrivers = true;
    config.width = 32;
    config.height = 16;
    ASSERT_TRUE(StartSdlOnWindow(config)) << GetPlatformError();
    EXPECT_EQ(GetFrameBuffer().width, 32);
}

namespace {
std::atomic<int> gMixCalls{0};
std::atomic<int> gMixFrames{0};
void CountingMix(float* out, int frames, void* user) {
    for (int i = 0; i < frames * 2; ++i) EXPECT_EQ(out[i], 0.0f);
    gMixCalls.fetch_add(1);
    gMixFrames.fetch_add(frames);
    *static_cast<int*>(user) = 1;
}
}  // namespace

// The program pumps its events on the window thread, which updates the audio devices, while the
// loader thread opens the sound device: the audio subsystem starts on the pumping thread first, so
// the two threads meet only in SDL's own thread-safe calls (a race here is ThreadSanitizer's).
TEST(Audio, TheDeviceOpensOnAnotherThreadWhileTheWindowThreadPumps) {
    PlatformConfig config;
    config.dummyDrivers = true;
    config.width = 32;
    config.height = 16;
    ASSERT_TRUE(StartSdlOnWindow(config)) << GetPlatformError();
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    ASSERT_TRUE(PrepareAudio());
    EXPECT_TRUE(PrepareAudio()) << "a second call finds it running";
    std::atomic<bool> opened{false}, done{false};
    std::thread loader([&] {
        opened = StartAudio(nullptr, nullptr);
        done = true;
    });
    while (!done) SDL_PumpEvents();
    loader.join();
    EXPECT_TRUE(opened.load());
    EXPECT_TRUE(IsAudioStarted());
    StopPlatform();
    EXPECT_FALSE(IsAudioStarted());
}

TEST(Audio, StartsOnceAndAsksTheMixerForFrames) {
    TraceCapture trace;
    static int marker = 0;
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");
    ASSERT_TRUE(StartAudio(&CountingMix, &marker));
    EXPECT_TRUE(IsAudioStarted());
    EXPECT_TRUE(StartAudio(&CountingMix, &marker));
    EXPECT_EQ(trace.CountContaining("audio: driver 'dummy', 44100 Hz stereo"), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (gMixCalls.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(gMixCalls.load(), 0);
    EXPECT_GT(gMixFrames.load(), 0);
    StopPlatform();
    EXPECT_FALSE(IsAudioStarted());
    SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "dummy");  // SDL_Quit forgot the hints
    EXPECT_TRUE(StartAudio(nullptr, nullptr));    // silence without a mixer
    StopPlatform();
}
