// A text device for benchmarks: every character is 7 pixels wide and lines 16 high; it counts
// the measures and the pieces of text drawn, and draws nothing.
#pragma once
#include "display/TextDevice.h"

class CountingTextDevice : public TextDevice {
public:
    long measures = 0;
    long textOuts = 0;
    CountingTextDevice() { SetActiveTextDevice(this); }
    ~CountingTextDevice() override { SetActiveTextDevice(nullptr); }
    HGDIOBJ SelectObject(HDC, HGDIOBJ) override { return nullptr; }
    COLORREF SetTextColor(HDC, COLORREF) override { return 0; }
    COLORREF SetBkColor(HDC, COLORREF) override { return 0; }
    int SetBkMode(HDC, int) override { return 0; }
    BOOL TextOut(HDC, int32_t, int32_t, const char*, int32_t) override {
        ++textOuts;
        return 1;
    }
    BOOL GetTextExtentPoint32(HDC, const char*, int32_t count, SIZE* size) override {
        ++measures;
        size->cx = 7 * count;
        size->cy = 16;
        return 1;
    }
};
