// The NPC dialogue box: parsing the speech into its display and log texts, the layout with its
// colours and links, the 25-line cut and the hit test, with a font of fixed metrics (7 x 16).
#include "Interface/chat/NpcDialogBox.h"

#include <gtest/gtest.h>

#include "display/TextFont.h"

#include "core/DebugLog.h"
#include "core/UserSettings.h"
#include "display/IDirectXDraw.h"
#include "tests/display/RecordingTextDevice.h"

namespace {

std::string LineText(const DialogLine& line) {
    std::string s;
    for (const DialogGlyph& g : line) s.push_back(g.character);
    return s;
}

class NpcBoxTest : public ::testing::Test {
protected:
    void SetUp() override { UserSettings::Instance().SetGameLanguage(0); }
    void TearDown() override { UserSettings::Instance().SetGameLanguage(0); }
    RecordingTextDevice font;  // 7 pixels a character, 16 a line
};

TEST_F(NpcBoxTest, QuotedPhrases) {
    struct Case {
        const char* text;
        size_t n;
        const char* phrase;
    } cases[] = {{"\"a\" \"b\"", 0, "a b"},
                 {"\"a\" b", 0, "a "},
                 {" <> <>\"> Bye.\"", 0, "> Bye."},
                 {"\"open", 0, ""},
                 {"\"a\" x \"b\"", 1, "b"},
                 {"\"a\" x \"b\"", 2, ""},
                 {"", 0, ""},
                 {"say \"hi\"!", 0, "hi"}};
    for (const Case& c : cases) EXPECT_EQ(GetQuotedPhrase(c.text, c.n), c.phrase) << c.text << " #" << c.n;
}

TEST_F(NpcBoxTest, ParseBuildsDisplayAndLogTexts) {
    struct Case {
        const char* text;
        int keywordMode;
        int language;
        const char* display;
        const char* log;
    } cases[] = {
        {"Hello there", 1, 0, "Hello there <> <>\"> Bye.\"", "Hello there"},
        {"Hi", 1, 4, "Hi <> <>\"> Adi\xF3s.\"", "Hi"},
        {"Hi", 1, 9, "Hi <> <>\"> Bye.\"", "Hi"},
        // Two phrases, two pairs: cut before the first at-sign.
        {"Buy \"sword\" or \"shield\" @w@ @s@", 1, 0, "Buy \"sword\" or \"shield\"  <> <>\"> w\"  <>\"> s\" ",
         "Buy \"sword\" or \"shield\"  <>> w <>> s"},
        // One phrase, two pairs: not cut.
        {"\"x\" @a@ @b@", 1, 0, "\"x\" @a@ @b@ <> <>\"> a\"  <>\"> b\" ", "\"x\" @a@ @b@ <>> a <>> b"},
        // A leading at-sign leaves the first mark for the next opening one.
        {"@a@ \"q\" @b@", 1, 0, "@a@ \"q\" @b@ <> <>\"> a\"  <>\"> b\" ", "@a@ \"q\" @b@ <>> a <>> b"},
        {"plain @a@", 0, 0, "plain @a@", ""},
    };
    for (const Case& c : cases) {
        UserSettings::Instance().SetGameLanguage(c.language);
        NpcDialogBox box;
        std::string log = "stale";
        box.ParseText(c.text, 0x123456, c.keywordMode, 7, log);
        EXPECT_EQ(box.GetText(), c.display) << c.text;
        EXPECT_EQ(log, c.log) << c.text;
        EXPECT_EQ(box.BaseColour(), dialogbox::kNpcBaseColour);
    }
    NpcDialogBox plain;
    std::string log;
    plain.ParseText("x", 0x123456, 1, 0, log);
    EXPECT_EQ(plain.BaseColour(), dialogbox::kPlainBaseColour);
    plain.ParseText("   ", 0, 1, 0, log);
    EXPECT_EQ(plain.GetText(), "");
    EXPECT_EQ(log, "");
    EXPECT_EQ(plain.LineCount(), 0u);
}

TEST_F(NpcBoxTest, LayoutColoursLinksAndWraps) {
    std::vector<DialogKeywordLink> links;
    const std::vector<std::string> sends = {"first"};
    // Two quotes joined by a space make two links; the first gets the joined phrase.
    auto lines = LayoutDialogLines("\"a\" \"b\" {g}[:red:]\"c[/]\"", nullptr, 350, 0x111111, true, 9, sends, links);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LineText(lines[0]), "a b gc");
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].displayPhrase, "a b ") << "a quote then a blank adds the blank";
    EXPECT_EQ(links[0].sendText, "first");
    EXPECT_EQ(links[1].displayPhrase, "c[/]") << "phrases are read without the colour tags";
    EXPECT_EQ(links[1].sendText, "c[/]");
    EXPECT_EQ(links[2].displayPhrase, "");
    EXPECT_EQ(links[2].speakerId, 9u);
    const std::vector<std::pair<uint32_t, int32_t>> looks = {{dialogbox::kSpeechColour, 0}, {0x111111, -1},
                                                             {dialogbox::kSpeechColour, 1}, {0x111111, -1},
                                                             {dialogbox::kBraceColour, -1}, {0x0000FF, 2}};
    for (size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(lines[0][i].colour, looks[i].first) << i;
        EXPECT_EQ(lines[0][i].link, looks[i].second) << i;
    }

    // An unclosed quote, a link across "<>", a lone "<" and an unmatched "[/]".
    links.clear();
    lines = LayoutDialogLines("\"go<>on [/]<", nullptr, 350, 0x1, true, 1, {}, links);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(lines[1]), "on [/]<");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].displayPhrase, "");
    EXPECT_EQ(lines[1][0].link, 0) << "the link keeps its index on the next line";

    // 350 pixels hold 50 characters: an over-wide word breaks between characters, a space wraps.
    links.clear();
    lines = LayoutDialogLines(std::string(60, 'x') + " " + std::string(45, 'y') + " z", nullptr, 350, 0, false, 0, {},
                              links);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(LineText(lines[0]), std::string(50, 'x'));
    EXPECT_EQ(LineText(lines[1]), std::string(10, 'x')) << "the space where the line broke is dropped";
    EXPECT_EQ(LineText(lines[2]), std::string(45, 'y') + " z");
    EXPECT_EQ(LayoutDialogLines("", nullptr, 350, 0, false, 0, {}, links).size(), 1u);
}

