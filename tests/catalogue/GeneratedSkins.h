// A sprite database written to a temporary folder with the frames of a few catalogue skins, made
// active for the sprite loaders; and a display object so that object surfaces can be created.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SkinTable.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/Spell.h"
#include "sprites/SurfaceSprite.h"
#include "tools/SpriteWriter.h"

namespace skintest {

class GeneratedSkinDatabase {
public:
    // The directional frames (walk, attack, corpse) of each listed attack-set skin.
    explicit GeneratedSkinDatabase(const std::vector<int>& skins) {
        display.Init(nullptr, 8, 8);
        SetDirectXDraw(&display);
        char pattern[] = "/tmp/morvane-skins-XXXXXX";
        folder = mkdtemp(pattern);
        spritewriter::PaletteSpec pal;
        pal.name = "Bright1";
        for (int i = 0; i < 768; ++i) pal.colours[i] = uint8_t(i * 7 + 3);
        SpriteFileSettings settings;
        spritewriter::WritePaletteFile(folder, 0, {pal}, settings);
        std::vector<spritewriter::SpriteSpec> sprites;
        static const char* const kDirs[5] = {"000", "045", "090", "135", "180"};
        for (int index : skins) {
            const skins::SkinEntry* e = skins::FindSkinEntry(index);
            if (!e) continue;
            const std::string base = e->baseName;
            for (int i = 0; i < e->corpse; ++i) sprites.push_back(Frame(base + "C-" + char('a' + i)));
            for (int i = 0; i < e->walk; ++i)
                for (const char* d : kDirs) sprites.push_back(Frame(base + d + "-" + char('a' + i)));
            for (int i = 0; i < e->attack; ++i)
                for (const char* d : kDirs) sprites.push_back(Frame(base + "A" + d + "-" + char('a' + i)));
        }
        sprites.push_back(Frame("Black Tile"));
        frameCount = sprites.size() - 1;
        spritewriter::WriteSpriteSet(folder, 0, sprites, settings);
        palettes = std::make_unique<CV2PalManager>(folder);
        db.SetFolder(folder);
        db.SetPaletteManager(palettes.get());
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
    }
    ~GeneratedSkinDatabase() {
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
        SetDirectXDraw(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A 48 x 64 run-coded frame drawn at (-24, -56): an ellipse of varied colours.
    static spritewriter::SpriteSpec Frame(const std::string& name) {
        spritewriter::SpriteSpec s;
        s.name = name;
        s.kind = 2;
        s.width = 48;
        s.height = 64;
        s.offsetX = -24;
        s.offsetY = -56;
        s.mirroredOffsetX = -24;
        s.mirroredOffsetY = -56;
        s.type = 1;
        s.transparentIndex = 0;
        s.image.resize(48 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 48; ++x) {
                const int dx = x - 24, dy = y - 32;
                s.image[size_t(y) * 48 + size_t(x)] = dx * dx * 4 + dy * dy * 2 < 2200 ? uint8_t(1 + (x * 31 + y) % 200) : 0;
            }
        return s;
    }

    IDirectXDraw display;
    std::string folder;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
    size_t frameCount = 0;
};

}  // namespace skintest
