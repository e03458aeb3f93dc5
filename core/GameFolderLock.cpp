#include "core/GameFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

std::string GameFolderLockPath(const std::string& folder) {
    if (folder.empty()) return kGameFolderLockName;
    return folder + (folder.back() == '/' ? "" : "/") + kGameFolderLockName;
}

GameFolderLock::~GameFolderLock() { Release(); }

void GameFolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
    fd_ = -1;
}

GameFolderLock::Result GameFolderLock::Take(const std::string& folder, std::chrono::steady_clock::time_point until,
                                            const std::function<void()>& onWait, std::string& error) {
    Release();
    const std::string path = GameFolderLockPath(folder);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int saved = errno;
        if (saved == EACCES || saved == EPERM || saved == EROFS) {
            error = "no permission to make the update lock " + path;
            return Result::kNoLock;
        }
        error = saved == ELOOP    ? "the update lock " + path + " is a symbolic link"
                : saved == EISDIR ? "the update lock " + path + " is a folder"
                                  : "cannot open the update lock " + path;
        return Result::kRefused;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the update lock " + path + " is not a regular file";
        return Result::kRefused;
    }
    // Every user of the folder must be able to open it, whatever this user's creation mask.
    if (st.st_uid == ::geteuid() && (st.st_mode & 0444) != 0444) ::fchmod(fd, (st.st_mode | 0444) & 0777);
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return Result::kTaken;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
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
