#include "core/GameFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace {

constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Opens the lock file for writing, making it (private to this user at first) when it is missing;
// `made` tells which. An existing one is opened without O_CREAT, which a world-writable sticky folder refuses for
// another user's file even when its bits would let this user write it.
int OpenOrMakeFolderLock(const std::string& path, bool& made) {
    made = false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int fresh = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
        made = fresh >= 0;
        if (fresh >= 0 || errno != EEXIST) return fresh;
        // Another run made it meanwhile (or something else stands there now): open that.
    }
    errno = EAGAIN;
    return -1;
}

// The bits of a lock file of the group `fileGroup` in a folder of mode `folderMode` and group
// `folderGroup`: reading and writing for exactly the folder's writers.
mode_t LockFileMode(mode_t folderMode, gid_t folderGroup, gid_t fileGroup) {
    if (folderMode & S_IWOTH) return 0666;
    if ((folderMode & S_IWGRP) && folderGroup == fileGroup) return 0660;
    return 0600;
}

// Gives the lock file this user made the bits of the folder's writers (and the folder's group, and,
// when root made it, the folder's owner). Another user's file stays as that user left it.
void FollowFolderWriters(int fd, const std::string& folder, struct stat& file) {
    struct stat dir;
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return;
    if (file.st_uid != ::geteuid()) return;
    if (file.st_uid != dir.st_uid || file.st_gid != dir.st_gid) {
        // Root hands it to the folder's owner; its owner may give it the folder's group.
        const bool given =
            ::fchown(fd, dir.st_uid, dir.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), dir.st_gid) == 0;
        if (given && ::fstat(fd, &file) != 0) return;
    }
    const mode_t want = LockFileMode(dir.st_mode, dir.st_gid, file.st_gid);
    if ((file.st_mode & 07777) != want && ::fchmod(fd, want) == 0) file.st_mode = (file.st_mode & ~07777) | want;
}

// Tries the write lock once: 1 taken, 0 held by another run, -1 failed (errno set).
int TryWriteLock(int fd) {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    // An open file description's lock: two runs of one process keep each other out too.
    int rc = ::fcntl(fd, F_OFD_SETLK, &range);
    if (rc != 0 && errno == EINVAL) rc = ::fcntl(fd, F_SETLK, &range);
    if (rc == 0) return 1;
    return errno == EACCES || errno == EAGAIN || errno == EINTR ? 0 : -1;
}

}  // namespace

std::string GameFolderLockPath(const std::string& folder) {
    if (folder.empty()) return kGameFolderLockName;
    return folder + (folder.back() == '/' ? "" : "/") + kGameFolderLockName;
}

GameFolderLock::~GameFolderLock() { Release(); }

void GameFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing its description releases the lock
    fd_ = -1;
}

GameFolderLock::Result GameFolderLock::Take(const std::string& folder, std::chrono::steady_clock::time_point until,
                                            const std::function<void()>& onWait, std::string& error) {
    Release();
    const std::string path = GameFolderLockPath(folder);
    bool made = false;
    const int fd = OpenOrMakeFolderLock(path, made);
    if (fd < 0) {
        const int saved = errno;
        if (saved == EACCES || saved == EPERM || saved == EROFS) {
            const bool folderWritable = saved != EROFS && ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(),
                                                                      W_OK | X_OK, AT_EACCESS) == 0;
            struct stat st;
            if (folderWritable && ::lstat(path.c_str(), &st) == 0) {
                error = "this user cannot open the update lock " + path + " for writing (it belongs to uid " +
                        std::to_string(st.st_uid) + ", mode " + Octal(st.st_mode) + ")";
                return Result::kNoAccess;
            }
            error = "no permission to make the update lock " + path;
            return folderWritable ? Result::kNoAccess : Result::kNoLock;
        }
        error = saved == ELOOP    ? "the update lock " + path + " is a symbolic link"
                : saved == EISDIR ? "the update lock " + path + " is a folder"
                : saved == ENXIO  ? "the update lock " + path + " is not a regular file"
                                  : "cannot open the update lock " + path;
        return Result::kRefused;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the update lock " + path + " is not a regular file";
        return Result::kRefused;
    }
    if (st.st_nlink != 1) {
        // Another name of some other file, put here to have it locked, or changed, in its stead.
        ::close(fd);
        error = "the update lock " + path + " has more than one name";
        return Result::kRefused;
    }
    // A file this run has just made is open to no one else yet: its bits follow the folder's
    // writers at once, so that another writer's run opens it and waits instead of being refused.
    if (made) FollowFolderWriters(fd, folder, st);
    bool told = false;
    for (;;) {
        const int locked = TryWriteLock(fd);
        if (locked > 0) {
            FollowFolderWriters(fd, folder, st);  // changed only by the run that holds it
            fd_ = fd;
            return Result::kTaken;
        }
        if (locked < 0) {
            ::close(fd);
            error = "cannot lock " + path;
            return Result::kRefused;
        }
        if (!told && onWait) onWait();
        told = true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::close(fd);
            error = "another update of this game folder is still running";
            return Result::kBusy;
        }
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(100)));
    }
}
