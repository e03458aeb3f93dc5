// The minimaps' stand-ins: the frames, canvases, compass letters, buttons and the explored-cell
// stamp of the radar and the large map window, the old map window's frame, canvas and filter
// buttons (palette "Bright1": 0 the key, 1-64 blue, 65-128 gold, 129-192 teal, 193-254 grey, 255
// white), and the world pictures of the generated map: "RT_Map.dat" (two picture pixels per tile
// across) and "TMI_Map.dat" (one per tile), world 0 only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MapImageFile.h"
#include "tools/demodata/DemoData.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr uint8_t kMinimapKey = 0;

struct MinimapCanvas {
    int w, h;
    std::vector<uint8_t> px;
    MinimapCanvas(int width, int height, uint8_t fill = kMinimapKey)
        : w(width), h(height), px(size_t(width) * height, fill) {}
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    uint8_t Get(int x, int y) const { return px[size_t(y) * w + x]; }
    // A rectangle with rounded corners of radius r.
    void Round(int left, int top, int width, int height, int r, uint8_t c) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) {
                const int cx = std::clamp(x, left + r, left + width - r - 1);
                const int cy = std::clamp(y, top + r, top + height - r - 1);
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
            }
    }
};

// Letters of 5 x 7 pixels, one string of 7 rows of 5 columns each.
const char* MinimapGlyph(char c) {
    switch (c) {
        case 'N': return "X...XXX..XX.X.XX..XXX...XX...XX...X";
        case 'S': return ".XXXXX....X.....XXX.....X....XXXXX.";
        case 'W': return "X...XX...XX...XX.X.XX.X.XX.X.X.X.X.";
        case 'E': return "XXXXXX....X....XXXX.X....X....XXXXX";
        case 'P': return "XXXX.X...XX...XXXXX.X....X....X....";
        case 'R': return "XXXX.X...XX...XXXXX.X.X..X..X.X...X";
        case 'A': return ".XXX.X...XX...XXXXXXX...XX...XX...X";
        case 'F': return "XXXXXX....X....XXXX.X....X....X....";
        case 'O': return ".XXX.X...XX...XX...XX...XX...X.XXX.";
        case 'M': return "X...XXX.XXX.X.XX...XX...XX...XX...X";
        case 'C': return ".XXXXX....X....X....X....X.....XXXX";
        case 'T': return "XXXXX..X....X....X....X....X....X..";
        case 'U': return "X...XX...XX...XX...XX...XX...X.XXX.";
        default: return "XXXXXX...XX...XX...XX...XX...XXXXXX";
    }
}

void MinimapLetter(MinimapCanvas& cv, char c, int left, int top, uint8_t colour) {
    const char* g = MinimapGlyph(c);
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
            if (g[r * 5 + k] == 'X') cv.Set(left + k, top + r, colour);
}

SpriteSpec MinimapSpec(const std::string& name, const MinimapCanvas& cv) {
    return PackedSprite(name, cv.w, cv.h, cv.px);
}
SpriteSpec MinimapMaskOf(const std::string& name, const MinimapCanvas& cv) {
    return PackedMask(name, cv.w, cv.h, cv.px);
}

void MinimapAddWithMask(std::vector<SpriteSpec>& out, const std::string& name, const MinimapCanvas& cv,
                        const std::string& mask) {
    out.push_back(MinimapSpec(name, cv));
    out.push_back(MinimapMaskOf(mask, cv));
}

// A radar frame: a dark blue panel with a gold rim around the map's place.
MinimapCanvas MinimapFrame(int w, int h) {
    MinimapCanvas cv(w, h);
    cv.Round(0, 0, w, h, 10, 72);
    cv.Round(2, 2, w - 4, h - 4, 9, 12);
    return cv;
}

// The map's canvas: opaque (its pixels are replaced by the map) inside the frame's rim.
MinimapCanvas MapCanvas(int w, int h) {
    MinimapCanvas cv(w, h);
    cv.Round(30, 5, w - 35, h - 10, 8, 20);
    return cv;
}

