// The colour-tag grammar: colour names and hexadecimal colours, opening and closing tags, and the
// removal of tags before text is measured.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "display/ColorTags.h"

namespace {

struct ColorCase {
    const char* text;
    uint32_t color;
};

TEST(ColorTags, ColourTextsGiveTheirColours) {
    const ColorCase cases[] = {
        {"red", 0x0000FF},   {"Orange", 0x00A5FF},  {"ORANGE", 0x00A5FF},   {"#00FF00", 0x00FF00}, {"00ff00", 0x00FF00},
        {"#0F0", 0xFFFFFF},  {"pink", 0xFFFFFF},    {"", 0xFFFFFF},         {"#123456", 0x563412}, {"abcdef", 0xEFCDAB},
        {"gray", 0x808080},  {"purple", 0x800080},  {"blue", 0xFF0000},     {"black", 0x000000},   {"yellow", 0x00FFFF},
        {"green", 0x00FF00}, {"#12345g", 0xFFFFFF}, {"##123456", 0xFFFFFF}, {"1234567", 0xFFFFFF}, {"re d", 0xFFFFFF},
    };
    for (const ColorCase& c : cases) EXPECT_EQ(ParseColor(c.text), c.color) << '"' << c.text << '"';
}

struct TagCase {
    const char* text;
    size_t pos;
    bool tag;
    size_t length;
    uint32_t color;
};

TEST(ColorTags, OpeningTagsAreRecognisedWhereTheyAreComplete) {
    const TagCase cases[] = {
        {"[:red:]x", 0, true, 7, 0x0000FF},
        {"[:red:]", 0, true, 7, 0x0000FF},  // five or more characters left: enough
        {"[::]x", 0, true, 4, 0xFFFFFF},    // empty colour text: white
        {"[::]", 0, false, 0, 0},           // the same four characters at the end: text
        {"a[:#00ff00:]b", 1, true, 11, 0x00FF00},
        {"[:red", 0, false, 0, 0},  // no ":]" after it
        {"[:red:", 0, false, 0, 0},
        {"[ :red:]", 0, false, 0, 0},
        {"[:a b:]", 0, true, 7, 0xFFFFFF},  // a blank inside is still a colour text
        {"[:red:]", 1, false, 0, 0},
        {"[:x:][:y:]", 0, true, 5, 0xFFFFFF},  // the first ":]" ends it
        {"x", 5, false, 0, 0},                 // past the end
    };
    for (const TagCase& c : cases) {
        size_t length = 0;
        uint32_t color = 0;
        EXPECT_EQ(ParseColorTag(c.text, c.pos, &length, &color), c.tag) << c.text << " @" << c.pos;
        if (c.tag) {
            EXPECT_EQ(length, c.length) << c.text;
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
    EXPECT_TRUE(IsColorTagEnd("[/]", 0));
    EXPECT_TRUE(IsColorTagEnd("a[/]", 1));
    EXPECT_FALSE(IsColorTagEnd("[/", 0));
    EXPECT_FALSE(IsColorTagEnd("[/]", 1));
    EXPECT_FALSE(IsColorTagEnd("[\\]", 0));
}

TEST(ColorTags, StripRemovesOnlyMatchedTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"[:red:]a[:blue:]b[/]c[/]d", "abcd"},
        {"x[/]y", "x[/]y"},            // nothing open: text
        {"[:red:]a[/][/]b", "a[/]b"},  // the second closes nothing
        {"[:red:]unfinished", "unfinished"},
        {"say \"hi\" {aside}", "say \"hi\" {aside}"},
        {"[:red", "[:red"},
        {"[::]", "[::]"},
        {"[::]x", "x"},
        {"", ""},
        {"[:a:][:b:][:c:]x[/][/][/][/]", "x[/]"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(StripColorTags(in), out) << in;
    EXPECT_EQ(FilterColorTags("[:red:]a[/]", true), "[:red:]a[/]");
    EXPECT_EQ(FilterColorTags("[:red:]a[/]", false), "a");
}

// The scanner shares its search between positions; it must answer every position as the plain
// recogniser does, whatever the text.
TEST(ColorTags, ScannerAgreesWithTheRecogniserOnAnyText) {
    std::mt19937 rng(42);
    const char alphabet[] = "[:]/#ab ";
    for (int round = 0; round < 2000; ++round) {
        std::string text(rng() % 24, ' ');
        for (char& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
        ColorTagScanner scan(text);
        for (size_t i = 0; i < text.size(); ++i) {
            size_t l1 = 0, l2 = 0;
            uint32_t c1 = 0, c2 = 0;
            const bool a = ParseColorTag(text, i, &l1, &c1);
            const bool b = scan.OpeningTagAt(i, &l2, &c2);
            ASSERT_EQ(a, b) << text << " @" << i;
            if (a) {
                ASSERT_EQ(l1, l2) << text;
                ASSERT_EQ(c1, c2) << text;
            }
        }
    }
}

TEST(ColorTags, ManyUnfinishedTagsStripInOnePass) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "[:x";
    EXPECT_EQ(StripColorTags(text), text);
}

}  // namespace
