#include "core/FolderHandles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// How deep a removal goes; a tree deeper than this is not removed (nor is its top).
constexpr int kRemoveLevels = 64;

struct ListedEntry {
    std::string name;
    bool isFolder;
};

// The regular files and folders that the open folder `dir` holds, in byte order of their names.
std::vector<ListedEntry> ListEntries(DIR* dir) {
    const int fd = ::dirfd(dir);
    std::vector<ListedEntry> entries;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        if (type == DT_DIR || type == DT_REG) entries.push_back({name, type == DT_DIR});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ListedEntry& a, const ListedEntry& b) { return a.name < b.name; });
    return entries;
}

// Walks the folder open as `dir` (which the caller closes).
void WalkDir(DIR* dir, const std::string& prefix, int levels, const OpenFolderVisit& visit) {
    const int fd = ::dirfd(dir);
    for (const ListedEntry& e : ListEntries(dir)) {
        const std::string relative = prefix.empty() ? e.name : prefix + "/" + e.name;
        if (e.isFolder && levels > 0) {
            const int child = OpenFolderAt(fd, e.name);
            if (child >= 0) {
                if (DIR* sub = ::fdopendir(child)) {
                    WalkDir(sub, relative, levels - 1, visit);
                    ::closedir(sub);
                } else {
                    ::close(child);
                }
            }
        }
        visit(fd, e.name, relative, e.isFolder);
    }
}

// Removes the entry `name` of the open folder `parent`. Anything but a folder (a file, a symbolic
// link, a FIFO, a socket) goes itself, never followed; a folder is opened without following a link
// and emptied through its own descriptor first, every entry whatever its kind (a link left inside
// would keep the folder from going), down to `levels` levels.
void RemoveEntryAt(int parent, const std::string& name, int levels) {
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return;
    if (levels < 0) return;
    const int folder = OpenFolderAt(parent, name);
    if (folder < 0) return;
    DIR* dir = ::fdopendir(folder);
    if (!dir) {
        ::close(folder);
        return;
    }
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (!entry.empty() && entry != "." && entry != "..") names.push_back(entry);
    }
    for (const std::string& entry : names) RemoveEntryAt(::dirfd(dir), entry, levels - 1);
    ::closedir(dir);
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

int OpenFolderAt(int parent, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    return ::openat(parent, name.c_str(), kFolderFlags);
}

bool WalkOpenFolder(int folder, const std::string& prefix, int levels, const OpenFolderVisit& visit) {
    // A description of its own: the listing never moves the caller's position in the folder.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    WalkDir(dir, prefix, levels, visit);
    ::closedir(dir);
    return true;
}

bool RemoveTreeAt(int parent, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    RemoveEntryAt(parent, name, kRemoveLevels);
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}
