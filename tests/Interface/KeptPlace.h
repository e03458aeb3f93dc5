// A window of the interface put back, when this goes, at the corner it had when this was made, laid
// out there by its own code (its controls, lists and scroll areas with it). A suite that opens a
// window where the window places itself (from the layout, in a view of the suite's) gives the place
// back so. For the windows whose MoveTo lays them out with their corner at the point.
#pragma once
#include "Interface/windowkit/LayoutWindow.h"
#include "ui/UIRect.h"

class KeptPlace {
public:
    explicit KeptPlace(LayoutWindow& window) : window_(window), place_(window.GetRect()) {}
    ~KeptPlace() { window_.MoveTo(place_.left, place_.top); }
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    LayoutWindow& window_;
    UIRect place_;
};
