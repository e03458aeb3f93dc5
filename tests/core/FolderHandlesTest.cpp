// Removing a folder tree through open folder descriptors.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/FolderHandles.h"
#include "tests/core/SettingsFixtures.h"

namespace fs = std::filesystem;

namespace {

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
    EXPECT_TRUE(RemoveTreeAt(files, "test_Vega.partial"));
    ::close(files);
    std::error_code ec;
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree, ec))) << "the leftover folder is gone";
    EXPECT_EQ(ReadText(outside + "/secret"), "the player's secret");
    EXPECT_EQ(ReadText(outside + "/inner/kept"), "kept");
}

}  // namespace
