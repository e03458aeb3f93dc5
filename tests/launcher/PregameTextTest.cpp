// The launcher's texts: the built-in English table behind the translation file, the checked
// numbers of the update line, and the reading of text files in the game's code page.
#include <gtest/gtest.h>

#include <string>

#include "core/LocalizedTextTable.h"
#include "launcher/Pregame.h"
#include "tests/launcher/PatchTestSupport.h"

namespace {

class PregameTextTest : public ::testing::Test {
protected:
    void TearDown() override { LocalizedTextTable::Instance().LoadFromText("{}", 0); }
};

TEST_F(PregameTextTest, BuiltInTextsStandInForMissingOnesOnly) {
    LocalizedTextTable& table = LocalizedTextTable::Instance();
    ASSERT_TRUE(table.LoadFromText(R"({"en": {"1400": "Keep me", "2": "_Play"}})", 0));
    EXPECT_EQ(pregame::Text(1400), "Keep me") << "the file wins";
    EXPECT_EQ(pregame::Text(1401), "Choose a server") << "missing from the file";
    EXPECT_EQ(pregame::Text(1465), "Update failed:");
    EXPECT_EQ(pregame::Text(2), "Play");
    EXPECT_EQ(pregame::Text(3), std::string(LocalizedTextTable::kMissingTextPrefix) + "3")
        << "outside the table the service's own message shows";

    if (table.Load()) GTEST_SKIP() << "a translation file lies next to the test program";
    EXPECT_EQ(pregame::Text(1458), "Updating game files: %d of %d (%d%%)");
    EXPECT_EQ(pregame::Text(2), LocalizedTextTable::kNotLoadedText);
}

TEST_F(PregameTextTest, TheUpdateLineTakesOnlyATranslationWithThreeIntegers) {
    LocalizedTextTable& table = LocalizedTextTable::Instance();
    ASSERT_TRUE(table.LoadFromText(R"j({"en": {"1458": "Fichiers : %d sur %d (%d %%)"}})j", 0));
    EXPECT_EQ(pregame::UpdatingFilesText(3, 10, 25), "Fichiers : 3 sur 10 (25 %)");
    for (const char* bad : {"%s of %d (%d%%)", "%d of %d", "%d %d %d %n", "%d of %d (%d) %x"}) {
        ASSERT_TRUE(table.LoadFromText(std::string(R"({"en": {"1458": ")") + bad + R"("}})", 0));
        EXPECT_EQ(pregame::UpdatingFilesText(3, 10, 25), "Updating game files: 3 of 10 (25%)") << bad;
    }
}

TEST(PregameUtf8, IsUtf8NeedsAWellFormedMultiByteSequence) {
    struct Case {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"plain ascii", false}, {"caf\xC3\xA9", true},         {"caf\xE9", false},               // Windows-1252
        {"\xE2\x82\xAC", true}, {"\xE2\x82", false},                                             // cut at the end
        {"\xC3", false},        {"\xF0\x9F\x98\x80 ok", true}, {"\xF8\x88\x80\x80\x80", false},  // five-byte lead
        {"\xC3\x28", false},                                                                     // no continuation byte
        {"\x80", false},     // a lone continuation byte
        {"\xC0\x80", true},  // overlong forms are accepted
    };
    for (const Case& c : cases) EXPECT_EQ(pregame::IsUtf8(c.text), c.utf8) << c.text;
}

TEST(PregameUtf8, ConvertsToWindows1252) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC", "\x80"},  // euro sign
        {"\xE2\x86\x92", "?"},     // right arrow
        {"\xC2\x80", "?"},         // a C1 control
        {"\xE2\x80\x9C"
         "q"
         "\xE2\x80\x9D",
         "\x93q\x94"},
        {"a\xE2\x88\x92"
         "b\xE2\x80\x90"
         "c\xE2\x80\x91",
         "a-b-c-"},
        {"1\xE2\x80\xAF"
         "2\xE2\x80\x89"
         "3\xE2\x80\x8A"
         "4\xE2\x80\x87",
         "1 2 3 4 "},
        {"\xC5\xB8", "\x9F"},  // Y with diaeresis
        {"\xF0\x9F\x98\x80", "?"},
        {"x\xE2\x82", "x?"},  // a cut sequence uses what is there
    };
    for (const Case& c : cases) EXPECT_EQ(pregame::Utf8ToAnsi(c.in), c.out) << c.in;
}

TEST(PregameReadTextFile, DropsTheMarkAndConvertsOnlyUtf8) {
    patch_test::TempFolder folder;
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xE9"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"caf\xE9 cr\xE8me", "caf\xE9 cr\xE8me"},  // Windows-1252 stays
        {"plain\r\nlines\n", "plain\r\nlines\n"},
        {"\xEF\xBB\xBF"
         "caf\xE9",
         "caf\xE9"},  // a mark over broken UTF-8
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const Case& c : cases) {
        patch_test::Put(folder / "t.txt", c.bytes);
        EXPECT_EQ(pregame::ReadTextFile(folder / "t.txt"), c.text) << c.bytes;
    }
    EXPECT_EQ(pregame::ReadTextFile(folder / "missing.txt"), "");
    EXPECT_EQ(pregame::ReadTextFile(folder.Path()), "") << "a folder reads as empty";
}

TEST(PregameText, ToLowerTouchesOnlyAsciiCapitals) { EXPECT_EQ(pregame::ToLower("AbC-\xC9z"), "abc-\xC9z"); }

}  // namespace
