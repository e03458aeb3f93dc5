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
    // Every name becomes a 4 x 2 run-coded sprite; "Black Tile" is always there. Besides the
    // palette "Bright1", one palette of each further name (each its own colours).
    explicit NamedSprites(std::vector<std::string> names, const std::vector<std::string>& palettes = {}) {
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
        std::vector<spritewriter::PaletteSpec> allPalettes{p};
        for (size_t k = 0; k < palettes.size(); ++k) {
            spritewriter::PaletteSpec q;
            q.name = palettes[k];
            for (int i = 0; i < 768; ++i) q.colours[i] = uint8_t(i + 3 * (k + 1));
            allPalettes.push_back(q);
        }
        EXPECT_TRUE(spritewriter::WritePaletteFile(dir_.Path(), 0, allPalettes, settings_));
        EXPECT_TRUE(spritewriter::WriteSpriteSet(dir_.Path(), 0, sprites, settings_));
        palettes_ = std::make_unique<CV2PalManager>(dir_.Path());
        db_.SetFolder(dir_.Path());
        db_.SetPaletteManager(palettes_.get());
        SetActiveSpriteDatabase(&db_);
        SetActiveSpritePalettes(palettes_.get());
    }
    CV2Database& Database() { return db_; }
    CV2PalManager& Palettes() { return *palettes_; }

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
