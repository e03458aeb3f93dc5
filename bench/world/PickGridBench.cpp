// The pick grids of a view with 200 objects (units and items), rebuilt as after a frame, and one
// object's claims.
#include <benchmark/benchmark.h>

#include "core/ProcessState.h"
#include "world/VisualObjectList.h"

namespace {

struct PickView {
    DetachedObjectServices services;
    VisualObjectList list;
    PickView() {
        for (CellGrid* g : {&g_pickClassGrid, &g_pickIdGrid, &g_pickDepthGrid, &g_pickUnitGrid}) g->Resize(61, 65);
        list.SetServices(&services);
        list.SetSkinCatalogue(nullptr);
        list.SetViewRange(59, 63);
        list.SetOwnId(1);
        list.SetCentre(500, 500);
        for (uint16_t g = 1; g <= 40; ++g) list.GetGraphic(g);
        for (uint32_t i = 0; i < 200; ++i) {
            ObjectSpawn s;
            s.id = 10 + i;
            s.type = i % 4 == 0 ? static_cast<uint16_t>(1 + i % 40) : static_cast<uint16_t>(20001 + i % 60);
            s.x = 500 + int32_t(i * 7 % 50) - 25;
            s.y = 500 + int32_t(i * 11 % 56) - 28;
            s.kindCode = static_cast<uint8_t>(i % 4);
            list.AddObject(s);
        }
    }
};

void BM_RebuildPickGrids200(benchmark::State& state) {
    PickView view;
    for (auto _ : state) {
        view.list.RebuildPickGrids();
        benchmark::DoNotOptimize(g_pickIdGrid.At(30, 32));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_RebuildPickGrids200);

void BM_FillPickGridOneUnit(benchmark::State& state) {
    PickView view;
    const VRKObject* unit = view.list.Find(11);
    for (auto _ : state) view.list.FillPickGrid(unit);
}
BENCHMARK(BM_FillPickGridOneUnit);

}  // namespace
