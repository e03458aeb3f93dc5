#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/TemporaryUserFolder.h"

// A test program's temporary user folder goes with the process that made it, with what its tests
// left inside; a child forked by a test, ending first, leaves it to its parent.
TEST(TemporaryUserFolder, IsRemovedAtTheExitOfItsMakerOnly) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t maker = ::fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        ::close(pipeEnds[0]);
        if (!morvane_test::UseTemporaryUserFolder("/tmp/morvane-user-folder-test-XXXXXX")) ::_exit(2);
        const std::string folder = std::getenv("XDG_DATA_HOME");
        std::ofstream(folder + "/left.txt") << "x";
        const pid_t child = ::fork();
        if (child == 0) std::exit(0);  // runs the exit handlers of a child of the maker
        int childStatus = 0;
        ::waitpid(child, &childStatus, 0);
        const bool keptForTheMaker = std::filesystem::exists(folder + "/left.txt");
        (void)!::write(pipeEnds[1], folder.data(), folder.size());
        ::close(pipeEnds[1]);
        std::exit(keptForTheMaker ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    char buffer[256] = {};
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(maker, &status, 0), maker);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no folder made, 3: a forked child removed it";
    ASSERT_GT(got, 0);
    const std::string folder(buffer, static_cast<size_t>(got));
    EXPECT_EQ(folder.rfind("/tmp/morvane-user-folder-test-", 0), 0u) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}
