#include "input/Mouse.h"

#include <cstdlib>

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

struct ButtonRecord {
    std::atomic<int32_t> raw{0};
    std::atomic<int32_t> click{0};
    std::atomic<int32_t> pressX{0}, pressY{0};
    std::atomic<uint32_t> pressTime{0};
    std::atomic<uint32_t> lastRelease{0};
    // Presses stored as pressed, and the count GetState had seen when it last reported the press.
    std::atomic<uint32_t> presses{0};
    std::atomic<uint32_t> reportedPresses{0};
    std::atomic<int32_t> trigger{0};
    std::atomic<void*> object{nullptr};
    std::atomic<MouseButtonCallback> callback{nullptr};
};

struct MouseStateRecord {
    std::atomic<int32_t> x{0}, y{0};
    ButtonRecord buttons[Mouse::kButtons];
    std::atomic<int32_t> wheel{0};
    std::atomic<uint8_t> inside{0};
    std::atomic<uint8_t> holdWalk{0};
};

MouseStateRecord g_mouse;
std::atomic<IClock*> g_clock{nullptr};

bool ValidButton(int b) { return b >= 0 && b < Mouse::kButtons; }

}  // namespace

std::atomic<uint8_t> WalkModeCursor{0};
std::atomic<int32_t> HoverCellX{0};
std::atomic<int32_t> HoverCellY{0};
std::atomic<int32_t> HoveredObjectId{0};
std::atomic<int32_t> CurrentTargetId{0};
std::atomic<int32_t> LockedTargetId{0};
std::atomic<int32_t> ActionTargetId{0};

void Mouse::SetClock(IClock* clock) { g_clock.store(clock); }

IClock& Mouse::Clock() {
    IClock* c = g_clock.load();
    return c ? *c : SystemClock();
}

void Mouse::GetPosition(int32_t& x, int32_t& y) {
    x = g_mouse.x.load(kRelaxed);
    y = g_mouse.y.load(kRelaxed);
}

void Mouse::SetPosition(int32_t x, int32_t y) {
    g_mouse.x.store(x, kRelaxed);
    g_mouse.y.store(y, kRelaxed);
}

MouseReport Mouse::GetState() {
    MouseReport report;
    const uint32_t now = Clock().NowMs();
    for (int i = 0; i < kButtons; ++i) {
        ButtonRecord& b = g_mouse.buttons[i];
        // The count first: a press stored after it is reported again, and counted, next time.
        const uint32_t presses = b.presses.load();
        int32_t state = b.click.load();
        if (state == kButtonPressed || state == kButtonHeld) b.reportedPresses.store(presses);
        const uint32_t pressTime = b.pressTime.load(kRelaxed);
        if (pressTime != 0 && state != kButtonNone && state != kButtonHeld && now - pressTime > kHoldMs) {
            state = kButtonHeld;
            b.click.store(state, kRelaxed);
        }
        if (state != kButtonPressed && state != kButtonHeld) b.click.store(kButtonNone, kRelaxed);
        const int32_t trigger = b.trigger.load(kRelaxed);
        if (trigger != 0 && state == trigger) {
            MouseButtonCallback fn = b.callback.load(kRelaxed);
            void* object = b.object.load(kRelaxed);
            b.trigger.store(0, kRelaxed);
            b.callback.store(nullptr, kRelaxed);
            b.object.store(nullptr, kRelaxed);
            if (fn) fn(object, i);
            state = kButtonCallbackFired;
        }
        report.states[size_t(i)] = state;
    }
    GetPosition(report.x, report.y);
    return report;
}

void Mouse::GetClickPosition(int button, int32_t& x, int32_t& y) {
    x = y = 0;
    if (!ValidButton(button)) return;
    x = g_mouse.buttons[button].pressX.load(kRelaxed);
    y = g_mouse.buttons[button].pressY.load(kRelaxed);
}

void Mouse::Reset() {
    for (ButtonRecord& b : g_mouse.buttons) {
        b.raw.store(0, kRelaxed);
        b.click.store(0, kRelaxed);
        b.pressX.store(0, kRelaxed);
        b.pressY.store(0, kRelaxed);
        b.pressTime.store(0, kRelaxed);
        b.lastRelease.store(0, kRelaxed);
        b.reportedPresses.store(b.presses.load());
        b.trigger.store(0, kRelaxed);
        b.object.store(nullptr, kRelaxed);
        b.callback.store(nullptr, kRelaxed);
    }
}

bool Mouse::SetButtonCallback(int32_t triggerState, void* object, MouseButtonCallback fn, int button) {
    if (!ValidButton(button)) return false;
    ButtonRecord& b = g_mouse.buttons[button];
    if (b.trigger.load(kRelaxed) != 0) return false;
    b.object.store(object, kRelaxed);
    b.callback.store(fn, kRelaxed);
    b.trigger.store(triggerState, kRelaxed);
    return true;
}