MinimapCanvas ButtonFace(char letter, bool on, bool hover) {
    MinimapCanvas cv(20, 19);
    cv.Round(0, 0, 20, 19, 4, hover ? 100 : 80);
    cv.Round(1, 1, 18, 17, 3, on ? 150 : 8);
    MinimapLetter(cv, letter, 8, 6, hover ? 255 : on ? 250 : 220);
    return cv;
}

MinimapCanvas LetterPlate(char letter) {
    MinimapCanvas cv(16, 16);
    cv.Round(1, 1, 14, 14, 6, 10);
    MinimapLetter(cv, letter, 5, 4, 110);
    return cv;
}

void AddRadarSprites(std::vector<SpriteSpec>& s) {
    struct Size {
        const char* name;
        int w, h;
    };
    for (const Size& z : {Size{"Low", 192, 225}, Size{"Med", 356, 225}, Size{"High", 640, 480}}) {
        const std::string n = z.name;
        MinimapAddWithMask(s, "Radar_" + n + "_Bg", MinimapFrame(z.w, z.h), "Radar_" + n + "_Mask");
        MinimapAddWithMask(s, "Radar_" + n + "_Map", MapCanvas(z.w, z.h), "Radar_" + n + "_Map_Mask");
    }
    for (char c : std::string("NSWE"))
        MinimapAddWithMask(s, std::string("Radar_") + c, LetterPlate(c), std::string("Radar_") + c + "_Mask");
    MinimapCanvas plate(100, 16);
    plate.Round(0, 0, 100, 16, 5, 14);
    MinimapAddWithMask(s, "Radar_Pos", plate, "Radar_Pos_Mask");
    // The explored-cell stamp: the cell and a soft margin, 48 x 32.
    MinimapCanvas stamp(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (x + 0.5 - 24) / 24.0, dy = (y + 0.5 - 16) / 16.0;
            if (std::pow(std::fabs(dx), 4) + std::pow(std::fabs(dy), 4) <= 1.0) stamp.Set(x, y, 255);
        }
    s.push_back(MinimapSpec("RT_MAP_Mask", stamp));
    struct Button {
        const char* name;
        char letter;
        bool twoStates;
    };
    for (const Button& b :
         {Button{"Pin", 'P', true}, Button{"Trans", 'A', true}, Button{"Fog", 'F', true}, Button{"Obj", 'O', true},
          Button{"Npc", 'N', true}, Button{"Mob", 'M', true}, Button{"Pc", 'C', true}, Button{"A_Range", 'R', true}}) {
        const std::string n = std::string("Radar_Bnt_") + b.name;
        s.push_back(MinimapSpec(n + "_Off", ButtonFace(b.letter, false, false)));
        s.push_back(MinimapSpec(n + "_Off_H", ButtonFace(b.letter, false, true)));
        s.push_back(MinimapSpec(n + "_On_H", ButtonFace(b.letter, true, true)));
        s.push_back(MinimapSpec(n + "_On", ButtonFace(b.letter, true, false)));
    }
    for (const Button& b : {Button{"Resize", 'Z', false}, Button{"Refresh", 'U', false}}) {
        const std::string n = std::string("Radar_Bnt_") + b.name;
        s.push_back(MinimapSpec(n + "_On", ButtonFace(b.letter, false, false)));
        s.push_back(MinimapSpec(n + "_Off_H", ButtonFace(b.letter, true, true)));
        s.push_back(MinimapSpec(n + "_On_H", ButtonFace(b.letter, false, true)));
    }
    s.push_back(MinimapMaskOf("Radar_Btn_Mask", ButtonFace('P', false, false)));
}

MinimapCanvas SmallButton(char letter, int state) {  // 0 off, 1 pressed, 2 hover, 3 on
    MinimapCanvas cv(16, 16);
    cv.Round(0, 0, 16, 16, 7, state == 2 ? 100 : 76);
    cv.Round(2, 2, 12, 12, 5, state == 3 ? 150 : state == 1 ? 40 : 8);
    MinimapLetter(cv, letter, 6, 5, 240);
    return cv;
}

