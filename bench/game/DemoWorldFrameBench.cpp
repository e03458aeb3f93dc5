// The whole frame of the demo world, as the render thread draws it: terrain with its transitions,
// the town's walls and trees, the creatures and items, the lights, the labels and the interface.
// One frame per iteration on the calling thread, the world ticking on between frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "Interface/hud/V3_Radar.h"
#include "Interface/hud/V3_TMIOldDlg.h"
#include "core/CharacterOptions.h"
#include "core/ProcessState.h"
#include "core/TickTimer.h"
#include "display/DDraw.h"
#include "display/IDirectXDraw.h"
#include "game/GameFlow.h"
#include "game/RenderThread.h"
#include "game/Walking.h"
#include "input/Mouse.h"
#include "platform/ChangedRegions.h"
#include "tools/demoscene/DemoScene.h"

namespace {

// The scene is made once per size: building it loads the catalogue and enters the world. It is
// released when the benchmarks end (main below), while the services it uses are still there: left
// to the static destructors at exit it would be torn down after them.
std::unique_ptr<demoscene::DemoScene> scene;

demoscene::DemoScene* SceneOfSize(int width, int height) {
    static int madeW = 0, madeH = 0;
    if (!scene || madeW != width || madeH != height) {
        scene.reset();
        demoscene::SceneOptions options;
        options.width = width;
        options.height = height;
        scene = std::make_unique<demoscene::DemoScene>(options);
        madeW = width, madeH = height;
        if (!scene->Ready() || !scene->Enter()) return nullptr;
        scene->Say("Hello, Morvane!");
    }
    return scene.get();
}

void BM_DemoWorldFrame(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    for (auto _ : state) {
        scene->Ticks(1);
        scene->DrawFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoWorldFrame)->Args({1024, 768})->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// What the window's present does with a frame (platform/Platform.cpp): the flip hands the back
// buffer to the platform, which compares it with the frame handed over before and copies what
// changed into that copy; the window thread copies the same rectangles into its own copy of the
// frame, from which it draws them.
struct PresentStandIn {
    std::vector<uint16_t> shared, taken;
    std::vector<qyx::platform::ChangedRect> changed;
    size_t changedPixels = 0;

    void Present() {
        IDirectXDraw* display = GetDirectXDraw();
        DDrawSurface* back = display ? display->GetBackBuffer() : nullptr;
        if (!back) return;
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        if (back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK || !d.lpSurface) return;
        const int32_t w = int32_t(d.dwWidth), h = int32_t(d.dwHeight);
        const auto* pixels = static_cast<const uint16_t*>(d.lpSurface);
        const size_t count = size_t(w) * size_t(h);
        if (shared.size() != count) {
            shared.resize(count);
            changed.assign(1, qyx::platform::ChangedRect{0, 0, w, h});
        } else {
            qyx::platform::FindChangedRects(shared.data(), w * 2, pixels, int32_t(d.lPitch), w, h, 16, changed);
        }
        taken.resize(count);
        for (const auto& r : changed) {
            for (int32_t y = r.y; y < r.y + r.h; ++y) {
                const size_t at = size_t(y) * w + r.x;
                std::memcpy(shared.data() + at,
                            reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * d.lPitch + size_t(r.x) * 2,
                            size_t(r.w) * 2);
                std::memcpy(taken.data() + at, shared.data() + at, size_t(r.w) * 2);
            }
            changedPixels += size_t(r.w) * size_t(r.h);
        }
        back->Unlock(nullptr);
    }
};

// The whole frame as the client draws it and hands it on: the world, the windows, the game cursor,
// the statistics and signs of the screen, then the present (PresentStandIn). The counter
// changed_share is the part of the picture the window thread found changed.
void BM_DemoWorldWholeFrame(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    RenderHooks hooks = scene->FrameHooks();
    const RenderHooks program = DefaultRenderHooks();
    hooks.updateDirectionCursor = [] { MouseCursor::Instance().Draw(400, 300); };
    hooks.drawFrameStats = program.drawFrameStats;
    hooks.drawIndicators = program.drawIndicators;
    hooks.drawZoneBanner = program.drawZoneBanner;
    PresentStandIn present;
    hooks.flip = [&present] { present.Present(); };
    RenderGameFrame(hooks, true);  // the first picture is shown whole
    present.changedPixels = 0;
    for (auto _ : state) {
        scene->Ticks(1);
        UpdateTargetFollow();
        RenderGameFrame(hooks, true);
        CountDownCompletedMove();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["changed_share"] =
        double(present.changedPixels) / double(state.iterations()) / (double(state.range(0)) * double(state.range(1)));
}
BENCHMARK(BM_DemoWorldWholeFrame)->Args({1280, 1024})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same frame with the old map window in the radar's place, as a character whose options file
// holds no RADAR_OLD gets it (the scene resets the options to the radar).
void BM_DemoWorldWholeFrameOldMap(benchmark::State& state) {
    if (!SceneOfSize(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    CharacterOptions::Instance().SetRadarOld(1);
    V3_Radar::GetInstance().Hide();
    V3_TMIOldDlg::GetInstance().Open();
    BM_DemoWorldWholeFrame(state);
    V3_TMIOldDlg::GetInstance().Hide();
    CharacterOptions::Instance().SetRadarOld(0);
    V3_Radar::GetInstance().Open(0);
}
BENCHMARK(BM_DemoWorldWholeFrameOldMap)->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// Walking: every frame of a step scrolls the view and the objects with it.
void BM_DemoWorldWalkingStep(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    int direction = 3;
    for (auto _ : state) {
        scene->Walk(direction, 1);
        direction = direction == 3 ? 7 : 3;  // east and back west
    }
}
BENCHMARK(BM_DemoWorldWalkingStep)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The render thread itself at 32 ticks a second (GRAPHIC/32_FPS) drawing the demo world's frame,
// run for a fixed wall time while this thread sleeps: the process's processor time over that time
// is the render loop's (frame tasks included). Reported per second of wall time, with the frames.
void BM_RenderThreadAt32Ticks(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    RenderHooks hooks = scene->FrameHooks();
    hooks.fps32 = [] { return true; };
    hooks.fps64 = [] { return false; };
    const auto wall = std::chrono::seconds(3);
    double cpuPerSecond = 0, framesPerSecond = 0;
    for (auto _ : state) {
        TickTimer timer(SystemClock(), TickTimer::kBaseRate);
        std::atomic<bool> quit{false};
        RenderThread thread(hooks, timer, SystemClock(), &quit);
        GetClientState().inGame = 1;
        GetGameFlow().enterState = 0;
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        thread.Start();
        std::this_thread::sleep_for(wall);
        thread.Stop();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuPerSecond = (ProcessCpuSeconds() - cpu0) / seconds;
        framesPerSecond = thread.FramesDrawn() / seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms_per_s"] = cpuPerSecond * 1000.0;
    state.counters["core_percent"] = cpuPerSecond * 100.0;
    state.counters["frames_per_s"] = framesPerSecond;
}
BENCHMARK(BM_RenderThreadAt32Ticks)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scene.reset();
    return 0;
}
