#include "sprites/SpriteBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/IDirectXDraw.h"

namespace spriteblend {

namespace {
constexpr auto MakeExpand5() {
    struct T {
        uint8_t v[32];
    } t{};
    for (int i = 0; i < 32; ++i) t.v[i] = uint8_t(i * 255 / 31);
    return t;
}
constexpr auto MakeExpand6() {
    struct T {
        uint8_t v[64];
    } t{};
    for (int i = 0; i < 64; ++i) t.v[i] = uint8_t(i * 255 / 63);
    return t;
}
constexpr auto kE5 = MakeExpand5();
constexpr auto kE6 = MakeExpand6();

inline int ChannelLevel(int s, int d, unsigned level) { return d + ((int(level) * (s - d)) >> 8); }

inline uint16_t LevelSingle(uint16_t s, uint16_t d, unsigned L) {
    const int r = ChannelLevel(s >> 11, d >> 11, L);
    const int g = ChannelLevel((s >> 5) & 63, (d >> 5) & 63, L);
    const int b = ChannelLevel(s & 31, d & 31, L);
    return uint16_t((r & 31) << 11 | (g & 63) << 5 | (b & 31));
}

inline int ChannelBiased(int s, int d, unsigned L, int cmax) {
    return (d + ((int(L) * (s - d + 64)) >> 8) - int(L >> 2)) & cmax;
}

inline uint16_t LevelBiased(uint16_t s, uint16_t d, unsigned L) {
    const int r = ChannelBiased(s >> 11, d >> 11, L, 31);
    const int g = ChannelBiased((s >> 5) & 63, (d >> 5) & 63, L, 63);
    const int b = ChannelBiased(s & 31, d & 31, L, 31);
    return uint16_t(r << 11 | g << 5 | b);
}

inline uint16_t MaskPixel(uint16_t s, uint16_t d, unsigned m) {
    const int sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
    const int dr = d >> 11, dg = (d >> 5) & 63, db = d & 31;
    const int r = sr + ((int(m) * (dr - sr) + 31) >> 8);
    const int g = sg + ((int(m) * (dg - sg) + 63) >> 8);
    const int b = sb + ((int(m) * (db - sb) + 31) >> 8);
    return uint16_t((r & 31) << 11 | (g & 63) << 5 | (b & 31));
}

// (D a + S (255 - a)) / 255 or >> 8 in 8-bit channels.
template <bool kDivide>
inline uint16_t Mix8(uint16_t s, uint16_t d, unsigned a) {
    const unsigned ia = 255 - a;
    unsigned r = Red8(d) * a + Red8(s) * ia;
    unsigned g = Green8(d) * a + Green8(s) * ia;
    unsigned b = Blue8(d) * a + Blue8(s) * ia;
    if (kDivide) {
        r /= 255;
        g /= 255;
        b /= 255;
    } else {
        r >>= 8;
        g >>= 8;
        b >>= 8;
    }
    return Pack8(r, g, b);
}
}  // namespace

const uint8_t kExpand5[32] = {
#define E(i) uint8_t((i)*255 / 31)
    E(0),  E(1),  E(2),  E(3),  E(4),  E(5),  E(6),  E(7),  E(8),  E(9),  E(10), E(11), E(12), E(13), E(14), E(15),
    E(16), E(17), E(18), E(19), E(20), E(21), E(22), E(23), E(24), E(25), E(26), E(27), E(28), E(29), E(30), E(31),
#undef E
};
const uint8_t kExpand6[64] = {
#define E(i) uint8_t((i)*255 / 63)
    E(0),  E(1),  E(2),  E(3),  E(4),  E(5),  E(6),  E(7),  E(8),  E(9),  E(10), E(11), E(12), E(13), E(14), E(15),
    E(16), E(17), E(18), E(19), E(20), E(21), E(22), E(23), E(24), E(25), E(26), E(27), E(28), E(29), E(30), E(31),
    E(32), E(33), E(34), E(35), E(36), E(37), E(38), E(39), E(40), E(41), E(42), E(43), E(44), E(45), E(46), E(47),
    E(48), E(49), E(50), E(51), E(52), E(53), E(54), E(55), E(56), E(57), E(58), E(59), E(60), E(61), E(62), E(63),
#undef E
};
static_assert(kE5.v[31] == 255 && kE6.v[63] == 255);

void FillColourTables(IDirectXDraw& display) {
    const uint32_t rm = display.redMask ? display.redMask : 0xF800;
    const uint32_t gm = display.greenMask ? display.greenMask : 0x07E0;
    const uint32_t bm = display.blueMask ? display.blueMask : 0x001F;
    for (uint32_t v = 0; v < 65535; ++v) {
        display.redTo8Bit[v] = uint8_t(v * 255 / rm);
        display.greenTo8Bit[v] = uint8_t(v * 255 / gm);
        display.blueTo8Bit[v] = uint8_t(v * 255 / bm);
        display.redFrom8Bit[v] = uint8_t(v >> display.redLoss);
        display.greenFrom8Bit[v] = uint8_t(v >> display.greenLoss);
        display.blueFrom8Bit[v] = uint8_t(v >> display.blueLoss);
    }
    for (int i = 0; i < 255; ++i) {
        display.inverseLevel[i] = uint8_t(255 - i);
        display.levelFraction[i] = float(i) / 255.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Level blend

void BlendLevelRowScalar(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key) {
    if (level > 256) level = 256;
    int i = 0;
    if (width & 1) {
        if (s[0] != key) d[0] = LevelSingle(s[0], d[0], level);
        i = 1;
    }
    for (; i + 1 < width; i += 2) {
        const bool k0 = s[i] == key, k1 = s[i + 1] == key;
        if (k0 && k1) continue;
        if (!k0) d[i] = LevelBiased(s[i], d[i], level);
        if (!k1) d[i + 1] = LevelBiased(s[i + 1], d[i + 1], level);
    }
}

#if defined(__SSE2__)
namespace {
inline __m128i BiasedLanes(__m128i s, __m128i d, __m128i L, __m128i quarter, __m128i bias, __m128i cmax) {
    const __m128i diff = _mm_add_epi16(_mm_sub_epi16(s, d), bias);
    const __m128i prod = _mm_srli_epi16(_mm_mullo_epi16(diff, L), 8);
    return _mm_and_si128(_mm_sub_epi16(_mm_add_epi16(d, prod), quarter), cmax);
}
}  // namespace

void BlendLevelRowSse2(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key) {
    if (level > 256) level = 256;
    int i = 0;
    if (width & 1) {
        if (s[0] != key) d[0] = LevelSingle(s[0], d[0], level);
        i = 1;
    }
    // (s - d + 64) x 256 stays below 2^15 for 6-bit channels, so 16-bit lanes hold the products.
    const __m128i L = _mm_set1_epi16(short(level));
    const __m128i quarter = _mm_set1_epi16(short(level >> 2));
    const __m128i bias = _mm_set1_epi16(64);
    const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
    const __m128i k = _mm_set1_epi16(short(key));
    for (; i + 8 <= width; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i keyed = _mm_cmpeq_epi16(sv, k);
        if (_mm_movemask_epi8(keyed) == 0xFFFF) continue;
        const __m128i r = BiasedLanes(_mm_srli_epi16(sv, 11), _mm_srli_epi16(dv, 11), L, quarter, bias, m5);
        const __m128i g = BiasedLanes(_mm_and_si128(_mm_srli_epi16(sv, 5), m6),
                                      _mm_and_si128(_mm_srli_epi16(dv, 5), m6), L, quarter, bias, m6);
        const __m128i b = BiasedLanes(_mm_and_si128(sv, m5), _mm_and_si128(dv, m5), L, quarter, bias, m5);
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        const __m128i res = _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), res);
    }
    for (; i + 1 < width; i += 2) {
        const bool k0 = s[i] == key, k1 = s[i + 1] == key;
        if (k0 && k1) continue;
        if (!k0) d[i] = LevelBiased(s[i], d[i], level);
        if (!k1) d[i + 1] = LevelBiased(s[i + 1], d[i + 1], level);
    }
}
#else
void BlendLevelRowSse2(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key) {
    BlendLevelRowScalar(s, d, width, level, key);
}
#endif

void BlendLevelRow(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key) {
    BlendLevelRowSse2(s, d, width, level, key);
}

// ---------------------------------------------------------------------------------------------
// Mask rows

void MaskRowScalar(const uint16_t* s, uint16_t* d, const uint8_t* m, int width) {
    for (int i = 0; i < width; ++i) d[i] = MaskPixel(s[i], d[i], m[i]);
}

#if defined(__SSE2__)
namespace {
inline __m128i MaskLanes(__m128i s, __m128i d, __m128i m, __m128i k) {
    return _mm_add_epi16(s, _mm_srai_epi16(_mm_add_epi16(_mm_mullo_epi16(m, _mm_sub_epi16(d, s)), k), 8));
}
}  // namespace

void MaskRowSse2(const uint16_t* s, uint16_t* d, const uint8_t* m, int width) {
    const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i mv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + i)), zero);
        const __m128i r = MaskLanes(_mm_srli_epi16(sv, 11), _mm_srli_epi16(dv, 11), mv, m5);
        const __m128i g =
            MaskLanes(_mm_and_si128(_mm_srli_epi16(sv, 5), m6), _mm_and_si128(_mm_srli_epi16(dv, 5), m6), mv, m6);
        const __m128i b = MaskLanes(_mm_and_si128(sv, m5), _mm_and_si128(dv, m5), mv, m5);
        const __m128i out = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, m5), 11), _mm_slli_epi16(_mm_and_si128(g, m6), 5)),
            _mm_and_si128(b, m5));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
    for (; i < width; ++i) d[i] = MaskPixel(s[i], d[i], m[i]);
}
#else
void MaskRowSse2(const uint16_t* s, uint16_t* d, const uint8_t* m, int width) { MaskRowScalar(s, d, m, width); }
#endif