// The links of a layout, each with the phrase it shows: the n-th quoted phrase of the text
// (GetQuotedPhrase), whatever else the text holds. The table pins whole layouts (their lines and
// their links' phrases) so that the layout reads the same however it finds the phrases.
TEST_F(NpcBoxTest, LayoutsAndTheirLinksPhrases) {
    const char mark = kLiteralMark;
    struct Case {
        std::string text;
        std::vector<std::string> lines, phrases;
    } cases[] = {
        {"\"a\" \"b\" \"c\"", {"a b c"}, {"a b c", "", ""}},
        {"\"a\"  x \"b\"", {"a  x b"}, {"a ", "b"}},
        {"say \"hi\"! then \"bye\" <>\"> Bye.\"", {"say hi! then bye ", "> Bye."}, {"hi", "bye ", "> Bye."}},
        {"\"open", {"open"}, {""}},
        {"\"\"\"\"", {""}, {"", ""}},
        {"\"x\"\"y\"", {"xy"}, {"xy", ""}},
        {"\"[:red:]r[/]\" {g} \"t\"", {"r g t"}, {"[:red:]r[/] ", "t"}},
        {std::string("\"a") + mark + "\"b\" \"c\"", {"a\"b c"}, {"a\"b c", ""}},
        {std::string(1, mark) + "\"q" + mark + "\" \"w\"", {"\"q\" w"}, {"w"}},
        {"<>\"a<>b\"<>", {"", "a", "b", ""}, {"a<>b"}},
    };
    for (const Case& c : cases) {
        std::vector<DialogKeywordLink> links;
        const auto lines = LayoutDialogLines(c.text, nullptr, 350, 0x1, true, 3, {}, links);
        std::vector<std::string> shown, phrases;
        for (const DialogLine& l : lines) shown.push_back(LineText(l));
        for (const DialogKeywordLink& l : links) phrases.push_back(l.displayPhrase);
        EXPECT_EQ(shown, c.lines) << c.text;
        EXPECT_EQ(phrases, c.phrases) << c.text;
        for (size_t n = 0; n < links.size(); ++n)
            EXPECT_EQ(links[n].displayPhrase, GetQuotedPhrase(c.text, n)) << c.text;
    }
    // A long text of quotes: every link still shows its own phrase.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "\"p" + std::to_string(i) + "\" x ";
    std::vector<DialogKeywordLink> links;
    LayoutDialogLines(many, nullptr, 350, 0x1, true, 3, {}, links);
    ASSERT_EQ(links.size(), 300u);
    for (size_t n = 0; n < links.size(); ++n) EXPECT_EQ(links[n].displayPhrase, "p" + std::to_string(n) + " ") << n;
}

