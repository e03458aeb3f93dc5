#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/CountingAllocations.h"
#include "core/Clock.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"

namespace {

int32_t NoWheel() { return 0; }

// One pass of the mouse thread over a snapshot: a still pointer over the window, then a pass that
// posts an event (a press, a release) every other pass. Allocations per pass must stay 0.
void BM_MouseThreadPass(benchmark::State& state) {
    const bool clicking = state.range(0) != 0;
    ManualClock clock{1000};
    Mouse::SetClock(&clock);
    Mouse::Reset();
    UIMouseEvent::SetReceiver(nullptr);
    MouseSampler sampler;
    qyx::platform::InputState s;
    std::memset(&s, 0, sizeof s);
    s.mouseInside = 1;
    s.x = 300;
    s.y = 200;
    uint64_t passes = 0;
    const uint64_t before = g_allocations.load();
    for (auto _ : state) {
        clock.Advance(1);
        if (clicking) s.buttons[0] = (passes & 1) ? 0 : 0x80;
        benchmark::DoNotOptimize(sampler.Pass(s, NoWheel, clock.NowMs(), 1024, 768));
        if ((++passes & 1023) == 0) UIMouseEvent::Instance().Clear();
    }
    state.counters["allocs/pass"] = double(g_allocations.load() - before) / double(passes ? passes : 1);
    UIMouseEvent::Instance().Clear();
    Mouse::Reset();
    Mouse::SetClock(nullptr);
}
BENCHMARK(BM_MouseThreadPass)->Arg(0)->Arg(1)->ArgName("clicking");

}  // namespace
