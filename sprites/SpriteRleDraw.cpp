#include "sprites/SpriteRleDraw.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "display/WideBlits.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SpriteGeometry.h"
#include "sprites/SurfaceSprite.h"
#include "sprites/V2SpriteRecord.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

void BuildPaletteLut(const uint8_t* palette, uint16_t lut[256]) {
    const IDirectXDraw* d = GetDirectXDraw();
    const bool packed = d && d->IsInitialised();
    for (unsigned i = 0; i < 256; ++i) {
        const uint8_t r = palette ? palette[3 * i] : uint8_t(i), g = palette ? palette[3 * i + 1] : uint8_t(i),
                      b = palette ? palette[3 * i + 2] : uint8_t(i);
        lut[i] = packed ? d->PackColor(r, g, b) : spriteblend::Pack8(r, g, b);
    }
}

namespace {

// Copies `count` colours from `in` to `out` (the two do not overlap). Runs are mostly short: they
// take two overlapping stores instead of a loop.
inline void CopyColours(uint16_t* out, const uint16_t* in, int count) {
#if defined(__SSE2__)
    if (count >= 8) {
        int j = 0;
        for (; j + 8 <= count; j += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j)));
        if (j < count)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + count - 8),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + count - 8)));
        return;
    }
#endif
    if (count >= 4) {
        uint64_t a, b;
        memcpy(&a, in, 8);
        memcpy(&b, in + count - 4, 8);
        memcpy(out, &a, 8);
        memcpy(out + count - 4, &b, 8);
        return;
    }
    if (count >= 2) {
        uint32_t a, b;
        memcpy(&a, in, 4);
        memcpy(&b, in + count - 2, 4);
        memcpy(out, &a, 4);
        memcpy(out + count - 2, &b, 4);
        return;
    }
    if (count == 1) out[0] = in[0];
}

#if defined(__SSE2__)
// The eight pixels of `v` in reverse order.
inline __m128i Reverse8(__m128i v) {
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
}
// The four low pixels of `v` in reverse order.
inline __m128i Reverse4(__m128i v) { return _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3)); }
#endif

// The same right to left: colour j lands at out[-j].
inline void CopyColoursMirrored(uint16_t* out, const uint16_t* in, int count) {
#if defined(__SSE2__)
    if (count >= 8) {
        int j = 0;
        for (; j + 8 <= count; j += 8)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out - j - 7),
                             Reverse8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j))));
        if (j < count)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out - (count - 1)),
                             Reverse8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + count - 8))));
        return;
    }
    if (count >= 4) {
        const __m128i a = Reverse4(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)));
        const __m128i b = Reverse4(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + count - 4)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out - 3), a);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out - (count - 1)), b);
        return;
    }
#endif
    for (int j = 0; j < count; ++j) out[-j] = in[j];
}

// Blackens every second pixel of [p, p + k): on even rows from the first pixel on a 4-byte
// boundary, on odd rows from the first one off it.
inline void ShadowRun(uint16_t* p, int k, bool oddRow) {
    if (k > 1) {
        const bool aligned = (reinterpret_cast<uintptr_t>(p) & 3) == 0;
        if (aligned == oddRow) {
            ++p;
            --k;
        }
    }
    while (k > 0) {
        *p = 0;
        p += 2;
        k -= 2;
    }
}

// The state of one draw's walk over its run list.
struct RunWalk {
    const RunColours::Run* first = nullptr;
    const RunColours::Run* last = nullptr;
    const uint16_t* colours = nullptr;
    uint16_t* pixels = nullptr;
    ptrdiff_t pitch = 0;
    int64_t sx = 0, sy = 0, width = 0;
    int64_t clipTop = 0, clipBottom = 0;
    int64_t colLo = 0, colHi = 0;
    bool mirrored = false, outlineOnly = false, outline = false, shadows = false;
    uint16_t outlineColour = 0;
};

struct PlainOps {
    static void Copy(uint16_t* out, const uint16_t* in, int count) { CopyColours(out, in, count); }
    static void CopyMirrored(uint16_t* out, const uint16_t* in, int count) { CopyColoursMirrored(out, in, count); }
    static void Shadow(uint16_t* p, int k, bool oddRow) { ShadowRun(p, k, oddRow); }
};

