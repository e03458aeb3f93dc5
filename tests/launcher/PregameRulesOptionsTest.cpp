// The launcher's rules page and options page on an 800 x 600 memory back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/launcher/PregameTestSupport.h"

namespace {

using pregame_test::ClickAt;
using pregame_test::Input;
using pregame_test::KeyPress;
using pregame_test::WheelAt;

// ---- the rules page ----

// Rules page layout on 800 x 600: panel 640 x 440 at (80, 64), text box 558 x 290 at (106, 114).
constexpr int kRulesBx = 106, kRulesBy = 114, kRulesBw = 558, kRulesBh = 290;
constexpr int kRulesVisible = (kRulesBh - 12) / 16;
const Input kTick = ClickAt(kRulesBx + 5, kRulesBy + kRulesBh + 14 + 8);
const Input kAccept = ClickAt(80 + 320 - 150 + 70, kRulesBy + kRulesBh + 46 + 15);
const Input kDecline = ClickAt(80 + 320 + 10 + 70, kRulesBy + kRulesBh + 46 + 15);

class PregameRulesTest : public pregame_test::PregameFixture {
protected:
    void SetUp() override {
        PregameFixture::SetUp();
        UserSettings::Instance().SetGameLanguage(0);
        UserSettings::Instance().SetAcceptedRules(false);
    }
    void WriteRules(const std::string& name, const std::string& text) { patch_test::Put(folder / name, text); }
    std::string Many(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "line" + std::to_string(i) + "\n\n";
        return text;
    }
};

TEST_F(PregameRulesTest, LinesOfAParagraphJoinAndEmptyLinesBreak) {
    struct Case {
        const char* name;
        std::string text;
        std::string source;
    };
    const Case cases[] = {
        {"one paragraph", "first line\nsecond line\n", "first line second line"},
        {"CR bytes ignored", "first\r\nsecond\r\n", "first second"},
        {"one empty line", "a\n\nb\n", "a <> b"},
        {"two empty lines", "a\n\n\nb", "a <> <> b"},
        {"last line without LF", "a\nlast", "a last"},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) {
        WordWrap wrap;
        pregame::AddRulesText(wrap, c.text);
        EXPECT_EQ(wrap.GetSource(), c.source) << c.name;
    }
}

TEST_F(PregameRulesTest, TheFileFollowsTheLanguageAndAMissingOneNamesTheEnglishFile) {
    WriteRules(pregame::kRulesFileEnglish, "english rules\n");
    WriteRules(pregame::kRulesFileFrench, "r\xE8gles\n");
    for (int language : {0, 1, 2, 3, 4}) {
        UserSettings::Instance().SetGameLanguage(static_cast<uint8_t>(language));
        pregame::LoadRulesText(*screen);
        EXPECT_EQ(screen->page, 3);
        EXPECT_EQ(screen->rulesWrap.GetSource(), language == 1 ? "r\xE8gles" : "english rules") << language;
    }
    std::remove((folder / pregame::kRulesFileEnglish).c_str());
    UserSettings::Instance().SetGameLanguage(1);
    std::remove((folder / pregame::kRulesFileFrench).c_str());
    pregame::LoadRulesText(*screen);
    Begin();
    pregame::DrawRulesPage(*screen);
    const pregame::TextItem* missing = FindText(pregame::kRulesFileEnglish);
    ASSERT_TRUE(missing) << "the English name whatever the language";
    EXPECT_EQ(missing->colour, 0x6478F0u);
    EXPECT_EQ(missing->x, kRulesBx + 10);
}

TEST_F(PregameRulesTest, ScrollingStaysWithinTheLinesAndPagesKeepOneLine) {
    WriteRules(pregame::kRulesFileEnglish, "only\nthree\n\nlines\n");
    pregame::LoadRulesText(*screen);
    for (Input in : {WheelAt(kRulesBx + 10, kRulesBy + 10, -5), KeyPress(pregame::kKeyDown),
                     ClickAt(kRulesBx + kRulesBw + 10, kRulesBy + kRulesBh - 10)}) {
        Frame(in);
        EXPECT_EQ(screen->rulesScroll, 0) << "fewer lines than fit stay at the top";
    }

    WriteRules(pregame::kRulesFileEnglish, Many(40));
    pregame::LoadRulesText(*screen);
    Frame();
    const int n = static_cast<int>(screen->rulesWrap.GetLineCount());
    ASSERT_GT(n, kRulesVisible);
    Frame(KeyPress(pregame::kKeyDown));
    EXPECT_EQ(screen->rulesScroll, kRulesVisible - 1);
    Frame(WheelAt(kRulesBx + kRulesBw + 20, kRulesBy + 5, -2));
    EXPECT_EQ(screen->rulesScroll, kRulesVisible - 1 + 6) << "three lines a step, also over the arrows";
    Frame(WheelAt(kRulesBx + 10, kRulesBy + 10, -1000));
    EXPECT_EQ(screen->rulesScroll, n - kRulesVisible);
    Frame(ClickAt(kRulesBx + kRulesBw + 10, kRulesBy + 10));
    EXPECT_EQ(screen->rulesScroll, n - kRulesVisible - (kRulesVisible - 1));
    // The key is left alone when its button was clicked in the same frame.
    Frame(Input{kRulesBx + kRulesBw + 10, kRulesBy + 10, kButtonClicked, pregame::kKeyUp, 0});
    EXPECT_EQ(screen->rulesScroll, std::max(0, n - kRulesVisible - 2 * (kRulesVisible - 1)));
    Begin();
    pregame::DrawRulesPage(*screen);
    const pregame::TextItem* top = FindText(screen->rulesWrap.GetLine(uint32_t(screen->rulesScroll)));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->y, kRulesBy + 6);
}

