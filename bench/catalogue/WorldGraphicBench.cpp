// World-graphic drawing and loading on a generated sprite database: one DrawGraphic call of a
// ground grid and one over every id with a case (with the allocations they make), the rebuild of
// a 60 x 68-cell view of six layers (against a 15.6 ms frame), a warm rerun of every loader (with the pictures it fetches) and the
// map preload of 23 ground ids (about 3,500 pictures, each decoded once) on 1, 2, 4 and 8 workers.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/CountingAllocations.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

constexpr int kViewColumns = 60, kViewRows = 68, kLayers = 6;
// A ground grid, a grass grid, the town road, the torch floor, the wooden floor, the cavern floor.
constexpr int32_t kLayerIds[kLayers] = {5, 64, 12, 10, 14, 17};

spritewriter::SpriteSpec Cell(const std::string& name, int seed) {
    spritewriter::SpriteSpec s;
    s.name = name;
    s.kind = 2;
    s.width = 32;
    s.height = 16;
    s.image.resize(32 * 16);
    for (size_t p = 0; p < s.image.size(); ++p) s.image[p] = uint8_t((p * 3 + size_t(seed)) % 250 + 1);
    return s;
}

std::vector<spritewriter::SpriteSpec> GroundSprites() {
    std::vector<spritewriter::SpriteSpec> out;
    int seed = 0;
    auto grid = [&](const std::string& base, int columns, int rows) {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c)
                out.push_back(Cell(base + " (" + std::to_string(c) + ", " + std::to_string(r) + ")", seed++));
    };
    for (const char* base :
         {"KWRPF_NWood01", "KWRPF_NWood02", "KWRPF_NWood03", "KWRPF_NWood04", "KWRPF_Grass2Flower", "KWRPF_Grass2Low",
          "KWRPF_Grass2High", "KWRPF_Earth2", "KWRPF_Beach2", "KWRPF_River2", "KWRPF_Snow2", "KWRPF_Earth2Frozen"})
        grid(base, 16, 16);
    grid("TownRoadDale", 4, 4);
    grid("CavernFloor", 14, 14);
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 5; ++c) {
            out.push_back(Cell("Dtm" + std::to_string(r) + " " + std::to_string(c), seed++));
            out.push_back(Cell("DungeonFloorTorch" + std::to_string(r) + " " + std::to_string(c), seed++));
        }
    for (const char* n : {"Floor: Wooden 1", "Floor: Wooden 2", "Floor: Wooden 3", "Floor: Wooden 4", "Floor: Wooden 5",
                          "Floor: Wooden Separation"})
        out.push_back(Cell(n, seed++));
    return out;
}

spritewriter::GeneratedSpriteDatabase& WorldGraphicData() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, GroundSprites());
    return *data;
}

// A registered map view with its ground ids loaded, drawing into a view-sized surface.
struct LoadedView {
    LoadedView() {
        WorldGraphicData();
        Global::GetInstance().SetViewSize(0, 0);
        RegisterWorldGraphics(tiles);
        for (int32_t id : kLayerIds) tiles.LoadGraphic(id);
        target = WorldGraphicData().CreateTarget(kViewColumns * 32, kViewRows * 16);
    }
    Tileset tiles;
    DDrawSurface* target = nullptr;
};

void BM_DrawGraphicGroundCell(benchmark::State& state) {
    LoadedView view;
    const RECT clip{0, 0, kViewColumns * 32, kViewRows * 16};
    int32_t c = 0;
    uint64_t allocations = 0, calls = 0;
    for (auto _ : state) {
        view.tiles.m_drawCellX = c;
        view.tiles.m_drawCellY = c / 7;
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        view.tiles.DrawGraphic((c % kViewColumns) * 32, (c / 7 % kViewRows) * 16, 5, &clip, nullptr, view.target);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++calls;
        c = (c + 1) % 4096;
    }
    state.counters["allocations_per_call"] = double(allocations) / double(calls ? calls : 1);
}
BENCHMARK(BM_DrawGraphicGroundCell);

