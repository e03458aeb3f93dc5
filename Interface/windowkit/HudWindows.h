// The base of the interface's windows that take their place from the window layout (the HUD
// windows, the arena score bar among them, have their own files).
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
