#include "core/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Two InstanceLocks in one process stand for two clients: flock locks of separate opens conflict
// exactly as those of separate processes do.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("morvane_locks_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(InstanceLockTest, ClientsCountEachOtherAndStopCountingWhenClosed) {
    InstanceLocks first, second;
    ASSERT_TRUE(first.Open(folder_.string()));
    EXPECT_EQ(first.CountRunningClients(), 1);
    EXPECT_FALSE(first.IsAnotherClientRunning(false));

    ASSERT_TRUE(second.Open(folder_.string()));
    EXPECT_FALSE(first.IsAnotherClientRunning(false));  // no recount: the last count stands
    EXPECT_TRUE(first.IsAnotherClientRunning(true));
    EXPECT_EQ(second.CountRunningClients(), 2);

    second.Close();
    EXPECT_TRUE(first.IsAnotherClientRunning(false));
    EXPECT_FALSE(first.IsAnotherClientRunning(true));
}

TEST_F(InstanceLockTest, ASlotIsFreedWhenItsProcessEnds) {
    InstanceLocks self;
    ASSERT_TRUE(self.Open(folder_.string()));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        InstanceLocks child;
        const char ok = child.Open(folder_.string()) ? 1 : 0;
        (void)!::write(pipeFds[1], &ok, 1);
        ::pause();  // killed by the parent: the system drops its lock
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char ok = 0;
    ASSERT_EQ(::read(pipeFds[0], &ok, 1), 1);
    ::close(pipeFds[0]);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(self.CountRunningClients(), 2);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(self.CountRunningClients(), 1);
}

TEST_F(InstanceLockTest, LoggedInMarkerIsSeenByOthersOnly) {
    InstanceLocks first, second;
    ASSERT_TRUE(first.Open(folder_.string()));
    ASSERT_TRUE(second.Open(folder_.string()));
    EXPECT_FALSE(second.IsAnotherClientLoggedIn());
    EXPECT_TRUE(first.MarkLoggedIn());
    EXPECT_TRUE(first.MarkLoggedIn());  // held already
    EXPECT_FALSE(first.IsAnotherClientLoggedIn());
    EXPECT_TRUE(second.IsAnotherClientLoggedIn());
    EXPECT_FALSE(second.MarkLoggedIn());
    first.ClearLoggedIn();
    EXPECT_FALSE(second.IsAnotherClientLoggedIn());
    EXPECT_TRUE(second.MarkLoggedIn());
    EXPECT_TRUE(first.IsAnotherClientLoggedIn());
}

TEST_F(InstanceLockTest, AMissingFolderCountsOnlyThisClient) {
    InstanceLocks locks;
    EXPECT_FALSE(locks.Open((folder_ / "missing").string()));
    EXPECT_EQ(locks.CountRunningClients(), 1);
    EXPECT_FALSE(locks.IsAnotherClientLoggedIn());
    EXPECT_FALSE(locks.MarkLoggedIn());
}

}  // namespace
