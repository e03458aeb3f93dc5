// An owned array of sprites with its count: the map view's ground patterns, graphic families and
// weather, and the wall sets' group tables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sprites/CV2Sprite.h"

struct SpriteArray {
    std::unique_ptr<CV2Sprite[]> sprites;
    int32_t count = 0;
    void Allocate(int32_t n) {
        sprites = n > 0 ? std::make_unique<CV2Sprite[]>(static_cast<size_t>(n)) : nullptr;
        count = n > 0 ? n : 0;
    }
    CV2Sprite* At(int32_t i) { return i >= 0 && i < count ? &sprites[static_cast<size_t>(i)] : nullptr; }
};
