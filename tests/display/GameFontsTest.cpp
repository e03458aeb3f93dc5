// The twelve game fonts: made from the enumerated descriptions of their faces, ten of them at
// fixed sizes, and two (6 and 11) scaled by the height of "X" in the game's typeface.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "display/GameFonts.h"
#include "display/TextFont.h"
#include "display/TextDevice.h"
#include "tests/Prerequisites.h"
#include "tests/display/RecordingTextDevice.h"

namespace {

constexpr const char* kGameFontsDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const auto kGameFontsDC = reinterpret_cast<qyx::platform::HDC>(0x4321);

qyx::platform::LOGFONTA Enumerated(const char* face, int32_t height, int32_t width, int32_t weight,
                                   uint8_t pitchAndFamily) {
    qyx::platform::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// The machine's list as the enumeration reports it: "System", the game's typeface at 20 x 9 and
// "Verdana" at 16 x 7.
class GameFontsTest : public ::testing::Test {
protected:
    GameFontsTest() {
        const qyx::platform::LOGFONTA entries[] = {
            Enumerated("System", 16, 7, 700, 0x22),
            Enumerated("QYX BrackwellV2", 20, 9, 400, 0x22),
            Enumerated("Verdana", 16, 7, 400, 0x22),
        };
        for (const auto& lf : entries) FontList::EnumFontsProc(&lf, nullptr, 4, intptr_t(&list));
    }
    RecordingTextDevice device;
    FontList list;
};

TEST_F(GameFontsTest, TenFontsTakeTheirFacesDescriptionAtFixedSizes) {
    const GameFontSet fonts = MakeGameFonts(list, kGameFontsDC);
    struct Expected {
        size_t index;
        const char* face;
        int32_t height, width, weight;
    };
    const Expected expected[] = {
        {0, "Verdana", 14, 6, 400},           {1, "Verdana", 13, 5, 400},          {2, "Verdana", 13, 6, 400},
        {3, "Verdana", 14, 6, 400},           {4, "Verdana", 15, 6, 400},          {5, "Verdana", 17, 5, 600},
        {7, "QYX BrackwellV2", 24, 5, 600},   {8, "QYX BrackwellV2", 33, 10, 600}, {9, "QYX BrackwellV2", 34, 12, 600},
        {10, "QYX BrackwellV2", 60, 20, 600},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.index);
        ASSERT_NE(fonts[e.index], nullptr);
        const qyx::platform::LOGFONTA& lf = fonts[e.index]->GetLogFont();
        EXPECT_STREQ(lf.lfFaceName, e.face);
        EXPECT_EQ(lf.lfHeight, e.height);
        EXPECT_EQ(lf.lfWidth, e.width);
        EXPECT_EQ(lf.lfWeight, e.weight);
        EXPECT_EQ(lf.lfPitchAndFamily, 0x22) << "the rest of the enumerated description";
        EXPECT_EQ(lf.lfQuality, qyx::platform::ANTIALIASED_QUALITY);
        EXPECT_NE(fonts[e.index]->GetHandle(), nullptr);
    }
}

// Font 6 is the game's typeface at its enumerated size times 23 over the height of its "X" there;
// font 11 is Verdana at its own enumerated size times 15 over that same height.
TEST_F(GameFontsTest, FontsSixAndElevenFollowTheHeightOfXInTheGamesTypeface) {
    struct Case {
        int32_t xHeight;
        int32_t sixHeight, sixWidth, elevenHeight, elevenWidth;
    };
    const Case cases[] = {
        {20, 23, 10, 12, 5},   // 20 x 9 times 1.15; 16 x 7 times 0.75
        {10, 46, 20, 24, 10},  // times 2.3; times 1.5
        {23, 20, 9, 10, 4},    // times 1; 16 x 7 times 15/23, truncated
        {32, 14, 6, 7, 3},     // times 0.71875; times 0.46875
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xHeight);
        device.lineHeight = c.xHeight;
        const GameFontSet fonts = MakeGameFonts(list, kGameFontsDC);
        ASSERT_NE(fonts[6], nullptr);
        ASSERT_NE(fonts[11], nullptr);
        const qyx::platform::LOGFONTA& six = fonts[6]->GetLogFont();
        EXPECT_STREQ(six.lfFaceName, "QYX BrackwellV2");
        EXPECT_EQ(six.lfHeight, c.sixHeight);
        EXPECT_EQ(six.lfWidth, c.sixWidth);
        EXPECT_EQ(six.lfWeight, 400);
        const qyx::platform::LOGFONTA& eleven = fonts[11]->GetLogFont();
        EXPECT_STREQ(eleven.lfFaceName, "Verdana");
        EXPECT_EQ(eleven.lfHeight, c.elevenHeight);
        EXPECT_EQ(eleven.lfWidth, c.elevenWidth);
        EXPECT_EQ(eleven.lfWeight, 400);
        EXPECT_NE(fonts[6]->GetHandle(), nullptr);
        EXPECT_NE(fonts[11]->GetHandle(), nullptr);
    }
}

TEST_F(GameFontsTest, NoMeasureLeavesFontsSixAndElevenAtTheirEnumeratedSize) {
    device.lineHeight = 0;
    const GameFontSet fonts = MakeGameFonts(list, kGameFontsDC);
    EXPECT_EQ(fonts[6]->GetLogFont().lfHeight, 20);
    EXPECT_EQ(fonts[6]->GetLogFont().lfWidth, 9);
    EXPECT_EQ(fonts[11]->GetLogFont().lfHeight, 16);
    EXPECT_EQ(fonts[11]->GetLogFont().lfWidth, 7);
}

TEST_F(GameFontsTest, AFaceTheMachineLacksTakesTheSystemDescription) {
    FontList bare;
    const auto system = Enumerated("System", 16, 7, 700, 0x22);
    FontList::EnumFontsProc(&system, nullptr, 4, intptr_t(&bare));
    const GameFontSet fonts = MakeGameFonts(bare, kGameFontsDC);
    EXPECT_STREQ(fonts[0]->GetLogFont().lfFaceName, "System");
    EXPECT_EQ(fonts[0]->GetLogFont().lfHeight, 14);
    EXPECT_EQ(fonts[0]->GetLogFont().lfWeight, 400);
}

// Drawn by the portable text layer, font 6's "X" stands 23 pixels tall whatever size the
// enumeration gave its face (the machine's fonts stand in for the game's typeface).
TEST(GameFontsDrawn, FontSixsXIsTwentyThreePixelsTallAtAnyEnumeratedSize) {
    MORVANE_REQUIRE_PREREQUISITE(std::filesystem::exists(kGameFontsDejaVu), "fonts-dejavu-core is not installed");
    for (int32_t enumerated : {12, 16, 20, 31}) {
        SCOPED_TRACE(enumerated);
        FontList list;
        const auto system = Enumerated("System", 16, 7, 700, 0x22);
        const auto game = Enumerated("QYX BrackwellV2", enumerated, enumerated / 2, 400, 0x22);
        FontList::EnumFontsProc(&system, nullptr, 4, intptr_t(&list));
        FontList::EnumFontsProc(&game, nullptr, 4, intptr_t(&list));
        const GameFontSet fonts = MakeGameFonts(list, GetMeasureDC());
        EXPECT_NEAR(fonts[6]->GetLineHeight(GetMeasureDC()), 23, 1);
    }
}

}  // namespace
