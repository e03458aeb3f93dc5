#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "TraceCapture.h"
#include "platform/TraceLog.h"

using namespace qyx::platform;

namespace {
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(TraceLog, WritesOneFormattedLinePerCall) {
    TraceCapture capture;
    TraceLog("hello %d %s", 42, "world");
    TraceLog("second");
    auto lines = ReadLines(capture.Path());
    ASSERT_EQ(lines.size(), 2u);
    std::regex shape(R"( {0,9}\d{1,20} ms \[thread \d+\] hello 42 world)");
    EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];
    EXPECT_NE(lines[1].find("] second"), std::string::npos);
    // The tick field is right-aligned in ten columns.
    EXPECT_EQ(lines[0].find(" ms ["), 10u);
}

TEST(TraceLog, LongMessageIsCutAt1023Bytes) {
    TraceCapture capture;
    const std::string longText(5000, 'x');
    TraceLog("%s", longText.c_str());
    TraceLog("%sEND", std::string(1022, 'y').c_str());
    auto lines = ReadLines(capture.Path());
    ASSERT_EQ(lines.size(), 2u);
    const size_t start = lines[0].find("] ") + 2;
    EXPECT_EQ(lines[0].size() - start, 1023u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "yE");
    EXPECT_EQ(capture.Lines()[0].size(), 1023u);
}

TEST(TraceLog, SdlLogOutputArrivesWithCategoryAndPriority) {
    TraceCapture capture;
    SdlLogToTrace(nullptr, 3, SDL_LOG_PRIORITY_ERROR, "broken");
    SdlLogToTrace(nullptr, 0, SDL_LOG_PRIORITY_INFO, nullptr);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0], "SDL[3/" + std::to_string(SDL_LOG_PRIORITY_ERROR) + "] broken");
    EXPECT_EQ(capture.Lines()[1], "SDL[0/" + std::to_string(SDL_LOG_PRIORITY_INFO) + "] ");
}

TEST(TraceLog, LinesFromManyThreadsStayWhole) {
    TraceCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) TraceLog("thread %d line %d %s", t, i, std::string(200, 'a' + t).c_str());
        });
    for (auto& th : threads) th.join();
    auto lines = ReadLines(capture.Path());
    ASSERT_EQ(lines.size(), 200u);
    std::regex shape(R"( *\d+ ms \[thread \d+\] thread (\d) line \d+ ([a-d]{200}))");
    for (const auto& l : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, shape)) << l;
        EXPECT_EQ(m[2].str(), std::string(200, 'a' + (m[1].str()[0] - '0')));
    }
}

TEST(TraceLog, FallsBackToTheUserFolderWhenTheProgramFolderIsNotWritable) {
    const std::string home = "/tmp/morvane_trace_home_" + std::to_string(::getpid());
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    SetBasePathOverride("/nonexistent/program/folder/");
    SetTraceSink(nullptr);
    SetTraceLogPath("");
    TraceLog("fallback line");
    const std::string chosen = GetTraceLogPath();
    EXPECT_EQ(chosen, home + "/Quillmont/" + kTraceFileName);
    auto lines = ReadLines(chosen);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("fallback line"), std::string::npos);

    // A writable program folder is the first choice.
    SetBasePathOverride(home + "/");
    SetTraceLogPath("");
    TraceLog("program folder line");
    EXPECT_EQ(GetTraceLogPath(), home + "/" + kTraceFileName);

    SetBasePathOverride("");
    SetTraceLogPath("");
    std::filesystem::remove_all(home);
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
