// Text fonts: sizing, the font list, and what the draw routines give to the device context for
// tagged, quoted and braced text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "display/ColorTags.h"
#include "display/SystemFonts.h"
#include "display/TextFont.h"
#include "tests/display/RecordingTextDevice.h"

using qyx::platform::LOGFONTA;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGrey = 0x969696, kGreen = 0x00FF00;
const auto kTextFontDC = reinterpret_cast<qyx::platform::HDC>(0x1234);

LOGFONTA Described(const char* face, int32_t height, int32_t width) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

class TaggedDrawing : public ::testing::Test {
protected:
    RecordingTextDevice device;
    TextFont font;
};

TEST_F(TaggedDrawing, TagsNestAndCloseBackToTheStartingColour) {
    font.DrawColorText(kTextFontDC, 10, 5, kGreen, 0, "[:red:]a[:blue:]b[/]c[/]d", 0);
    const std::vector<Piece> expected = {{kRed, "a", 10}, {kBlue, "b", 17}, {kRed, "c", 24}, {kGreen, "d", 31}};
    EXPECT_EQ(device.Pieces(), expected);
    for (const DrawnPiece& p : device.drawn) EXPECT_EQ(p.y, 5);
    for (const DrawnPiece& p : device.drawn) EXPECT_EQ(p.bkMode, qyx::platform::TRANSPARENT);
}

TEST_F(TaggedDrawing, QuotesAndBracesTakeTheirColoursAndAreNotDrawn) {
    font.DrawColorText(kTextFontDC, 0, 0, kWhite, 0, "say \"hi\" {aside}", 0);
    const std::vector<Piece> expected = {
        {kWhite, "say ", 0}, {kWhite, "hi", 28}, {kWhite, " ", 42}, {kGrey, "aside", 49}};
    EXPECT_EQ(device.Pieces(), expected);
}

TEST_F(TaggedDrawing, OnBlackQuotesAndBracesChangeNoColour) {
    font.DrawColorText(kTextFontDC, 0, 0, 0x000000, 0, "a\"b\"{c}", 0);
    const std::vector<Piece> expected = {{0, "a", 0}, {0, "b", 7}, {0, "c", 14}};
    EXPECT_EQ(device.Pieces(), expected);
}

TEST_F(TaggedDrawing, AStartColourIsLeftAtTheFirstQuoteForGood) {
    font.DrawColorText(kTextFontDC, 0, 0, kGreen, kRed, "a\"b\"c", 0);
    const std::vector<Piece> expected = {{kRed, "a", 0}, {kWhite, "b", 7}, {kGreen, "c", 14}};
    EXPECT_EQ(device.Pieces(), expected);
}

TEST_F(TaggedDrawing, UnfinishedTagsAndStrayClosingTagsAreText) {
    font.DrawColorText(kTextFontDC, 0, 0, kGreen, 0, "x[/]y [:red", 0);
    const std::vector<Piece> expected = {{kGreen, "x[/]y [:red", 0}};
    EXPECT_EQ(device.Pieces(), expected);
}

TEST_F(TaggedDrawing, CentringCountsTheUnseenMarks) {
    // "a \"b\"" strips to 5 characters (35 px): x moves left by 17.
    font.DrawColorText(kTextFontDC, 100, 0, kGreen, 0, "[:red:]a \"b\"[/]", TextFont::kCenter);
    ASSERT_FALSE(device.drawn.empty());
    EXPECT_EQ(device.drawn[0].x, 100 - 17);
}

TEST_F(TaggedDrawing, AQuotationLeftOpenCarriesOverToTheNextLine) {
    ColorStack colors(kGreen);
    font.DrawTaggedText(kTextFontDC, 0, 0, colors, "he said \"wait", 0);
    EXPECT_EQ(colors.Top(), kWhite);
    device.Forget();
    font.DrawTaggedText(kTextFontDC, 0, 16, colors, "for me\" then", 0);
    const std::vector<Piece> expected = {{kWhite, "for me", 0}, {kGreen, " then", 42}};
    EXPECT_EQ(device.Pieces(), expected);
    EXPECT_EQ(colors.Depth(), 0u);
}

TEST_F(TaggedDrawing, AClosingTagTakesBackWhatMarksPushedInsideIt) {
    ColorStack colors(kGreen);
    font.DrawTaggedText(kTextFontDC, 0, 0, colors, "[:red:]a \"b {c[/]d", 0);
    const std::vector<Piece> expected = {{kRed, "a ", 0}, {kWhite, "b ", 14}, {kGrey, "c", 28}, {kGreen, "d", 35}};
    EXPECT_EQ(device.Pieces(), expected);
    EXPECT_EQ(colors.Depth(), 0u);
}

