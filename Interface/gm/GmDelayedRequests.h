// Requests that leave a while after they were asked for (the game-master panel asks for its
// options and events again once a switch has had time to take effect). Each request leaves once,
// in the order asked, at the first run at or after its due time. The object's own timer runs the
// due requests every 10 ms from the first Schedule on; RunDue runs them at once.
//
// Threads: Schedule and RunDue may be called from any thread. The timer's callback takes the
// object's lock inside the timer's lock, so the timer is started and armed after that lock is left;
// the sender is called with the object's lock held and must not schedule.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IClock;
class KWTimerUtils;

class GmDelayedRequests {
public:
    using Sender = std::function<void(uint16_t id)>;
    explicit GmDelayedRequests(Sender send);
    // The timer stops first: its callback reaches into the object.
    ~GmDelayedRequests();
    GmDelayedRequests(const GmDelayedRequests&) = delete;
    GmDelayedRequests& operator=(const GmDelayedRequests&) = delete;

    void Schedule(uint32_t delayMs, uint16_t id);
    // Sends the requests whose time has come.
    void RunDue();
    // The clock the delays are counted on (null: the system clock).
    void SetClock(IClock* clock) { clock_ = clock; }

private:
    struct Delayed {
        uint64_t due;
        uint16_t id;
    };
    uint64_t Now() const;

    Sender send_;
    // Read by the timer's thread.
    std::atomic<IClock*> clock_{nullptr};
    std::mutex lock_;
    std::vector<Delayed> delayed_;
    // Started by the first Schedule, once, outside the lock.
    std::once_flag timerStarted_;
    std::unique_ptr<KWTimerUtils> timer_;
};
