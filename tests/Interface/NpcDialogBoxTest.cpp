// The talk box shows keyword links as their words and keeps the text it was given.
#include <gtest/gtest.h>

#include "Interface/NpcDialogBox.h"

namespace {

TEST(NpcDialogBox, KeywordsBecomeTheirWords) {
    struct Case {
        const char* text;
        const char* shown;
        size_t keywords;
    } cases[] = {{"", "", 0},
                 {"plain", "plain", 0},
                 {"Buy a @sword@ or @shield@!", "Buy a sword or shield!", 2},
                 {"open @ only", "open @ only", 0},
                 {"@a@@b@ @c", "ab @c", 2}};
    for (const Case& c : cases) {
        std::vector<std::string> words;
        EXPECT_EQ(NpcDialogBox::ShownText(c.text, &words), c.shown) << c.text;
        EXPECT_EQ(words.size(), c.keywords) << c.text;
    }
    NpcDialogBox box;
    std::string shown;
    box.ParseText("Hello @there@", 0xFFFFFF, 0, 0, shown);
    EXPECT_EQ(shown, "Hello there");
    EXPECT_EQ(box.GetText(), "Hello @there@");
    ASSERT_EQ(box.Keywords().size(), 1u);
    EXPECT_EQ(box.Keywords()[0], "there");
    box.SetText("", 0, 0, 0);
    EXPECT_EQ(box.GetText(), "");
    EXPECT_EQ(box.BoxWidth(), 0);
}

}  // namespace
