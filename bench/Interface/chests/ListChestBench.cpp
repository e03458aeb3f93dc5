// The list chests' per-message work: sorting 5,000 names of 20 to 40 bytes by folded name, once
// with the comparator (each comparison folds as it goes, what the windows use) and once with a
// folded key made per name first (time and allocations per sort), and the rebuild of a list of 2,000 entries that every
// contents message, tab click and search runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "Interface/chests/V3_ChestNewDlg.h"
#include "bench/CountingAllocations.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

namespace {

std::vector<ChestListEntry> Names(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    const std::string letters =
        std::string("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ") + "\xE9\xE8\xEA\xE0\xC9\xF4\xFB\xE7";
    std::vector<ChestListEntry> out(count);
    uint32_t id = 1;
    for (ChestListEntry& e : out) {
        e.name.resize(20 + random() % 21);
        // Names share their first words often, as item names do.
        const size_t shared = random() % 12;
        for (size_t i = 0; i < e.name.size(); ++i)
            e.name[i] = i < shared ? "Sword of the "[i] : letters[random() % letters.size()];
        e.itemId = id++;
        e.category = random() % 4;
        e.quantity = 1 + random() % 50;
    }
    return out;
}

// Time and allocations of one sort of the 5,000 names.
template <typename Sort>
void SortNames(benchmark::State& state, Sort sort) {
    const std::vector<ChestListEntry> names = Names(5000, 7);
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ChestListEntry> v = names;
        const uint64_t before = g_allocations.load();
        state.ResumeTiming();
        sort(v);
        allocations += g_allocations.load() - before;
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["allocations_per_sort"] = double(allocations) / double(state.iterations());
}

void BM_SortNamesWithComparator(benchmark::State& state) {
    SortNames(state, [](std::vector<ChestListEntry>& v) { SortChestEntries(v, ChestNameFolding::kPersonal); });
}
BENCHMARK(BM_SortNamesWithComparator)->Unit(benchmark::kMillisecond);

void BM_RebuildListOf2000(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    CountingTextDevice device;
    Global::GetInstance().SetViewSize(1024, 768);
    V3_ChestNewDlg& window = V3_ChestNewDlg::GetInstance();
    window.SetItems(Names(2000, 11), 2000, 5000);
    const bool search = state.range(0) != 0;
    for (auto _ : state) window.RebuildList(search ? ListChestDlg::kSearchCategory : 0, search, search ? "or" : "");
    state.counters["rows"] = double(window.List().RowCount());
    window.ClearItems();
    SetDirectXDraw(nullptr);
}
BENCHMARK(BM_RebuildListOf2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
