// The window layout file gui.ini: first start, defaults from the view size, the resolution
// change that keeps the radar, clamps, the main bar's macro-bar offset, bad values and saving.
#include "ui/WindowLayout.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <new>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/UserSettings.h"

#include "tests/sprites/SpriteTestSupport.h"

namespace {

class WindowLayoutTest : public ::testing::Test {
protected:
    WindowLayout::Environment Env() {
        WindowLayout::Environment e;
        e.filePath = [this] {
            ++pathCalls;
            return path;
        };
        e.screenWidth = [this] { return screenW; };
        e.screenHeight = [this] { return screenH; };
        e.viewWidth = [this] { return viewW; };
        e.viewHeight = [this] { return viewH; };
        e.shortMainBar = [this] { return shortBar; };
        e.hideMacroBar = [this] { return hideMacroBar; };
        e.log = [this](const std::string& line) { logged.push_back(line); };
        return e;
    }
    std::string File() const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) { std::ofstream(path) << text; }
    std::string Saved(const std::string& key) {
        IniData doc;
        IniStore::Instance().Load(doc, path);
        return IniStore::Instance().GetString(doc, key == "EFFECT_SIZE" || key == "OPTION_TAB" ? "MISC" : "POSITIONS",
                                              key, "missing");
    }

    TempFolder folder;
    std::string path = folder.Path() + "/gui.ini";
    int screenW = 1024, screenH = 768;
    int viewW = 1024, viewH = 768;
    bool shortBar = false, hideMacroBar = false;
    int pathCalls = 0;
    std::vector<std::string> logged;
};

TEST_F(WindowLayoutTest, FirstStartWritesEveryKeyUnsetAndDefaultsFollowTheView) {
    {
        WindowLayout layout(Env());
        const std::string text = File();
        EXPECT_NE(text.find("[MISC]"), std::string::npos);
        EXPECT_LT(text.find("[MISC]"), text.find("[PINNED]"));
        EXPECT_LT(text.find("[PINNED]"), text.find("[POSITIONS]"));
        EXPECT_LT(text.find("[POSITIONS]"), text.find("[SIZES]"));
        EXPECT_NE(text.find("OPTION_X = -1"), std::string::npos);
        EXPECT_NE(text.find("RADAR = 0"), std::string::npos);
        EXPECT_NE(text.find("LAST_SCREEN_W = 1024"), std::string::npos);
        EXPECT_NE(text.find("LAST_SCREEN_H = 768"), std::string::npos);
        size_t keys = 0;
        for (size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at + 1)) ++keys;
        EXPECT_EQ(keys, 57u);

        struct Case {
            int32_t got, want;
            const char* what;
        };
        const Case cases[] = {
            {layout.GetOptionX(), 208, "inventory x"},      {layout.GetOptionY(), 114, "inventory y"},
            {layout.GetMainBarX(), 162, "main bar x"},      {layout.GetMainBarY(), 683, "main bar y"},
            {layout.GetRadarX(160), 864, "radar x"},        {layout.GetGmY(), 50, "gm y"},
            {layout.GetChatLogY(), 576, "chat log y"},      {layout.GetChatLogWidth(), 482, "chat log w"},
            {layout.GetChatLogHeight(), 120, "chat log h"}, {layout.GetEffectSize(), 30, "effect size"},
            {layout.GetOptionTab(), 0, "option tab"},       {layout.GetStatusY(), 80, "status y"},
        };
        for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_NE(File().find("OPTION_X = 208"), std::string::npos) << "computed defaults are saved at exit";
}

