// An element of the UI tree: a rectangle of the game view that can be shown or hidden, drawn and
// updated once per frame. Windows derive from it and add their own drawing.
#pragma once
#include <atomic>
#include <cstdint>

#include "display/DDraw.h"

class GameUi {
public:
    GameUi() = default;
    virtual ~GameUi() = default;
    GameUi(const GameUi&) = delete;
    GameUi& operator=(const GameUi&) = delete;

    // True when the element is not hidden.
    bool IsVisible() const { return visible_.load(std::memory_order_acquire); }
    virtual void Show() { visible_.store(true, std::memory_order_release); }
    virtual void Hide() { visible_.store(false, std::memory_order_release); }

    // The element's rectangle on the game view (half-open). Read from any thread.
    RECT GetRect() const { return RECT{left_.load(), top_.load(), right_.load(), bottom_.load()}; }
    void SetRect(const RECT& rect) {
        left_ = rect.left;
        top_ = rect.top;
        right_ = rect.right;
        bottom_ = rect.bottom;
    }

    // Once per frame, under the UI lock of the root. A null target is the back buffer.
    virtual void Draw(DDrawSurface* /*target*/) {}
    virtual void Update(void* /*argument*/) {}

private:
    std::atomic<bool> visible_{false};
    std::atomic<int32_t> left_{0}, top_{0}, right_{0}, bottom_{0};
};
