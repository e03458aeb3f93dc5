#include "launcher/PatchPaths.h"

#include <array>

namespace patch {
namespace {

constexpr std::array<std::string_view, 30> kProgramExtensions = {
    ".exe", ".dll", ".asi", ".bin", ".ocx", ".cpl", ".scr", ".com", ".sys", ".drv",
    ".ax",  ".bat", ".cmd", ".ps1", ".vbs", ".vbe", ".js",  ".jse", ".wsf", ".wsh",
    ".msi", ".msc", ".hta", ".lnk", ".pif", ".reg", ".xll", ".flt", ".mui", ".tlb"};

constexpr std::array<std::string_view, 22> kDeviceNames = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};

constexpr std::string_view kServerFilesPrefix = "server files/";

char LowerByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20; }

bool PathEndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string LowerPath(std::string_view path) {
    std::string out(path);
    for (char& c : out) c = LowerByte(c);
    return out;
}

std::string ToNativePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

bool IsSafePathComponent(std::string_view component) {
    if (component.empty() || component == "." || component == "..") return false;
    if (component.back() == '.' || component.back() == ' ' || component.front() == ' ') return false;
    const std::string_view stem = component.substr(0, component.find('.'));
    if (stem.size() < 3 || stem.size() > 4) return true;  // every device name has 3 or 4 letters
    char lower[4];
    for (size_t i = 0; i < stem.size(); ++i) lower[i] = LowerByte(stem[i]);
    const std::string_view lowered(lower, stem.size());
    for (std::string_view device : kDeviceNames)
        if (lowered == device) return false;
    return true;
}

bool IsSafeFilePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxFilePathBytes || path.front() == '/') return false;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (IsControlByte(c) || c == 0x7F) return false;
        switch (c) {
            case '\\':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|': return false;
            case '/':
                if (!IsSafePathComponent(path.substr(start, i - start))) return false;
                start = i + 1;
                break;
            default: break;
        }
    }
    return IsSafePathComponent(path.substr(start));
}

bool FitsNameLimit(std::string_view path) {
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end - start > kMaxFileNameBytes) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool IsReachablePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view component =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool IsSafePath(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > kMaxKeepPatternBytes || pattern.front() == '/') return false;
    if (pattern.find("..") != std::string_view::npos) return false;
    for (char c : pattern) {
        if (IsControlByte(c)) return false;
        switch (c) {
            case '\\':
            case ':':
            case '"':
            case '<':
            case '>':
            case '|': return false;
            default: break;
        }
    }
    return true;
}

bool IsProgramFile(std::string_view path) {
    const std::string lower = LowerPath(path);
    for (std::string_view ext : kProgramExtensions)
        if (PathEndsWith(lower, ext)) return true;
    return false;
}

// The classic single-star backtracking match: on a mismatch only the most recent '*' takes one
// more byte, which gives the same answers as trying every split for every star (an earlier star
// can never help once a later one has matched) in at most pattern x text steps.
bool WildcardMatch(const char* pattern, const char* text) {
    const char* p = pattern;
    const char* t = text;
    const char* starPattern = nullptr;  // just after the last '*' seen
    const char* starText = nullptr;     // where that star's run currently ends
    while (*t != '\0') {
        if (*p == '*') {
            while (*p == '*') ++p;
            starPattern = p;
            starText = t;
            continue;
        }
        if (*p != '\0' && (*p == '?' || LowerByte(*p) == LowerByte(*t))) {
            ++p;
            ++t;
            continue;
        }
        if (starPattern == nullptr) return false;
        p = starPattern;
        t = ++starText;
    }
    while (*p == '*') ++p;
    return *p == '\0';
}

bool IsKept(std::string_view path, const std::vector<std::string>& patterns) {
    const bool atTop = path.find('/') == std::string_view::npos;
    const std::string text(path);
    for (const std::string& pattern : patterns) {
        const bool whole = pattern.find('/') != std::string::npos;
        if (!whole && !atTop) continue;
        if (WildcardMatch(pattern.c_str(), text.c_str())) return true;
    }
    return false;
}

std::string ServerFolderOfPath(std::string_view path) {
    if (LowerPath(path.substr(0, kServerFilesPrefix.size())) != kServerFilesPrefix) return {};
    const std::string_view rest = path.substr(kServerFilesPrefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    return std::string(rest.substr(0, slash));
}

bool BelongsToServer(std::string_view path, std::string_view chosenServerFolder, bool folderExists) {
    const std::string folder = ServerFolderOfPath(path);
    if (folder.empty() || folderExists) return true;
    if (chosenServerFolder.empty()) return false;
    return LowerPath(folder) == LowerPath(chosenServerFolder);
}

}  // namespace patch
