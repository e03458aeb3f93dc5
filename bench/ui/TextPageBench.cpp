// The chat log's text page: appending a message to a full page (about 1000 lines; the trim back to
// about 500 lines is part of the measured cost), and the page's per-frame draw of 20 lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "ui/TextPageUI.h"

namespace {

struct Page {
    Page() {
        display.Init(nullptr, 1024, 768);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(1024, 768);
        page = std::make_unique<TextPageUI>(EmptyEvent::Instance());
        // 400 pixels of text (57 characters a line), 20 lines of 16 pixels shown.
        page->SetLayout(0, 400, 20, 0, 0, 424, 320, nullptr, nullptr, 0, 0, true, false);
    }
    ~Page() {
        page.reset();
        SetDirectXDraw(nullptr);
        Global::GetInstance().SetViewSize(0, 0);
    }
    IDirectXDraw display;
    CountingTextDevice device;
    std::unique_ptr<TextPageUI> page;
};

const std::string kMessage =
    "[:yellow:]Trader[/] says: selling {three} swords, \"cheap\", come to the market square before dusk";

void BM_TextPageAppendToFullPage(benchmark::State& state) {
    Page p;
    while (p.page->LineCount() < 999)
        p.page->AddText("Trader", MixedText{{kMessage, false}}, 0x00FF00, "12:00:00", true);
    for (auto _ : state) p.page->AddText("Trader", MixedText{{kMessage, false}}, 0x00FF00, "12:00:00", true);
    state.counters["lines"] = double(p.page->LineCount());
    state.counters["messages"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextPageAppendToFullPage)->Unit(benchmark::kMicrosecond);

// An unchanged page: the labels are reused and render nothing again.
void BM_TextPageDrawUnchanged(benchmark::State& state) {
    Page p;
    for (int i = 0; i < 200; ++i) p.page->AddText("Trader", MixedText{{kMessage, false}}, 0x00FF00, "12:00:00", true);
    p.page->Draw(nullptr);
    const long before = p.device.textOuts;
    for (auto _ : state) p.page->Draw(nullptr);
    state.counters["textOutsPerFrame"] =
        benchmark::Counter(double(p.device.textOuts - before) / double(state.iterations()));
}
BENCHMARK(BM_TextPageDrawUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
