// The keyed blits take AVX2 or AVX-512 rows on processors that have them. Every form must give the
// pixels of a plain per-pixel copy: random pixels with many keyed ones, every row width around
// the 32-pixel steps, plain and mirrored, through BltFast and Blt.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/IDirectXDraw.h"
#include "display/WideBlits.h"

namespace {

class WideBlits : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(display.Init(nullptr, 64, 48), DD_OK);
        SetDirectXDraw(&display);
    }
    void TearDown() override {
        qyx::display::LimitBlitLevel(qyx::display::BlitLevel::Avx512);
        SetDirectXDraw(nullptr);
    }
    DDrawSurface* Make(int w, int h, const std::vector<uint16_t>& px) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        DDrawSurface* s = nullptr;
        EXPECT_EQ(display.CreateSurface(&d, &s), DD_OK);
        Write(s, px);
        return s;
    }
    static void Write(DDrawSurface* s, const std::vector<uint16_t>& px) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        std::copy(px.begin(), px.end(), static_cast<uint16_t*>(d.lpSurface));
        s->Unlock(nullptr);
    }
    static std::vector<uint16_t> Read(DDrawSurface* s) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        const auto* p = static_cast<const uint16_t*>(d.lpSurface);
        std::vector<uint16_t> out(p, p + size_t(d.dwWidth) * d.dwHeight);
        s->Unlock(nullptr);
        return out;
    }
    IDirectXDraw display;
};

TEST_F(WideBlits, KeyedAndMirroredRowsMatchThePlainCopy) {
    std::mt19937 rng(99);
    const uint16_t key = 0xF81F;
    using qyx::display::BlitLevel;
    const BlitLevel available = qyx::display::BlitLevelAvailable();
    for (int w : {1, 7, 8, 15, 31, 32, 33, 63, 64, 65, 96, 100, 130}) {
        const int h = 3, tw = w + 9, th = h + 2;
        std::vector<uint16_t> src(size_t(w) * h), bg(size_t(tw) * th);
        for (auto& p : src) p = rng() % 3 == 0 ? key : uint16_t(rng());
        for (auto& p : bg) p = uint16_t(rng());
        DDrawSurface* sprite = Make(w, h, src);
        DDCOLORKEY ck{key, key};
        ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
        for (bool mirrored : {false, true}) {
            // Sprite columns [c0, w) (mirrored: [0, w - c0)) placed at (5, 1) of the target.
            const int c0 = w > 4 ? 3 : 0;
            std::vector<uint16_t> expected = bg;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w - c0; ++x) {
                    const uint16_t p = mirrored ? src[size_t(y) * w + (w - c0 - 1 - x)] : src[size_t(y) * w + c0 + x];
                    if (p != key) expected[size_t(y + 1) * tw + 5 + x] = p;
                }
            for (BlitLevel level : {BlitLevel::Sse2, BlitLevel::Avx2, BlitLevel::Avx512}) {
                if (level > available) continue;
                qyx::display::LimitBlitLevel(level);
                DDrawSurface* target = Make(tw, th, bg);
                if (!mirrored) {
                    RECT r{c0, 0, w, h};
                    ASSERT_EQ(target->BltFast(5, 1, sprite, &r, DDBLTFAST_SRCCOLORKEY), DD_OK);
                } else {
                    DDBLTFX fx{};
                    fx.dwSize = sizeof fx;
                    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
                    RECT r{0, 0, w - c0, h}, d{5, 1, 5 + w - c0, 1 + h};
                    ASSERT_EQ(target->Blt(&d, sprite, &r, DDBLT_KEYSRC | DDBLT_DDFX, &fx), DD_OK);
                }
                EXPECT_EQ(Read(target), expected)
                    << "width " << w << " mirrored " << mirrored << " level " << int(level);
                target->Release();
            }
        }
        sprite->Release();
    }
}

}  // namespace
