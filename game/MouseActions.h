// The mouse-action thread: every 20 ms one pass of the world mouse actions, until the program
// quits or the thread is stopped. While a character has just been chosen it only asks for the UI
// event queue to be flushed; during a world reload it does nothing.
#pragma once
#include <atomic>
#include <functional>
#include <thread>

#include "core/Clock.h"

struct MouseActionHooks {
    std::function<bool()> characterChosen;  // set by the character screens until the world starts
    std::function<bool()> worldReloading;   // a world reload is under way
    std::function<void()> requestUiEventFlush;
    std::function<void()> processMouseActions;  // may throw: the thread logs it and ends
};

// Every kPeriodMs one pass of the mouse actions; asleep while the game window is hidden or minimised
// (platform's WindowShown), until it is shown or the thread is stopped.
class MouseActionThread {
public:
    static constexpr uint32_t kPeriodMs = 20;

    explicit MouseActionThread(MouseActionHooks hooks, IClock& clock = SystemClock(),
                               std::atomic<bool>* quitFlag = nullptr);
    ~MouseActionThread();  // stops and joins
    MouseActionThread(const MouseActionThread&) = delete;
    MouseActionThread& operator=(const MouseActionThread&) = delete;

    void Start();
    void Stop();  // sets the stop flag and joins; never kills the thread
    bool Running() const { return running_.load(); }

    // One pass; false when the pass threw (the thread then ends).
    bool Step();
    // The thread body: passes every 20 ms until quit or stop. Returns 0.
    int Run();

private:
    MouseActionHooks hooks_;
    IClock& clock_;
    std::atomic<bool>* quit_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::thread thread_;
};
