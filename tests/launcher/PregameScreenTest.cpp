// The launcher's screen on a memory back buffer with scripted input and a fake update status:
// the frame loop's order and results, the main page, the options record, the update status line
// and the scrolling text pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.h"
#include "tests/launcher/PregameTestSupport.h"

namespace {

using pregame::Screen;
using pregame_test::Input;

class PregameScreenTest : public pregame_test::PregameFixture {};

// Main page geometry without sprites: panel 240 x 205 at (280, 158), entries 29 apart.
constexpr int kEntryX = 280 + 40 + 5;
int EntryY(int i) { return 158 + 32 + 29 * i + 5; }

TEST_F(PregameScreenTest, AFrameRunsUnderTheLockWithOneFlipAndThePauseOutside) {
    quitAfter = 2;
    EXPECT_EQ(pregame::RunLoop(*screen, false), 1) << "the quit flag ends the loop as quit";
    const std::vector<std::string> expected = {"quit?", "lock", "flip",   "unlock",   "sleep 25", "quit?",
                                               "lock",  "flip", "unlock", "sleep 25", "quit?"};
    EXPECT_EQ(events, expected);
}

TEST_F(PregameScreenTest, ConnectAndQuitResultsEndTheLoopAfterTheirFrame) {
    // Escape on the main page: result 2, the loop answers 1 (quit) without pausing again.
    inputs.push_back({0, 0, 0, pregame::kKeyEscape});
    EXPECT_EQ(pregame::RunLoop(*screen, false), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"quit?", "lock", "flip", "unlock"}));

    // Enter on the login page with an account and a server: result 1, the loop answers 0.
    events.clear();
    screen->result = 0;
    screen->accountText = "ann";
    screen->passwordText = "pw";
    screen->servers = {ServerEntry{"Local", "127.0.0.1", 4000}};
    screen->selectedServer = 0;
    UserSettings::Instance().SetAcceptedRules(true);
    inputs.push_back({0, 0, 0, pregame::kKeyEnter});
    EXPECT_EQ(pregame::RunLoop(*screen, true), 0);
    EXPECT_EQ(g_LoginAccount, "ann");
    EXPECT_EQ(g_LoginPassword, "pw");
    EXPECT_EQ(UserSettings::Instance().GetAccountIp(), "127.0.0.1:4000");
    EXPECT_EQ(UserSettings::Instance().GetAccountLast(), "ann");
    EXPECT_EQ(LoadAccounts(screen->accountsPath), (SavedAccounts{{"ann", "pw"}})) << "remembered";
}

TEST_F(PregameScreenTest, TheMainPageActsOnClicksEnterMnemonicsAndEscapeByUpdateState) {
    struct Case {
        const char* name;
        int state;
        Input in;
        int page, result;
        uint8_t keyLeft;
    };
    const Case cases[] = {
        {"Enter, up to date", 7, {0, 0, 0, pregame::kKeyEnter}, 1, 0, 0},
        {"Enter while checking", 3, {0, 0, 0, pregame::kKeyEnter}, 0, 0, pregame::kKeyEnter},
        {"Enter, an update this user cannot install", 5, {0, 0, 0, pregame::kKeyEnter}, 1, 0, 0},
        {"Enter, restart pending", 8, {0, 0, 0, pregame::kKeyEnter}, 0, 0, pregame::kKeyEnter},
        {"click play, idle", 0, {kEntryX, EntryY(0), kButtonClicked, 0}, 1, 0, 0},
        {"double click play", 0, {kEntryX, EntryY(0), kButtonDoubleClick, 0}, 1, 0, 0},
        {"hold release is no click", 0, {kEntryX, EntryY(0), kButtonHoldReleased, 0}, 0, 0, 0},
        {"click play while updating", 4, {kEntryX, EntryY(0), kButtonClicked, 0}, 0, 0, 0},
        {"options while updating", 4, {kEntryX, EntryY(1), kButtonClicked, 0}, 2, 0, 0},
        {"mnemonic p", 7, {0, 0, 0, 'p'}, 1, 0, 0},
        {"capital P is no mnemonic", 7, {0, 0, 0, 'P'}, 0, 0, 'P'},
        {"mnemonic while checking", 3, {0, 0, 0, 'p'}, 0, 0, 'p'},
        {"mnemonic i", 3, {0, 0, 0, 'i'}, 4, 0, 0},
        {"notes", 7, {kEntryX, EntryY(3), kButtonClicked, 0}, 5, 0, 0},
        {"quit entry", 7, {kEntryX, EntryY(4), kButtonClicked, 0}, 0, 2, 0},
        {"mnemonic q", 7, {0, 0, 0, 'q'}, 0, 2, 0},
        {"Escape", 3, {0, 0, 0, pregame::kKeyEscape}, 0, 2, 0},
    };
    for (const Case& c : cases) {
        screen->page = 0;
        screen->result = 0;
        view = UpdateStatus{};
        view.state = c.state;
        Begin(c.in);
        pregame::DrawMainPage(*screen);
        EXPECT_EQ(screen->page, c.page) << c.name;
        EXPECT_EQ(screen->result, c.result) << c.name;
        EXPECT_EQ(screen->ui.key, c.keyLeft) << c.name;
    }
}

