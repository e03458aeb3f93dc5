#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/PortableFont.h"
#include "platform/PortableText.h"
#include "platform/Platform.h"
#include "tests/platform/PrivateXServer.h"

using namespace qyx::platform;

namespace {

// The platform runs on its own window thread so that the benchmark thread takes the hand-off path.
struct WindowThread {
    WindowThread() {
        std::thread t([this] {
            PlatformConfig config;
            config.dummyDrivers = true;
            config.width = 1024;
            config.height = 768;
            ok = StartSdlOnWindow(config);
        });
        t.join();
    }
    ~WindowThread() { StopPlatform(); }
    bool ok = false;
};

void BM_PresentHandOff1024x768(benchmark::State& state) {
    WindowThread window;
    if (!window.ok) {
        state.SkipWithError("platform did not start");
        return;
    }
    std::vector<uint16_t> frame(1024 * 768);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PresentFrame(frame.data(), 1024, 768, 1024 * 2));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(frame.size()) * 2);
}
BENCHMARK(BM_PresentHandOff1024x768);

// A frame from the back buffer to the screen on the window thread (SDL's dummy driver, software
// renderer): its window surface is 32-bit, so the changed part of the frame is widened straight
// into it and kept beside as the yardstick of the next frame. Beside it a memcpy of the same frame.
//   BM_PresentOnWindowThread: a new frame each time, changed all over (every row).
//   BM_PresentStillFrameOnWindowThread: the same frame again (a player standing in a quiet place).
//   BM_PresentSmallChangeOnWindowThread: a 96 x 96 block changes (a figure walking on the spot).
enum class FrameChange { kAllOver, kNone, kSmallBlock };

// Times PlatformPresent, the frame changed between presents (untimed) as `change` says.
void TimePresents(benchmark::State& state, FrameBuffer& fb, FrameChange change) {
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (change == FrameChange::kAllOver) {
            for (int i = 0; i < fb.width * fb.height; i += 97)
                fb.pixels[i] = static_cast<uint16_t>(seed++ * 2654435761u);
        } else if (change == FrameChange::kSmallBlock) {
            const int x0 = fb.width / 2, y0 = fb.height / 2;
            ++seed;
            for (int y = y0; y < y0 + 96; ++y)
                for (int x = x0; x < x0 + 96; ++x) fb.pixels[y * fb.width + x] = static_cast<uint16_t>(seed * (x ^ y));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlatformPresent());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fb.width) * fb.height * 2);
}

