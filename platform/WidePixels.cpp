#include "platform/WidePixels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QYX_WIDE_X86 1
#endif

namespace qyx::platform {
namespace {

inline uint32_t WidenPixel(uint16_t p, bool redHigh) {
    const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return redHigh ? 0xFF000000u | (r << 16) | (g << 8) | b : 0xFF000000u | (b << 16) | (g << 8) | r;
}

// The wide loops: each channel, moved to the top of its 16 bits or masked in place, times a
// constant, keeping the high half: red and blue (v << 11) * 264 >> 16 = v * 33 / 4, green
// (v << 5) * 8320 >> 16 = v * 65 / 16, both rounded down, which is the repetition of the top bits.
// Each 32-bit pixel is then made of two 16-bit halves, (g << 8 | low channel) below and
// (0xFF00 | high channel) above, interleaved. A loop returns the first column it left undone.

#if defined(QYX_WIDE_X86)
template <bool redHigh>
int32_t WidenRowSse2(const uint16_t* from, uint32_t* to, uint16_t* keep, int32_t width) {
    const __m128i redMask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i greenMask = _mm_set1_epi16(0x07E0);
    const __m128i times5 = _mm_set1_epi16(264);
    const __m128i times6 = _mm_set1_epi16(8320);
    const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        if (keep) _mm_storeu_si128(reinterpret_cast<__m128i*>(keep + x), p);
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, redMask), times5);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, greenMask), times6);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), times5);
        const __m128i below = _mm_or_si128(_mm_slli_epi16(g, 8), redHigh ? b : r);
        const __m128i above = _mm_or_si128(opaque, redHigh ? r : b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi16(below, above));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 4), _mm_unpackhi_epi16(below, above));
    }
    return x;
}

// The same sixteen pixels at a time, on processors that have AVX2 (asked at run time).
template <bool redHigh>
__attribute__((target("avx2"))) int32_t WidenRowAvx2(const uint16_t* from, uint32_t* to, uint16_t* keep,
                                                     int32_t width) {
    const __m256i redMask = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i greenMask = _mm256_set1_epi16(0x07E0);
    const __m256i times5 = _mm256_set1_epi16(264);
    const __m256i times6 = _mm256_set1_epi16(8320);
    const __m256i opaque = _mm256_set1_epi16(static_cast<short>(0xFF00));
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        if (keep) _mm256_storeu_si256(reinterpret_cast<__m256i*>(keep + x), p);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, redMask), times5);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, greenMask), times6);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), times5);
        const __m256i below = _mm256_or_si256(_mm256_slli_epi16(g, 8), redHigh ? b : r);
        const __m256i above = _mm256_or_si256(opaque, redHigh ? r : b);
        // The interleaving works within each 128-bit half: pixels 0-3 and 8-11, then 4-7 and 12-15.
        const __m256i low = _mm256_unpacklo_epi16(below, above);
        const __m256i high = _mm256_unpackhi_epi16(below, above);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x + 8), _mm256_permute2x128_si256(low, high, 0x31));
    }
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

template <bool redHigh>
void WidenRow(const uint16_t* from, uint32_t* to, uint16_t* keep, int32_t width) {
    int32_t x = 0;
#if defined(QYX_WIDE_X86)
    if (HasAvx2()) x = WidenRowAvx2<redHigh>(from, to, keep, width);
    x += WidenRowSse2<redHigh>(from + x, to + x, keep ? keep + x : nullptr, width - x);
#endif
    for (; x < width; ++x) {
        to[x] = WidenPixel(from[x], redHigh);
        if (keep) keep[x] = from[x];
    }
}

void WidenArea(const uint16_t* from, int32_t fromPitch, uint32_t* to, int32_t toPitch, uint16_t* keep,
               int32_t keepPitch, int32_t width, int32_t height, WideLayout layout) {
    if (layout == WideLayout::kNone || width <= 0) return;
    for (int32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(from) +
                                                            static_cast<size_t>(y) * fromPitch);
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(to) + static_cast<size_t>(y) * toPitch);
        uint16_t* kept =
            keep ? reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(keep) + static_cast<size_t>(y) * keepPitch)
                 : nullptr;
        if (layout == WideLayout::kRedHigh)
            WidenRow<true>(row, out, kept, width);
        else
            WidenRow<false>(row, out, kept, width);
    }
}

}  // namespace

WideLayout WideLayoutOf(SDL_PixelFormat format) {
    switch (format) {
        case SDL_PIXELFORMAT_XRGB8888:
        case SDL_PIXELFORMAT_ARGB8888: return WideLayout::kRedHigh;
        case SDL_PIXELFORMAT_XBGR8888:
        case SDL_PIXELFORMAT_ABGR8888: return WideLayout::kRedLow;
        default: return WideLayout::kNone;
    }
}

void WidenRects(const std::vector<ChangedRect>& rects, const uint16_t* from, int32_t fromPitch, void* to,
                int32_t toPitch, WideLayout layout, uint16_t* keep, int32_t keepPitch) {
    for (const ChangedRect& r : rects) {
        const auto* src = reinterpret_cast<const uint8_t*>(from) + static_cast<size_t>(r.y) * fromPitch +
                          static_cast<size_t>(r.x) * 2;
        auto* dst = static_cast<uint8_t*>(to) + static_cast<size_t>(r.y) * toPitch + static_cast<size_t>(r.x) * 4;
        auto* kept = keep ? reinterpret_cast<uint8_t*>(keep) + static_cast<size_t>(r.y) * keepPitch +
                                static_cast<size_t>(r.x) * 2
                          : nullptr;
        WidenArea(reinterpret_cast<const uint16_t*>(src), fromPitch, reinterpret_cast<uint32_t*>(dst), toPitch,
                  reinterpret_cast<uint16_t*>(kept), keepPitch, r.w, r.h, layout);
    }
}

}  // namespace qyx::platform

// The file's own macros end with it: its unity batch-mates compile after it.
#undef QYX_WIDE_X86