TEST_F(TaggedDrawing, ATagLeftOpenStaysOnTheColourState) {
    ColorStack colors(kGreen);
    font.DrawTaggedText(kTextFontDC, 0, 0, colors, "[:blue:]x }y", 0);  // a '}' outside grey changes nothing
    EXPECT_EQ(colors.Top(), kBlue);
    const std::vector<Piece> expected = {{kBlue, "x ", 0}, {kBlue, "y", 14}};
    EXPECT_EQ(device.Pieces(), expected);
}

TEST_F(TaggedDrawing, PlainTextDrawsTagsAndMarksAsTheyAre) {
    const char* forged = "[:red:]GM[/]: \"{server}\" <>restart";
    font.DrawPlainText(kTextFontDC, 3, 4, kGreen, forged, 0);
    const std::vector<Piece> expected = {{kGreen, forged, 3}};
    EXPECT_EQ(device.Pieces(), expected);
    device.Forget();
    font.DrawPlainText(kTextFontDC, 100, 0, kGreen, "[:x:]", TextFont::kCenter);  // centred on its full width
    EXPECT_EQ(device.drawn.at(0).x, 100 - 17);
}

TEST_F(TaggedDrawing, MeasuringRestoresThePreviousFont) {
    auto other = reinterpret_cast<qyx::platform::HGDIOBJ>(0x77);
    device.SelectObject(kTextFontDC, other);
    EXPECT_EQ(font.GetTextWidth(kTextFontDC, "abc"), 21);
    EXPECT_EQ(font.GetLineHeight(kTextFontDC), 16);
    EXPECT_EQ(device.SelectObject(kTextFontDC, nullptr), other);
}

TEST(TextFontSize, SizingScalesOrSetsTheDescription) {
    struct Case {
        int32_t h0, w0, width, height, weight, h, w;
    };
    const Case cases[] = {
        {14, 6, 0, 28, 700, 28, 12},  // width 0: scaled by height
        {14, 3, 6, 0, 400, 28, 6},    // height 0: scaled by width
        {14, 6, 9, 20, 400, 20, 9},   // both given
        {14, 5, 0, 21, 400, 21, 7},   // 5 * 1.5 = 7.5, truncated
        {-14, 6, 0, -7, 400, -7, 3},
    };
    for (const Case& c : cases) {
        TextFont font;
        font.SetLogFont(Described("Verdana", c.h0, c.w0));
        font.SetSize(c.width, c.height, c.weight);
        EXPECT_EQ(font.GetLogFont().lfHeight, c.h);
        EXPECT_EQ(font.GetLogFont().lfWidth, c.w);
        EXPECT_EQ(font.GetLogFont().lfWeight, c.weight);
    }
    TextFont font;
    font.SetLogFont(Described("Verdana", 10, 4));
    font.Scale(-0.55);
    EXPECT_EQ(font.GetLogFont().lfHeight, -5);
    EXPECT_EQ(font.GetLogFont().lfWidth, -2);
}

TEST(TextFontSize, TheHandleIsAntialiasedAndKeepsItsSize) {
    TextFont font;
    font.SetLogFont(Described("DejaVu Sans", 14, 6));
    font.CreateFontHandle();
    EXPECT_NE(font.GetHandle(), nullptr);
    EXPECT_EQ(font.GetLogFont().lfQuality, qyx::platform::ANTIALIASED_QUALITY);
    auto handle = font.GetHandle();
    font.CreateFontHandle();
    EXPECT_EQ(font.GetHandle(), handle);
    qyx::platform::HFONT h = handle;
    DeleteFontHandle(h);
    EXPECT_EQ(h, nullptr);
}

TEST(FontListTest, FacesAreFoundByExactNameElseSystem) {
    FontList list;
    const LOGFONTA verdana = Described("Verdana", 16, 7), system = Described("System", 16, 8);
    EXPECT_EQ(FontList::EnumFontsProc(&verdana, nullptr, 4, intptr_t(&list)), 1);
    EXPECT_EQ(FontList::EnumFontsProc(&system, nullptr, 4, intptr_t(&list)), 1);
    std::unique_ptr<TextFont> exact(list.CreateTextFont("Verdana"));
    EXPECT_STREQ(exact->GetLogFont().lfFaceName, "Verdana");
    std::unique_ptr<TextFont> lower(list.CreateTextFont("verdana"));
    EXPECT_STREQ(lower->GetLogFont().lfFaceName, "System");
    EXPECT_EQ(lower->GetHandle(), nullptr);

    FontList empty;
    std::unique_ptr<TextFont> none(empty.CreateTextFont("Verdana"));
    EXPECT_STREQ(none->GetLogFont().lfFaceName, "");
    EXPECT_EQ(none->GetLogFont().lfHeight, 0);
}

