#include "core/IniStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameFileOpen.h"

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view TrimView(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsBlankChar(s[b])) ++b;
    while (e > b && IsBlankChar(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The value part of a "key = value" line, after the '='.
std::string_view ParseValue(std::string_view raw) {
    std::string_view v = TrimView(raw);
    if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
        const size_t close = v.rfind(v[0]);
        if (close != 0) return v.substr(1, close - 1);
        // No closing quote: read it like an unquoted value.
    }
    const size_t cut = v.find_first_of(";#");
    if (cut != std::string_view::npos) v = TrimView(v.substr(0, cut));
    return v;
}

bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return false;
    if (IsBlankChar(v.front()) || IsBlankChar(v.back())) return true;
    if (v.front() == '"' || v.front() == '\'') return true;
    return v.find_first_of(";#") != std::string_view::npos;
}

const IniSection* FindSection(const IniData& doc, std::string_view section) {
    auto it = doc.find(section);
    return it == doc.end() ? nullptr : &it->second;
}

const std::string* FindValue(const IniData& doc, std::string_view section, std::string_view key) {
    const IniSection* s = FindSection(doc, section);
    if (!s) return nullptr;
    auto it = s->find(key);
    return it == s->end() ? nullptr : &it->second;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    bool cut = false;
    if (!ReadGameFile(path, IniStore::kMaxFileBytes, out, &cut)) return false;
    if (cut)
        DEBUG_LOG("INI file %s is larger than %zu bytes; the rest is ignored", path.c_str(), IniStore::kMaxFileBytes);
    return true;
}

}  // namespace

IniStore& IniStore::Instance() {
    static IniStore store;
    return store;
}

bool IniStore::IsStorable(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

IniData IniStore::Parse(std::string_view text) {
    IniData doc;
    std::string current;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = TrimView(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current.assign(TrimView(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = TrimView(line.substr(0, eq));
        if (key.empty()) continue;
        IniSection& section = doc[current];
        section.insert_or_assign(std::string(key), std::string(ParseValue(line.substr(eq + 1))));
    }
    return doc;
}

std::string IniStore::Serialize(const IniData& doc) {
    std::string out;
    for (const auto& [name, keys] : doc) {
        // Keys outside any section go first, without a header (an empty name sorts first).
        if (!name.empty()) {
            out += "\n[";
            out += name;
            out += "]\n";
        }
        for (const auto& [key, value] : keys) {
            out += key;
            out += " = ";
            // "[k = v]" would read back as a section header.
            const bool looksLikeSection = !key.empty() && key.front() == '[' && !value.empty() && value.back() == ']';
            if (NeedsQuotes(value) || looksLikeSection) {
                out += '"';
                out += value;
                out += '"';
            } else {
                out += value;
            }
            out += '\n';
        }
    }
    return out;
}

bool IniStore::ParseBool(std::string_view v, bool def) {
    if (v == "Y" || v == "1" || v == "T" || v == "true" || v == "True" || v == "O") return true;
    if (v == "N" || v == "0" || v == "F" || v == "false" || v == "False") return false;
    return def;
}

int32_t IniStore::ParseInt(std::string_view v, int32_t def) {
    if (v.empty() || v == "-1") return def;
    size_t i = 0;
    while (i < v.size() && IsBlankChar(v[i])) ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    int64_t value = 0;
    bool any = false;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        any = true;
        value = value * 10 + (v[i] - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1) return def;
    }
    if (!any) return def;
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return def;
    return static_cast<int32_t>(value);
}

bool IniStore::Load(IniData& doc, const std::string& path) {
    std::string text;
    const bool read = ReadWholeFile(path, text);
    std::lock_guard<std::mutex> lock(mutex_);
    doc.clear();
    if (!read) return false;
    doc = Parse(text);
    return true;
}

bool IniStore::Save(const IniData& doc, const std::string& path) {
    // No name: no user folder to save into. Never a file of the current folder.
    if (path.empty() || path.back() == '/') {
        DEBUG_LOG("Cannot write settings: no file name");
        return false;
    }
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        text = Serialize(doc);
    }
    // A temporary of this save's own beside the file (mkostemp: a new name, made exclusively, mode
    // 0600): another process saving the same file at the same moment writes its own, and each
    // rename puts a whole file in place.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        DEBUG_LOG("Cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    const int saved = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        DEBUG_LOG("Cannot write %s: %s", temp.c_str(), std::strerror(saved));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        DEBUG_LOG("Cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void IniStore::Clear(IniData& doc) {
    std::lock_guard<std::mutex> lock(mutex_);
    doc.clear();
}

std::string IniStore::GetString(const IniData& doc, std::string_view section, std::string_view key,
                                std::string_view def) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = FindValue(doc, section, key);
    return v ? *v : std::string(def);
}

int32_t IniStore::GetInt(const IniData& doc, std::string_view section, std::string_view key, int32_t def) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = FindValue(doc, section, key);
    return v ? ParseInt(*v, def) : def;
}

bool IniStore::GetBool(const IniData& doc, std::string_view section, std::string_view key, bool def) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string* v = FindValue(doc, section, key);
    return v ? ParseBool(*v, def) : def;
}

bool IniStore::Has(const IniData& doc, std::string_view section, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return FindValue(doc, section, key) != nullptr;
}

std::vector<std::pair<std::string, std::string>> IniStore::GetSection(const IniData& doc, std::string_view section) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<std::string, std::string>> out;
    if (const IniSection* s = FindSection(doc, section)) out.assign(s->begin(), s->end());
    return out;
}

bool IniStore::SetString(IniData& doc, std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorable(section) || !IsStorable(key) || !IsStorable(value) || TrimView(key).empty() ||
        key.find('=') != std::string_view::npos || TrimView(key).size() != key.size() || key[0] == ';' ||
        key[0] == '#' || key[0] == '[' || TrimView(section).size() != section.size()) {
        DEBUG_LOG("INI value refused for [%.*s] %.*s", static_cast<int>(section.size()), section.data(),
                  static_cast<int>(key.size()), key.data());
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = doc.find(section);
    if (it == doc.end()) it = doc.emplace(std::string(section), IniSection{}).first;
    auto kit = it->second.find(key);
    if (kit == it->second.end())
        it->second.emplace(std::string(key), std::string(value));
    else
        kit->second.assign(value);
    return true;
}

bool IniStore::SetInt(IniData& doc, std::string_view section, std::string_view key, int64_t value) {
    return SetString(doc, section, key, std::to_string(value));
}

bool IniStore::SetBool(IniData& doc, std::string_view section, std::string_view key, bool value) {
    return SetString(doc, section, key, value ? "1" : "0");
}

void IniStore::RemoveKey(IniData& doc, std::string_view section, std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = doc.find(section);
    if (it == doc.end()) return;
    auto kit = it->second.find(key);
    if (kit != it->second.end()) it->second.erase(kit);
}

void IniStore::RemoveSection(IniData& doc, std::string_view section) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = doc.find(section);
    if (it != doc.end()) doc.erase(it);
}
