// morvane_make_sprites <folder>: writes a small sprite data set (both index files, their data
// files and both palette files) with one sprite of every kind, "Black Tile" among them, using the
// built-in file settings.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/SpriteWriter.h"

using namespace spritewriter;

namespace {
SpriteSpec Pattern(const std::string& name, uint16_t kind, uint16_t w, uint16_t h, uint16_t type) {
    SpriteSpec s;
    s.name = name;
    s.kind = kind;
    s.width = w;
    s.height = h;
    s.type = type;
    s.transparentIndex = 0;
    s.image.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const int dx = int(x) - w / 2, dy = int(y) - h / 2;
            const bool inside = dx * dx * h * h + dy * dy * w * w <= (w * h / 2) * (w * h / 2);
            s.image[size_t(y) * w + x] = inside ? uint8_t(1 + (x * 7 + y * 3) % 255) : 0;
        }
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: morvane_make_sprites <folder>\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        if (argc == 2 && argv[1][0] == '-') fprintf(stderr, "morvane_make_sprites: unknown option \"%s\"\n", argv[1]);
        fputs(kUsage, stderr);
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    const SpriteFileSettings settings;

    PaletteSpec bright;
    bright.name = "Bright1";
    for (int i = 0; i < 256; ++i) {
        bright.colours[3 * i] = uint8_t(i);
        bright.colours[3 * i + 1] = uint8_t((i * 3) & 0xFF);
        bright.colours[3 * i + 2] = uint8_t(255 - i);
    }
    bright.colours[0] = bright.colours[1] = bright.colours[2] = 0;
    PaletteSpec demo = bright;
    demo.name = "Demo";
    demo.trailingP = true;

    SpriteSpec black;
    black.name = "Black Tile";
    black.kind = 1;
    black.width = 32;
    black.height = 16;
    black.image.assign(32 * 16, 0);

    std::vector<SpriteSpec> set0 = {black, Pattern("Demo Raw", 1, 64, 64, 1), Pattern("Demo Rle", 2, 61, 40, 1),
                                    Pattern("Demo Packed", 4, 200, 120, 1), Pattern("Demo Cipher", 10, 33, 33, 1)};
    SpriteSpec empty;
    empty.name = "Demo Empty";
    empty.kind = 3;
    set0.push_back(empty);
    std::vector<SpriteSpec> set1 = {Pattern("Demo Rle", 2, 48, 48, 1)};

    const bool ok = WriteSpriteSet(folder, 0, set0, settings) && WriteSpriteSet(folder, 1, set1, settings) &&
                    WritePaletteFile(folder, 0, {bright}, settings) && WritePaletteFile(folder, 1, {demo}, settings);
    if (!ok) {
        fprintf(stderr, "could not write the sprite files into %s\n", folder.c_str());
        return 1;
    }
    printf("sprite files written into %s\n", folder.c_str());
    return 0;
}
