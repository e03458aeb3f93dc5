// Termination signals are recorded for the window thread, never acted on in the handler.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "platform/SessionEnd.h"

namespace {

class ExitSignals : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
        qyx::platform::TakeExitSignal();
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
        qyx::platform::TakeExitSignal();
    }
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction saved_[3]{};
};

TEST_F(ExitSignals, EachIsRecordedOnceAndTheProcessGoesOn) {
    ASSERT_TRUE(qyx::platform::InstallExitSignalHandlers());
    EXPECT_EQ(qyx::platform::TakeExitSignal(), 0);
    for (int signal : kSignals) {
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_EQ(qyx::platform::TakeExitSignal(), signal);
        EXPECT_EQ(qyx::platform::TakeExitSignal(), 0) << "taken once";
    }
    // Two before the window thread looks: one exit request is enough.
    ::kill(::getpid(), SIGTERM);
    ::kill(::getpid(), SIGINT);
    EXPECT_NE(qyx::platform::TakeExitSignal(), 0);
    EXPECT_EQ(qyx::platform::TakeExitSignal(), 0);
}

}  // namespace
