// The map preload of every registered world-graphic id on max(2, hardware threads) workers, on a
// new map view over a generated database holding every name the loaders ask for, opened afresh:
// the wall time, and the database fetches per name (a name loaded into several members, as the
// second colourings are, is fetched once per member; each member once, however many ids and
// workers run its loader).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bench/catalogue/FirstDrawBench.h"
#include "sprites/CV2Sprite.h"

namespace {

std::set<std::string> EveryName() {
    std::set<std::string> names;
    for (int i = 0; i < kWorldGraphicLoaderCount; ++i)
        if (const LoaderRows* rows = RowsOfLoader(i))
            for (std::string& n : LoadRowNames(rows->rows, rows->rowCount)) names.insert(std::move(n));
    return names;
}

spritewriter::GeneratedSpriteDatabase& RegistryPreloadData() {
    static auto* data = [] {
        std::vector<spritewriter::SpriteSpec> sprites;
        for (const std::string& n : EveryName()) sprites.push_back(spritewriter::FigureFrame(n, 8, 8));
        return new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, sprites);
    }();
    return *data;
}

// The fetches of each name and each member (thread-safe).
class FetchesByName : public SpriteLoadObserver {
public:
    void OnLoad(const CV2Sprite* member, const char* name, int, int result) override {
        if (!result) return;
        std::lock_guard<std::mutex> l(mutex_);
        ++byName[name];
        ++byMember[member];
    }
    std::map<std::string, int> byName;
    std::map<const CV2Sprite*, int> byMember;

private:
    std::mutex mutex_;
};

void BM_PreloadEveryRegisteredId(benchmark::State& state) {
    RegistryPreloadData();
    Global::GetInstance().SetViewSize(0, 0);
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < Tileset::kGraphicIds; ++id)
        if (BoundLoaderIndex(id) >= 0) ids.push_back(id);
    double names = 0, perName = 0, mostPerMember = 0;
    for (auto _ : state) {
        FetchesByName counter;
        OnFreshView(
            state, RegistryPreloadData(), [&](Tileset&) { SetSpriteLoadObserver(&counter); },
            [&](Tileset& tiles) { tiles.PreloadGraphics(ids, 0); },
            [&](Tileset&) {
                SetSpriteLoadObserver(nullptr);
                int total = 0, most = 0;
                for (const auto& [name, n] : counter.byName) total += n;
                for (const auto& [member, n] : counter.byMember) most = std::max(most, n);
                names = double(counter.byName.size());
                perName = names > 0 ? total / names : 0;
                mostPerMember = std::max(mostPerMember, double(most));
            });
    }
    state.counters["ids"] = double(ids.size());
    state.counters["workers"] = double(Tileset::PreloadWorkerCount());
    state.counters["names_fetched"] = names;
    state.counters["fetches_per_name"] = perName;
    state.counters["most_fetches_of_a_member"] = mostPerMember;
}
BENCHMARK(BM_PreloadEveryRegisteredId)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
