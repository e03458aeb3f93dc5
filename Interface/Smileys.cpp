#include "Interface/Smileys.h"

#include <array>

#include "core/StringUtils.h"

#include "Interface/SmileyTables.inc"

namespace {

// A digit run never counts past this: any longer or larger run names no emote.
constexpr int kDigitRunCeiling = 1000;

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void AddColonKeyword(std::vector<std::string>& list, const char* keyword) {
    if (keyword && *keyword) list.push_back(std::string(":") + keyword + ":");
}

// The variants of every emote that can decide the keyword pass (codes left out), built once.
const std::array<std::vector<std::string>, 136>& KeywordVariants() {
    static const auto table = [] {
        std::array<std::vector<std::string>, 136> t;
        for (int16_t n = 1; n <= kEmoteCount; ++n) {
            std::vector<std::string> list = SmileyKeywordList(n);
            t[size_t(n - 1)].assign(list.begin() + 2, list.end());
        }
        return t;
    }();
    return table;
}

// The code that starts at i of the lowered text ("[sm5]", ":smile5:", ":s:5:"), or 0.
int CodeAt(std::string_view s, size_t i) {
    const char opener = s[i];
    if (opener != ':' && opener != '[') return 0;
    const char closer = opener == ':' ? ':' : ']';
    size_t p = i + 1;
    std::string_view rest = s.substr(p);
    if (rest.starts_with("s:"))
        p += 2;
    else if (rest.starts_with("smile"))
        p += 5;
    else if (rest.starts_with("sm"))
        p += 2;
    else
        return 0;
    int value = 0;
    const size_t digits = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
        value = value * 10 + (s[p] - '0');
        if (value > kDigitRunCeiling) value = kDigitRunCeiling;
        ++p;
    }
    if (p == digits || p >= s.size() || s[p] != closer) return 0;
    return value >= 1 && value <= kEmoteCount ? value : 0;
}

}  // namespace

const SmileyKeywordRow* FindSmileyKeywords(int16_t number) {
    for (const SmileyKeywordRow& row : kSmileyKeywordTable)
        if (row.number == number) return &row;
    return nullptr;
}

std::vector<std::string> SmileyKeywordList(int16_t number) {
    std::vector<std::string> list;
    list.push_back(FormatString(":smile%d:", int(number)));
    list.push_back(FormatString("[sm%d]", int(number)));
    if (const SmileyKeywordRow* row = FindSmileyKeywords(number)) {
        AddColonKeyword(list, row->english);
        AddColonKeyword(list, row->french);
        AddColonKeyword(list, row->german);
    }
    for (const SmileyEmoticonRow& row : kSmileyEmoticonTable) {
        if (row.number != number) continue;
        for (const char* v : row.variants)
            if (*v) list.push_back(v);
    }
    return list;
}

std::string GetSmileyName(int16_t number) {
    std::string name = FormatString("Smile %d", int(number));
    bool first = true;
    for (const std::string& entry : SmileyKeywordList(number)) {
        if (entry.empty()) continue;
        name += first ? ": " : ", ";
        name += entry;
        first = false;
    }
    return name;
}

bool IsWordBoundary(std::string_view text, size_t index) {
    return index >= text.size() || !IsAsciiAlnum(static_cast<unsigned char>(text[index]));
}

bool ContainsWord(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1))
        if ((p == 0 || IsWordBoundary(text, p - 1)) && IsWordBoundary(text, p + word.size())) return true;
    return false;
}

bool ParseSmiley(std::string_view text, int16_t& number) {
    const std::string s = LowerAscii(text);
    for (size_t i = 0; i < s.size(); ++i) {
        if (const int code = CodeAt(s, i)) {
            number = static_cast<int16_t>(code);
            return true;
        }
    }
    // Every variant holds ':', ';' or "xd": a text without them names no keyword.
    if (s.find_first_of(":;x") == std::string::npos) return false;
    const auto& variants = KeywordVariants();
    for (size_t k = 0; k < variants.size(); ++k) {
        for (const std::string& v : variants[k]) {
            if (ContainsWord(s, v)) {
                number = static_cast<int16_t>(k + 1);
                return true;
            }
        }
    }
    return false;
}

bool IsOnlySmiley(std::string_view text) {
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    int16_t ignored = 0;
    return ParseSmiley(text, ignored);
}
