#include "launcher/PatchFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace patch {

FolderEntry::~FolderEntry() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderEntry::Open(const std::string& root, const std::string& relative, bool create) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    name_.clear();
    created_.clear();
    blocked_.clear();
    blockedByLink_ = false;
    if (relative.empty() || relative.front() == '/') {
        errno = EINVAL;
        return false;
    }
    constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // The game folder itself is taken as the player named it (it may well be reached by a link).
    int folder = ::open(root.empty() ? "." : root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    size_t begin = 0;
    for (;;) {
        const size_t slash = relative.find('/', begin);
        const std::string component =
            relative.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        if (component.empty() || component == "." || component == "..") {
            ::close(folder);
            errno = EINVAL;
            return false;
        }
        if (slash == std::string::npos) {
            fd_ = folder;
            name_ = component;
            return true;
        }
        int next = ::openat(folder, component.c_str(), kFolderFlags);
        if (next < 0 && errno == ENOENT && create) {
            // As every installer does: the creation mask decides, so that in a folder shared by a
            // group the other users can install into a folder this run made.
            const bool made = ::mkdirat(folder, component.c_str(), 0777) == 0;
            if (made) created_.push_back(relative.substr(0, slash));
            if (made || errno == EEXIST) next = ::openat(folder, component.c_str(), kFolderFlags);
        }
        const int saved = errno;
        if (next < 0) {
            blocked_ = relative.substr(0, slash);
            struct stat st;
            blockedByLink_ = ::fstatat(folder, component.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        }
        ::close(folder);
        if (next < 0) {
            errno = saved;
            return false;
        }
        folder = next;
        begin = slash + 1;
    }
}

void FolderEntry::RemoveCreated(const std::string& root) {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        FolderEntry parent;
        if (parent.Open(root, *it, false)) ::unlinkat(parent.Folder(), parent.Name().c_str(), AT_REMOVEDIR);
    }
    created_.clear();
}

std::string FolderEntry::PathOf(const std::string& name) const {
    return "/proc/self/fd/" + std::to_string(fd_) + "/" + (name.empty() ? name_ : name);
}

}  // namespace patch
