#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/Screenshot.h"

namespace {

std::vector<uint16_t> Frame(int w, int h) {
    std::vector<uint16_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint16_t>((i * 2654435761u) >> 7);
    return px;
}

void BM_Rgb565ToRgb888Row(benchmark::State& state) {
    const auto px = Frame(1920, 1);
    std::vector<uint8_t> rgb(1920 * 3);
    for (auto _ : state) {
        Rgb565RowToRgb888(reinterpret_cast<const uint8_t*>(px.data()), 1920, rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1920);
}
BENCHMARK(BM_Rgb565ToRgb888Row);

// A whole 1600 x 800 frame written in each format (0 BMP, 1 PNG, 2 JPEG, 3 TIFF).
void BM_ScreenshotWrite(benchmark::State& state) {
    const auto px = Frame(1600, 800);
    const Rgb565Surface s{px.data(), 1600, 800, 1600 * 2};
    const std::string path = "/tmp/morvane-bench-shot-" + std::to_string(getpid());
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteScreenshotFile(s, static_cast<int>(state.range(0)), 90.0f, path));
    std::remove(path.c_str());
}
BENCHMARK(BM_ScreenshotWrite)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
