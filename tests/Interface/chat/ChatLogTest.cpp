// The chat log's message sink, its log file, the on-screen copies it queues for the render thread,
// and the window's moving, resizing, docking and pinning.
#include "app/wiring/Wiring.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "Interface/hud/V3_Radar.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>
#include <memory>
#include <fstream>
#include <sstream>
#include <thread>

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/V3_ComboDlg.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/WorldHud.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "display/ColorTags.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "sprites/TimedText.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"
#include "world/Zoom.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ChatLogTest : public ::testing::Test {
protected:
    // The log's clock at the given time of 13 December 2026 (local time).
    static void StampAt(int hour, int minute, int second) {
        stamp_ = {hour, minute, second};
        ChatLogFile::SetTimeSource([] {
            std::tm t{};
            t.tm_year = 2026 - 1900;
            t.tm_mon = 11;
            t.tm_mday = 13;
            t.tm_hour = stamp_[0];
            t.tm_min = stamp_[1];
            t.tm_sec = stamp_[2];
            t.tm_isdst = -1;
            return std::mktime(&t);
        });
    }
    static inline std::array<int, 3> stamp_{};
    void SetUp() override {
        ResetChatWorld();
        std::filesystem::create_directories(UserSettings::Instance().GetLogPath(""));
        logName_ = "chat_log_test_" + std::to_string(::getpid()) + ".txt";
        logPath_ = UserSettings::Instance().GetLogPath(logName_);
        std::filesystem::remove(logPath_);
    }
    void TearDown() override {
        CharacterOptions::Instance().SetLogEnabled(0);
        CharacterOptions::Instance().SetLogFileName("");
        ChatLogFile::SetTimeSource(nullptr);
        std::filesystem::remove(logPath_);
        ResetChatWorld();
        Global::GetInstance().SetViewSize(0, 0);
    }
    static int Copies() { return ChatScreenCopies().GetCount(); }
    void LogOn(const std::string& name) {
        CharacterOptions::Instance().SetLogEnabled(1);
        CharacterOptions::Instance().SetLogFileName(name);
    }
    std::string logName_, logPath_;
};

TEST_F(ChatLogTest, KeepsTheNewestFiveCopies) {
    // Copy i lasts i x 100 s, so its expiry tells which one it is.
    const uint32_t start = TimeGetTime();
    for (uint32_t i = 0; i < 7; ++i) ShowScreenMessage("line " + std::to_string(i), 0xFFFFFF, i * 100000, false);
    EXPECT_EQ(Copies(), 5);
    std::vector<uint32_t> kept;
    TemplateList<TimedText>& list = ChatScreenCopies();
    for (list.Reset(); list.MoveNext();) kept.push_back((list.GetObject()->GetExpiry() - start) / 100000);
    EXPECT_EQ(kept, (std::vector<uint32_t>{2, 3, 4, 5, 6})) << "oldest first, the two oldest dropped";
}

