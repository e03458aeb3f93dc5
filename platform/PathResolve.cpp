#include "platform/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace qyx::platform {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || ::stat(path.c_str(), &st) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] != '\0'; ++i) {
        if (i >= b.size() || Lower(a[i]) != Lower(b[i])) return false;
    }
    return i == b.size();
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The entry of `folder` named like `name` without regard to case, as stored on disk; "" when the
// folder cannot be listed or nothing matches.
std::string FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return {};
    std::string found;
    errno = 0;
    while (struct dirent* entry = ::readdir(dir)) {
        if (SameIgnoringCase(entry->d_name, name)) {
            found = entry->d_name;
            break;
        }
        errno = 0;
    }
    const bool failed = found.empty() && errno != 0;
    ::closedir(dir);
    if (failed) return {};
    return found;
}

}  // namespace

std::string ResolvePathIgnoringCase(const std::string& input) {
    if (input.empty()) return {};
    std::string path = input;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (Exists(path)) return path;

    std::string current;
    size_t pos = 0;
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
        if (Exists(direct)) {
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
