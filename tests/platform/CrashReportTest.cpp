#include "platform/CrashReport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TraceLog.h"
#include "tests/OwnProgramChild.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

constexpr const char* kCrashProbeFolder = "MORVANE_CRASH_PROBE_FOLDER";
constexpr const char* kCrashProbeFault = "MORVANE_CRASH_PROBE_FAULT";
constexpr const char* kCrashProbePlant = "MORVANE_CRASH_PROBE_PLANT";

// The crashing process of CrashReportTest: installs the handler over the folder it is given, puts
// at the trace log's name what it is told, and faults as it is told. Skipped in every other run.
TEST(CrashReportProbe, FaultsAsTold) {
    const char* folder = std::getenv(kCrashProbeFolder);
    if (!folder) GTEST_SKIP() << "only run as the crashing process of the crash report tests";
    const std::string trace = std::string(folder) + "/trace.txt", target = std::string(folder) + "/elsewhere.txt";
    const std::string fault = std::getenv(kCrashProbeFault), plant = std::getenv(kCrashProbePlant);
    qyx::platform::SetTraceLogPath(trace);
    qyx::platform::TraceLog("before the fault");
    if (!qyx::platform::InstallCrashHandler(folder, "build: image 00000000, commit test")) std::_Exit(3);
    if (plant == "link" && (::unlink(trace.c_str()) != 0 || ::symlink(target.c_str(), trace.c_str()) != 0))
        std::_Exit(5);
    if (plant == "fifo" && (::unlink(trace.c_str()) != 0 || ::mkfifo(trace.c_str(), 0600) != 0)) std::_Exit(5);
    if (fault == "abort") std::abort();
    volatile int* p = nullptr;
    *p = 1;
    std::_Exit(4);
}

class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("morvane_crash_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs the probe's `fault` ("segv" or "abort") in a fresh process of this program that has
    // installed the handler (and then planted `plant` at the trace log's name: "link", "fifo" or
    // "" for nothing); returns the wait status. A child that has not ended after 20 seconds is
    // killed: -1.
    int RunChild(const std::string& fault, const std::string& plant = "") {
        morvane_test::OwnProgramChild child;
        if (!child.Start("CrashReportProbe.FaultsAsTold",
                         {{kCrashProbeFolder, folder_.string()}, {kCrashProbeFault, fault}, {kCrashProbePlant, plant}},
                         folder_.string() + ".child-output"))
            return -2;
        const int status = child.Wait(std::chrono::seconds(20));
        std::filesystem::remove(folder_.string() + ".child-output");
        return status;
    }

    std::filesystem::path folder_;
};

TEST_F(CrashReportTest, AFaultingChildLeavesTheReportAndTheTraceLine) {
    const int status = RunChild("segv");
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string log = ReadFile((folder_ / qyx::platform::kCrashLogName).string());
    EXPECT_NE(log.find("build: image 00000000, commit test"), std::string::npos) << log;
    EXPECT_NE(log.find("exception 0x0000000B (SIGSEGV"), std::string::npos) << log;
    EXPECT_NE(log.find("at 0x0000000000000000"), std::string::npos) << log;
    EXPECT_NE(log.find("registers:"), std::string::npos);
    EXPECT_NE(log.find("stack (module(symbol+offset) [address]):\n"), std::string::npos);
    EXPECT_NE(log.find("test_platform"), std::string::npos) << "module names in the stack trace";

    const std::string dump = ReadFile((folder_ / qyx::platform::kCrashDumpName).string());
    EXPECT_EQ(dump.rfind("MORVANE CRASH DUMP 1\nsignal 11\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("frame 0x"), std::string::npos);

    for (const char* name : {qyx::platform::kCrashLogName, qyx::platform::kCrashDumpName}) {
        struct stat st {};
        ASSERT_EQ(::stat((folder_ / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }

    const std::string trace = ReadFile((folder_ / "trace.txt").string());
    EXPECT_EQ(CountOf(trace, "] before the fault\n"), 1) << trace;
    EXPECT_EQ(
        CountOf(trace, "] CRASH exception 0x0000000B at 0x0000000000000000 (crash.dmp / crash_log.txt written)\n"), 1)
        << trace;
    EXPECT_NE(trace.find(" ms [thread "), std::string::npos);
}

TEST_F(CrashReportTest, AnAbortIsReported) {
    // An uncaught exception ends in abort: the same report, with the abort signal.
    const int status = RunChild("abort");
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::string trace = ReadFile((folder_ / "trace.txt").string());
    EXPECT_EQ(CountOf(trace, "CRASH exception 0x00000006 at "), 1) << trace;
    EXPECT_NE(ReadFile((folder_ / qyx::platform::kCrashLogName).string()).find("SIGABRT"), std::string::npos);
}

// Something planted at the trace log's name after its first line (a link to a file elsewhere, a
// FIFO no one reads) gets no CRASH line: the handler opens the log as every trace line does, so
// the line is lost, the link's target stays as it was, and the crashing process still ends.
TEST_F(CrashReportTest, ALinkOrFifoAtTheTraceLogsNameIsRefused) {
    const std::string trace = (folder_ / "trace.txt").string();
    const std::string target = (folder_ / "elsewhere.txt").string();
    for (const char* plant : {"link", "fifo"}) {
        SCOPED_TRACE(plant);
        std::filesystem::remove(trace);
        std::filesystem::remove(target);
        { std::ofstream(target) << "someone else's file\n"; }
        const int status = RunChild("segv", plant);
        ASSERT_NE(status, -1) << "the crashing process hung";
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
        EXPECT_EQ(ReadFile(target), "someone else's file\n");
        EXPECT_NE(ReadFile((folder_ / qyx::platform::kCrashLogName).string()).find("SIGSEGV"), std::string::npos)
            << "the report itself is still written";
    }
}

// A FIFO at the report's names (one no one reads) holds nothing up: the crashing process ends,
// the report that stands in the FIFO's place is lost and the other is written over whatever an
// older report left there.
TEST_F(CrashReportTest, AFifoAtTheReportsNameDoesNotHoldTheCrash) {
    for (const char* fifo : {qyx::platform::kCrashLogName, qyx::platform::kCrashDumpName}) {
        SCOPED_TRACE(fifo);
        for (const char* name : {qyx::platform::kCrashLogName, qyx::platform::kCrashDumpName})
            std::filesystem::remove(folder_ / name);
        const char* other =
            fifo == qyx::platform::kCrashLogName ? qyx::platform::kCrashDumpName : qyx::platform::kCrashLogName;
        { std::ofstream(folder_ / other) << std::string(100000, 'o'); }
        ASSERT_EQ(::mkfifo((folder_ / fifo).c_str(), 0600), 0);
        const int status = RunChild("segv");
        ASSERT_NE(status, -1) << "the crashing process hung on the FIFO";
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        const std::string written = ReadFile((folder_ / other).string());
        EXPECT_EQ(written.find("oooooooooooooooo"), std::string::npos) << "the older report was written over";
        EXPECT_FALSE(written.empty());
    }
}

}  // namespace
