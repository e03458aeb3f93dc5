// Sprite drawing per pixel, next to a plain memcpy of the same bytes: keyed raw blit, run-coded
// drawing with transparency and shadows, mirrored draws and every blend routine on 128 x 128.
// The "per_px" counter is the time per sprite pixel. The keyed and run-coded draws run once per
// vector form the processor has ("level": 0 SSE2, 1 AVX2, 2 AVX-512); the same sprite is drawn
// again and again, as the game draws its sprites frame after frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/IDirectXDraw.h"
#include "display/WideBlits.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SpriteSurfaceBlend.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SurfaceSprite.h"

namespace {

struct DrawSetup {
    DrawSetup() {
        display.Init(nullptr, 8, 8);
        SetDirectXDraw(&display);
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7 + 3);
        palette[0] = palette[1] = palette[2] = 0;  // index 0: the transparent colour
    }
    DDrawSurface* Surface(int w, int h) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        DDrawSurface* s = nullptr;
        display.CreateSurface(&d, &s);
        return s;
    }
    IDirectXDraw display;
    uint8_t palette[768];
};
DrawSetup& SharedDrawSetup() {
    static DrawSetup s;
    return s;
}

// Uses the vector form of argument `index`; false (the run is skipped) when the processor lacks it.
bool UseLevel(benchmark::State& state, int index) {
    const auto level = qyx::display::BlitLevel(state.range(index));
    if (level > qyx::display::BlitLevelAvailable()) {
        state.SkipWithError("the processor lacks this vector form");
        return false;
    }
    qyx::display::LimitBlitLevel(level);
    return true;
}

void PerPixel(benchmark::State& state, int64_t pixels) {
    state.counters["per_px"] =
        benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// An image of palette indexes with `transparent` percent of index 0 in runs.
std::vector<uint8_t> SpriteDrawImage(int w, int h, int transparent, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> img(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            const int len = 1 + int(rng() % 12);
            const bool clear = int(rng() % 100) < transparent;
            for (int i = 0; i < len && x < w; ++i, ++x) img[size_t(y) * w + x] = clear ? 0 : uint8_t(1 + rng() % 254);
        }
    }
    return img;
}

// Run code of an image: runs of opaque pixels, every fifth run a shadow.
std::vector<uint8_t> SpriteDrawRunCode(const std::vector<uint8_t>& img, int w, int h) {
    std::vector<uint8_t> out;
    int runs = 0;
    for (int y = 0; y < h; ++y) {
        bool any = false;
        for (int x = 0; x < w;) {
            if (img[size_t(y) * w + x] == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && img[size_t(y) * w + end] != 0 && end - x < 1020) ++end;
            const int n = end - x;
            const bool shadow = (++runs % 5) == 0;
            if (any) out.push_back(1);
            out.insert(out.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(n / 4), uint8_t(n % 4), uint8_t(shadow)});
            if (!shadow) out.insert(out.end(), img.begin() + y * w + x, img.begin() + y * w + end);
            any = true;
            x = end;
        }
        if (!any) {
            if (!out.empty() && y > 0) {
            }
            out.insert(out.end(), {0, 0, 0, 0, 0});
        }
        out.push_back(y + 1 < h ? 2 : 0);
    }
    return out;
}

void BM_Memcpy(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint16_t> a(size_t(w) * h, 0x1234), b(size_t(w) * h);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::ClobberMemory();
    }
    PerPixel(state, int64_t(w) * h);
}
BENCHMARK(BM_Memcpy)->Args({64, 64})->Args({96, 128})->Args({128, 128});

void BM_KeyedRawBlit(benchmark::State& state) {
    const bool mirrored = state.range(0) != 0;
    DrawSetup& s = SharedDrawSetup();
    if (!UseLevel(state, 1)) return;
    const auto img = SpriteDrawImage(64, 64, 40, 1);
    CV2Sprite sprite;
    sprite.LoadSpriteData(img.data(), s.palette, 64, 64, 1);
    DDrawSurface* target = s.Surface(256, 256);
    SpriteDrawParams p;
    p.target = target;
    p.flags = mirrored ? uint32_t{DrawMirrored} : 0u;
    for (auto _ : state) sprite.DrawEx(100, 100, &p, nullptr);
    PerPixel(state, 64 * 64);
    target->Release();
    qyx::display::LimitBlitLevel(qyx::display::BlitLevel::Avx512);
}
BENCHMARK(BM_KeyedRawBlit)->ArgsProduct({{0, 1}, {0, 1, 2}})->ArgNames({"mirrored", "level"});

void BM_RunCodedDraw(benchmark::State& state) {
    const bool mirrored = state.range(0) != 0;
    DrawSetup& s = SharedDrawSetup();
    if (!UseLevel(state, 1)) return;
    const auto img = SpriteDrawImage(96, 128, 40, 2);
    std::vector<uint8_t> code = SpriteDrawRunCode(img, 96, 128);
    V2SpriteRecord record;
    record.kind = kSpriteRunCoded;
    record.width = 96;
    record.height = 128;
    record.data = code.data();
    record.dataSize = uint32_t(code.size());
    CV2Sprite sprite;
    sprite.AttachRecord(&record, s.palette);
    DDrawSurface* target = s.Surface(256, 256);
    const RECT clip{0, 0, 256, 256};
    SpriteDrawParams p;
    p.target = target;
    p.clipRect = &clip;
    p.flags = mirrored ? uint32_t{DrawMirrored} : 0u;
    for (auto _ : state) sprite.DrawEx(50, 60, &p, nullptr);
    PerPixel(state, 96 * 128);
    record.data = nullptr;
    target->Release();
    qyx::display::LimitBlitLevel(qyx::display::BlitLevel::Avx512);
}
BENCHMARK(BM_RunCodedDraw)->ArgsProduct({{0, 1}, {0, 1, 2}})->ArgNames({"mirrored", "level"});

