// The plain point and rectangle in which the whole interface measures positions, in screen
// pixels. A rectangle is half-open: left and top are inside, right and bottom outside.
#pragma once
#include <cstdint>

struct UIPoint {
    int32_t x = 0;
    int32_t y = 0;

    UIPoint() = default;
    UIPoint(int32_t px, int32_t py) : x(px), y(py) {}
    void SetZero() { x = y = 0; }
    static UIPoint FromPacked(const UIPoint& other) { return other; }
    bool operator==(const UIPoint&) const = default;
};

struct UIRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    UIRect() = default;
    constexpr UIRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Places rectangles by their offsets from an origin, a window's top-left corner as a rule:
    // Origin{x, y}(l, t, r, b) is the rectangle from (x + l, y + t) to (x + r, y + b), half-open as
    // every rectangle, so a control laid out at its offsets from where its window stands.
    struct Origin {
        int32_t x = 0;
        int32_t y = 0;
        constexpr UIRect operator()(int32_t l, int32_t t, int32_t r, int32_t b) const {
            return UIRect(x + l, y + t, x + r, y + b);
        }
        constexpr UIRect operator()(const UIRect& offsets) const {
            return (*this)(offsets.left, offsets.top, offsets.right, offsets.bottom);
        }
    };

    void SetEmpty() { left = top = right = bottom = 0; }
    bool Contains(UIPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void MoveTo(UIPoint p) { MoveToXY(p.x, p.y); }
    void MoveToXY(int32_t x, int32_t y) {
        const int32_t w = Width(), h = Height();
        left = x;
        top = y;
        right = x + w;
        bottom = y + h;
    }
    void Offset(UIPoint p) { OffsetXY(p.x, p.y); }
    void OffsetXY(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    void SetWidth(int32_t w) { right = left + w; }
    void SetHeight(int32_t h) { bottom = top + h; }
    bool operator==(const UIRect&) const = default;
};
