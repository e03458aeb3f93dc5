#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/TemporaryUserFolder.h"

namespace {

// Where the maker makes its folder: given by the test to the fresh process that runs the maker.
constexpr const char* kScratchVariable = "MORVANE_USER_FOLDER_TEST_SCRATCH";

// Makes a user folder in the scratch folder, leaves a file in it, and forks a child that ends
// first; exits 0 when the folder is still there after the child's exit, 2 when none was made,
// 3 when the child removed it.
[[noreturn]] void MakeAFolderAndOutliveAForkedChild() {
    const std::string scratch = std::getenv(kScratchVariable);
    if (!morvane_test::UseTemporaryUserFolder((scratch + "/user-XXXXXX").c_str())) ::_exit(2);
    const std::string folder = std::getenv("XDG_DATA_HOME");
    std::ofstream(folder + "/left.txt") << "x";
    const pid_t child = ::fork();
    if (child == 0) std::exit(0);  // runs the exit handlers of a child of the maker
    int childStatus = 0;
    ::waitpid(child, &childStatus, 0);
    std::exit(std::filesystem::exists(folder + "/left.txt") ? 0 : 3);
}

}  // namespace

// A test program's temporary user folder goes with the process that made it, with what its tests
// left inside; a child forked by a test, ending first, leaves it to its parent. The maker is a
// fresh process of this program (a death test of the threadsafe style starts one): exit handlers
// in a plain fork of this process, whose other tests may have left threads running, could wait
// forever on what those threads held at the fork.
TEST(TemporaryUserFolder, IsRemovedAtTheExitOfItsMakerOnly) {
    std::string scratch = "/tmp/morvane-user-folder-test-XXXXXX";
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    ::setenv(kScratchVariable, scratch.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MakeAFolderAndOutliveAForkedChild(), testing::ExitedWithCode(0), "")
        << "2: no folder made, 3: a forked child removed it";
    ::unsetenv(kScratchVariable);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(scratch, error)) << scratch << " keeps the maker's folder";
    EXPECT_FALSE(error) << error.message();
    std::filesystem::remove_all(scratch, error);
}
