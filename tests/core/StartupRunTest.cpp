// Runs the program itself: a copy of the executable in a fresh install folder, an empty home, SDL's
// dummy drivers, and the test trigger that asks for an exit once the loading screen is up.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestPaths.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StartupRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("morvane_run_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "install");
        fs::copy_file(fs::path(morvane_test::BinaryDir()) / "morvane", root_ / "install" / "morvane");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the copy with `args`; the exit status, or -1 after 60 s (the child is then killed).
    int Run(const std::vector<std::string>& args) {
        // The copy's environment and arguments are made here, and the copy spawned: after a plain fork
        // the child of this threaded process may call nothing that takes a lock.
        const std::map<std::string, std::string> changed = {{"HOME", (root_ / "home").string()},
                                                            {"XDG_DATA_HOME", ""},
                                                            {"DISPLAY", ""},
                                                            {"WAYLAND_DISPLAY", ""},
                                                            {"SDL_VIDEO_DRIVER", "dummy"},
                                                            {"SDL_AUDIO_DRIVER", "dummy"},
                                                            {"MORVANE_EXIT_AFTER_LOADING", "1"}};
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!changed.count(entry.substr(0, entry.find('=')))) variables.push_back(entry);
        }
        for (const auto& [name, value] : changed)
            if (!value.empty()) variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string exe = (root_ / "install" / "morvane").string();
        std::vector<std::string> words = args;
        std::vector<char*> argv{exe.data()};
        for (std::string& a : words) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }

    std::string Trace() { return ReadFile(root_ / "install" / "QYX_SDL3_trace.txt"); }
    fs::path UserFolder() { return root_ / "home" / ".local" / "share" / "Quillmont"; }

    fs::path root_;
};

TEST_F(StartupRunTest, StartsToTheLoadingScreenAndExitsThroughTheExitRequest) {
    const int status = Run({});
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string trace = Trace();
    const std::string module = "] module: " + (root_ / "install" / "morvane").string() + "\n";
    const size_t start = trace.find("] ---- WinMain start, command line 0 chars\n");
    const size_t build = trace.find("] build: image ");
    const size_t mod = trace.find(module);
    ASSERT_NE(start, std::string::npos) << trace;
    ASSERT_NE(build, std::string::npos) << trace;
    ASSERT_NE(mod, std::string::npos) << trace;
    EXPECT_LT(start, build);
    EXPECT_LT(build, mod);
    for (const char* line : {"] crash handler installed\n", "] window: \"Morvane - 64bits\" created\n",
                             "] loader: loading screen shown (back-loading-1)\n", "] loader: resources loaded",
                             "] ---- WinMain end, exit code 0\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;

    for (const char* sub : {"Logs", "SaveGame", "Screenshot"}) EXPECT_TRUE(fs::is_directory(UserFolder() / sub)) << sub;
    EXPECT_TRUE(fs::is_regular_file(UserFolder() / "qyx.ini"));
}

TEST_F(StartupRunTest, AMalformedHandoffRunsTheBuiltInLauncherWithoutEchoingIt) {
    const std::string secret = "AAAAAAhunter2-password";
    const int status = Run({secret});
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("] ---- WinMain start, command line 22 chars\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("] launcher hand-off refused ("), std::string::npos) << trace;
    EXPECT_EQ(trace.find("hunter2"), std::string::npos) << trace;
}

TEST_F(StartupRunTest, TheAdministratorCopyRunsOneUpdateAndExitsWithItsCode) {
    // This build carries no patch key: the run is "not configured", whose exit code is 1.
    const int status = Run({"--qyx-apply-patch", "\"Main Server\""});
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string trace = Trace();
    const size_t started = trace.find("] patch: administrator copy started for server folder 'Main Server'\n");
    const size_t run = trace.find("] patch: not configured (no public key in this build)\n");
    const size_t finished = trace.find("] administrator update finished, exit code 1\n");
    ASSERT_NE(started, std::string::npos) << trace;
    ASSERT_NE(run, std::string::npos) << trace;
    ASSERT_NE(finished, std::string::npos) << trace;
    EXPECT_LT(started, run);
    EXPECT_LT(run, finished);
    EXPECT_EQ(trace.find("crash handler installed"), std::string::npos);
    EXPECT_EQ(trace.find("] window: "), std::string::npos);
}

// The switch with a name its reader refuses (a path, or a name with ':' that the game takes) ends
// the process at once: it never becomes a second whole client that its starter would wait for.
TEST_F(StartupRunTest, ASwitchWithANameTheCopyRefusesEndsWithoutAWindow) {
    for (const char* name : {"\"Server Files/main\"", "\"Realm: West\""}) {
        SCOPED_TRACE(name);
        const int status = Run({"--qyx-apply-patch", name});
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string trace = Trace();
        EXPECT_NE(trace.find("] administrator update refused: the server folder name holds \\, /, : or \"\n"),
                  std::string::npos)
            << trace;
        EXPECT_EQ(trace.find("administrator copy started"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("] window: "), std::string::npos) << trace;
        EXPECT_EQ(trace.find("launcher hand-off"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("West"), std::string::npos) << "the refused name is not echoed: " << trace;
    }
}

}  // namespace