TEST_F(ChatLogTest, AnOpenChatLogClearsTheCopiesAndQueuesNone) {
    ShowScreenMessage("a", 0, 1000, false);
    ShowScreenMessage("b", 0, 1000, false);
    V3_ChatLogDlg::GetInstance().Show(false, false);
    ShowScreenMessage("c", 0, 1000, false);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(ChatLogTest, CopiesExpireAfterTheirDuration) {
    const uint32_t before = TimeGetTime();
    ShowScreenMessage("x", 0, 7500, true);
    ChatScreenCopies().SeekEnd();
    const uint32_t expiry = ChatScreenCopies().GetObject()->GetExpiry();
    EXPECT_GE(expiry - before, 7500u);
    EXPECT_LE(expiry - before, 7500u + 1000u);
}

// The windows' notices are lines of the chat log with no set-up at all: the chat log is their
// target from the program's start.
TEST_F(ChatLogTest, TheWindowsNoticesAreLinesOfTheChatLog) {
    Notices::Post("Nothing to pick.", Notices::Style::kOnScreen);
    Notices::PostInColour("Too short!", 0x0000FF, Notices::Style::kLogOnly);
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Nothing to pick.", 0x00E38D}, {"Too short!", 0x0000FF}}));
    EXPECT_EQ(Copies(), 1) << "the on-screen notice is copied over the game view while the log is hidden";
}

// An on-screen copy draws a line as the chat page does: the game's pieces with their markup (braces
// and quote marks colour the name and the colon, tags colour, "<>" breaks the line), the players'
// pieces exactly as written, in the line's colour.
TEST_F(ChatLogTest, ScreenCopiesDrawPlayersTextAsWrittenAndTheGamesWithItsMarkup) {
    HeadlessDisplay display{1024, 256};
    RecordingTextDevice device;
    constexpr uint32_t kLine = 0x00C0C0;
    struct Case {
        const char* what;
        MixedText line;
        std::vector<std::pair<uint32_t, std::string>> drawn;  // (colour, text) of the coloured passes
        size_t lines;
    };
    const Case cases[] = {
        {"a whisper: braces and quotes are markup, the words are not",
         ChatLogLine("Mira", "hi {all} \"you\" [:red:]x[/] <> y"),
         {{0x969696, "Mira"}, {0xFFFFFF, ":"}, {kLine, " hi {all} \"you\" [:red:]x[/] <> y"}},
         1},
        {"a localized text around two names keeps its tags and its line break",
         FillLiteral("[:yellow:]Reply[/] %s<>to %s", {"[:red:]Ann", "{Bob}"}),
         {{0x00FFFF, "Reply"}, {kLine, " [:red:]Ann"}, {kLine, "to {Bob}"}},
         2},
        {"the game's own notice is tagged text",
         MixedText{{"[:yellow:]Saved[/] <>ok", false}},
         {{0x00FFFF, "Saved"}, {kLine, "ok"}},
         2},
    };
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Hide();
        DeleteAllScreenCopies();
        device.Forget();
        log.AddMessage("", c.line, kLine, true, true);
        ASSERT_EQ(Copies(), 1);
        TemplateList<TimedText>& list = ChatScreenCopies();
        list.SeekEnd();
        TextLabel* label = list.GetObject()->GetLabel();
        ASSERT_NE(label, nullptr);
        list.GetObject()->Draw(0, 0);
        EXPECT_EQ(label->GetLineCount(), c.lines);
        // The outline's black passes come first; the coloured pass is what the player reads. Pieces
        // that run on in one colour are joined, as the device may get them in parts.
        std::vector<std::pair<uint32_t, std::string>> drawn;
        int32_t lastY = -1;
        for (const DrawnPiece& p : device.drawn) {
            if (p.color == 0) continue;
            if (!drawn.empty() && drawn.back().first == p.color && p.y == lastY)
                drawn.back().second += p.text;
            else
                drawn.emplace_back(p.color, p.text);
            lastY = p.y;
        }
        // Blanks between differently coloured runs belong to either side: compare without them.
        for (auto& d : drawn) d.second.erase(0, d.second.find_first_not_of(' '));
        std::vector<std::pair<uint32_t, std::string>> want = c.drawn;
        for (auto& d : want) d.second.erase(0, d.second.find_first_not_of(' '));
        EXPECT_EQ(drawn, want);
    }
}

// One row per message sink case: what the page, the copies and the log file hold afterwards.
TEST_F(ChatLogTest, AddMessageTable) {
    struct Case {
        const char* what;
        std::string sender, text;
        bool onScreen, windowVisible, logOn;
        std::string fileName;  // LOG/FILENAME ("" = none)
        int copiesBefore;      // copies queued before the message
        size_t pageEntries;    // page messages afterwards
        int copiesAfter;
        bool logLine;  // a line was appended to the test's log file
    };
    ChatIgnoreList::Add("Pest");
    const Case cases[] = {
        {"ignored sender (any case)", "PEST", "spam", true, false, true, logName_, 0, 0, 0, false},
        {"empty sender", "", "notice", true, false, true, logName_, 0, 1, 1, true},
        {"empty text", "Ann", "", false, false, true, logName_, 0, 1, 0, true},
        {"sixth copy drops the oldest", "", "six", true, false, false, logName_, 5, 1, 5, false},
        {"visible window clears the copies", "", "seen", true, true, false, logName_, 3, 1, 0, false},
        {"empty FILENAME writes nothing", "", "x", false, false, true, "", 0, 1, 0, false},
        {"a path as FILENAME writes nothing", "", "x", false, false, true, "../" + logName_, 0, 1, 0, false},
    };
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Hide();
        log.Clear();
        DeleteAllScreenCopies();
        std::filesystem::remove(logPath_);
        for (int i = 0; i < c.copiesBefore; ++i) ShowScreenMessage("old", 0, 1000, false);
        if (c.windowVisible) log.Show(false, false);
        CharacterOptions::Instance().SetLogEnabled(c.logOn ? 1 : 0);
        CharacterOptions::Instance().SetLogFileName(c.fileName);
        log.AddMessage(c.sender, c.text, 0x00E38D, c.onScreen, true);
        EXPECT_EQ(log.Page().EntryCount(), c.pageEntries);
        EXPECT_EQ(Copies(), c.copiesAfter);
        EXPECT_EQ(std::filesystem::exists(logPath_), c.logLine);
        if (c.pageEntries) {
            EXPECT_EQ(log.Page().GetEntries().back().sender, c.sender);
            EXPECT_EQ(log.Page().GetEntries().back().text, c.text);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(UserSettings::Instance().GetLogPath("") + "/../" + logName_));
}

