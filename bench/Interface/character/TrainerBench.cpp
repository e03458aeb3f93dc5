// The appearance change window's frame with its turning figure (time per frame, and how long a
// frame holds the Objects lock), and the skill trainer's list of 200 rows filled from a message
// (time per list; the window is closed again outside the timing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Interface/character/V3_Reskin.h"
#include "Interface/character/V3_TrainDlg.h"
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "tools/GeneratedSprites.h"

namespace {

// The windows' and the rows' pictures from a generated sprite database, made once for the process
// (the windows keep their sprites until exit).
spritewriter::GeneratedSpriteDatabase& TrainerSprites() {
    static auto* database = [] {
        std::vector<spritewriter::SpriteSpec> sprites;
        for (const char* name : {"V3_SpinUP_N", "V3_SpinUP_H", "V3_SpinDN_N", "V3_SpinDN_H"})
            sprites.push_back(spritewriter::FigureFrame(name, 15, 10));
        for (const char* name : {"V3_TrainBack", "V3_ReskinBg", "V3_ReskinBgG"})
            sprites.push_back(spritewriter::FigureFrame(name, 608, 455));
        sprites.push_back(spritewriter::FigureFrame("V3_BuyBackListSelect", 384, 38));
        sprites.push_back(spritewriter::FigureFrame("V3_ReskinBgSel", 488, 20));
        return new spritewriter::GeneratedSpriteDatabase({spritewriter::VariedPalette("Bright1")}, sprites);
    }();
    return *database;
}

struct BenchScreen {
    CountingTextDevice device;
    BenchScreen() {
        SetDirectXDraw(&TrainerSprites().display);
        Global::GetInstance().SetViewSize(1024, 768);
    }
    ~BenchScreen() { SetDirectXDraw(nullptr); }
};

// The program's world objects, with the time each Objects-lock hold lasts.
class TimedFigure : public ReskinFigure {
public:
    void Lock() override {
        inner.Lock();
        since = std::chrono::steady_clock::now();
    }
    void Unlock() override {
        held += std::chrono::steady_clock::now() - since;
        ++holds;
        inner.Unlock();
    }
    void CopyOwnLook(VRKObject& preview) override { inner.CopyOwnLook(preview); }
    void ApplyAppearance(VRKObject& preview, const std::array<uint16_t, 9>& ids) override {
        inner.ApplyAppearance(preview, ids);
    }
    void DrawFigureFor(int x, int y, int direction, const VRKObject* preview) override {
        inner.DrawFigureFor(x, y, direction, preview);
    }
    uint16_t EquippedGraphic(int slot) override { return slot < 16 ? uint16_t(100 + slot) : 0; }
    int RateFactor() override { return 1; }

    ReskinFigure& inner = ProgramReskinFigure();
    std::chrono::steady_clock::time_point since;
    std::chrono::steady_clock::duration held{};
    long holds = 0;
};

void BM_ReskinFrameWithFigure(benchmark::State& state) {
    BenchScreen screen;
    TimedFigure figure;
    V3_Reskin::SetFigure(&figure);
    V3_Reskin& w = V3_Reskin::GetInstance();
    w.Toggle("bench", false);
    SkinOfferList& offers = w.SkinList();
    offers.slot = 0;
    for (uint16_t i = 0; i < 20; ++i) offers.offers.push_back({uint16_t(200 + i), {100, {{7, "Dye", 2}}}});
    w.SetSkins(false);
    w.Draw(nullptr);
    figure.held = {};
    figure.holds = 0;
    for (auto _ : state) w.Draw(nullptr);
    state.counters["objects_lock_hold_us"] =
        figure.holds ? std::chrono::duration<double, std::micro>(figure.held).count() / double(figure.holds) : 0.0;
    w.Hide();
    V3_Reskin::SetFigure(nullptr);
}
BENCHMARK(BM_ReskinFrameWithFigure)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_Trainer200RowsFilled(benchmark::State& state) {
    BenchScreen screen;
    std::vector<TrainEntry> rows;
    for (uint16_t i = 0; i < 200; ++i) {
        TrainEntry e;
        e.id = i;
        e.current = e.base = i % 30;
        e.maximum = 60;
        e.cost = 10u * i;
        e.name = "Skill number " + std::to_string(i);
        rows.push_back(e);
    }
    V3_TrainDlg& w = V3_TrainDlg::GetInstance();
    for (auto _ : state) {
        w.SetSkillPointList(50, rows);
        state.PauseTiming();
        w.Hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Trainer200RowsFilled)->Unit(benchmark::kMicrosecond);

}  // namespace
