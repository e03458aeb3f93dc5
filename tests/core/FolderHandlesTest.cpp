// Removing a folder tree through open folder descriptors.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/FolderHandles.h"
#include "tests/core/SettingsFixtures.h"

namespace fs = std::filesystem;

namespace {

// The folder `name` of the open folder `parent` removed whole, as the copy removes a leftover: while
// it is the folder found there now.
bool RemoveTreeFound(int parent, const std::string& name,
                     std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           RemoveFolderTreeAt(parent, name, st, deadline);
}

// What another local user may leave in a scratch folder: links to the player's files and folders
// (and a dangling one), a FIFO, nested at every level. The tree goes, each link as itself; what the
// links point at survives untouched.
TEST(FolderHandles, RemovingATreeRemovesItsLinksAndOddEntriesWithoutFollowingThem) {
    ScratchFolder dir;
    const std::string outside = dir.Sub("player");
    WriteText(outside + "/secret", "the player's secret");
    WriteText(outside + "/inner/kept", "kept");
    const std::string tree = dir.Sub("files/test_Vega.partial");
    WriteText(tree + "/a.dat", "A");
    WriteText(tree + "/sub/b.dat", "B");
    ASSERT_EQ(::symlink((outside + "/secret").c_str(), (tree + "/to-file").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (tree + "/sub/deeper-to-folder").c_str()), 0);
    ASSERT_EQ(::symlink((tree + "/nowhere").c_str(), (tree + "/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((tree + "/sub/pipe").c_str(), 0600), 0);

    const int files = ::open(dir.Sub("files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(files, 0);
    EXPECT_TRUE(RemoveTreeFound(files, "test_Vega.partial"));
    ::close(files);
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree, ec))) << "the leftover folder is gone";
    EXPECT_EQ(ReadText(outside + "/secret"), "the player's secret");
    EXPECT_EQ(ReadText(outside + "/inner/kept"), "kept");
}

// Builds below the open folder `at` a folder `name` holding `width` empty folders, a file and a
// link to `outside`, and, `depth` times over, one folder that holds the same again: a branch far
// deeper than a path may be long, reached only through open folders.
void BuildTree(int at, const std::string& name, int depth, int width, const std::string& outside) {
    int folder = -1;
    std::string next = name;
    for (int level = 0; level <= depth; ++level) {
        ASSERT_EQ(::mkdirat(at, next.c_str(), 0755), 0) << level;
        folder = OpenFolderAt(at, next);
        ASSERT_GE(folder, 0) << level;
        if (at >= 0 && level > 0) ::close(at);
        for (int i = 0; i < width; ++i) ASSERT_EQ(::mkdirat(folder, ("w" + std::to_string(i)).c_str(), 0755), 0);
        const int file = ::openat(folder, "left.dat", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ::close(file);
        ASSERT_EQ(::symlinkat(outside.c_str(), folder, "to-player"), 0);
        at = folder;
        next = "d";
    }
    ::close(folder);
}

// A leftover of any shape goes whole in one walk, with a bounded number of folders open at a time:
// far more levels deep than folders stay open, thousands of folders wide, or both (the time such
// trees take is measured in bench/core/FolderHandlesBench.cpp). A link at every level is removed
// itself; what it points at stays.
TEST(FolderHandles, DeepAndWideTreesGoWhole) {
    struct Case {
        const char* name;
        int depth;
        int width;
    };
    const Case cases[] = {
        {"1,000 levels", 1000, 0},
        {"1,000 siblings", 0, 1000},
        {"20 levels of 20 siblings", 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string outside = dir.Sub("player");
        WriteText(outside + "/secret", "the player's secret");
        WriteText(dir.Sub("files/.keep"), "");
        const int files = ::open(dir.Sub("files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(files, 0);
        BuildTree(files, "test_Vega.partial", c.depth, c.width, outside);
        EXPECT_TRUE(
            RemoveTreeFound(files, "test_Vega.partial", std::chrono::steady_clock::now() + std::chrono::minutes(5)));
        struct stat st;
        EXPECT_NE(::fstatat(files, "test_Vega.partial", &st, AT_SYMLINK_NOFOLLOW), 0) << "the leftover is gone";
        ::close(files);
        EXPECT_EQ(ReadText(outside + "/secret"), "the player's secret");
        EXPECT_TRUE(fs::exists(dir.Sub("files/.keep")));
    }
}

// At its deadline the removal stops and says it failed, leaving the rest; a later one with time
// left takes the rest.
TEST(FolderHandles, TheRemovalStopsAtItsDeadline) {
    ScratchFolder dir;
    WriteText(dir.Sub("files/.keep"), "");
    const int files = ::open(dir.Sub("files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(files, 0);
    BuildTree(files, "test_Vega.partial", 5, 10, dir.Sub("player"));
    EXPECT_FALSE(RemoveTreeFound(files, "test_Vega.partial", std::chrono::steady_clock::now()));
    struct stat st;
    EXPECT_EQ(::fstatat(files, "test_Vega.partial", &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_TRUE(RemoveTreeFound(files, "test_Vega.partial"));
    EXPECT_NE(::fstatat(files, "test_Vega.partial", &st, AT_SYMLINK_NOFOLLOW), 0);
    ::close(files);
}

// A folder removed by its identity goes only while its name holds that folder: another folder put
// at the name meanwhile (the player's own, renamed there by someone who may write the folder above)
// keeps everything it holds, and the removal says it failed.
TEST(FolderHandles, ATreeRemovedByItsIdentityLeavesAnotherFolderAtItsName) {
    ScratchFolder dir;
    const std::string checked = dir.Sub("files/test_main.partial");
    WriteText(checked + "/copied.dat", "copied");
    struct stat identity {};
    ASSERT_EQ(::stat(checked.c_str(), &identity), 0);
    const int files = ::open(dir.Sub("files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(files, 0);

    fs::rename(checked, dir.Sub("files/elsewhere"));
    WriteText(dir.Sub("files/main/maps/own.dat"), "the player's map");
    fs::rename(dir.Sub("files/main"), checked);
    EXPECT_FALSE(
        RemoveFolderTreeAt(files, "test_main.partial", identity, std::chrono::steady_clock::time_point::max()));
    EXPECT_EQ(ReadText(checked + "/maps/own.dat"), "the player's map");

    fs::rename(checked, dir.Sub("files/main"));
    fs::rename(dir.Sub("files/elsewhere"), checked);
    EXPECT_TRUE(RemoveFolderTreeAt(files, "test_main.partial", identity, std::chrono::steady_clock::time_point::max()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(checked)));
    EXPECT_EQ(ReadText(dir.Sub("files/main/maps/own.dat")), "the player's map");
    ::close(files);
}

}  // namespace
