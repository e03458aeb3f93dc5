// The game folder's update lock: who can hold it, and what stands in for it.
#include "core/GameFolderLock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <string>

#include "tests/core/SettingsFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

class UmaskFor {
public:
    explicit UmaskFor(mode_t mask) : before_(::umask(mask)) {}
    ~UmaskFor() { ::umask(before_); }

private:
    mode_t before_;
};

// Whatever this user's creation mask, the lock file's bits give reading and writing to exactly the
// folder's writers: a user who may only read the folder cannot open the file for reading either,
// so cannot hold a read lock against the update.
TEST(GameFolderLock, TheLockFileIsOpenToExactlyTheFoldersWriters) {
    struct Case {
        mode_t folder;
        mode_t lock;
    };
    const Case cases[] = {
        {0755, 0600},                // the owner alone writes: readers stay out
        {0700, 0600}, {0775, 0660},  // the folder's group writes (the file takes the folder's group)
        {0757, 0666},                // everyone writes
        {0777, 0666},
    };
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << std::oct << "mask " << mask << ", folder " << c.folder);
            ScratchFolder dir;
            ASSERT_EQ(::chmod(dir.Path().c_str(), c.folder), 0);
            UmaskFor umask(mask);
            GameFolderLock lock;
            std::string error;
            ASSERT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
            struct stat st;
            ASSERT_EQ(::lstat(GameFolderLockPath(dir.Path()).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.lock);
            ::chmod(dir.Path().c_str(), 0700);
        }
    }
    // Root's run in another user's folder makes the file that user's, as if that user had made it.
    if (::geteuid() == 0) {
        ScratchFolder theirs;
        constexpr uid_t kOwner = 65534;
        ASSERT_EQ(::chown(theirs.Path().c_str(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(theirs.Path().c_str(), 0755), 0);
        GameFolderLock lock;
        std::string error;
        ASSERT_EQ(lock.Take(theirs.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
        struct stat st;
        ASSERT_EQ(::lstat(GameFolderLockPath(theirs.Path()).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kOwner);
        EXPECT_EQ(st.st_gid, kOwner);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    // A lock file an older client made readable by everyone is narrowed by its owner's next run.
    ScratchFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string path = GameFolderLockPath(dir.Path());
    WriteText(path, "");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    GameFolderLock lock;
    std::string error;
    ASSERT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Two runs of one process keep each other out as two processes do; the second waits as long as it
// was told, says once that it waits, and takes the lock once the first lets go.
TEST(GameFolderLock, ASecondRunWaitsItsTimeThenGivesUp) {
    ScratchFolder dir;
    GameFolderLock first, second;
    std::string error;
    ASSERT_EQ(first.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
    int waits = 0;
    EXPECT_EQ(second.Take(
                  dir.Path(), Clock::now() + std::chrono::milliseconds(150), [&] { ++waits; }, error),
              GameFolderLock::Result::kBusy);
    EXPECT_EQ(error, "another update of this game folder is still running");
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
}

// Something other than a regular file of one name at the lock's name is refused, and nothing is
// done to it or through it: a link is not followed, a FIFO not waited on, a second name of another
// file neither locked nor changed.
TEST(GameFolderLock, AnythingButARegularFileOfOneNameIsRefused) {
    struct Case {
        const char* name;
        const char* says;
        std::function<void(const std::string& path, const std::string& elsewhere)> plant;
    };
    const Case cases[] = {
        {"a link", "is a symbolic link",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
         }},
        {"a dangling link", "is a symbolic link",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::symlink((elsewhere + ".none").c_str(), path.c_str()), 0);
         }},
        {"a FIFO", "is not a regular file",
         [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
        {"a folder", "is a folder",
         [](const std::string& path, const std::string&) { ASSERT_EQ(::mkdir(path.c_str(), 0777), 0); }},
        {"a second name", "has more than one name",
         [](const std::string& path, const std::string& elsewhere) {
             ASSERT_EQ(::link(elsewhere.c_str(), path.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string elsewhere = dir.Sub("player-file");
        WriteText(elsewhere, "the player's");
        ASSERT_EQ(::chmod(elsewhere.c_str(), 0640), 0);
        const std::string path = GameFolderLockPath(dir.Path());
        c.plant(path, elsewhere);
        GameFolderLock lock;
        std::string error;
        EXPECT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kRefused);
        EXPECT_EQ(error, "the update lock " + path + " " + c.says);
        EXPECT_FALSE(lock.Held());
        struct stat st;
        ASSERT_EQ(::stat(elsewhere.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(ReadText(elsewhere), "the player's");
    }
}

}  // namespace
