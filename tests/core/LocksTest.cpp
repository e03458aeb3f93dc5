#include <gtest/gtest.h>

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
