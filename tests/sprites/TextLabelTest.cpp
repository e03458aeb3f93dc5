// Text labels: when they render, what they draw for lines, outlines, windows and markers, and how
// they are blitted; the font manager's slots and timed notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "display/IDirectXDraw.h"
#include "display/TextFont.h"
#include "sprites/BasicSprite.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "sprites/TimedText.h"
#include "SpriteTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/Prerequisites.h"

namespace {

constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x969696;
using qyx::platform::OPAQUE;
using qyx::platform::TRANSPARENT;

class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override { Global::GetInstance().SetViewSize(800, 608); }
    void TearDown() override { Global::GetInstance().SetViewSize(0, 0); }

    // Sets a text in red on a transparent background wrapped to `wrap`.
    void Set(TextLabel& label, const std::string& text, int32_t wrap = 200, bool opaque = false) {
        label.SetText(text, kRed, wrap, 0, opaque, true, false, false);
    }
    std::vector<std::tuple<uint32_t, std::string, int32_t, int32_t>> Drawn() const {
        std::vector<std::tuple<uint32_t, std::string, int32_t, int32_t>> out;
        for (const DrawnPiece& p : device.drawn) out.emplace_back(p.color, p.text, p.x, p.y);
        return out;
    }

    HeadlessDisplay display{256, 64};
    RecordingTextDevice device;
    qyx::platform::HFONT slot = reinterpret_cast<qyx::platform::HFONT>(0x5150);
    TextLabel label{&slot};
};

TEST_F(TextLabelTest, TheSameTextInTheSameColourRendersOnce) {
    Set(label, "hello");
    EXPECT_EQ(device.drawn.size(), 1u);
    device.Forget();
    Set(label, "hello");
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_EQ(device.measures, 0);
    label.SetText("hello", 0x00FF00, 200, 0, false, true, false, false);
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].color, 0x00FF00u);
}

TEST_F(TextLabelTest, ANewColourRendersAgainWithoutColoursLeftOver) {
    Set(label, "say \"hi");  // the open quotation leaves white pushed
    EXPECT_EQ(label.GetColors().Top(), kWhite);
    device.Forget();
    Set(label, "say \"hi");  // red differs from the white on top: renders from red again
    ASSERT_FALSE(device.drawn.empty());
    EXPECT_EQ(device.drawn[0].color, kRed);
    EXPECT_EQ(label.GetColors().Depth(), 2u);  // red, then white from the quote
}

TEST_F(TextLabelTest, AnOpenQuotationStartsTheNextRenderingInWhite) {
    Set(label, "say \"hi");
    label.FreeSurface();
    device.Forget();
    EXPECT_GT(label.GetHeight(), 0);
    ASSERT_FALSE(device.drawn.empty());
    EXPECT_EQ(device.drawn[0], (DrawnPiece{kWhite, "say ", 0, 0, TRANSPARENT}));
}

TEST_F(TextLabelTest, BlankTextIsStoredWithoutRendering) {
    Set(label, "hello");
    const int32_t width = label.GetTextWidth();
    device.Forget();
    Set(label, "   ");
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_EQ(label.GetText(), "   ");
    EXPECT_EQ(label.GetTextWidth(), width);  // the last rendering stays
    label.FreeSurface();
    label.GetHeight();  // renders: the blanks wrap to no lines
    EXPECT_EQ(label.GetText(), "");
    EXPECT_EQ(label.GetSurface().GetSurface(), nullptr);
    Set(label, "");
    EXPECT_EQ(label.GetText(), "");
}

TEST_F(TextLabelTest, AnOutlineGivenBeforeTheFirstTextRendersWithItOnlyOnce) {
    label.SetOutline(2);
    Set(label, "hello");
    EXPECT_FALSE(device.drawn.empty());
    device.Forget();
    Set(label, "hello");
    EXPECT_TRUE(device.drawn.empty()) << "the outline was already in the first rendering";
    label.ClearOutline();
    Set(label, "hello");
    EXPECT_FALSE(device.drawn.empty()) << "an outline change renders again";
}

TEST_F(TextLabelTest, WrapWidthZeroRendersOneUnoutlinedLine) {
    label.SetOutline(1);
    Set(label, "ab cd<>ef", 0);
    const decltype(Drawn()) expected = {{kRed, "ab cd<>ef", 0, 0}};
    EXPECT_EQ(Drawn(), expected);
    EXPECT_EQ(label.GetSurface().GetWidth(), 63);
    EXPECT_EQ(label.GetSurface().GetHeight(), 16);
}