void WalkRunsPlain(const RunWalk& w) {
    using Ops = PlainOps;
#include "sprites/SpriteRleWalk.inl"
}

#if defined(QYX_HAS_WIDE_BLITS)
#define QYX_AVX512_TARGET QYX_WIDE_BLIT_TARGET
// With AVX-512 every run is one or two masked loads and stores, whatever its length: no branch
// on the length to mispredict.
struct Avx512Ops {
    QYX_AVX512_TARGET __attribute__((always_inline)) static inline void Copy(uint16_t* out, const uint16_t* in,
                                                                             int count) {
        for (; count > 32; count -= 32, in += 32, out += 32) _mm512_storeu_si512(out, _mm512_loadu_si512(in));
        const __mmask32 m = _bzhi_u32(~0u, unsigned(count));
        _mm512_mask_storeu_epi16(out, m, _mm512_maskz_loadu_epi16(m, in));
    }
    QYX_AVX512_TARGET __attribute__((always_inline)) static inline void CopyMirrored(uint16_t* out, const uint16_t* in,
                                                                                     int count) {
        const __m512i reverse = _mm512_set_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                                 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        // Lane i of a reversed block of 32 holds in[31 - i]; stored at out - 31, in[j] lands at out[-j].
        for (; count > 32; count -= 32, in += 32, out -= 32)
            _mm512_storeu_si512(out - 31, _mm512_permutexvar_epi16(reverse, _mm512_loadu_si512(in)));
        const __mmask32 load = _bzhi_u32(~0u, unsigned(count));
        const __mmask32 store = __mmask32(~0u << (32 - count));
        _mm512_mask_storeu_epi16(out - 31, store,
                                 _mm512_permutexvar_epi16(reverse, _mm512_maskz_loadu_epi16(load, in)));
    }
    QYX_AVX512_TARGET __attribute__((always_inline)) static inline void Shadow(uint16_t* p, int k, bool oddRow) {
        // Lane i lies on a 4-byte boundary when the first pixel does and i is even; a lone pixel
        // is blackened whatever its place.
        const bool aligned = (reinterpret_cast<uintptr_t>(p) & 3) == 0;
        const uint32_t pattern = k == 1 ? 1u : (aligned == oddRow ? 0xAAAAAAAAu : 0x55555555u);
        const __m512i zero = _mm512_setzero_si512();
        for (; k > 32; k -= 32, p += 32) _mm512_mask_storeu_epi16(p, __mmask32(pattern), zero);
        _mm512_mask_storeu_epi16(p, __mmask32(pattern & _bzhi_u32(~0u, unsigned(k))), zero);
    }
};

QYX_AVX512_TARGET void WalkRunsAvx512(const RunWalk& w) {
    using Ops = Avx512Ops;
#include "sprites/SpriteRleWalk.inl"
}

// A whole sprite inside the clip, without outlines: 32 pixels a step from the sprite's image,
// the drawn and the shadow pixels chosen by lane masks.
QYX_AVX512_TARGET void DrawRleImageAvx512(const RunColours& rc, uint16_t* pixels, ptrdiff_t pitch, int64_t sx,
                                          int64_t sy, int H, bool mirrored, bool shadows) {
    const uint32_t S = rc.imageStride, words = S / 32;
    const uint16_t* image = mirrored ? rc.mirroredImage.data() : rc.image.data();
    const uint32_t* draw = mirrored ? rc.mirroredDrawBits.data() : rc.drawBits.data();
    for (int y = 0; y < H; ++y) {
        const int64_t ty = sy + y;
        uint16_t* out = pixels + ptrdiff_t(ty) * pitch + sx;
        // The shadow pixels of a row are those on a 4-byte boundary on even rows and the others on
        // odd rows: column c is blackened when its parity equals the row's phase.
        const int phase = int(((reinterpret_cast<uintptr_t>(out) >> 1) + uint64_t(ty)) & 1);
        const uint32_t* shadow = shadows ? rc.shadowBits[phase].data() + size_t(y) * words : nullptr;
        const uint16_t* in = image + size_t(y) * S;
        const uint32_t* bits = draw + size_t(y) * words;
        // The image is 0 wherever no pixel is drawn, shadow pixels included.
        for (uint32_t k = 0; k < words; ++k)
            _mm512_mask_storeu_epi16(out + 32 * k, __mmask32(bits[k] | (shadow ? shadow[k] : 0)),
                                     _mm512_loadu_si512(in + 32 * k));
    }
}

