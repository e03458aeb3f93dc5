#include "core/LoadingThreads.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class LoadingThreadsTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetSecondInitSteps({});
        SetSmoothInitSteps({});
        g_boCatalogueReady = 0;
        g_boSmoothTilesReady = 0;
    }
};

TEST_F(LoadingThreadsTest, SecondInitObjectRunsItsStepsInOrder) {
    std::vector<std::string> calls;
    SecondInitSteps s;
    s.initGraphics = [&] { calls.push_back("graphics"); };
    s.lockObjects = [&] { calls.push_back("lock"); };
    s.initCatalogue = [&] { calls.push_back("catalogue"); };
    s.unlockObjects = [&] { calls.push_back("unlock"); };
    SetSecondInitSteps(s);
    ASSERT_TRUE(StartSecondInitObject());
    ASSERT_TRUE(SecondInitObjectThread().Join(5000));
    EXPECT_EQ(calls, (std::vector<std::string>{"graphics", "lock", "catalogue", "unlock"}));
    EXPECT_EQ(g_boCatalogueReady.load(), 1);
    EXPECT_FALSE(SecondInitObjectThread().IsRunning());
}

TEST_F(LoadingThreadsTest, AFailingCatalogueReleasesTheLockAndLeavesTheFlagClear) {
    int unlocks = 0;
    SecondInitSteps s;
    s.lockObjects = [] {};
    s.initCatalogue = [] { throw std::runtime_error("bad catalogue"); };
    s.unlockObjects = [&] { ++unlocks; };
    SetSecondInitSteps(s);
    SecondInitObject();
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(g_boCatalogueReady.load(), 0);

    SmoothInitSteps m;
    m.loadSmoothTiles = [] { throw 1; };
    SetSmoothInitSteps(m);
    SmoothInitObject();
    EXPECT_EQ(g_boSmoothTilesReady.load(), 1) << "a failed load still lets the world be entered";
    g_boSmoothTilesReady = 0;
    SetSmoothInitSteps({});
    SmoothInitObject();
    EXPECT_EQ(g_boSmoothTilesReady.load(), 1);
}

TEST_F(LoadingThreadsTest, JoinGivesUpAfterItsTimeoutAndARunIsNotStartedTwice) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    LoadingThread t;
    ASSERT_TRUE(t.Start([released] { released.wait(); }));
    EXPECT_FALSE(t.Start([] {}));  // still recorded as running
    EXPECT_FALSE(t.WaitDone(5));
    release.set_value();
    EXPECT_TRUE(t.Join(5000));
    EXPECT_TRUE(t.Start([] {}));
    EXPECT_TRUE(t.Join(5000));
}

}  // namespace
