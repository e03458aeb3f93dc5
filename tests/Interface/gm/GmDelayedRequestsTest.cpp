// Requests sent a while after they were asked for: each once, in the order asked, not before its
// time; and the object's own timer sends them with nobody running them by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "Interface/gm/GmDelayedRequests.h"
#include "core/Clock.h"

namespace {

// The ids sent, from whichever thread sends them.
class Sent {
public:
    GmDelayedRequests::Sender Sender() {
        return [this](uint16_t id) {
            std::lock_guard<std::mutex> hold(lock_);
            ids_.push_back(id);
        };
    }
    std::vector<uint16_t> Take() {
        std::lock_guard<std::mutex> hold(lock_);
        return std::exchange(ids_, {});
    }

private:
    std::mutex lock_;
    std::vector<uint16_t> ids_;
};

TEST(GmDelayedRequests, EachRequestLeavesOnceInTheOrderAskedWhenItsTimeHasCome) {
    ManualClock clock(1000);
    Sent sent;
    GmDelayedRequests delayed(sent.Sender());
    delayed.SetClock(&clock);
    delayed.Schedule(5000, 233);
    delayed.Schedule(250, 191);
    delayed.Schedule(250, 190);
    struct Step {
        uint64_t advance;
        std::vector<uint16_t> expected;
    } steps[] = {{0, {}}, {249, {}}, {1, {191, 190}}, {1000, {}}, {3749, {}}, {1, {233}}, {10000, {}}};
    for (const Step& step : steps) {
        clock.Advance(step.advance);
        delayed.RunDue();
        EXPECT_EQ(sent.Take(), step.expected) << "at " << clock.NowMs64();
    }
    // A request asked for with no delay leaves at the next run.
    delayed.Schedule(0, 7);
    delayed.RunDue();
    EXPECT_EQ(sent.Take(), std::vector<uint16_t>{7});
}

// The timer's callback takes the object's lock inside the timer's lock, so Schedule never holds
// that lock while it arms the timer (under ThreadSanitizer the other order is a reported
// lock-order inversion).
TEST(GmDelayedRequests, ADueRequestLeavesOnTheOwnTimer) {
    ManualClock clock(1000);
    Sent sent;
    GmDelayedRequests delayed(sent.Sender());
    delayed.SetClock(&clock);
    for (int round = 0; round < 2; ++round) {
        delayed.Schedule(250, 191);
        clock.Advance(250);
        std::vector<uint16_t> ids;
        for (int wait = 0; wait < 6000 && ids.empty(); ++wait) {
            ids = sent.Take();
            if (ids.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(ids, std::vector<uint16_t>{191}) << "round " << round;
    }
}

}  // namespace