TEST_F(TextLabelTest, ALineWindowWithOutlineEndsInTheMarker) {
    label.SetLineWindow(2, 0);
    label.SetOutline(2);
    Set(label, "a<>b<>c<>d<>e");
    EXPECT_EQ(label.GetLineCount(), 2u);
    // Widest line 7, outline 2, marker 21; two lines of 16 plus the outline.
    EXPECT_EQ(label.GetSurface().GetWidth(), 7 + 2 + 21);
    EXPECT_EQ(label.GetSurface().GetHeight(), 34);
    std::vector<std::tuple<uint32_t, std::string, int32_t, int32_t>> coloured;
    for (const DrawnPiece& p : device.drawn)
        if (p.color != 0) coloured.emplace_back(p.color, p.text, p.x, p.y);
    const decltype(coloured) expected = {{kRed, "a", 1, 1}, {kRed, "b", 1, 17}, {kWhite, "\xFE", 8, 17}};
    EXPECT_EQ(coloured, expected);

    TextLabel plain(&slot);
    plain.SetLineWindow(2, 0);
    device.Forget();
    Set(plain, "a<>b<>c<>d<>e");
    const decltype(Drawn()) unmarked = {{kRed, "a", 0, 0}, {kRed, "b", 0, 16}};
    EXPECT_EQ(Drawn(), unmarked);
    EXPECT_EQ(plain.GetLineCount(), 2u);
}

TEST_F(TextLabelTest, AWindowPastTheLastLineEmptiesTheLabel) {
    label.SetLineWindow(TextLabel::kNoLineLimit, 3);
    Set(label, "a<>b<>c");
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_EQ(label.GetText(), "");
    label.Draw(0, 0);
    EXPECT_TRUE(device.drawn.empty());
    label.SetLineWindow(TextLabel::kNoLineLimit, 1);
    Set(label, "a<>b<>c");
    const decltype(Drawn()) expected = {{kRed, "b", 0, 0}, {kRed, "c", 0, 16}};
    EXPECT_EQ(Drawn(), expected);
}

struct OutlineCase {
    uint8_t width;
    std::set<std::tuple<uint32_t, int32_t, int32_t, int>> pieces;  // colour, x, y, background mode
};

TEST_F(TextLabelTest, OutlineGeometry) {
    const OutlineCase cases[] = {
        // An opaque label: the passes of widths 0 and 1 keep the opaque background.
        {0, {{kRed, 0, 0, OPAQUE}}},
        {1,
         {{0, 0, 0, OPAQUE},
          {0, 1, 0, OPAQUE},
          {0, 2, 0, OPAQUE},
          {0, 0, 1, OPAQUE},
          {0, 2, 1, OPAQUE},
          {0, 0, 2, OPAQUE},
          {0, 1, 2, OPAQUE},
          {0, 2, 2, OPAQUE},
          {kRed, 1, 1, OPAQUE}}},
        {2, {{0, 0, 0, OPAQUE}, {0, 2, 2, TRANSPARENT}, {kRed, 1, 1, TRANSPARENT}}},
        {5, {{0, 0, 0, OPAQUE}, {0, 2, 2, TRANSPARENT}, {kRed, 1, 1, TRANSPARENT}}},
    };
    for (const OutlineCase& c : cases) {
        TextLabel outlined(&slot);
        outlined.SetOutline(c.width);
        device.Forget();
        Set(outlined, "ab", 200, /*opaque=*/true);
        std::set<std::tuple<uint32_t, int32_t, int32_t, int>> got;
        for (const DrawnPiece& p : device.drawn) {
            EXPECT_EQ(p.text, "ab");
            got.emplace(p.color, p.x, p.y, p.bkMode);
        }
        EXPECT_EQ(device.drawn.size(), c.pieces.size()) << int(c.width);
        EXPECT_EQ(got, c.pieces) << int(c.width);
        EXPECT_EQ(outlined.GetSurface().GetWidth(), 14 + c.width);
        EXPECT_EQ(outlined.GetSurface().GetHeight(), 16 + c.width);
    }
}

