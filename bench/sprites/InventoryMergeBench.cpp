// The merge of a received item list (message 154, every refresh) into the carried items: 300
// held items against 300 arriving, half of them new, so that 150 records leave and 150 arrive.
#include <benchmark/benchmark.h>

#include <vector>

#include "sprites/InventoryItems.h"

namespace {

void BM_MergeThreeHundredAgainstThreeHundred(benchmark::State& state) {
    std::vector<ArrivingItem> first, second;
    for (uint32_t i = 0; i < 300; ++i) {
        ArrivingItem a;
        a.id = 1000 + i;
        a.layoutKey = uint16_t(i);
        a.quantity = 1;
        first.push_back(a);
        a.id = 1150 + i;
        a.quantity = 2;
        second.push_back(a);
    }
    InventoryMergeHooks hooks;
    InventoryItemList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.DeleteAll();
        MergeInventory(list, first, hooks);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MergeInventory(list, second, hooks));
    }
}
BENCHMARK(BM_MergeThreeHundredAgainstThreeHundred)->Unit(benchmark::kMicrosecond);

}  // namespace