TEST_F(ChatLogTest, LogLineIsStampedAndCannotBeForged) {
    StampAt(9, 5, 3);
    LogOn(logName_);
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.AddMessage("", "{Ann}\":\" hi [:red:]there", 0x123456, false, false);
    log.AddMessage("", "", 0, false, false);
    log.AddMessage("", "fake\r\n12/13/2026 09:05:04-- admin: hello\x7F", 0, false, false);
    log.AddMessage("",
                   std::string("a\x01"
                               "b\tc\x1B[0m\x00"
                               "d\x0B\x0C\x1F\x7F\xE9",
                               16),
                   0, false, false);
    // The text is written as it stands (in UTF-8, the code page's letters with it); only the two
    // bytes that end a line (CR and LF) become blanks, so that no text can start a log line of its
    // own.
    EXPECT_EQ(ReadFile(logPath_),
              "12/13/2026 09:05:03-- {Ann}\":\" hi [:red:]there\r\n"
              "12/13/2026 09:05:03-- \r\n"
              "12/13/2026 09:05:03-- fake  12/13/2026 09:05:04-- admin: hello\x7F\r\n" +
                  std::string("12/13/2026 09:05:03-- a\x01"
                              "b\tc\x1B[0m\x00"
                              "d\x0B\x0C\x1F\x7F\xC3\xA9\r\n",
                              41));
}

// The log is for a person to read with any editor: the game's texts (its code page) are written
// in UTF-8, and the file's name (the settings window's text, with the character's name in it) is
// the same name in UTF-8 on disk.
TEST_F(ChatLogTest, TheLogOnDiskIsUtf8UnderItsNameInUtf8) {
    StampAt(9, 0, 0);
    const std::string stem = "chat_log_test_" + std::to_string(::getpid());
    const std::string diskName = stem + "_Fran\xC3\xA7oise_\xC3\xA9t\xC3\xA9.txt";
    const std::string diskPath = UserSettings::Instance().GetLogPath(diskName);
    std::filesystem::remove(diskPath);
    LogOn(stem + "_Fran\xE7oise_\xE9t\xE9.txt");
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.AddMessage("Fran\xE7oise", "Fran\xE7oise: l\x92\xE9t\xE9, c\x9Cur \xE0 5 \x80", 0x123456, false, false);
    const std::string written = ReadFile(diskPath);
    std::filesystem::remove(diskPath);
    EXPECT_EQ(written,
              "12/13/2026 09:00:00-- Fran\xC3\xA7oise: l\xE2\x80\x99\xC3\xA9t\xC3\xA9, c\xC5\x93ur \xC3\xA0 5 "
              "\xE2\x82\xAC\r\n");
    EXPECT_EQ(log.Page().GetEntries().back().text, "Fran\xE7oise: l\x92\xE9t\xE9, c\x9Cur \xE0 5 \x80")
        << "the page keeps the game's text";
}

TEST_F(ChatLogTest, TwoThreadsAppendWholeLines) {
    constexpr int kLines = 10000;
    const std::string a(120, 'a'), b(97, 'b');
    auto writer = [this](const std::string& text) {
        for (int i = 0; i < kLines; ++i) ChatLogFile::Append(logPath_, text);
    };
    std::thread one(writer, a), two(writer, b);
    one.join();
    two.join();
    std::istringstream in(ReadFile(logPath_));
    std::string line;
    int as = 0, bs = 0;
    while (std::getline(in, line)) {
        ASSERT_GE(line.size(), 23u);
        ASSERT_EQ(line.back(), '\r');
        const std::string body = line.substr(22, line.size() - 23);
        if (body == a)
            ++as;
        else if (body == b)
            ++bs;
        else
            FAIL() << "interleaved line: " << line;
    }
    EXPECT_EQ(as, kLines);
    EXPECT_EQ(bs, kLines);
}