#endif

#if defined(QYX_HAS_WIDE_BLITS)
// The same with AVX2: 16 pixels a step, the masks widened from their bits to lanes; the columns
// past the last whole step one at a time.
// Sixteen bits widened to sixteen lanes of all ones or zeros.
QYX_AVX2_BLIT_TARGET __attribute__((always_inline)) inline __m256i Lanes16(uint32_t bits16, __m256i laneBit) {
    return _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(short(bits16)), laneBit), laneBit);
}

QYX_AVX2_BLIT_TARGET void DrawRleImageAvx2(const RunColours& rc, uint16_t* pixels, ptrdiff_t pitch, int64_t sx,
                                           int64_t sy, int W, int H, bool mirrored, bool shadows) {
    const uint32_t S = rc.imageStride, words = S / 32;
    const uint16_t* image = mirrored ? rc.mirroredImage.data() : rc.image.data();
    const uint32_t* draw = mirrored ? rc.mirroredDrawBits.data() : rc.drawBits.data();
    const __m256i laneBit =
        _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, short(0x8000));
    const int steps = W / 16;
    for (int y = 0; y < H; ++y) {
        const int64_t ty = sy + y;
        uint16_t* out = pixels + ptrdiff_t(ty) * pitch + sx;
        const int phase = int(((reinterpret_cast<uintptr_t>(out) >> 1) + uint64_t(ty)) & 1);
        const uint32_t* shadow = shadows ? rc.shadowBits[phase].data() + size_t(y) * words : nullptr;
        const uint16_t* in = image + size_t(y) * S;
        const uint32_t* bits = draw + size_t(y) * words;
        for (int k = 0; k < steps; ++k) {
            // The image is 0 wherever no pixel is drawn, shadow pixels included: the lanes written
            // are cleared in the target and the image's pixels put in.
            const int shift = 16 * (k & 1);
            const uint32_t written = (bits[k >> 1] | (shadow ? shadow[k >> 1] : 0)) >> shift;
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * k));
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 16 * k));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * k),
                                _mm256_or_si256(_mm256_andnot_si256(Lanes16(written & 0xFFFF, laneBit), d), v));
        }
        for (int c = 16 * steps; c < W; ++c) {
            const uint32_t bit = 1u << (c % 32);
            if (bits[c / 32] & bit) out[c] = in[c];
            if (shadow && (shadow[c / 32] & bit)) out[c] = 0;
        }
    }
}
#endif

void WalkRuns(const RunWalk& w) {
#if defined(QYX_HAS_WIDE_BLITS)
    if (qyx::display::BlitLevelInUse() == qyx::display::BlitLevel::Avx512) return WalkRunsAvx512(w);
#endif
    WalkRunsPlain(w);
}
}  // namespace

RunCodedCache::RunCodedCache() = default;
RunCodedCache::~RunCodedCache() = default;

const uint16_t* RunCodedCache::RunLut(const uint8_t* pal) {
    if (!colours_) colours_ = std::make_unique<RunColours>();
    RunColours& rc = *colours_;
    const IDirectXDraw* d = GetDirectXDraw();
    uint32_t packing = d && d->IsInitialised()
                           ? uint32_t(d->redShift) | uint32_t(d->greenShift) << 5 | uint32_t(d->blueShift) << 10 |
                                 uint32_t(d->redLoss) << 15 | uint32_t(d->greenLoss) << 20 |
                                 uint32_t(d->blueLoss) << 25 | 1u << 30
                           : 0;
    static const uint8_t kNoPalette[768] = {};
    const uint8_t* bytes = pal ? pal : kNoPalette;
    if (!pal) packing |= 1u << 31;
    if (!rc.valid || rc.packing != packing || memcmp(rc.palette, bytes, sizeof rc.palette) != 0) {
        BuildPaletteLut(pal, rc.lut);
        memcpy(rc.palette, bytes, sizeof rc.palette);
        rc.packing = packing;
        rc.valid = true;
        ++rc.lutGeneration;
    }
    return rc.lut;
}

