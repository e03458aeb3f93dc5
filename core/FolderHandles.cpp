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

struct ListedEntry {
    std::string name;
    bool isFolder;
};

using StopAsk = std::function<bool()>;

bool Stopped(const StopAsk& stop) { return stop && stop(); }

// The regular files and folders that the open folder `dir` holds, in byte order of their names;
// cut short when `stop` answers true.
std::vector<ListedEntry> ListEntries(DIR* dir, const StopAsk& stop) {
    const int fd = ::dirfd(dir);
    std::vector<ListedEntry> entries;
    size_t read = 0;
    while (struct dirent* e = ::readdir(dir)) {
        if (++read % 1024 == 0 && Stopped(stop)) break;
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

// Walks the folder open as `dir` (which the caller closes), until `stop` answers true.
void WalkDir(DIR* dir, const std::string& prefix, int levels, const OpenFolderVisit& visit, const StopAsk& stop) {
    const int fd = ::dirfd(dir);
    for (const ListedEntry& e : ListEntries(dir, stop)) {
        if (Stopped(stop)) return;
        const std::string relative = prefix.empty() ? e.name : prefix + "/" + e.name;
        if (e.isFolder && levels > 0) {
            const int child = OpenFolderAt(fd, e.name);
            if (child >= 0) {
                if (DIR* sub = ::fdopendir(child)) {
                    WalkDir(sub, relative, levels - 1, visit, stop);
                    ::closedir(sub);
                } else {
                    ::close(child);
                }
            }
        }
        if (Stopped(stop)) return;  // a folder whose walk was cut short is not visited
        visit(fd, e.name, relative, e.isFolder);
    }
}

// Goes down from the folder `name` of the open folder `parent`, through the first subfolder at each
// level, removing every entry that is not a folder (a file, a symbolic link, a FIFO, a socket: each
// itself, never followed) on the way, until a folder without subfolders, which it removes. Only two
// folders are open at a time, so no depth is too deep. True when a folder was removed.
bool RemoveDeepestFolder(int parent, const std::string& name) {
    int above = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (above < 0) return false;
    std::string current = name;
    for (;;) {
        const int folder = OpenFolderAt(above, current);
        DIR* dir = folder < 0 ? nullptr : ::fdopendir(folder);
        if (!dir) {
            if (folder >= 0) ::close(folder);
            ::close(above);
            return false;
        }
        std::string sub;
        while (struct dirent* e = ::readdir(dir)) {
            const std::string entry = e->d_name;
            if (entry.empty() || entry == "." || entry == "..") continue;
            if (::unlinkat(::dirfd(dir), entry.c_str(), 0) == 0 || errno == ENOENT) continue;
            if (errno == EISDIR && sub.empty()) sub = entry;
        }
        if (sub.empty()) {
            ::closedir(dir);
            const bool removed = ::unlinkat(above, current.c_str(), AT_REMOVEDIR) == 0;
            ::close(above);
            return removed;
        }
        const int next = ::openat(::dirfd(dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::closedir(dir);
        ::close(above);
        if (next < 0) return false;
        above = next;
        current = sub;
    }
}

// Removes the entry `name` of the open folder `parent`: anything but a folder itself, never
// followed; a folder opened without following a link and emptied level by level, whatever its depth,
// every entry whatever its kind (a link left inside would keep the folder from going).
void RemoveEntryAt(int parent, const std::string& name) {
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return;
    while (RemoveDeepestFolder(parent, name)) {
    }
}

}  // namespace

int OpenFolderAt(int parent, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        errno = EINVAL;
        return -1;
    }
    return ::openat(parent, name.c_str(), kFolderFlags);
}

bool WalkOpenFolder(int folder, const std::string& prefix, int levels, const OpenFolderVisit& visit,
                    const std::function<bool()>& stop) {
    // A description of its own: the listing never moves the caller's position in the folder.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    WalkDir(dir, prefix, levels, visit, stop);
    ::closedir(dir);
    return true;
}

bool RemoveTreeAt(int parent, const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    RemoveEntryAt(parent, name);
    struct stat st;
    return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}
