#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Locks.h"

TEST(CriticalSectionWrapper, ReentrantWithRecursionCount) {
    CriticalSectionWrapper cs;
    cs.Enter();
    cs.Enter();
    EXPECT_EQ(cs.RecursionCount(), 2);
    EXPECT_TRUE(cs.IsHeldByCurrentThread());
    bool otherGot = true;
    std::thread other([&] { otherGot = cs.TryEnter(); });
    other.join();
    EXPECT_FALSE(otherGot);
    cs.Leave();
    cs.Leave();
    EXPECT_FALSE(cs.IsLocked());
    std::thread again([&] {
        otherGot = cs.TryEnter();
        if (otherGot) cs.Leave();
    });
    again.join();
    EXPECT_TRUE(otherGot);
}

// The other thread gets the lock only after the owner has left as often as it entered, whatever the
// nesting depth.
TEST(CriticalSectionWrapper, OtherThreadWaitsForTheLastLeave) {
    for (int depth : {1, 2, 5}) {
        CriticalSectionWrapper cs;
        for (int i = 0; i < depth; ++i) cs.Enter();
        std::atomic<bool> entered{false};
        std::atomic<int> countSeenByOther{0};
        std::thread other([&] {
            cs.Enter();
            entered = true;
            countSeenByOther = cs.RecursionCount();
            cs.Leave();
        });
        for (int i = 0; i < depth; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_FALSE(entered.load()) << "depth " << depth << " after " << i << " leaves";
            EXPECT_EQ(cs.RecursionCount(), depth - i);
            cs.Leave();
        }
        other.join();
        EXPECT_TRUE(entered.load());
        EXPECT_EQ(countSeenByOther.load(), 1);
        EXPECT_FALSE(cs.IsLocked());
    }
}

TEST(CriticalSectionWrapper, LeaveByANonOwnerIsIgnored) {
    CriticalSectionWrapper cs;
    cs.Enter();
    std::thread stranger([&] { cs.Leave(); });
    stranger.join();
    EXPECT_TRUE(cs.IsHeldByCurrentThread());
    EXPECT_EQ(cs.RecursionCount(), 1);
    cs.Leave();
    cs.Leave();  // one too many: ignored
    EXPECT_FALSE(cs.IsLocked());
    EXPECT_TRUE(cs.TryEnter());
    cs.Leave();
}

TEST(CriticalSectionWrapper, NestedScopedLocksExcludeEachOther) {
    CriticalSectionWrapper cs;
    long long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CriticalSectionLock outer(cs);
            CriticalSectionLock inner(&cs);
            CriticalSectionLock none(nullptr);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_FALSE(cs.IsLocked());
}
