// The text page: the bounded history and its trimming, following the last line, the time prefix,
// colours carried across wrapped lines, clicks on lines, and the layout. A fixed-metric device
// measures text: 10 pixels a character, 10 pixels a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "UiTestSupport.h"
#include "core/CharacterOptions.h"
#include "core/UserSettings.h"
#include "display/ColorTags.h"
#include "sprites/BasicSprite.h"
#include "sprites/TextLabel.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "ui/TextPageUI.h"

namespace {

std::time_t FiveMinutesNinePastMidnight() { return 5 * 60 + 9; }

class TextPageTest : public UiTest {
protected:
    struct Event : EventVisitor {
        void LeftClicked() override { log.push_back("click"); }
        void LeftDoubleClicked() override { log.push_back("double"); }
        void RightClicked() override { log.push_back("right"); }
        EventLog log;
    };
    void SetUp() override {
        UiTest::SetUp();
        device.charWidth = 10;
        device.lineHeight = 10;
        page = std::make_unique<TextPageUI>(&event);
        Place(100);
    }
    void TearDown() override {
        page.reset();
        CharacterOptions::Instance().SetTimeChat(0);
        UserSettings::Instance().SetGameLanguage(0);
        TextPageUI::SetTimeSource(nullptr);
        UiTest::TearDown();
    }
    // A page whose text is 200 pixels wide (20 characters) and `height` pixels high.
    void Place(int32_t height) { page->SetLayout(0, 0, 20, 0, 0, 224, height, nullptr, nullptr, 0, 0, true, false); }
    void Add(const std::string& text, const std::string& sender = "Ann", uint32_t colour = 0x00FF00) {
        page->AddText(sender, MixedText{{text, false}}, colour, "", true);
    }
    // The colour in which a piece of text was last rendered.
    uint32_t ColourOf(const std::string& text) {
        for (auto it = device.drawn.rbegin(); it != device.drawn.rend(); ++it)
            if (it->text == text) return it->color;
        ADD_FAILURE() << "never drawn: " << text;
        return 0xDEAD;
    }

