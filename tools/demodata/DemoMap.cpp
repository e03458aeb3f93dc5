// The generated map of world 0: grass with patches of earth, a winding river with its beaches,
// a cobbled road to it, a meadow of high grass beyond it and three floors (a road square, a
// torch-lit dungeon floor and a wooden floor) beside the road, in the six layer files, the two graphic lists and SmoothTiles.bin;
// and the ground patterns and weather sprites it asks for by name.
//
// Ground patterns are 16 x 16 pieces of 32 x 16 pixels cut from one seamless texture per ground,
// so that neighbouring pieces join; palette "Bright1" (see DemoArt.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "tools/MapWriter.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoPalette.h"
#include "world/SmoothTile.h"

namespace demodata {

namespace {

using spritewriter::SpriteSpec;

constexpr int kTileW = 32, kTileH = 16, kGrid = 16;
constexpr int kTexW = kTileW * kGrid, kTexH = kTileH * kGrid;
constexpr uint16_t kMapPacked = 4, kMapPlain = 0, kMapKeyed = 1, kMapMaskType = 10;
constexpr uint16_t kGrass = 64, kEarth = 68, kBeach = 70, kRiver = 76, kRoad = 59;
// A meadow of high grass east of the river (its winter set is snow), and three floors laid over
// the grass west of it as map objects: a town road square, a torch-lit dungeon floor and a
// wooden floor.
constexpr uint16_t kMapHighGrass = 84, kHighGrassSummer = 65, kSnow = 77;
constexpr uint16_t kTownRoad = 12, kTorchFloor = 10, kWoodenFloor = 14;
constexpr int kWorldBlocks = 24;

uint32_t MapHash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
double Unit(int x, int y, uint32_t seed) { return (MapHash(x, y, seed) & 0xFFFF) / 65535.0; }

// Value noise that repeats every `periodX` x `periodY` lattice cells of `cell` pixels.
double MapNoise(double x, double y, int cell, int periodX, int periodY, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const auto at = [&](int a, int b) {
        return Unit(((a % periodX) + periodX) % periodX, ((b % periodY) + periodY) % periodY, seed);
    };
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}
// Two octaves of seamless noise over the whole texture.
double TextureNoise(int x, int y, uint32_t seed) {
    return 0.65 * MapNoise(x, y, 32, kTexW / 32, kTexH / 32, seed) +
           0.35 * MapNoise(x, y, 8, kTexW / 8, kTexH / 8, seed + 1);
}

uint8_t TexturePixel(uint16_t ground, int x, int y) {
    const double n = TextureNoise(x, y, ground);
    const double grain = Unit(x, y, 99u + ground) - 0.5;
    switch (ground) {
        case kGrass: return bright::Teal(0.30 + 0.30 * n + 0.08 * grain);
        case kEarth: return bright::Gold(0.10 + 0.22 * n + 0.06 * grain);
        case kBeach: return bright::Gold(0.62 + 0.25 * n + 0.05 * grain);
        case kRiver: {
            const double wave =
                0.5 + 0.5 * std::sin((x + 24.0 * n) * 2 * std::numbers::pi / 64.0 + y * 2 * std::numbers::pi / 32.0);
            return bright::Blue(0.30 + 0.25 * n + 0.15 * wave);
        }
        case kHighGrassSummer: return bright::Teal(0.15 + 0.35 * n + 0.15 * grain);
        case kSnow: return bright::Grey(0.80 + 0.15 * n + 0.04 * grain);
        case kTownRoad: {  // large flags of 32 x 16 with light joints
            const bool joint = (x + (y / 16 % 2) * 16) % 32 == 0 || y % 16 == 0;
            return bright::Gold(joint ? 0.75 : 0.35 + 0.2 * n + 0.05 * grain);
        }
        case kTorchFloor: return bright::Grey(0.10 + 0.15 * n + 0.05 * grain);
        case kWoodenFloor: {  // planks along x
            const bool seam = y % 8 == 0;
            return bright::Gold(seam ? 0.05 : 0.20 + 0.15 * MapNoise(x, y * 6, 16, kTexW / 16, kTexH * 6 / 16, 9));
        }
        default: {  // cobbles: rounded stones of 16 x 8 with dark joints
            const int sx = (x + ((y / 8) % 2) * 8) % 16, sy = y % 8;
            const bool joint = sx == 0 || sy == 0;
            return bright::Grey(joint ? 0.18 : 0.42 + 0.25 * n + 0.05 * grain);
        }
    }
}

SpriteSpec MapSprite(const std::string& name, int w, int h, uint16_t type, std::vector<uint8_t> image) {
    SpriteSpec s;
    s.name = name;
    s.kind = kMapPacked;
    s.width = uint16_t(w);
    s.height = uint16_t(h);
    s.type = type;
    s.transparentIndex = 0;
    s.image = std::move(image);
    return s;
}

SpriteSpec MaskFor(const std::string& name, const SpriteSpec& sprite) {
    std::vector<uint8_t> mask(sprite.image.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = sprite.image[i] == 0 ? 255 : 0;
    SpriteSpec s = MapSprite(name, sprite.width, sprite.height, kMapMaskType, mask);
    s.transparentIndex = 255;
    return s;
}

// ---- The map ----

double RiverCentreAt(int y) { return 128.0 + 8.0 * std::sin(y / 17.0) + 4.0 * std::sin(y / 41.0); }

// Asked for every cell several times over: the rows of the map are worked out once.
double RiverCentre(int y) {
    constexpr int kRows = 4096;
    static const std::vector<double> centres = [] {
        std::vector<double> rows(kRows);
        for (int r = 0; r < kRows; ++r) rows[size_t(r)] = RiverCentreAt(r);
        return rows;
    }();
    return y >= 0 && y < kRows ? centres[size_t(y)] : RiverCentreAt(y);
}

uint16_t Ground(int x, int y) {
    const double d = std::fabs(x + 0.5 - RiverCentre(y));
    if (d < 3.0) return kRiver;
    if (d < 5.0) return kBeach;
    if ((y == 345 || y == 346) && x < RiverCentre(y) && x > 40) return kRoad;
    if (x < 1024 && y < 1024 && (MapHash(x / 6, y / 5, 7) & 15) == 0) return kEarth;
    if (x >= 136 && x < 152 && y >= 326 && y < 346) return kMapHighGrass;
    return kGrass;
}

// The floors laid over the ground as map objects.
uint16_t Floor(int x, int y) {
    if (const uint16_t wall = HouseWallAt(x, y)) return wall;
    if (const uint16_t piece = DungeonDemoPiece(x, y)) return piece;
    if (const uint16_t town = TownWallAt(x, y)) return town;
    if (const uint16_t piece = FurnitureAt(x, y)) return piece;
    if (const uint16_t decor = OutdoorDecorAt(x, y)) return decor;
    if (x >= 104 && x < 112 && y >= 330 && y < 338) return kTownRoad;
    if (x >= 112 && x < 120 && y >= 330 && y < 338) return kWoodenFloor;
    if (x >= 104 && x < 114 && y >= 348 && y < 353) return kTorchFloor;
    return OpenLandObject(x, y);
}

// Grass next to another ground blends into it: the side toward the first different neighbour.
uint16_t Smooth(int x, int y) {
    if (Ground(x, y) != kGrass) return 0;
    if (Ground(x + 1, y) != kGrass) return 1;
    if (Ground(x - 1, y) != kGrass) return 2;
    if (Ground(x, y + 1) != kGrass) return 3;
    if (Ground(x, y - 1) != kGrass) return 4;
    return 0;
}

SmoothTileMap SmoothTiles() {
    SmoothTileMap map;
    const int8_t offsets[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (uint16_t id = 0; id <= 4; ++id) {
        SmoothTile::TileDefinition d;
        d.m_values.assign(SmoothTile::TileDefinition::kValues, 1);
        d.m_values[0] = id;
        SmoothTile t;
        t.m_tileId = id;
        if (id != 0) {
            BlendMask own(0, 0), neighbour(0, 0);
            for (int r = 0; r < 16; ++r)
                for (int c = 0; c < 32; ++c) {
                    double a = 0;  // the neighbour's weight: half at the shared edge, none at the middle
                    if (id == 1) a = std::max(0, c - 15) / 16.0;
                    if (id == 2) a = std::max(0, 16 - c) / 16.0;
                    if (id == 3) a = std::max(0, r - 7) / 8.0;
                    if (id == 4) a = std::max(0, 8 - r) / 8.0;
                    const uint8_t na = uint8_t(std::lround(a * 127));
                    neighbour.SetAlpha(c, r, na);
                    own.SetAlpha(c, r, uint8_t(255 - na));
                }
            t.m_layers = {own, neighbour};
            t.m_offsets = {{0, 0}, {offsets[id][0], offsets[id][1]}};
        }
        map[d] = t;
    }
    return map;
}

std::vector<uint16_t> WithHouseWalls(std::vector<uint16_t> ids) {
    for (uint16_t id : HouseWallIds()) ids.push_back(id);
    const std::vector<uint16_t> more = OpenLandIds();
    ids.insert(ids.end(), more.begin(), more.end());
    for (uint16_t id : TownWallIds()) ids.push_back(id);
    const std::vector<uint16_t> furniture = FurnitureIds();
    ids.insert(ids.end(), furniture.begin(), furniture.end());
    const std::vector<uint16_t> decor = OutdoorDecorIds();
    ids.insert(ids.end(), decor.begin(), decor.end());
    return ids;
}

}  // namespace

std::vector<std::string> LoaderNamesOf(const std::vector<uint16_t>& ids) {
    std::set<std::string> names;
    for (uint16_t id : ids)
        if (const LoaderRows* rows = RowsOfLoader(BoundLoaderIndex(id)))
            for (std::string& n : LoadRowNames(rows->rows, rows->rowCount)) names.insert(std::move(n));
    return {names.begin(), names.end()};
}

std::vector<SpriteSpec> TerrainSprites() {
    std::vector<SpriteSpec> out;
    // The three plain pieces of the fence wall set (ids 3184 on; 3189 is a plain piece): a
    // palisade of pointed stakes rising 48 pixels above its cell, so that it hides what stands
    // just behind it.
    for (int v = 1; v <= 3; ++v) {
        constexpr int w = kTileW, h = kTileH + 48;
        std::vector<uint8_t> image(size_t(w) * h, 0);
        for (int x = 0; x < w; ++x) {
            const int stake = x % 8, top = 6 - std::abs(stake - 3) * 2 + (x / 8 + v) % 2 * 2;
            for (int y = std::max(0, top); y < h - 2; ++y) {
                if (stake == 7) continue;  // the gap between stakes
                const double shade = 0.35 + 0.1 * stake + (y == 16 || y == 44 ? -0.25 : 0.0);
                image[size_t(y) * w + size_t(x)] = bright::Gold(shade * 0.8);
            }
        }
        SpriteSpec fence = MapSprite("Fence " + std::to_string(v), w, h, kMapKeyed, image);
        fence.offsetY = -48;
        out.push_back(std::move(fence));
    }
    out.push_back(
        MapSprite("Black Tile", kTileW, kTileH, kMapPlain, std::vector<uint8_t>(kTileW * kTileH, bright::Grey(0.0))));
    const auto piece = [](uint16_t ground, int c, int r) {
        std::vector<uint8_t> image(size_t(kTileW) * kTileH);
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x)
                image[size_t(y) * kTileW + size_t(x)] = TexturePixel(ground, c * kTileW + x, r * kTileH + y);
        return image;
    };
    const std::tuple<uint16_t, const char*, int> families[] = {
        {kGrass, "KWRPF_Grass2Low", kGrid}, {kEarth, "KWRPF_Earth2", kGrid},
        {kBeach, "KWRPF_Beach2", kGrid},    {kRiver, "KWRPF_River2", kGrid},
        {kRoad, "KWRPF_RockTown0", kGrid},  {kHighGrassSummer, "KWRPF_Grass2High", kGrid},
        {kSnow, "KWRPF_Snow2", kGrid},      {kTownRoad, "TownRoadDale", 4}};
    for (const auto& [ground, base, size] : families)
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                out.push_back(
                    MapSprite(std::string(base) + " (" + std::to_string(c + 1) + ", " + std::to_string(r + 1) + ")",
                              kTileW, kTileH, kMapPlain, piece(ground, c, r)));
    // The torch-lit floor: plain tiles "Dtm<row> <column>", and torch tiles on and below the
    // diagonal lit from the lower left.
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            std::vector<uint8_t> plain = piece(kTorchFloor, c - 1, r - 1), lit = plain;
            for (int y = 0; y < kTileH; ++y)
                for (int x = 0; x < kTileW; ++x) {
                    const double d = std::hypot((c - 1) * kTileW + x, (5 - r) * kTileH + (kTileH - y)) / 120.0;
                    if (d < 1.0) lit[size_t(y) * kTileW + size_t(x)] = bright::Gold(0.9 - 0.6 * d);
                }
            const std::string n = std::to_string(r) + " " + std::to_string(c);
            out.push_back(MapSprite("Dtm" + n, kTileW, kTileH, kMapPlain, plain));
            if (c <= r) out.push_back(MapSprite("DungeonFloorTorch" + n, kTileW, kTileH, kMapPlain, lit));
        }
    for (int k = 1; k <= 6; ++k)
        out.push_back(MapSprite(k <= 5 ? "Floor: Wooden " + std::to_string(k) : "Floor: Wooden Separation", kTileW,
                                kTileH, kMapPlain, piece(kWoodenFloor, k, k == 6 ? 1 : 0)));

