// The threads core starts carry names of their own (what `top -H`, debuggers and the per-thread
// figures of a measured run show): an unnamed thread takes its starter's name, and many look like
// the window thread.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "core/ExitState.h"
#include "core/LoadingThreads.h"

namespace {

std::string CoreThreadNameHere() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// The name a thread had while it ran one of its steps.
class SeenThreadName {
public:
    void Record() {
        std::lock_guard<std::mutex> hold(mutex_);
        name_ = CoreThreadNameHere();
    }
    std::string Get() {
        std::lock_guard<std::mutex> hold(mutex_);
        return name_;
    }

private:
    std::mutex mutex_;
    std::string name_ = "(did not run)";
};

class CoreThreadNames : public ::testing::Test {
protected:
    void TearDown() override {
        SetSecondInitSteps({});
        SetSmoothInitSteps({});
        g_boCatalogueReady = 0;
        g_boCatalogueFailed = 0;
        g_boSmoothTilesReady = 0;
    }
};

TEST_F(CoreThreadNames, LoadingThreadsRunUnderTheirNames) {
    struct Case {
        const char* what;
        std::function<void(SeenThreadName&)> run;
        const char* name;
    } cases[] = {
        {"a loading thread without a name",
         [](SeenThreadName& seen) {
             LoadingThread t;
             ASSERT_TRUE(t.Start([&seen] { seen.Record(); }));
             ASSERT_TRUE(t.Join(10000));
         },
         "loading"},
        {"a named loading thread, its name cut at 15 characters",
         [](SeenThreadName& seen) {
             LoadingThread t("resource-loading-thread");
             ASSERT_TRUE(t.Start([&seen] { seen.Record(); }));
             ASSERT_TRUE(t.Join(10000));
         },
         "resource-loadin"},
        {"the catalogue's set-up",
         [](SeenThreadName& seen) {
             SecondInitSteps steps;
             steps.initCatalogue = [&seen] { seen.Record(); };
             SetSecondInitSteps(steps);
             ASSERT_TRUE(StartSecondInitObject());
             ASSERT_TRUE(SecondInitObjectThread().Join(10000));
         },
         "catalogue-load"},
        {"the smooth tiles",
         [](SeenThreadName& seen) {
             SmoothInitSteps steps;
             steps.loadSmoothTiles = [&seen] { seen.Record(); };
             SetSmoothInitSteps(steps);
             ASSERT_TRUE(StartSmoothInitObject());
             ASSERT_TRUE(SmoothInitObjectThread().Join(10000));
         },
         "smooth-tiles"},
        {"the shutdown",
         [](SeenThreadName& seen) {
             std::atomic<bool> quit{false};
             ExitState exit(quit);
             ExitState::Hooks hooks;
             hooks.shutdownUi = [&seen] { seen.Record(); };
             exit.SetHooks(hooks);
             exit.RequestExit(false);
             ASSERT_EQ(exit.WaitForShutdown(), 0);
         },
         "shutdown"},
    };
    for (const Case& c : cases) {
        SeenThreadName seen;
        c.run(seen);
        EXPECT_EQ(seen.Get(), c.name) << c.what;
    }
}

}  // namespace