// In French the menu's words are the language file's UTF-8 letters in the game's code page: the
// menu hands the font "Préférences", not its UTF-8 bytes read as code-page letters.
TEST_F(PregameScreenTest, TheFrenchMenuHandsTheFontTheCodePagesLetters) {
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
        "{\"en\": {\"2\": \"_Play\", \"8\": \"_Options\", \"3\": \"_Intro\", \"5\": \"_Notes\", \"6\": \"_Quit\"},\n"
        " \"fr\": {\"2\": \"_Jouer\", \"8\": \"_Pr\xC3\xA9"
        "f\xC3\xA9rences (fa\xC3\xA7on c\xC5\x93ur, 5 \xE2\x82\xAC, l\xE2\x80\x99\xC3\xA9t\xC3\xA9)\"}}",
        1));
    view = UpdateStatus{};
    view.state = kUpdateUpToDate;
    Begin();
    pregame::DrawMainPage(*screen);
    const std::string shown =
        "Pr\xE9"
        "f\xE9rences (fa\xE7on c\x9Cur, 5 \x80, l\x92\xE9t\xE9)";
    const pregame::TextItem* entry = FindText(shown);
    EXPECT_NE(entry, nullptr) << "the entry's text as the font takes it";
    EXPECT_NE(FindText("Jouer"), nullptr);
}

TEST_F(PregameScreenTest, TwoKeysTypedInOneFrameArriveAFrameApart) {
    screen->loop.takeKey = [] { return FrontEndKey::Instance().Take(); };
    FrontEndKey::Instance().Clear();
    pregame::OpenLoginPage(*screen);
    EXPECT_EQ(screen->ui.focus, 1) << "no account: the account field";
    FrontEndKey::Instance().OnChar('a', 0);
    FrontEndKey::Instance().OnChar('b', 0);
    Frame();
    EXPECT_EQ(screen->accountText, "a");
    Frame();
    EXPECT_EQ(screen->accountText, "ab");
    Frame();
    EXPECT_EQ(screen->accountText, "ab");
}

TEST_F(PregameScreenTest, TheSiteIsAskedOnlyOnceTheLoginPageOpensAndOncePerScreen) {
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(siteFetches, 0) << "the main menu asks nothing";
    pregame::OpenLoginPage(*screen);
    Frame({0, 0, 0, pregame::kKeyEscape});
    EXPECT_EQ(screen->page, 0);
    pregame::OpenLoginPage(*screen);
    EXPECT_EQ(siteFetches, 1) << "a reopened page keeps its data";
    ASSERT_TRUE(screen->web);
}

TEST_F(PregameScreenTest, TheLoginPageTabsBetweenItsFieldsAndGoesBack) {
    pregame::OpenLoginPage(*screen);
    for (char c : std::string("ann")) Frame({0, 0, 0, uint8_t(c)});
    Frame({0, 0, 0, pregame::kKeyTab});
    EXPECT_EQ(screen->ui.focus, 2);
    for (char c : std::string("se cret")) Frame({0, 0, 0, uint8_t(c)});
    Frame({0, 0, 0, pregame::kKeyTab});
    EXPECT_EQ(screen->ui.focus, 1) << "the focus wraps";
    EXPECT_EQ(screen->accountText, "ann");
    EXPECT_EQ(screen->passwordText, "se cret");
    for (int i = 0; i < 100; ++i) Frame({0, 0, 0, 'x'});
    EXPECT_EQ(screen->accountText.size(), pregame::kMaxAccountLength);

    Frame({0, 0, 0, pregame::kKeyEscape});
    EXPECT_EQ(screen->page, 0) << "Escape goes back to the menu";
    pregame::OpenLoginPage(*screen);
    EXPECT_EQ(screen->ui.focus, 2) << "an account is known: the password field";
    screen->statusMessage = "old";
    Frame({10 + 5, 600 - 30 - 10 + 5, kButtonClicked, 0});
    EXPECT_EQ(screen->page, 0) << "the back arrow, 40 x 30 without its sprite";
    EXPECT_EQ(screen->statusMessage, "") << "leaving empties the status line";
}

