// A draw-parameter block that cuts drawing to one rectangle: the controls that keep their content
// inside themselves (fields, zones, grids, lists, pages, previews) draw through one of these.
#pragma once
#include "sprites/CV2Sprite.h"
#include "ui/UIRect.h"

struct ClipParams {
    explicit ClipParams(const UIRect& r) : rect{r.left, r.top, r.right, r.bottom} {
        params.clipRect = &rect;
        params.flags = DrawRawPosition;
    }
    ClipParams(const ClipParams&) = delete;
    ClipParams& operator=(const ClipParams&) = delete;
    const SpriteDrawParams* Get() const { return &params; }

    RECT rect;
    SpriteDrawParams params;
};
