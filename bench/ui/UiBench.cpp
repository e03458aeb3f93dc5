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
#include "display/TextDevice.h"
#include "sprites/TextLabel.h"
#include "ui/ButtonUi.h"
#include "ui/RootBoxUI.h"
#include "ui/StaticTextUI.h"

using namespace qyx::platform;

namespace {

class CountingDevice : public TextDevice {
public:
    long textOuts = 0;
    CountingDevice() { SetActiveTextDevice(this); }
    ~CountingDevice() override { SetActiveTextDevice(nullptr); }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return nullptr; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    COLORREF SetBkColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    BOOL TextOut(HDC, int32_t, int32_t, const char*, int32_t) override {
        ++textOuts;
        return 1;
    }
    BOOL GetTextExtentPoint32(HDC, const char*, int32_t count, SIZE* size) override {
        size->cx = 7 * count;
        size->cy = 16;
        return 1;
    }
};

class Window : public BoxUi {
public:
    explicit Window(int index) {
        const int32_t x = (index % 6) * 160, y = (index / 6) * 140;
        SetRect({x, y, x + 150, y + 130});
        for (int i = 0; i < 20; ++i) {
            auto text = std::make_unique<StaticTextUI>();
            text->SetRect({x, y + i * 6, x + 150, y + i * 6 + 14});
            text->SetText("Label " + std::to_string(index) + "." + std::to_string(i), 0xFFFFFF, 150, 0, false, 0,
                          true);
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

void BM_RootDraw30Windows(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    Global::GetInstance().SetViewSize(1024, 768);
    CountingDevice device;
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
    SetDirectXDraw(nullptr);
    Global::GetInstance().SetViewSize(0, 0);
}
BENCHMARK(BM_RootDraw30Windows)->Unit(benchmark::kMicrosecond);

// One window's draw alone: 50 controls.
void BM_WindowDraw50Controls(benchmark::State& state) {
    IDirectXDraw display;
    display.Init(nullptr, 1024, 768);
    SetDirectXDraw(&display);
    Global::GetInstance().SetViewSize(1024, 768);
    CountingDevice device;
    Window window(0);
    window.Show(false, false);
    window.GameUi::Draw(nullptr);
    for (auto _ : state) window.GameUi::Draw(nullptr);
    SetDirectXDraw(nullptr);
    Global::GetInstance().SetViewSize(0, 0);
}
BENCHMARK(BM_WindowDraw50Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
