// The world zoom in percent: 100 to 500 in steps of 10, 100 at start. The map view draws with it;
// the UI root's wheel changes it.
#pragma once
#include <atomic>

class Zoom {
public:
    static constexpr int kMin = 100, kMax = 500, kStep = 10;
    static Zoom& Instance() {
        static Zoom zoom;
        return zoom;
    }
    int Get() const { return percent_.load(); }
    // False at the limit.
    bool ZoomIn() {
        const int p = percent_.load();
        if (p >= kMax) return false;
        percent_.store(p + kStep > kMax ? kMax : p + kStep);
        return true;
    }
    bool ZoomOut() {
        const int p = percent_.load();
        if (p <= kMin) return false;
        percent_.store(p - kStep < kMin ? kMin : p - kStep);
        return true;
    }

private:
    std::atomic<int> percent_{kMin};
};
