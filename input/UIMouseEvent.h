// The queue of mouse events between the mouse thread, which samples the input every millisecond,
// and the mouse-action thread, which hands them to the UI root every 20 ms. Every event is kept in
// order, so a press and a release between two UI passes still reach the UI as two events.
//
// The queue has its own lock, held only while a record is added or taken off: never while the UI
// handles an event, so the queue lock and the UI lock are never held together.
#pragma once
#include <array>
#include <cstdint>

#include "core/Locks.h"

struct UIMouseRecord {
    int32_t kind = 0;  // UIMouseEvent::Kind
    int32_t x = 0;
    int32_t y = 0;
};

class UIMouseEvent {
public:
    enum Kind : int32_t {
        kLeftUp = 1,
        kLeftDown = 2,
        kRightUp = 3,
        kRightDown = 4,
        kWheelBack = 5,     // one notch toward the user
        kWheelForward = 6,  // one notch away from the user
        kLeftHeld = 7,      // repeated while the left button is held
    };
    // The queue holds at most this many events; when the reader stalls, the oldest go first.
    static constexpr size_t kCapacity = 4096;

    // The UI root's side: one event of a kind at a point; true when the UI took it. Without one,
    // Dispatch drains the queue and reports nothing taken.
    using Receiver = bool (*)(int32_t kind, int32_t x, int32_t y);

    static UIMouseEvent& Instance();
    virtual ~UIMouseEvent() = default;

    static void SetReceiver(Receiver receiver);

    void PostLeftUp(int32_t x, int32_t y) { Post(kLeftUp, x, y); }
    void PostLeftDown(int32_t x, int32_t y) { Post(kLeftDown, x, y); }
    void PostRightUp(int32_t x, int32_t y) { Post(kRightUp, x, y); }
    void PostRightDown(int32_t x, int32_t y) { Post(kRightDown, x, y); }
    void PostWheelBack(int32_t x, int32_t y) { Post(kWheelBack, x, y); }
    void PostWheelForward(int32_t x, int32_t y) { Post(kWheelForward, x, y); }
    void PostLeftHeld(int32_t x, int32_t y) { Post(kLeftHeld, x, y); }
    void Post(int32_t kind, int32_t x, int32_t y);

    // Takes the events one by one, oldest first, and hands each to the receiver with the queue
    // unlocked; events posted meanwhile are delivered by the same call. True when the UI took at
    // least one.
    bool Dispatch();
    void Clear();
    size_t Size();

private:
    bool Take(UIMouseRecord& out);

    CriticalSectionWrapper lock_;
    std::array<UIMouseRecord, kCapacity> ring_{};
    size_t head_ = 0;
    size_t count_ = 0;
};