// A link at the log's name leads the line nowhere (the file it names stays as it was), and a FIFO
// there holds nothing up: the line is lost, the game goes on.
TEST_F(ChatLogTest, ALinkOrFifoAtTheLogsNameTakesNoLine) {
    const std::string victim = logPath_ + ".victim";
    { std::ofstream(victim) << "accounts"; }
    std::filesystem::create_symlink(victim, logPath_);
    EXPECT_FALSE(ChatLogFile::Append(logPath_, "hello"));
    EXPECT_EQ(ReadFile(victim), "accounts");
    std::filesystem::remove(logPath_);
    std::filesystem::remove(victim);

    ASSERT_EQ(::mkfifo(logPath_.c_str(), 0600), 0);
    EXPECT_FALSE(ChatLogFile::Append(logPath_, "hello")) << "no wait for a reader";
}

TEST_F(ChatLogTest, ThePageKeepsItsOwnBound) {
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    for (size_t i = 0; i < TextPageUI::kMaxEntries + 10; ++i) log.AddMessage("", std::to_string(i), 0, false, false);
    const auto entries = log.Page().GetEntries();
    ASSERT_EQ(entries.size(), TextPageUI::kMaxEntries);
    EXPECT_EQ(entries.front().text, "10");
}

// Text of other players never colours the page: their tags stay characters, while the line's own
// braces and quote marks still colour the name and the colon.
// A player's name and line reach the page as typed, as literal pieces between the line's own
// braces and quotes: the page draws them exactly so (tags, quotes and braces as characters).
TEST_F(ChatLogTest, PlayerTextKeepsItsTagsAsCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"Bob", "hello"},
        {"[:red:]Bob", "x[:#00ff00:]y[/]z"},
        {"B[/]o\"b", "[/][/] and [: half \"q\" {b}"},
    };
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    for (const auto& [name, text] : cases) {
        log.Clear();
        log.AddMessage(name, ChatLogLine(name, text), 0xC0C000, false, false);
        const auto entries = log.Page().GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].sender, name);
        EXPECT_EQ(entries[0].text, "{" + name + "}\":\" " + text) << "exactly as typed";
        EXPECT_EQ(entries[0].pieces, ChatLogLine(name, text));
        // However narrow the page, its wrapped lines hold the same characters; a line break takes
        // the blank it breaks at, so blanks are left out of the comparison.
        const auto withoutBlanks = [](std::string t) {
            t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
            return t;
        };
        std::string lines;
        for (const auto& l : log.Page().GetLines()) lines += JoinPieces(DecodeMixedText(l.text));
        EXPECT_EQ(withoutBlanks(lines), withoutBlanks(entries[0].text)) << "the wrapped lines hold the same characters";
    }
}

TEST_F(ChatLogTest, FillLiteralKeepsArgumentsLiteral) {
    const MixedText line = FillLiteral("Reply to %s (was %s).", {"[:red:]x", ""});
    const MixedText expected = {{"Reply to ", false}, {"[:red:]x", true}, {" (was ", false}, {").", false}};
    EXPECT_EQ(line, expected);
    EXPECT_EQ(JoinPieces(FillLiteral("%d%%", {"5"})), "5%");
}

TEST(HudWindows, MainBarInsetFollowsTheShortBarOption) {
    CharacterOptions& options = CharacterOptions::Instance();
    const auto saved = options.GetShortMainBar();
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    const UIRect place = bar.GetRect();  // the bar is laid out at its stored corner here
    options.SetShortMainBar(1);
    V3_MainBarDlg::GetInstance().ApplySettings();
    EXPECT_EQ(V3_MainBarDlg::GetInstance().GetShortBarInset(), 72);
    options.SetShortMainBar(0);
    V3_MainBarDlg::GetInstance().ApplySettings();
    EXPECT_EQ(V3_MainBarDlg::GetInstance().GetShortBarInset(), 0);
    options.SetShortMainBar(saved);
    bar.ApplySettings();
    bar.MoveTo(place.left, place.top - V3_MainBarDlg::kTopMargin);
    EXPECT_FALSE(V3_ComboDlg::GetInstance().IsVisible());
}

// ---- moving, resizing, pinning ----

