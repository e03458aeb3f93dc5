// Town walls on a generated sprite database holding every name the town-wall and dungeon-wall
// loaders ask for: the first draw of a numbered castle id (its 23 loads) and of an NBrick id (17
// loads) on a database opened afresh, and the warm rerun of the numbered castle loader from each
// of its 80 ids (with the dungeon walls some of them run too), which fetches nothing; and one draw
// call of a brick wall, a brick wall with an overlay and a stucco window.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/catalogue/FirstDrawBench.h"
#include "catalogue/WorldGraphicLoaders.h"
#include "core/Global.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/CV2Sprite.h"
#include "tools/GeneratedSprites.h"
#include "world/Tileset.h"

namespace {

constexpr int32_t kCastleFirstId = 3674, kCastleLastId = 3753;

std::vector<spritewriter::SpriteSpec> TownWallSpriteList() {
    std::set<std::string> names;
    for (LoaderRowsList list : {TownWallLoaderRows(), DungeonLoaderRows()})
        for (size_t k = 0; k < list.count; ++k)
            for (std::string& n : LoadRowNames(list.loaders[k].rows, list.loaders[k].rowCount))
                names.insert(std::move(n));
    std::vector<spritewriter::SpriteSpec> out;
    for (const std::string& n : names) out.push_back(spritewriter::FigureFrame(n, 64, 128));
    return out;
}

spritewriter::GeneratedSpriteDatabase& TownWallData() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, TownWallSpriteList());
    return *data;
}

// The first draw of an id on a database opened afresh.
void BM_FirstDrawTownWall(benchmark::State& state) {
    TimeFirstDraw(state, TownWallData(), int32_t(state.range(0)), 200);
}
BENCHMARK(BM_FirstDrawTownWall)->Arg(3674)->Arg(4104)->Unit(benchmark::kMillisecond)->UseRealTime();

// Once every castle id is loaded, each of the 80 ids runs its load step again (its flag cleared):
// one lock and one name test per entry, no database call.
void BM_WarmRerunOfCastleIds(benchmark::State& state) {
    TownWallData();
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

// One DrawGraphic call of a loaded id whose pick follows the cell (the cell moves every call): a
// brick wall picked by column with the remainder's sign kept, two overlays, and a stucco window
// picked by the cell's table value.
void TownWallDrawCalls(benchmark::State& state) {
    const int32_t id = int32_t(state.range(0));
    TownWallData();
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    tiles.LoadGraphic(id);
    DDrawSurface* target = TownWallData().CreateTarget(512, 512);
    const RECT clip{0, 0, 512, 512};
    int32_t c = 0;
    for (auto _ : state) {
        tiles.m_drawCellX = c - 100;
        tiles.m_drawCellY = c;
        tiles.DrawGraphic(64 + (c & 255), 300, id, &clip, nullptr, target);
        c = (c + 1) & 4095;
    }
}
BENCHMARK(TownWallDrawCalls)->Name("BM_DrawGraphicTownWall")->Arg(3292)->Arg(3319)->Arg(3053);

}  // namespace