TEST_F(PregameScreenTest, TheScreenStartsFromTheLastAccountOrTheFirstSavedOne) {
    const std::string path = UserSettings::Instance().GetUserFilePath("accounts.bin");
    ASSERT_TRUE(SaveAccounts(path, {{"bob", "b-pw"}, {"alice", "a-pw"}}));
    struct Case {
        const char* last;
        const char* account;
        const char* password;
    };
    Global& global = Global::GetInstance();
    const int clientW = global.GetClientWidth(), clientH = global.GetClientHeight();
    global.SetViewSize(1024, 768);
    for (const Case& c : {Case{"", "alice", "a-pw"}, Case{"bob", "bob", "b-pw"}, Case{"zed", "zed", ""}}) {
        UserSettings::Instance().SetAccountLast(c.last);
        std::unique_ptr<Screen> s = pregame::CreateScreen(host);
        EXPECT_EQ(s->width, 1024) << "the game view's size";
        EXPECT_EQ(s->height, 768);
        EXPECT_EQ(s->accountText, c.account) << c.last;
        EXPECT_EQ(s->passwordText, c.password) << c.last;
        EXPECT_EQ(s->page, 0);
        EXPECT_TRUE(s->remember);
        pregame::DestroyScreen(s);
    }
    std::remove(path.c_str());
    global.SetViewSize(clientW, clientH);
}

TEST_F(PregameScreenTest, KeyNameAndColourText) {
    EXPECT_EQ(pregame::KeyName('q'), "CTRL + Q");
    EXPECT_EQ(pregame::KeyName('Q'), "CTRL + Q");
    EXPECT_EQ(pregame::KeyName('5'), "CTRL + 5");
    EXPECT_EQ(pregame::ColourText(0xFF0A64E0), "0x0A64E0");
    EXPECT_EQ(pregame::ColourText(0x000A64E0), "0x0A64E0");
    EXPECT_EQ(pregame::ColourText(0xCDB511), "0xCDB511");
    EXPECT_EQ(pregame::ColourText(0), "0x000000");
}

TEST_F(PregameScreenTest, SavingOptionsReloadsTheTextsOnlyForANewLanguage) {
    UserSettings& u = UserSettings::Instance();
    u.SetGameLanguage(1);
    pregame::Options o;
    pregame::LoadOptions(o);
    EXPECT_EQ(o.language, 1);
    EXPECT_EQ(o.editedColour, -1);
    int reloads = 0;
    o.blockDpi = !o.blockDpi;
    o.fullScreen = true;
    pregame::SaveOptions(o, [&] { ++reloads; });
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(u.GetBlockDpi(), o.blockDpi);
    EXPECT_FALSE(u.GetGameWindowed());
    EXPECT_TRUE(u.GetGameWindowedFs());
    o.language = 2;
    pregame::SaveOptions(o, [&] { ++reloads; });
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(u.GetGameLanguage(), 2);

    pregame::ResetOptions(o);
    EXPECT_EQ(o.language, 2) << "the reset keeps the language";
    for (bool on : o.hotkeyEnabled) EXPECT_TRUE(on);
    EXPECT_EQ(o.chatColours, UserSettings::DefaultColors());
    EXPECT_TRUE(pregame::DefaultOptions().play64Bits);
    EXPECT_EQ(pregame::DefaultOptions().resolution, 4);
}