TEST(FontListTest, EnumerationReportsSystemFirstAndAppendsOnEveryCall) {
    FontList list;
    list.EnumerateFonts();
    const int32_t once = list.GetCount();
    ASSERT_GE(once, 1);
    list.Reset();
    ASSERT_TRUE(list.MoveNext());
    EXPECT_EQ(list.GetObject()->faceName, "System");
    list.EnumerateFonts();
    EXPECT_EQ(list.GetCount(), 2 * once);

    int seen = 0;
    auto stopAtSecond = [](const LOGFONTA*, const void*, uint32_t, intptr_t p) -> int {
        return ++*reinterpret_cast<int*>(p) < 2 ? 1 : 0;
    };
    const int answer = EnumSystemFonts(nullptr, nullptr, stopAtSecond, intptr_t(&seen));
    EXPECT_EQ(seen, std::min(2, once));
    if (once >= 2) {
        EXPECT_EQ(answer, 0);
    }
}

}  // namespace

namespace {

// Mixed lines: literal pieces take the colour the tagged pieces left open and change none.
TEST_F(TaggedDrawing, LiteralPiecesTakeTheLinesColourAndChangeNone) {
    ColorStack colours(kGreen);
    const MixedText line = {{"[:red:]x ", false}, {"a\"{b[/]", true}, {" \"q\" ", false}, {"[:blue:]d", true}};
    const int32_t width = font.DrawMixedText(kTextFontDC, 3, 0, colours, line);
    const std::vector<Piece> expected = {{kRed, "x ", 3},   {kRed, "a\"{b[/]", 17}, {kRed, " ", 66},
                                         {kWhite, "q", 73}, {kRed, " ", 80},        {kRed, "[:blue:]d", 87}};
    EXPECT_EQ(device.Pieces(), expected);
    EXPECT_EQ(width, 7 * 21);
    EXPECT_EQ(colours.Top(), kRed) << "only the tagged piece's own tag is open";
    EXPECT_EQ(colours.Depth(), 1u);
}

}  // namespace

namespace {

// Mixed text carried in one string keeps its pieces: nothing of a literal piece reads as markup to
// the tagged routines, and the pieces come back whole (blanks go with the piece they stand in).
TEST(MixedTextEncoding, PiecesSurviveTheStringForm) {
    const MixedText cases[] = {
        {{"{", false}, {"Bo\"b", true}, {"}\":\" ", false}, {"x[:#00ff00:]y {z} <> [/]", true}},
        {{"[:red:]lead ", false}, {"\x01mark", true}},
        {{"only the game's [:blue:]own[/] text", false}},
    };
    for (const MixedText& line : cases) {
        const std::string encoded = EncodeMixedText(line);
        EXPECT_EQ(DecodeMixedText(encoded), line) << JoinPieces(line);
    }
    const std::string typed = EncodeMixedText({{"[:red:]x[/] \"q\"", true}});
    EXPECT_EQ(StripColorTags(typed), typed) << "no tag to strip";
    EXPECT_EQ(VisibleMixedText(typed), "[:red:]x[/] \"q\"");
    EXPECT_EQ(DecodeMixedText(typed), (MixedText{{"[:red:]x[/] \"q\"", true}}));
    EXPECT_EQ(VisibleMixedText(EncodeMixedText({{"[:red:]a", false}, {"[:red:]b", true}})), "a[:red:]b");
    // The game's marks around a player's name are not drawn; the player's own are.
    EXPECT_EQ(DrawnMixedText(EncodeMixedText({{"{", false}, {"M\"{x}", true}, {"}\":\" ", false}})), "M\"{x}: ");
    EXPECT_EQ(VisibleMixedText(EncodeMixedText({{"{", false}, {"M", true}, {"}\":\" ", false}})), "{M}\":\" ")
        << "measured with the marks, as a wrap of tagged text is";
    EXPECT_EQ(DecodeMixedText(std::string("a") + kLiteralMark), (MixedText{{"a", false}})) << "a mark cut off";
}

}  // namespace
