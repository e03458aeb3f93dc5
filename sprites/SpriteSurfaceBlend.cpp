#include "sprites/SpriteSurfaceBlend.h"

#include <algorithm>

#include "sprites/SpriteBlend.h"
#include "sprites/SpriteGeometry.h"
#include "sprites/SpriteSurfaces.h"
#include "sprites/V2SpriteRecord.h"

namespace {
// A source rectangle cut to the source surface and to a destination area placed at (dx, dy).
// Answers the rows to work on (false: nothing).
bool PlaceRows(const LockedSurface& s, const LockedSurface& d, const RECT* srcRect, int dx, int dy, RECT& sr,
               spriteblend::Rows& rows) {
    if (!s.p || !d.p) return false;
    sr = srcRect ? *srcRect : RECT{0, 0, s.w, s.h};
    RECT dr{dx, dy, LONG(int64_t(dx) + (sr.right - sr.left)), LONG(int64_t(dy) + (sr.bottom - sr.top))};
    // Cut to the source surface, moving the destination alike.
    RECT whole{0, 0, s.w, s.h};
    if (!spritegeom::CutToSurface(sr, dr, whole.right, whole.bottom)) return false;
    if (!spritegeom::CutToSurface(dr, sr, d.w, d.h)) return false;
    rows.s = s.p + ptrdiff_t(sr.top) * s.pitch + sr.left;
    rows.sPitch = s.pitch;
    rows.d = d.p + ptrdiff_t(dr.top) * d.pitch + dr.left;
    rows.dPitch = d.pitch;
    rows.width = sr.right - sr.left;
    rows.height = sr.bottom - sr.top;
    return rows.width > 0 && rows.height > 0;
}

// Locks both surfaces whole, places `srcRect` (the whole source when null; mirrored across the
// source when asked) at (dx, dy) on the target and runs body(source, asked, placed, rows) on the
// rows that land inside both surfaces.
template <class Body>
void WithPlacedRows(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, bool mirrored,
                    Body body) {
    LockedSurface s, d;
    if (LockWholeSurface(src, s, DDLOCK_READONLY) && LockWholeSurface(dst, d, kLockNotesWrites)) {
        RECT asked = srcRect ? *srcRect : RECT{0, 0, s.w, s.h};
        if (mirrored) {
            const LONG o = s.w - asked.right - asked.left;
            asked.left += o, asked.right += o;
        }
        RECT sr;
        spriteblend::Rows rows{};
        if (PlaceRows(s, d, &asked, dx, dy, sr, rows)) {
            // The rows placed, with a pixel around them for an outline.
            const ptrdiff_t at = rows.d - d.p;
            const int64_t top = at / d.pitch, left = at % d.pitch;
            NoteDrawnBox(dst, left - 1, top - 1, left + rows.width + 1, top + rows.height + 1, RECT{0, 0, d.w, d.h});
            body(s, asked, sr, rows);
        }
    }
    UnlockBothSurfaces(s, d);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Masks

bool SpriteMaskView::Covers(int left, int top, int w, int h) const {
    if (!data || rowLength <= 0 || left < 0 || top < 0 || w <= 0 || h <= 0) return false;
    const uint64_t end = uint64_t(top + h - 1) * uint64_t(rowLength) + uint64_t(left) + uint64_t(w);
    return left + w <= rowLength && end <= size;
}

SpriteMaskView SpriteMaskView::Of(const V2SpriteRecord* r) {
    SpriteMaskView v;
    if (!r || !r->data || !r->height) return v;
    v.data = r->data;
    v.size = r->dataSize;
    // Images kept by the database have rows widened to a multiple of 4; an enciphered mask keeps
    // its whole cipher blocks, up to 7 bytes beyond the last row, so the row length is not the
    // size divided by the height. An image too short for widened rows has rows of the width.
    const uint64_t padded = uint64_t(r->PaddedWidth()) * r->height;
    v.rowLength = int(r->dataSize >= padded ? r->PaddedWidth() : r->width);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Blend routines

HRESULT BlendLevel(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t level,
                   uint16_t key, int depth) {
    if (depth != 16) return 0;
    WithPlacedRows(
        src, dst, dx, dy, srcRect, false, [&](const LockedSurface&, const RECT&, const RECT&, const auto& rows) {
            for (int i = 0; i < rows.height; ++i)
                spriteblend::BlendLevelRow(rows.s + ptrdiff_t(i) * rows.sPitch, rows.d + ptrdiff_t(i) * rows.dPitch,
                                           rows.width, std::min<unsigned>(level, 256), key);
        });
    return 0;
}

HRESULT BlendMaskOpacity(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                         int depth, const SpriteMaskView& m) {
    if (depth != 16 || !m.data) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false,
                   [&](const LockedSurface&, const RECT&, const RECT& sr, const auto& rows) {
                       if (m.Covers(sr.left, sr.top, rows.width, rows.height))
                           spriteblend::BlendOpacityRows(rows, key, m.data + ptrdiff_t(sr.top) * m.rowLength + sr.left,
                                                         m.rowLength);
                   });
    return 0;
}

HRESULT BlendBright(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key, int depth,
                    int distance, bool plain) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false,
                   [&](const LockedSurface& s, const RECT&, const RECT& sr, const auto& rows) {
                       spriteblend::BlendBrightRows(rows, key, distance, plain, s.p, s.w, s.h, sr.left, sr.top);
                   });
    return 0;
}