class ChatLogGeometryTest : public ::testing::Test {
protected:
    static constexpr int32_t kBarX = 50, kBarY = 470;
    void SetUp() override {
        ResetChatWorld();
        // A gui.ini of this process: test programs run side by side.
        file_ = (std::filesystem::temp_directory_path() / ("chat_gui_" + std::to_string(::getpid()) + ".ini")).string();
        WindowLayout::Instance().UseFile([f = file_] { return f; });
        CharacterOptions::Instance().SetCustomizableInterfaces(1);
        CharacterOptions::Instance().SetShortMainBar(0);
        CharacterOptions::Instance().SetHideMacroBar(0);
        WindowLayout& layout = WindowLayout::Instance();
        layout.SetMainBarPos(kBarX, kBarY);
        V3_MainBarDlg::GetInstance().Open();
        layout.SetChatLogPinned(false);
        l_ = V3_ChatLogDlg::GetInstance().Page().GetLineHeight();
        if (l_ < 1) l_ = 1;
    }
    void TearDown() override {
        V3_ChatLogDlg& w = V3_ChatLogDlg::GetInstance();
        if (w.IsMoving()) w.EndMove();
        if (w.IsChangingWidth() || w.IsChangingHeight()) w.EndResize();
        WindowLayout::Instance().SetChatLogPinned(false);
        w.ApplySettings();
        w.Hide();
        CharacterOptions::Instance().SetCustomizableInterfaces(1);
        WindowLayout::Instance().UseFile(nullptr);
        std::filesystem::remove(file_);
        givenBack_.GiveBack();  // the main bar opened, the view, the pointer moved
    }
    GivenBackInterface givenBack_;
    // The layout as the file now holds it.
    std::unique_ptr<WindowLayout> Reread() const {
        auto layout = std::make_unique<WindowLayout>();
        layout->UseFile([f = file_] { return f; });
        layout->Load();
        return layout;
    }
    std::string file_;
    // The stored rectangle (x, y, w, h), applied.
    void Start(int32_t x, int32_t y, int32_t w = 300, int32_t h = 120) {
        WindowLayout::Instance().SetChatLogRect(x, y, w, h);
        V3_ChatLogDlg::GetInstance().ApplySettings();
    }
    // A move of the handle from (300, 300) by (dx, dy), released there.
    UIRect Move(int32_t dx, int32_t dy) {
        V3_ChatLogDlg& w = V3_ChatLogDlg::GetInstance();
        EXPECT_TRUE(w.BeginMove({300, 300}));
        Mouse::SetPosition(300 + dx, 300 + dy);
        w.EndMove();
        return w.StoredRect();
    }
    static UIRect R(int32_t x, int32_t y, int32_t w, int32_t h) { return UIRect(x, y, x + w, y + h); }
    int32_t l_ = 1;
};

// The wheel goes first to the HUD window under the pointer: the chat log over its background,
// the main bar's macro pages, the radar over its frame graphic; only then the windows and the zoom.
TEST_F(ChatLogGeometryTest, TheWheelGoesToTheHudWindowUnderThePointerFirst) {
    startup::RegisterInterfaceWithRoot();
    RootBoxUI& root = RootBoxUI::GetInstance();
    CharacterOptions::Instance().SetWorldZoom(1);
    Zoom& zoom = Zoom::Instance();
    zoom.Reset();
    zoom.ZoomIn();
    const int zoomed = zoom.Get();

    Start(100, 200, 300, 120);
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.Open();
    for (int i = 0; i < 40; ++i) log.AddMessage("", "line " + std::to_string(i), 0, false, false);
    TextPageUI& page = log.Page();
    page.SetPosition(0);
    const UIRect back = log.NormalBackground().GetRect();
    const UIPoint overLog{back.left + 60, back.top + 10};
    EXPECT_TRUE(root.WheelDown(overLog));
    EXPECT_EQ(page.GetPosition(), 1u) << "toward the user: a line forward";
    EXPECT_TRUE(root.WheelUp(overLog));
    EXPECT_EQ(page.GetPosition(), 0u);
    EXPECT_TRUE(root.WheelUp(overLog)) << "at the first line the wheel is still the chat log's";
    EXPECT_EQ(page.GetPosition(), 0u);
    EXPECT_EQ(zoom.Get(), zoomed) << "the chat log and nothing else";
    // Pinned, the window is only its scroll column; its background still takes the wheel.
    WindowLayout::Instance().SetChatLogPinned(true);
    log.ApplySettings();
    log.Open();
    ASSERT_FALSE(log.GetRect().Contains(overLog));
    page.SetPosition(0);
    EXPECT_TRUE(root.WheelDown(overLog));
    EXPECT_EQ(page.GetPosition(), 1u);

    std::vector<int> pages;
    V3_MainBarDlg& bar = V3_MainBarDlg::GetInstance();
    const UIRect barRect = bar.BackgroundRect();
    const UIPoint overBar{barRect.right - 10, barRect.bottom - 5};
    ASSERT_FALSE(back.Contains(overBar));
    const int startPage = bar.GetMacroPage();
    EXPECT_TRUE(root.WheelDown(overBar));
    pages.push_back(bar.GetMacroPage());
    EXPECT_TRUE(root.WheelUp(overBar));
    pages.push_back(bar.GetMacroPage());
    EXPECT_EQ(pages, (std::vector<int>{(startPage + 8) % 9, startPage}))
        << "toward the user a page up, away a page down";

    V3_Radar& radar = V3_Radar::GetInstance();
    CharacterOptions::Instance().SetRadarSize(0);
    radar.ApplySize();
    radar.Open();
    const UIRect frameRect = radar.GetFrameGraphic()->GetRect();
    const UIPoint overRadar{frameRect.right - 20, frameRect.top + 30};
    radar.Hide();
    EXPECT_TRUE(root.WheelDown(overRadar)) << "a hidden radar: the zoom";
    EXPECT_EQ(radar.GetSizeSetting(), 0);
    EXPECT_EQ(zoom.Get(), zoomed - 10);
    radar.Open();
    std::vector<int> sizes;
    for (bool toward : {true, false, true}) {
        EXPECT_TRUE(toward ? root.WheelDown(overRadar) : root.WheelUp(overRadar));
        sizes.push_back(radar.GetSizeSetting());
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 0})) << "both ways step 1, 2, 0";
    EXPECT_EQ(zoom.Get(), zoomed - 10);
    radar.Hide();

    EXPECT_FALSE(root.WheelDown({5, 5})) << "elsewhere the zoom, at its limit not handled";
    zoom.Reset();
    CharacterOptions::Instance().SetWorldZoom(0);
}

