#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "game/RenderFrame.h"
#include "sprites/TimedText.h"

namespace {

// One frame with no higher area registered, five notices on screen.
void BM_RenderGameFrameWithNotices(benchmark::State& state) {
    const bool withDisplay = state.range(0) != 0;
    IDirectXDraw display;
    if (withDisplay) {
        display.Init(nullptr, 1024, 768);
        SetDirectXDraw(&display);
    }
    Global::GetInstance().SetViewSize(1024, 768);
    NoticeList notices;
    for (int i = 0; i < 5; ++i) {
        auto* t = new TimedText;
        t->Set("A notice of the game flow", 0x00E38D, 3600000, true, 483);
        notices.AddToTail(t);
    }
    RenderHooks hooks;
    hooks.notices = [&] { return &notices; };
    hooks.chatLogVisible = [] { return false; };
    if (withDisplay) {
        hooks.clearBackBuffer = [] { ClearBackBuffer(); };
        hooks.drawFrameStats = [] { DrawFrameStats({}); };
    }
    GetRenderState().chatLogClosedFrames = 100;
    for (auto _ : state) RenderGameFrame(hooks, true);
    for (notices.Reset(); notices.GetObject(); notices.Reset()) notices.DeleteCurrent();
    if (withDisplay) SetDirectXDraw(nullptr);
    Global::GetInstance().SetViewSize(0, 0);
}
BENCHMARK(BM_RenderGameFrameWithNotices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawNotices(benchmark::State& state) {
    NoticeList notices;
    for (int i = 0; i < 5; ++i) {
        auto* t = new TimedText;
        notices.AddToTail(t);
    }
    render::NoticePainter painter;
    painter.height = [](TimedText&) { return 14; };
    painter.draw = [](TimedText&, int32_t x, int32_t y) { benchmark::DoNotOptimize(x + y); };
    for (auto _ : state) render::DrawNotices(notices, {110, 696}, 1000, painter);
    for (notices.Reset(); notices.GetObject(); notices.Reset()) notices.DeleteCurrent();
}
BENCHMARK(BM_DrawNotices);

}  // namespace
