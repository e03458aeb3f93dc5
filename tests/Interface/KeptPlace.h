// A window of the interface put back, when this goes, at the corner it had when this was made, laid
// out there by its own code (its MoveTo: its controls, lists and scroll areas with it). A suite that
// opens a window where the window places itself (from the layout, centred in a view of the suite's)
// gives the place back so. For the windows whose MoveTo lays them out with their corner at the point.
#pragma once
#include <cstdint>
#include <functional>

#include "ui/UIRect.h"

class KeptPlace {
public:
    template <typename Window>
    explicit KeptPlace(Window& window)
        : place_(window.GetRect()), moveTo_([&window](int32_t x, int32_t y) { window.MoveTo(x, y); }) {}
    ~KeptPlace() { moveTo_(place_.left, place_.top); }
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    UIRect place_;
    std::function<void(int32_t, int32_t)> moveTo_;
};