// One DrawGraphic call per iteration over every id that has a case (all loaded, animated decors
// off so that their stills draw), the cell moving so that the picks change; names the database
// lacks draw "Black Tile".
void BM_DrawGraphicEveryCase(benchmark::State& state) {
    LoadedView view;
    const bool animated = CharacterOptions::Instance().GetAnimatedDecors();
    CharacterOptions::Instance().SetAnimatedDecors(0);
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i) view.tiles.RunGraphicLoader(WorldGraphicLoaderAt(i));
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id)
        if (view.tiles.DrawCases().Find(id) && view.tiles.LoadGraphic(id)) ids.push_back(id);
    const RECT clip{0, 0, kViewColumns * 32, kViewRows * 16};
    size_t k = 0;
    int32_t c = 0;
    uint64_t allocations = 0, calls = 0;
    for (auto _ : state) {
        view.tiles.m_drawCellX = c;
        view.tiles.m_drawCellY = c >> 3;
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        view.tiles.DrawGraphic(64 + (c & 511), 400, ids[k], &clip, nullptr, view.target);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++calls;
        k = k + 1 == ids.size() ? 0 : k + 1;
        c = (c + 7) & 4095;
    }
    CharacterOptions::Instance().SetAnimatedDecors(animated ? 1 : 0);
    state.counters["ids"] = double(ids.size());
    state.counters["allocations_per_call"] = double(allocations) / double(calls ? calls : 1);
}
BENCHMARK(BM_DrawGraphicEveryCase);

void BM_ViewRebuildSixLayers(benchmark::State& state) {
    LoadedView view;
    const RECT clip{0, 0, kViewColumns * 32, kViewRows * 16};
    for (auto _ : state)
        for (int layer = 0; layer < kLayers; ++layer)
            for (int32_t r = 0; r < kViewRows; ++r)
                for (int32_t c = 0; c < kViewColumns; ++c) {
                    view.tiles.m_drawCellX = c;
                    view.tiles.m_drawCellY = r;
                    view.tiles.DrawGraphic(c * 32, r * 16, kLayerIds[layer], &clip, nullptr, view.target);
                }
    state.counters["frame_budget_ms"] = 15.6;
}
BENCHMARK(BM_ViewRebuildSixLayers)->Unit(benchmark::kMillisecond);

class FetchCounter : public SpriteLoadObserver {
public:
    void OnLoad(const CV2Sprite*, const char*, int, int result) override {
        fetches.fetch_add(result != 0 ? 1 : 0, std::memory_order_relaxed);
    }
    std::atomic<uint64_t> fetches{0};
};

void BM_WarmRerunOfAllLoaders(benchmark::State& state) {
    LoadedView view;
    auto runAll = [&] {
        for (int i = 0; i < kWorldGraphicLoaderCount; ++i) view.tiles.RunGraphicLoader(WorldGraphicLoaderAt(i));
    };
    runAll();
    FetchCounter counter;
    SetSpriteLoadObserver(&counter);
    for (auto _ : state) runAll();
    SetSpriteLoadObserver(nullptr);
    state.counters["database_fetches"] = double(counter.fetches.load());
}
BENCHMARK(BM_WarmRerunOfAllLoaders)->Unit(benchmark::kMillisecond);

void BM_PreloadWorkers(benchmark::State& state) {
    WorldGraphicData();
    Global::GetInstance().SetViewSize(0, 0);
    // The ground ids whose sprites the database holds; the seasonal ids share their grids.
    const std::vector<int32_t> ids = {0,  20, 5,  6,  7,  8,  63, 64, 65, 68, 70, 76,
                                      77, 79, 83, 84, 85, 86, 10, 12, 14, 17, 18};
    for (auto _ : state) {
        state.PauseTiming();
        // A database opened afresh decodes every picture again.
        auto db = std::make_unique<CV2Database>();
        db->SetFolder(WorldGraphicData().folder);
        db->SetPaletteManager(WorldGraphicData().palettes.get());
        db->LoadIndex();
        SetActiveSpriteDatabase(db.get());
        auto tiles = std::make_unique<Tileset>();
        RegisterWorldGraphics(*tiles);
        state.ResumeTiming();
        tiles->PreloadGraphics(ids, int(state.range(0)));
        state.PauseTiming();
        tiles.reset();
        SetActiveSpriteDatabase(&WorldGraphicData().db);
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreloadWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
