#include "platform/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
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

// The names of a small folder, read once and kept while the folder stays the same one, unchanged:
// data probed for names it lacks (each sprite of a set looked for under several spellings) would
// otherwise read the same folder at every miss. A folder is known by its device, inode and change
// time (which, unlike the modification time, no program can set back). That time only moves in
// coarse steps, so a listing read within kRacyNanoseconds of the folder's last change is used once
// and read again next time: an entry added in the same step would not move the time.
//
// Only folders whose names take at most kMostKeptFolderBytes are kept, and all kept listings
// together at most kMostKeptBytes: a folder that someone filled with names is read in one pass for
// the name asked for, which stops at its entry, holding nothing but the system's read buffer.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool trusted = false;
    size_t bytes = 0;                                            // what the names take, roughly
    std::unordered_map<std::string, std::string> byLoweredName;  // the first entry of each spelling
};
constexpr long long kRacyNanoseconds = 50'000'000;
constexpr size_t kMostKeptFolderBytes = size_t{512} << 10;
constexpr size_t kMostKeptBytes = size_t{4} << 20;
// What one kept name costs beyond its two copies: the map's node and buckets.
constexpr size_t kKeptNameOverhead = 64;

std::mutex g_listingsMutex;
std::unordered_map<std::string, FolderListing> g_listings;
size_t g_keptBytes = 0;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

bool SameFolder(const FolderListing& listing, const struct stat& st) {
    return listing.device == st.st_dev && listing.inode == st.st_ino && listing.changed.tv_sec == st.st_ctim.tv_sec &&
           listing.changed.tv_nsec == st.st_ctim.tv_nsec;
}

// True when `stored` is `lowered` with A-Z and a-z taken as equal.
bool SameNameIgnoringCase(const char* stored, const std::string& lowered) {
    size_t i = 0;
    for (; stored[i] != '\0'; ++i)
        if (i >= lowered.size() || Lower(stored[i]) != lowered[i]) return false;
    return i == lowered.size();
}

// One pass over the names of `folder` for the entry named `lowered` (lower-cased) in any letter
// case: the first in the order the system hands them out goes to `found`. While the names fit
// kMostKeptFolderBytes they are gathered into `listing` too (`complete` tells whether all were);
// past that the listing is dropped and the pass ends at the entry. False when the folder cannot be
// read to its end (or to the entry).
bool ReadFolderFor(const std::string& folder, const struct stat& st, const std::string& lowered, std::string& found,
                   FolderListing& listing, bool& complete) {
    found.clear();
    complete = false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    listing = FolderListing{};
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.changed = st.st_ctim;
    bool gathering = true;
    bool failed = false;
    for (;;) {
        errno = 0;
        const struct dirent* entry = ::readdir(dir);
        if (!entry) {
            failed = errno != 0;
            break;
        }
        const bool match = found.empty() && SameNameIgnoringCase(entry->d_name, lowered);
        if (match) found = entry->d_name;
        if (gathering) {
            const size_t length = std::strlen(entry->d_name);
            listing.bytes += 2 * length + kKeptNameOverhead;
            if (listing.bytes > kMostKeptFolderBytes) {
                gathering = false;
                std::unordered_map<std::string, std::string>().swap(listing.byLoweredName);
            } else {
                listing.byLoweredName.emplace(Lowered(entry->d_name), entry->d_name);
            }
        }
        if (!gathering && !found.empty()) break;
    }
    ::closedir(dir);
    if (failed) return false;
    complete = gathering;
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
    {
        std::lock_guard<std::mutex> lock(g_listingsMutex);
        const auto kept = g_listings.find(folder);
        if (kept != g_listings.end() && kept->second.trusted && SameFolder(kept->second, st)) {
            const auto found = kept->second.byLoweredName.find(lowered);
            return found == kept->second.byLoweredName.end() ? std::string() : found->second;
        }
    }
    // Read without the lock: a crowded folder holds up no other thread's look-up.
    std::string found;
    FolderListing fresh;
    bool complete = false;
    const bool read = ReadFolderFor(folder, st, lowered, found, fresh, complete);
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    if (const auto kept = g_listings.find(folder); kept != g_listings.end()) {
        g_keptBytes -= kept->second.bytes;
        g_listings.erase(kept);
    }
    if (read && complete) {
        if (g_keptBytes + fresh.bytes > kMostKeptBytes) {
            g_listings.clear();
            g_keptBytes = 0;
        }
        g_keptBytes += fresh.bytes;
        g_listings.emplace(folder, std::move(fresh));
    }
    return read ? found : std::string();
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
