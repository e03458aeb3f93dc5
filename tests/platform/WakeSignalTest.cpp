#include "platform/WakeSignal.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using qyx::platform::WakeSignal;

TEST(WakeSignal, ANotificationGivenWhileNoOneWaitsIsKeptForTheNextWaitAndTakenOnce) {
    WakeSignal signal;
    EXPECT_FALSE(signal.WaitFor(0)) << "nothing notified yet";
    signal.Notify();
    signal.Notify();
    EXPECT_TRUE(signal.WaitFor(0));
    EXPECT_FALSE(signal.WaitFor(0)) << "two notifications before a wait wake it once";
    signal.Notify();
    signal.Wait();  // returns at once: the notification was kept
    EXPECT_EQ(signal.Sleepers(), 0);
}

TEST(WakeSignal, ASleeperWithNoTimeLimitWakesOnTheNotification) {
    WakeSignal signal;
    std::thread sleeper([&] { signal.Wait(); });
    while (signal.Sleepers() == 0) std::this_thread::yield();
    signal.Notify();
    sleeper.join();
    EXPECT_EQ(signal.Sleepers(), 0);
    EXPECT_FALSE(signal.WaitFor(0)) << "the sleeper took the notification";
}

}  // namespace
