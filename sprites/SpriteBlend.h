// Pixel arithmetic of the sprite effects on RGB565 rows: level blends, lightening, edge glow, mask
// alpha and outlines. Every routine works on pixel pointers with pitches counted in pixels and
// touches exactly the pixels it is given; callers bound their rectangles to the surfaces.
//
// The hot row routines come in a plain scalar form and an SSE2 form that gives the same pixels;
// the unsuffixed name picks the fastest form the build offers.
#pragma once
#include <cstddef>
#include <cstdint>

class IDirectXDraw;

namespace spriteblend {

// 8-bit forms of the 5- and 6-bit channels: floor(c x 255 / 31) and floor(c x 255 / 63).
extern const uint8_t kExpand5[32];
extern const uint8_t kExpand6[64];

inline uint8_t Red8(uint16_t p) { return kExpand5[p >> 11]; }
inline uint8_t Green8(uint16_t p) { return kExpand6[(p >> 5) & 63]; }
inline uint8_t Blue8(uint16_t p) { return kExpand5[p & 31]; }
inline uint16_t Pack8(unsigned r, unsigned g, unsigned b) {
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Fills the display object's eight colour tables (each channel to 8 bits by its mask and from 8
// bits by its loss, the inverse levels and the level fractions). Run once at start-up before
// world drawing.
void FillColourTables(IDirectXDraw& display);

// Level blend of one row, L in 0..256. An odd width blends its first pixel alone as
// d + floor(L(s - d) / 256); the rest goes in pairs as d + floor(L(s - d + 64) / 256) - L / 4 per
// channel, kept to the channel's width. Source pixels equal to `key` leave their destination.
void BlendLevelRowScalar(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key);
void BlendLevelRowSse2(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key);
void BlendLevelRow(const uint16_t* s, uint16_t* d, int width, unsigned level, uint16_t key);

// Mask blend of one row without colour key: each channel s + ((m(d - s) + k) >> 8), k = 31 for red
// and blue and 63 for green (0 gives the source, 255 the destination).
void MaskRowScalar(const uint16_t* s, uint16_t* d, const uint8_t* m, int width);
void MaskRowSse2(const uint16_t* s, uint16_t* d, const uint8_t* m, int width);
void MaskRow(const uint16_t* s, uint16_t* d, const uint8_t* m, int width);

// True when (x, y) lies within 2 pixels of the border, or a pixel of the (2c + 1)-square around it
// off its middle row and middle column has colour k. Rows are `pitch` pixels apart; pixels outside
// the width x height area are not looked at.
bool HasNearbyColor(const uint16_t* pixels, int width, int height, int pitch, int x, int y, uint16_t colour,
                    int distance);

// Rows of `width` pixels: the source rows start at `s`, the destination rows at `d`.
struct Rows {
    const uint16_t* s;
    int sPitch;
    uint16_t* d;
    int dPitch;
    int width;
    int height;
};

// Per-pixel maximum (distance < 1) or edge glow; (sx, sy) is the source position of the first
// pixel within a source area of srcW x srcH pixels whose first pixel is `srcBase`.
void BlendBrightRows(const Rows& r, uint16_t key, int distance, bool plain, const uint16_t* srcBase, int srcW, int srcH,
                     int sx, int sy);
// Blend with the weight of the background per pixel: m[r x mPitch + c] (or `constant` without
// mask): floor((D a + S (255 - a)) / 255) in 8-bit channels.
void BlendMaskWeightRows(const Rows& r, uint16_t key, const uint8_t* m, ptrdiff_t mPitch, unsigned constant);
// Blend with the mask as the sprite's opacity: d + floor(m (s - d) / 256) per channel.
void BlendOpacityRows(const Rows& r, uint16_t key, const uint8_t* m, ptrdiff_t mPitch);
// Mask blend with an outline drawn where the mask changes from opaque to transparent along a row.
void BlendMaskOutlinedRows(const Rows& r, const uint8_t* m, ptrdiff_t mPitch, uint16_t outline);
// Mask blend that leaves pure green (0x07E0) background pixels under partial weights.
void BlendMaskKeepGreenRows(const Rows& r, const uint8_t* m, ptrdiff_t mPitch);
// Opaque pixels copied, transparent and border pixels next to an opaque one painted `outline`.
void CopyWithOutlineRows(const Rows& r, uint16_t key, uint16_t outline);

}  // namespace spriteblend
