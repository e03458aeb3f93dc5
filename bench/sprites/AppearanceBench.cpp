// Appearance loading table work: choosing the layers of a fully equipped character (every slot
// worn) and of a bare one, and walking a full draw order, as done per character per frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sprites/AppearanceRecord.h"
#include "sprites/AppearanceTables.h"

namespace {

class NullLoader : public AppearanceLayerLoader {
public:
    void LoadLayer(const LayerLoad& l) override { benchmark::DoNotOptimize(l.layer); }
};

void BM_ChooseAppearanceEquipped(benchmark::State& state) {
    const uint8_t sel[kAppearanceSelectorCount] = {135, 0,   0,   133, 133, 0, 135, 0,  154, 24,
                                                   135, 142, 144, 0,   0,   5, 0,   73, 139, 0};
    NullLoader loader;
    for (auto _ : state) {
        AppearanceChoice c = ChooseAppearance(10011, sel, loader);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ChooseAppearanceEquipped);

void BM_ChooseAppearanceBare(benchmark::State& state) {
    const uint8_t sel[kAppearanceSelectorCount] = {};
    NullLoader loader;
    for (auto _ : state) {
        AppearanceChoice c = ChooseAppearance(10012, sel, loader);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ChooseAppearanceBare);

// Planning and walking the draw positions of 200 characters (the per-frame cost without blits).
void BM_WalkDrawOrder200(benchmark::State& state) {
    static char storage[kAppearanceSlotCount];
    AppearanceRecord r;
    r.m_layerCount = kAppearanceSlotCount;
    r.m_visibleLayers = 0xFFFFF;
    for (int k = 0; k < kAppearanceSlotCount; ++k) r.m_layers[k] = reinterpret_cast<Sprite3D*>(&storage[k]);
    int sum = 0;
    for (auto _ : state) {
        for (int c = 0; c < 200; ++c) {
            const PuppetDrawPlan p = PlanPuppetDraw(PuppetDrawKind::Draw, 1 + c % 4, c % 13, 2, (c & 7) == 0);
            VisitDrawnSlots(r, p.order, true, [&](uint8_t s) { sum += s; });
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkDrawOrder200);

}  // namespace
