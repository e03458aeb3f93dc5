// Emote codes, keywords and emoticons in typed lines.
#include "Interface/chat/Smileys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Smileys, EdgeCases) {
    struct Case {
        std::string text;
        int expected;  // 0: no emote
    };
    const Case cases[] = {
        {"", 0},
        {"[sm136]", 136},
        {":smile137:", 0},
        {":smile0:", 0},
        {":sm007:", 7},
        {":SMILE5:", 5},
        {"[S:5]", 5},
        {":s:12:", 12},
        {":sm65537:", 0},
        {":smile" + std::string(40, '9') + ":", 0},
        {":smile" + std::string(38, '0') + "42:", 42},
        {":smile5]", 0},
        {"[sm5:", 0},
        {":smile:5:", 0},
        {":smile:", 52},
        {"::smile5:", 5},
        {":smile0:smile5:", 5},
        {"abc:smile5:def", 5},
        {"I like cake", 0},
        {"I like :cake:", 1},
        {"x:cake:", 0},
        {":cake:s", 0},
        {":cake:!", 1},
        {":KUCHEN:", 1},
        {"hi :kiss: and :cake:", 1},
        {":cake: [sm5]", 5},
        {":dodo:", 62},
        {":ok:", 97},
        {":pouce:", 91},
        {"xd", 56},
        {"XD", 56},
        {"xdd", 0},
        {"5:)", 0},
        {"hi :)", 52},
        {":)!", 52},
        {"hi:)", 0},
        {":)x", 0},
        {":) ok", 52},
        {":D", 56},
        {";-)", 64},
        {"\xE9:)", 52},
        {"[sm", 0},
        {":", 0},
    };
    for (const Case& c : cases) {
        int16_t n = -7;
        const bool found = ParseSmiley(c.text, n);
        EXPECT_EQ(found, c.expected != 0) << c.text;
        EXPECT_EQ(n, c.expected != 0 ? c.expected : -7) << c.text << ": the number is untouched without an emote";
    }
}

TEST(Smileys, OnlyAnEmote) {
    EXPECT_FALSE(IsOnlySmiley(""));
    EXPECT_TRUE(IsOnlySmiley(":smile5:"));
    EXPECT_TRUE(IsOnlySmiley(":)"));
    EXPECT_TRUE(IsOnlySmiley(":kuss:"));
    EXPECT_TRUE(IsOnlySmiley("hello:smile5:"));
    EXPECT_FALSE(IsOnlySmiley(":) ok"));
    EXPECT_FALSE(IsOnlySmiley(":)\t"));
    EXPECT_FALSE(IsOnlySmiley("\n:)"));
    EXPECT_FALSE(IsOnlySmiley("hello"));
}

// Every keyword in its colon form, alone and inside a sentence, names its own row; so does every
// code of every number.
TEST(Smileys, EveryColonKeywordNamesItsRow) {
    std::set<std::string> seen;
    for (const SmileyKeywordRow& row : kSmileyKeywordTable) {
        for (const char* keyword : {row.english, row.french, row.german}) {
            if (!*keyword) continue;
            EXPECT_TRUE(seen.insert(keyword).second) << keyword << " is in two rows";
            const std::string colon = std::string(":") + keyword + ":";
            int16_t n = 0;
            ASSERT_TRUE(ParseSmiley(colon, n)) << colon;
            EXPECT_EQ(n, row.number) << colon;
            n = 0;
            ASSERT_TRUE(ParseSmiley("well " + colon + ", friend", n)) << colon;
            EXPECT_EQ(n, row.number) << colon;
            n = 0;
            EXPECT_FALSE(ParseSmiley(keyword, n)) << keyword << " alone names nothing";
        }
        int16_t n = 0;
        ASSERT_TRUE(ParseSmiley("[sm" + std::to_string(row.number) + "]", n));
        EXPECT_EQ(n, row.number);
    }
    EXPECT_EQ(std::size(kSmileyKeywordTable), 136u);
}

TEST(Smileys, EmoticonRowsNameTheirEmote) {
    for (const SmileyEmoticonRow& row : kSmileyEmoticonTable)
        for (const char* v : row.variants) {
            if (!*v) continue;
            int16_t n = 0;
            ASSERT_TRUE(ParseSmiley(v, n)) << v;
            EXPECT_EQ(n, row.number) << v;
        }
}

