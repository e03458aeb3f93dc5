// The macro window drawn every frame with 200 macros in its list and a full first page of slots
// (time per frame). The measures of text after the first frame are counted: a label that renders
// again would show there.
#include <benchmark/benchmark.h>

#include "bench/Interface/BenchScreen.h"

#include <string>

#include "Interface/character/V3_MacroDlg.h"
#include "bench/display/CountingTextDevice.h"

namespace {

struct SteadySource : MacroEvent {
    void Run(MacroDataUI*) override {}
    void Store(const std::vector<MacroDataUI*>&) override {}
    int64_t GetCount(MacroDataUI*) override { return 0; }
};

void BM_MacroWindowSteadyFrame200Rows(benchmark::State& state) {
    BenchScreen screen;
    CountingTextDevice& device = screen.device;
    // The window keeps the sources it was handed for the whole run.
    static SteadySource source;
    V3_MacroDlg& w = V3_MacroDlg::GetInstance();
    for (int i = 0; i < 200; ++i) {
        auto* m = new MacroDataUI;
        m->SetRect(UIRect(0, 0, 32, 32));
        m->key = HotKey::Make(uint32_t(112 + i % 12), i % 2 != 0, i % 3 == 0, false);
        if (i < 12) m->barCells[size_t(i)] = 1;
        w.AddMacro(m, "Macro number " + std::to_string(i), &source, false);
    }
    w.Toggle();
    w.Draw(nullptr);
    const long firstMeasures = device.measures;
    for (auto _ : state) w.Draw(nullptr);
    state.counters["measures_after_first_frame"] = double(device.measures - firstMeasures);
    w.Hide();
    w.ClearMacroButtons();
}
BENCHMARK(BM_MacroWindowSteadyFrame200Rows)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
