#include <gtest/gtest.h>

#include "platform/CodePage.h"

using namespace qyx::platform;

namespace {
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}
}  // namespace

TEST(CodePage, EveryDefinedByteRoundTripsAndUndefinedBytesAreDropped) {
    const int undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        const bool isUndefined = std::find(std::begin(undefined), std::end(undefined), b) != std::end(undefined);
        if (isUndefined) {
            EXPECT_EQ(utf8, "") << b;
            continue;
        }
        EXPECT_EQ(Utf8ToCp1252(utf8), one) << "byte " << b;
        EXPECT_EQ(utf8.size(), b < 0x80 ? 1u : (Cp1252ToCodePoint(b) < 0x800 ? 2u : 3u)) << b;
    }
}

TEST(CodePage, KnownConversions) {
    struct Case {
        std::string cp1252, utf8;
    } cases[] = {
        {Bytes({0x80}), Bytes({0xE2, 0x82, 0xAC})},
        {Bytes({0xE9}), Bytes({0xC3, 0xA9})},
        {Bytes({0x9F}), Bytes({0xC5, 0xB8})},
        {Bytes({0x99}), Bytes({0xE2, 0x84, 0xA2})},
        {"Caf" + Bytes({0xE9}) + " 5" + Bytes({0x80}), "Caf\xC3\xA9 5\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
    EXPECT_EQ(Cp1252ToUtf8(Bytes({'a', 0x81, 'b'})), "ab");
}

TEST(CodePage, MalformedOrUnshowableUtf8IsDropped) {
    struct Case {
        std::string utf8, cp1252;
    } cases[] = {
        {Bytes({0xC3, 0x41}), "A"},                   // lone lead: the next byte starts anew
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), ""},        // outside the code page
        {Bytes({0xC2, 0x80}), ""},                    // U+0080 itself is not shown
        {Bytes({0xC0, 0xAF}), ""},                    // overlong '/'
        {Bytes({0xE0, 0x80, 0xAF}), ""},              // overlong
        {Bytes({0xED, 0xA0, 0x80}), ""},              // surrogate
        {Bytes({0xF4, 0x90, 0x80, 0x80}), ""},        // above U+10FFFF
        {Bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), ""},  // invalid leads and stray continuations
        {Bytes({0xE2, 0x82}), ""},                    // cut short
        {Bytes({0xE2, 0x82, 'x'}), "x"},
        {Bytes({0xBF, 'z'}), "z"},
        {Bytes({0xEF, 0xBF, 0xBD}), ""},  // U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}

TEST(CodePage, KeyToControlChar) {
    struct Case {
        int key, mods, out;
    } cases[] = {
        {8, 0, 8},  {9, 0, 9},  {13, 0, 13}, {27, 0, 27}, {27, 2 | 4, 27}, {67, 2, 3}, {67, 2 | 4, 0},
        {67, 0, 0}, {65, 2, 1}, {90, 2, 26}, {64, 2, 0},  {91, 2, 0},      {97, 2, 0}, {67, 2 | 1, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyToControlChar(c.key, c.mods), c.out) << c.key << "/" << c.mods;
}