void MaskRow(const uint16_t* s, uint16_t* d, const uint8_t* m, int width) { MaskRowSse2(s, d, m, width); }

// ---------------------------------------------------------------------------------------------

bool HasNearbyColor(const uint16_t* pixels, int width, int height, int pitch, int x, int y, uint16_t colour,
                    int distance) {
    if (x < 2 || x >= width - 2 || y < 2 || y >= height - 2) return true;
    if (!pixels || distance < 1) return false;
    for (int i = 0; i <= 2 * distance; ++i) {
        if (i == distance) continue;
        const int yy = y + i - distance;
        if (yy < 0 || yy >= height) continue;
        const uint16_t* row = pixels + ptrdiff_t(yy) * pitch;
        for (int j = 0; j <= 2 * distance; ++j) {
            if (j == distance) continue;
            const int xx = x + j - distance;
            if (xx < 0 || xx >= width) continue;
            if (row[xx] == colour) return true;
        }
    }
    return false;
}

void BlendBrightRows(const Rows& r, uint16_t key, int distance, bool plain, const uint16_t* srcBase, int srcW, int srcH,
                     int sx, int sy) {
    for (int y = 0; y < r.height; ++y) {
        const uint16_t* s = r.s + ptrdiff_t(y) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(y) * r.dPitch;
        for (int x = 0; x < r.width; ++x) {
            const uint16_t sp = s[x];
            if (sp == key) continue;
            const uint16_t dp = d[x];
            if (distance < 1) {
                d[x] = Pack8(std::max(Red8(sp), Red8(dp)), std::max(Green8(sp), Green8(dp)),
                             std::max(Blue8(sp), Blue8(dp)));
                continue;
            }
            const int px = sx + x, py = sy + y;
            const bool edge = px <= 1 || px >= srcW - 2 || py <= 1 || py >= srcH - 2 ||
                              HasNearbyColor(srcBase, srcW, srcH, r.sPitch, px, py, key, distance);
            if (edge && !plain) {
                d[x] = Pack8(std::min(255, Red8(dp) + Red8(sp) / 3), std::min(255, Green8(dp) + Green8(sp) / 3),
                             std::min(255, Blue8(dp) + Blue8(sp) / 3));
            } else {
                d[x] = Pack8(Red8(sp), Green8(sp), Blue8(sp));
            }
        }
    }
}

