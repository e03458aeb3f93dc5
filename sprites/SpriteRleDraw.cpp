// Drawing of run-coded sprites straight from their run code into the locked target: palette
// conversion per pixel, checkerboard shadows, clipping run by run, mirroring and outlines.
//
// Run code: runs of {u16 start, u8 high, u8 low, u8 kind, [4 x high + low pixel bytes when kind is
// 0], u8 control}; kind 1 is a shadow run, other non-zero kinds have no pixels and draw nothing.
// Control 0 ends the sprite, 1 and 2 are consumed (2 moves to the next row), any other value is
// not consumed and belongs to the next run on the same row. Every read is bounded by the data's
// length; the sprite also ends after its last row.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SpriteGeometry.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
void BuildRunLut(const uint8_t* palette, uint16_t lut[256]) {
    const IDirectXDraw* d = GetDirectXDraw();
    const bool packed = d && d->IsInitialised();
    for (unsigned i = 0; i < 256; ++i) {
        const uint8_t r = palette ? palette[3 * i] : uint8_t(i), g = palette ? palette[3 * i + 1] : uint8_t(i),
                      b = palette ? palette[3 * i + 2] : uint8_t(i);
        lut[i] = packed ? d->PackColor(r, g, b) : spriteblend::Pack8(r, g, b);
    }
}

#if defined(__SSE2__)
// The colours of the eight indexes in the bytes of `b`, lowest byte in lane `first`, each next one
// a lane further in direction `step` (+1 or -1).
template <int First, int Step>
inline __m128i Colours8(uint64_t b, const uint16_t* lut) {
    __m128i v = _mm_cvtsi32_si128(lut[b & 0xFF]);
    if constexpr (First != 0) v = _mm_slli_si128(v, 2 * First);
    v = _mm_insert_epi16(v, lut[(b >> 8) & 0xFF], First + Step);
    v = _mm_insert_epi16(v, lut[(b >> 16) & 0xFF], First + 2 * Step);
    v = _mm_insert_epi16(v, lut[(b >> 24) & 0xFF], First + 3 * Step);
    v = _mm_insert_epi16(v, lut[(b >> 32) & 0xFF], First + 4 * Step);
    v = _mm_insert_epi16(v, lut[(b >> 40) & 0xFF], First + 5 * Step);
    v = _mm_insert_epi16(v, lut[(b >> 48) & 0xFF], First + 6 * Step);
    v = _mm_insert_epi16(v, lut[b >> 56], First + 7 * Step);
    return v;
}
#endif

// Palette colours of `count` run pixels, left to right from `out`.
inline void CopyRun(uint16_t* out, const uint8_t* in, int count, const uint16_t* lut) {
    int j = 0;
#if defined(__SSE2__)
    for (; j + 8 <= count; j += 8) {
        uint64_t b;
        memcpy(&b, in + j, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), Colours8<0, 1>(b, lut));
    }
#endif
    for (; j + 4 <= count; j += 4) {
        const uint64_t v = uint64_t(lut[in[j]]) | uint64_t(lut[in[j + 1]]) << 16 | uint64_t(lut[in[j + 2]]) << 32 |
                           uint64_t(lut[in[j + 3]]) << 48;
        memcpy(out + j, &v, 8);
    }
    for (; j < count; ++j) out[j] = lut[in[j]];
}
// The same right to left: run pixel j lands at out[-j].
inline void CopyRunMirrored(uint16_t* out, const uint8_t* in, int count, const uint16_t* lut) {
    int j = 0;
#if defined(__SSE2__)
    for (; j + 8 <= count; j += 8) {
        uint64_t b;
        memcpy(&b, in + j, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out - j - 7), Colours8<7, -1>(b, lut));
    }
#endif
    for (; j + 4 <= count; j += 4) {
        const uint64_t v = uint64_t(lut[in[j + 3]]) | uint64_t(lut[in[j + 2]]) << 16 | uint64_t(lut[in[j + 1]]) << 32 |
                           uint64_t(lut[in[j]]) << 48;
        memcpy(out - j - 3, &v, 8);
    }
    for (; j < count; ++j) out[-j] = lut[in[j]];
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
}  // namespace

const uint16_t* CV2Sprite::RunLut(const uint8_t* pal) {
    if (!runColours) runColours = new RunColours();
    RunColours& rc = *runColours;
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
        BuildRunLut(pal, rc.lut);
        memcpy(rc.palette, bytes, sizeof rc.palette);
        rc.packing = packing;
        rc.valid = true;
    }
    return rc.lut;
}

HRESULT CV2Sprite::DrawRle(int32_t x, int32_t y, const SpriteDrawParams* params) {
    return DrawRleImpl(x, y, params, false);
}
HRESULT CV2Sprite::DrawRleMirrored(int32_t x, int32_t y, const SpriteDrawParams* params) {
    return DrawRleImpl(x, y, params, true);
}