// Windows built at start-up ask for their place before the view has a size: that answer is not
// kept, so the window opens inside the view once it has one, and gui.ini never holds it.
TEST_F(WindowLayoutTest, ADefaultAskedBeforeTheViewHasASizeIsNotKept) {
    {
        viewW = viewH = 0;
        WindowLayout layout(Env());
        EXPECT_EQ(layout.GetSelfBarX(), -216);
        EXPECT_EQ(layout.GetMainBarY(), 0) << "negative defaults read as 0";
        viewW = 1280;
        viewH = 1024;
        EXPECT_EQ(layout.GetSelfBarX(), 1064);
        EXPECT_EQ(layout.GetMainBarY(), 939);
        viewW = 800;
        EXPECT_EQ(layout.GetSelfBarX(), 1064) << "a default taken with a real view stays in use";
    }
    EXPECT_EQ(Saved("SELF_BAR_X"), "1064");
}

TEST_F(WindowLayoutTest, AResolutionChangeResetsAllButTheRadar) {
    {
        WindowLayout layout(Env());
        layout.SetOptionPos(10, 20);
        layout.SetRadarPos(500, 7);
        layout.SetRadarPinned(true);
        layout.SetSelfPinned(true);
        layout.SetEffectSize(12);
    }
    {
        WindowLayout same(Env());
        EXPECT_EQ(same.GetOptionX(), 10) << "same resolution: kept";
        EXPECT_EQ(same.GetEffectSize(), 12);
    }
    screenW = 1280;
    WindowLayout layout(Env());
    EXPECT_EQ(layout.GetOptionX(), 208);
    EXPECT_EQ(layout.GetRadarX(160), 500);
    EXPECT_EQ(layout.GetRadarY(), 7);
    EXPECT_TRUE(layout.IsRadarPinned());
    EXPECT_FALSE(layout.IsSelfPinned());
    EXPECT_EQ(layout.GetEffectSize(), 30);
    EXPECT_NE(File().find("LAST_SCREEN_W = 1280"), std::string::npos) << "written at once";
}