void RunCodedCache::DropRunList() {
    if (!colours_) return;
    colours_->runsOf = nullptr;
    colours_->runs.clear();
    colours_->runs.shrink_to_fit();
    colours_->colours.clear();
    colours_->colours.shrink_to_fit();
    colours_->imageTried = false;
    colours_->imageStride = 0;
    for (auto* v : {&colours_->image, &colours_->mirroredImage}) std::vector<uint16_t>().swap(*v);
    for (auto* v :
         {&colours_->drawBits, &colours_->mirroredDrawBits, &colours_->shadowBits[0], &colours_->shadowBits[1]})
        std::vector<uint32_t>().swap(*v);
}

bool RunCodedCache::RunImage(const V2SpriteRecord& record, bool mirrored) {
    RunColours& rc = *colours_;
    if (!rc.imageTried || rc.imageGeneration != rc.coloursGeneration) BuildRunImage(record);
    if (!rc.imageStride) return false;
    if (mirrored && rc.mirroredImage.empty()) {
        // Built on the first mirrored draw: most sprites are never drawn mirrored.
        const int W = record.width, H = record.height;
        const uint32_t S = rc.imageStride, words = S / 32;
        rc.mirroredImage.assign(size_t(S) * H, 0);
        rc.mirroredDrawBits.assign(size_t(words) * H, 0);
        for (int row = 0; row < H; ++row)
            for (int c = 0; c < W; ++c) {
                const size_t at = size_t(row) * words;
                if (!(rc.drawBits[at + uint32_t(c) / 32] & (1u << (c % 32)))) continue;
                const int m = W - 1 - c;
                rc.mirroredImage[size_t(row) * S + m] = rc.image[size_t(row) * S + c];
                rc.mirroredDrawBits[at + uint32_t(m) / 32] |= 1u << (m % 32);
            }
    }
    return true;
}

void RunCodedCache::BuildRunImage(const V2SpriteRecord& record) {
    RunColours& rc = *colours_;
    rc.imageTried = true;
    rc.imageGeneration = rc.coloursGeneration;
    rc.imageStride = 0;
    const int W = record.width, H = record.height;
    const uint32_t S = (uint32_t(W) + 31u) & ~31u, words = S / 32;
    // Runs that overlap on a row would need the order of their writes kept: those sprites keep
    // the run walk.
    int previousRow = -1, previousEnd = 0;
    for (const RunColours::Run& r : rc.runs) {
        if (r.start >= W) continue;
        if (r.row == previousRow && r.start < previousEnd) return;
        previousRow = r.row;
        previousEnd = std::min<int>(r.start + r.count, W);
    }
    rc.image.assign(size_t(S) * H, 0);
    std::vector<uint16_t>().swap(rc.mirroredImage);
    std::vector<uint32_t>().swap(rc.mirroredDrawBits);
    for (auto* v : {&rc.drawBits, &rc.shadowBits[0], &rc.shadowBits[1]}) v->assign(size_t(words) * H, 0);
    auto set = [&](std::vector<uint32_t>& bits, int row, int column) {
        bits[size_t(row) * words + uint32_t(column) / 32] |= 1u << (column % 32);
    };
    for (const RunColours::Run& r : rc.runs) {
        if (r.start >= W) continue;
        const int end = std::min<int>(r.start + r.count, W), count = end - r.start;
        for (int c = r.start; c < end; ++c) {
            if (r.kind == 0) {
                const uint16_t colour = rc.colours[r.colour + uint32_t(c - r.start)];
                rc.image[size_t(r.row) * S + c] = colour;
                set(rc.drawBits, r.row, c);
            } else if (count == 1) {
                // A lone shadow pixel is blackened whatever its place.
                set(rc.shadowBits[0], r.row, c);
                set(rc.shadowBits[1], r.row, c);
            } else {
                // Column c is blackened in the phase of its own parity (see the image drawers).
                set(rc.shadowBits[c & 1], r.row, c);
            }
        }
    }
    rc.imageStride = S;
}

