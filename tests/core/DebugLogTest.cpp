#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DebugLog.h"

namespace {

// Points the log at a sink, a fixed clock (2023-11-14 22:13:20 UTC) and a temporary folder, and puts
// everything back afterwards.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        folder_ = ::testing::TempDir() + "debuglog_" + std::to_string(::getpid());
        ASSERT_EQ(std::system(("mkdir -p '" + folder_ + "'").c_str()), 0);
        std::remove((folder_ + "/" + DebugLog::kFileName).c_str());
        DebugLog::SetTimeSource([] { return std::time_t{1700000000}; });
        DebugLog::SetSink([this](const std::string& line) { lines_.push_back(line); });
        DebugLog::SetFolder(folder_);
    }
    void TearDown() override {
        DebugLog::SetEnabled(false);
        DebugLog::SetSink(nullptr);
        DebugLog::SetTimeSource(nullptr);
        DebugLog::SetFolder("");
        std::remove((folder_ + "/" + DebugLog::kFileName).c_str());
        rmdir(folder_.c_str());
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string FileText() const {
        std::ifstream in(folder_ + "/" + DebugLog::kFileName, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> lines_;
    std::string folder_;
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(DebugLogTest, OffByDefaultWritesNothing) {
    EXPECT_FALSE(DebugLog::IsEnabled());
    DebugLog::Write("Packet", 7708, "Exception: %s", "lost");
    DebugLog::WriteCurrentException("Packet", 7712);
    EXPECT_TRUE(lines_.empty());
    EXPECT_EQ(FileText(), "");
}

TEST_F(DebugLogTest, GoldenLinesInTheSinkAndTheFile) {
    DebugLog::SetEnabled(true);
    struct Case {
        std::string written;
        std::string expected;
    };
    std::vector<Case> cases;
    DebugLog::Write("Packet", 7708, "Exception: %s", "bad size");
    cases.push_back(
        {lines_.back(), "2023-11-14 22:13:20 - Log - File: Packet Line: 7708 Message: Exception: bad size"});
    DebugLog::Write("Loader", 1, "%s", "");
    cases.push_back({lines_.back(), "2023-11-14 22:13:20 - Log - File: Loader Line: 1 Message: "});
    DebugLog::Write("Loader", 2, "%d%%", 50);
    cases.push_back({lines_.back(), "2023-11-14 22:13:20 - Log - File: Loader Line: 2 Message: 50%"});
    // A wide character the C locale cannot convert makes the formatting fail.
    DebugLog::Write("Text", 3, "name %ls", L"\x4E2D");
    cases.push_back({lines_.back(),
                     "2023-11-14 22:13:20 - Log - File: Text Line: 3 Message: Exception during formatting: name %ls"});
    // A name holding control characters stays on its one line.
    DebugLog::Write("Settings", 4, "Server folder refused: %s", "a\rb\nc\x7f\x01");
    cases.push_back({lines_.back(),
                     "2023-11-14 22:13:20 - Log - File: Settings Line: 4 Message: Server folder refused: "
                     "a\\x0db\\x0ac\\x7f\\x01"});
    for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);

    std::string expectedFile;
    for (const Case& c : cases) expectedFile += c.expected + "\n";
    EXPECT_EQ(FileText(), expectedFile);
}

TEST_F(DebugLogTest, CaughtExceptionsFollowTheThreadConvention) {
    DebugLog::SetEnabled(true);
    try {
        throw std::runtime_error("socket closed");
    } catch (...) {
        DebugLog::WriteCurrentException("VRKSocket", 1925);
    }
    try {
        throw 42;
    } catch (...) {
        DebugLog::WriteCurrentException("Packet", 7712);
    }
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "2023-11-14 22:13:20 - Log - File: VRKSocket Line: 1925 Message: Exception: socket closed");
    EXPECT_EQ(lines_[1], "2023-11-14 22:13:20 - Log - File: Packet Line: 7712 Message: Exception: Unknowed");
}

// The log's file is opened as the trace log is: a link put at its name receives nothing, a FIFO
// (here with a reader, so that a plain open would not even wait) is not written, and a new file is
// the user's alone.
TEST_F(DebugLogTest, ALinkOrAFifoAtTheLogsNameGetsNothing) {
    DebugLog::SetEnabled(true);
    const std::string path = folder_ + "/" + DebugLog::kFileName;
    const std::string victim = folder_ + "/victim.txt";
    {
        std::ofstream(victim) << "mine";
        ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
        DebugLog::Write("Settings", 1, "through the link");
        std::stringstream text;
        text << std::ifstream(victim).rdbuf();
        EXPECT_EQ(text.str(), "mine");
        std::remove(path.c_str());
        std::remove(victim.c_str());
    }
    {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        DebugLog::Write("Settings", 2, "into the FIFO");
        char byte;
        EXPECT_EQ(::read(reader, &byte, 1), 0) << "a line went into the FIFO";
        ::close(reader);
        std::remove(path.c_str());
    }
    DebugLog::Write("Settings", 3, "into a file");
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(lines_.size(), 3u) << "the sink still has every line";
}

TEST_F(DebugLogTest, FormatLineUsesLocalTime) {
    setenv("TZ", "CET-1", 1);
    tzset();
    EXPECT_EQ(DebugLog::FormatLine(1700000000, "a.cpp", 9, "x"),
              "2023-11-14 23:13:20 - Log - File: a.cpp Line: 9 Message: x");
}

}  // namespace