HRESULT BlendMaskHalf(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                      int depth, const SpriteMaskView* mask, unsigned constant) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false,
                   [&](const LockedSurface&, const RECT&, const RECT& sr, const auto& rows) {
                       const bool useMask = mask && mask->Covers(sr.left, sr.top, rows.width, rows.height);
                       spriteblend::BlendMaskWeightRows(
                           rows, key, useMask ? mask->data + ptrdiff_t(sr.top) * mask->rowLength + sr.left : nullptr,
                           useMask ? mask->rowLength : 0, constant);
                   });
    return 0;
}

HRESULT BlendMaskAt(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key, int depth,
                    const SpriteMaskView& mask, int maskX, int maskY) {
    if (depth != 16 || !mask.data) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false,
                   [&](const LockedSurface&, const RECT& asked, const RECT& sr, const auto& rows) {
                       const int mx = maskX + (sr.left - asked.left), my = maskY + (sr.top - asked.top);
                       if (mask.Covers(mx, my, rows.width, rows.height))
                           spriteblend::BlendMaskWeightRows(rows, key, mask.data + ptrdiff_t(my) * mask.rowLength + mx,
                                                            mask.rowLength, 128);
                   });
    return 0;
}

HRESULT BlendMaskRows(DDrawSurface* src, DDrawSurface* dst, const RECT* srcRect, const RECT* dstRect,
                      const SpriteMaskView& mask, bool mirrored) {
    LockedSurface s, d;
    if (!LockWholeSurface(src, s, DDLOCK_READONLY) || !LockWholeSurface(dst, d, kLockNotesWrites) || !s.p || !d.p ||
        !srcRect || !dstRect) {
        UnlockBothSurfaces(s, d);
        return 0;
    }
    RECT sr = *srcRect;
    if (mirrored) {
        const LONG o = s.w - sr.right - sr.left;
        sr.left += o;
        sr.right += o;
    }
    RECT dr{dstRect->left, dstRect->top, dstRect->left + (sr.right - sr.left), dstRect->top + (sr.bottom - sr.top)};
    dr.right = std::min(dr.right, dstRect->right);
    dr.bottom = std::min(dr.bottom, dstRect->bottom);
    sr.right = sr.left + (dr.right - dr.left);
    sr.bottom = sr.top + (dr.bottom - dr.top);
    if (spritegeom::CutToSurface(sr, dr, s.w, s.h) && spritegeom::CutToSurface(dr, sr, d.w, d.h) &&
        mask.Covers(sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top)) {
        dst->NoteWritten(dr);
        BlendRowsWithMask(s.p, d.p + ptrdiff_t(dr.top) * d.pitch + dr.left, mask.data, sr.left, sr.top,
                          sr.right - sr.left, sr.bottom - sr.top, s.pitch * 2, d.pitch * 2, mask.rowLength);
    }
    UnlockBothSurfaces(s, d);
    return 0;
}

HRESULT BlendMaskOutlined(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                          const SpriteMaskView& mask, uint16_t outline, bool mirrored) {
    WithPlacedRows(src, dst, dx, dy, srcRect, mirrored,
                   [&](const LockedSurface&, const RECT&, const RECT& sr, const auto& rows) {
                       if (mask.Covers(sr.left, sr.top, rows.width, rows.height))
                           spriteblend::BlendMaskOutlinedRows(
                               rows, mask.data + ptrdiff_t(sr.top) * mask.rowLength + sr.left, mask.rowLength, outline);
                   });
    return 0;
}

HRESULT BlendMaskKeepGreen(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, int depth,
                           const SpriteMaskView& mask, bool mirrored) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, mirrored,
                   [&](const LockedSurface&, const RECT&, const RECT& sr, const auto& rows) {
                       if (mask.Covers(sr.left, sr.top, rows.width, rows.height))
                           spriteblend::BlendMaskKeepGreenRows(
                               rows, mask.data + ptrdiff_t(sr.top) * mask.rowLength + sr.left, mask.rowLength);
                   });
    return 0;
}

void BlendRowsWithMask(const uint16_t* src, uint16_t* dst, const uint8_t* mask, int x, int y, int width, int height,
                       int srcPitch, int dstPitch, int maskPitch) {
    if (!src || !dst || !mask) return;
    for (int i = 0; i < height; ++i) {
        const auto* s =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(src) + ptrdiff_t(y + i) * srcPitch) + x;
        auto* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(i) * dstPitch);
        spriteblend::MaskRow(s, d, mask + ptrdiff_t(y + i) * maskPitch + x, width);
    }
}

void CopyWithOutline(const DDSURFACEDESC2& src, const RECT& srcRect, const DDSURFACEDESC2& dst, int dx, int dy,
                     uint16_t key, const SpriteDrawParams& params) {
    LockedSurface s, d;
    s.p = static_cast<uint16_t*>(src.lpSurface), s.w = int(src.dwWidth), s.h = int(src.dwHeight);
    s.pitch = int(src.lPitch / 2);
    d.p = static_cast<uint16_t*>(dst.lpSurface), d.w = int(dst.dwWidth), d.h = int(dst.dwHeight);
    d.pitch = int(dst.lPitch / 2);
    RECT sr;
    spriteblend::Rows rows{};
    if (PlaceRows(s, d, &srcRect, dx, dy, sr, rows))
        spriteblend::CopyWithOutlineRows(rows, key, uint16_t(params.outlineColor));
}