void AddOldMapSprites(std::vector<SpriteSpec>& s) {
    MinimapCanvas back(148, 152);
    back.Round(0, 0, 148, 152, 20, 72);
    back.Round(3, 3, 142, 146, 18, 12);
    // The map shows through a round hole; the position text sits on a plate below it.
    for (int y = 0; y < 152; ++y)
        for (int x = 0; x < 148; ++x) {
            const double dx = x + 0.5 - 74, dy = y + 0.5 - 75;
            if (dx * dx + dy * dy <= 46.0 * 46.0) back.Set(x, y, kMinimapKey);
        }
    back.Round(31, 129, 84, 17, 5, 14);
    MinimapAddWithMask(s, "V3_TMIBack", back, "V3_TMIBackMask");
    MinimapCanvas map(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const double dx = x + 0.5 - 48, dy = y + 0.5 - 48;
            if (dx * dx + dy * dy <= 47.0 * 47.0) map.Set(x, y, 20);
        }
    s.push_back(MinimapSpec("V3_TMIMap", map));
    s.push_back(MinimapSpec("V3_PlayerPos", MinimapCanvas(4, 4, 255)));
    struct Button {
        const char* name;
        char letter;
    };
    for (const Button& b :
         {Button{"Npc", 'N'}, Button{"Obj", 'O'}, Button{"Pc", 'C'}, Button{"Mob", 'M'}, Button{"Range", 'R'}}) {
        const std::string n = b.name;
        s.push_back(MinimapSpec("V3_TMI_Btn_Off_" + n, SmallButton(b.letter, 0)));
        s.push_back(MinimapSpec("V3_TMI_Btn_D_" + n, SmallButton(b.letter, 1)));
        s.push_back(MinimapSpec("V3_TMI_Btn_H_" + n, SmallButton(b.letter, 2)));
        s.push_back(MinimapSpec("V3_TMI_Btn_On_" + n, SmallButton(b.letter, 3)));
    }
}

// The picture's colours: 1 grass, 2 high grass, 3 earth, 4 beach, 5 river, 6 road, 7 the land
// beyond the generated part (darker), 8 its water.
const uint8_t kColours[][3] = {{0, 0, 0},      {70, 140, 60},   {50, 110, 45}, {130, 100, 60}, {210, 190, 130},
                               {50, 100, 190}, {150, 150, 140}, {40, 80, 40},  {30, 60, 120}};

std::vector<uint8_t> Palette() {
    std::vector<uint8_t> p(768, 0);
    for (size_t k = 0; k < sizeof kColours / sizeof kColours[0]; ++k)
        for (int c = 0; c < 3; ++c) p[k * 3 + size_t(c)] = kColours[k][c];
    return p;
}

uint8_t TileColour(int x, int y) {
    const uint16_t ground = DemoGroundAt(x, y);
    const bool near = x < 1024 && y < 1024;
    switch (ground) {
        case 76: return near ? 5 : 8;
        case 70: return 4;
        case 59: return 6;
        case 68: return 3;
        case 84: return 2;
        default: return near ? 1 : 7;
    }
}

}  // namespace

std::vector<SpriteSpec> MinimapSprites() {
    std::vector<SpriteSpec> s;
    AddRadarSprites(s);
    AddOldMapSprites(s);
    return s;
}

std::vector<uint8_t> WorldPictureFile(bool oneTilePerPixel) {
    constexpr int kTiles = 3072;
    const int across = oneTilePerPixel ? 1 : 2;
    std::vector<uint8_t> content(size_t(kTiles) * kTiles * size_t(across) + 768);
    for (int y = 0; y < kTiles; ++y) {
        uint8_t* row = content.data() + size_t(y) * kTiles * size_t(across);
        for (int x = 0; x < kTiles; ++x) {
            const uint8_t c = TileColour(x, y);
            for (int a = 0; a < across; ++a) row[size_t(x) * across + size_t(a)] = c;
        }
    }
    const std::vector<uint8_t> palette = Palette();
    std::copy(palette.begin(), palette.end(), content.end() - 768);
    return MapImageFile::Build({content}, 0, 6);
}

}  // namespace demodata
