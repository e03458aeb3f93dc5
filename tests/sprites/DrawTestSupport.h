// Helpers of the sprite drawing tests: surfaces filled with known pixels, an 8-bit palette with
// distinct colours, sprites built in memory and an independent per-channel model of the blends.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "display/IDirectXDraw.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SpriteBlend.h"
#include "SpriteTestSupport.h"

inline DDrawSurface* NewSurface(int w, int h) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    DDrawSurface* s = nullptr;
    EXPECT_EQ(GetDirectXDraw()->CreateSurface(&desc, &s), DD_OK);
    return s;
}

inline void WritePixels(DDrawSurface* s, const std::vector<uint16_t>& px) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    auto* p = static_cast<uint16_t*>(d.lpSurface);
    std::copy(px.begin(), px.end(), p);
    s->Unlock(nullptr);
}

// A background where every pixel differs from its neighbours.
inline std::vector<uint16_t> Background(int w, int h, uint32_t seed = 7) {
    std::vector<uint16_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint16_t((i * 2654435761u + seed * 40503u) >> 7);
    return px;
}

struct OwnedSurface {
    DDrawSurface* s = nullptr;
    OwnedSurface(int w, int h) : s(NewSurface(w, h)) {}
    ~OwnedSurface() {
        if (s) s->Release();
    }
    operator DDrawSurface*() const { return s; }
};

// Palette index i: distinct colours; index 255 is magenta (the colour key of LoadSpriteData).
inline std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = uint8_t(i * 37 + 11);
        p[3 * i + 1] = uint8_t(i * 91 + 5);
        p[3 * i + 2] = uint8_t(i * 53 + 200);
    }
    p[765] = 255, p[766] = 0, p[767] = 255;
    return p;
}
inline uint16_t PaletteColour(const std::vector<uint8_t>& p, int i) {
    return uint16_t((p[3 * i] >> 3) << 11 | (p[3 * i + 1] >> 2) << 5 | (p[3 * i + 2] >> 3));
}

// Independent per-channel forms of the effects.
struct Ch {
    int r, g, b;
};
inline Ch Split(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
inline uint16_t Join(Ch c) { return uint16_t((c.r & 31) << 11 | (c.g & 63) << 5 | (c.b & 31)); }
inline int E5(int c) { return c * 255 / 31; }
inline int E6(int c) { return c * 255 / 63; }
inline uint16_t Join8(int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

inline uint16_t ModelLevel(uint16_t s, uint16_t d, int L) {
    Ch a = Split(s), b = Split(d);
    return Join({b.r + FloorDiv(L * (a.r - b.r), 256), b.g + FloorDiv(L * (a.g - b.g), 256),
                 b.b + FloorDiv(L * (a.b - b.b), 256)});
}
inline uint16_t ModelMax(uint16_t s, uint16_t d) {
    Ch a = Split(s), b = Split(d);
    return Join8(std::max(E5(a.r), E5(b.r)), std::max(E6(a.g), E6(b.g)), std::max(E5(a.b), E5(b.b)));
}
inline uint16_t ModelGlow(uint16_t s, uint16_t d) {
    Ch a = Split(s), b = Split(d);
    return Join8(std::min(255, E5(b.r) + E5(a.r) / 3), std::min(255, E6(b.g) + E6(a.g) / 3),
                 std::min(255, E5(b.b) + E5(a.b) / 3));
}
inline uint16_t ModelWeight(uint16_t s, uint16_t d, int a) {
    Ch x = Split(s), y = Split(d);
    return Join8((E5(y.r) * a + E5(x.r) * (255 - a)) / 255, (E6(y.g) * a + E6(x.g) * (255 - a)) / 255,
                 (E5(y.b) * a + E5(x.b) * (255 - a)) / 255);
}
inline uint16_t ModelWeightShift(uint16_t s, uint16_t d, int a) {
    Ch x = Split(s), y = Split(d);
    return Join8((E5(y.r) * a + E5(x.r) * (255 - a)) >> 8, (E6(y.g) * a + E6(x.g) * (255 - a)) >> 8,
                 (E5(y.b) * a + E5(x.b) * (255 - a)) >> 8);
}
inline uint16_t ModelMaskRow(uint16_t s, uint16_t d, int m) {
    Ch x = Split(s), y = Split(d);
    return Join({x.r + FloorDiv(m * (y.r - x.r) + 31, 256), x.g + FloorDiv(m * (y.g - x.g) + 63, 256),
                 x.b + FloorDiv(m * (y.b - x.b) + 31, 256)});
}

// A record with an 8-bit mask image (rows of `width` bytes) that a CV2Sprite can hold.
struct MaskSprite {
    V2SpriteRecord record;
    std::vector<uint8_t> bytes;
    CV2Sprite sprite;
    MaskSprite(int w, int h, std::vector<uint8_t> values) : bytes(std::move(values)) {
        record.kind = kSpriteRaw;
        record.width = uint16_t(w);
        record.height = uint16_t(h);
        record.type = DrawTypeMask;
        record.data = bytes.data();
        record.dataSize = uint32_t(bytes.size());
        sprite.AttachRecord(&record, nullptr);
    }
    ~MaskSprite() { record.data = nullptr; }
};
