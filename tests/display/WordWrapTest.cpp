// Word wrap by character count and by pixel width: forced breaks, cuts of over-wide words,
// single-line cuts with "...", indents, and tags that never count.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "display/ColorTags.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "tests/display/RecordingTextDevice.h"

namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* name;
    const char* source;
    int32_t limit;
    bool parseBreaks;
    bool singleLine;
    bool indent;
    Lines lines;
};

const WrapCase kLengthCases[] = {
    {"empty", "", 10, true, false, false, {}},
    {"blanks only", "   \t ", 10, true, false, false, {}},
    {"blanks only, single line", "   ", 10, true, true, false, {}},
    {"forced break", "a<>b", 10, true, false, false, {"a", "b"}},
    {"break not parsed", "a<>b", 10, false, false, false, {"a<>b"}},
    {"leading break", "<>a", 10, true, false, false, {"", "a"}},
    {"two breaks", "a<><>b", 10, true, false, false, {"a", "", "b"}},
    {"trailing break", "a<>", 10, true, false, false, {"a"}},
    {"white space collapses", "a \t\n\r\v\f b", 10, true, false, false, {"a b"}},
    {"at most limit - 1", "abcd efgh ijkl", 10, true, false, false, {"abcd efgh", "ijkl"}},
    {"tags do not count", "[:red:]abcdefghi[/] x", 10, true, false, false, {"[:red:]abcdefghi[/]", "x"}},
    {"limit 0 cuts every character", "ab c", 0, true, false, false, {"a", "b", "c"}},
    {"over-wide word cut", "abcdefghijklmnopqrstu", 10, true, false, false, {"abcdefghi", "jklmnopqr", "stu"}},
    {"cut after a line", "ab cdefghijklm", 5, true, false, false, {"ab", "cdef", "ghij", "klm"}},
    {"cut inside a tag", "[:red:]abcdef", 5, true, false, false, {"[:red:]abcd", "ef"}},
    {"negative limit fits all", "a b c", -1, true, false, false, {"a b c"}},
    {"single: fits", "ab cd", 10, true, true, false, {"ab cd"}},
    {"single: first word too wide", "abcdefghijkl", 10, true, true, false, {"abcdef..."}},
    {"single: one character and dots", "abcdef", 5, true, true, false, {"a..."}},
    {"single: only dots fit", "abcd", 4, true, true, false, {"..."}},
    {"single: not even dots", "abcd", 3, true, true, false, {"..."}},
    {"single: second word too wide", "abc defghij", 10, true, true, false, {"abc..."}},
    {"single: trimmed line", "abcdefgh ijk", 10, true, true, false, {"abcdef..."}},
    {"single: break ends it", "a<>b", 10, true, true, false, {"a"}},
    {"single: leading break", "<>a", 10, true, true, false, {""}},
    {"single: no indent", "aaaa bbbb cccc", 10, true, true, true, {"aaaa b..."}},
    {"indent after the first", "aaaa bbbb cccc", 10, true, false, true, {"aaaa bbbb", "  cccc"}},
    {"indent on empty lines", "a<><>b", 10, true, false, true, {"a", "  ", "  b"}},
    {"indent not measured", "aaaaaaaaa bbbbbbbbb", 10, true, false, true, {"aaaaaaaaa", "  bbbbbbbbb"}},
};

class LengthWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LengthWrap, GivesTheLines) {
    const WrapCase& c = GetParam();
    WordWrap wrap;
    wrap.SetParseLineBreaks(c.parseBreaks);
    wrap.SetSingleLine(c.singleLine);
    wrap.AddText(c.source);
    wrap.WrapToLength(c.limit, c.indent);
    EXPECT_EQ(wrap.GetLines(), c.lines);
    EXPECT_EQ(wrap.GetLineCount(), c.lines.size());
    EXPECT_EQ(wrap.GetLine(wrap.GetLineCount()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LengthWrap, ::testing::ValuesIn(kLengthCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(WordWrapTest, AddedTextsAreJoinedByOneBlank) {
    WordWrap wrap;
    wrap.AddText("a");
    wrap.AddText("");
    wrap.AddText("b");
    EXPECT_EQ(wrap.GetSource(), "a b");
    wrap.WrapToLength(100, false);
    ASSERT_EQ(wrap.GetLineCount(), 1u);
    wrap.WrapToLength(2, false);  // a second wrap replaces the lines
    EXPECT_EQ(wrap.GetLines(), (Lines{"a", "b"}));
}

TEST(WordWrapTest, PixelWrapsMeasureStrippedTextBelowTheLimit) {
    RecordingTextDevice device;
    device.charWidth = 10;
    TextFont font;
    const struct {
        int32_t limit;
        Lines lines;
    } cases[] = {
        {70, {"aaa", "[:red:]bbb[/]"}}, {71, {"aaa [:red:]bbb[/]"}}, {25, {"aa", "a", "[:red:]bb", "b[", "/]"}}};
    for (const auto& c : cases) {
        WordWrap wrap;
        wrap.AddText("aaa [:red:]bbb[/]");
        wrap.WrapToWidth(c.limit, &font, false);
        EXPECT_EQ(wrap.GetLines(), c.lines) << c.limit;

        auto slot = reinterpret_cast<qyx::platform::HFONT>(0x99);
        WordWrap bySlot;
        bySlot.AddText("aaa [:red:]bbb[/]");
        bySlot.WrapToWidthForFont(c.limit, &slot, false);
        EXPECT_EQ(bySlot.GetLines(), c.lines) << c.limit;
    }
}

TEST(WordWrapTest, LiteralTextCountsTagsAndBreaksNothing) {
    WordWrap wrap;
    wrap.SetLiteral(true);
    wrap.AddText("[:red:]ab<>cd");
    wrap.WrapToLength(100, false);
    EXPECT_EQ(wrap.GetLines(), (Lines{"[:red:]ab<>cd"}));
    wrap.WrapToLength(8, false);
    EXPECT_EQ(wrap.GetLines(), (Lines{"[:red:]", "ab<>cd"}));
}

// Over-wide tag-free words are cut by halving; the lines must be those of a plain walk that drops
// one character at a time, as the reference below does.
Lines ReferenceWrap(const std::string& text, uint32_t limit) {
    Lines lines;
    std::string current;
    auto flush = [&]() {
        if (!current.empty()) lines.push_back(current);
        current.clear();
    };
    for (const WrapWord& w : SplitWords(text, true)) {
        std::string rest = w.text;
        while (!rest.empty()) {
            const std::string candidate = current.empty() ? rest : current + " " + rest;
            if (candidate.size() < limit) {
                current = candidate;
                rest.clear();
            } else if (!current.empty()) {
                flush();
            } else {
                std::string piece = rest;
                while (piece.size() >= 2 && piece.size() >= limit) piece.pop_back();
                current = piece;
                rest.erase(0, piece.size());
                flush();
            }
        }
    }
    flush();
    return lines;
}

TEST(WordWrapTest, CutsAreTheLongestFittingPrefixes) {
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        const int words = 1 + int(rng() % 6);
        for (int w = 0; w < words; ++w) {
            if (w) text += ' ';
            const size_t length = 1 + rng() % 40;
            for (size_t i = 0; i < length; ++i) text += char('a' + rng() % 26);
        }
        const int32_t limit = int32_t(rng() % 15);
        WordWrap wrap;
        wrap.AddText(text);
        wrap.WrapToLength(limit, false);
        ASSERT_EQ(wrap.GetLines(), ReferenceWrap(text, uint32_t(limit))) << text << " / " << limit;
    }
}

TEST(WordWrapTest, SplitKeepsTagsWithTheirCharacters) {
    const std::vector<WrapWord> words = SplitWords("[:red:]a b[/] <>c", true);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, "[:red:]a");
    EXPECT_EQ(words[1].text, "b[/]");
    EXPECT_TRUE(words[2].isBreak);
    EXPECT_EQ(words[3].text, "c");
}

}  // namespace