// A player's line comes as a literal piece: its tags, quotes, braces and "<>" are characters in
// the box's plain colour, and no link is made of them.
TEST_F(NpcBoxTest, PlayersLinesShowAsTyped) {
    std::vector<DialogKeywordLink> links;
    const std::string typed = "x[:#00ff00:]y \"q\" {z}<>[/]";
    auto lines = LayoutDialogLines(EncodeMixedText({{typed, true}}), nullptr, 350, 0x222222, false, 0, {}, links);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LineText(lines[0]), typed);
    for (const DialogGlyph& g : lines[0]) {
        EXPECT_EQ(g.colour, 0x222222u) << g.character;
        EXPECT_EQ(g.link, -1);
    }
    EXPECT_TRUE(links.empty());
}

TEST_F(NpcBoxTest, TwentyFiveLinesAndEdgeHits) {
    std::string text = "\"ask\"";
    for (int i = 0; i < 29; ++i) text += "<>l";
    text += "\"late\"";
    NpcDialogBox box;
    std::string log;
    box.ParseText(text + "@k@", 0, 1, 42, log);
    EXPECT_EQ(box.LineCount(), 25u);
    EXPECT_EQ(box.GetTextHeight(), 25u * 16 + 12);
    ASSERT_GE(box.Links().size(), 2u);
    ASSERT_EQ(box.Links()[0].rects.size(), 1u);
    EXPECT_TRUE(box.Links()[1].rects.empty()) << "a link after the 25th line has no rectangle";
    const RECT r = box.Links()[0].rects[0];
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.right, 6 + 3 * 7);

    struct Hit {
        int32_t x, y;
        bool hit;
    } hits[] = {
        {r.right, r.bottom, true}, {r.left, r.top, true}, {r.right + 1, r.top, false}, {r.left, r.bottom + 1, false}};
    for (const Hit& h : hits) {
        std::string send = "stale";
        int32_t speaker = -1;
        EXPECT_EQ(box.HitKeyword(42, h.x, h.y, send, speaker), h.hit) << h.x << "," << h.y;
        EXPECT_EQ(send, h.hit ? "ask" : "");
        EXPECT_EQ(speaker, h.hit ? 42 : 0);
    }
    // Hovering re-renders with the highlight and keeps the links.
    std::string send;
    int32_t speaker = 0;
    ASSERT_TRUE(box.HitKeyword(42, r.left, r.top, send, speaker));
    EXPECT_EQ(box.HoveredPhrase(), "ask");
    // Talking with nobody drops the keyword lines.
    EXPECT_FALSE(box.HitKeyword(0, r.left, r.top, send, speaker));
    EXPECT_FALSE(box.KeywordMode());
    EXPECT_TRUE(box.Links().empty());
    const std::string dropped = box.GetText();
    EXPECT_FALSE(box.HitKeyword(0, r.left, r.top, send, speaker));
    EXPECT_EQ(box.GetText(), dropped);

    // Plain speech keeps its text and never hits.
    NpcDialogBox plain;
    plain.ParseText("\"quoted\" words", 0, 0, 0, log);
    EXPECT_FALSE(plain.HitKeyword(0, 8, 8, send, speaker));
    EXPECT_FALSE(plain.HitKeyword(5, 8, 8, send, speaker));
    EXPECT_EQ(plain.GetText(), "\"quoted\" words");
}

// Emptying a box leaves it without a picture: no surface of no size is asked of the display (which
// refuses one and logs the refusal), and the box measures 0 x 0.
TEST_F(NpcBoxTest, AnEmptiedBoxAsksTheDisplayForNothing) {
    IDirectXDraw display;
    ASSERT_EQ(display.Init(nullptr, 320, 240), DD_OK);
    SetDirectXDraw(&display);
    std::vector<std::string> logged;
    const bool wasEnabled = DebugLog::IsEnabled();
    DebugLog::SetEnabled(true);
    DebugLog::SetSink([&logged](const std::string& line) { logged.push_back(line); });
    {
        NpcDialogBox box;
        box.SetText("Welcome, traveller.", 0, 0, 7);
        EXPECT_GT(box.GetTextWidth(), 0u);
        EXPECT_NE(box.Surface().GetSurface(), nullptr);
        box.SetText("", 0, 0, 7);
        EXPECT_EQ(box.GetTextWidth(), 0u);
        EXPECT_EQ(box.GetTextHeight(), 0u);
        EXPECT_EQ(box.Surface().GetSurface(), nullptr);
    }
    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(wasEnabled);
    SetDirectXDraw(nullptr);
    for (const std::string& line : logged) EXPECT_EQ(line.find("Create Sprite"), std::string::npos) << line;
}

}  // namespace
