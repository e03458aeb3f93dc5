// Shared pieces of the sprite tests: a temporary folder, a captured debug log and a headless
// display object.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "tests/DebugLogCapture.h"
#include "display/IDirectXDraw.h"

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/morvane-sprites-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The debug log captured, with no file written meanwhile.
class LogCapture : public DebugLogCapture {
public:
    LogCapture() { DebugLog::SetFolder(""); }
};

// A display object with its surfaces and no window, published process-wide while it lives.
class HeadlessDisplay {
public:
    HeadlessDisplay(int width = 64, int height = 48) {
        EXPECT_EQ(display_.Init(nullptr, width, height), DD_OK);
        SetDirectXDraw(&display_);
    }
    ~HeadlessDisplay() { SetDirectXDraw(nullptr); }
    IDirectXDraw& Get() { return display_; }

private:
    IDirectXDraw display_;
};

// The pixels of a surface (rows of width pixels).
inline std::vector<uint16_t> ReadPixels(DDrawSurface* s) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof d;
    if (!s || s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return {};
    const auto* p = static_cast<const uint16_t*>(d.lpSurface);
    std::vector<uint16_t> out(p, p + size_t(d.dwWidth) * d.dwHeight);
    s->Unlock(nullptr);
    return out;
}
