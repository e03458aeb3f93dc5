// House walls on a generated sprite database holding every name their loaders ask for: the first
// draw of a castle-family id (86 loads) and of a DBLT id (50 loads) on a database opened afresh,
// and a warm rerun of the loader of every house-wall id (with the pictures it fetches: none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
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

constexpr int32_t kFirstId = 5300, kLastId = 10035;

// A picture for every name the house-wall loaders ask for.
std::vector<spritewriter::SpriteSpec> HouseWallSpriteList() {
    std::vector<std::string> names;
    for (size_t k = 0; k < HouseWallLoaderRows().count; ++k) {
        const LoaderRows& l = HouseWallLoaderRows().loaders[k];
        for (std::string& n : LoadRowNames(l.rows, l.rowCount)) names.push_back(std::move(n));
    }
    std::vector<spritewriter::SpriteSpec> out;
    int seed = 0;
    for (const std::string& n : names) {
        spritewriter::SpriteSpec s;
        s.name = n;
        s.kind = 2;
        s.width = 32;
        s.height = 48;
        s.image.resize(32 * 48);
        for (size_t p = 0; p < s.image.size(); ++p) s.image[p] = uint8_t((p * 5 + size_t(seed)) % 250 + 1);
        ++seed;
        out.push_back(s);
    }
    return out;
}

spritewriter::GeneratedSpriteDatabase& HouseWallData() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, HouseWallSpriteList());
    return *data;
}

// The first draw of `id` on a new map view over a database opened afresh (every picture decoded).
void BM_FirstDraw(benchmark::State& state) { TimeFirstDraw(state, HouseWallData(), int32_t(state.range(0)), 64); }
BENCHMARK(BM_FirstDraw)->Arg(5678)->Arg(5369)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every id of the families runs its loader again once all are loaded: one lock and one name test
// per entry, no database call.
void BM_WarmRerunOfHouseWallIds(benchmark::State& state) {
    HouseWallData();
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    std::vector<int> families;
    for (size_t k = 0; k < HouseWallLoaderRows().count; ++k)
        families.push_back(BoundLoaderIndex(HouseWallLoaderRows().loaders[k].servedId));
    std::vector<Tileset::GraphicLoader> loaders;
    for (int32_t id = kFirstId; id <= kLastId; ++id)
        if (std::find(families.begin(), families.end(), BoundLoaderIndex(id)) != families.end())
            loaders.push_back(tiles.GetGraphicLoader(id));
    for (Tileset::GraphicLoader l : loaders) tiles.RunGraphicLoader(l);
    FetchCounter counter;
    SetSpriteLoadObserver(&counter);
    for (auto _ : state)
        for (Tileset::GraphicLoader l : loaders) tiles.RunGraphicLoader(l);
    SetSpriteLoadObserver(nullptr);
    state.counters["ids"] = double(loaders.size());
    state.counters["database_fetches"] = double(counter.fetches.load());
}
BENCHMARK(BM_WarmRerunOfHouseWallIds)->Unit(benchmark::kMillisecond);

}  // namespace
