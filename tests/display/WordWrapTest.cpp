// Word wrap by character count and by pixel width: forced breaks, cuts of over-wide words,
// single-line cuts with "...", indents, and tags that never count.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "display/ColorTags.h"
#include "display/TextFont.h"
#include "display/WordWrap.h"
#include "tests/display/RecordedTextTable.h"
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

// A measure that reads texts as the wrap's parse says and gives each character a width of its own
// (none for the bytes a font lacks), counting the characters it is asked to measure.
struct CountingMeasure {
    WrapParse parse;
    uint64_t* measured;
    uint32_t operator()(std::string_view s) const {
        *measured += s.size();
        const std::string shown = parse == WrapParse::Literal ? std::string(s)
                                  : parse == WrapParse::Tags  ? StripColorTags(s)
                                                              : VisibleMixedText(s);
        uint32_t width = 0;
        for (unsigned char c : shown) width += ProportionalTableDevice::Advance(c);
        return width;
    }
};

// The wrap of a line as the line measured whole, after every word: a word alone on a line is cut
// as the wrap cuts a text of that word alone.
Lines WholeLineWrap(const std::vector<WrapWord>& words, uint32_t limit, WrapParse parse, const WrapMeasure& measure) {
    Lines lines;
    std::string current;
    for (const WrapWord& w : words) {
        if (w.isBreak) {
            lines.push_back(current);
            current.clear();
            continue;
        }
        if (!current.empty()) {
            const std::string candidate = current + " " + w.text;
            if (measure(candidate) < limit) {
                current = candidate;
                continue;
            }
            lines.push_back(current);
            current.clear();
        }
        Lines pieces;
        WrapWords({w}, int32_t(limit), false, false, measure, pieces, parse);
        current = pieces.back();
        pieces.pop_back();
        lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// However words are joined on a line (tags that open on one word and close on another, closers,
// unfinished tags, marks, brackets and zero-width characters), the lines are those of a walk that
// measures each candidate line whole.
TEST(WordWrapTest, LinesAreThoseOfTheWholeLineMeasure) {
    std::mt19937 rng(11);
    const std::vector<std::string> pieces = {"a", "bc", "defg", "[:",   ":]",   "[/]",      "[:red:]", "[::]", "[",
                                             ":", "]",  "/",    "\x01", "\x81", "\x81\x81", "x[:y",    "z:]w"};
    const WrapParse parses[] = {WrapParse::Tags, WrapParse::Literal, WrapParse::Mixed};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = 1 + int(rng() % 30);
        for (int i = 0; i < count; ++i) {
            text += pieces[rng() % pieces.size()];
            if (rng() % 3 == 0) text += ' ';
        }
        const uint32_t limit = 10 + rng() % 80;
        const WrapParse parse = parses[rng() % 3];
        uint64_t measured = 0;
        const WrapMeasure measure = CountingMeasure{parse, &measured};
        const std::vector<WrapWord> words = SplitWords(text, false);
        if (words.empty()) continue;
        Lines lines;
        WrapWords(words, int32_t(limit), false, false, measure, lines, parse);
        ASSERT_EQ(lines, WholeLineWrap(words, limit, parse, measure))
            << "text \"" << text << "\", limit " << limit << ", parse " << int(parse);
        // One line: the words that fit joined, or a cut of the line where a word no longer fits,
        // with "...".
        Lines single;
        WrapWords(words, int32_t(limit), false, true, measure, single, parse);
        ASSERT_EQ(single.size(), 1u);
        std::string line;
        bool cut = false;
        for (const WrapWord& w : words) {
            const std::string candidate = line.empty() ? w.text : line + " " + w.text;
            if (measure(candidate) >= limit) {
                if (line.empty()) line = w.text;
                cut = true;
                break;
            }
            line = candidate;
        }
        if (!cut) {
            EXPECT_EQ(single[0], line) << text << " / " << limit;
        } else {
            ASSERT_GE(single[0].size(), 3u) << text << " / " << limit;
            EXPECT_EQ(single[0].substr(single[0].size() - 3), "...") << text << " / " << limit;
            EXPECT_EQ(line.compare(0, single[0].size() - 3, single[0], 0, single[0].size() - 3), 0)
                << text << " / " << limit;
        }
    }
}

// Zero-width words between blanks put hundreds of words on a line; the line's width grows word by
// word, so every character is measured a few times at most, not once for every word after it.
TEST(WordWrapTest, EachCharacterIsMeasuredAFewTimesOnly) {
    std::string hostile;
    while (hostile.size() < 65536) hostile += "\x81 ";
    const std::string player =
        "[\"08:15:02 PM\"]" + EncodeMixedText({{"{", false}, {"Eve", true}, {"}\":\" ", false}, {hostile, true}});
    // Words that are whole tags: each shows nothing once another word follows it, the last shows
    // as text; and words that open and close a colour, in the game's piece of a player's line.
    std::string wholeTags;
    while (wholeTags.size() < 65536) wholeTags += "[::] ";
    std::string colouredWords;
    while (colouredWords.size() < 65536) colouredWords += "[:red:]\x81[/] ";
    const std::string taggedPiece =
        "[\"08:15:02 PM\"]" +
        EncodeMixedText({{"{", false}, {"Eve", true}, {"}\":\" ", false}, {colouredWords, false}});
    // Unfinished tags that a later word closes, again and again.
    std::string reopened;
    while (reopened.size() < 65536) reopened += "\x81[: :]\x81 ";
    struct Case {
        const char* what;
        std::string text;
        WrapParse parse;
        bool single;
    };
    const Case cases[] = {
        {"game text", hostile, WrapParse::Tags, false},
        {"literal", hostile, WrapParse::Literal, false},
        {"mixed", hostile, WrapParse::Mixed, false},
        {"a player's chat line", player, WrapParse::Mixed, false},
        {"one line", hostile + "abcdefgh", WrapParse::Mixed, true},
        {"whole tags, game text", wholeTags, WrapParse::Tags, false},
        {"whole tags, mixed", wholeTags, WrapParse::Mixed, false},
        {"coloured words in the tagged piece of a player's line", taggedPiece, WrapParse::Mixed, false},
        {"unfinished tags closed by the next word", reopened, WrapParse::Tags, false},
        {"unfinished tags closed by the next word, mixed", reopened, WrapParse::Mixed, false},
    };
    for (const Case& c : cases) {
        uint64_t measured = 0;
        Lines lines;
        WrapWords(SplitWords(c.text, true), 400, false, c.single, CountingMeasure{c.parse, &measured}, lines, c.parse);
        EXPECT_GT(lines.size(), 0u) << c.what;
        EXPECT_LT(measured, 4 * c.text.size()) << c.what;
    }
}

}  // namespace
