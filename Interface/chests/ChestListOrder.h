// The order and the name search of the list chests. Names are byte strings in the game's
// single-byte code page. The order folds a fixed set of accented Latin-1 letters to their plain
// letters and then compares unsigned bytes, with no case folding (every ASCII capital sorts before
// every small letter); the personal and account chests fold seventeen letters (three capitals among
// them), the guild chest fourteen (small letters only). The search lowers only A to Z, never
// accents, and matches a contiguous piece of the name. Both work on copies: names never change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One item of a list chest, as the server sends it and the window keeps it.
struct ChestListEntry {
    std::string name;
    uint32_t itemType = 0;   // icon and sound id; 161 is the gold entry
    uint32_t itemId = 0;     // the id the put, take and information requests carry
    uint32_t layoutKey = 0;  // copied into the preview's record
    int64_t quantity = 0;
    int32_t charges = 0;
    uint32_t category = 0;  // what the tabs select on
};

enum class ChestNameFolding : uint8_t {
    kPersonal,  // seventeen letters: É È Ê and the fourteen small letters
    kGuild,     // the fourteen small letters ä ï ë ö ü é è à ù â î ê ô û
};

// True when a's name sorts strictly before b's, each byte read through the folding's table (equal
// names: false either way).
bool FoldedNameLess(std::string_view a, std::string_view b, ChestNameFolding folding);

// Sorts in place by the folded names, unstable (equal names keep no defined order).
void SortChestEntries(std::vector<ChestListEntry>& entries, ChestNameFolding folding);

// The name search: true when the search text, A to Z lowered, occurs in the name, A to Z lowered;
// both are read up to their first NUL. An empty search text is found in every name.
bool ChestNameMatches(std::string_view name, std::string_view search);

// The longest name a list row shows; longer names are cut there.
inline constexpr size_t kChestRowNameBytes = 254;
