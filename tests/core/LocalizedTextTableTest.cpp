#include <gtest/gtest.h>
#include <optional>

#include "core/LocalizedTextTable.h"
#include "tests/core/SettingsFixtures.h"

namespace {

const char* const kFixture = R"({
  "en": {"9": "Loading...", "10": "_Quit", "11": "Only in English", "535": "Take %s?", "12": "Save _As"},
  "fr": {"9": "Chargement...", "10": "_Quitter", "12": 5, "x": "not an id"},
  "de": {"9": "Laden...", "10": "_Beenden"}
})";

class TextTable : public ::testing::Test {
protected:
    ScratchFolder dir;
    int language = 1;
    std::string Path() const { return dir.Sub("Game Files/translations.json"); }
    LocalizedTextTable Make() {
        return LocalizedTextTable(Path(), [this] { return language; });
    }
};

TEST_F(TextTable, TextsInTheChosenLanguageWithEnglishFallback) {
    WriteText(Path(), kFixture);
    LocalizedTextTable t(Path(), [this] { return language; });
    ASSERT_TRUE(t.Load());
    struct Case {
        int id;
        const char* text;
        char mnemonic;
    } cases[] = {
        {9, "Chargement...", 0},
        {10, "Quitter", 'Q'},
        {11, "Only in English", 0},
        {12, "Save As", 'A'},  // the French entry is not a text: English serves
        {535, "Take %s?", 0},
        {13, "Localized std::string not initialized. Id: 13", 0},
        {-4, "Localized std::string not initialized. Id: -4", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.Text(c.id), c.text) << c.id;
        EXPECT_EQ(t.Mnemonic(c.id), c.mnemonic) << c.id;
    }
}

TEST_F(TextTable, ReloadFollowsALanguageChange) {
    WriteText(Path(), kFixture);
    LocalizedTextTable t(Path(), [this] { return language; });
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.Text(10), "Quitter");
    language = 2;
    EXPECT_EQ(t.Text(10), "Quitter");  // nothing changes until reloaded
    t.Load();
    EXPECT_EQ(t.Text(10), "Beenden");
    EXPECT_EQ(t.Mnemonic(10), 'B');
    language = 3;  // no Portuguese texts: English
    t.Load();
    EXPECT_EQ(t.Text(9), "Loading...");
    language = 0;
    t.Load();
    EXPECT_EQ(t.Text(10), "Quit");
}

TEST_F(TextTable, UnloadedTableAnswersTheFixedText) {
    LocalizedTextTable t(Path(), [] { return 0; });
    EXPECT_EQ(t.Text(9), "Cannot open language file: translations.json.");  // before any load
    EXPECT_FALSE(t.Load());                                                 // missing file
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(t.Text(9), "Cannot open language file: translations.json.");
    EXPECT_EQ(t.Mnemonic(10), 0);
}

TEST_F(TextTable, MalformedFilesAreLoggedAndTheFallbackServes) {
    const char* bad[] = {"", "{", "[1, 2]", "\"text\"", "{\"en\": {\"9\": \"x\"", "{\"en\": [\"a\"]}x"};
    for (const char* text : bad) {
        WriteText(Path(), text);
        LocalizedTextTable t(Path(), [] { return 0; });
        LogCapture log;
        EXPECT_FALSE(t.Load()) << text;
        EXPECT_EQ(t.Text(9), LocalizedTextTable::kNotLoadedText) << text;
        EXPECT_TRUE(log.Contains("not a valid language file")) << text;
    }
}

TEST_F(TextTable, WrongShapesInsideAValidFileAreSkipped) {
    WriteText(Path(), R"({"en": {"9": "ok", "10": null, "11": {"a": 1}, "99999999999": "big"}, "fr": "oops"})");
    LocalizedTextTable t(Path(), [] { return 1; });
    LogCapture log;
    EXPECT_TRUE(t.Load());
    EXPECT_EQ(t.Text(9), "ok");
    EXPECT_EQ(t.Text(10), "Localized std::string not initialized. Id: 10");
    EXPECT_EQ(t.Size(), 1u);
    EXPECT_TRUE(log.Contains("ignored"));
}

TEST_F(TextTable, SuccessfulLoadReplacesTheWholeTable) {
    WriteText(Path(), kFixture);
    LocalizedTextTable t(Path(), [] { return 0; });
    ASSERT_TRUE(t.Load());
    WriteText(Path(), R"({"en": {"9": "new"}})");
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.Text(9), "new");
    EXPECT_EQ(t.Text(10), "Localized std::string not initialized. Id: 10");
}

