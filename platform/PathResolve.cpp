#include "platform/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qyx::platform {
namespace {

// (A path whose own entry is missing cannot be reached by following it either.)
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string Lowered(std::string text) {
    for (char& c : text) c = Lower(c);
    return text;
}

// The names of a folder, read once and kept while the folder stays the same one, unchanged: data
// probed for names it lacks (each sprite of a set looked for under several spellings) would
// otherwise list the same large folder at every miss. A folder is known by its device, inode and
// change time (which, unlike the modification time, no program can set back). That time only
// moves in coarse steps, so a listing read within kRacyNanoseconds of the folder's last change is
// used once and read again next time: an entry added in the same step would not move the time.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool trusted = false;
    std::unordered_map<std::string, std::string> byLoweredName;  // the first entry of each spelling
};
constexpr long long kRacyNanoseconds = 50'000'000;
constexpr size_t kMostFoldersKept = 256;

std::mutex g_listingsMutex;
std::unordered_map<std::string, FolderListing> g_listings;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

bool SameFolder(const FolderListing& listing, const struct stat& st) {
    return listing.device == st.st_dev && listing.inode == st.st_ino && listing.changed.tv_sec == st.st_ctim.tv_sec &&
           listing.changed.tv_nsec == st.st_ctim.tv_nsec;
}

// The names of `folder` by their lowered spelling; false when it cannot be listed.
bool ReadListing(const std::string& folder, const struct stat& st, FolderListing& listing) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    listing = FolderListing{};
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.changed = st.st_ctim;
    errno = 0;
    while (struct dirent* entry = ::readdir(dir)) {
        listing.byLoweredName.emplace(Lowered(entry->d_name), entry->d_name);
        errno = 0;
    }
    const bool failed = errno != 0;
    ::closedir(dir);
    if (failed) return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.trusted = Nanoseconds(now) - Nanoseconds(st.st_ctim) > kRacyNanoseconds;
    return true;
}

// The entry of `folder` named like `name` without regard to case, as stored on disk; "" when the
// folder cannot be listed or nothing matches.
std::string FindEntry(const std::string& folder, const std::string& name) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::string lowered = Lowered(name);
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    auto kept = g_listings.find(folder);
    if (kept == g_listings.end() || !kept->second.trusted || !SameFolder(kept->second, st)) {
        FolderListing fresh;
        if (!ReadListing(folder, st, fresh)) {
            if (kept != g_listings.end()) g_listings.erase(kept);
            return {};
        }
        if (kept == g_listings.end() && g_listings.size() >= kMostFoldersKept) g_listings.clear();
        kept = g_listings.insert_or_assign(folder, std::move(fresh)).first;
    }
    const auto found = kept->second.byLoweredName.find(lowered);
    return found == kept->second.byLoweredName.end() ? std::string() : found->second;
}

}  // namespace

std::string ResolvePathIgnoringCase(const std::string& input) {
    if (input.empty()) return {};
    std::string path = input;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (Exists(path)) return path;
    // The longest leading part that exists as written is taken as it stands, without a look at each
    // of its components: most misses lack the file's name alone, or one folder near the end.
    size_t asWrittenUpTo = 0;
    for (size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0;
         slash = path.find_last_of('/', slash - 1)) {
        if (path[slash - 1] != '/' && Exists(path.substr(0, slash))) {
            asWrittenUpTo = slash;
            break;
        }
    }

    std::string current;
    size_t pos = 0;
    bool pastAsWritten = false;
    if (path[0] == '/') {
        while (pos < path.size() && path[pos] == '/') ++pos;
        current = "/";
    } else {
        current = ".";
    }
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            current = Join(current, component);
            continue;
        }
        const std::string direct = Join(current, component);
        // (The first component past that part was just found missing as written.)
        const bool probed = end > asWrittenUpTo && !pastAsWritten;
        pastAsWritten = pastAsWritten || end > asWrittenUpTo;
        if (end <= asWrittenUpTo || (!probed && Exists(direct))) {
            current = direct;
            continue;
        }
        const std::string stored = FindEntry(current, component);
        if (stored.empty()) return {};
        current = Join(current, stored);
    }
    return current;
}

std::string ResolveUnderIgnoringCase(const std::string& root, const std::string& relative) {
    const std::string whole = Join(root, relative);
    if (relative.empty() || Exists(whole)) return whole;
    std::string current = root;
    size_t pos = 0;
    bool resolving = true;
    while (pos <= relative.size()) {
        size_t end = relative.find('/', pos);
        if (end == std::string::npos) end = relative.size();
        const std::string component = relative.substr(pos, end - pos);
        pos = end + 1;
        if (!resolving || component.empty() || component == "." || component == "..") {
            current = current.empty() ? component : current + "/" + component;
            continue;
        }
        const std::string direct = Join(current, component);
        if (Exists(direct)) {
            current = direct;
            continue;
        }
        const std::string stored = FindEntry(current.empty() ? "." : current, component);
        if (stored.empty()) {
            resolving = false;
            current = direct;
        } else {
            current = Join(current, stored);
        }
    }
    return current;
}

}  // namespace qyx::platform
