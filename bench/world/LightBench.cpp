// The light of a world frame: the ambient fill of the light buffer, light stamps (one player
// torch and a hundred small lights) and the lighting of a 1920 x 1072 frame, in the 128-bit and
// the scalar form (time per frame).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/Global.h"
#include "world/LightMap.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1072;

// A view of 1920 x 1072 with its light buffer and two lights of the given sizes.
struct LightScene {
    LightMap torch, small;
    LightScene() {
        Global::GetInstance().SetViewSize(kWidth, kHeight);
        torch.Load("bench light torch.raw", 512, 384);
        small.Load("bench light small.raw", 160, 120);
        g_screenLight.FillAmbient(6, 6, 12);
    }
};
LightScene& SharedLightScene() {
    static LightScene scene;
    return scene;
}

std::vector<uint16_t> LightFrame() {
    std::vector<uint16_t> f(size_t(kWidth) * kHeight);
    std::mt19937 rng(7);
    for (uint16_t& p : f) p = static_cast<uint16_t>(rng());
    return f;
}

void BM_ApplyToSurfaceSse2(benchmark::State& state) {
    SharedLightScene();
    const std::vector<uint16_t> src = LightFrame();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        LightMap::ApplySse2(dst.data(), kWidth, src.data(), kWidth, g_lightBuffer, LightMap::BufferWidth(), kWidth,
                            kHeight);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(src.size()));
}
BENCHMARK(BM_ApplyToSurfaceSse2)->Unit(benchmark::kMillisecond);

void BM_ApplyToSurfaceScalar(benchmark::State& state) {
    SharedLightScene();
    const std::vector<uint16_t> src = LightFrame();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        LightMap::ApplyScalar(dst.data(), kWidth, src.data(), kWidth, g_lightBuffer, LightMap::BufferWidth(), kWidth,
                              kHeight);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(src.size()));
}
BENCHMARK(BM_ApplyToSurfaceScalar)->Unit(benchmark::kMillisecond);

// The whole call as the frame makes it (view size from Global, pitches in bytes).
void BM_ApplyToSurface(benchmark::State& state) {
    SharedLightScene();
    const std::vector<uint16_t> src = LightFrame();
    std::vector<uint16_t> dst(src.size());
    for (auto _ : state) {
        g_screenLight.ApplyToSurface(dst.data(), src.data(), kWidth * 2, kWidth * 2, 0, 0);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_ApplyToSurface)->Unit(benchmark::kMillisecond);

void BM_FillAmbient(benchmark::State& state) {
    SharedLightScene();
    for (auto _ : state) {
        g_screenLight.FillAmbient(4, 8, 12);
        benchmark::DoNotOptimize(g_lightBuffer);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(LightMap::BufferWidth()) * LightMap::BufferHeight());
}
BENCHMARK(BM_FillAmbient)->Unit(benchmark::kMicrosecond);

void BM_StampTorch512x384(benchmark::State& state) {
    LightScene& s = SharedLightScene();
    for (auto _ : state) {
        s.torch.AddAt(LightMap::BufferWidth() / 2 - 256, LightMap::BufferHeight() / 2 - 192);
        benchmark::DoNotOptimize(g_lightBuffer);
    }
}
BENCHMARK(BM_StampTorch512x384)->Unit(benchmark::kMicrosecond);

void BM_Stamp100Lights160x120(benchmark::State& state) {
    LightScene& s = SharedLightScene();
    std::mt19937 rng(3);
    std::vector<std::pair<int, int>> places(100);
    for (auto& p : places) p = {int(rng() % 1000) - 80, int(rng() % 600) - 60};  // some cut by the edges
    for (auto _ : state) {
        for (const auto& [x, y] : places) s.small.AddAt(x, y);
        benchmark::DoNotOptimize(g_lightBuffer);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Stamp100Lights160x120)->Unit(benchmark::kMicrosecond);

void BM_Stamp100Lights160x120Scalar(benchmark::State& state) {
    LightScene& s = SharedLightScene();
    std::mt19937 rng(3);
    std::vector<std::pair<int, int>> places(100);
    for (auto& p : places) p = {int(rng() % 1000) - 80, int(rng() % 600) - 60};
    for (auto _ : state) {
        for (const auto& [x, y] : places)
            LightMap::StampScalar(g_lightBuffer, LightMap::BufferWidth(), LightMap::BufferHeight(), s.small.Pixels(),
                                  160, 120, x, y);
        benchmark::DoNotOptimize(g_lightBuffer);
    }
}
BENCHMARK(BM_Stamp100Lights160x120Scalar)->Unit(benchmark::kMicrosecond);

}  // namespace
