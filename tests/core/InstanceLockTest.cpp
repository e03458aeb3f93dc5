#include "core/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/OtherUser.h"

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

// Another client's slot in the folder arguments[0], held until the process ends ("opened").
std::string HoldAClientsSlot(const std::vector<std::string>& arguments) {
    InstanceLocks* client = new InstanceLocks;  // never closed: the process's end lets it go
    return client->Open(arguments.at(0)) ? "opened" : "refused";
}
const bool kHoldAClientsSlotRegistered = test_users::RegisterWork("hold a client's slot", HoldAClientsSlot);

TEST_F(InstanceLockTest, ASlotIsFreedWhenItsProcessEnds) {
    InstanceLocks self;
    ASSERT_TRUE(self.Open(folder_.string()));
    test_users::OtherUser other;  // another client: this user, in a process of its own
    ASSERT_EQ(other.Run(::geteuid(), "hold a client's slot", {folder_.string()}), "opened");
    EXPECT_EQ(self.CountRunningClients(), 2);
    other.Finish();  // its process ends without closing: the system drops its lock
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
