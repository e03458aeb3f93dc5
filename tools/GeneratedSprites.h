// Generated sprite data for tests and benchmarks: a palette of varied colours, figure frames, the
// directional frame names of a skin, and a sprite database written to a fresh temporary folder and
// made the active one while it lives.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "tools/SpriteWriter.h"

namespace spritewriter {

// The five stored directions of a directional frame ("000" … "180"; the others are mirrored).
extern const char* const kStoredDirections[5];

// A palette whose colours all differ from their neighbours.
PaletteSpec VariedPalette(const std::string& name);

// A run-coded figure frame of width x height drawn above its foot point: an ellipse of varied
// colours (48 x 64 frames are drawn at (-24, -56)).
SpriteSpec FigureFrame(const std::string& name, uint16_t width = 48, uint16_t height = 64);

// Adds `frames` frames of each stored direction, named prefix + direction + "-a", "-b", …
void AddDirectionalFrames(std::vector<SpriteSpec>& out, const std::string& prefix, int frames, uint16_t width = 48,
                          uint16_t height = 64);
// Adds `frames` undirected frames named prefix + "-a", "-b", …
void AddFrames(std::vector<SpriteSpec>& out, const std::string& prefix, int frames, uint16_t width = 48,
               uint16_t height = 64);

// Writes the palettes and sprites (plus "Black Tile" when missing) as set 0 in a fresh folder under
// /tmp, and makes them the active sprite database and palettes, with a display object for the
// surfaces sprites create. The destructor undoes all of it and removes the folder.
class GeneratedSpriteDatabase {
public:
    GeneratedSpriteDatabase(const std::vector<PaletteSpec>& palettes, std::vector<SpriteSpec> sprites);
    ~GeneratedSpriteDatabase();
    GeneratedSpriteDatabase(const GeneratedSpriteDatabase&) = delete;
    GeneratedSpriteDatabase& operator=(const GeneratedSpriteDatabase&) = delete;

    // A system-memory surface of the display object (owned by the display).
    DDrawSurface* CreateTarget(int width, int height);
    // A new database over the same files and palettes, its index loaded and no picture decoded
    // yet (first draws from it decode every picture again); the caller makes it the active one.
    std::unique_ptr<CV2Database> OpenAfresh() const;

    IDirectXDraw display;
    std::string folder;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
    size_t spriteCount = 0;  // written sprites, "Black Tile" included
};

}  // namespace spritewriter