TEST_F(PregameScreenTest, TheStatusLineShowsEachStateInItsColour) {
    struct Case {
        int state;
        std::string message;
        std::string text;
        uint32_t colour;
    };
    const Case cases[] = {
        {3, "", "Checking game files...", 0x7A98A8},
        {5, "", "You have no permission to write the game folder: the update cannot be installed.", 0x7AC2E2},
        {5, "who can", "You have no permission to write the game folder: the update cannot be installed. (who can)",
         0x7AC2E2},
        {6, "", "Updating as administrator...", 0x7AC2E2},
        {7, "", "Game files are up to date", 0x7A98A8},
        {9, "no space", "Update failed: no space", 0x6478F0},
    };
    for (const Case& c : cases) {
        view = UpdateStatus{};
        view.state = c.state;
        view.message = c.message;
        Begin();
        pregame::DrawUpdateStatus(*screen);
        const pregame::TextItem* t = FindText(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->colour, c.colour) << c.text;
        EXPECT_EQ(t->y, 600 - 48 + 4);
    }
    for (int state : {1, 2, 10, -1}) {
        view.state = state;
        Begin();
        pregame::DrawUpdateStatus(*screen);
        EXPECT_TRUE(screen->ui.texts.empty()) << state;
    }
    view.state = 0;
    Begin();
    pregame::DrawUpdateStatus(*screen);
    EXPECT_TRUE(screen->ui.texts.empty()) << "idle without an update check: nothing";
}

TEST_F(PregameScreenTest, TheUpdatingLineFillsItsBarByTheBytesDone) {
    view.state = 4;
    view.fileIndex = 3;
    view.fileCount = 10;
    view.bytesDone = 256;
    view.bytesTotal = 1024;
    Begin();
    pregame::DrawUpdateStatus(*screen);
    const pregame::TextItem* t = FindText("Updating game files: 3 of 10 (25%)");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->colour, 0x7AC2E2u);
    const int bw = 460, bx = (800 - bw) / 2, by = 600 - 48 - 22;
    const int fill = (bw - 2) / 4;
    EXPECT_EQ(Pixel(bx + fill, by + 5), pregame::PackRgb565(0x7AC2E2));
    EXPECT_NE(Pixel(bx + fill + 1, by + 5), pregame::PackRgb565(0x7AC2E2));
    EXPECT_EQ(Pixel(bx - 1, by + 5), pregame::PackRgb565(pregame::colour::kPanelOuter));

    // No byte total: 0 % and the moving segment; the bar's width follows the screen's.
    view.bytesTotal = 0;
    for (auto [width, barWidth] : {std::pair{600, 460}, {500, 420}}) {
        ClearBackBuffer();
        screen->width = width;
        Begin();
        pregame::DrawUpdateStatus(*screen);
        EXPECT_TRUE(FindText("Updating game files: 3 of 10 (0%)"));
        const int x = (width - barWidth) / 2;
        EXPECT_EQ(Pixel(x - 1, by + 5), pregame::PackRgb565(pregame::colour::kPanelOuter)) << width;
        EXPECT_EQ(Pixel(x + barWidth, by + 5), pregame::PackRgb565(pregame::colour::kPanelOuter)) << width;
        EXPECT_EQ(Pixel(x + barWidth + 1, by + 5), 0) << width;
    }
}

TEST_F(PregameScreenTest, TheStatusButtonStartsTheRightOperation) {
    std::vector<std::string> started;
    screen->update.patcherConfigured = [] { return true; };
    screen->update.startCheck = [&](const std::string& folder, std::chrono::steady_clock::time_point) {
        started.push_back("check " + folder);
    };
    UserSettings::Instance().SetAccountServerName("Main");
    const std::string mainFolder = UserSettings::Instance().GetServerFolder("Main");
    struct Case {
        int state;
        std::string message, label, expected;
    };
    const Case cases[] = {
        {0, "", "Check for updates", "check " + mainFolder},
        {9, "boom", "Retry", "check from-status"},
    };
    for (const Case& c : cases) {
        view = UpdateStatus{};
        view.state = c.state;
        view.message = c.message;
        view.folder = "from-status";
        // Where the centred group puts the button.
        Begin();
        pregame::DrawUpdateStatus(*screen);
        const pregame::TextItem* label = FindText(c.label);
        ASSERT_TRUE(label) << c.label;
        started.clear();
        Begin({label->x, 600 - 48 + 10, kButtonClicked, 0});
        pregame::DrawUpdateStatus(*screen);
        EXPECT_EQ(started, std::vector<std::string>{c.expected}) << c.label;
    }
}

