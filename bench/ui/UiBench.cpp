// The interface's per-frame pass: RootBoxUI::Draw and Update over 30 windows of 50 controls
// (labels, buttons, pictures), 13 of them HUD windows; the one ordinary window rule leaves the
// HUD and the frontmost window on screen. The text device counts text drawn: an unchanged frame
// must render no label again (the "textOutsPerFrame" counter stays 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "bench/display/CountingTextDevice.h"
#include "sprites/TextLabel.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"

namespace {

class Window : public BoxUi {
public:
    explicit Window(int index) {
        const int32_t x = (index % 6) * 160, y = (index / 6) * 140;
        SetRect({x, y, x + 150, y + 130});
        for (int i = 0; i < 20; ++i) {
            auto text = std::make_unique<StaticTextUI>();
            text->SetRect({x, y + i * 6, x + 150, y + i * 6 + 14});
            text->SetText("Label " + std::to_string(index) + "." + std::to_string(i), 0xFFFFFF, 150, 0, false, 0, true);
            Add(std::move(text));
        }
        for (int i = 0; i < 20; ++i) {
            auto button = std::make_unique<ButtonUi>(EmptyEvent::Instance(), "OK", 0x4F8AB2);
            button->SetButtonRect({x + i * 7, y + 100, x + i * 7 + 7, y + 124});
            Add(std::move(button));
        }
        for (int i = 0; i < 10; ++i) {
            auto picture = std::make_unique<GraphUI>();
            picture->SetRect({x + i * 15, y, x + i * 15 + 15, y + 15});
            Add(std::move(picture));
        }
        RootBoxUI::GetInstance().AddChild(this);
    }
    ~Window() override { RootBoxUI::GetInstance().RemoveChild(this); }

private:
    void Add(std::unique_ptr<GameUi> control) {
        AddChild(control.get());
        owned_.push_back(std::move(control));
    }
    std::vector<std::unique_ptr<GameUi>> owned_;
};

// A 1024 x 768 back buffer and view, and a text device that counts what is drawn.
struct Screen {
    Screen() {
        display.Init(nullptr, 1024, 768);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(1024, 768);
    }
    ~Screen() {
        SetDirectXDraw(nullptr);
        Global::GetInstance().SetViewSize(0, 0);
    }
    IDirectXDraw display;
    CountingTextDevice device;
};

void BM_RootDraw30Windows(benchmark::State& state) {
    Screen screen;
    CountingTextDevice& device = screen.device;
    RootBoxUI& root = RootBoxUI::GetInstance();
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < 30; ++i) windows.push_back(std::make_unique<Window>(i));
    for (int r = 1; r < int(HudRole::kCount); ++r) root.RegisterHudWindow(HudRole(r), windows[size_t(r)].get());
    for (auto& w : windows) w->Show(false, false);
    windows.back()->Show(true, false);
    root.Draw(nullptr);  // first frame: renders the labels, hides the ordinary windows behind the front one
    root.Update(nullptr);
    const long before = device.textOuts;
    for (auto _ : state) {
        root.Draw(nullptr);
        root.Update(nullptr);
    }
    state.counters["textOutsPerFrame"] =
        benchmark::Counter(double(device.textOuts - before) / double(state.iterations()));
    state.counters["windowsDrawn"] = 14;
    for (int r = 1; r < int(HudRole::kCount); ++r) root.RegisterHudWindow(HudRole(r), nullptr);
    windows.clear();
}
BENCHMARK(BM_RootDraw30Windows)->Unit(benchmark::kMicrosecond);

// One window's draw alone: 50 controls.
void BM_WindowDraw50Controls(benchmark::State& state) {
    Screen screen;
    Window window(0);
    window.Show(false, false);
    window.GameUi::Draw(nullptr);
    for (auto _ : state) window.GameUi::Draw(nullptr);
}
BENCHMARK(BM_WindowDraw50Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