// The handles the world mouse pass shows the move and size cursors over.
TEST_F(ChatLogGeometryTest, HandlesUnderThePointerForTheMoveAndSizeCursors) {
    Start(100, 200, 300, 120);
    V3_ChatLogDlg& log = V3_ChatLogDlg::GetInstance();
    log.Open();
    auto centre = [](GameUi& control) {
        const UIRect r = control.GetRect();
        return UIPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const UIPoint move = centre(log.MoveHandle()), top = centre(log.TopSizeHandle()),
                  side = centre(log.RightSizeHandle()), text{150, 260};
    struct Case {
        UIPoint p;
        bool drag;
        int size;
    } cases[] = {{move, true, 0}, {top, false, 1}, {side, false, 2}, {text, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        EXPECT_EQ(AtWindowDragControl(c.p), c.drag);
        EXPECT_EQ(ChatLogSizeControlAt(c.p), c.size);
    }
    // A modal box over it, hidden, or pinned: no handle.
    V3_ItemInfoDlg& info = V3_ItemInfoDlg::GetInstance();
    info.Show(false, false);
    RootBoxUI::GetInstance().SetModalBox(&info);
    EXPECT_FALSE(AtWindowDragControl(move));
    EXPECT_EQ(ChatLogSizeControlAt(top), 0);
    BoxUi::ClearModalBox();
    info.Hide();
    WindowLayout::Instance().SetChatLogPinned(true);
    log.ApplySettings();
    log.Open();
    EXPECT_FALSE(AtWindowDragControl(move));
    EXPECT_EQ(ChatLogSizeControlAt(side), 0);
    log.Hide();
    // The item information window moves by its title bar.
    info.MoveTo(200, 100);
    info.Show(true, false);
    EXPECT_TRUE(AtWindowDragControl(centre(info.TitleBar())));
    EXPECT_FALSE(AtWindowDragControl(centre(info.CloseButton())));
    info.Hide();
    EXPECT_FALSE(AtWindowDragControl(centre(info.TitleBar())));
}

// The dock line lies 14 below the main bar's y (484 here); the docking span runs from 158 to 642. The
// bar's own rectangle starts 13 below its y (483), and a bottom within 13 of it snaps onto it last.
TEST_F(ChatLogGeometryTest, MovesDockClampAndSnap) {
    const int32_t dock = kBarY + 14, left = kBarX + 108, right = kBarX + 592, barTop = kBarY + 13;
    struct Case {
        const char* what;
        int32_t startY;  // the stored y before the move (x is 100)
        int32_t dx, dy;
        UIRect expected;
    };
    const int32_t k = 10 * l_;
    const Case cases[] = {
        {"bottom 10 above the dock line inside the span lands on it, then on the bar's top", dock - 10 - 120 - k, 100,
         k, R(200, barTop - 120, 300, 120)},
        {"left edge 14 from the span's left end snaps", dock - 10 - 120 - k, left + 14 - 100, k,
         R(left, barTop - 120, 300, 120)},
        {"left edge 15 away does not", dock - 10 - 120 - k, left + 15 - 100, k, R(left + 15, barTop - 120, 300, 120)},
        {"right edge 14 from the span's right end snaps", dock - 10 - 120 - k, right - 14 - 300 - 100, k,
         R(right - 300, barTop - 120, 300, 120)},
        {"right edge 15 away does not", dock - 10 - 120 - k, right - 15 - 300 - 100, k,
         R(right - 15 - 300, barTop - 120, 300, 120)},
        {"off the left and bottom edges: clamped", 300, -400, 40 * l_, R(0, 608 - 120, 300, 120)},
        {"bottom within 13 of the bar's top snaps onto it", barTop - 13 - 120 - k, 0, k,
         R(100, barTop - 120, 300, 120)},
        {"less than a line vertically leaves y", 100, 7, l_ - 1, R(107, 100, 300, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(100, c.startY);
        EXPECT_EQ(Move(c.dx, c.dy), c.expected);
        const auto reread = Reread();
        EXPECT_EQ(
            R(reread->GetChatLogX(), reread->GetChatLogY(), reread->GetChatLogWidth(), reread->GetChatLogHeight()),
            c.expected)
            << "gui.ini holds the result";
        EXPECT_FALSE(WindowLayout::IsWindowMoving());
        EXPECT_EQ(RootBoxUI::GetInstance().GetMouseCapture(), nullptr);
    }
}

// The chat log reads the main bar's place from the window layout, as the bar publishes it: the
// span it docks in is left by the published shift, and its bottom snaps onto the published top.
TEST_F(ChatLogGeometryTest, DockingFollowsTheBarsPlacePublishedInTheLayout) {
    WindowLayout& layout = WindowLayout::Instance();
    const UIRect was = layout.MainBarRect();
    const int32_t wasShift = layout.MainBarShortInset();
    const int32_t barTop = 400, shift = 72;
    layout.PublishMainBarPlace(UIRect(kBarX, barTop, kBarX + 556, barTop + 72), shift);
    ASSERT_TRUE(layout.HasMainBarPlace());
    const int32_t k = 10 * l_;
    Start(100, barTop - 13 - 120 - k);
    EXPECT_EQ(Move(0, k), R(100, barTop - 120, 300, 120)) << "onto the published top";
    const int32_t dock = kBarY + 14, left = kBarX + 108 - shift;
    Start(100, dock - 10 - 120 - k);
    EXPECT_EQ(Move(left + 14 - 100, k), R(left, dock - 120, 300, 120)) << "the span's left end less the shift";
    layout.PublishMainBarPlace(was, wasShift);
}

TEST_F(ChatLogGeometryTest, SizeChanges) {
    const int32_t right = kBarX + 592;
    V3_ChatLogDlg& w = V3_ChatLogDlg::GetInstance();
    struct Case {
        const char* what;
        UIPoint press;
        int32_t dx, dy;
        UIRect preview, expected;
    };
    // Stored (100, 200, 300, 120): right edge 400, top 200.
    const Case cases[] = {
        {"width released 14 short of the span's end keeps it",
         {395, 300},
         right - 14 - 400,
         0,
         R(100, 200, right - 100, 120),
         R(100, 200, right - 14 - 100, 120)},
        {"width 13 short snaps",
         {395, 300},
         right - 13 - 400,
         0,
         R(100, 200, right - 100, 120),
         R(100, 200, right - 100, 120)},
        {"width stops at 200", {395, 300}, -250, 0, R(100, 200, 200, 120), R(100, 200, 200, 120)},
        {"width stops at the view's edge", {395, 300}, 600, 0, R(100, 200, 700, 120), R(100, 200, 700, 120)},
        {"height below 120 keeps 120 and the bottom",
         {200, 205},
         0,
         3 * l_,
         R(100, 200, 300, 120),
         R(100, 200, 300, 120)},
        {"height grows upward in whole lines",
         {200, 205},
         0,
         -3 * l_,
         R(100, 200 - 3 * l_, 300, 120 + 3 * l_),
         R(100, 200 - 3 * l_, 300, 120 + 3 * l_)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(100, 200);
        ASSERT_TRUE(w.BeginResize(c.press));
        Mouse::SetPosition(c.press.x + c.dx, c.press.y + c.dy);
        EXPECT_EQ(w.PreviewRect(), c.preview);
        w.EndResize();
        EXPECT_EQ(w.StoredRect(), c.expected);
        const auto reread = Reread();
        EXPECT_EQ(reread->GetChatLogWidth(), c.expected.Width());
        EXPECT_EQ(reread->GetChatLogHeight(), c.expected.Height());
    }
    Start(100, 200);
    EXPECT_FALSE(w.BeginResize({405, 300})) << "beyond the right edge starts nothing";
    EXPECT_FALSE(w.BeginResize({200, 195})) << "above the top edge starts nothing";
}

// A width change wraps the kept messages to the width the window ends with: released without a
// frame between, or short of the snap a frame's preview showed.
TEST_F(ChatLogGeometryTest, AWidthChangeWrapsThePageToTheFinalWidth) {
    const int32_t right = kBarX + 592;
    V3_ChatLogDlg& w = V3_ChatLogDlg::GetInstance();
    TextPageUI& page = w.Page();
    CharacterOptions& options = CharacterOptions::Instance();
    const int wasShown = options.GetChatWindow();
    options.SetChatWindow(1);  // the window draws (and so previews) only while the option shows it
    auto texts = [&page] {
        std::vector<std::string> out;
        for (const TextPageUI::Line& l : page.GetLines()) out.push_back(l.text);
        return out;
    };
    struct Case {
        const char* what;
        int32_t releaseX;
        bool previewFrame;
        int32_t width;
    } cases[] = {
        {"widened from 300 to 500 with no frame between", 395 + 200, false, 500},
        {"released 14 short of the snap after a snapped preview", right - 14 - 5, true, right - 14 - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(100, 200);
        w.Open();
        page.Clear();
        // Words of many lengths, so that a few pixels of width move some line breaks.
        for (int i = 0; i < 12; ++i) {
            std::string text;
            for (int k = 0; k < 24; ++k) text += std::string(size_t(1 + (k * 7 + i) % 9), 'm') + ' ';
            w.AddMessage("", text, 0, false, false);
        }
        const size_t narrowLines = page.LineCount();
        ASSERT_TRUE(w.BeginResize({395, 300}));
        if (c.previewFrame) {
            Mouse::SetPosition(right - 5, 300);
            w.Draw(nullptr);
            ASSERT_EQ(page.GetTextRect().right, right - 2) << "the preview shows the snapped width";
        }
        Mouse::SetPosition(c.releaseX, 300);
        w.EndResize();
        ASSERT_EQ(w.StoredRect().Width(), c.width);
        const std::vector<std::string> kept = texts();
        EXPECT_LT(kept.size(), narrowLines) << "the wider page takes fewer lines";
        page.Rewrap();
        EXPECT_EQ(kept, texts()) << "the lines are those of a fresh wrap at the final width";
    }
    w.Hide();
    options.SetChatWindow(wasShown);
}

TEST_F(ChatLogGeometryTest, PinningAndLockedInterfaces) {
    V3_ChatLogDlg& w = V3_ChatLogDlg::GetInstance();
    Start(100, 200);
    w.TogglePin();
    EXPECT_TRUE(w.IsPinned());
    EXPECT_TRUE(Reread()->IsChatLogPinned()) << "saved";
    EXPECT_EQ(w.GetRect(), UIRect(100, 200, 120, 320)) << "only the scroll column takes the mouse";
    EXPECT_EQ(w.NormalBackground().GetRect(), UIRect(100, 200, 400, 320));
    EXPECT_EQ(w.MoveHandle().GetRect(), UIRect());
    EXPECT_EQ(w.RightSizeHandle().GetRect(), UIRect());
    EXPECT_TRUE(w.PinButton().IsVisible());
    EXPECT_FALSE(w.UnpinButton().IsVisible());
    EXPECT_FALSE(w.BeginMove({300, 300}));
    EXPECT_FALSE(w.BeginResize({395, 300}));
    w.TogglePin();
    EXPECT_FALSE(w.IsPinned());
    EXPECT_FALSE(Reread()->IsChatLogPinned());
    EXPECT_EQ(w.MoveHandle().GetRect(), UIRect(370, 215, 385, 320));
    EXPECT_EQ(w.TopSizeHandle().GetRect(), UIRect(125, 185, 385, 215));

    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    EXPECT_FALSE(w.BeginMove({300, 300})) << "moving forbidden";
    EXPECT_TRUE(w.BeginResize({395, 300})) << "resizing still allowed";
    Mouse::SetPosition(395, 300);
    w.EndResize();
}

}  // namespace
