#include "core/FolderHandles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

using StopAsk = std::function<bool()>;

bool Stopped(const StopAsk& stop) { return stop && stop(); }

// Whether the entry `e` of the open folder `fd` is a regular file or a folder (anything else, a
// link among them, is neither); false for "." and "..".
bool FileOrFolder(int fd, const struct dirent* e, bool& isFolder) {
    const char* name = e->d_name;
    if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
    }
    isFolder = type == DT_DIR;
    return type == DT_DIR || type == DT_REG;
}

// Walks the folder open as `dir` (which the caller closes) as it reads it, until `stop` answers
// true: each entry is visited in the order the system hands it out, and no listing is kept.
void StreamDir(DIR* dir, const std::string& prefix, int levels, const OpenFolderVisit& visit, const StopAsk& stop) {
    const int fd = ::dirfd(dir);
    while (struct dirent* e = ::readdir(dir)) {
        if (Stopped(stop)) return;
        bool isFolder = false;
        if (!FileOrFolder(fd, e, isFolder)) continue;
        const std::string name = e->d_name;
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        if (isFolder && levels > 0) {
            const int child = OpenFolderAt(fd, name);
            if (child >= 0) {
                if (DIR* sub = ::fdopendir(child)) {
                    StreamDir(sub, relative, levels - 1, visit, stop);
                    ::closedir(sub);
                } else {
                    ::close(child);
                }
            }
        }
        if (Stopped(stop)) return;  // a folder whose walk was cut short is not visited
        visit(fd, name, relative, isFolder);
    }
}

// How many folders of the branch being removed stay open at a time; one further up is opened
// again through the ".." of the folder below it, checked to be the same folder.
constexpr size_t kMaxOpenFolders = 32;
// How often folders are read again because something was put in them while they were emptied.
constexpr int kMaxRereads = 1000;

// A folder of the branch being removed: its listing (null while closed), what it is and its name in
// the folder above.
struct Level {
    DIR* dir;
    dev_t dev;
    ino_t ino;
    std::string name;
};

// Empties and removes one folder in a single walk, the deepest entries first: each folder is read
// once (again only when something was put in it meanwhile), each entry that is not a folder goes
// itself (a file, a symbolic link, a FIFO, a socket: never followed), and each folder goes once it
// is empty.
class TreeRemoval {
public:
    explicit TreeRemoval(std::chrono::steady_clock::time_point deadline, const struct stat* expected = nullptr)
        : deadline_(deadline), expected_(expected) {}
    ~TreeRemoval() {
        for (Level& level : levels_)
            if (level.dir) ::closedir(level.dir);
    }
    TreeRemoval(const TreeRemoval&) = delete;
    TreeRemoval& operator=(const TreeRemoval&) = delete;

    // Removes the folder `name` of the open folder `parent`. False when something could not be
    // removed, or at the deadline.
    bool Remove(int parent, const std::string& name) {
        parent_ = parent;
        if (!Enter(parent, name)) return errno == ENOENT;
        while (!levels_.empty()) {
            if (std::chrono::steady_clock::now() >= deadline_) return false;
            Level& level = levels_.back();
            errno = 0;
            struct dirent* e = ::readdir(level.dir);
            if (!e) {
                if (errno != 0 || !RemoveLast()) return false;
                continue;
            }
            const std::string entry = e->d_name;
            if (entry == "." || entry == "..") continue;
            const int fd = ::dirfd(level.dir);
            if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) {
                if (::unlinkat(fd, e->d_name, 0) == 0 || errno == ENOENT) continue;
                if (errno != EISDIR && errno != EPERM) return false;  // a folder there by now
            }
            if (Enter(fd, entry) || errno == ENOENT) continue;
            if (errno != ENOTDIR && errno != ELOOP) return false;
            // Not a folder (any more): the entry itself goes, never followed.
            if (::unlinkat(fd, entry.c_str(), 0) != 0 && errno != ENOENT) return false;
        }
        return true;
    }

private:
    // Opens the folder `name` of the open folder `at` (never through a link) and goes into it.
    bool Enter(int at, const std::string& name) {
        const int fd = OpenFolderAt(at, name);
        if (fd < 0) return false;
        struct stat st;
        // The folder removed must be the one the caller named by its identity (checked on the
        // descriptor it goes through, not on a name looked up before).
        if (levels_.empty() && expected_ && ::fstat(fd, &st) == 0 &&
            (st.st_dev != expected_->st_dev || st.st_ino != expected_->st_ino)) {
            ::close(fd);
            errno = ESTALE;
            return false;
        }
        DIR* dir = ::fstat(fd, &st) == 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            ::close(fd);
            errno = EIO;
            return false;
        }
        levels_.push_back({dir, st.st_dev, st.st_ino, name});
        if (levels_.size() > kMaxOpenFolders) {
            Level& far = levels_[levels_.size() - 1 - kMaxOpenFolders];
            ::closedir(far.dir);
            far.dir = nullptr;
        }
        return true;
    }

    // Removes the folder gone through last, now empty, from the folder above it (opened again when
    // it was closed). One that is not empty (something was put in meanwhile) is read again.
    bool RemoveLast() {
        Level& last = levels_.back();
        int above = parent_;
        if (levels_.size() > 1) {
            Level& up = levels_[levels_.size() - 2];
            if (!up.dir && !Reopen(::dirfd(last.dir), up)) return false;
            above = ::dirfd(up.dir);
        }
        if (::unlinkat(above, last.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            ::closedir(last.dir);
            levels_.pop_back();
            return true;
        }
        if ((errno != ENOTEMPTY && errno != EEXIST) || ++rereads_ > kMaxRereads) return false;
        ::rewinddir(last.dir);
        return true;
    }

    // Opens the folder above the open folder `below` as `level`: it must still be that folder.
    static bool Reopen(int below, Level& level) {
        const int fd = ::openat(below, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != level.dev || st.st_ino != level.ino) {
            ::close(fd);  // moved elsewhere meanwhile: not followed
            return false;
        }
        level.dir = ::fdopendir(fd);
        if (!level.dir) ::close(fd);
        return level.dir != nullptr;
    }

    std::chrono::steady_clock::time_point deadline_;
    const struct stat* expected_;
    int parent_ = -1;
    int rereads_ = 0;
    std::vector<Level> levels_;
};

}  // namespace

int OpenFolderAt(int parent, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    return ::openat(parent, name.c_str(), kFolderFlags);
}

namespace {

// Reads `folder` through a description of its own (the caller's position in the folder never
// moves) with the walk above.
template <typename Walk>
bool WalkOwnDescription(int folder, const Walk& walk) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    walk(dir);
    ::closedir(dir);
    return true;
}

}  // namespace

bool StreamOpenFolder(int folder, const std::string& prefix, int levels, const OpenFolderVisit& visit,
                      const std::function<bool()>& stop) {
    return WalkOwnDescription(folder, [&](DIR* dir) { StreamDir(dir, prefix, levels, visit, stop); });
}

bool RemoveFolderTreeAt(int parent, const std::string& name, const struct stat& folder,
                        std::chrono::steady_clock::time_point deadline) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    TreeRemoval removal(deadline, &folder);
    if (!removal.Remove(parent, name)) return false;
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}
