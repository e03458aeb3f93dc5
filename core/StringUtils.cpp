#include "core/StringUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

bool TryFormatStringV(std::string& out, const char* fmt, va_list args) {
    out.clear();
    if (!fmt) return false;
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    if (length < 0) return false;
    out.resize(static_cast<size_t>(length));
    va_list write;
    va_copy(write, args);
    const int written = std::vsnprintf(out.data(), out.size() + 1, fmt, write);
    va_end(write);
    if (written != length) {
        out.clear();
        return false;
    }
    return true;
}

std::string FormatStringV(const char* fmt, va_list args) {
    std::string out;
    TryFormatStringV(out, fmt, args);
    return out;
}

std::string FormatString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatStringV(fmt, args);
    va_end(args);
    return out;
}

namespace {
inline bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes the digits of `magnitude` right to left with separators, then the sign.
std::string Grouped(uint64_t magnitude, bool negative, char sep) {
    char buffer[48];  // 20 digits + 6 separators + sign
    char* end = buffer + sizeof buffer;
    char* p = end;
    int inGroup = 0;
    do {
        if (inGroup == 3) {
            if (sep != '\0') *--p = sep;
            inGroup = 0;
        }
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    if (negative) *--p = '-';
    return std::string(p, static_cast<size_t>(end - p));
}

inline uint64_t Magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}
}  // namespace

std::string FormatThousands(int32_t value, char sep) { return FormatThousandsLong(value, sep); }
std::string FormatThousandsU64(uint64_t value, char sep) { return Grouped(value, false, sep); }
std::string FormatThousandsLong(int64_t value, char sep) { return Grouped(Magnitude(value), value < 0, sep); }

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

bool ContainsIgnoringSpaces(std::string_view pattern, std::string_view text) {
    if (pattern.size() > text.size()) return false;
    size_t first = 0;
    while (first < pattern.size() && pattern[first] == ' ') ++first;
    if (first == pattern.size()) return true;
    for (size_t start = 0; start < text.size(); ++start) {
        if (text[start] != pattern[first]) continue;
        size_t p = first + 1, t = start + 1;
        for (;;) {
            while (p < pattern.size() && pattern[p] == ' ') ++p;
            if (p == pattern.size()) return true;
            while (t < text.size() && text[t] == ' ') ++t;
            if (t == text.size()) return false;  // later starts are shorter still
            if (text[t] != pattern[p]) break;
            ++p;
            ++t;
        }
    }
    return false;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    const size_t last = text.size() - part.size();
    for (size_t i = 0; i <= last; ++i) {
        size_t j = 0;
        while (j < part.size() && LowerAscii(text[i + j]) == LowerAscii(part[j])) ++j;
        if (j == part.size()) return true;
    }
    return false;
}

std::string NewlinesToSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out.push_back(' ');
            ++i;
        } else if (c == '\r' || c == '\n') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string BeforeChar(std::string_view text, char c) {
    const size_t at = text.find(c);
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string AfterChar(std::string_view text, char c) {
    const size_t at = text.find(c);
    return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

void Trim(std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsAsciiSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t begin = 0;
    while (begin < end && IsAsciiSpace(static_cast<unsigned char>(text[begin]))) ++begin;
    text.erase(end);
    text.erase(0, begin);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
bool IsBlankRange(std::string_view text) { return IsBlank(text); }

std::vector<std::string> SplitString(std::string_view text, char delim) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = text.find(delim, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

int32_t ToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > limit) return 0;
    }
    return negative ? static_cast<int32_t>(0 - value) : static_cast<int32_t>(value);
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool FileExists(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
