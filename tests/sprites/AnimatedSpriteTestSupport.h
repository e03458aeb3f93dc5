// Helpers of the animated-sprite tests: a generated sprite database made active for the test, a
// recorder of frame loads and palette lookups, and box-only sprite specs.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "SpriteTestSupport.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/Sprite3D.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

// A sprite with only a header: size and offsets (kind 3, no pixels).
inline spritewriter::SpriteSpec BoxSpec(const std::string& name, int16_t ox, int16_t oy, uint16_t w, uint16_t h) {
    spritewriter::SpriteSpec s;
    s.name = name;
    s.kind = 3;
    s.width = w;
    s.height = h;
    s.offsetX = ox;
    s.offsetY = oy;
    s.mirroredOffsetX = int16_t(-ox - int(w));
    s.mirroredOffsetY = oy;
    s.type = 1;
    s.transparentIndex = 7;
    return s;
}

class FrameRecorder : public FrameLoadListener {
public:
    FrameRecorder() { SetFrameLoadListener(this); }
    ~FrameRecorder() override { SetFrameLoadListener(nullptr); }
    void OnPaletteLookup(const char* key, int variant) override {
        keys.push_back(key);
        variants.push_back(variant);
    }
    void OnFrameLoad(const char* name, const uint8_t* palette) override {
        names.push_back(name);
        palettes.push_back(palette);
    }
    std::vector<std::string> keys;
    std::vector<int> variants;
    std::vector<std::string> names;
    std::vector<const uint8_t*> palettes;
};

// A sprite database in a temporary folder, active while the object lives. The "Black Tile" stands
// in for every frame the test does not write.
class SpriteDatabaseFixture {
public:
    explicit SpriteDatabaseFixture(const std::vector<spritewriter::SpriteSpec>& sprites,
                                   spritewriter::SpriteSpec blackTile = BoxSpec("Black Tile", 0, 0, 4, 3),
                                   std::vector<std::string> paletteNames = {}) {
        std::vector<spritewriter::PaletteSpec> pals;
        paletteNames.insert(paletteNames.begin(), "Bright1");
        for (size_t i = 0; i < paletteNames.size(); ++i) {
            spritewriter::PaletteSpec p;
            p.name = paletteNames[i];
            for (int k = 0; k < 768; ++k) p.colours[k] = uint8_t(k * 3 + i * 17);
            pals.push_back(p);
        }
        EXPECT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, pals, settings));
        palettes = std::make_unique<CV2PalManager>(dir.Path());
        db.SetFolder(dir.Path());
        db.SetPaletteManager(palettes.get());
        std::vector<spritewriter::SpriteSpec> all = sprites;
        all.push_back(blackTile);
        EXPECT_TRUE(spritewriter::WriteSpriteSet(dir.Path(), 0, all, settings));
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
    }
    ~SpriteDatabaseFixture() {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
    }

    TempFolder dir;
    SpriteFileSettings settings;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
};
