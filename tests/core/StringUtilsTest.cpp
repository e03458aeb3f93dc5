#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "core/StringUtils.h"

namespace {

TEST(FormatString, FormatsExactlyAndLongerThanAnyFixedBuffer) {
    EXPECT_EQ(FormatString("%s has %d gold", "Ann", 1200), "Ann has 1200 gold");
    EXPECT_EQ(FormatString("%s", ""), "");
    const std::string longText(5000, 'x');
    EXPECT_EQ(FormatString("[%s]", longText.c_str()), "[" + longText + "]");
    EXPECT_EQ(FormatStringV(nullptr, nullptr), "");
}

// A wide character the C locale cannot convert makes vsnprintf fail.
std::string FailingFormat(std::string* viaTry, bool* tryResult, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    std::string out = FormatStringV(fmt, args);
    *tryResult = TryFormatStringV(*viaTry, fmt, copy);
    va_end(copy);
    va_end(args);
    return out;
}

TEST(FormatString, FormattingErrorGivesEmptyText) {
    std::string viaTry = "stale";
    bool ok = true;
    EXPECT_EQ(FailingFormat(&viaTry, &ok, "name %ls", L"\x4E2D"), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(viaTry, "");
    EXPECT_EQ(FailingFormat(&viaTry, &ok, "%s", ""), "");
    EXPECT_TRUE(ok) << "an empty result is no error";
}

struct ThousandsCase {
    int64_t value;
    char sep;
    const char* expected;
};

TEST(FormatThousands, GroupsOfThreeNeverAfterTheSign) {
    const ThousandsCase cases[] = {
        {0, ',', "0"},
        {7, ',', "7"},
        {999, ',', "999"},
        {1000, ',', "1,000"},
        {-1000, ',', "-1,000"},
        {-999, ',', "-999"},
        {-100000, ' ', "-100 000"},
        {123456, '.', "123.456"},
        {1234567, ' ', "1 234 567"},
        {INT32_MAX, ',', "2,147,483,647"},
        {INT32_MIN, ',', "-2,147,483,648"},
        {-1, ',', "-1"},
        {1234, '\0', "1234"},
    };
    for (const ThousandsCase& c : cases) {
        EXPECT_EQ(FormatThousands(static_cast<int32_t>(c.value), c.sep), c.expected) << c.value;
        EXPECT_EQ(FormatThousandsLong(c.value, c.sep), c.expected) << c.value;
    }
}

TEST(FormatThousands, SixtyFourBitExtremes) {
    EXPECT_EQ(FormatThousandsU64(UINT64_MAX, ','), "18,446,744,073,709,551,615");
    EXPECT_EQ(FormatThousandsU64(1234567, ' '), "1 234 567");
    EXPECT_EQ(FormatThousandsU64(0, ' '), "0");
    EXPECT_EQ(FormatThousandsU64(100, ' '), "100");
    EXPECT_EQ(FormatThousandsLong(INT64_MIN, ','), "-9,223,372,036,854,775,808");
    EXPECT_EQ(FormatThousandsLong(INT64_MAX, ','), "9,223,372,036,854,775,807");
}

struct PairCase {
    const char* input;
    const char* expected;
};

TEST(StringUtils, DigitsOnlyKeepsDigitsInOrder) {
    const PairCase cases[] = {
        {"", ""},
        {"abc", ""},
        {"1 234 567", "1234567"},
        {"-12.5x", "125"},
        {"\xB2\xB3"
         "9",
         "9"},
        {"007", "007"},
    };
    for (const PairCase& c : cases) EXPECT_EQ(DigitsOnly(c.input), c.expected) << c.input;
}

TEST(StringUtils, NewlinesToSpaces) {
    const PairCase cases[] = {
        {"", ""},    {"a\r\nb", "a b"},   {"a\n\rb", "a  b"},   {"a\r\n\r\nb", "a  b"},
        {"\r", " "}, {"line\n", "line "}, {"a\r\r\nb", "a  b"}, {"no breaks", "no breaks"},
    };
    for (const PairCase& c : cases) EXPECT_EQ(NewlinesToSpaces(c.input), c.expected) << c.input;
}

TEST(StringUtils, TrimStripsAsciiWhiteSpaceOnly) {
    const PairCase cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t\r\n\f\vword \t\r\n\f\v", "word"},
        {"  two words  ", "two words"},
        {"inner\tkept", "inner\tkept"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // a code-page non-breaking space is text
    };
    for (const PairCase& c : cases) {
        std::string s = c.input;
        Trim(s);
        EXPECT_EQ(s, c.expected) << '"' << c.input << '"';
    }
}

TEST(StringUtils, ToLowerAsciiOnly) {
    const PairCase cases[] = {{"", ""}, {"AbC-Z@[", "abc-z@["}, {"\xC9t\xC9", "\xC9t\xC9"}, {"already", "already"}};
    for (const PairCase& c : cases) EXPECT_EQ(ToLower(c.input), c.expected) << c.input;
}

TEST(StringUtils, BeforeAndAfterFirstChar) {
    struct Case {
        const char* text;
        char c;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"key=value=x", '=', "key", "value=x"},
        {"novalue", '=', "novalue", "novalue"},
        {"=lead", '=', "", "lead"},
        {"trail=", '=', "trail", ""},
        {"", '=', "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BeforeChar(c.text, c.c), c.before) << c.text;
        EXPECT_EQ(AfterChar(c.text, c.c), c.after) << c.text;
    }
}

TEST(StringUtils, BlankTests) {
    struct Case {
        std::string text;
        bool blank;
    };
    const Case cases[] = {
        {"", true},
        {" ", true},
        {"    ", true},
        {"\t", false},
        {" \n ", false},
        {" a ", false},
        {std::string(1, '\0'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBlank(c.text), c.blank) << '"' << c.text << '"';
        EXPECT_EQ(IsBlankRange(c.text), c.blank) << '"' << c.text << '"';
    }
}

TEST(StringUtils, ContainsNoCase) {
    struct Case {
        const char* text;
        const char* part;
        bool found;
    };
    const Case cases[] = {
        {"Hello World", "WORLD", true},
        {"Hello World", "o w", true},
        {"Hello", "", true},
        {"", "", true},
        {"", "a", false},
        {"Hell", "Hello", false},
        {"abcabd", "ABD", true},
        {"\xC9t\xE9", "\xE9T\xE9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ContainsNoCase(c.text, c.part), c.found) << c.text << " / " << c.part;
}

TEST(StringUtils, ContainsIgnoringSpaces) {
    struct Case {
        const char* pattern;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"Bye", "Bye", true},
        {"Bye", "well B y e then", true},
        {"Bye", "bye", false},  // case-sensitive
        {"Au revoir", "Au revoir", true},
        {"Au revoir", "xAu  revoir!", true},
        {"Au revoir", "Aurevoir!", true},
        {"Au revoir", "Aurevoir", false},  // the pattern is longer than the text
        {"Adieu", "Adie", false},
        {"Adieu", "AdieAdieu", true},  // a failed start does not hide a later one
        {"ab", "a", false},
        {"", "anything", true},
        {"", "", true},
        {"B", "   ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsIgnoringSpaces(c.pattern, c.text), c.found) << c.pattern << " in " << c.text;
}

TEST(StringUtils, SplitString) {
    struct Case {
        const char* text;
        char delim;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", ',', {}},
        {"a", ',', {"a"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,b,", ',', {"a", "b"}},
        {"a,b,,", ',', {"a", "b", ""}},
        {",", ',', {""}},
        {",a", ',', {"", "a"}},
        {"a|b c", '|', {"a", "b c"}},
        {"no delimiter", ',', {"no delimiter"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitString(c.text, c.delim), c.pieces) << c.text;
}

TEST(StringUtils, ToIntParsesTheLeadingNumberAndGivesZeroOnOverflow) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"  \t\n42", 42},
        {"+17", 17},
        {"-17", -17},
        {"12abc", 12},
        {"12 34", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"- 1", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
        {"0000000000000000000000042", 42},
        {"\xA0"
         "5",
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(std::string(c.text)), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ToInt(std::string_view("123", 2)), 12);  // never reads past the view
}

TEST(StringUtils, FileExistsOnlyForFiles) {
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "/file_exists_probe_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(file + ".missing"));
    std::string embeddedNul = file;
    embeddedNul += std::string("\0x", 2);
    EXPECT_FALSE(FileExists(embeddedNul));
    std::remove(file.c_str());
    EXPECT_FALSE(FileExists(file));
}

}  // namespace
