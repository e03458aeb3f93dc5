// One decoded sprite: the unmasked header, its 8-bit data and its RGB565 surface.
#pragma once
#include <cstdint>

class DDrawSurface;

// Header kinds.
enum : uint16_t { kSpriteRaw = 1, kSpriteRunCoded = 2, kSpriteEmpty = 3, kSpriteEnciphered = 10 };

struct V2SpriteRecord {
    uint16_t kind = 0;  // 1 once a surface is built, 2 run code kept compact, 3 empty
    uint16_t reserved2 = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    int16_t mirroredOffsetX = 0;
    int16_t mirroredOffsetY = 0;
    uint32_t reserved16 = 0;
    uint16_t type = 0;  // draw type; 0 draws without colour key
    uint16_t transparentIndex = 0;
    uint32_t unpackedSize = 0;
    uint32_t storedSize = 0;

    uint8_t* data = nullptr;  // run code, an 8-bit image (draw type 10), or null
    DDrawSurface* surface = nullptr;
    // Bytes at `data`. Run code kept compact has been checked against the sprite's rows and this
    // length when it was decoded, so drawers can walk it without bounds tests of their own.
    uint32_t dataSize = 0;
    // Set when the record was built before the program could build it properly: bit 0, no
    // palette was known yet; bit 1, no surface could be made (no display yet). The database
    // builds such a record again for the next taker once what was missing is there.
    uint8_t provisional = 0;

    // Rows of the 8-bit images of run-coded, enciphered and deflated sprites: width raised to a
    // multiple of 4.
    uint32_t PaddedWidth() const { return (uint32_t(width) + 3u) & ~3u; }
};
