// Blend routines over locked surfaces: the effects of the sprite draw types, each run from a
// rectangle of a sprite's surface onto a target surface, and the mask bytes some of them read.
#pragma once
#include <cstdint>

#include "display/DDraw.h"
#include "sprites/SpriteDrawParams.h"

struct V2SpriteRecord;

// Mask bytes with their row length, bounded by their size.
struct SpriteMaskView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    int rowLength = 0;
    // True when rows top..top+h-1, columns left..left+w-1 lie inside the data.
    bool Covers(int left, int top, int w, int h) const;
    // The bytes of a mask sprite's record; none without a record or its data.
    static SpriteMaskView Of(const V2SpriteRecord* mask);
};

// The routines lock both surfaces (depth other than 16: nothing). dx, dy: where the source
// rectangle's top-left lands on the destination; rectangles are cut to both surfaces.
HRESULT BlendLevel(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t level,
                   uint16_t key, int depth);
HRESULT BlendMaskOpacity(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                         int depth, const SpriteMaskView& mask);
HRESULT BlendBright(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key, int depth,
                    int distance, bool plain);
HRESULT BlendMaskHalf(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                      int depth, const SpriteMaskView* mask, unsigned constant);
HRESULT BlendMaskAt(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key, int depth,
                    const SpriteMaskView& mask, int maskX, int maskY);
HRESULT BlendMaskRows(DDrawSurface* src, DDrawSurface* dst, const RECT* srcRect, const RECT* dstRect,
                      const SpriteMaskView& mask, bool mirrored);
HRESULT BlendMaskOutlined(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                          const SpriteMaskView& mask, uint16_t outline, bool mirrored);
HRESULT BlendMaskKeepGreen(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, int depth,
                           const SpriteMaskView& mask, bool mirrored);

// The mask blend of `height` rows of `width` pixels: source rows from (x, y) of `src` (pitch in
// bytes), mask rows from (x, y) of `mask` (maskPitch bytes a row), destination rows from `dst`.
void BlendRowsWithMask(const uint16_t* src, uint16_t* dst, const uint8_t* mask, int x, int y, int width, int height,
                       int srcPitch, int dstPitch, int maskPitch);
// Opaque pixels of the source rectangle copied to (dx, dy), a one-pixel outline in the block's
// outlineColor around them. The descriptions are those of locked surfaces; the rectangle is cut
// to both.
void CopyWithOutline(const DDSURFACEDESC2& src, const RECT& srcRect, const DDSURFACEDESC2& dst, int dx, int dy,
                     uint16_t key, const SpriteDrawParams& params);