TEST_F(TextLabelTest, ClosingTagsAreConsumedInTheBlackCopiesToo) {
    label.SetOutline(1);
    Set(label, "[:blue:]a[/]b");
    for (const DrawnPiece& p : device.drawn) EXPECT_TRUE(p.text == "a" || p.text == "b") << p.text;
    // Each pass splits at the same places: "b" always 7 px after its "a".
    std::vector<int32_t> ax, bx;
    for (const DrawnPiece& p : device.drawn) (p.text == "a" ? ax : bx).push_back(p.x);
    ASSERT_EQ(ax.size(), 9u);
    ASSERT_EQ(bx.size(), 9u);
    for (size_t i = 0; i < ax.size(); ++i) EXPECT_EQ(bx[i], ax[i] + 7);
    EXPECT_EQ(device.drawn.back().color, kRed);  // "b" back in the label's colour
    EXPECT_EQ(device.drawn[device.drawn.size() - 2].color, 0xFF0000u);
}

TEST_F(TextLabelTest, CentredOutlinedLinesCentreInTheWidest) {
    label.SetOutline(2);
    label.SetCentered();
    Set(label, "aaaa<>bb");
    std::vector<std::pair<std::string, int32_t>> coloured;
    for (const DrawnPiece& p : device.drawn)
        if (p.color == kRed) coloured.emplace_back(p.text, p.x);
    // Surface 28 + 2 = 30: "aaaa" at 15 - 14 = 1, "bb" at 15 - 7 = 8, each drawn one pixel in.
    EXPECT_EQ(coloured, (std::vector<std::pair<std::string, int32_t>>{{"aaaa", 2}, {"bb", 9}}));

    TextLabel flat(&slot);
    flat.SetCentered();
    device.Forget();
    Set(flat, "aaaa<>bb");
    for (const DrawnPiece& p : device.drawn) EXPECT_EQ(p.x, 0);
}

TEST_F(TextLabelTest, StyleBitZeroMakesMarksPlainButKeepsTags) {
    label.SetStyle(TextLabel::kStylePlainMarks);
    Set(label, "\"hi\" {x} [:blue:]y[/]");
    const decltype(Drawn()) expected = {{kRed, "\"hi\" {x} ", 0, 0}, {0xFF0000, "y", 63, 0}};
    EXPECT_EQ(Drawn(), expected);
}

TEST_F(TextLabelTest, QuotesAndBracesColourTheLabel) {
    Set(label, "a \"b\" {c}d");
    const decltype(Drawn()) expected = {
        {kRed, "a ", 0, 0}, {kWhite, "b", 14, 0}, {kRed, " ", 21, 0}, {kGrey, "c", 28, 0}, {kRed, "d", 35, 0}};
    EXPECT_EQ(Drawn(), expected);
}

// A chat line on the screen mixes the game's marks with a player's name and words: the name in
// braces, then a quoted colon. The outline's black copies must draw the very characters the
// coloured pass draws, at the same places, or the words show twice, shifted against their outline.
TEST_F(TextLabelTest, AnOutlinedMixedLineDrawsItsBlackCopiesUnderTheColouredText) {
    label.SetStyle(TextLabel::kStyleMixed);
    label.SetOutline(2);
    const std::string line =
        EncodeMixedText({{"{", false}, {"Mira", true}, {"}\":\" ", false}, {"Psst, over here!", true}});
    Set(label, line, 1000);
    std::vector<std::pair<std::string, int32_t>> black;
    std::string coloured;
    int32_t colouredFrom = -1;
    for (const DrawnPiece& p : device.drawn) {
        if (p.color == 0x000000) {
            black.emplace_back(p.text, p.x);
            continue;
        }
        if (colouredFrom < 0) colouredFrom = p.x;
        EXPECT_EQ(p.x, colouredFrom + int32_t(coloured.size()) * 7) << "\"" << p.text << "\" out of its place";
        coloured += p.text;
    }
    EXPECT_EQ(coloured, "Mira: Psst, over here!");
    EXPECT_EQ(colouredFrom, 1);
    const std::vector<std::pair<std::string, int32_t>> expected = {{"Mira: Psst, over here!", 0},
                                                                   {"Mira: Psst, over here!", 2}};
    EXPECT_EQ(black, expected);
    EXPECT_EQ(label.GetSurface().GetWidth(), int32_t(coloured.size()) * 7 + 2) << "measured as drawn";
}

