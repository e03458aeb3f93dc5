#include "core/ScreenDirection.h"

int16_t PointerDirection(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight) {
    if (viewWidth <= 0 || viewHeight <= 0) return 0;
    // Scale to a 1024 x 768 reference, then to a 3072-unit square with the centre at 1536.
    int64_t a = 3 * (int64_t(x) * 1024 / viewWidth);
    int64_t b = 4 * (int64_t(y) * 768 / viewHeight);
    constexpr int64_t c = 1536;
    constexpr int16_t kNorth = 1, kNorthEast = 2, kEast = 3, kSouthEast = 4, kSouth = 5, kSouthWest = 6, kWest = 7,
                      kNorthWest = 8;
    if (b > c && a > c) {
        a -= c, b -= c;
        return a > 2 * b ? kEast : b > 2 * a ? kSouth : kSouthEast;
    }
    if (b > c) {
        a = c - a, b -= c;
        return a > 2 * b ? kWest : b > 2 * a ? kSouth : kSouthWest;
    }
    if (a > c) {
        a -= c, b = c - b;
        return a > 2 * b ? kEast : b > 2 * a ? kNorth : kNorthEast;
    }
    a = c - a, b = c - b;
    return a > 2 * b ? kWest : b > 2 * a ? kNorth : kNorthWest;
}