void BlendMaskWeightRows(const Rows& r, uint16_t key, const uint8_t* m, ptrdiff_t mPitch, unsigned constant) {
    for (int y = 0; y < r.height; ++y) {
        const uint16_t* s = r.s + ptrdiff_t(y) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(y) * r.dPitch;
        const uint8_t* mr = m ? m + y * mPitch : nullptr;
        for (int x = 0; x < r.width; ++x) {
            if (s[x] == key) continue;
            d[x] = Mix8<true>(s[x], d[x], mr ? mr[x] : std::min(constant, 255u));
        }
    }
}

void BlendOpacityRows(const Rows& r, uint16_t key, const uint8_t* m, ptrdiff_t mPitch) {
    if (!m) return;
    for (int y = 0; y < r.height; ++y) {
        const uint16_t* s = r.s + ptrdiff_t(y) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(y) * r.dPitch;
        const uint8_t* mr = m + y * mPitch;
        for (int x = 0; x < r.width; ++x)
            if (s[x] != key) d[x] = LevelSingle(s[x], d[x], mr[x]);
    }
}

void BlendMaskOutlinedRows(const Rows& r, const uint8_t* m, ptrdiff_t mPitch, uint16_t outline) {
    if (!m) return;
    const int w = r.width;
    for (int y = 0; y < r.height; ++y) {
        const uint16_t* s = r.s + ptrdiff_t(y) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(y) * r.dPitch;
        const uint8_t* mr = m + y * mPitch;
        // Mask values past the rectangle's row count as background.
        auto at = [&](int c) -> unsigned { return c < w ? mr[c] : 255u; };
        bool inside = false;
        for (int c = 0; c < w; ++c) {
            const unsigned a = mr[c];
            if (a == 0)
                d[c] = s[c];
            else if (a != 255)
                d[c] = Mix8<false>(s[c], d[c], a);
            if (c >= 3 && c <= w - 2) {
                if (!inside && at(c + 1) < 192 && at(c + 2) < 192) {
                    d[c] = outline;
                    inside = true;
                } else if (inside && a >= 192) {
                    d[c] = outline;
                    inside = false;
                }
            }
            if (c == w - 1 && inside && y + 1 < r.height) {
                // A span still open at the row's end is closed on its last pixel.
                inside = false;
                d[c] = outline;
            }
        }
    }
}