// An update this user cannot install offers no copy of the program: it would run with the same
// rights and fail. The status line says why (who can write the folder, and how) instead.
TEST_F(PregameScreenTest, AnUpdateThisUserCannotInstallOffersNoCopy) {
    view = UpdateStatus{};
    view.state = kUpdateNeedsAdmin;
    view.message = "/games can be written by owner";
    Begin();
    pregame::DrawUpdateStatus(*screen);
    EXPECT_EQ(FindText("Update now"), nullptr);
    EXPECT_NE(FindText("You have no permission to write the game folder: the update cannot be installed. "
                       "(/games can be written by owner)"),
              nullptr);
}

TEST_F(PregameScreenTest, ARestartIsAskedForOncePerScreen) {
    int restarts = 0;
    bool succeeds = false;
    screen->update.restartProgram = [&] {
        ++restarts;
        return succeeds;
    };
    view.state = 8;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(screen->result, 0) << "a failed restart leaves the launcher on the restart text";

    std::unique_ptr<Screen> other = pregame::CreateScreen(host);
    other->loop = screen->loop;
    other->update = screen->update;
    succeeds = true;
    for (int i = 0; i < 3; ++i) pregame::RunFrame(*other);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(other->result, 2) << "the launcher ends as quit";
    pregame::DestroyScreen(other);
}

TEST_F(PregameScreenTest, TextPagesRollUpwardAndReturnToTheMenu) {
    pregame::OpenTextPage(*screen, 4);
    EXPECT_EQ(screen->page, 4);
    EXPECT_EQ(screen->textPageScroll, -1);
    ASSERT_GT(screen->textPageWrap.GetLineCount(), 0u);
    // Panel 600 x 480 at (100, 60): the roll starts at (60 + 480) x 2 - 60 half pixels.
    Frame();
    EXPECT_EQ(screen->textPageScroll, 1020);
    Frame();
    EXPECT_EQ(screen->textPageScroll, 1018);
    const int n = static_cast<int>(screen->textPageWrap.GetLineCount());
    screen->textPageScroll = (60 - n * 20) * 2;  // the last line has just passed the top
    Frame();
    EXPECT_EQ(screen->textPageScroll, 1020) << "starts over from the bottom";

    struct Case {
        const char* name;
        Input in;
    };
    const Case exits[] = {
        {"Space", {0, 0, 0, pregame::kKeySpace}},
        {"Enter", {0, 0, 0, pregame::kKeyEnter}},
        {"Escape", {0, 0, 0, pregame::kKeyEscape}},
        {"back arrow", {15, 600 - 40 + 5, kButtonClicked, 0}},
        {"click in the panel", {400, 300, kButtonClicked, 0}},
    };
    for (const Case& c : exits) {
        for (bool empty : {false, true}) {
            pregame::OpenTextPage(*screen, 5);
            if (empty) screen->textPageWrap = WordWrap();
            Frame();
            Frame(c.in);
            EXPECT_EQ(screen->page, 0) << c.name << (empty ? " without lines" : "");
        }
    }
    Frame({0, 0, 0, 'x'});
    pregame::OpenTextPage(*screen, 4);
    Frame({20, 20, kButtonClicked, 0});
    EXPECT_EQ(screen->page, 4) << "a click outside the panel stays";
    EXPECT_EQ(screen->textPageScroll, 1020) << "a reopened page starts from the bottom";
}

TEST_F(PregameScreenTest, TheOptionsEntryLeadsToAPageWithAWayBack) {
    view.state = 7;
    Frame({kEntryX, EntryY(1), kButtonClicked, 0});
    EXPECT_EQ(screen->page, 2);
    Frame();
    Frame({0, 0, 0, pregame::kKeyEscape});
    EXPECT_EQ(screen->page, 0);
    EXPECT_EQ(screen->result, 0) << "Escape there goes home, it does not quit";
}

TEST_F(PregameScreenTest, PagesBeyondFiveDrawOnlyTheStatusLine) {
    screen->page = 9;
    view.state = 7;
    Frame({400, 300, kButtonClicked, pregame::kKeyEscape});
    EXPECT_EQ(screen->page, 9);
    EXPECT_EQ(screen->result, 0);
    EXPECT_EQ(Pixel(400, 300), 0);
}

TEST(Pregame, IsNotActiveBeforeItRuns) { EXPECT_FALSE(pregame::IsActive()); }

}  // namespace