TEST_F(WindowLayoutTest, ValuesFromTheFile) {
    Write(
        "[SIZES]\nLAST_SCREEN_W = 1024\nLAST_SCREEN_H = 768\n"
        "[POSITIONS]\nCHAT_X = -1\nCHAT_Y = -20\nGM_X = 12abc\nGM_Y = 99999999999\nGUILD_X =\nGUILD_Y = 0x10\n"
        "ROB_X = +7\nROB_Y = -2147483648\n"
        "[MISC]\nEFFECT_SIZE = 50\nOPTION_TAB = 12\nHAND = 1\n[EXTRA]\nA = 1\n");
    WindowLayout layout(Env());
    struct Case {
        int32_t got, want;
        const char* what;
    };
    const Case cases[] = {
        {layout.GetChatX(), 122, "x -1 is the default"},
        {layout.GetChatY(), 0, "y -20 is raised to 0"},
        {layout.GetGmX(), 178, "trailing garbage reads as unset"},
        {layout.GetGmY(), 50, "out of range reads as unset"},
        {layout.GetGuildX(), 247, "empty reads as unset"},
        {layout.GetGuildY(), 50, "hexadecimal reads as unset"},
        {layout.GetRobX(), 7, "a plus sign is a number"},
        {layout.GetRobY(), 0, "the lowest value is raised to 0"},
        {layout.GetEffectSize(), 30, "effect size above 30"},
        {layout.GetOptionTab(), 12, "option tab kept as it is"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    layout.SetOptionTab(9);
    EXPECT_EQ(layout.GetOptionTab(), 0);
    EXPECT_EQ(Saved("OPTION_TAB"), "12") << "not written until the next save";
    layout.SetOptionTab(8);
    ASSERT_TRUE(layout.Save());
    EXPECT_EQ(Saved("OPTION_TAB"), "8");
    EXPECT_EQ(Saved("EFFECT_SIZE"), "30");
    EXPECT_EQ(File().find("HAND"), std::string::npos) << "unknown keys go with the save";
    EXPECT_EQ(File().find("[EXTRA]"), std::string::npos);
}

TEST_F(WindowLayoutTest, TheMainBarIsStoredWithTheMacroBarShown) {
    WindowLayout layout(Env());
    hideMacroBar = true;
    layout.SetMainBarPos(100, 600);
    EXPECT_EQ(Saved("MAIN_BAR_Y"), "553");
    EXPECT_EQ(layout.GetMainBarY(), 600);
    hideMacroBar = false;
    EXPECT_EQ(layout.GetMainBarY(), 553);
    hideMacroBar = true;
    layout.SetMainBarPos(5, INT32_MIN);
    EXPECT_EQ(Saved("MAIN_BAR_Y"), std::to_string(INT32_MIN)) << "held to the 32-bit range";
    hideMacroBar = false;
    layout.SetMainBarPos(5, INT32_MAX - 10);
    hideMacroBar = true;
    EXPECT_EQ(layout.GetMainBarY(), INT32_MAX) << "a stored y near the top does not overflow";
    hideMacroBar = false;
    layout.SetMainBarPos(-1, -1);
    shortBar = true;
    EXPECT_EQ(layout.GetMainBarX(), 162 + 72) << "the short bar's inset applies to the default";
}

TEST_F(WindowLayoutTest, PinsSaveOnlyWhenTheyChangeAndFailedSavesAreLogged) {
    WindowLayout layout(Env());
    const int calls = pathCalls;
    layout.SetGroupPinned(false);
    EXPECT_EQ(pathCalls, calls);
    layout.SetGroupPinned(true);
    EXPECT_EQ(pathCalls, calls + 1);
    layout.SetWindowMoving(true);
    EXPECT_TRUE(WindowLayout::IsWindowMoving());
    WindowLayout::SetWindowMoving(false);

    path = folder.Path() + "/missing/gui.ini";
    layout.SetChatLogRect(1, 2, 300, 200);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("gui.ini"), std::string::npos);
    EXPECT_EQ(layout.GetChatLogWidth(), 300) << "the values in memory stay";
    path = folder.Path() + "/gui.ini";
}

// A player without a user folder (no home, a game folder others may write: the settings refuse
// it) keeps the layout in memory only. Nothing is written or removed in the current folder, which
// is the game folder: not the file, not a temporary, not another user's file there.
TEST_F(WindowLayoutTest, WithoutAUserFolderNothingIsWrittenInTheCurrentFolder) {
    TempFolder game;
    ASSERT_EQ(::chmod(game.Path().c_str(), 0777), 0);
    std::ofstream(game.Path() + "/.tmp") << "another user's";
    UserSettings settings({game.Path(), "", ""});
    ASSERT_FALSE(settings.UserFolderRefusal().empty());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(game.Path());
    {
        WindowLayout::Environment e = Env();
        e.filePath = [&settings] { return settings.GetUserFilePath(WindowLayout::kFileName); };
        WindowLayout layout(e);
        layout.SetOptionPos(10, 20);
        EXPECT_EQ(layout.GetOptionX(), 10) << "the values in memory stay";
    }
    std::filesystem::current_path(before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(game.Path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{".tmp"});
    std::ifstream in(game.Path() + "/.tmp");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "another user's");
}

// The layout's last save runs at the exit, from its destructor, where an exception would end the
// process at once (a program that has just replaced itself would never ask for its restart). A
// save that throws there, as one failed allocation does, is logged, and the exit goes on.
TEST_F(WindowLayoutTest, ASaveThatThrowsAtTheExitIsLoggedAndTheExitGoesOn) {
    LogCapture log;
    bool failing = false;
    {
        WindowLayout::Environment e = Env();
        e.filePath = [this, &failing]() -> std::string {
            if (failing) throw std::bad_alloc();
            return path;
        };
        WindowLayout layout(e);
        layout.SetOptionPos(10, 20);
        failing = true;
    }
    EXPECT_TRUE(log.Contains("window layout: not saved at the exit: Exception: std::bad_alloc"));
    EXPECT_EQ(Saved("OPTION_X"), "10") << "the save before stays";
}

}  // namespace
