// A sprite that owns its RGB565 surface: an empty surface its owner draws into (text labels,
// composed images) or a raw database sprite converted through the default palette. It draws
// itself clipped, wrapped around a world rectangle, or at half strength when the player's
// object-transparency option is on.
//
// Draw keeps its working rectangles in the object: one thread at a time draws a given sprite.
#pragma once
#include <cstdint>
#include <string>

#include "display/DDraw.h"

class CV2Database;
class CV2PalManager;

// The database and palette manager the sprite objects load from (the process-wide ones unless a
// caller, usually a test, sets others; null restores the process-wide one).
CV2Database& ActiveSpriteDatabase();
void SetActiveSpriteDatabase(CV2Database* database);
CV2PalManager& ActiveSpritePalettes();
void SetActiveSpritePalettes(CV2PalManager* palettes);

class SurfaceSprite {
public:
    SurfaceSprite();
    ~SurfaceSprite();
    SurfaceSprite(const SurfaceSprite&) = delete;
    SurfaceSprite& operator=(const SurfaceSprite&) = delete;

    // A width x height surface filled with `colorKey` (wholly transparent when `transparent`); no
    // surface when either is 0.
    void Create(uint16_t width, uint16_t height, uint8_t transparent, uint16_t colorKey, int16_t offsetX,
                int16_t offsetY, int16_t mirroredOffsetX, int16_t mirroredOffsetY);
    // A copy of the named raw sprite through the default palette; an unknown name changes nothing.
    void LoadFromDatabase(const std::string& name);
    void SetPalette(const std::string& paletteName);
    // Draws at (x + offsetX, y + offsetY). Returns 0, or E_INVALIDARG for a wrap rectangle without
    // a positive right and bottom edge (nothing drawn).
    HRESULT Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target);
    void FreeSurface();

    uint16_t GetWidth() const { return width; }
    uint16_t GetHeight() const { return height; }
    uint16_t GetColorKey() const { return colorKey; }
    DDrawSurface* GetSurface() const { return surface; }
    RECT* GetSourceRect() { return &sourceRect; }
    const uint8_t* GetPalette() const { return palette; }

    // Locks the surface (waiting) and answers its pixels (null without a surface); the pitch is the
    // surface's (GetPitch).
    uint16_t* Lock();
    int GetPitch() const;
    void Unlock();
    HRESULT GetDC(qyx::platform::HDC* dc);
    HRESULT ReleaseDC(qyx::platform::HDC dc);

    int16_t offsetX = 0, offsetY = 0, mirroredOffsetX = 0, mirroredOffsetY = 0;
    uint8_t transparent = 0;
    uint8_t translucent = 0;

private:
    DDrawSurface* surface = nullptr;
    // Draw scratch.
    int32_t boundLeft = 0, boundRight = 0, boundTop = 0, boundBottom = 0;
    RECT destRect{}, clippedSource{};
    RECT destPieces[4]{}, sourcePieces[4]{};
    uint16_t height = 0, width = 0;
    uint16_t colorKey = 0;
    RECT sourceRect{};
    uint8_t* palette = nullptr;
    int pitch_ = 0;
};

inline constexpr HRESULT E_INVALIDARG = MakeResult(0x80070057);
inline constexpr HRESULT E_POINTER = MakeResult(0x80004003);

// Blends the source rectangle of `source` onto `target` at (x, y): per channel
// t + L(s - t) / 256 with L = level (at most 256); source pixels equal to `key` are skipped.
// 0, E_FAIL when a surface cannot be locked, -1 when a lock yields no pixels. The rectangle is cut
// to both surfaces.
HRESULT BlendBlt(DDrawSurface* source, DDrawSurface* target, int32_t x, int32_t y, const RECT* sourceRect,
                 uint16_t level, uint16_t key);

// Equal without regard to ASCII case.
bool EqualsIgnoreCase(const char* a, const char* b);
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
