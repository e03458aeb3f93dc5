#include "world/Zoom.h"

Zoom& Zoom::Instance() {
    static Zoom zoom;
    return zoom;
}

bool Zoom::ZoomIn() {
    int p = percent_.load();
    if (p >= kMax) return false;
    percent_.store(p + kStep > kMax ? kMax : p + kStep);
    return true;
}

bool Zoom::ZoomOut() {
    int p = percent_.load();
    if (p <= kMin) return false;
    percent_.store(p - kStep < kMin ? kMin : p - kStep);
    return true;
}
