#include "tools/GeneratedSprites.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "sprites/SurfaceSprite.h"

namespace spritewriter {

const char* const kStoredDirections[5] = {"000", "045", "090", "135", "180"};

PaletteSpec VariedPalette(const std::string& name) {
    PaletteSpec p;
    p.name = name;
    for (int i = 0; i < 768; ++i) p.colours[i] = uint8_t(i * 7 + 3);
    return p;
}

SpriteSpec FigureFrame(const std::string& name, uint16_t width, uint16_t height) {
    SpriteSpec s;
    s.name = name;
    s.kind = 2;
    s.width = width;
    s.height = height;
    s.offsetX = int16_t(-(width / 2));
    s.offsetY = int16_t(-(height - 8));
    s.mirroredOffsetX = s.offsetX;
    s.mirroredOffsetY = s.offsetY;
    s.type = 1;
    s.transparentIndex = 0;
    s.image.resize(size_t(width) * height);
    // The ellipse of a 48 x 64 frame, scaled to the frame's size.
    const long long w2 = std::max<long long>(1, (long long)width * width);
    const long long h2 = std::max<long long>(1, (long long)height * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const long long dx = x - width / 2, dy = y - height / 2;
            const bool inside = dx * dx * 4 * 2304 / w2 + dy * dy * 2 * 4096 / h2 < 2200;
            s.image[size_t(y) * width + size_t(x)] = inside ? uint8_t(1 + (x * 31 + y) % 200) : 0;
        }
    return s;
}

void AddDirectionalFrames(std::vector<SpriteSpec>& out, const std::string& prefix, int frames, uint16_t width,
                          uint16_t height) {
    for (int i = 0; i < frames; ++i)
        for (const char* d : kStoredDirections)
            out.push_back(FigureFrame(prefix + d + "-" + char('a' + i), width, height));
}

void AddFrames(std::vector<SpriteSpec>& out, const std::string& prefix, int frames, uint16_t width, uint16_t height) {
    for (int i = 0; i < frames; ++i) out.push_back(FigureFrame(prefix + "-" + char('a' + i), width, height));
}

GeneratedSpriteDatabase::GeneratedSpriteDatabase(const std::vector<PaletteSpec>& palettes,
                                                 std::vector<SpriteSpec> sprites) {
    display.Init(nullptr, 8, 8);
    SetDirectXDraw(&display);
    char pattern[] = "/tmp/morvane-sprites-XXXXXX";
    if (const char* made = mkdtemp(pattern)) folder = made;
    const bool hasBlackTile =
        std::any_of(sprites.begin(), sprites.end(), [](const SpriteSpec& s) { return s.name == "Black Tile"; });
    if (!hasBlackTile) sprites.push_back(FigureFrame("Black Tile"));
    spriteCount = sprites.size();
    const SpriteFileSettings settings;
    WritePaletteFile(folder, 0, palettes, settings);
    WriteSpriteSet(folder, 0, sprites, settings);
    this->palettes = std::make_unique<CV2PalManager>(folder);
    db.SetFolder(folder);
    db.SetPaletteManager(this->palettes.get());
    SetActiveSpriteDatabase(&db);
    SetActiveSpritePalettes(this->palettes.get());
}

GeneratedSpriteDatabase::~GeneratedSpriteDatabase() {
    SetActiveSpriteDatabase(nullptr);
    SetActiveSpritePalettes(nullptr);
    SetDirectXDraw(nullptr);
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

std::unique_ptr<CV2Database> GeneratedSpriteDatabase::OpenAfresh() const {
    auto fresh = std::make_unique<CV2Database>();
    fresh->SetFolder(folder);
    fresh->SetPaletteManager(palettes.get());
    fresh->LoadIndex();
    return fresh;
}

DDrawSurface* GeneratedSpriteDatabase::CreateTarget(int width, int height) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    d.dwWidth = DWORD(width);
    d.dwHeight = DWORD(height);
    DDrawSurface* target = nullptr;
    display.CreateSurface(&d, &target);
    return target;
}

}  // namespace spritewriter
