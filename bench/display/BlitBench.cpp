// Blit costs of the memory surfaces: keyed and unkeyed 64x64 sprites, a full 1024x768 frame copy
// next to memcpy of the same bytes, and stretched blits. "s_per_pixel" is the time per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/DDraw.h"

namespace {

struct Fixture {
    Fixture() { DirectDrawCreateEx(nullptr, &dd, nullptr, nullptr); }
    ~Fixture() {
        for (DDrawSurface* s : made) s->Release();
        dd->Release();
    }
    DDrawSurface* Make(int w, int h, uint16_t seed) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        DDrawSurface* s = nullptr;
        dd->CreateSurface(&d, &s);
        DDSURFACEDESC2 l{};
        s->Lock(nullptr, &l, 0, nullptr);
        auto* p = static_cast<uint16_t*>(l.lpSurface);
        // A sprite-like picture: about a third of the pixels are the colour key 0xF81F.
        for (int i = 0; i < w * h; ++i) p[i] = (i * 7 + seed) % 3 == 0 ? 0xF81F : uint16_t(i * 31 + seed);
        made.push_back(s);
        return s;
    }
    DDraw* dd = nullptr;
    std::vector<DDrawSurface*> made;
};

void PerPixel(benchmark::State& state, int64_t pixels) {
    state.counters["s_per_pixel"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Blit64Unkeyed(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(64, 64, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    RECT d{100, 100, 164, 164};
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(&d, src, nullptr, DDBLT_WAIT, nullptr));
    PerPixel(state, 64 * 64);
}
BENCHMARK(BM_Blit64Unkeyed);

void BM_Blit64Keyed(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(64, 64, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    DDCOLORKEY key{0xF81F, 0xF81F};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
    RECT d{100, 100, 164, 164};
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(&d, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr));
    PerPixel(state, 64 * 64);
}
BENCHMARK(BM_Blit64Keyed);

void BM_BltFast64Keyed(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(64, 64, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    DDCOLORKEY key{0xF81F, 0xF81F};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
    for (auto _ : state) benchmark::DoNotOptimize(dst->BltFast(100, 100, src, nullptr, DDBLTFAST_SRCCOLORKEY));
    PerPixel(state, 64 * 64);
}
BENCHMARK(BM_BltFast64Keyed);

void BM_Blit64Mirrored(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(64, 64, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    DDBLTFX fx{};
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    RECT d{100, 100, 164, 164};
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(&d, src, nullptr, DDBLT_DDFX, &fx));
    PerPixel(state, 64 * 64);
}
BENCHMARK(BM_Blit64Mirrored);

void BM_FullFrameCopy(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(1024, 768, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr));
    PerPixel(state, 1024 * 768);
}
BENCHMARK(BM_FullFrameCopy);

void BM_FullFrameMemcpyBaseline(benchmark::State& state) {
    std::vector<uint16_t> a(1024 * 768, 1), b(1024 * 768, 2);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    PerPixel(state, 1024 * 768);
}
BENCHMARK(BM_FullFrameMemcpyBaseline);

void BM_FullFrameFill(benchmark::State& state) {
    Fixture f;
    DDrawSurface* dst = f.Make(1024, 768, 2);
    DDBLTFX fx{};
    fx.dwFillColor = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    PerPixel(state, 1024 * 768);
}
BENCHMARK(BM_FullFrameFill);

// Stretched: 64x64 onto {32, 96, 128} squares, with and without the key.
void BM_BlitStretched(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(64, 64, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    DDCOLORKEY key{0xF81F, 0xF81F};
    src->SetColorKey(DDCKEY_SRCBLT, &key);
    const int size = int(state.range(0));
    const DWORD flags = state.range(1) ? DDBLT_KEYSRC : 0;
    RECT d{10, 10, 10 + size, 10 + size};
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(&d, src, nullptr, flags, nullptr));
    PerPixel(state, int64_t(size) * size);
}
BENCHMARK(BM_BlitStretched)->ArgsProduct({{32, 96, 128}, {0, 1}});

void BM_FrameStretched800To1024(benchmark::State& state) {
    Fixture f;
    DDrawSurface* src = f.Make(800, 600, 1);
    DDrawSurface* dst = f.Make(1024, 768, 2);
    for (auto _ : state) benchmark::DoNotOptimize(dst->Blt(nullptr, src, nullptr, 0, nullptr));
    PerPixel(state, 1024 * 768);
}
BENCHMARK(BM_FrameStretched800To1024);

}  // namespace
