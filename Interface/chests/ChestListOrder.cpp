#include "Interface/chests/ChestListOrder.h"

#include <algorithm>
#include <array>

namespace {

struct FoldPair {
    uint8_t from;
    char to;
};
// The small letters both tables fold.
constexpr FoldPair kSmallLetters[] = {{0xE4, 'a'}, {0xEF, 'i'}, {0xEB, 'e'}, {0xF6, 'o'}, {0xFC, 'u'},
                                      {0xE9, 'e'}, {0xE8, 'e'}, {0xE0, 'a'}, {0xF9, 'u'}, {0xE2, 'a'},
                                      {0xEE, 'i'}, {0xEA, 'e'}, {0xF4, 'o'}, {0xFB, 'u'}};
// The capitals only the personal and account chests fold.
constexpr FoldPair kCapitals[] = {{0xC9, 'E'}, {0xC8, 'E'}, {0xCA, 'E'}};

using FoldTable = std::array<uint8_t, 256>;

constexpr FoldTable MakeTable(bool capitals) {
    FoldTable t{};
    for (int i = 0; i < 256; ++i) t[size_t(i)] = uint8_t(i);
    for (const FoldPair& p : kSmallLetters) t[p.from] = uint8_t(p.to);
    if (capitals)
        for (const FoldPair& p : kCapitals) t[p.from] = uint8_t(p.to);
    return t;
}

constexpr FoldTable kPersonalTable = MakeTable(true);
constexpr FoldTable kGuildTable = MakeTable(false);

const FoldTable& TableFor(ChestNameFolding folding) {
    return folding == ChestNameFolding::kGuild ? kGuildTable : kPersonalTable;
}

uint8_t ChestListOrderLower(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c; }

std::string_view UpToNul(std::string_view s) {
    const size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

bool FoldedNameLess(std::string_view a, std::string_view b, ChestNameFolding folding) {
    const FoldTable& t = TableFor(folding);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = t[uint8_t(a[i])], y = t[uint8_t(b[i])];
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

void SortChestEntries(std::vector<ChestListEntry>& entries, ChestNameFolding folding) {
    // Folding while comparing needs no copies: faster than folding each name into a key first.
    std::sort(entries.begin(), entries.end(), [folding](const ChestListEntry& a, const ChestListEntry& b) {
        return FoldedNameLess(a.name, b.name, folding);
    });
}

bool ChestNameMatches(std::string_view name, std::string_view search) {
    name = UpToNul(name);
    search = UpToNul(search);
    if (search.empty()) return true;
    if (search.size() > name.size()) return false;
    auto same = [](char x, char y) { return ChestListOrderLower(uint8_t(x)) == ChestListOrderLower(uint8_t(y)); };
    return std::search(name.begin(), name.end(), search.begin(), search.end(), same) != name.end();
}
