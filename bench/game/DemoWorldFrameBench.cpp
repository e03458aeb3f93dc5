// The whole frame of the demo world, as the render thread draws it: terrain with its transitions,
// the town's walls and trees, the creatures and items, the lights, the labels and the interface.
// One frame per iteration on the calling thread, the world ticking on between frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "tools/demoscene/DemoScene.h"

namespace {

// The scene is made once per size: building it loads the catalogue and enters the world.
demoscene::DemoScene* SceneOfSize(int width, int height) {
    static std::unique_ptr<demoscene::DemoScene> scene;
    static int madeW = 0, madeH = 0;
    if (!scene || madeW != width || madeH != height) {
        scene.reset();
        demoscene::SceneOptions options;
        options.width = width;
        options.height = height;
        scene = std::make_unique<demoscene::DemoScene>(options);
        madeW = width, madeH = height;
        if (!scene->Ready() || !scene->Enter()) return nullptr;
        scene->Say("Hello, Morvane!");
    }
    return scene.get();
}

void BM_DemoWorldFrame(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    for (auto _ : state) {
        scene->Ticks(1);
        scene->DrawFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DemoWorldFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Walking: every frame of a step scrolls the view and the objects with it.
void BM_DemoWorldWalkingStep(benchmark::State& state) {
    demoscene::DemoScene* scene = SceneOfSize(int(state.range(0)), int(state.range(1)));
    if (!scene) {
        state.SkipWithError("the demo world could not be entered");
        return;
    }
    int direction = 3;
    for (auto _ : state) {
        scene->Walk(direction, 1);
        direction = direction == 3 ? 7 : 3;  // east and back west
    }
}
BENCHMARK(BM_DemoWorldWalkingStep)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
