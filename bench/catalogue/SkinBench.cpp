// Creature skins: building the largest skin ("KWS_Cupidon", 280 frames) in the world-object list's
// store from a warm sprite database, and setting up 1,000 new creatures on a loaded skin.
// "frames_per_s" counts sprite frames loaded per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/catalogue/GeneratedSkins.h"
#include "tests/catalogue/SkinFakes.h"

using namespace skintest;

namespace {

struct Bench {
    Bench() : data({282, 2}), skins(nullptr, &sounds, &map) {
        list = std::make_unique<VisualObjectList>();
        list->SetSkinCatalogue(&skins);
        list->LoadSkin(282);  // decodes every frame once: the database is warm
        list->ReleaseSkinSlot(282, false);
        list->LoadSkin(2);
    }
    GeneratedSkinDatabase data;
    CountingSounds sounds;
    RecordingMap map;
    CreatureSkins skins;
    std::unique_ptr<VisualObjectList> list;
};
Bench& B() {
    static Bench b;
    return b;
}

void BM_LoadSkinCupidonWarm(benchmark::State& state) {
    Bench& b = B();
    int64_t frames = 0;
    for (auto _ : state) {
        b.list->LoadSkin(282);
        benchmark::DoNotOptimize(b.list->SkinAt(282));
        b.list->ReleaseSkinSlot(282, false);
        frames += 280;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadSkinCupidonWarm)->Unit(benchmark::kMillisecond);

void BM_SetupCreature1000(benchmark::State& state) {
    Bench& b = B();
    std::vector<std::unique_ptr<VRKObject>> objects;
    for (int i = 0; i < 1000; ++i) {
        objects.push_back(std::make_unique<VRKObject>());
        objects.back()->m_skinIndex = 2;
        objects.back()->m_id = uint32_t(i + 1);
        objects.back()->m_kind = 4;
    }
    for (auto _ : state) {
        for (auto& o : objects) b.list->SetupCreature(20001, *o);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
BENCHMARK(BM_SetupCreature1000)->Unit(benchmark::kMillisecond);

}  // namespace