TEST(Smileys, NamesAndVariantLists) {
    EXPECT_EQ(GetSmileyName(1), "Smile 1: :smile1:, [sm1], :cake:, :gateau:, :kuchen:");
    EXPECT_EQ(GetSmileyName(4), "Smile 4: :smile4:, [sm4], :eggplant:, :aubergine:");
    EXPECT_EQ(GetSmileyName(84), "Smile 84: :smile84:, [sm84], :gg:");
    EXPECT_EQ(GetSmileyName(97), "Smile 97: :smile97:, [sm97], :ok:, :ok:");
    EXPECT_EQ(GetSmileyName(52),
              "Smile 52: :smile52:, [sm52], :smile:, :sourire:, :lachen:, :), :-), :smile:, :sourire:");
    EXPECT_EQ(SmileyKeywordList(0), (std::vector<std::string>{":smile0:", "[sm0]"}));
    EXPECT_EQ(SmileyKeywordList(-3), (std::vector<std::string>{":smile-3:", "[sm-3]"}));
    EXPECT_EQ(FindSmileyKeywords(137), nullptr);
    ASSERT_NE(FindSmileyKeywords(136), nullptr);
    EXPECT_STREQ(FindSmileyKeywords(136)->german, "ausrufezeichen");
}

TEST(Smileys, WholeWords) {
    const struct {
        const char* text;
        bool found;
    } cases[] = {{"a :) b", true}, {"x :)x :)", true}, {"a:)", false}, {":)a", false}, {"", false}};
    for (const auto& c : cases) {
        int16_t n = 0;
        EXPECT_EQ(ParseSmiley(c.text, n), c.found) << c.text;
        EXPECT_EQ(n, c.found ? 52 : 0) << c.text;
    }
    EXPECT_TRUE(IsWordBoundary("ab", 2));
    EXPECT_TRUE(IsWordBoundary("a\xE9", 1));
    EXPECT_FALSE(IsWordBoundary("a9", 1));
}

}  // namespace

namespace {

// The word occurs with a non-alphanumeric byte (or an end of the text) on both sides.
bool ContainsWord(std::string_view text, std::string_view word) {
    if (word.empty()) return false;
    for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, p + 1))
        if ((p == 0 || IsWordBoundary(text, p - 1)) && IsWordBoundary(text, p + word.size())) return true;
    return false;
}

// The keyword pass as the variant lists say it: the lowest emote any of whose variants stands in
// the lowered text as a whole word.
int KeywordPassByLists(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // The lists, built once: the comparison below runs thousands of texts.
    static const std::vector<std::vector<std::string>> lists = [] {
        std::vector<std::vector<std::string>> all;
        for (int16_t n = 1; n <= 136; ++n) all.push_back(SmileyKeywordList(n));
        return all;
    }();
    for (size_t n = 1; n <= lists.size(); ++n) {
        const std::vector<std::string>& list = lists[n - 1];
        for (size_t i = 2; i < list.size(); ++i)
            if (ContainsWord(text, list[i])) return int(n);
    }
    return 0;
}

TEST(Smileys, KeywordPassAgreesWithTheVariantLists) {
    // Pieces that make near-misses likely: colons, keyword halves, emoticon parts, letters.
    const std::vector<std::string> pieces = {":",     "::",   "cake", "kuss", ":)", ")",   "-",  "x", "d", " ",
                                             "ok",    ":o",   "k:",   "CAKE", ";",  "sm",  "5",  "[", "]", "\xE9",
                                             "pouce", "wein", "lol",  "ane",  "or", "des", "go", "a", "!", ":-"};
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int count = int(next() % 8);
        for (int i = 0; i < count; ++i) text += pieces[(next() >> 8) % pieces.size()];
        int16_t n = 0;
        const bool found = ParseSmiley(text, n);
        // Texts with a code are decided by the code scan; the rest by the keyword pass.
        if (text.find("sm") != std::string::npos || text.find("SM") != std::string::npos) continue;
        const int expected = KeywordPassByLists(text);
        ASSERT_EQ(found ? n : 0, expected) << "\"" << text << "\"";
    }
}

}  // namespace
