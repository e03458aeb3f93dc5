// The map window and the terrain: loading a window from generated layer files with 0, 100 and
// 1000 area links, a 200-step walk at 1920 x 1080 with the loads it causes, and drawing the
// terrain ring of a 1920 x 1080 view whose every cell is a transition of six masks: one strip of
// a step and the whole view of a jump (time per call).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "tools/MapWriter.h"
#include "world/MapLayers.h"
#include "world/SmoothTile.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace {

// A world whose ground varies every cell near the player and whose other layers are plain.
struct MapFiles {
    std::string folder;
    MapFiles() {
        char pattern[] = "/tmp/morvane-bench-map-XXXXXX";
        folder = mkdtemp(pattern);
        for (int k = 0; k < Tileset::kLayers; ++k)
            mapwriter::WriteBytes(folder + "/v2_WorldMap.Map" + Tileset::kLayerSuffixes[k],
                                  mapwriter::BuildLayerFile(24, 24, maplayers::LayerThreshold(k), [k](int x, int y) {
                                      return uint16_t(k == 0 ? 51 + (x * 7 + y * 13) % 30 : k == 4 ? 0x7FFF : 0);
                                  }));
    }
    ~MapFiles() { std::filesystem::remove_all(folder); }
};

void SetUpWindow(Tileset& tiles, const std::string& folder) {
    Tileset::PathSource paths;
    paths.filePath = [folder](const std::string& name, const std::string& server) {
        return server.empty() ? folder + "/" + name : std::string();
    };
    paths.serverName = [] { return std::string(); };
    tiles.SetPathSource(paths);
    tiles.SetWindowSize(256, 256);
    tiles.SetWorldSize(3072, 3072);
    tiles.SetMaxWorlds(8);
    tiles.AddWorld("v2_WorldMap.Map");
    for (int k = 0; k < Tileset::kLayers; ++k) tiles.Layer(k).Allocate(256 * 256);
}

void BM_LoadMapWindow(benchmark::State& state) {
    static MapFiles files;
    g_mapIdsPreloaded = true;
    VisualObjectList objects;
    Tileset tiles(&objects);
    SetUpWindow(tiles, files.folder);
    std::vector<AreaLink> links;
    for (int i = 0; i < state.range(0); ++i)
        links.push_back({uint16_t(1030 + i % 200), uint16_t(1030 + i / 200), 0, 0, 0, 0});
    Global::GetInstance().SetAreaLinks(0, links);
    for (auto _ : state) {
        tiles.m_playerWindowX = tiles.m_playerWindowY = 128;
        benchmark::DoNotOptimize(tiles.LoadMapWindow(1024, 1024, 0));
    }
    Global::GetInstance().ClearAreaLinks();
}
BENCHMARK(BM_LoadMapWindow)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A walk of 200 steps at 1920 x 1080, down and to the right from a cell 60 rows into a block
// (where a window aligned to blocks would leave the player outside the band that keeps it):
// time per walk, and the loads of the window it caused ("reloads", at most one in 64 steps).
std::atomic<int> g_windowLoads{0};
void CountWindowLoad() { g_windowLoads.fetch_add(1); }

