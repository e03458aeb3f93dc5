#include "Interface/chat/Smileys.h"

#include <array>
#include <bitset>
#include <unordered_map>

#include "core/StringUtils.h"

#include "Interface/chat/SmileyTables.inc"

namespace {

// A digit run never counts past this: any longer or larger run names no emote.
constexpr int kDigitRunCeiling = 1000;

bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string SmileysLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void AddColonKeyword(std::vector<std::string>& list, const char* keyword) {
    if (keyword && *keyword) list.push_back(std::string(":") + keyword + ":");
}

bool IsLowerLetters(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The variants that can decide the keyword pass (codes left out), built once: the colon words
// (":cake:" kept as "cake") with the lowest emote naming each, and the other variants (":)", "xd")
// with their emote.
struct KeywordIndex {
    std::unordered_map<std::string, int16_t> colonWords;
    // The other variants by their first byte, and which second bytes they have.
    std::array<std::vector<std::pair<std::string, int16_t>>, 256> others;
    std::array<std::bitset<256>, 256> secondBytes;
};

const KeywordIndex& Keywords() {
    static const KeywordIndex index = [] {
        KeywordIndex k;
        for (int16_t n = 1; n <= kEmoteCount; ++n) {
            const std::vector<std::string> list = SmileyKeywordList(n);
            for (size_t i = 2; i < list.size(); ++i) {
                const std::string& v = list[i];
                const std::string_view inner = std::string_view(v).substr(1, v.size() >= 2 ? v.size() - 2 : 0);
                if (v.size() > 2 && v.front() == ':' && v.back() == ':' && IsLowerLetters(inner))
                    k.colonWords.emplace(std::string(inner), n);  // the first (lowest) emote stays
                else if (v.size() >= 2) {
                    const auto first = static_cast<unsigned char>(v[0]), second = static_cast<unsigned char>(v[1]);
                    k.others[first].emplace_back(v, n);
                    k.secondBytes[first].set(second);
                }
            }
        }
        return k;
    }();
    return index;
}

// The lowest emote one of whose keyword variants stands in the lowered text as a whole word, or 0.
// A colon word of the tables stands as a whole word exactly where the text holds ":letters:"
// with those letters, a boundary before the first colon and after the second.
int KeywordPass(std::string_view s) {
    const KeywordIndex& k = Keywords();
    int best = kEmoteCount + 1;
    for (size_t p = 0; p < s.size(); ++p) {
        if (p > 0 && !IsWordBoundary(s, p - 1)) continue;
        const char c = s[p];
        if (c == ':') {
            size_t e = p + 1;
            while (e < s.size() && s[e] >= 'a' && s[e] <= 'z') ++e;
            if (e > p + 1 && e < s.size() && s[e] == ':' && IsWordBoundary(s, e + 1)) {
                const auto it = k.colonWords.find(std::string(s.substr(p + 1, e - p - 1)));
                if (it != k.colonWords.end() && it->second < best) best = it->second;
            }
        }
        const auto first = static_cast<unsigned char>(c);
        if (p + 1 >= s.size() || !k.secondBytes[first].test(static_cast<unsigned char>(s[p + 1]))) continue;
        for (const auto& [v, n] : k.others[first])
            if (n < best && s.compare(p, v.size(), v) == 0 && IsWordBoundary(s, p + v.size())) best = n;
    }
    return best <= kEmoteCount ? best : 0;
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

bool ParseSmiley(std::string_view text, int16_t& number) {
    const std::string s = SmileysLowerAscii(text);
    for (size_t i = 0; i < s.size(); ++i) {
        if (const int code = CodeAt(s, i)) {
            number = static_cast<int16_t>(code);
            return true;
        }
    }
    // Every variant holds ':', ';' or "xd": a text without them names no keyword.
    if (s.find_first_of(":;x") == std::string::npos) return false;
    if (const int n = KeywordPass(s)) {
        number = static_cast<int16_t>(n);
        return true;
    }
    return false;
}

bool IsOnlySmiley(std::string_view text) {
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    int16_t ignored = 0;
    return ParseSmiley(text, ignored);
}