bool Mouse::HasButtonCallback(int button) {
    return ValidButton(button) && g_mouse.buttons[button].trigger.load(kRelaxed) != 0;
}

int32_t Mouse::TakeWheel() { return g_mouse.wheel.exchange(0); }

void Mouse::AddWheel(int32_t notches) { g_mouse.wheel.fetch_add(notches); }

void Mouse::SetClampedPosition(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    SetPosition(x < 0 ? 0 : (x > width ? width : x), y < 0 ? 0 : (y > height ? height : y));
}

void Mouse::SampleButtons(const std::array<bool, kButtons>& down, uint32_t now) {
    int32_t x = 0, y = 0;
    GetPosition(x, y);
    for (int i = 0; i < kButtons; ++i) {
        ButtonRecord& b = g_mouse.buttons[i];
        const int32_t trigger = b.trigger.load(kRelaxed);
        if (!down[size_t(i)]) {
            const int32_t click = b.click.load(kRelaxed);
            if (b.raw.load(kRelaxed) == kRawDown || click == kButtonHeld) {
                if (now - b.lastRelease.load(kRelaxed) < kDoubleClickMs) {
                    b.click.store(kButtonDoubleClick, kRelaxed);
                    b.lastRelease.store(0, kRelaxed);
                } else {
                    b.click.store(click == kButtonHeld ? kButtonHoldReleased : kButtonClicked, kRelaxed);
                    b.lastRelease.store(now, kRelaxed);
                }
            }
            b.pressTime.store(0, kRelaxed);
            b.raw.store(kRawUp, kRelaxed);
            if (i == kLeft) g_mouse.holdWalk.store(0, kRelaxed);
        } else if (b.raw.load(kRelaxed) == kRawUp) {
            b.pressX.store(x, kRelaxed);
            b.pressY.store(y, kRelaxed);
            b.raw.store(kRawDown, kRelaxed);
            if (trigger == 0 || trigger == kButtonPressed) {
                b.presses.fetch_add(1);
                b.click.store(kButtonPressed);
            }
            b.pressTime.store(now, kRelaxed);
        } else if (std::abs(b.pressX.load(kRelaxed) - x) > kHoldDistance ||
                   std::abs(b.pressY.load(kRelaxed) - y) > kHoldDistance) {
            if (trigger == 0 || trigger == kButtonHeld) b.click.store(kButtonHeld, kRelaxed);
        }
    }
}

int32_t Mouse::GetStoredState(int button) {
    return ValidButton(button) ? g_mouse.buttons[button].click.load(kRelaxed) : 0;
}

bool Mouse::HasUnreportedState() {
    for (const ButtonRecord& b : g_mouse.buttons) {
        const int32_t state = b.click.load();
        if (state == kButtonClicked || state == kButtonDoubleClick || state == kButtonHoldReleased) return true;
        if ((state == kButtonPressed || state == kButtonHeld) && b.presses.load() != b.reportedPresses.load())
            return true;
    }
    return false;
}

bool Mouse::IsPointerInside() { return g_mouse.inside.load(kRelaxed) != 0; }
void Mouse::SetPointerInside(bool inside) { g_mouse.inside.store(inside ? 1 : 0, kRelaxed); }
bool Mouse::IsHoldWalk() { return g_mouse.holdWalk.load(kRelaxed) != 0; }
void Mouse::SetHoldWalk(bool on) { g_mouse.holdWalk.store(on ? 1 : 0, kRelaxed); }

// ---- cursor ----

MouseCursor& MouseCursor::Instance() {
    static MouseCursor cursor;
    return cursor;
}

void MouseCursor::SetCursor(CV2Sprite* sprite, int32_t hotX, int32_t hotY, bool temporary, CV2Sprite* mask) {
    CriticalSectionLock hold(lock_);
    if (sprite) {
        if (sprite == sprite_) return;
        if (!temporary_) {
            savedSprite_ = sprite_;
            savedMask_ = mask_;
        }
        sprite_ = sprite;
        mask_ = mask;
    } else {
        if (temporary_) {
            sprite_ = savedSprite_;
            mask_ = savedMask_;
        } else if (!sprite_) {
            return;
        } else {
            sprite_ = nullptr;
            mask_ = nullptr;
        }
        savedSprite_ = nullptr;
        savedMask_ = nullptr;
    }
    hotX_ = hotX;
    hotY_ = hotY;
    temporary_ = temporary;
}

CV2Sprite* MouseCursor::GetSprite() {
    CriticalSectionLock hold(lock_);
    return sprite_;
}

CV2Sprite* MouseCursor::GetMask() {
    CriticalSectionLock hold(lock_);
    return mask_;
}

bool MouseCursor::IsTemporary() {
    CriticalSectionLock hold(lock_);
    return temporary_;
}

void MouseCursor::GetHotSpot(int32_t& x, int32_t& y) {
    CriticalSectionLock hold(lock_);
    x = hotX_;
    y = hotY_;
}
