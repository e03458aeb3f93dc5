#include "core/GameFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/ControlEscape.h"

namespace {

constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777u);
    return text;
}

// Opens the lock file for writing, making it (private to this user at first) when it is missing.
// An existing one is opened without O_CREAT, which a world-writable sticky folder refuses for
// another user's file even when its bits would let this user write it.
int OpenOrMakeFolderLock(const std::string& path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path.c_str(), kOpenFlags);
        if (fd >= 0 || errno != ENOENT) return fd;
        const int fresh = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0600);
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

// The access ACL (the kernel's "system.posix_acl_access" form: a version, then entries of a tag,
// the permissions and an id, little-endian, sorted by tag and id) that gives reading and writing
// to the file's owner, to the folder's owner, to the folder's group when it may write the folder,
// and to no one else.
std::vector<unsigned char> WritersAcl(const struct stat& file, const struct stat& dir) {
    constexpr uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kOther = 0x20;
    constexpr uint16_t kReadWrite = 6;
    constexpr uint32_t kNoId = UINT32_MAX;
    std::vector<unsigned char> acl;
    const auto put = [&acl](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto entry = [&put](uint16_t tag, uint16_t perm, uint32_t id) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    };
    const bool groupWrites = (dir.st_mode & S_IWGRP) != 0;
    put(2, 4);
    entry(kUserObj, kReadWrite, kNoId);
    if (dir.st_uid != file.st_uid) entry(kUser, kReadWrite, dir.st_uid);
    entry(kGroupObj, groupWrites && file.st_gid == dir.st_gid ? kReadWrite : 0, kNoId);
    if (groupWrites && file.st_gid != dir.st_gid) entry(kGroup, kReadWrite, dir.st_gid);
    entry(kMask, kReadWrite, kNoId);
    entry(kOther, 0, kNoId);
    return acl;
}

// Gives the lock file of this user the bits of the folder's writers (and the folder's group, and,
// when root made it, the folder's owner). Another user's file stays as that user left it.
//
// One owner and one group cannot always name them: when the folder's owner is not in the folder's
// group, a file of the owner's cannot take that group, and a file of a group member's shuts the
// owner out. Such a file gets an ACL naming the folder's owner or group beside its own; where the
// file system keeps no ACL, the bits stay and a refused writer is told the command that mends it.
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
    const bool ownerOutside = (dir.st_mode & S_IWUSR) && file.st_uid != dir.st_uid;
    const bool groupOutside = (dir.st_mode & S_IWGRP) && file.st_gid != dir.st_gid;
    if (!(dir.st_mode & S_IWOTH) && (ownerOutside || groupOutside)) {
        const std::vector<unsigned char> want = WritersAcl(file, dir);
        std::vector<unsigned char> have(want.size() + 1);
        const ssize_t n = ::fgetxattr(fd, "system.posix_acl_access", have.data(), have.size());
        if (n == static_cast<ssize_t>(want.size()) && std::equal(want.begin(), want.end(), have.begin())) return;
        if (::fsetxattr(fd, "system.posix_acl_access", want.data(), want.size(), 0) == 0) {
            ::fstat(fd, &file);
            return;
        }
    }
    const mode_t want = LockFileMode(dir.st_mode, dir.st_gid, file.st_gid);
    if ((file.st_mode & 07777) != want && ::fchmod(fd, want) == 0) file.st_mode = (file.st_mode & ~07777) | want;
}

// The command that gives the lock file at `path` to the folder's owner and group with the bits of
// the folder's writers: run as root, it lets every writer of the folder take the lock (a lock held
// meanwhile stays held). Empty when the folder cannot be read.
std::string MendingCommand(const std::string& folder, const std::string& path) {
    struct stat dir;
    if (::stat(folder.empty() ? "." : folder.c_str(), &dir) != 0) return "";
    const std::string mode = Octal(static_cast<unsigned>(LockFileMode(dir.st_mode, dir.st_gid, dir.st_gid)));
    const std::string word = qyx::platform::ShellWord(path);
    return "chown " + std::to_string(dir.st_uid) + ":" + std::to_string(dir.st_gid) + " " + word + " && chmod " + mode +
           " " + word;
}

// The top of the file system that holds `folder` (as far up as the same device goes), where a
// search for the lock file's other names begins.
std::string FileSystemTop(const std::string& folder) {
    char* resolved = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!resolved) return "/";
    std::string at = resolved;
    std::free(resolved);
    struct stat here;
    if (::stat(at.c_str(), &here) != 0) return "/";
    while (at != "/") {
        const size_t slash = at.find_last_of('/');
        const std::string up = slash == 0 ? "/" : at.substr(0, slash);
        struct stat above;
        if (::stat(up.c_str(), &above) != 0 || above.st_dev != here.st_dev) break;
        at = up;
    }
    return at;
}

// Why a lock file of more than one name is refused, where its other names can be found and what
// mends it: the other names may be anywhere on its file system, so they are not looked for here.
std::string MoreThanOneName(const std::string& folder, const std::string& path, const struct stat& st) {
    std::string text = "the update lock " + path + " has more than one name (" + std::to_string(st.st_nlink) +
                       " names; it may stand for another file, so it is neither locked nor changed)";
    const std::string top = FileSystemTop(folder);
    if (const char* why = qyx::platform::UnfitForCommand(path))
        return text + "; no command can find or remove them: its path " + why;
    if (const char* why = qyx::platform::UnfitForCommand(top))
        return text + "; no command can find its other names: the top of its file system " + why;
    return text + "; its other names are found by: find " + qyx::platform::ShellWord(top) + " -xdev -samefile " +
           qyx::platform::ShellWord(path) +
           "; remove the lock file while no update runs (the next run makes it anew): rm " +
           qyx::platform::ShellWord(path);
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
    const int fd = OpenOrMakeFolderLock(path);
    if (fd < 0) {
        const int saved = errno;
        if (saved == EACCES || saved == EPERM || saved == EROFS) {
            const bool folderWritable = saved != EROFS && ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(),
                                                                      W_OK | X_OK, AT_EACCESS) == 0;
            struct stat st;
            if (folderWritable && ::lstat(path.c_str(), &st) == 0) {
                error = "this user cannot open the update lock " + path + " for writing (it belongs to uid " +
                        std::to_string(st.st_uid) + ", mode " + Octal(st.st_mode) + ")";
                if (const char* why = qyx::platform::UnfitForCommand(path)) {
                    error += std::string("; no command can mend it: its path ") + why;
                } else if (const std::string command = MendingCommand(folder, path); !command.empty()) {
                    error += "; to let every user who may write the game folder take it, run as root: " + command;
                }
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
        error = MoreThanOneName(folder, path, st);
        return Result::kRefused;
    }
    // The bits follow the folder's writers before any wait: a file this run has just made, so that
    // another writer's run opens it and waits instead of being refused, and an older client's file
    // open to readers, so that no reader opens it anew while this run waits.
    FollowFolderWriters(fd, folder, st);
    bool told = false;
    for (;;) {
        const int locked = TryWriteLock(fd);
        if (locked > 0) {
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