void PresentOnWindowThread(benchmark::State& state, FrameChange change) {
    PlatformConfig config;
    config.dummyDrivers = true;
    config.width = int32_t(state.range(0));
    config.height = int32_t(state.range(1));
    if (!StartSdlOnWindow(config)) {
        state.SkipWithError("platform did not start");
        return;
    }
    FrameBuffer fb = GetFrameBuffer();
    for (int i = 0; i < fb.width * fb.height; ++i) fb.pixels[i] = static_cast<uint16_t>(i * 2654435761u);
    for (int i = 0; i < 3; ++i) PlatformPresent();  // the window's start events ask for whole frames
    TimePresents(state, fb, change);
    StopPlatform();
}
void BM_PresentOnWindowThread(benchmark::State& state) { PresentOnWindowThread(state, FrameChange::kAllOver); }
void BM_PresentStillFrameOnWindowThread(benchmark::State& state) { PresentOnWindowThread(state, FrameChange::kNone); }
void BM_PresentSmallChangeOnWindowThread(benchmark::State& state) {
    PresentOnWindowThread(state, FrameChange::kSmallBlock);
}
BENCHMARK(BM_PresentOnWindowThread)
    ->Args({1024, 768})
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentStillFrameOnWindowThread)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSmallChangeOnWindowThread)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The present of the headless run: a real window on a private 16-bit X server (Xvfb), the software
// renderer, the window's own surface in RGB565. Wall time includes the X server's copy of the
// changed part (a round trip); the CPU column is this thread's. Skipped without Xvfb.
void PresentOnSixteenBitXServer(benchmark::State& state, FrameChange change) {
    const int w = int(state.range(0)), h = int(state.range(1));
    PrivateXServer server(16, w, h);
    if (server.Display() < 0) {
        state.SkipWithError("no Xvfb");
        return;
    }
    struct Environment {
        explicit Environment(const char* name) : name(name) {
            if (const char* v = std::getenv(name)) {
                had = true;
                old = v;
            }
        }
        ~Environment() {
            if (had)
                ::setenv(name, old.c_str(), 1);
            else
                ::unsetenv(name);
        }
        const char* name;
        bool had = false;
        std::string old;
    } display("DISPLAY"), video("SDL_VIDEO_DRIVER"), render("SDL_RENDER_DRIVER");
    ::setenv("DISPLAY", (":" + std::to_string(server.Display())).c_str(), 1);
    ::setenv("SDL_VIDEO_DRIVER", "x11", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    PlatformConfig config;
    config.width = w;
    config.height = h;
    config.vsync = false;
    config.logicalPresentationMode = 1;
    if (!StartSdlOnWindow(config)) {
        state.SkipWithError("platform did not start");
        StopPlatform();
        return;
    }
    SDL_ShowWindow(GetPlatformWindow());
    SDL_SyncWindow(GetPlatformWindow());
    FrameBuffer fb = GetFrameBuffer();
    for (int i = 0; i < fb.width * fb.height; ++i) fb.pixels[i] = static_cast<uint16_t>(i * 2654435761u);
    for (int i = 0; i < 3; ++i) {
        PlatformPresent();
        PumpPlatformEvents();
    }
    TimePresents(state, fb, change);
    StopPlatform();
}
void BM_PresentOnSixteenBitXServer(benchmark::State& state) {
    PresentOnSixteenBitXServer(state, FrameChange::kAllOver);
}
void BM_PresentSmallChangeOnSixteenBitXServer(benchmark::State& state) {
    PresentOnSixteenBitXServer(state, FrameChange::kSmallBlock);
}
BENCHMARK(BM_PresentOnSixteenBitXServer)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSmallChangeOnSixteenBitXServer)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// The render thread's side of a present: the filled frame buffer handed to the window thread
// (which is not drawing meanwhile: each hand-off replaces the waiting frame).
void BM_PlatformPresentHandOff(benchmark::State& state) {
    struct Window {
        explicit Window(int w, int h) {
            std::thread t([&] {
                PlatformConfig config;
                config.dummyDrivers = true;
                config.width = w;
                config.height = h;
                ok = StartSdlOnWindow(config);
            });
            t.join();
        }
        ~Window() { StopPlatform(); }
        bool ok = false;
    } window(int(state.range(0)), int(state.range(1)));
    if (!window.ok) {
        state.SkipWithError("platform did not start");
        return;
    }
    FrameBuffer fb = GetFrameBuffer();
    for (auto _ : state) {
        fb = GetFrameBuffer();
        fb.pixels[0] = static_cast<uint16_t>(state.iterations());
        benchmark::DoNotOptimize(PlatformPresent());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fb.width) * fb.height * 2);
}
BENCHMARK(BM_PlatformPresentHandOff)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_FrameMemcpy(benchmark::State& state) {
    const size_t count = size_t(state.range(0)) * size_t(state.range(1));
    std::vector<uint16_t> from(count, 0x1234), to(count);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), count * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(count) * 2);
}
BENCHMARK(BM_FrameMemcpy)->Args({1024, 768})->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

const std::string kLine = "The quick brown fox jumps over the lazy dog near Quillmont!";  // 60 characters

PortableFont* BenchFont() {
    static PortableFont* font = OpenPortableFont("Verdana", -12, false, true);
    return font;
}

void BM_TextMeasure60(benchmark::State& state) {
    PortableFont* font = BenchFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(font->GetTextWidth(kLine));
}
BENCHMARK(BM_TextMeasure60);

void BM_TextDraw60(benchmark::State& state) {
    PortableFont* font = BenchFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    std::vector<uint16_t> pixels(640 * 40, 0x1234);
    for (auto _ : state) {
        font->DrawText(kLine, pixels.data(), 640 * 2, 640, 40, 4, 4, 0xFFFF);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextDraw60);

void BM_TextOutOnSurfaceDc60(benchmark::State& state) {
    std::vector<uint16_t> pixels(640 * 40, 0x1234);
    HDC dc = CreateCompatibleDC(nullptr);
    RegisterSurfaceDC(dc, pixels.data(), 640 * 2, 640, 40);
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfQuality = ANTIALIASED_QUALITY;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Verdana");
    HFONT font = PortableCreateFontIndirect(&lf);
    PortableSelectObject(dc, font);
    PortableSetBkMode(dc, TRANSPARENT);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PortableTextOut(dc, 4, 4, kLine.c_str(), static_cast<int32_t>(kLine.size())));
        benchmark::ClobberMemory();
    }
    UnregisterSurfaceDC(dc);
    PortableDeleteObject(font);
    DeleteDC(dc);
}
BENCHMARK(BM_TextOutOnSurfaceDc60);

void BM_BlendRgb565(benchmark::State& state) {
    std::vector<uint16_t> pixels(4096, 0x7BEF);
    uint32_t a = 1;
    for (auto _ : state) {
        for (auto& p : pixels) p = BlendRgb565(p, 0xF81F, (a++ & 0xFF));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_BlendRgb565);

}  // namespace
