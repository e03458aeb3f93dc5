#include "launcher/PatchFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/FolderHandles.h"
#include "platform/PathResolve.h"

namespace patch {
namespace {

FileSystemCalls g_calls;

int Rename(const char* from, const char* to) { return g_calls.rename ? g_calls.rename(from, to) : ::rename(from, to); }
int UnlinkAt(int folder, const char* name, int flags) {
    return g_calls.unlinkat ? g_calls.unlinkat(folder, name, flags) : ::unlinkat(folder, name, flags);
}
int Unlink(const char* path) { return UnlinkAt(AT_FDCWD, path, 0); }
DIR* OpenDir(const char* folder) { return g_calls.opendir ? g_calls.opendir(folder) : ::opendir(folder); }

char LowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string Lowered(std::string text) {
    for (char& c : text) c = LowerLetter(c);
    return text;
}

bool EntryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Calls `each` with every component of `relative` and the lower-cased folder that holds it.
template <typename Each>
void ForEachComponent(const std::string& relative, Each each) {
    std::string loweredFolder;
    size_t pos = 0;
    while (pos <= relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string::npos) end = relative.size();
        const std::string component = relative.substr(pos, end - pos);
        pos = end + 1;
        each(loweredFolder, component);
        if (!loweredFolder.empty()) loweredFolder += '/';
        loweredFolder += Lowered(component);
    }
}

// FILETIME of Unix time: 100-nanosecond units since 1601-01-01 UTC (wraps like the 64-bit number).
uint64_t ToFileTime(const struct timespec& t) {
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
    return (static_cast<uint64_t>(t.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
           static_cast<uint64_t>(t.tv_nsec) / 100ULL;
}

// Flushes the folder that holds `path`, so that a rename in it survives a power loss.
void SyncParentFolder(const std::string& path) {
    const std::string parent = ParentFolder(path);
    const char* folder = parent.empty() ? (!path.empty() && path.front() == '/' ? "/" : ".") : parent.c_str();
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void SetFileSystemCallsForTesting(const FileSystemCalls& calls) { g_calls = calls; }

std::string JoinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) return relative;
    std::string root = folder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return qyx::platform::ResolveUnderIgnoringCase(root, relative);
}

PathLookup::PathLookup(std::string gameFolder, const std::vector<std::string>& paths) : root_(std::move(gameFolder)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    for (const std::string& path : paths)
        ForEachComponent(path, [this](const std::string& loweredFolder, const std::string& component) {
            if (!component.empty() && component != "." && component != "..")
                wanted_[loweredFolder].insert(Lowered(component));
        });
}

std::string PathLookup::Stored(const std::string& folderOnDisk, const std::string& loweredFolder,
                               const std::string& name) {
    const std::string lowered = Lowered(name);
    auto read = read_.find(folderOnDisk);
    if (read == read_.end()) {
        // The folder's one pass: every name wanted in it at once, the first of each spelling in the
        // order the system hands them out.
        std::unordered_map<std::string, std::string> stored;
        const auto wanted = wanted_.find(loweredFolder);
        if (wanted != wanted_.end()) {
            for (const std::string& each : wanted->second) stored.emplace(each, std::string());
            const std::string path = root_.empty() ? folderOnDisk : root_ + "/" + folderOnDisk;
            if (DIR* dir = OpenDir(folderOnDisk.empty() ? (root_.empty() ? "." : root_.c_str()) : path.c_str())) {
                size_t left = stored.size();
                while (left > 0) {
                    const struct dirent* entry = ::readdir(dir);
                    if (!entry) break;
                    const auto it = stored.find(Lowered(entry->d_name));
                    if (it == stored.end() || !it->second.empty()) continue;
                    it->second = entry->d_name;
                    --left;
                }
                ::closedir(dir);
            }
        }
        read = read_.emplace(folderOnDisk, std::move(stored)).first;
    }
    const auto it = read->second.find(lowered);
    if (it == read->second.end()) return {};
    // Found nowhere: the spelling asked for first is the one the run makes, for every later one.
    if (it->second.empty()) it->second = name;
    return it->second;
}

std::string PathLookup::OnDisk(const std::string& relative) {
    const auto full = [this](const std::string& below) { return root_.empty() ? below : root_ + "/" + below; };
    const auto join = [](const std::string& folder, const std::string& name) {
        return folder.empty() ? name : folder + "/" + name;
    };
    if (relative.empty() || EntryExists(full(relative))) return relative;
    std::string current;
    bool resolving = true;
    ForEachComponent(relative, [&](const std::string& loweredFolder, const std::string& component) {
        const std::string direct = join(current, component);
        if (!resolving || component.empty() || component == "." || component == ".." || EntryExists(full(direct))) {
            current = direct;
            return;
        }
        const std::string stored = Stored(current, loweredFolder, component);
        current = stored.empty() ? direct : join(current, stored);
        // Below a name that is not there, the rest is taken as written.
        resolving = !stored.empty() && EntryExists(full(current));
    });
    return current;
}

bool PathLookup::Serves(const std::string& gameFolder) const {
    std::string root = gameFolder;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root == root_;
}

std::string PathLookup::Join(const std::string& relative) {
    if (root_.empty()) return OnDisk(relative);
    return root_ + "/" + OnDisk(relative);
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos || slash == 0) return {};
    return path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool GetFileSizeAndTime(const std::string& path, uint64_t& size, uint64_t& mtime) {
    struct stat st;
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<uint64_t>(st.st_size);
    mtime = ToFileTime(st.st_mtim);
    return true;
}

bool GetOpenFileStamp(int fd, FileStamp& stamp) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.mtime = ToFileTime(st.st_mtim);
    stamp.ctime = st.st_ctim.tv_sec < 0 ? 0
                                        : static_cast<uint64_t>(st.st_ctim.tv_sec) * 1000000000u +
                                              static_cast<uint64_t>(st.st_ctim.tv_nsec);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.device = static_cast<uint64_t>(st.st_dev);
    return true;
}

bool CreateFolders(const std::string& path) {
    if (path.empty() || IsDirectory(path)) return true;
    const std::string parent = ParentFolder(path);
    if (!parent.empty() && parent != path && !CreateFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(path));
}

bool ReplaceFile(const std::string& source, const std::string& target, bool& setAside) {
    setAside = false;
    if (Rename(source.c_str(), target.c_str()) == 0) {
        SyncParentFolder(target);
        return true;
    }
    if (errno != EACCES && errno != EPERM && errno != EBUSY && errno != ETXTBSY) return false;
    const std::string aside = target + kSetAsideSuffix;
    Unlink(aside.c_str());
    if (Rename(target.c_str(), aside.c_str()) != 0) return false;
    if (Rename(source.c_str(), target.c_str()) == 0) {
        setAside = true;
        SyncParentFolder(target);
        return true;
    }
    Rename(aside.c_str(), target.c_str());
    return false;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot make a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    bool setAside = false;
    if (ok) ok = ReplaceFile(temporary, path, setAside);
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        Unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

// The streaming walk from `folder` (taken as the caller names it, a link included), until `stop`
// (when given) answers true.
bool StreamFrom(const std::string& folder, const std::string& prefix, const FolderVisit& visit,
                const std::function<bool()>& stop) {
    if (folder.empty()) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool walked = StreamOpenFolder(fd, prefix, kMaxWalkDepth, visit, stop);
    ::close(fd);
    return walked;
}

}  // namespace

bool WalkOpenFolders(const std::string& folder, const std::string& prefix, const FolderVisit& visit,
                     const std::function<bool()>& stop) {
    return StreamFrom(folder, prefix, visit, stop);
}

// Paths compared name by name, '/' before any byte a name may hold.
bool WalkOrderLess(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const unsigned char x = a[i] == '/' ? 0 : static_cast<unsigned char>(a[i]);
        const unsigned char y = b[i] == '/' ? 0 : static_cast<unsigned char>(b[i]);
        return x < y;
    }
    return a.size() < b.size();
}