TEST_F(PregameRulesTest, DeclineStoresNothingAndAcceptResumesTheConnection) {
    WriteRules(pregame::kRulesFileEnglish, "rules\n");
    screen->servers = {ServerEntry{"Alpha", "127.0.0.1", 4000}};
    screen->selectedServer = 0;
    screen->accountText = "ann";
    screen->passwordText = "pw";
    screen->page = 1;
    pregame::ChooseServer(*screen);
    ASSERT_EQ(screen->page, 3);
    ASSERT_TRUE(screen->resumeAfterRules);
    Frame(kAccept);
    EXPECT_EQ(screen->page, 3) << "Accept is off until the box is ticked";
    Frame(kTick);
    Frame(kDecline);
    EXPECT_EQ(screen->page, 0);
    EXPECT_FALSE(screen->resumeAfterRules);
    EXPECT_FALSE(UserSettings::Instance().GetAcceptedRules());

    // The next attempt opens the page again, unticked; Escape declines as well.
    pregame::ChooseServer(*screen);
    ASSERT_EQ(screen->page, 3);
    EXPECT_FALSE(screen->rulesAccepted);
    Frame(KeyPress(pregame::kKeyEscape));
    EXPECT_EQ(screen->page, 0);
    EXPECT_FALSE(UserSettings::Instance().GetAcceptedRules());

    pregame::ChooseServer(*screen);
    Frame(kTick);
    Frame(kAccept);
    EXPECT_TRUE(UserSettings::Instance().GetAcceptedRules());
    ASSERT_GE(traces.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(traces.begin(), traces.begin() + 3),
              (std::vector<std::string>{"built-in launcher: rules box ticked", "built-in launcher: rules box ticked",
                                        "built-in launcher: rules accepted"}))
        << "each opening starts unticked";
    EXPECT_EQ(screen->page, 1);
    EXPECT_FALSE(screen->resumeAfterRules);
    EXPECT_EQ(screen->result, 1) << "the connection goes on";
    EXPECT_EQ(g_LoginServerName, "Alpha");
}

// ---- the options page ----

// Options page layout on 800 x 600: panel 780 x 470 at (10, 85); columns 236 wide.
constexpr int kOptCw = 236, kC1 = 32, kC2 = 282, kC3 = 532, kT = 139;
constexpr int kBy = 85 + 470 - 44, kBx = 10 + (780 - 580) / 2;
const Input kSave = ClickAt(kBx + 330 + 60, kBy + 15);
const Input kBack = ClickAt(kBx + 460 + 60, kBy + 15);
const Input kOpenFolder = ClickAt(kBx + 95, kBy + 15);
const Input kFullReset = ClickAt(kBx + 200 + 60, kBy + 15);
const Input kResetShortcuts = ClickAt(kC2 + 10 + 50, kT + 296 + 12);
constexpr int kColourButtonWidth = (kOptCw - 35) / 4;