    HeadlessDisplay display{1024, 256};
    RecordingTextDevice device;
    Event event;
    std::unique_ptr<TextPageUI> page;
};

TEST_F(TextPageTest, FiveHundredMessagesAndAboutAThousandLinesAreKept) {
    for (int i = 1; i <= 500; ++i) Add("m" + std::to_string(i));
    EXPECT_EQ(page->EntryCount(), 500u);
    Add("m501");
    EXPECT_EQ(page->EntryCount(), 500u);
    EXPECT_EQ(page->GetEntries().front().text, "m2") << "the 501st message removes the first";
    EXPECT_EQ(page->LineCount(), 501u) << "lines are trimmed only beyond 1000";

    // Three lines a message: the 1002nd line trims back to 501, the first kept message whole.
    page->Clear();
    const std::string threeLines = "aaaaaaaaaaaaaaa bbbbbbbbbbbbbbb ccccccccccccccc";
    for (int i = 0; i < 333; ++i) Add(threeLines);
    EXPECT_EQ(page->LineCount(), 999u);
    Add(threeLines);
    const auto lines = page->GetLines();
    ASSERT_EQ(lines.size(), 501u);
    EXPECT_EQ(lines[0].text, "aaaaaaaaaaaaaaa");
    EXPECT_NE(lines[0].serial, lines[lines.size() - 1].serial);
    for (size_t i = 0; i + 1 < lines.size(); i += 3) EXPECT_EQ(lines[i].serial, lines[i + 2].serial) << i;
    EXPECT_EQ(page->GetPosition(), 501u - 10u) << "the page still shows its last line";
}

// The chat log takes its font again (it opens, its button, "bigger chat text") while the delivery
// thread adds lines: the measuring label is replaced under the page lock that the adds wrap under.
TEST_F(TextPageTest, TheFontIsTakenAgainWhileTheDeliveryThreadAddsLines) {
    constexpr int kRounds = 200;
    const std::string twoLines = "aaaaaaaaaaaaaaa bbbbbbbbbbbbbbb";
    std::thread delivery([&] {
        for (int i = 0; i < kRounds; ++i) Add(twoLines);
    });
    for (int i = 0; i < kRounds; ++i) page->Relayout();
    delivery.join();
    EXPECT_EQ(page->EntryCount(), size_t(kRounds));
    EXPECT_EQ(page->LineCount(), size_t(2 * kRounds)) << "every message wrapped once, whichever label measured it";
}

TEST_F(TextPageTest, FollowsOnlyAtTheEndAndKeepsAReaderScrolledBack) {
    for (int i = 0; i < 30; ++i) Add("line " + std::to_string(i));
    EXPECT_EQ(page->GetRange(), 21u);
    EXPECT_EQ(page->GetPosition(), 20u);
    Add("new");
    EXPECT_EQ(page->GetPosition(), 21u) << "at the last position: follows";
    page->SetPosition(18);
    Add("another");
    EXPECT_EQ(page->GetPosition(), 18u) << "scrolled back three lines: stays";

    // Trimming moves a reader who scrolled back along with the lines.
    page->SetPosition(5);
    for (int i = 0; i < 1000; ++i) Add("x");
    EXPECT_LE(page->LineCount(), 1000u);
    EXPECT_EQ(page->GetPosition(), 0u);
}

TEST_F(TextPageTest, TheTimeReadsTwelveHourInEnglishAndTwentyFourHourOtherwise) {
    std::tm t{};
    struct Case {
        int hour;
        bool english;
        std::string text;
    };
    const Case cases[] = {{0, true, "12:05:09 AM"},  {0, false, "00:05:09"},  {12, true, "12:05:09 PM"},
                          {13, true, "01:05:09 PM"}, {23, false, "23:05:09"}, {11, true, "11:05:09 AM"}};
    t.tm_min = 5;
    t.tm_sec = 9;
    for (const Case& c : cases) {
        t.tm_hour = c.hour;
        EXPECT_EQ(TextPageUI::FormatClock(t, c.english), c.text);
    }

    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    TextPageUI::SetTimeSource(&FiveMinutesNinePastMidnight);
    // The language is set here: settings saved by other programs in the test user folder may hold another.
    UserSettings::Instance().SetGameLanguage(0);
    EXPECT_EQ(TextPageUI::FormatTime(), "12:05:09 AM");
    UserSettings::Instance().SetGameLanguage(1);
    EXPECT_EQ(TextPageUI::FormatTime(), "00:05:09");
    UserSettings::Instance().SetGameLanguage(0);

    CharacterOptions::Instance().SetTimeChat(1);
    Add("hello there my friend, how are you");
    const auto lines = page->GetLines();
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line.text;
    EXPECT_EQ(joined, "[\"12:05:09 AM\"]hello there my friend, how are you") << "in front of the message only";
    EXPECT_EQ(page->GetEntries().back().time, "12:05:09 AM");
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(TextPageTest, AColourOpenedInTheFirstLineColoursTheNextLinesOfTheMessage) {
    Place(20);  // two lines shown
    const uint32_t blue = ColorFromHex("0000FF");
    Add("[:0000FF:]aaaaaaaaaaaaaaa bbbbbbbbbbbbbbb ccccccccccccccc[/] ddddd", "Ann", 0x00FF00);
    ASSERT_EQ(page->LineCount(), 4u);
    page->SetPosition(0);
    page->Draw(nullptr);
    EXPECT_EQ(ColourOf("aaaaaaaaaaaaaaa"), blue);
    EXPECT_EQ(ColourOf("bbbbbbbbbbbbbbb"), blue);

    device.Forget();
    page->SetPosition(1);  // the line that opened the colour is scrolled away
    page->Draw(nullptr);
    EXPECT_EQ(ColourOf("bbbbbbbbbbbbbbb"), blue);
    Add("eeeee", "Bob", 0x00FF00);
    page->SetPosition(3);
    page->Draw(nullptr);
    EXPECT_EQ(ColourOf("eeeee"), 0x00FF00u) << "the next message starts in its own colour";

    // The same text in the same label but another colour state renders again.
    page->Clear();
    Add("same", "Bob", 0x0000FF);
    Add("same", "Bob", 0x00FF00);
    Add("other", "Bob", 0x00FF00);
    page->SetPosition(0);
    page->Draw(nullptr);
    device.Forget();
    page->SetPosition(1);
    page->Draw(nullptr);
    EXPECT_EQ(ColourOf("same"), 0x00FF00u);
}

// A chat line whose name and text players wrote: the line's own braces and quotes colour it, the
// players' pieces are drawn exactly as typed, wrapped as any text, and change no colour.
TEST_F(TextPageTest, PlayersTextIsDrawnAsTyped) {
    Place(40);
    page->AddText("B\"o", MixedText{{"{", false}, {"B\"o", true}, {"}\":\" ", false}, {"x[:red:]{q", true}}, 0x00FF00,
                  "", true);
    ASSERT_EQ(page->GetEntries().size(), 1u);
    EXPECT_EQ(page->GetEntries()[0].text, "{B\"o}\":\" x[:red:]{q");
    ASSERT_EQ(page->LineCount(), 1u);
    device.Forget();
    page->SetPosition(0);
    page->Draw(nullptr);
    std::string shown;
    for (const auto& d : device.drawn) shown += d.text;
    EXPECT_EQ(shown, "B\"o: x[:red:]{q") << "only the line's own braces and quotes are not drawn";
    EXPECT_EQ(ColourOf("B\"o"), colortags::kBraceColor);
    EXPECT_EQ(ColourOf("x[:red:]{q"), 0x00FF00u);

    // A typed word wider than the page is cut as any word, and still shows as typed.
    page->Clear();
    device.Forget();
    const std::string wide = "[:red:][:red:][:red:]\"{<>";
    page->AddText("", MixedText{{wide, true}}, 0x00FF00, "", true);
    ASSERT_EQ(page->LineCount(), 2u);
    page->SetPosition(0);
    page->Draw(nullptr);
    shown.clear();
    for (const auto& d : device.drawn) {
        shown += d.text;
        EXPECT_EQ(d.color, 0x00FF00u) << d.text;
    }
    EXPECT_EQ(shown, wide);

    // A scrolled-away first line of such a message leaves the colours of the next as they were.
    page->Clear();
    page->AddText("", MixedText{{"[:0000FF:]", false}, {"[:FF0000:]{\"aaaaaaa", true}, {" bbbb", false}}, 0x00FF00, "",
                  true);
    ASSERT_EQ(page->LineCount(), 2u);
    device.Forget();
    page->SetPosition(1);
    page->Draw(nullptr);
    EXPECT_EQ(ColourOf("bbbb"), ColorFromHex("0000FF"));
}

TEST_F(TextPageTest, ClicksReportTheLineAndItsSender) {
    Add("a message long enough to wrap over lines", "Carl");
    Add("short", "Dana");
    ASSERT_EQ(page->LineCount(), 4u);  // three lines of Carl's, one of Dana's
    page->Draw(nullptr);
    UiClick::OnPress(true, clock.NowMs());
    UiClick::OnRelease(true, clock.NowMs());
    EXPECT_TRUE(page->LeftButtonUp({10, 15}));
    EXPECT_EQ(page->GetClickedLine(), 1);
    EXPECT_EQ(page->GetClickedSender(), "Carl") << "any line of a wrapped message gives its sender";
    page->LeftButtonUp({10, 35});
    EXPECT_EQ(page->GetClickedSender(), "Dana");
    page->LeftButtonUp({10, 55});
    EXPECT_EQ(page->GetClickedSender(), "") << "below the last shown line";
    EXPECT_EQ(event.log, (EventLog{"click", "click", "click"}));
    clock.Advance(1000);
    UiClick::OnPress(false, clock.NowMs());
    UiClick::OnRelease(false, clock.NowMs());
    EXPECT_TRUE(page->RightButtonUp({10, 5}));
    EXPECT_EQ(event.log.back(), "right");

    TextPageUI silent(nullptr);
    EXPECT_FALSE(silent.LeftButtonUp({0, 0}));
    EXPECT_FALSE(silent.RightButtonUp({0, 0}));
    EXPECT_FALSE(silent.WheelDown({0, 0}));
}

// The line labels a page no longer shows give their surfaces back more than ten seconds after
// they were last drawn; the lines it shows keep theirs.
TEST_F(TextPageTest, LineLabelsNoLongerShownGiveTheirSurfacesBack) {
    BasicSprite::SetClock(&clock);
    struct Restore {
        ~Restore() { BasicSprite::SetClock(nullptr); }
    } restore;
    for (int i = 0; i < 30; ++i) Add("line " + std::to_string(i));
    page->Draw(nullptr);
    auto held = [this] {
        std::vector<int> out;
        for (int k = 0; k < TextPageUI::kLabelCount; ++k) {
            TextLabel* l = page->LineLabel(k).GetLabel();
            if (l && l->GetSurface().GetSurface()) out.push_back(k);
        }
        return out;
    };
    ASSERT_EQ(held(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Place(30);  // three lines shown from now on
    clock.Advance(TextLabel::kExpiryMs);
    page->Draw(nullptr);
    EXPECT_EQ(held().size(), 10u) << "ten seconds exactly: all kept";
    clock.Advance(1);
    page->Draw(nullptr);
    EXPECT_EQ(held(), (std::vector<int>{0, 1, 2})) << "the labels not shown are freed";
    Place(100);
    page->Draw(nullptr);
    EXPECT_EQ(held().size(), 10u) << "shown again, they render again";
}

TEST_F(TextPageTest, LayoutShrinkingLowPagesAndAZeroLineHeight) {
    for (int i = 0; i < 30; ++i) Add("line " + std::to_string(i));
    page->SetPosition(10);
    page->SetLayout(0, 0, 20, 0, 0, 224, 80, nullptr, nullptr, 0, 0, false, false);
    EXPECT_EQ(page->GetPosition(), 12u) << "two lines fewer: the bottom line stays in view";
    EXPECT_EQ(page->upRect, UIRect(204, 0, 224, 20));
    EXPECT_EQ(page->trackRect, UIRect(204, 20, 224, 80 - 20 - 11));
    EXPECT_EQ(page->LineLabel(7).GetRect(), UIRect(2, 70, 202, 80));
    EXPECT_EQ(page->LineLabel(8).GetRect(), UIRect());

    page->SetLayout(0, 0, 20, 0, 0, 224, 5, nullptr, nullptr, 0, 0, true, true);
    EXPECT_EQ(page->GetTextRect(), UIRect(22, 0, 222, 5));
    EXPECT_EQ(page->GetVisibleLines(), 0);
    page->Draw(nullptr);
    EXPECT_TRUE(page->DrawnLabels().empty()) << "lower than one line: nothing is shown";

    device.lineHeight = 0;
    page->Relayout();
    EXPECT_EQ(page->GetLineHeight(), 1) << "a line height of 0 counts as 1";
    page->SetLayout(0, 0, 20, 0, 0, 224, 100, nullptr, nullptr, 0, 0, true, false);
    EXPECT_EQ(page->GetVisibleLines(), 100);
    page->Draw(nullptr);
}

}  // namespace
