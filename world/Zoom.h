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
    void Reset() { percent_.store(kMin); }

private:
    std::atomic<int> percent_{kMin};
};

// The part of a W x H view that a zoom percentage stretches over the whole view: w = W x 100 / z,
// h = H x 100 / z, centred (halves truncated). Empty (all 0) at 100 percent or less.
struct ZoomSource {
    int left = 0, top = 0, right = 0, bottom = 0;
};
ZoomSource ZoomSourceRect(int viewWidth, int viewHeight, int percent);
