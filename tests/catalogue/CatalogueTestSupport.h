// A small sprite database of named sprites, active while it lives, and a captured debug log.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tools/SpriteWriter.h"

class NamedSprites {
public:
    // Every name becomes a 4 x 2 run-coded sprite; "Black Tile" is always there.
    explicit NamedSprites(std::vector<std::string> names) {
        // Pictures shared by name become surfaces of the display: one is needed while they live.
        if (!GetDirectXDraw()) display_ = std::make_unique<HeadlessDisplay>();
        names.push_back("Black Tile");
        std::vector<spritewriter::SpriteSpec> sprites;
        for (const std::string& n : names) {
            spritewriter::SpriteSpec s;
            s.name = n;
            s.kind = 2;
            s.width = 4;
            s.height = 2;
            s.image.assign(8, 7);
            sprites.push_back(s);
        }
        spritewriter::PaletteSpec p;
        p.name = "Bright1";
        for (int i = 0; i < 768; ++i) p.colours[i] = uint8_t(i);
        EXPECT_TRUE(spritewriter::WritePaletteFile(dir_.Path(), 0, {p}, settings_));
        EXPECT_TRUE(spritewriter::WriteSpriteSet(dir_.Path(), 0, sprites, settings_));
        palettes_ = std::make_unique<CV2PalManager>(dir_.Path());
        db_.SetFolder(dir_.Path());
        db_.SetPaletteManager(palettes_.get());
        SetActiveSpriteDatabase(&db_);
        SetActiveSpritePalettes(palettes_.get());
    }
    ~NamedSprites() {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
    }

private:
    std::unique_ptr<HeadlessDisplay> display_;  // destroyed after the database
    TempFolder dir_;
    SpriteFileSettings settings_;
    std::unique_ptr<CV2PalManager> palettes_;
    CV2Database db_;
};
