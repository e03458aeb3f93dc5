// How a sprite draw is asked: the draw-parameter block and its flags, the header's draw types,
// and the switches that make draws plain. Every sprite drawer reads these.
#pragma once
#include <cstdint>

#include "display/DDraw.h"

// Bits of SpriteDrawParams::flags.
enum SpriteDrawFlag : uint32_t {
    DrawMirrored = 0x01,
    DrawRawPosition = 0x02,
    DrawOutline = 0x08,
    DrawTranslucent = 0x10,
    DrawStretched = 0x20,
    DrawOutlineOnly = 0x40,
};

// The header's draw type.
enum SpriteDrawType : uint16_t {
    DrawTypeOpaque = 0,
    DrawTypeLevelBlend = 3,
    DrawTypeLighten = 4,
    DrawTypeLightenAll = 5,
    DrawTypeEdgeGlow = 6,
    DrawTypeEdgeGlowOptional = 7,
    DrawTypeCutOut = 8,
    DrawTypeMaskOpacity = 9,
    DrawTypeMask = 10,
    DrawTypeMaskHalf = 11,
    DrawTypeMaskBlend = 12,
    DrawTypeMaskKeepGreen = 14,
};

// The draw-parameter block; always zero-filled before its fields are set.
struct SpriteDrawParams {
    const RECT* clipRect = nullptr;  // what the drawing may touch on the target; null: the whole target
    const RECT* wrapRect = nullptr;  // wrap-around area (0, 0, width, height), or null
    DDrawSurface* target = nullptr;  // null: the display's back buffer
    uint32_t flags = 0;              // SpriteDrawFlag bits
    uint32_t outlineColor = 0;       // low 16 bits: RGB565 outline colour
    uint8_t reserved[8] = {};
};

// While set (by the world drawer around plain draws), draw type 7 draws without its glow and
// run-coded sprites without their shadows. Read and written on the world-drawing thread.
extern uint8_t g_boPlainSpriteDraw;
// Set by the world-graphic drawing while it draws into an object's overlap mask on this thread;
// draws as g_boPlainSpriteDraw does, so that the mask receives the solid pixels only.
extern thread_local uint8_t g_boOverlapMode;
inline bool PlainSpriteDraw() { return g_boPlainSpriteDraw != 0 || g_boOverlapMode != 0; }
