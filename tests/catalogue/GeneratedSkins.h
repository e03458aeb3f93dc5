// A sprite database written to a temporary folder with the frames of a few catalogue skins, made
// active for the sprite loaders; and a display object so that object surfaces can be created.
#pragma once
#include <string>
#include <vector>

#include "catalogue/SkinTable.h"
#include "sprites/Spell.h"
#include "tools/GeneratedSprites.h"

namespace skintest {

// The directional frames (walk, attack, corpse) of each listed attack-set skin.
inline std::vector<spritewriter::SpriteSpec> SkinFrames(const std::vector<int>& skins) {
    std::vector<spritewriter::SpriteSpec> sprites;
    for (int index : skins) {
        const skins::SkinEntry* e = skins::FindSkinEntry(index);
        if (!e) continue;
        const std::string base = e->baseName;
        spritewriter::AddFrames(sprites, base + "C", e->corpse);
        spritewriter::AddDirectionalFrames(sprites, base, e->walk);
        spritewriter::AddDirectionalFrames(sprites, base + "A", e->attack);
    }
    return sprites;
}

class GeneratedSkinDatabase : public spritewriter::GeneratedSpriteDatabase {
public:
    explicit GeneratedSkinDatabase(const std::vector<int>& skins)
        : GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, SkinFrames(skins)),
          frameCount(spriteCount - 1) {}

    // A 48 x 64 run-coded frame drawn at (-24, -56): an ellipse of varied colours.
    static spritewriter::SpriteSpec Frame(const std::string& name) { return spritewriter::FigureFrame(name); }

    size_t frameCount = 0;  // the skins' frames, "Black Tile" not counted
};

}  // namespace skintest
