// Furniture and placed objects on a generated sprite database holding every name their loaders ask
// for: one DrawGraphic call of a loaded furniture id, the ids and cells changing every call (fixed
// pieces, pairs and picks by the cell's variant-table number), and the preload of every id of the
// furniture loaders on 8 workers over a database opened afresh, with the database fetches per
// entry (each entry is fetched once, however many ids and workers run its loader).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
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

std::set<int> FurnitureLoaders() {
    std::set<int> out;
    const LoaderRowsList list = FurnitureLoaderRows();
    for (size_t k = 0; k < list.count; ++k) out.insert(BoundLoaderIndex(list.loaders[k].servedId));
    return out;
}

// Every id bound to a furniture loader.
std::vector<int32_t> FurnitureIds() {
    const std::set<int> loaders = FurnitureLoaders();
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id)
        if (loaders.count(BoundLoaderIndex(id))) ids.push_back(id);
    return ids;
}

std::vector<spritewriter::SpriteSpec> FurnitureSprites() {
    std::set<std::string> names;
    const LoaderRowsList list = FurnitureLoaderRows();
    for (size_t k = 0; k < list.count; ++k)
        for (std::string& n : LoadRowNames(list.loaders[k].rows, list.loaders[k].rowCount)) names.insert(std::move(n));
    std::vector<spritewriter::SpriteSpec> out;
    for (const std::string& n : names) out.push_back(spritewriter::FigureFrame(n, 48, 64));
    return out;
}

spritewriter::GeneratedSpriteDatabase& FurnitureData() {
    static auto* data =
        new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, FurnitureSprites());
    return *data;
}

// The database fetches of each member (thread-safe).
class FetchesByEntry : public SpriteLoadObserver {
public:
    void OnLoad(const CV2Sprite* member, const char*, int, int result) override {
        if (!result) return;
        std::lock_guard<std::mutex> l(mutex_);
        ++fetches[member];
    }
    std::map<const CV2Sprite*, int> fetches;

private:
    std::mutex mutex_;
};

// One call per iteration over loaded furniture ids, the cell moving so that the picks change.
void BM_DrawGraphicFurniture(benchmark::State& state) {
    FurnitureData();
    Global::GetInstance().SetViewSize(0, 0);
    Tileset tiles;
    RegisterWorldGraphics(tiles);
    std::vector<int32_t> ids;
    for (int32_t id : FurnitureIds())
        if (tiles.DrawCases().Find(id)) ids.push_back(id);
    for (int32_t id : ids) tiles.LoadGraphic(id);
    // The picks by the cell's variant-table number come twice as often as the fixed pieces.
    for (int32_t id : {1253, 1260, 1261, 1262, 1263, 1264, 1265, 1266, 1302, 1401,
                       3121, 3142, 3222, 3223, 3228, 3229, 3232, 3420, 3507, 3804})
        ids.push_back(id);
    DDrawSurface* target = FurnitureData().CreateTarget(512, 512);
    const RECT clip{0, 0, 512, 512};
    size_t k = 0;
    int32_t c = 0;
    for (auto _ : state) {
        tiles.m_drawCellX = c;
        tiles.m_drawCellY = c >> 3;
        tiles.DrawGraphic(64 + (c & 255), 300, ids[k], &clip, nullptr, target);
        k = k + 1 == ids.size() ? 0 : k + 1;
        c = (c + 7) & 4095;
    }
    state.counters["ids"] = double(ids.size());
}
BENCHMARK(BM_DrawGraphicFurniture);

// The preload of every furniture id on 8 workers, on a new map view over a database opened afresh.
void BM_PreloadFurnitureIds(benchmark::State& state) {
    FurnitureData();
    Global::GetInstance().SetViewSize(0, 0);
    const std::vector<int32_t> ids = FurnitureIds();
    double members = 0, maxFetches = 0, meanFetches = 0;
    for (auto _ : state) {
        FetchesByEntry counter;
        OnFreshView(
            state, FurnitureData(), [&](Tileset&) { SetSpriteLoadObserver(&counter); },
            [&](Tileset& tiles) { tiles.PreloadGraphics(ids, 8); },
            [&](Tileset&) {
                SetSpriteLoadObserver(nullptr);
                members = double(counter.fetches.size());
                int total = 0, most = 0;
                for (const auto& [member, n] : counter.fetches) {
                    total += n;
                    most = std::max(most, n);
                }
                maxFetches = std::max(maxFetches, double(most));
                meanFetches = members > 0 ? total / members : 0;
            });
    }
    state.counters["ids"] = double(ids.size());
    state.counters["entries_fetched"] = members;
    state.counters["fetches_per_entry"] = meanFetches;
    state.counters["most_fetches_of_an_entry"] = maxFetches;
}
BENCHMARK(BM_PreloadFurnitureIds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