bool ListFiles(const std::string& folder, std::vector<std::string>& files, const std::function<bool()>& stop) {
    files.clear();
    if (!IsDirectory(folder)) return false;
    WalkOpenFolders(
        folder, "",
        [&files](int, const std::string&, const std::string& relative, bool isFolder) {
            if (!isFolder) files.push_back(relative);
        },
        stop);
    std::sort(files.begin(), files.end(), WalkOrderLess);
    return true;
}

bool WalkFiles(const std::string& folder, const FileVisit& file, const std::function<bool()>& stop) {
    return WalkOpenFolders(
        folder, "",
        [&file](int at, const std::string& name, const std::string& relative, bool isFolder) {
            if (!isFolder) file(at, name, relative);
        },
        stop);
}

bool RemoveInFolder(int folder, const std::string& name, bool isFolder) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
    if (UnlinkAt(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0) == 0) return true;
    return errno == ENOENT;
}

bool IsInstallFolder(const std::string& path) {
    std::string copy = path;
    while (copy.size() >= 2 && (copy.back() == '/' || copy.back() == '\\')) copy.pop_back();
    if (copy.size() < 4 || copy.find_first_of("/\\") == std::string::npos) return false;
    return IsDirectory(JoinPath(copy, "Game Files"));
}

}  // namespace patch