HRESULT CV2Sprite::DrawRleImpl(int32_t x, int32_t y, const SpriteDrawParams* params, bool mirrored) {
    if (!record || !params) return E_POINTER;
    const uint8_t* code = record->data;
    const size_t length = record->dataSize;
    if (!code || length == 0) return 0;
    DDrawSurface* target = params->target;
    if (!target) {
        IDirectXDraw* d = GetDirectXDraw();
        target = d ? d->GetBackBuffer() : nullptr;
    }
    if (!target) return 0;
    const RECT* wrap = params->wrapRect;
    if (wrap && (wrap->right <= 0 || wrap->bottom <= 0)) return E_INVALIDARG;

    const int W = record->width, H = record->height;
    int64_t px = x, py = y;
    if (!(params->flags & DrawRawPosition)) {
        px += mirrored ? record->mirroredOffsetX : record->offsetX;
        py += mirrored ? record->mirroredOffsetY : record->offsetY;
    }
    if (px < INT32_MIN / 2 || px > INT32_MAX / 2 || py < INT32_MIN / 2 || py > INT32_MAX / 2) return 0;
    const LONG sx = LONG(px), sy = LONG(py);

    if (wrap) {
        RECT dest{sx, sy, sx + W, sy + H}, src{0, 0, W, H};
        if (params->clipRect && !spritegeom::ClipPlacement(dest, src, *params->clipRect)) return 0;
        spritegeom::NormaliseWrap(dest, *wrap);
        RECT dp[4], sp[4];
        spritegeom::SplitWrap(dest, src, *wrap, dp, sp);
        for (int i = 0; i < 4; ++i) {
            if (spritegeom::IsEmpty(dp[i])) continue;
            SpriteDrawParams piece;
            piece.clipRect = &dp[i];
            piece.target = target;
            piece.flags = DrawRawPosition;
            DrawRleImpl(dp[i].left - sp[i].left, dp[i].top - sp[i].top, &piece, mirrored);
        }
        return 0;
    }

    // What may be touched: the clipping rectangle within the target.
    const int tw = target->GetWidth(), th = target->GetHeight();
    RECT clip{0, 0, tw, th};
    if (params->clipRect) {
        const RECT& c = *params->clipRect;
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
    HRESULT hr = target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    for (int attempt = 0; hr == DDERR_SURFACELOST && attempt < 7; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!Global::GetInstance().hasFocus.load()) break;
        target->Restore();
        target->Unlock(nullptr);
        hr = target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    }
    if (hr != DD_OK || !desc.lpSurface || desc.lPitch == 0) {
        target->Unlock(nullptr);
        return -1;
    }
    auto* pixels = static_cast<uint16_t*>(desc.lpSurface);
    const ptrdiff_t pitch = desc.lPitch / 2;

    const uint8_t* pal = palette ? palette : ActiveSpritePalettes().GetDefaultPalette();
    const uint16_t* lut = RunLut(pal);

    const uint32_t flags = params->flags;
    const bool outlineOnly = flags & DrawOutlineOnly;
    const bool outline = flags & DrawOutline;
    const uint16_t outlineColour = uint16_t(params->outlineColor);
    const bool shadows = !mirrored && !outlineOnly && !g_boPlainSpriteDraw;

    size_t pos = 0;
    int row = 0;
    while (row < H && pos < length) {
        const int64_t ty = int64_t(sy) + row;
        if (ty >= clip.bottom) break;
        if (length - pos < 5) break;
        const int start = int(int16_t(uint16_t(code[pos] | code[pos + 1] << 8)));
        const int n = 4 * code[pos + 2] + code[pos + 3];
        const uint8_t kind = code[pos + 4];
        pos += 5;
        const uint8_t* runPixels = code + pos;
        if (kind == 0) {
            if (length - pos < size_t(n)) break;
            pos += size_t(n);
        }
        if (ty >= clip.top && start >= 0 && (kind == 0 || kind == 1)) {
            const int64_t lo = std::max<int64_t>(start, colLo);
            const int64_t hi = std::min<int64_t>(int64_t(start) + n, colHi);
            if (lo < hi) {
                const bool cutRight = int64_t(start) + n > colHi;  // the run reaches past the column limit
                const bool cutLeft = start < colLo;
                uint16_t* rowPtr = pixels + ptrdiff_t(ty) * pitch;
                const int count = int(hi - lo);
                if (!mirrored) {
                    uint16_t* out = rowPtr + (sx + lo);
                    if (kind == 1) {
                        if (shadows) ShadowRun(out, count, (ty & 1) != 0);
                    } else {
                        if (!outlineOnly) CopyRun(out, runPixels + (lo - start), count, lut);
                        if (outline) {
                            if (!cutRight) out[0] = outlineColour;
                            out[count - 1] = outlineColour;
                        }
                    }
                } else if (kind == 0) {
                    // Source column c lands on target column sx + W - 1 - c.
                    uint16_t* out = rowPtr + (sx + W - 1 - lo);
                    if (!outlineOnly) CopyRunMirrored(out, runPixels + (lo - start), count, lut);
                    if (outline) {
                        if (!cutRight) out[0] = outlineColour;
                        if (!cutLeft) out[-(count - 1)] = outlineColour;
                    }
                }
            }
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
    target->Unlock(nullptr);
    return 0;
}
