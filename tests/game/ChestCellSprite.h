// Test support: a stand-in for the chest windows' cell picture (26 x 26), whose size lays out the
// grid chests' cells.
#pragma once
#include <cstdint>

#include "sprites/CV2Sprite.h"

namespace chesttest {

class CellSprite : public CV2Sprite {
public:
    uint16_t GetWidth() const override { return 26; }
    uint16_t GetHeight() const override { return 26; }
};

}  // namespace chesttest