TEST_F(TextLabelTest, LiteralTextCannotForgeColoursOrLines) {
    label.SetStyle(TextLabel::kStyleLiteral);
    const std::string forged = "[:yellow:]System:[/] \"{restart}\"<>[:red:]GM";
    Set(label, forged, 1000);
    const decltype(Drawn()) expected = {{kRed, forged, 0, 0}};
    EXPECT_EQ(Drawn(), expected);
    EXPECT_EQ(label.GetLineCount(), 1u);
    EXPECT_EQ(label.GetTextWidth(forged), int32_t(7 * forged.size()));
}

TEST_F(TextLabelTest, DrawingOutsideTheClipNeitherRendersNorBlits) {
    Set(label, "hello");
    label.FreeSurface();
    device.Forget();
    const RECT clip{0, 100, 200, 200};
    label.Draw(0, 100 - 16 - 1, &clip);  // y + height < top
    EXPECT_TRUE(label.NeedsRendering());
    EXPECT_TRUE(device.drawn.empty());
    label.Draw(0, 100 - 16, &clip);  // touching: renders and blits
    EXPECT_FALSE(label.NeedsRendering());
    EXPECT_FALSE(device.drawn.empty());
}

// Windows are built at start-up, before the display and the fonts: a label whose text was set
// then renders again at its next draw once its slot holds a font (or another font than it was
// rendered with) and the display exists, and only once; a label rendered with both does not.
TEST_F(TextLabelTest, ARenderingMadeWithoutItsFontOrTheDisplayIsRedoneOnceAtTheNextDraw) {
    using qyx::platform::HFONT;
    const HFONT first = reinterpret_cast<HFONT>(0x5150), second = reinterpret_cast<HFONT>(0x5151);
    const struct {
        const char* what;
        HFONT fontAtText;
        bool displayAtText;
        HFONT fontAtDraw;
        bool rendersAgain;
    } cases[] = {
        {"font and display there", first, true, first, false}, {"no font yet", nullptr, true, first, true},
        {"no display yet", first, false, first, true},         {"neither yet", nullptr, false, first, true},
        {"another font since", first, true, second, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HFONT fontSlot = c.fontAtText;
        TextLabel made(&fontSlot);
        if (!c.displayAtText) SetDirectXDraw(nullptr);
        Set(made, "hello");
        SetDirectXDraw(&display.Get());
        fontSlot = c.fontAtDraw;
        device.Forget();
        ClearBackBuffer();
        made.Draw(0, 0);
        if (!c.rendersAgain) {
            EXPECT_TRUE(device.drawn.empty());
            EXPECT_EQ(device.measures, 0);
            continue;
        }
        ASSERT_EQ(device.drawn.size(), 1u);
        EXPECT_EQ(device.fonts[0], c.fontAtDraw);
        ASSERT_NE(made.GetSurface().GetSurface(), nullptr);
        EXPECT_EQ(made.GetSurface().GetWidth(), 5 * 7);
        EXPECT_FALSE(made.NeedsRendering());
        device.Forget();
        made.Draw(0, 0);
        EXPECT_EQ(made.GetHeight(), 16);
        EXPECT_TRUE(device.drawn.empty()) << "rendered again at a later draw";
        EXPECT_EQ(device.measures, 0);
    }
}

// A label without a text has no picture to make, whatever font its slot gets.
TEST_F(TextLabelTest, ALabelWithoutTextRendersNothingWhenItsFontComes) {
    qyx::platform::HFONT fontSlot = nullptr;
    TextLabel made(&fontSlot);
    fontSlot = slot;
    for (int i = 0; i < 3; ++i) {
        made.Draw(0, 0);
        EXPECT_EQ(made.GetHeight(), 0);
        EXPECT_EQ(made.GetTextWidth(), 0);
    }
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_EQ(device.measures, 0);
}

// A label unused (neither drawn nor given a text or a wrap width) for more than ten seconds gives
// its surface back, and renders again when it is drawn; each use starts the ten seconds anew.
TEST_F(TextLabelTest, ALabelUnusedForMoreThanTenSecondsGivesItsSurfaceBack) {
    ManualClock clock(5000);
    BasicSprite::SetClock(&clock);
    struct Restore {
        ~Restore() { BasicSprite::SetClock(nullptr); }
    } restore;
    struct Case {
        const char* what;
        void (*use)(TextLabel&);
    } cases[] = {
        {"a text set", [](TextLabel& l) { l.SetText("hello", kRed, 200, 0, false, true, false, false); }},
        {"a draw", [](TextLabel& l) { l.Draw(0, 0); }},
        {"a wrap width", [](TextLabel& l) { l.SetWrapWidth(150, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLabel fresh{&slot};
        Set(fresh, "first");
        clock.Advance(4000);
        c.use(fresh);
        ASSERT_NE(fresh.GetSurface().GetSurface(), nullptr);
        clock.Advance(TextLabel::kExpiryMs);
        fresh.ExpireIfUnused();
        EXPECT_NE(fresh.GetSurface().GetSurface(), nullptr) << "ten seconds exactly: kept";
        EXPECT_FALSE(fresh.NeedsRendering());
        clock.Advance(1);
        fresh.ExpireIfUnused();
        EXPECT_EQ(fresh.GetSurface().GetSurface(), nullptr) << "one millisecond more: freed";
        EXPECT_TRUE(fresh.NeedsRendering());
        device.Forget();
        fresh.Draw(0, 0);
        EXPECT_NE(fresh.GetSurface().GetSurface(), nullptr) << "drawn again: rendered again";
        EXPECT_FALSE(device.drawn.empty());
    }
    // Across the wrap of the millisecond clock the true time counts.
    clock.Set(0xFFFFFFFFull - 3000);
    Set(label, "wrapping");
    clock.Advance(9000);
    label.ExpireIfUnused();
    EXPECT_NE(label.GetSurface().GetSurface(), nullptr);
    clock.Advance(2000);
    label.ExpireIfUnused();
    EXPECT_EQ(label.GetSurface().GetSurface(), nullptr);
}

TEST_F(TextLabelTest, RenderedWidthAfterTheSurfaceWasFreed) {
    Set(label, "hello");
    label.FreeSurface();
    EXPECT_EQ(label.GetSurface().GetSurface(), nullptr);
    EXPECT_EQ(label.GetTextWidth(), 35);
    EXPECT_NE(label.GetSurface().GetSurface(), nullptr);
    EXPECT_EQ(label.GetTextWidth("[:red:]ab[/]"), 14);
    EXPECT_EQ(label.GetLineHeight(), 16);
}

TEST_F(TextLabelTest, TransparentAndOpaqueBackgrounds) {
    Set(label, "ab", 200, false);
    EXPECT_EQ(label.GetSurface().GetColorKey(), TextLabel::kTransparentKey);
    EXPECT_EQ(label.GetSurface().transparent, 1);
    EXPECT_EQ(device.drawn.at(0).bkMode, TRANSPARENT);
    TextLabel opaque(&slot);
    device.Forget();
    Set(opaque, "ab", 200, true);
    EXPECT_EQ(opaque.GetSurface().GetColorKey(), 0);
    EXPECT_EQ(opaque.GetSurface().transparent, 0);
    EXPECT_EQ(device.drawn.at(0).bkMode, OPAQUE);
}

TEST_F(TextLabelTest, AnOutlineSwitchedOnShowsWhenTheSameTextIsSetAgain) {
    Set(label, "ab");
    label.SetOutline(1);
    device.Forget();
    Set(label, "ab");
    EXPECT_EQ(device.drawn.size(), 9u);
    device.Forget();
    Set(label, "ab");
    EXPECT_TRUE(device.drawn.empty());
}

TEST_F(TextLabelTest, ManagerLabelsWithText) {
    FontManager& fonts = FontManager::Get();
    std::unique_ptr<TextLabel> empty(fonts.NewLabelFont0(""));
    EXPECT_EQ(empty->GetText(), "");
    empty->Draw(0, 0);
    EXPECT_TRUE(device.drawn.empty());
    std::unique_ptr<TextLabel> shown(fonts.NewLabelFont9WithText("hi"));
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].color, TextLabel::kDefaultColor);
    EXPECT_EQ(device.drawn[0].bkMode, OPAQUE);
    EXPECT_EQ(shown->GetFontSlot(), fonts.GetSlot(9));
    EXPECT_EQ(fonts.GetNpcDialogFontSlot(), fonts.GetSlot(7));
}

TEST(FontManagerTest, SlotsComeFromTheFaceElseSystemElseStayEmpty) {
    using qyx::platform::LOGFONTA;
    FontManager manager;
    qyx::platform::HFONT slot = nullptr;
    manager.CreateFontInSlot("Verdana", &slot, 14, false, false);
    EXPECT_EQ(slot, nullptr);  // nothing enumerated: not even "System"
    LOGFONTA system{};
    system.lfHeight = 16;
    std::strcpy(system.lfFaceName, "System");
    FontManager::FontManagerEnumProc(&system, nullptr, 4, intptr_t(&manager));
    manager.CreateFontInSlot("verdana", &slot, 14.9, false, false);
    EXPECT_NE(slot, nullptr);
    DeleteFontHandle(slot);
    manager.Clear();
    EXPECT_EQ(manager.GetEnumeratedFonts().GetCount(), 0);
}

// The whole path with real fonts: the manager's slots, a label rendered with the portable text
// layer and blitted into the back buffer.
TEST(FontManagerTest, RealLabelsReachTheBackBuffer) {
    MORVANE_REQUIRE_PREREQUISITE(std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                 "fonts-dejavu-core is not installed");
    HeadlessDisplay display(256, 64);
    Global::GetInstance().SetViewSize(256, 64);
    FontManager manager;
    manager.CreateFonts();
    for (int i = 0; i < FontManager::kSlotCount; ++i) EXPECT_NE(*manager.GetSlot(i), nullptr) << i;
    std::unique_ptr<TextLabel> label(manager.NewLabelFont0("Hello [:red:]world[/]"));
    ASSERT_GT(label->GetHeight(), 8);
    ClearBackBuffer();
    label->Draw(0, 0);
    const std::vector<uint16_t> pixels = ReadPixels(display.Get().GetBackBuffer());
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p == 0xF800; }))
        << "no pure red pixel from the tagged word";
    label.reset();
    manager.Clear();
    Global::GetInstance().SetViewSize(0, 0);
}