const RunColours& RunCodedCache::RunList(const V2SpriteRecord& record, const uint8_t* pal) {
    const uint16_t* lut = RunLut(pal);
    RunColours& rc = *colours_;
    const uint8_t* code = record.data;
    const size_t length = record.dataSize;
    const int H = record.height;
    if (rc.runsOf != &record || rc.runsCode != code || rc.runsLength != length || rc.runsWidth != record.width ||
        rc.runsHeight != record.height) {
        // The walk of the drawers over the code, kept for the runs that can draw something: pixel
        // and shadow runs with a start of 0 or more and at least one pixel.
        rc.runs.clear();
        size_t pixelCount = 0;
        size_t pos = 0;
        int row = 0;
        while (row < H && pos < length) {
            if (length - pos < 5) break;
            const int start = int(int16_t(uint16_t(code[pos] | code[pos + 1] << 8)));
            const int n = 4 * code[pos + 2] + code[pos + 3];
            const uint8_t kind = code[pos + 4];
            pos += 5;
            const size_t pixelsAt = pos;
            if (kind == 0) {
                if (length - pos < size_t(n)) break;
                pos += size_t(n);
            }
            if (start >= 0 && n > 0 && (kind == 0 || kind == 1)) {
                rc.runs.push_back(RunColours::Run{uint32_t(pixelsAt), uint32_t(kind == 0 ? pixelCount : 0),
                                                  uint16_t(row), uint16_t(start), uint16_t(n), kind});
                if (kind == 0) pixelCount += size_t(n);
            }
            if (pos >= length) break;
            const uint8_t control = code[pos];
            if (control == 0) break;
            if (control == 1) {
                ++pos;
            } else if (control == 2) {
                ++pos;
                ++row;
            }
        }
        rc.runs.shrink_to_fit();
        rc.colours.assign(pixelCount, 0);
        rc.colours.shrink_to_fit();
        rc.runsOf = &record;
        rc.runsCode = code;
        rc.runsLength = uint32_t(length);
        rc.runsWidth = record.width;
        rc.runsHeight = record.height;
        rc.coloursGeneration = rc.lutGeneration - 1;
        rc.imageTried = false;
    }
    if (rc.coloursGeneration != rc.lutGeneration) {
        for (const RunColours::Run& r : rc.runs) {
            if (r.kind != 0) continue;
            const uint8_t* in = code + r.code;
            uint16_t* out = rc.colours.data() + r.colour;
            for (int j = 0; j < r.count; ++j) out[j] = lut[in[j]];
        }
        rc.coloursGeneration = rc.lutGeneration;
    }
    return rc;
}

