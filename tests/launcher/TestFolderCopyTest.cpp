// The test server folder copy the login page starts: it runs on the update's own thread with the
// update status busy and showing its progress, and the status is as before once it ended.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/UserSettings.h"
#include "launcher/Pregame.h"
#include "launcher/Updater.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

using patch_test::Put;
using patch_test::TempFolder;

// Waits (up to 20 s) until no update run or job is busy.
bool WaitUntilIdle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (IsUpdateBusy()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The copy is held inside (in its free-space question) until the test lets it go: the call that
// started it has long returned, the status is busy with the copy, and the caller's thread is free.
TEST(TestFolderCopy, RunsOnTheUpdatesThreadWhileTheCallerGoesOn) {
    TempFolder dir;
    Put(dir / "install/Server Files/vega/a.dat", "A");
    Put(dir / "install/Server Files/vega/b.dat", std::string(300000, 'b'));
    std::filesystem::create_directories(dir / "home");
    const UserSettings settings({dir / "install", "", dir / "home"});
    ResetUpdateStatusForTesting();
    SetUpdateStatus(kUpdateUpToDate, "");

    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false, released = false;
    std::thread::id copyThread;
    TestFolderCopyHooks hooks;
    hooks.freeBytes = [&](int folder, uint64_t& bytes) {
        std::unique_lock<std::mutex> lock(mutex);
        copyThread = std::this_thread::get_id();
        asked = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
        return UserSettings::FreeBytesInFolder(folder, bytes);
    };
    auto copy = std::make_shared<pregame::TestFolderCopy>();
    copy->server = "[t] Vega";
    ASSERT_TRUE(pregame::StartTestFolderCopy(settings, copy, hooks));
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return asked; }));
        EXPECT_NE(copyThread, std::this_thread::get_id()) << "the copy ran on the calling thread";
        EXPECT_EQ(copy->result.load(), -1);
        EXPECT_TRUE(IsUpdateBusy()) << "the login waits for the copy as for an update";
        EXPECT_EQ(GetUpdateStatus().state, kUpdateApplying);
        EXPECT_FALSE(std::filesystem::exists(dir / "install/Server Files/test_Vega"));
        released = true;
        changed.notify_all();
    }
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(copy->result.load(), static_cast<int>(TestFolderResult::kReady));
    EXPECT_EQ(patch_test::Get(dir / "install/Server Files/test_Vega/b.dat"), std::string(300000, 'b'));
    EXPECT_EQ(GetUpdateStatus().state, kUpdateUpToDate) << "the status is put back as it was";

    // With the folder there, nothing is started.
    auto again = std::make_shared<pregame::TestFolderCopy>();
    again->server = "[t] Vega";
    EXPECT_FALSE(pregame::StartTestFolderCopy(settings, again, hooks));
    EXPECT_EQ(again->result.load(), static_cast<int>(TestFolderResult::kReady));
    ResetUpdateStatusForTesting();
}

// While an update run is busy no copy starts beside it.
TEST(TestFolderCopy, NoJobStartsBesideABusyRun) {
    ResetUpdateStatusForTesting();
    SetUpdateStatus(kUpdateChecking, "");
    bool ran = false;
    EXPECT_FALSE(StartUpdateJob([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    ResetUpdateStatusForTesting();
}

}  // namespace
