// Termination signals are recorded for the window thread, never acted on in the handler.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/SessionEnd.h"
#include "tests/OwnProgramChild.h"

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

constexpr const char* kExitSignalsProbe = "MORVANE_EXIT_SIGNALS_PROBE";
constexpr int kProbePidsDescriptor = 200, kProbeStatusesDescriptor = 201;

// The client of AForkedChildLeavesOnASignalAndWithTheClient, a fresh process of this program: it
// installs the exit signal handlers and forks two boxes, which say they are there and wait (only
// calls a forked child may make); it says how the first box to end ended, then waits. Skipped in
// every other run.
TEST(ExitSignalsProbe, AClientWithTwoForkedChildren) {
    if (!std::getenv(kExitSignalsProbe)) GTEST_SKIP() << "only run as the client of the forked children's test";
    if (!qyx::platform::InstallExitSignalHandlers()) std::_Exit(2);
    for (int i = 0; i < 2; ++i) {
        if (::fork() == 0) {  // a box: says it is there once it runs, then waits
            const pid_t self = ::getpid();
            if (::write(kProbePidsDescriptor, &self, sizeof self) != static_cast<ssize_t>(sizeof self)) ::_exit(3);
            for (;;) ::pause();
        }
    }
    int status = 0;  // how the first one to end ended, as the client sees it
    if (::waitpid(-1, &status, 0) <= 0) std::_Exit(4);
    if (::write(kProbeStatusesDescriptor, &status, sizeof status) != static_cast<ssize_t>(sizeof status)) std::_Exit(5);
    for (;;) ::pause();
}

// The client's forked children (the message box of an error exit is one): a termination signal
// ends them, and so does the end of the client, whichever way it ends. The test process takes the
// orphans (a subreaper) to see how each ended.
TEST_F(ExitSignals, AForkedChildLeavesOnASignalAndWithTheClient) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pids[2], statuses[2];
    ASSERT_EQ(::pipe(pids), 0);
    ASSERT_EQ(::pipe(statuses), 0);
    morvane_test::OwnProgramChild clientProcess;
    ASSERT_TRUE(clientProcess.Start("ExitSignalsProbe.AClientWithTwoForkedChildren", {{kExitSignalsProbe, "1"}}, "",
                                    {{pids[1], kProbePidsDescriptor}, {statuses[1], kProbeStatusesDescriptor}}));
    const pid_t client = clientProcess.Pid();
    pid_t boxes[2] = {0, 0};
    // Whatever fails, nothing of the test is left running.
    struct Leftovers {
        const pid_t* pids[3];
        ~Leftovers() {
            for (const pid_t* pid : pids)
                if (*pid > 0 && ::kill(*pid, SIGKILL) == 0) ::waitpid(*pid, nullptr, 0);
        }
    } leftovers{{&client, &boxes[0], &boxes[1]}};
    for (pid_t& box : boxes) ASSERT_EQ(::read(pids[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    ASSERT_EQ(::kill(boxes[0], SIGTERM), 0);
    pollfd wait{statuses[0], POLLIN, 0};
    int status = 0;
    ASSERT_EQ(::poll(&wait, 1, 10000), 1) << "a termination signal ends a forked child";
    ASSERT_EQ(::read(statuses[0], &status, sizeof status), static_cast<ssize_t>(sizeof status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    for (int fd : {pids[0], pids[1], statuses[0], statuses[1]}) ::close(fd);
    // How an orphan ended: the signal that killed it, 0 when still running after ten seconds.
    const auto endedBy = [](pid_t pid) {
        for (int i = 0; i < 1000; ++i) {
            int how = 0;
            if (::waitpid(pid, &how, WNOHANG) == pid) return WIFSIGNALED(how) ? WTERMSIG(how) : -1;
            ::usleep(10 * 1000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return 0;
    };
    ASSERT_EQ(::kill(client, SIGKILL), 0);
    EXPECT_EQ(endedBy(client), SIGKILL);
    EXPECT_EQ(endedBy(boxes[1]), SIGKILL) << "a forked child ends with the client";
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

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