class PregameOptionsTest : public pregame_test::PregameFixture {
protected:
    void SetUp() override {
        PregameFixture::SetUp();
        UserSettings& u = UserSettings::Instance();
        savedColours = u.GetColors();
        savedFont = u.GetFontName();
        savedResolution = u.GetGameResolution();
        u.ResetHotkeys();
    }
    void TearDown() override {
        UserSettings& u = UserSettings::Instance();
        u.SetColors(savedColours);
        u.SetFontName(savedFont);
        if (savedResolution >= 0) u.SetGameResolution(savedResolution);
        u.ResetHotkeys();
        PregameFixture::TearDown();
    }
    // What the main page does to open the options page.
    void Open() {
        pregame::LoadOptions(screen->options);
        screen->resolutionScroll = screen->options.resolution - 2;
        screen->page = 2;
        Frame();
    }
    // The colour buttons' line (the editor takes two lines on an 800-pixel screen).
    int ColourRowsY() const {
        const int r = static_cast<int>((screen->options.chatColours.size() + 1) / 2);
        return kT + 178 + 20 * r + 4 + (screen->colourEditorOpen ? 56 : 0);
    }
    Input ColourButton(int i) const { return ClickAt(kC3 + 10 + i * (kColourButtonWidth + 5) + 5, ColourRowsY() + 12); }
    Input ColourCell(int l) const {
        return ClickAt(kC3 + 10 + (kOptCw - 20) / 2 * (l % 2) + 30, kT + 178 + 20 * (l / 2) + 8);
    }
    std::vector<uint32_t> savedColours;
    std::string savedFont;
    int savedResolution = -1;
};

TEST_F(PregameOptionsTest, TheResolutionListStartsNearTheChoiceAndStaysWithinItsRows) {
    struct Case {
        int resolution;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {0, "640 x 480 (VGA)", "1280 x 720 (HD)"},
        {1, "640 x 480 (VGA)", "1280 x 720 (HD)"},
        {18, "1920 x 1200 (WUXGA)", "2560 x 1600 (WQXGA)"},
    };
    for (const Case& c : cases) {
        UserSettings::Instance().SetGameResolution(c.resolution);
        Open();
        Begin();
        pregame::DrawOptionsPage(*screen);
        const pregame::TextItem* first = FindText(c.first);
        const pregame::TextItem* last = FindText(c.last);
        ASSERT_TRUE(first && last) << c.resolution;
        EXPECT_EQ(first->y, kT + 39) << c.resolution;
        EXPECT_EQ(last->y, kT + 39 + 80) << c.resolution;
    }
    Frame(WheelAt(kC3 + 20, kT + 60, -10));
    EXPECT_EQ(screen->resolutionScroll, 14);
    Frame(WheelAt(kC3 + 20, kT + 60, 100));
    EXPECT_EQ(screen->resolutionScroll, 0);
    Frame(ClickAt(kC3 + kOptCw - 30, kT + 118 + 5));  // "v"
    EXPECT_EQ(screen->resolutionScroll, 1);
    Frame(ClickAt(kC3 + 16 + 5, kT + 39 + 20 * 2 + 5));
    EXPECT_EQ(screen->options.resolution, 3);
}

TEST_F(PregameOptionsTest, AFontNameOfNoneOfTheFourCyclesToTheLastOrTheSecond) {
    struct Case {
        const char* start;
        bool next;
        const char* expected;
    };
    const Case cases[] = {
        {"Comic Sans", false, "Arial"}, {"Comic Sans", true, "Verdana"}, {"Arial", true, "QYX BrackwellV2"},
        {"Tahoma", false, "Verdana"},   {"verdana", true, "Verdana"},
    };
    for (const Case& c : cases) {
        UserSettings::Instance().SetFontName(c.start);
        Open();
        Begin();
        pregame::DrawOptionsPage(*screen);
        EXPECT_TRUE(FindText(c.start)) << "shown unchanged: " << c.start;
        Frame(ClickAt(c.next ? kC1 + kOptCw - 13 : kC1 + 13, kT + 292 + 12));
        EXPECT_EQ(screen->options.fontName, c.expected) << c.start;
    }
}

