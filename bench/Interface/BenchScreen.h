// The screen of a window benchmark or fuzz target: a display (1024 x 768 unless given) with the
// counting text device, and the view of that size; the display is let go at the end.
#pragma once
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

struct BenchScreen {
    IDirectXDraw display;
    CountingTextDevice device;
    explicit BenchScreen(int32_t width = 1024, int32_t height = 768) {
        display.Init(nullptr, width, height);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(width, height);
    }
    ~BenchScreen() { SetDirectXDraw(nullptr); }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;
};
