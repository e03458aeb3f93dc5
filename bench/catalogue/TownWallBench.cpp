// Town walls on a generated sprite database holding every name the town-wall and dungeon-wall
// loaders ask for: the first draw of a numbered castle id (its 23 loads) and of an NBrick id (17
// loads) on a database opened afresh, and the warm rerun of the numbered castle loader from each
// of its 80 ids (with the dungeon walls some of them run too), which fetches nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

constexpr int32_t kCastleFirstId = 3674, kCastleLastId = 3753;

std::vector<spritewriter::SpriteSpec> WallSprites() {
    std::set<std::string> names;
    for (LoaderRowsList list : {TownWallLoaderRows(), DungeonLoaderRows()})
        for (size_t k = 0; k < list.count; ++k)
            for (std::string& n : LoadRowNames(list.loaders[k].rows, list.loaders[k].rowCount)) names.insert(std::move(n));
    std::vector<spritewriter::SpriteSpec> out;
    for (const std::string& n : names) out.push_back(spritewriter::FigureFrame(n, 64, 128));
    return out;
}

spritewriter::GeneratedSpriteDatabase& Data() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, WallSprites());
    return *data;
}

class FetchCounter : public SpriteLoadObserver {
public:
    void OnLoad(const CV2Sprite*, const char*, int, int result) override {
        fetches.fetch_add(result != 0 ? 1 : 0, std::memory_order_relaxed);
        loads.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<uint64_t> fetches{0}, loads{0};
};

// The first draw of `id` on a new map view over a database opened afresh (every picture decoded).
void BM_FirstDrawTownWall(benchmark::State& state) {
    const int32_t id = int32_t(state.range(0));
    Data();
    Global::GetInstance().SetViewSize(0, 0);
    auto* target = Data().CreateTarget(256, 256);
    const RECT clip{0, 0, 256, 256};
    FetchCounter counter;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<CV2Database>();
        db->SetFolder(Data().folder);
        db->SetPaletteManager(Data().palettes.get());
        db->LoadIndex();
        SetActiveSpriteDatabase(db.get());
        auto tiles = std::make_unique<Tileset>();
        RegisterWorldGraphics(*tiles);
        tiles->m_drawCellX = 40;
        tiles->m_drawCellY = 40;
        SetSpriteLoadObserver(&counter);
        state.ResumeTiming();
        tiles->DrawGraphic(64, 200, id, &clip, nullptr, target);
        state.PauseTiming();
        SetSpriteLoadObserver(nullptr);
        tiles.reset();
        SetActiveSpriteDatabase(&Data().db);
        db.reset();
        state.ResumeTiming();
    }
    state.counters["loads_per_draw"] = double(counter.loads.load()) / double(state.iterations());
    state.counters["fetches_per_draw"] = double(counter.fetches.load()) / double(state.iterations());
}
BENCHMARK(BM_FirstDrawTownWall)->Arg(3674)->Arg(4104)->Unit(benchmark::kMillisecond)->UseRealTime();

// Once every castle id is loaded, each of the 80 ids runs its load step again (its flag cleared):
// one lock and one name test per entry, no database call.
void BM_WarmRerunOfCastleIds(benchmark::State& state) {
    Data();
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    for (int32_t id = kCastleFirstId; id <= kCastleLastId; ++id) tiles.LoadGraphic(id);
    FetchCounter counter;
    SetSpriteLoadObserver(&counter);
    for (auto _ : state)
        for (int32_t id = kCastleFirstId; id <= kCastleLastId; ++id) {
            tiles.SetGraphicLoaded(id, false);
            tiles.LoadGraphic(id);
        }
    SetSpriteLoadObserver(nullptr);
    state.counters["ids"] = double(kCastleLastId - kCastleFirstId + 1);
    state.counters["loads_per_rerun"] = double(counter.loads.load()) / double(state.iterations());
    state.counters["database_fetches"] = double(counter.fetches.load());
}
BENCHMARK(BM_WarmRerunOfCastleIds)->Unit(benchmark::kMicrosecond);

}  // namespace
