#include "platform/PrivateProfile.h"

#include <unistd.h>

#include <climits>

#include "platform/RegularFileOpen.h"
#include "platform/TraceLog.h"

namespace qyx::platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

int ParseInt(std::string_view v) {
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = Trim(v.substr(1, v.size() - 2));
    bool negative = false;
    size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    long long value = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        value = value * 10 + (v[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

int ParsePrivateProfileInt(std::string_view contents, std::string_view section, std::string_view key,
                           int defaultValue) {
    bool inSection = false;
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t end = contents.find('\n', pos);
        if (end == std::string_view::npos) end = contents.size();
        std::string_view line = Trim(contents.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            inSection = EqualsIgnoringCase(Trim(line.substr(1, close - 1)), Trim(section));
            continue;
        }
        if (!inSection) continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (EqualsIgnoringCase(Trim(line.substr(0, eq)), Trim(key))) return ParseInt(line.substr(eq + 1));
    }
    return defaultValue;
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& path) {
    const RegularFile file = OpenRegularFile(path);
    if (file.status == RegularFileStatus::kRefused)
        TraceLog("File refused: %s is %s", path.c_str(), file.reason.c_str());
    if (file.fd < 0) return defaultValue;
    std::string contents;
    ReadOpenFile(file.fd, 1u << 20, contents);  // what was read before a failed read still counts
    ::close(file.fd);
    return ParsePrivateProfileInt(contents, section, key, defaultValue);
}

}  // namespace qyx::platform
