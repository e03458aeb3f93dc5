// The list chests' name order and name search on raw bytes: the seventeen-letter table of the
// personal and account chests, the fourteen-letter table of the guild chest, byte order without
// case folding, prefixes first, and a search that lowers only A to Z.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Interface/chests/ChestListOrder.h"

namespace {

// Accented letters as Latin-1 bytes, kept apart from the letters that follow them.
const std::string kEAcute = "\xE9", kEGrave = "\xE8", kCapEAcute = "\xC9", kCapAGrave = "\xC0", kACirc = "\xE2";

ChestListEntry Named(const std::string& name) {
    ChestListEntry e;
    e.name = name;
    return e;
}

// The two chests' orders, the ones SortChestEntries sorts by.
bool PersonalChestLess(const ChestListEntry& a, const ChestListEntry& b) {
    return FoldedNameLess(a.name, b.name, ChestNameFolding::kPersonal);
}
bool GuildChestLess(const ChestListEntry& a, const ChestListEntry& b) {
    return FoldedNameLess(a.name, b.name, ChestNameFolding::kGuild);
}

// -1: a before b, 0: neither before the other, 1: b before a.
int Order(const std::string& a, const std::string& b, ChestNameFolding folding) {
    auto less = folding == ChestNameFolding::kGuild ? &GuildChestLess : &PersonalChestLess;
    const bool ab = less(Named(a), Named(b)), ba = less(Named(b), Named(a));
    EXPECT_FALSE(ab && ba) << a << " / " << b;
    return ab ? -1 : (ba ? 1 : 0);
}

TEST(ChestListOrder, PairsInBothTables) {
    struct Case {
        std::string a, b;
        int personal, guild;
    };
    const std::string epee = kCapEAcute + "p" + kEAcute + "e";
    const Case cases[] = {
        {epee, "Epee", 0, 1},                      // the personal table folds É, the guild one does not
        {"Banana", "apple", -1, -1},               // capitals before small letters
        {"Zebra", "Z" + kEGrave + "bre", -1, -1},  // Zèbre reads Zebre
        {"Z" + kEGrave + "bre", "arbre", -1, -1},  // Z is below a
        {kCapAGrave + "bc", "zzz", 1, 1},          // À is never folded
        {kCapEAcute + "clair", "Eb", 1, 1},        // Éclair reads Eclair; in the guild it follows ASCII
        {kCapEAcute + "clair", "Ed", -1, 1},
        {kCapEAcute + "clair", "zzz", -1, 1},
        {"b" + kACirc + "ton", "baton", 0, 0},  // small accented letters fold in both
        {kEAcute + "p" + kEAcute + "e", "epee", 0, 0},
        {"Sword", "Sword of Light", -1, -1},  // a prefix first
        {"arc", "arcs", -1, -1},
        {"\xE7"
         "a",
         "za", 1, 1},              // ç keeps its byte
        {"9 lives", "A", -1, -1},  // digits before letters
        {"same", "same", 0, 0},
        {"", "a", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Order(c.a, c.b, ChestNameFolding::kPersonal), c.personal) << c.a << " / " << c.b;
        EXPECT_EQ(Order(c.a, c.b, ChestNameFolding::kGuild), c.guild) << c.a << " / " << c.b;
    }
}

TEST(ChestListOrder, EveryFoldedByteReadsAsItsLetter) {
    struct Fold {
        uint8_t byte;
        char letter;
        bool guild;
    };
    const Fold folds[] = {{0xC9, 'E', false}, {0xC8, 'E', false}, {0xCA, 'E', false}, {0xE4, 'a', true},
                          {0xEF, 'i', true},  {0xEB, 'e', true},  {0xF6, 'o', true},  {0xFC, 'u', true},
                          {0xE9, 'e', true},  {0xE8, 'e', true},  {0xE0, 'a', true},  {0xF9, 'u', true},
                          {0xE2, 'a', true},  {0xEE, 'i', true},  {0xEA, 'e', true},  {0xF4, 'o', true},
                          {0xFB, 'u', true}};
    // The byte each byte reads as in a table: its letter where the table folds it, else itself.
    auto readAs = [&folds](int b, ChestNameFolding folding) {
        for (const Fold& f : folds)
            if (f.byte == b && (folding == ChestNameFolding::kPersonal || f.guild)) return int(uint8_t(f.letter));
        return b;
    };
    // Every pair of bytes, in the middle of a name, orders as the bytes they read as: a folded
    // byte ties with its letter, every other byte (the other accented capitals among them) keeps
    // its place.
    for (ChestNameFolding folding : {ChestNameFolding::kPersonal, ChestNameFolding::kGuild}) {
        for (int a = 0; a < 256; ++a) {
            const std::string x = std::string("x") + char(a) + "y";
            for (int b = 0; b < 256; ++b) {
                const std::string y = std::string("x") + char(b) + "y";
                ASSERT_EQ(FoldedNameLess(x, y, folding), readAs(a, folding) < readAs(b, folding))
                    << a << " / " << b << " guild " << (folding == ChestNameFolding::kGuild);
            }
        }
    }
}

TEST(ChestListOrder, SortedListsInBothTables) {
    std::vector<ChestListEntry> entries;
    for (const char* n : {"apple", "Zebra",
                          "\xC9"
                          "cu",
                          "Banana",
                          "\xC0"
                          "rc",
                          "Eau", "Ex"})
        entries.push_back(Named(n));
    auto names = [](const std::vector<ChestListEntry>& v) {
        std::vector<std::string> out;
        for (const ChestListEntry& e : v) out.push_back(e.name);
        return out;
    };
    std::vector<ChestListEntry> personal = entries, guild = entries;
    SortChestEntries(personal, ChestNameFolding::kPersonal);
    SortChestEntries(guild, ChestNameFolding::kGuild);
    EXPECT_EQ(names(personal), (std::vector<std::string>{"Banana", "Eau",
                                                         "\xC9"
                                                         "cu",
                                                         "Ex", "Zebra", "apple",
                                                         "\xC0"
                                                         "rc"}));
    EXPECT_EQ(names(guild), (std::vector<std::string>{"Banana", "Eau", "Ex", "Zebra", "apple",
                                                      "\xC0"
                                                      "rc",
                                                      "\xC9"
                                                      "cu"}));

    std::vector<ChestListEntry> none, one = {Named("only")};
    SortChestEntries(none, ChestNameFolding::kPersonal);
    SortChestEntries(one, ChestNameFolding::kGuild);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(names(one), std::vector<std::string>{"only"});
}

// The sort leaves a list the comparator finds sorted, holding the same names.
TEST(ChestListOrder, SortLeavesTheSameNamesInTheComparatorsOrder) {
    std::mt19937 random(20261215);
    const std::string alphabet =
        std::string("aAeEzZ 9") + "\xC9\xC8\xCA\xE9\xE8\xE0\xC0\xE7\xFF\x80" + std::string(1, '\0');
    auto name = [&] {
        std::string s(random() % 6, ' ');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    for (ChestNameFolding folding : {ChestNameFolding::kPersonal, ChestNameFolding::kGuild}) {
        std::vector<ChestListEntry> entries;
        for (int i = 0; i < 500; ++i) entries.push_back(Named(name()));
        std::vector<ChestListEntry> sorted = entries;
        SortChestEntries(sorted, folding);
        auto less = folding == ChestNameFolding::kGuild ? &GuildChestLess : &PersonalChestLess;
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
        auto byName = [](const ChestListEntry& x, const ChestListEntry& y) { return x.name < y.name; };
        std::sort(entries.begin(), entries.end(), byName);
        std::sort(sorted.begin(), sorted.end(), byName);
        EXPECT_TRUE(std::equal(entries.begin(), entries.end(), sorted.begin(), sorted.end(),
                               [](const ChestListEntry& x, const ChestListEntry& y) { return x.name == y.name; }));
    }
}

TEST(ChestListOrder, NameSearch) {
    struct Case {
        std::string name, search;
        bool found;
    };
    const Case cases[] = {
        {"Long sword", "SWORD", true},
        {"Grand arc", "ARC", true},
        {"Ring of Fire", "ring", true},
        {"Earring", "ring", true},
        {kEAcute + "p" + kEAcute + "e", kCapEAcute + "P" + kCapEAcute + "E", false},  // accents are not lowered
        {kCapEAcute + "p" + kEAcute + "e longue", kEAcute + "p" + kEAcute + "e", false},
        {kEAcute + "p" + kEAcute + "e", "epee", false},  // and not folded
        {"Anything", "", true},
        {"", "", true},
        {"", "a", false},
        {"ab", "abc", false},
        {std::string("ab\0cd", 5), "cd", false},   // the name ends at its NUL
        {"ring", std::string("ri\0zz", 5), true},  // so does the search text
        {"\xC0"
         "B",
         "\xC0"
         "b",
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(ChestNameMatches(c.name, c.search), c.found) << c.name << " / " << c.search;
}

}  // namespace