TEST_F(PregameOptionsTest, ColourPartsReadLikeAtoiAndKeepTheirLowByte) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"300", 255},   {"-1", 255},          {"x", 0},  {"", 0}, {" 12", 12}, {"7z", 7}, {"255", 255}, {"254", 254},
        {"-300", 0xD4}, {"99999999999", 255}, {"+5", 5},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(pregame::ColourPartValue(text), value) << text;

    screen->options.chatColours = {0x112233};
    screen->colourEditTarget = -1;
    screen->colourPartTexts = {"1", "2", "300"};
    screen->colourEditorOpen = true;
    pregame::ApplyColourEditor(*screen);
    EXPECT_EQ(screen->options.chatColours, (std::vector<uint32_t>{0x112233, 0xFF0201}));
    EXPECT_FALSE(screen->colourEditorOpen);
    screen->colourEditTarget = 0;
    screen->colourPartTexts = {"x", "-1", "16"};
    pregame::ApplyColourEditor(*screen);
    EXPECT_EQ(screen->options.chatColours[0], 0x10FF00u) << "replaces the edited colour";
}

TEST_F(PregameOptionsTest, TheColourListAddsAtMostSixteenAndRemovalLeavesNoSelection) {
    Open();
    screen->options.chatColours.assign(7, 0x010101);
    Frame(ColourButton(0));  // Add
    ASSERT_TRUE(screen->colourEditorOpen);
    EXPECT_EQ(screen->colourEditTarget, -1);
    EXPECT_EQ(screen->colourPartTexts, (std::array<std::string, 3>{"255", "255", "255"}));
    EXPECT_EQ(screen->ui.focus, 20);
    Frame(KeyPress(pregame::kKeyBackspace));
    Frame(KeyPress('9'));
    Frame(KeyPress('9'));
    EXPECT_EQ(screen->colourPartTexts[0], "259") << "at most three bytes";
    Frame(KeyPress(pregame::kKeyTab));
    EXPECT_EQ(screen->ui.focus, 20) << "the focus key does nothing here";
    // On an 800-pixel screen the column is too narrow for one line: OK and X stand below the fields.
    Frame(ClickAt(kC3 + 22 + 20, ColourRowsY() - 28 + 12));  // OK
    ASSERT_EQ(screen->options.chatColours.size(), 8u);
    EXPECT_EQ(screen->options.chatColours.back(), 0xFFFFFFu) << "259 is taken as 255";
    EXPECT_FALSE(screen->colourEditorOpen);

    // Sixteen colours: a seventeenth is not added, and the editor closes.
    screen->options.chatColours.assign(16, 0x010101);
    screen->colourEditorOpen = true;
    screen->colourEditTarget = -1;
    screen->colourPartTexts = {"1", "2", "3"};
    pregame::ApplyColourEditor(*screen);
    EXPECT_EQ(screen->options.chatColours.size(), 16u);
    EXPECT_FALSE(screen->colourEditorOpen);

    // Select, edit, remove: Edit and Remove then do nothing.
    screen->options.chatColours.assign(8, 0x010101);
    screen->options.chatColours[3] = 0x0A0B0C;
    Frame(ColourCell(3));
    EXPECT_EQ(screen->options.editedColour, 3);
    Frame(ColourButton(1));  // Edit
    EXPECT_EQ(screen->colourEditTarget, 3);
    EXPECT_EQ(screen->colourPartTexts, (std::array<std::string, 3>{"12", "11", "10"}));
    Frame(ClickAt(kC3 + 66 + 20, ColourRowsY() - 28 + 12));  // X
    EXPECT_FALSE(screen->colourEditorOpen);
    EXPECT_EQ(screen->options.chatColours[3], 0x0A0B0Cu);
    Frame(ColourButton(2));  // Remove
    EXPECT_EQ(screen->options.chatColours.size(), 7u);
    EXPECT_EQ(screen->options.editedColour, -1);
    Frame(ColourButton(1));
    EXPECT_FALSE(screen->colourEditorOpen) << "Edit is disabled";
    Frame(ColourButton(2));
    EXPECT_EQ(screen->options.chatColours.size(), 7u) << "Remove is disabled";
    Frame(ColourButton(3));  // Reset
    EXPECT_EQ(screen->options.chatColours, UserSettings::DefaultColors());
}

