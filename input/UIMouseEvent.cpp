#include "input/UIMouseEvent.h"

#include <atomic>

namespace {
std::atomic<UIMouseEvent::Receiver> g_receiver{nullptr};
}

UIMouseEvent& UIMouseEvent::Instance() {
    static UIMouseEvent queue;
    return queue;
}

void UIMouseEvent::SetReceiver(Receiver receiver) { g_receiver.store(receiver); }

void UIMouseEvent::Post(int32_t kind, int32_t x, int32_t y) {
    CriticalSectionLock hold(lock_);
    if (count_ == kCapacity) {
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
    ring_[(head_ + count_) % kCapacity] = {kind, x, y};
    ++count_;
}

bool UIMouseEvent::Take(UIMouseRecord& out) {
    CriticalSectionLock hold(lock_);
    if (count_ == 0) return false;
    out = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
}

bool UIMouseEvent::Dispatch() {
    bool taken = false;
    UIMouseRecord r;
    while (Take(r)) {
        const Receiver receiver = g_receiver.load();
        if (receiver && receiver(r.kind, r.x, r.y)) taken = true;
    }
    return taken;
}

void UIMouseEvent::Clear() {
    CriticalSectionLock hold(lock_);
    head_ = 0;
    count_ = 0;
}

size_t UIMouseEvent::Size() {
    CriticalSectionLock hold(lock_);
    return count_;
}
