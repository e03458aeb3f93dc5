// Drawing of sprites that have an RGB565 surface: placement, clipping, wrap pieces, mirroring and
// the effects of the draw types.
#pragma once
#include <cstdint>

#include "display/DDraw.h"
#include "sprites/SpriteDrawParams.h"

struct V2SpriteRecord;

// Draws the surface of `record` (kind 1) at (x, y), placed by its offsets (the mirrored ones when
// mirrored, unless DrawRawPosition), with the effect of its draw type. `mask` is the record of
// the sprite's mask, or null: the mask draw types read its bytes, and draw type 9 draws plainly
// without one. Draw type 3 blends at `blendLevel` when `blendEnable` is set and the level is not
// 255. Answers 0, or E_INVALIDARG for an empty wrap area, -1 when a surface cannot be locked.
HRESULT DrawRawSprite(const V2SpriteRecord& record, int32_t x, int32_t y, const SpriteDrawParams& params,
                      uint8_t blendEnable, uint8_t blendLevel, const V2SpriteRecord* mask);
