// The game folder's update lock: who can hold it, and what stands in for it.
#include "core/GameFolderLock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>

#include "tests/OtherUser.h"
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
        EXPECT_EQ(error.rfind("the update lock " + path + " " + c.says, 0), 0u) << error;
        EXPECT_FALSE(lock.Held());
        struct stat st;
        ASSERT_EQ(::stat(elsewhere.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(ReadText(elsewhere), "the player's");
    }
}

// The other user's works: open the lock file arguments[0] and hold a read lock on it until the
// test lets go ("holds", "opened" without the lock, "refused"); take the game folder arguments[0]'s
// lock at once ("no access: " or "other: " and the refusal).
std::string OpenAndReadLock(const std::vector<std::string>& arguments) {
    const int fd = ::open(arguments.at(0).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // kept until Finish
    if (fd < 0) return "refused";
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0 ? "holds" : "opened";
}
const bool kOpenAndReadLockRegistered = test_users::RegisterWork("open and read-lock", OpenAndReadLock);
std::string TakeTheLock(const std::vector<std::string>& arguments) {
    GameFolderLock lock;
    std::string error;
    const GameFolderLock::Result result = lock.Take(arguments.at(0), Clock::now(), {}, error);
    return std::string(result == GameFolderLock::Result::kNoAccess ? "no access: " : "other: ") + error;
}
const bool kTakeTheLockRegistered = test_users::RegisterWork("take the lock", TakeTheLock);

// A neighbour who opened an older client's lock file while it was readable by everyone, and holds a
// read lock on it, keeps this run waiting; the run still narrows the file before it waits, so no
// reader opens it anew, and once that reader lets go the next run takes it.
TEST(GameFolderLock, AnOlderClientsOpenFileIsNarrowedBeforeTheWait) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    ScratchFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string path = GameFolderLockPath(dir.Path());
    WriteText(path, "");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    test_users::OtherUser reader;
    ASSERT_EQ(reader.Run(test_users::kNeighbour, "open and read-lock", {path}), "holds");

    GameFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Take(dir.Path(), Clock::now() + std::chrono::milliseconds(200), {}, error),
              GameFolderLock::Result::kBusy);
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    test_users::OtherUser latecomer;
    EXPECT_EQ(latecomer.Run(test_users::kThird, "open and read-lock", {path}), "refused");
    latecomer.Finish();

    reader.Finish();
    EXPECT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
}

// A second name of the lock file made in a folder outside the game folder: the refusal says how
// many names the file has, the command that finds the others and the one that mends it; that
// command, run while no update runs, lets the next run take a new lock, the other name's file
// untouched.
TEST(GameFolderLock, ALockFileLinkedFromOutsideSaysWhereAndWhatToDo) {
    ScratchFolder dir, outside;
    const std::string path = GameFolderLockPath(dir.Path());
    {
        GameFolderLock first;
        std::string error;
        ASSERT_EQ(first.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
    }
    const std::string other = outside.Sub("kept");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    struct stat before;
    ASSERT_EQ(::stat(other.c_str(), &before), 0);

    GameFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kRefused);
    // The top of the file system that holds the folder: as far up as the device is the same.
    std::filesystem::path top = std::filesystem::canonical(dir.Path());
    struct stat at;
    ASSERT_EQ(::stat(top.c_str(), &at), 0);
    for (struct stat up;
         top != top.root_path() && ::stat(top.parent_path().c_str(), &up) == 0 && up.st_dev == at.st_dev;)
        top = top.parent_path();
    EXPECT_EQ(error, "the update lock " + path +
                         " has more than one name (2 names; it may stand for another file, so it is neither locked "
                         "nor changed); its other names are found by: find '" +
                         top.string() + "' -xdev -samefile '" + path +
                         "'; remove the lock file while no update runs (the next run makes it anew): rm '" + path +
                         "'");
    const size_t rm = error.rfind("rm '");
    ASSERT_NE(rm, std::string::npos);
    ASSERT_EQ(std::system(error.substr(rm).c_str()), 0);
    EXPECT_EQ(lock.Take(dir.Path(), Clock::now(), {}, error), GameFolderLock::Result::kTaken) << error;
    struct stat after;
    ASSERT_EQ(::stat(other.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

// A game folder whose name the game's code page cannot show ("Игры Дмитрия"): the refusals say what
// is wrong but give no command, since the texts that show them (the status, the boxes) would name
// another path. A lock file of a third user's that the player cannot open, and one of two names.
TEST(GameFolderLock, AFolderNameOutsideTheCodePageGetsNoCommand) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    ScratchFolder scratch;
    ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
    const std::string folder =
        scratch.Sub("\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B \xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD1\x8F");
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = GameFolderLockPath(folder);
    WriteText(path, "");
    ASSERT_EQ(::chown(path.c_str(), test_users::kThird, test_users::kThird), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    test_users::OtherUser player;
    const std::string refused = player.Run(test_users::kNeighbour, "take the lock", {folder});
    player.Finish();
    EXPECT_EQ(refused.rfind("no access: this user cannot open the update lock " + path, 0), 0u) << refused;
    EXPECT_EQ(refused.find("chown"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("chmod"), std::string::npos) << refused;
    EXPECT_NE(refused.find("holds a character the game's texts cannot show"), std::string::npos) << refused;

    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(::link(path.c_str(), scratch.Sub("kept").c_str()), 0);
    GameFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Take(folder, Clock::now(), {}, error), GameFolderLock::Result::kRefused);
    EXPECT_EQ(error.rfind("the update lock " + path + " has more than one name", 0), 0u) << error;
    EXPECT_EQ(error.find("-samefile"), std::string::npos) << error;
    EXPECT_EQ(error.find("rm "), std::string::npos) << error;
    EXPECT_NE(error.find("holds a character the game's texts cannot show"), std::string::npos) << error;
}

}  // namespace
