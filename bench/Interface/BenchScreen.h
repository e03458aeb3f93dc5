// The screen of a window benchmark: a 1024 x 768 display with the counting text device, and the
// view of that size; the display is let go at the end.
#pragma once
#include "bench/display/CountingTextDevice.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"

struct BenchScreen {
    IDirectXDraw display;
    CountingTextDevice device;
    BenchScreen() {
        display.Init(nullptr, 1024, 768);
        SetDirectXDraw(&display);
        Global::GetInstance().SetViewSize(1024, 768);
    }
    ~BenchScreen() { SetDirectXDraw(nullptr); }
    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;
};
