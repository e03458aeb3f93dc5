#pragma once
#include <atomic>

// The world zoom in percent: 100 to 500 in steps of 10, 100 at start.
class Zoom {
public:
    static constexpr int kMin = 100, kMax = 500, kStep = 10;
    static Zoom& Instance();
    int Get() const { return percent_.load(); }
    // False at the limit.
    bool ZoomIn();
    bool ZoomOut();

private:
    std::atomic<int> percent_{kMin};
};
