// The test server folder copy the login page starts: it runs on the update's own thread with the
// update status busy and showing its progress, and the status is as before once it ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameFolderLock.h"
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

    // With the folder there, the copy finds nothing to fill.
    asked = false;  // released stays true: a copy made again would not wait
    auto again = std::make_shared<pregame::TestFolderCopy>();
    again->server = "[t] Vega";
    pregame::StartTestFolderCopy(settings, again, hooks);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(again->result.load(), static_cast<int>(TestFolderResult::kReady));
    EXPECT_FALSE(asked) << "copied again";
    ResetUpdateStatusForTesting();
}

// Whether a test server's folder needs filling is decided on the update's own thread, not on the
// thread of the frame that asked (reading a regular folder of very many files takes seconds): the
// decision's own lines come from another thread, and its answer arrives in the copy's result.
TEST(TestFolderCopy, TheDecisionIsMadeOffTheCallingThread) {
    TempFolder dir;
    Put(dir / "install/Server Files/vega/a.dat", "A");
    std::filesystem::create_directories(dir / "home");
    const UserSettings settings({dir / "install", "", dir / "home"});
    ResetUpdateStatusForTesting();
    SetUpdateStatus(kUpdateUpToDate, "");
    std::mutex mutex;
    std::vector<std::thread::id> decidingThreads;
    DebugLog::SetSink([&](const std::string& line) {
        if (line.find("No regular server folder for [t] Nowhere") == std::string::npos) return;
        std::lock_guard<std::mutex> lock(mutex);
        decidingThreads.push_back(std::this_thread::get_id());
    });
    const bool wasEnabled = DebugLog::IsEnabled();
    DebugLog::SetEnabled(true);
    auto copy = std::make_shared<pregame::TestFolderCopy>();
    copy->server = "[t] Nowhere";
    pregame::StartTestFolderCopy(settings, copy, {});
    const bool idle = WaitUntilIdle();
    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(wasEnabled);
    ASSERT_TRUE(idle);
    EXPECT_EQ(copy->result.load(), static_cast<int>(TestFolderResult::kReady)) << "nothing to fill it from";
    EXPECT_FALSE(std::filesystem::exists(dir / "install/Server Files/test_nowhere"));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(decidingThreads.empty());
    for (const std::thread::id& id : decidingThreads)
        EXPECT_NE(id, std::this_thread::get_id()) << "decided on the thread that draws the page";
    ResetUpdateStatusForTesting();
}

// A Connect waits for the game folder's lock once, 2 minutes in all: a copy that follows the
// Connect's update run (which waited its time for another update of the folder and failed) takes
// only what is left of that wait, here none, and fails at once instead of waiting 2 minutes more.
TEST(TestFolderCopy, ACopyAfterTheConnectsUpdateRunWaitsOnlyWhatIsLeftOfItsWait) {
    TempFolder dir;
    Put(dir / "install/Server Files/vega/a.dat", "A");
    std::filesystem::create_directories(dir / "home");
    const UserSettings settings({dir / "install", "", dir / "home"});
    ResetUpdateStatusForTesting();
    SetUpdateStatus(kUpdateFailed, "another update of this game folder is still running");
    GameFolderLock other;  // another client's update, holding the folder
    std::string error;
    ASSERT_EQ(other.Take(dir / "install", std::chrono::steady_clock::now(), {}, error), GameFolderLock::Result::kTaken)
        << error;
    std::mutex mutex;
    std::vector<std::string> lines;
    DebugLog::SetSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    });
    const bool wasEnabled = DebugLog::IsEnabled();
    DebugLog::SetEnabled(true);
    auto copy = std::make_shared<pregame::TestFolderCopy>();
    copy->server = "[t] Vega";
    copy->waitFrom = std::chrono::steady_clock::now() - std::chrono::milliseconds(UpdateLockWait());
    ASSERT_TRUE(pregame::StartTestFolderCopy(settings, copy, {}));
    const bool idle = WaitUntilIdle();
    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(wasEnabled);
    ASSERT_TRUE(idle) << "the copy waited for the lock again";
    EXPECT_EQ(copy->result.load(), static_cast<int>(TestFolderResult::kFailed));
    EXPECT_FALSE(std::filesystem::exists(dir / "install/Server Files/test_Vega"));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.find("another update of this game folder is still running") !=
                                      std::string::npos;
                           }),
              lines.end());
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
