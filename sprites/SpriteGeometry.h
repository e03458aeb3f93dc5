// Placement arithmetic shared by the sprite drawers: clipping a destination rectangle together with
// its source rectangle, and splitting a destination that crosses the edge of a wrap-around world
// into four pieces.
#pragma once
#include <algorithm>
#include <cstdint>

#include "display/DDrawTypes.h"

namespace spritegeom {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Cuts `dest` to `clip` and `src` by the same amounts. False when the destination lies wholly
// outside (a destination that only touches the clip's right or bottom edge stays, empty).
inline bool ClipPlacement(RECT& dest, RECT& src, const RECT& clip) {
    if (dest.left > clip.right) return false;
    if (dest.right > clip.right) {
        src.right -= dest.right - clip.right;
        dest.right = clip.right;
    }
    if (dest.top > clip.bottom) return false;
    if (dest.bottom > clip.bottom) {
        src.bottom -= dest.bottom - clip.bottom;
        dest.bottom = clip.bottom;
    }
    if (dest.right < clip.left) return false;
    if (dest.left < clip.left) {
        src.left += clip.left - dest.left;
        dest.left = clip.left;
    }
    if (dest.bottom < clip.top) return false;
    if (dest.top < clip.top) {
        src.top += clip.top - dest.top;
        dest.top = clip.top;
    }
    return true;
}

// Cuts a destination piece to a surface of w x h pixels, its source alike. False when nothing is
// left.
inline bool CutToSurface(RECT& dest, RECT& src, int w, int h) {
    if (dest.left < 0) {
        src.left -= dest.left;
        dest.left = 0;
    }
    if (dest.top < 0) {
        src.top -= dest.top;
        dest.top = 0;
    }
    if (dest.right > w) {
        src.right -= dest.right - w;
        dest.right = w;
    }
    if (dest.bottom > h) {
        src.bottom -= dest.bottom - h;
        dest.bottom = h;
    }
    return !IsEmpty(dest) && !IsEmpty(src);
}

// Brings the destination into the wrap area: moved left by whole wrap widths while its left edge
// lies at or right of the wrap's right edge, then right while its right edge lies left of the
// wrap's left edge; the same vertically. The wrap area starts at 0 and is wrap.right wide and
// wrap.bottom high (both positive).
inline void NormaliseWrap(RECT& d, const RECT& wrap) {
    auto shift = [](LONG& lo, LONG& hi, int64_t first, int64_t size) {
        int64_t a = lo, b = hi;
        if (a >= size) {
            const int64_t k = (a - size) / size + 1;
            a -= k * size;
            b -= k * size;
        }
        if (b < first) {
            const int64_t k = (first - b - 1) / size + 1;
            a += k * size;
            b += k * size;
        }
        lo = LONG(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
        hi = LONG(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX));
    };
    shift(d.left, d.right, wrap.left, wrap.right);
    shift(d.top, d.bottom, wrap.top, wrap.bottom);
}

// Splits a normalised destination with its source into pieces 0..3 (0 and 1 the first rows,
// 0 and 2 the first columns). Pieces not needed stay empty.
inline void SplitWrap(const RECT& d, const RECT& s, const RECT& wrap, RECT dp[4], RECT sp[4]) {
    for (int i = 0; i < 4; ++i) dp[i] = sp[i] = RECT{0, 0, 0, 0};
    LONG dA0, dA1, sA0, sA1, dB0 = 0, dB1 = 0, sB0 = 0, sB1 = 0;  // columns: A first part, B second
    if (d.left < wrap.left) {
        dA0 = d.left + wrap.right, dA1 = wrap.right, sA0 = s.left, sA1 = s.left - d.left;
        dB0 = wrap.left, dB1 = d.right, sB0 = s.left - d.left, sB1 = s.right;
    } else if (d.right > wrap.right) {
        dA0 = d.left, dA1 = wrap.right, sA0 = s.left, sA1 = s.left + wrap.right - d.left;
        dB0 = wrap.left, dB1 = d.right - wrap.right, sB0 = s.left + wrap.right - d.left, sB1 = s.right;
    } else {
        dA0 = d.left, dA1 = d.right, sA0 = s.left, sA1 = s.right;
    }
    LONG d10, d11, s10, s11, d20 = 0, d21 = 0, s20 = 0, s21 = 0;  // rows: 1 first part, 2 second
    if (d.top < wrap.top) {
        d10 = d.top + wrap.bottom, d11 = wrap.bottom, s10 = s.top, s11 = s.top - d.top;
        d20 = wrap.top, d21 = d.bottom, s20 = s.top - d.top, s21 = s.bottom;
    } else if (d.bottom > wrap.bottom) {
        d10 = d.top, d11 = wrap.bottom, s10 = s.top, s11 = s.top + wrap.bottom - d.top;
        d20 = wrap.top, d21 = d.bottom - wrap.bottom, s20 = s.top + wrap.bottom - d.top, s21 = s.bottom;
    } else {
        d10 = d.top, d11 = d.bottom, s10 = s.top, s11 = s.bottom;
    }
    dp[0] = {dA0, d10, dA1, d11}, sp[0] = {sA0, s10, sA1, s11};
    dp[1] = {dB0, d10, dB1, d11}, sp[1] = {sB0, s10, sB1, s11};
    dp[2] = {dA0, d20, dA1, d21}, sp[2] = {sA0, s20, sA1, s21};
    dp[3] = {dB0, d20, dB1, d21}, sp[3] = {sB0, s20, sB1, s21};
    // A piece must map its source one to one and read only inside the given source.
    for (int i = 0; i < 4; ++i) {
        const bool sane = !IsEmpty(dp[i]) && dp[i].right - dp[i].left == sp[i].right - sp[i].left &&
                          dp[i].bottom - dp[i].top == sp[i].bottom - sp[i].top && sp[i].left >= s.left &&
                          sp[i].right <= s.right && sp[i].top >= s.top && sp[i].bottom <= s.bottom;
        if (!sane) dp[i] = sp[i] = RECT{0, 0, 0, 0};
    }
}

}  // namespace spritegeom
