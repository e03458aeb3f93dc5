// The view shift of each step of the player: 500 objects around the player, the 823 local objects
// of the built-in list and a full map-animation table scanned for the range's edge.
#include <benchmark/benchmark.h>

#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

void BM_ShiftObjects(benchmark::State& state) {
    VisualObjectList list;
    list.SetViewRange(61, 68);
    list.SetObjectRange(60, 67);
    list.SetLocalObjectsPath([](const std::string&) { return std::string("/nonexistent/CliItmPD.bin"); });
    list.LoadLocalObjects("");
    VRKPlayer& p = VRKPlayer::Instance();
    p.m_x = 1500, p.m_y = 1500, p.m_world = 1;
    list.SetCentre(1500, 1500);
    for (int i = 0; i < VisualObjectList::kMapAnimations; ++i)
        list.AddMapAnimation(int16_t(1400 + i % 200), int16_t(1400 + i / 5), 1, 20, int16_t(2000 + i), 0);
    for (uint32_t i = 0; i < 500; ++i) {
        list.AddObject({i + 1, 20001, 1500 + int32_t(i % 50) - 25, 1500 + int32_t(i / 50) - 5});
        list.Find(i + 1)->m_light = int8_t(i % 64);
    }
    int32_t dx = 1;
    for (auto _ : state) {
        p.m_x = int16_t(p.m_x + dx);
        list.ShiftObjects(dx, 0);
        dx = -dx;
    }
    state.counters["objects"] = double(list.Count());
}
BENCHMARK(BM_ShiftObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
