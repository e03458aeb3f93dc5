// A wake-up for a thread that sleeps until something it serves happens: other threads Notify, the
// thread waits. A notification is kept until a wait takes it, so one given while the thread was
// busy is not lost. Inline: the lowest areas, which do not link the platform library, wake
// threads too (the exit request wakes every waiter so that each sees the quit flag).
//
// The program's two waiters: the mouse thread on MouseInputWake (the input snapshot notifies it on
// every pointer, button, wheel, enter, leave and focus change), the game thread on GameThreadWake
// (the input snapshot on every key and focus change; the walking code when a walk starts). Below
// them WindowShown, on which any number of threads sleep while the game window cannot be seen.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qyx::platform {

class WakeSignal {
public:
    // Any thread. The mutex is a leaf: nothing is taken inside it.
    void Notify() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            pending_ = true;
        }
        changed_.notify_all();
    }

    // Waits until a notification is pending or `timeoutMs` has passed; takes the notification.
    // True when one was taken.
    bool WaitFor(uint32_t timeoutMs) {
        std::unique_lock<std::mutex> hold(mutex_);
        changed_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return pending_; });
        return Take();
    }

    // Waits with no time limit until a notification is pending; takes it.
    void Wait() {
        std::unique_lock<std::mutex> hold(mutex_);
        ++sleepers_;
        changed_.wait(hold, [this] { return pending_; });
        --sleepers_;
        Take();
    }

    // Threads now inside Wait, asleep with no time limit.
    int Sleepers() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return sleepers_;
    }

private:
    bool Take() {
        const bool was = pending_;
        pending_ = false;
        return was;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool pending_ = false;
    int sleepers_ = 0;
};

// The mouse thread's wake-up.
inline WakeSignal& MouseInputWake() {
    static WakeSignal* signal = new WakeSignal;  // never destroyed: threads may outlive main
    return *signal;
}

// The game thread's wake-up.
inline WakeSignal& GameThreadWake() {
    static WakeSignal* signal = new WakeSignal;
    return *signal;
}

// Whether the game window can be seen: neither hidden nor minimised, as the window thread's window
// events last reported (shown until they say otherwise). Threads that only serve a visible window
// (the render thread, the mouse-action thread, the frame statistics) sleep while it is not.
class WindowShownState {
public:
    void SetHidden(bool hidden) { Set(hidden_, hidden); }
    void SetMinimised(bool minimised) { Set(minimised_, minimised); }
    bool IsShown() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return !hidden_ && !minimised_;
    }

    // Returns at once while the window is shown; otherwise sleeps, with no time limit, until it is
    // shown, or Interrupt is called and `stop` then answers true. `stop` is asked with the state's
    // mutex held: it must take no lock. True when the window is shown.
    template <typename Stop>
    bool WaitWhileHidden(Stop&& stop) {
        std::unique_lock<std::mutex> hold(mutex_);
        ++sleepers_;
        changed_.wait(hold, [&] { return (!hidden_ && !minimised_) || stop(); });
        --sleepers_;
        return !hidden_ && !minimised_;
    }

    // The sleepers ask their `stop` again (a stop flag was set, the program is quitting).
    void Interrupt() {
        { std::lock_guard<std::mutex> hold(mutex_); }
        changed_.notify_all();
    }

    // Threads now asleep in WaitWhileHidden.
    int Sleepers() const {
        std::lock_guard<std::mutex> hold(mutex_);
        return sleepers_;
    }

private:
    void Set(bool& field, bool value) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            field = value;
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool hidden_ = false;
    bool minimised_ = false;
    int sleepers_ = 0;
};

inline WindowShownState& WindowShown() {
    static WindowShownState* state = new WindowShownState;
    return *state;
}

// Every waiter above looks again (the program is quitting).
inline void WakeAllWaiters() {
    MouseInputWake().Notify();
    GameThreadWake().Notify();
    WindowShown().Interrupt();
}

}  // namespace qyx::platform