TEST_F(PregameOptionsTest, ResetShortcutsIsDroppedByBackAndAppliedBySave) {
    UserSettings& u = UserSettings::Instance();
    u.SetHotkey(0, 'Z');
    u.SetHotkeyEnabled(2, false);
    Open();
    Begin();
    pregame::DrawOptionsPage(*screen);
    EXPECT_TRUE(FindText("CTRL + Z"));
    EXPECT_FALSE(screen->options.hotkeyEnabled[2]);

    Frame(kResetShortcuts);
    EXPECT_TRUE(screen->options.hotkeyEnabled[2]);
    EXPECT_TRUE(screen->hotkeysResetRequested);
    Frame(kBack);
    EXPECT_EQ(screen->page, 0);
    EXPECT_FALSE(screen->hotkeysResetRequested);
    EXPECT_EQ(u.GetHotkey(0), 'Z');
    EXPECT_FALSE(u.IsHotkeyEnabled(2));

    Open();
    Frame(kResetShortcuts);
    Frame(kSave);
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(u.GetHotkey(0), UserSettings::DefaultHotkey(0));
    for (int j = 0; j < 14; ++j) EXPECT_TRUE(u.IsHotkeyEnabled(j)) << j;

    // Row 13 (combat mode) is shown ticked and cannot be cleared.
    Open();
    Frame(ClickAt(kC2 + 15, kT + 10 + 20 * 13 + 8));
    EXPECT_TRUE(screen->options.hotkeyEnabled[13]);
    Frame(ClickAt(kC2 + 15, kT + 10 + 20 * 4 + 8));
    EXPECT_FALSE(screen->options.hotkeyEnabled[4]);
    Frame(kSave);
    EXPECT_FALSE(u.IsHotkeyEnabled(4));
    EXPECT_TRUE(u.IsHotkeyEnabled(13));
}

// Each shortcut row names its own window beside that window's key, and its tick switches that
// window's key alone.
TEST_F(PregameOptionsTest, EachShortcutRowShowsAndSwitchesItsOwnWindowsKey) {
    struct Case {
        const char* name;
        const char* key;
        int window;
    } cases[] = {
        {"Inventory", "CTRL + I", UserSettings::kInventoryHotkey},
        {"Configs", "CTRL + F", UserSettings::kSettingHotkey},
        {"Identifications", "CTRL + N", UserSettings::kIdentifyHotkey},
        {"Maps", "CTRL + W", UserSettings::kShowWorldMapHotkey},
        {"Guild", "CTRL + D", UserSettings::kGuildHotkey},
        {"Jobs", "CTRL + J", UserSettings::kProfessionHotkey},
    };
    UserSettings& u = UserSettings::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u.ResetHotkeys();
        Open();
        Begin();
        pregame::DrawOptionsPage(*screen);
        const pregame::TextItem* name = FindText(c.name);
        const pregame::TextItem* key = FindText(c.key);
        ASSERT_TRUE(name && key);
        EXPECT_EQ(key->y, name->y + 1) << "the key stands on its window's row";
        EXPECT_LT(name->x + screen->ui.TextWidth(name->font, c.name), key->x) << "the name ends before its key";
        const int rowTop = name->y;
        Frame(ClickAt(kC2 + 15, rowTop + 8));
        Frame(kSave);
        for (int j = 0; j < UserSettings::kStoredHotkeyCount; ++j)
            EXPECT_EQ(u.IsHotkeyEnabled(j), j != c.window) << "shortcut " << j;
    }
}

TEST_F(PregameOptionsTest, BackDropsTheRecordAndFullResetKeepsTheLanguage) {
    UserSettings& u = UserSettings::Instance();
    u.SetGameLanguage(2);
    u.SetFontName("Tahoma");
    Open();
    Frame(ClickAt(kC1 + 13, kT + 292 + 12));
    Frame(ClickAt(kC1 + 15, kT + 158 + 20 * 4 + 8));
    EXPECT_EQ(screen->options.language, 4);
    Frame(KeyPress(pregame::kKeyEscape));
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(u.GetFontName(), "Tahoma");
    EXPECT_EQ(u.GetGameLanguage(), 2);

    Open();
    Frame(kFullReset);
    EXPECT_EQ(screen->options.language, 2);
    EXPECT_EQ(screen->options.chatColours, UserSettings::DefaultColors());
    Frame(kSave);
    EXPECT_EQ(u.GetFontName(), "QYX BrackwellV2");
}

TEST_F(PregameOptionsTest, OpenSettingsFolderHandsTheUserFolderToTheOpener) {
    Open();
    Frame(kOpenFolder);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UserSettings::Instance().GetUserFilePath(""));
    EXPECT_EQ(screen->page, 2) << "the page stays";
    EXPECT_TRUE(traces.empty());
    screen->openFolder = [](const std::string&) { return false; };
    Frame(kOpenFolder);
    ASSERT_EQ(traces.size(), 1u);
}

}  // namespace