void BlendMaskKeepGreenRows(const Rows& r, const uint8_t* m, ptrdiff_t mPitch) {
    if (!m) return;
    for (int y = 0; y < r.height; ++y) {
        const uint16_t* s = r.s + ptrdiff_t(y) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(y) * r.dPitch;
        const uint8_t* mr = m + y * mPitch;
        for (int c = 0; c < r.width; ++c) {
            const unsigned a = mr[c];
            if (a == 255) continue;
            if (a == 0) {
                d[c] = s[c];
            } else if (d[c] != 0x07E0) {
                d[c] = Mix8<false>(s[c], d[c], a);
            }
        }
    }
}

void CopyWithOutlineRows(const Rows& r, uint16_t key, uint16_t outline) {
    const int w = r.width, h = r.height;
    for (int i = 0; i < h; ++i) {
        const uint16_t* s = r.s + ptrdiff_t(i) * r.sPitch;
        uint16_t* d = r.d + ptrdiff_t(i) * r.dPitch;
        const uint16_t* above = r.s + ptrdiff_t(std::max(0, i - 1)) * r.sPitch;
        const uint16_t* below = r.s + ptrdiff_t(std::min(h - 1, i + 1)) * r.sPitch;
        for (int j = 0; j < w; ++j) {
            const bool border = j == 0 || j == w - 1 || i == 0 || i == h - 1;
            if (!border && s[j] != key) {
                d[j] = s[j];
                continue;
            }
            const int l = std::max(0, j - 1), rr = std::min(w - 1, j + 1);
            const bool allKey = above[l] == key && above[j] == key && above[rr] == key && s[l] == key && s[rr] == key &&
                                below[l] == key && below[j] == key && below[rr] == key;
            if (!allKey) d[j] = outline;
        }
    }
}

}  // namespace spriteblend