// Every blend routine over a 128 x 128 rectangle of a sprite surface onto a target.
enum Routine {
    kLevel,
    kOpacity,
    kLighten,
    kGlow,
    kMaskHalf,
    kMaskAt,
    kMaskRows,
    kMaskOutlined,
    kKeepGreen,
    kOutline,
    kBlendBlt
};

void BM_Blend(benchmark::State& state) {
    DrawSetup& s = SharedDrawSetup();
    const auto img = SpriteDrawImage(128, 128, 30, 3);
    CV2Sprite sprite;
    sprite.LoadSpriteData(img.data(), s.palette, 128, 128, 1);
    DDrawSurface* src = sprite.GetRecord()->surface;
    DDrawSurface* dst = s.Surface(128, 128);
    std::vector<uint8_t> maskBytes(128 * 128);
    std::mt19937 rng(4);
    for (auto& m : maskBytes) m = uint8_t(rng());
    V2SpriteRecord maskRecord;
    maskRecord.kind = kSpriteRaw;
    maskRecord.width = 128;
    maskRecord.height = 128;
    maskRecord.data = maskBytes.data();
    maskRecord.dataSize = uint32_t(maskBytes.size());
    CV2Sprite mask;
    mask.AttachRecord(&maskRecord, nullptr);
    const SpriteMaskView view = SpriteMaskView::Of(mask.GetRecord());
    const RECT r{0, 0, 128, 128};
    const uint16_t key = 0;
    const Routine which = Routine(state.range(0));
    DDSURFACEDESC2 sd{}, dd{};
    sd.dwSize = dd.dwSize = sizeof sd;
    for (auto _ : state) {
        switch (which) {
            case kLevel: BlendLevel(src, dst, 0, 0, &r, 140, key, 16); break;
            case kOpacity: BlendMaskOpacity(src, dst, 0, 0, &r, key, 16, view); break;
            case kLighten: BlendBright(src, dst, 0, 0, &r, key, 16, 0, false); break;
            case kGlow: BlendBright(src, dst, 0, 0, &r, key, 16, 2, false); break;
            case kMaskHalf: BlendMaskHalf(src, dst, 0, 0, &r, key, 16, &view, 128); break;
            case kMaskAt: BlendMaskAt(src, dst, 0, 0, &r, key, 16, view, 0, 0); break;
            case kMaskRows: BlendMaskRows(src, dst, &r, &r, view, false); break;
            case kMaskOutlined: BlendMaskOutlined(src, dst, 0, 0, &r, view, 0xF800, false); break;
            case kKeepGreen: BlendMaskKeepGreen(src, dst, 0, 0, &r, 16, view, false); break;
            case kOutline: {
                src->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr);
                dst->Lock(nullptr, &dd, DDLOCK_WAIT, nullptr);
                SpriteDrawParams p;
                p.outlineColor = 0xF800;
                CopyWithOutline(sd, r, dd, 0, 0, key, p);
                break;
            }
            case kBlendBlt: BlendBlt(src, dst, 0, 0, &r, 128, key); break;
        }
        benchmark::ClobberMemory();
    }
    PerPixel(state, 128 * 128);
    mask.AttachRecord(nullptr, nullptr);
    dst->Release();
}
BENCHMARK(BM_Blend)
    ->Arg(kLevel)
    ->Arg(kOpacity)
    ->Arg(kLighten)
    ->Arg(kGlow)
    ->Arg(kMaskHalf)
    ->Arg(kMaskAt)
    ->Arg(kMaskRows)
    ->Arg(kMaskOutlined)
    ->Arg(kKeepGreen)
    ->Arg(kOutline)
    ->Arg(kBlendBlt)
    ->ArgNames({"routine"});

// The row routines alone, scalar and vector.
void BM_LevelRow(benchmark::State& state) {
    std::vector<uint16_t> s(128 * 128), d(128 * 128);
    std::mt19937 rng(5);
    for (auto& p : s) p = uint16_t(rng());
    for (auto& p : d) p = uint16_t(rng());
    const bool vector = state.range(0) != 0;
    for (auto _ : state) {
        for (int y = 0; y < 128; ++y) {
            if (vector)
                spriteblend::BlendLevelRowSse2(&s[y * 128], &d[y * 128], 128, 140, 0);
            else
                spriteblend::BlendLevelRowScalar(&s[y * 128], &d[y * 128], 128, 140, 0);
        }
        benchmark::ClobberMemory();
    }
    PerPixel(state, 128 * 128);
}
BENCHMARK(BM_LevelRow)->Arg(0)->Arg(1)->ArgNames({"sse2"});

void BM_MaskRow(benchmark::State& state) {
    std::vector<uint16_t> s(128 * 128), d(128 * 128);
    std::vector<uint8_t> m(128 * 128);
    std::mt19937 rng(6);
    for (auto& p : s) p = uint16_t(rng());
    for (auto& p : d) p = uint16_t(rng());
    for (auto& p : m) p = uint8_t(rng());
    const bool vector = state.range(0) != 0;
    for (auto _ : state) {
        for (int y = 0; y < 128; ++y) {
            if (vector)
                spriteblend::MaskRowSse2(&s[y * 128], &d[y * 128], &m[y * 128], 128);
            else
                spriteblend::MaskRowScalar(&s[y * 128], &d[y * 128], &m[y * 128], 128);
        }
        benchmark::ClobberMemory();
    }
    PerPixel(state, 128 * 128);
}
BENCHMARK(BM_MaskRow)->Arg(0)->Arg(1)->ArgNames({"sse2"});

}  // namespace
