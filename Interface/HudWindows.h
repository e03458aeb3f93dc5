// The HUD window whose content is still to come: the arena score (the life windows, the target
// frame, the map windows, the party display and the effects window have their own files). It is a window singleton,
// built on first use, that adds itself to the UI root; Open restores its place (and pin) from the
// window layout and shows it. Their content comes with the windows themselves; here they are the
// rectangles the root draws and routes.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ui/BoxUi.h"

// A window of the interface: placed from the layout and shown by Open, under the UI lock.
class LayoutWindow : public BoxUi {
public:
    // Places the window at (x, y) with its size.
    void Place(int32_t x, int32_t y, int32_t width, int32_t height);
    // Under the UI lock: placed at (x, y) with its own size and shown (not brought to the front).
    void OpenAt(int32_t x, int32_t y);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

protected:
    LayoutWindow(int32_t width, int32_t height);
    // Adds the window to the root (once).
    void Attach();

    int32_t width_, height_;
};

class V3_ArenePointsDlg : public LayoutWindow {
public:
    static V3_ArenePointsDlg& GetInstance();
    void Open();
    // The two values of the last score message that the main bar's arena button sends back.
    void SetScores(uint32_t first, uint32_t second) {
        firstScore_ = first;
        secondScore_ = second;
    }
    uint32_t GetFirstScore() const { return firstScore_.load(); }
    uint32_t GetSecondScore() const { return secondScore_.load(); }

private:
    V3_ArenePointsDlg();
    std::atomic<uint32_t> firstScore_{0}, secondScore_{0};
};

#include "Interface/V3_ComboDlg.h"