void BM_Walk200StepsAt1920x1080(benchmark::State& state) {
    static MapFiles files;
    g_mapIdsPreloaded = true;
    VisualObjectList objects;
    Tileset tiles(&objects);
    SetUpWindow(tiles, files.folder);
    Global& g = Global::GetInstance();
    g.SetViewSize(1920, 1080);
    tiles.SetViewTiles(int8_t(g.GetViewCellsX()), int8_t(g.GetViewCellsY()));
    tiles.SetMapLoadingHook(&CountWindowLoad);
    const uint8_t wasInGame = GetClientState().inGame.load();
    GetClientState().inGame = 1;
    int loads = 0;
    for (auto _ : state) {
        tiles.JumpTo(1100, 1024 + 60, 0, false);
        const int before = g_windowLoads.load();
        for (int step = 0; step < 200; ++step) {
            tiles.MovePlayer(tiles.X() + 1, tiles.Y() + 1);
            tiles.FinishScroll();
        }
        loads += g_windowLoads.load() - before;
    }
    GetClientState().inGame = wasInGame;
    tiles.SetMapLoadingHook(nullptr);
    state.counters["reloads"] = benchmark::Counter(double(loads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Walk200StepsAt1920x1080)->Unit(benchmark::kMillisecond);

// A 1920 x 1080 view with its ring, solid-colour ground patterns and six-mask transitions on
// every cell.
struct TerrainScene {
    IDirectXDraw display;
    VisualObjectList objects;
    std::unique_ptr<Tileset> tiles;
    DDrawSurface* ring = nullptr;
    uint8_t palette[768] = {};
    TerrainScene() {
        display.Init(nullptr, 1920, 1080);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(1920, 1080);
        const Global& g = Global::GetInstance();
        tiles = std::make_unique<Tileset>(&objects);
        tiles->SetTileSize(32, 16);
        tiles->SetViewTiles(int8_t(g.GetViewCellsX()), int8_t(g.GetViewCellsY()));
        tiles->SetWindowSize(256, 256);
        tiles->SetWorldSize(3072, 3072);
        for (int k = 0; k < Tileset::kLayers; ++k) tiles->Layer(k).Allocate(256 * 256);
        const int W = tiles->GetViewTilesX(), H = tiles->GetViewTilesY();
        for (CellBuffer* b : {&tiles->ViewGround(), &tiles->ViewObjects(), &tiles->ViewLayerA()})
            b->Allocate(uint32_t((W + 72) * (H + 72)));
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
        d.dwWidth = DWORD((W + 2) * 32);
        d.dwHeight = DWORD((H + 2) * 16);
        display.CreateSurface(&d, &ring);
        g_terrainBackSurface = ring;
        display.CreateSurface(&d, &tiles->TerrainSurface());
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 37);
        for (uint16_t ground = 51; ground <= 56; ++ground) {
            int index = 0, columns = 0, rows = 0, first = 0;
            Tileset::GroundPatternOf(ground, index, columns, rows, first);
            const std::vector<uint8_t> image(32 * 16, uint8_t(ground));
            for (int i = 0; i < columns * rows; ++i)
                tiles->GroundPattern(index).At(first * columns + i)->LoadSpriteData(image.data(), palette, 32, 16, 0);
            tiles->MarkGroundPatternLoaded(index);
        }
        SmoothTile six;
        for (int i = 0; i < 6; ++i) {
            six.m_layers.push_back(BlendMask(0, 42));
            six.m_offsets.push_back({int8_t(i % 3 - 1), int8_t(i / 3)});
        }
        g_smoothTiles = {SmoothTile(), six};
        for (size_t i = 0; i < 256 * 256; ++i) {
            tiles->Layer(0).cells[i] = uint16_t(51 + i % 6);
            tiles->Layer(2).cells[i] = 1;
        }
        tiles->JumpTo(1000, 1000, 0, false);
        for (size_t i = 0; i < 256 * 256; ++i) {
            tiles->Layer(0).cells[i] = uint16_t(51 + i % 6);
            tiles->Layer(2).cells[i] = 1;
        }
    }
};
TerrainScene& SharedTerrainScene() {
    static TerrainScene* scene = new TerrainScene;
    return *scene;
}

void BM_RenderTerrainStrip(benchmark::State& state) {
    Tileset& tiles = *SharedTerrainScene().tiles;
    tiles.m_stepX = 0;
    tiles.m_stepY = 1;
    for (auto _ : state) tiles.RenderTerrain(1);
}
BENCHMARK(BM_RenderTerrainStrip)->Unit(benchmark::kMillisecond);

// One step of the player at 1920 x 1080: prepared (strip into the ring), committed (the ring
// copied into the terrain surface) and scrolled over its frames at 32 frames per second.
void BM_MovePlayerStep(benchmark::State& state) {
    Tileset& tiles = *SharedTerrainScene().tiles;
    TickTimer timer(SystemClock(), 32);
    tiles.SetTickTimer(&timer);
    tiles.FinishScroll();
    int32_t dx = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tiles.MovePlayer(tiles.X() + dx, tiles.Y()));
        tiles.FinishScroll();
        for (int f = 0; f < timer.GetTicksPerTile(); ++f) tiles.AdvanceScroll();
        dx = -dx;
    }
    tiles.SetTickTimer(nullptr);
}
BENCHMARK(BM_MovePlayerStep)->Unit(benchmark::kMillisecond);

// A jump at 1920 x 1080: the window, the view layers, the whole ring and its copy.
void BM_JumpTo(benchmark::State& state) {
    Tileset& tiles = *SharedTerrainScene().tiles;
    for (auto _ : state) tiles.JumpTo(1000, 1000, 0, false);
}
BENCHMARK(BM_JumpTo)->Unit(benchmark::kMillisecond);

void BM_RenderTerrainWholeView(benchmark::State& state) {
    Tileset& tiles = *SharedTerrainScene().tiles;
    for (auto _ : state) tiles.RedrawTerrain();
}
BENCHMARK(BM_RenderTerrainWholeView)->Unit(benchmark::kMillisecond);

}  // namespace