    for (SpriteSpec& s : DungeonDemoSprites()) out.push_back(std::move(s));
    for (SpriteSpec& s : FurnitureSprites()) out.push_back(std::move(s));
    for (SpriteSpec& s : OutdoorDecorSprites()) out.push_back(std::move(s));
    for (SpriteSpec& s : WorldMarkSprites()) out.push_back(std::move(s));
    // The cells of an area link: the road's cobbles with a glowing ring, teal where the link
    // leaves from and gold where it arrives.
    for (const auto& [name, teal] : {std::pair<const char*, bool>{"AreaSource", true}, {"AreaDest", false}}) {
        std::vector<uint8_t> image(size_t(kTileW) * kTileH);
        for (int y = 0; y < kTileH; ++y)
            for (int x = 0; x < kTileW; ++x) {
                const double dx = (x + 0.5 - kTileW / 2.0) / (kTileW / 2.0 - 2),
                             dy = (y + 0.5 - kTileH / 2.0) / (kTileH / 2.0 - 1);
                const double d = std::sqrt(dx * dx + dy * dy);
                uint8_t c = TexturePixel(kRoad, x, y);
                if (std::abs(d - 0.8) < 0.2)
                    c = teal ? bright::Teal(0.95 - std::abs(d - 0.8)) : bright::Gold(0.95 - std::abs(d - 0.8));
                else if (d < 0.25)
                    c = teal ? bright::Teal(0.7) : bright::Gold(0.7);
                image[size_t(y) * kTileW + size_t(x)] = c;
            }
        out.push_back(MapSprite(name, kTileW, kTileH, kMapPlain, image));
    }
    // The weather: four rain streaks (short, long, slanting and the heavy rain's), three with
    // their masks, two snow flakes, a fog patch and two bolts.
    std::vector<uint8_t> rain(3 * 14, 0);
    for (int y = 0; y < 14; ++y) rain[size_t(y) * 3 + size_t(y < 7 ? 0 : 1) + (y % 2)] = bright::Grey(0.85);
    out.push_back(MapSprite("Weather_Rain01", 3, 14, kMapKeyed, rain));
    out.push_back(MaskFor("Weather_Rain01Mask", out.back()));
    std::vector<uint8_t> sheet(3 * 16, 0);
    for (int y = 0; y < 16; ++y) sheet[size_t(y) * 3 + size_t(y * 3 / 16)] = bright::Grey(0.9);
    out.push_back(MapSprite("Weather_Rain", 3, 16, kMapKeyed, sheet));
    for (const auto& [name, w, h] :
         {std::tuple<const char*, int, int>{"Weather_Rain02", 3, 20}, {"Weather_Rain03", 5, 12}}) {
        std::vector<uint8_t> streak(size_t(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            const int x = std::min(w - 1, y * w / h + (y % 2));
            streak[size_t(y) * w + size_t(x)] = bright::Grey(y < 3 ? 0.95 : 0.8);
        }
        out.push_back(MapSprite(name, w, h, kMapKeyed, streak));
        out.push_back(MaskFor(std::string(name) + "Mask", out.back()));
    }
    for (const auto& [name, size] : {std::pair<const char*, int>{"Weather_Snow", 4}, {"Weather_Snow2", 3}}) {
        std::vector<uint8_t> flake(size_t(size) * size_t(size), 255);
        flake[0] = flake[size_t(size - 1)] = flake[size_t(size * (size - 1))] = flake[size_t(size * size - 1)] = 0;
        out.push_back(MapSprite(name, size, size, kMapKeyed, flake));
    }
    std::vector<uint8_t> fog(160 * 80, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            const double dx = (x - 80) / 80.0, dy = (y - 40) / 40.0;
            if (dx * dx + dy * dy < 1.0)
                fog[size_t(y) * 160 + size_t(x)] = bright::Grey(0.75 + 0.2 * MapNoise(x, y, 16, 10, 5, 3));
        }
    out.push_back(MapSprite("Weather_Fog", 160, 80, kMapKeyed, fog));
    for (int bolt = 1; bolt <= 2; ++bolt) {
        const int w = 48, h = 240;
        std::vector<uint8_t> image(size_t(w) * h, 0);
        double x = w / 2.0;
        for (int y = 0; y < h; ++y) {
            x += (Unit(bolt, y / 12, 5) - 0.5) * 2.2;
            x = std::clamp(x, 3.0, w - 4.0);
            for (int k = -1; k <= 1; ++k) image[size_t(y) * w + size_t(int(x) + k)] = k == 0 ? 255 : bright::Blue(0.95);
        }
        out.push_back(MapSprite("lightning" + std::to_string(bolt), w, h, kMapKeyed, image));
    }
    const std::vector<SpriteSpec> openLand = OpenLandSprites();
    out.insert(out.end(), openLand.begin(), openLand.end());
    for (SpriteSpec& s : TownWallSprites()) out.push_back(std::move(s));
    return out;
}

// Layer 2: a fence north of the place the test server puts the character, with a gate.
static uint16_t Objects(int x, int y) {
    constexpr uint16_t kFence = 3189;  // a plain piece of the fence wall set
    return y == 336 && x >= 100 && x <= 144 && (x < 120 || x > 121) ? kFence : 0;
}

uint16_t DemoGroundAt(int x, int y) { return Ground(x, y); }

std::vector<std::string> DemoMapFiles() {
    std::vector<std::string> names;
    for (char suffix : {'1', '2', 'A', 'M', 'L', 'X'}) names.push_back(std::string("v2_WorldMap.Map") + suffix);
    names.insert(names.end(), {"Map.ID1", "Map.ID2", "SmoothTiles.bin"});
    return names;
}

bool WriteDemoMap(const std::string& folder) {
    const std::string base = folder + "/v2_WorldMap.Map";
    const auto layer = [&](char suffix, uint16_t threshold, const std::function<uint16_t(int, int)>& cell) {
        return mapwriter::WriteBytes(base + suffix,
                                     mapwriter::BuildLayerFile(kWorldBlocks, kWorldBlocks, threshold, cell));
    };
    bool ok = layer('1', 0x4000, Ground);
    // The palisade stands over whatever floor lies under it.
    ok = layer('2', 0x4000,
               [](int x, int y) {
                   const uint16_t o = Objects(x, y);
                   return o ? o : Floor(x, y);
               }) &&
         ok;
    ok = layer('A', 0xC000, Smooth) && ok;
    // Music code 1 (the open land) west of the river's middle, the start's side, and code 2 (the
    // woods) beyond it, toward the meadow of high grass: the music changes a short walk east of the
    // start.
    ok = layer('M', 0x8000, [](int x, int y) { return uint16_t(x + 0.5 < RiverCentre(y) ? 1 : 2); }) && ok;
    ok = layer('L', 0x8000, [](int, int) { return uint16_t(0x7FFF); }) && ok;
    ok = layer('X', 0x8000, [](int, int) { return uint16_t(0); }) && ok;
    ok = mapwriter::WriteBytes(folder + "/Map.ID1", mapwriter::BuildMapIdList({0, 20, kRoad, kGrass, kEarth, kBeach,
                                                                               kRiver, kMapHighGrass})) &&
         ok;
    ok = mapwriter::WriteBytes(
             folder + "/Map.ID2",
             mapwriter::BuildMapIdList(WithHouseWalls({kGrass, kTownRoad, kTorchFloor, kWoodenFloor}))) &&
         ok;
    ok = WriteSmoothTilesFile(folder + "/SmoothTiles.bin", SmoothTiles()) == 0 && ok;
    return ok;
}

}  // namespace demodata

namespace demodata {

std::vector<uint8_t> LocalObjectsFile() {
    // Records of 9 bytes (type, x, y, world, light) after a 32-bit count, little-endian. Posts
    // (types 214 and 215) of world 0: a square around the place the test server puts the
    // character, a row just behind the fence north of it and a scattered few farther out, which come
    // into range as the character walks.
    struct Record {
        uint16_t type, x, y;
    };
    std::vector<Record> records;
    for (int i = 0; i < 4; ++i)
        records.push_back({uint16_t(214 + i % 2), uint16_t(118 + 8 * (i % 2)), uint16_t(337 + 8 * (i / 2))});
    for (int x = 104; x <= 140; x += 4) records.push_back({215, uint16_t(x), 334});  // behind the fence
    for (int i = 0; i < 24; ++i) {
        const uint32_t h = uint32_t(i) * 2654435761u;
        records.push_back(
            {uint16_t(214 + (h >> 7) % 2), uint16_t(60 + (h >> 9) % 130), uint16_t(290 + (h >> 17) % 110)});
    }
    std::vector<uint8_t> bytes;
    const auto put16 = [&](uint32_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    put16(uint32_t(records.size()));
    put16(0);
    for (const Record& r : records) {
        put16(r.type);
        put16(r.x);
        put16(r.y);
        put16(0);              // world
        bytes.push_back(100);  // light
    }
    return bytes;
}

}  // namespace demodata