// The language file is UTF-8; every text the program draws, measures and sends is the game's
// code page (Windows-1252), so the table hands out the code page's bytes, mnemonics included.
TEST_F(TextTable, UnicodeTextsOfTheFileBecomeTheCodePagesLetters) {
    // Raw UTF-8 bytes and JSON escapes alike.
    WriteText(Path(),
              "{\"en\": {\"9\": \"x\"}, \"fr\": {"
              "\"9\": \"Pr\\u00e9f\\u00e9rences\", "
              "\"10\": \"_\xC3\xA9t\xC3\xA9 \xC3\xA7\xC5\x93ur 5 \xE2\x82\xAC l\xE2\x80\x99"
              "arc\", "
              "\"11\": \"R\xC3\xA9glages \xE4\xB8\xAD\"}}");
    LocalizedTextTable t = Make();
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.Text(9),
              "Pr\xE9"
              "f\xE9rences");
    EXPECT_EQ(t.Text(10),
              "\xE9t\xE9 \xE7\x9Cur 5 \x80 l\x92"
              "arc");
    EXPECT_EQ(t.Mnemonic(10), '\xE9');
    EXPECT_EQ(t.Text(11), "R\xE9glages ");  // a letter the code page has not is left out
}

TEST(TextMnemonics, StripTable) {
    struct Case {
        const char* raw;
        const char* text;
        char mnemonic;
    } cases[] = {
        {"_Quit", "Quit", 'Q'},
        {"Save _As", "Save As", 'A'},
        {"a_b_c", "abc", 'b'},
        {"end_", "end", 0},
        {"__x", "x", 'x'},
        {"plain", "plain", 0},
        {"", "", 0},
        {"_", "", 0},
        {"_\xE9t\xE9", "\xE9t\xE9", '\xE9'},
    };
    for (const auto& c : cases) {
        char m = 1;
        EXPECT_EQ(LocalizedTextTable::StripMnemonic(c.raw, m), c.text) << c.raw;
        EXPECT_EQ(m, c.mnemonic) << c.raw;
    }
}

TEST(TextPlaceholders, FilledWithoutFormatting) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> args;
        const char* expected;
    } cases[] = {
        {"Take %s?", {"the sword"}, "Take the sword?"},
        {"%d gold and %lu silver", {"5", "7"}, "5 gold and 7 silver"},
        {"100%% sure", {}, "100% sure"},
        {"%s and %s", {"one"}, "one and "},
        {"%n%p", {"a", "b"}, "%na"},  // %n is no conversion here: nothing is ever written
        {"%-08.3ld|", {"x"}, "x|"},
        {"trailing %", {}, "trailing %"},
        {"%s", {"%s%s%n"}, "%s%s%n"},  // arguments are copied, never read as formats
    };
    for (const auto& c : cases) EXPECT_EQ(FillPlaceholders(c.text, c.args), c.expected) << c.text;
}

TEST(TextLanguages, Codes) {
    const char* expected[] = {"en", "fr", "de", "pt", "es"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(LocalizedTextTable::LanguageCode(i), expected[i]);
    EXPECT_STREQ(LocalizedTextTable::LanguageCode(9), "en");
    EXPECT_STREQ(LocalizedTextTable::LanguageCode(-1), "en");
}

}  // namespace

namespace {

TEST(FillIntegers, FillsExactlyTheIntegerConversionsOfATranslatedText) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Updating game files: %d of %d (%d%%)", "Updating game files: 3 of 10 (25%)"},
        {"%u/%i/%ld", "3/10/25"},
        {"%3d of %d (%-2d%%)", "3 of 10 (25%)"},
        {"%d of %d", std::nullopt},          // too few conversions
        {"%d %d %d %d", std::nullopt},       // too many
        {"%s of %d (%d)", std::nullopt},     // a string conversion
        {"%d of %d (%d) %n", std::nullopt},  // a writing conversion
        {"%d of %d (%*d)", std::nullopt},    // a width taken from the arguments
        {"%d of %d (%d) 100 % done", std::nullopt},
        {"%d of %d (%d) %", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FillIntegers(c.text, {3, 10, 25}), c.expected) << c.text;
}

// Texts and numbers: each conversion must take the kind of value given at its place, and every
// value must be taken; anything else is refused so that the caller uses its own text.
TEST(FillChecked, TakesOnlyTheConversionsTheValuesSupply) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Bookmark%s added at %d, %d (%u).", "Bookmark (Home) added at -3, 40 (7)."},
        {"%s|%ld|%3d|%-u", " (Home)|-3|40|7"},
        {"100%%%s %d %d %u", "100% (Home) -3 40 7"},
        {"%d %s %d %u", std::nullopt},     // a number where the text goes
        {"%s %d %d", std::nullopt},        // one value left over
        {"%s %d %d %u %d", std::nullopt},  // a conversion without a value
        {"%s %d %d %n", std::nullopt},     // never written through
        {"%s %x %d %u", std::nullopt},     // not an accepted conversion
        {"%s %d %d %u%", std::nullopt},    // a lone percent at the end
        {"%.2s %d %d %u", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FillChecked(c.text, {" (Home)", -3, 40, 7u}), c.expected) << c.text;
    EXPECT_EQ(FillChecked("no values", {}), "no values");
    EXPECT_EQ(FillChecked("%s", {std::string("50% %d %s")}), "50% %d %s") << "a value is never read as a format";
}

}  // namespace
