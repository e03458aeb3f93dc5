#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "TraceCapture.h"
#include "tests/ScopedEnvironment.h"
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
    morvane_test::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", home);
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
}

// A message holding a line break (a file name from the disk) stays one line, its control
// characters written as \xNN: it cannot forge a line of its own.
TEST(TraceLog, ControlCharactersInAMessageAreEscaped) {
    TraceCapture capture;
    TraceLog("patch:   remove Game Files/a\nb.dll%s", "\r\x1b[2J\x7f");
    TraceLog("tab\there, back\\slash and ü stay");
    auto lines = ReadLines(capture.Path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(lines[0].find("] ") + 2), "patch:   remove Game Files/a\\x0ab.dll\\x0d\\x1b[2J\\x7f");
    EXPECT_EQ(capture.Lines()[1], "tab\\x09here, back\\slash and ü stay");
}

// Whoever may write the program folder can put a link, a FIFO or a folder at the trace file's
// name: the link is never followed (the linked file stays as it was), the FIFO never waited on, and
// the lines go to the user folder instead, or nowhere; the program goes on either way.
TEST(TraceLog, ALinkOrFifoAtTheTraceFileIsNeitherFollowedNorWaitedOn) {
    const std::string home = "/tmp/morvane_trace_odd_" + std::to_string(::getpid());
    std::filesystem::create_directories(home + "/program");
    const std::string victim = home + "/victim.txt";
    { std::ofstream(victim) << "theirs\n"; }
    morvane_test::ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", home + "/data");
    SetBasePathOverride(home + "/program/");
    SetTraceSink(nullptr);
    const std::string at = home + "/program/" + kTraceFileName;
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a link", [&] { std::filesystem::create_symlink(victim, at); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(at);
        std::filesystem::remove_all(home + "/data");
        c.make();
        SetTraceLogPath("");
        TraceLog("first line");
        EXPECT_EQ(GetTraceLogPath(), home + "/data/Quillmont/" + kTraceFileName);
        // Chosen once, then refused later: the line is lost, the program goes on.
        SetTraceLogPath(at);
        TraceLog("second line");
        EXPECT_EQ(ReadLines(victim), std::vector<std::string>{"theirs"});
        EXPECT_EQ(ReadLines(home + "/data/Quillmont/" + kTraceFileName).size(), 1u);
    }
    SetBasePathOverride("");
    SetTraceLogPath("");
    std::filesystem::remove_all(home);
}