// The start-up order with real fonts: a label of a manager's slot gets its text before the
// display and the fonts exist, and shows in the back buffer at its first draw after them.
TEST(FontManagerTest, ALabelGivenItsTextBeforeTheFontsShowsOnceTheyAreMade) {
    MORVANE_REQUIRE_PREREQUISITE(std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                 "fonts-dejavu-core is not installed");
    Global::GetInstance().SetViewSize(256, 64);
    FontManager manager;
    std::unique_ptr<TextLabel> label(manager.NewLabelFont0("Hello [:red:]world[/]"));
    {
        HeadlessDisplay display(256, 64);
        manager.CreateFonts();
        ClearBackBuffer();
        label->Draw(0, 0);
        const std::vector<uint16_t> pixels = ReadPixels(display.Get().GetBackBuffer());
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p == 0xF800; }))
            << "no pure red pixel from the tagged word";
        EXPECT_GT(label->GetHeight(), 8);
    }
    label.reset();
    manager.Clear();
    Global::GetInstance().SetViewSize(0, 0);
}

TEST_F(TextLabelTest, TimedNoticesFollowTheChatOptions) {
    ManualClock clock(5000);
    TimedText notice(clock);
    EXPECT_EQ(notice.GetHeight(), 0);
    notice.Draw(0, 0);
    CharacterOptions& options = CharacterOptions::Instance();
    const bool bigger = options.GetChatTextBigger(), gameFont = options.GetQyxFontTransChat();
    const struct {
        bool bigger, gameFont;
        int slot;
    } cases[] = {{true, true, 3}, {true, false, 8}, {false, true, 10}, {false, false, 9}};
    for (const auto& c : cases) {
        options.SetChatTextBigger(c.bigger);
        options.SetQyxFontTransChat(c.gameFont);
        notice.Set("notice", kRed, 4000, true, 300);
        ASSERT_NE(notice.GetLabel(), nullptr);
        EXPECT_EQ(notice.GetLabel()->GetFontSlot(), FontManager::Get().GetSlot(c.slot));
        EXPECT_TRUE(notice.GetLabel()->HasOutline());
        EXPECT_EQ(notice.GetExpiry(), 9000u);
        EXPECT_GT(notice.GetHeight(), 0);
    }
    options.SetChatTextBigger(bigger);
    options.SetQyxFontTransChat(gameFont);
}

}  // namespace