HRESULT DrawRunCoded(RunCodedCache& cache, const V2SpriteRecord& record, const uint8_t* palette, int32_t x, int32_t y,
                     const SpriteDrawParams& params, bool mirrored) {
    const uint8_t* code = record.data;
    const size_t length = record.dataSize;
    if (!code || length == 0) return 0;
    DDrawSurface* target = params.target;
    if (!target) {
        IDirectXDraw* d = GetDirectXDraw();
        target = d ? d->GetBackBuffer() : nullptr;
    }
    if (!target) return 0;
    const RECT* wrap = params.wrapRect;
    if (wrap && (wrap->right <= 0 || wrap->bottom <= 0)) return E_INVALIDARG;

    const int W = record.width, H = record.height;
    int64_t px = x, py = y;
    if (!(params.flags & DrawRawPosition)) {
        px += mirrored ? record.mirroredOffsetX : record.offsetX;
        py += mirrored ? record.mirroredOffsetY : record.offsetY;
    }
    if (px < INT32_MIN / 2 || px > INT32_MAX / 2 || py < INT32_MIN / 2 || py > INT32_MAX / 2) return 0;
    const LONG sx = LONG(px), sy = LONG(py);

    if (wrap) {
        RECT dest{sx, sy, sx + W, sy + H}, src{0, 0, W, H};
        if (params.clipRect && !spritegeom::ClipPlacement(dest, src, *params.clipRect)) return 0;
        spritegeom::NormaliseWrap(dest, *wrap);
        RECT dp[4], sp[4];
        spritegeom::SplitWrap(dest, src, *wrap, dp, sp);
        for (int i = 0; i < 4; ++i) {
            if (spritegeom::IsEmpty(dp[i])) continue;
            SpriteDrawParams piece;
            piece.clipRect = &dp[i];
            piece.target = target;
            piece.flags = DrawRawPosition;
            DrawRunCoded(cache, record, palette, dp[i].left - sp[i].left, dp[i].top - sp[i].top, piece, mirrored);
        }
        return 0;
    }

    // What may be touched: the clipping rectangle within the target.
    const int tw = target->GetWidth(), th = target->GetHeight();
    RECT clip{0, 0, tw, th};
    if (params.clipRect) {
        const RECT& c = *params.clipRect;
        if (!mirrored) {
            if (sx > c.right || sy > c.bottom || int64_t(sx) + W < c.left || int64_t(sy) + H < c.top) return 0;
        } else {
            if (sx > c.right || sy > c.bottom || int64_t(sx) + W <= c.left || int64_t(sy) + H < c.top) return 0;
        }
        clip = spritegeom::Intersect(clip, c);
    }
    if (spritegeom::IsEmpty(clip)) return 0;
    // Visible source columns [colLo, colHi) and rows.
    int64_t colLo, colHi;
    if (!mirrored) {
        colLo = std::max<int64_t>(0, int64_t(clip.left) - sx);
        colHi = std::min<int64_t>(W, int64_t(clip.right) - sx);
    } else {
        colLo = std::max<int64_t>(0, int64_t(sx) + W - clip.right);
        colHi = std::min<int64_t>(W, int64_t(sx) + W - clip.left);
    }
    if (colLo >= colHi || int64_t(sy) >= clip.bottom || int64_t(sy) + H <= clip.top) return 0;

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT hr = target->Lock(nullptr, &desc, DDLOCK_WAIT | kLockNotesWrites, nullptr);
    for (int attempt = 0; hr == DDERR_SURFACELOST && attempt < 7; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!Global::GetInstance().hasFocus.load()) break;
        target->Restore();
        target->Unlock(nullptr);
        hr = target->Lock(nullptr, &desc, DDLOCK_WAIT | kLockNotesWrites, nullptr);
    }
    if (hr != DD_OK || !desc.lpSurface || desc.lPitch == 0) {
        target->Unlock(nullptr);
        return -1;
    }
    // The sprite's box within the clip, with a pixel around it for the outline.
    NoteDrawnBox(target, int64_t(sx) - 1, int64_t(sy) - 1, int64_t(sx) + W + 1, int64_t(sy) + H + 1, clip);
    auto* pixels = static_cast<uint16_t*>(desc.lpSurface);
    const ptrdiff_t pitch = desc.lPitch / 2;

    const uint8_t* pal = palette ? palette : ActiveSpritePalettes().GetDefaultPalette();
    const RunColours& list = cache.RunList(record, pal);

    const uint32_t flags = params.flags;
#if defined(QYX_HAS_WIDE_BLITS)
    // The common draw, the whole sprite visible and no outline, goes through the sprite's image.
    const qyx::display::BlitLevel level = qyx::display::BlitLevelInUse();
    if (!(flags & (DrawOutline | DrawOutlineOnly)) && colLo == 0 && colHi == W && sy >= clip.top &&
        int64_t(sy) + H <= clip.bottom && level != qyx::display::BlitLevel::Sse2 && cache.RunImage(record, mirrored)) {
        const bool shadows = !mirrored && !PlainSpriteDraw();
        if (level == qyx::display::BlitLevel::Avx512)
            DrawRleImageAvx512(list, pixels, pitch, sx, sy, H, mirrored, shadows);
        else
            DrawRleImageAvx2(list, pixels, pitch, sx, sy, W, H, mirrored, shadows);
        target->Unlock(nullptr);
        return 0;
    }
#endif
    RunWalk w;
    w.first = list.runs.data();
    w.last = list.runs.data() + list.runs.size();
    w.colours = list.colours.data();
    w.pixels = pixels;
    w.pitch = pitch;
    w.sx = sx;
    w.sy = sy;
    w.width = W;
    w.clipTop = clip.top;
    w.clipBottom = clip.bottom;
    w.colLo = colLo;
    w.colHi = colHi;
    w.mirrored = mirrored;
    w.outlineOnly = flags & DrawOutlineOnly;
    w.outline = flags & DrawOutline;
    w.outlineColour = uint16_t(params.outlineColor);
    w.shadows = !mirrored && !w.outlineOnly && !PlainSpriteDraw();
    WalkRuns(w);
    target->Unlock(nullptr);
    return 0;
}

// The file's own macros end with it: its unity batch-mates compile after it.
#undef QYX_AVX512_TARGET
