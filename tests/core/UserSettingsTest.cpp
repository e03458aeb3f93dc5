#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "core/GameFolderLock.h"
#include "core/UserSettings.h"
#include "tests/OtherUser.h"
#include "tests/core/SettingsFixtures.h"

namespace fs = std::filesystem;

namespace {

class UserSettingsTest : public ::testing::Test {
protected:
    ScratchFolder dir;
    std::string Install() const { return dir.Sub("install"); }
    std::string Home() const { return dir.Sub("home"); }
    std::string UserFolder() const { return Home() + "/.local/share/Quillmont"; }
    UserSettings::Environment Env() const { return {Install(), "", Home()}; }
    void SetUp() override {
        fs::create_directories(Install());
        fs::create_directories(Home());
    }
    void WriteQyx(const std::string& text) { WriteText(UserFolder() + "/qyx.ini", text); }
    void WriteServerFolders(const std::string& text) {
        WriteText(Install() + "/Server Files/server-folders.ini", text);
    }
};

TEST_F(UserSettingsTest, EmptyHomeGetsTheUserFolderTree) {
    UserSettings s(Env());
    EXPECT_EQ(s.GetUserFolder(), UserFolder());
    EXPECT_FALSE(s.UserFolderIsFallback());
    for (const char* sub : {"Logs", "SaveGame", "Screenshot"})
        EXPECT_TRUE(fs::is_directory(UserFolder() + "/" + sub)) << sub;
}

TEST_F(UserSettingsTest, UserFolderSources) {
    {
        UserSettings s({Install(), dir.Sub("xdg"), Home()});
        EXPECT_EQ(s.GetUserFolder(), dir.Sub("xdg") + "/Quillmont");
    }
    {
        UserSettings s({Install(), "relative/xdg", Home()});  // only absolute values count
        EXPECT_EQ(s.GetUserFolder(), UserFolder());
    }
    {
        UserSettings s({Install(), "", ""});  // nowhere to go: the program folder
        EXPECT_EQ(s.GetUserFolder(), Install());
        EXPECT_TRUE(s.UserFolderIsFallback());
        EXPECT_TRUE(fs::is_directory(Install() + "/Logs"));
    }
}

// Without a home folder the game folder holds the player's files only when it is this user's
// alone: this user's, written by no one else, under folders no one else may rename it in, and with
// no folder of the player's there that is someone else's or that others may write. Otherwise there
// is no user folder: nothing is read from or made in the game folder, every user path is "", and
// the refusal says how to mend the home.
TEST_F(UserSettingsTest, WithoutAHomeTheGameFolderServesOnlyWhenItIsThisUsersAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string& install)> prepare;
        bool alone;
        const char* why;
    };
    constexpr uid_t other = 4343;  // as root only
    const auto chown_ = [](const std::string& path, uid_t uid) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
        }
    };
    const std::vector<Case> cases = {
        {"this user's, 0755", [](const std::string&) {}, true, ""},
        {"written by everyone", [](const std::string& i) { ::chmod(i.c_str(), 0777); }, false,
         "may be written by other users (mode 0777)"},
        {"written by its group", [](const std::string& i) { ::chmod(i.c_str(), 0775); }, false,
         "may be written by other users (mode 0775)"},
        {"in a folder everyone may write",
         [](const std::string& i) { ::chmod(fs::path(i).parent_path().c_str(), 0777); }, false,
         "may be written by other users (mode 0777)"},
        {"in a sticky folder everyone may write",
         [](const std::string& i) { ::chmod(fs::path(i).parent_path().c_str(), 01777); }, true, ""},
        {"its Logs written by everyone",
         [](const std::string& i) {
             fs::create_directories(i + "/Logs");
             ::chmod((i + "/Logs").c_str(), 0777);
         },
         false, "/Logs may be written by other users (mode 0777)"},
        {"its patch folder a link", [](const std::string& i) { fs::create_directory_symlink("/tmp", i + "/patch"); },
         false, "/patch is not a folder"},
        {"its SaveGame another user's",
         [&](const std::string& i) {
             fs::create_directories(i + "/SaveGame");
             chown_(i + "/SaveGame", other);
         },
         false, "/SaveGame belongs to uid"},
        {"another user's", [&](const std::string& i) { chown_(i, other); }, false, "belongs to uid"},
        // What the program writes into, below the folders and beside them.
        {"a save folder in it another user's and open to all",
         [&](const std::string& i) {
             fs::create_directories(i + "/SaveGame/main");
             chown_(i + "/SaveGame/main", other);
             ::chmod((i + "/SaveGame/main").c_str(), 0777);
         },
         false, "/SaveGame/main belongs to uid"},
        {"a crash report in it another user's",
         [&](const std::string& i) {
             WriteText(i + "/Logs/crash_log.txt", "");
             chown_(i + "/Logs/crash_log.txt", other);
             ::chmod((i + "/Logs/crash_log.txt").c_str(), 0666);
         },
         false, "/Logs/crash_log.txt belongs to uid"},
        {"a save of its own that everyone may write",
         [](const std::string& i) {
             WriteText(i + "/SaveGame/main/Aldo/Grids.bin", "");
             ::chmod((i + "/SaveGame/main/Aldo/Grids.bin").c_str(), 0666);
         },
         false, "/SaveGame/main/Aldo/Grids.bin may be written by other users (mode 0666)"},
        {"its saved accounts another user's",
         [&](const std::string& i) {
             WriteText(i + "/accounts.bin", "");
             chown_(i + "/accounts.bin", other);
         },
         false, "/accounts.bin belongs to uid"},
        {"a client lock its group may write",
         [](const std::string& i) {
             WriteText(i + "/client-1.lock", "");
             ::chmod((i + "/client-1.lock").c_str(), 0660);
         },
         false, "/client-1.lock may be written by other users (mode 0660)"},
        {"files of its own, a link of its own and the game's files others may write",
         [](const std::string& i) {
             WriteText(i + "/SaveGame/main/Aldo/Grids.bin", "");
             ::chmod((i + "/SaveGame/main/Aldo/Grids.bin").c_str(), 0600);
             WriteText(i + "/Logs/crash_log.txt", "");
             fs::create_directories(i + "/Screenshot");
             fs::create_symlink("/tmp", i + "/Screenshot/elsewhere");
             WriteText(i + "/Game Files/shared.dat", "");
             ::chmod((i + "/Game Files/shared.dat").c_str(), 0666);
         },
         true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && std::string(c.why).find("belongs to uid") != std::string::npos) continue;
        ScratchFolder scratch;
        const std::string install = scratch.Sub("game");
        fs::create_directories(install);
        ::chmod(scratch.Path().c_str(), 0755);
        WriteText(install + "/qyx.ini", "[SETTINGS]\nGAME_LANGUAGE = 2\n");
        c.prepare(install);
        const bool hadLogs = fs::exists(install + "/Logs");
        UserSettings s({install, "", ""});
        if (c.alone) {
            EXPECT_EQ(s.GetUserFolder(), install);
            EXPECT_TRUE(s.UserFolderRefusal().empty()) << s.UserFolderRefusal();
            EXPECT_EQ(s.GetGameLanguage(), 2);
            continue;
        }
        EXPECT_EQ(s.GetUserFolder(), "");
        EXPECT_NE(s.UserFolderRefusal().find(c.why), std::string::npos) << s.UserFolderRefusal();
        EXPECT_NE(s.UserFolderRefusal().find("set HOME (or XDG_DATA_HOME) to a folder of this user's own"),
                  std::string::npos)
            << s.UserFolderRefusal();
        EXPECT_EQ(s.GetUserFilePath("accounts.bin"), "");
        EXPECT_EQ(s.GetLogPath("x.txt"), "");
        EXPECT_EQ(s.GetSaveGameFolder(), "");
        EXPECT_EQ(s.GetScreenshotFolder(), "");
        EXPECT_EQ(s.GetGameLanguage(), 1) << "the game folder's qyx.ini is not read";
        EXPECT_FALSE(s.Save());
        EXPECT_EQ(fs::exists(install + "/Logs"), hadLogs) << "nothing is made in the game folder";
        ::chmod(scratch.Path().c_str(), 0700);
    }
}

TEST_F(UserSettingsTest, EveryKeyHasItsDefaultFromAnEmptyFile) {
    WriteQyx("");
    UserSettings s(Env());
    using G = std::function<long long(UserSettings&)>;
    struct Row {
        const char* key;
        G get;
        long long expected;
    } rows[] = {
        {"SETTINGS/GAME_LANGUAGE", [](UserSettings& u) { return u.GetGameLanguage(); }, 1},
        {"SETTINGS/GAME_CONNECT_MUSIC_OFF", [](UserSettings& u) { return u.GetGameConnectMusicOff(); }, 1},
        {"SETTINGS/SKIP_INTRO", [](UserSettings& u) { return u.GetSkipIntro(); }, 0},
        {"SETTINGS/LAST_LOADING_ID", [](UserSettings& u) { return u.GetLoadingBackgroundId(); }, 1},
        {"SETTINGS/LAST_STARTUP_ID", [](UserSettings& u) { return u.GetStartupBackgroundId(); }, 1},
        {"SETTINGS/SHOW_FPS", [](UserSettings& u) { return u.GetShowFps(); }, 0},
        {"SETTINGS/GAME_RESOLUTION", [](UserSettings& u) { return u.GetGameResolution(); }, -1},
        {"screen width", [](UserSettings& u) { return u.GetScreenWidth(); }, 0},
        {"SETTINGS/AFK_STATUS", [](UserSettings& u) { return u.GetAfkStatus(); }, 0},
        {"SETTINGS/GAME_WINDOWED", [](UserSettings& u) { return u.GetGameWindowed(); }, 1},
        {"SETTINGS/GAME_WINDOWED_FS", [](UserSettings& u) { return u.GetGameWindowedFs(); }, 0},
        {"SETTINGS/FIRST_TIME_CONNECTION", [](UserSettings& u) { return u.GetFirstTimeConnection(); }, 1},
        {"SETTINGS/BLOCK_DPI", [](UserSettings& u) { return u.GetBlockDpi(); }, 1},
        {"SETTINGS/DEBUG_LOG", [](UserSettings& u) { return u.GetDebugLog(); }, 0},
        {"LAUNCHER/ACCEPTED_RULES", [](UserSettings& u) { return u.GetAcceptedRules(); }, 0},
        {"LAUNCHER/CHECK_UPDATES", [](UserSettings& u) { return u.GetCheckUpdates(); }, 1},
        {"LAUNCHER/KEEP_EXTRA_FILES", [](UserSettings& u) { return u.GetKeepExtraFiles(); }, 0},
        {"LAUNCHER/NOTIFICATION_AREA", [](UserSettings& u) { return u.GetNotificationArea(); }, 0},
        {"LAUNCHER/PLAY_64BITS", [](UserSettings& u) { return u.GetPlay64Bits(); }, 1},
        {"MACROS/INVENTORY_KEY", [](UserSettings& u) { return u.GetInventoryKey(); }, 73},
        {"MACROS/CHARACTER_KEY", [](UserSettings& u) { return u.GetCharacterKey(); }, 83},
        {"MACROS/CHATTER_KEY", [](UserSettings& u) { return u.GetChatterKey(); }, 76},
        {"MACROS/GROUPPLAY_KEY", [](UserSettings& u) { return u.GetGroupPlayKey(); }, 71},
        {"MACROS/SPELL_KEY", [](UserSettings& u) { return u.GetSpellKey(); }, 80},
        {"MACROS/MACRO_KEY", [](UserSettings& u) { return u.GetMacroKey(); }, 77},
        {"MACROS/TRADE_KEY", [](UserSettings& u) { return u.GetTradeKey(); }, 84},
        {"MACROS/OPTION_KEY", [](UserSettings& u) { return u.GetOptionKey(); }, 79},
        {"MACROS/SETTING_KEY", [](UserSettings& u) { return u.GetSettingKey(); }, 70},
        {"MACROS/GUILD_KEY", [](UserSettings& u) { return u.GetGuildKey(); }, 68},
        {"MACROS/PROFESSION_KEY", [](UserSettings& u) { return u.GetProfessionKey(); }, 74},
        {"MACROS/SHOWWORLDMAP_KEY", [](UserSettings& u) { return u.GetShowWorldMapKey(); }, 87},
        {"MACROS/IDENTIFY_KEY", [](UserSettings& u) { return u.GetIdentifyKey(); }, 78},
    };
    for (const auto& r : rows) EXPECT_EQ(r.get(s), r.expected) << r.key;
    for (int i = 0; i < UserSettings::kHotkeyCount; ++i) EXPECT_TRUE(s.IsHotkeyEnabled(i)) << i;
    for (auto text : {s.GetAccountIp(), s.GetAccountLast(), s.GetAccountServerName(), s.GetLastPlayer(),
                      s.GetFontName(), s.GetAfkMessage(), s.GetPatchUrl()})
        EXPECT_EQ(text, "");
    EXPECT_TRUE(s.GetColors().empty());
    EXPECT_EQ(UserSettings::DefaultColors(),
              (std::vector<uint32_t>{0xCDB511, 0x4B21FF, 0xD8775A, 0x06CADC, 0x25C505, 0xCC0AC7, 0xC0C0C0, 0x0A64E0}));
}

TEST_F(UserSettingsTest, FoldersFromTheProcessEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
    for (auto& v : saved)
        if (const char* e = std::getenv(v.name)) v.value = e;
    setenv("HOME", Home().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    auto env = UserSettings::Environment::FromProcess();
    EXPECT_EQ(env.home, Home());
    EXPECT_EQ(env.dataHome, "");
    setenv("XDG_DATA_HOME", dir.Sub("data").c_str(), 1);
    env = UserSettings::Environment::FromProcess();
    env.installFolder = Install();
    {
        UserSettings s(env);
        EXPECT_EQ(s.GetUserFolder(), dir.Sub("data") + "/Quillmont");
    }
    for (auto& v : saved) {
        if (v.value)
            setenv(v.name, v.value->c_str(), 1);
        else
            unsetenv(v.name);
    }
    // Without an install folder given, the executable's folder is used.
    const std::string exeFolder = UserSettings::ExecutableFolder();
    EXPECT_TRUE(fs::exists(exeFolder + "/test_core"));
    EXPECT_NE(exeFolder.back(), '/');
}

TEST_F(UserSettingsTest, OutOfRangeValuesAreClamped) {
    struct Case {
        const char* line;
        std::function<long long(UserSettings&)> get;
        long long expected;
    } cases[] = {
        {"LAST_LOADING_ID = 0", [](UserSettings& u) { return u.GetLoadingBackgroundId(); }, 1},
        {"LAST_LOADING_ID = 5", [](UserSettings& u) { return u.GetLoadingBackgroundId(); }, 1},
        {"LAST_LOADING_ID = -7", [](UserSettings& u) { return u.GetLoadingBackgroundId(); }, 1},
        {"LAST_LOADING_ID = 4", [](UserSettings& u) { return u.GetLoadingBackgroundId(); }, 4},
        {"LAST_STARTUP_ID = 0", [](UserSettings& u) { return u.GetStartupBackgroundId(); }, 1},
        {"LAST_STARTUP_ID = 3", [](UserSettings& u) { return u.GetStartupBackgroundId(); }, 1},
        {"LAST_STARTUP_ID = 2", [](UserSettings& u) { return u.GetStartupBackgroundId(); }, 2},
        {"GAME_LANGUAGE = 7", [](UserSettings& u) { return u.GetGameLanguage(); }, 0},
        {"GAME_LANGUAGE = 4", [](UserSettings& u) { return u.GetGameLanguage(); }, 4},
        {"GAME_LANGUAGE = -1", [](UserSettings& u) { return u.GetGameLanguage(); }, 1},
        {"GAME_RESOLUTION = 19", [](UserSettings& u) { return u.GetGameResolution(); }, -1},
        {"GAME_RESOLUTION = 13", [](UserSettings& u) { return u.GetScreenWidth() * 10000 + u.GetScreenHeight(); },
         19201080},
    };
    for (const auto& c : cases) {
        WriteQyx(std::string("[SETTINGS]\n") + c.line + "\n");
        UserSettings s(Env());
        EXPECT_EQ(c.get(s), c.expected) << c.line;
    }
    WriteQyx("[MACROS]\nTRADE_KEY = 0\nGUILD_KEY = 300\nSPELL_KEY = x\nMACRO_KEY = 65\n");
    UserSettings s(Env());
    EXPECT_EQ(s.GetTradeKey(), 84);
    EXPECT_EQ(s.GetGuildKey(), 68);
    EXPECT_EQ(s.GetSpellKey(), 80);
    EXPECT_EQ(s.GetMacroKey(), 65);
}

TEST_F(UserSettingsTest, SettersClampAndIgnoreAsStated) {
    UserSettings s(Env());
    s.SetGameLanguage(7);
    EXPECT_EQ(s.GetGameLanguage(), 0);
    s.SetGameResolution(5);
    s.SetGameResolution(19);
    s.SetGameResolution(-1);
    EXPECT_EQ(s.GetGameResolution(), 5);
    s.SetHotkeyEnabled(13, false);
    EXPECT_TRUE(s.IsHotkeyEnabled(13));
    EXPECT_EQ(s.GetHotkey(13), UserSettings::kAttackModeKey);
    EXPECT_FALSE(s.SetAfkMessage("two\nlines"));
    EXPECT_EQ(s.GetAfkMessage(), "");
}

TEST_F(UserSettingsTest, LanguageDependentAnswers) {
    struct Case {
        int language;
        char separator;
        const char* helpCode;
        const char* helpName;
        bool notEnglish, frenchOrGerman;
    } cases[] = {
        {0, ',', "en", "English", false, false}, {1, ' ', "fr", "French", true, true},
        {2, '.', "de", "German", true, true},    {3, '.', "en", "English", true, false},
        {4, '.', "en", "English", true, false},
    };
    UserSettings s(Env());
    for (const auto& c : cases) {
        s.SetGameLanguage(c.language);
        EXPECT_EQ(s.GetThousandsSeparator(), c.separator) << c.language;
        EXPECT_STREQ(s.GetHelpLanguageCode(), c.helpCode);
        EXPECT_STREQ(s.GetHelpLanguageName(), c.helpName);
        EXPECT_EQ(s.IsNotEnglish(), c.notEnglish);
        EXPECT_EQ(s.IsFrenchOrGerman(), c.frenchOrGerman);
    }
    s.SetGameLanguage(2);
    EXPECT_EQ(s.GetHelpImagePath(3), Install() + "/help/help_03_de.bmp");
}

TEST_F(UserSettingsTest, ValuesSurviveSaveAndReload) {
    {
        UserSettings s(Env());
        s.SetAccountIp("play.example:11677");
        s.SetAccountLast("  spaced account");
        s.SetLastPlayer("Aldo");
        s.SetAfkMessage("brb; #1 priority");
        s.SetAfkStatus(true);
        s.SetGameLanguage(3);
        s.SetGameResolution(13);
        s.SetColors({0x112233, 0xFFFFFF, 0});
        s.SetHotkey(6, 'Y');
        s.SetHotkeyEnabled(9, false);
        s.SetPlay64Bits(false);
        // Saved by the destructor.
    }
    UserSettings s(Env());
    EXPECT_EQ(s.GetAccountIp(), "play.example:11677");
    EXPECT_EQ(s.GetAccountLast(), "  spaced account");
    EXPECT_EQ(s.GetLastPlayer(), "Aldo");
    EXPECT_EQ(s.GetAfkMessage(), "brb; #1 priority");
    EXPECT_TRUE(s.GetAfkStatus());
    EXPECT_EQ(s.GetGameLanguage(), 3);
    EXPECT_EQ(s.GetScreenWidth(), 1920);
    EXPECT_EQ(s.GetColors(), (std::vector<uint32_t>{0x112233, 0xFFFFFF, 0}));
    EXPECT_EQ(s.GetTradeKey(), 'Y');
    EXPECT_FALSE(s.GetGuildEnable());
    EXPECT_FALSE(s.GetPlay64Bits());
    s.ResetHotkeys();
    EXPECT_EQ(s.GetTradeKey(), 'T');
    EXPECT_TRUE(s.GetGuildEnable());
}

TEST_F(UserSettingsTest, ColorsInFileOrderSkipGarbage) {
    WriteQyx("[COLORS]\nCOLOR_02 = 0x0000FF\nCOLOR_00 = 0x112233\nCOLOR_01 = green\nCOLOR_03 = 255\nCOLOR_04 = -5\n");
    UserSettings s(Env());
    EXPECT_EQ(s.GetColors(), (std::vector<uint32_t>{0x112233, 0x0000FF, 255}));
}

TEST_F(UserSettingsTest, PathBuilders) {
    UserSettings s(Env());
    const std::string i = Install();
    const std::string u = UserFolder();
    EXPECT_EQ(s.GetInstallFolder(), i);
    EXPECT_EQ(s.GetUserFilePath(""), u);
    EXPECT_EQ(s.GetUserFilePath("gui.ini"), u + "/gui.ini");
    EXPECT_EQ(s.GetInstallFilePath("x.dat"), i + "/x.dat");
    EXPECT_EQ(s.GetLogPath(""), u + "/Logs");
    EXPECT_EQ(s.GetLogPath("chat.txt"), u + "/Logs/chat.txt");
    EXPECT_EQ(s.GetSaveGameFolder(), u + "/SaveGame");
    EXPECT_EQ(s.GetScreenshotFolder(), u + "/Screenshot");
    EXPECT_EQ(s.GetSoundFxPath(), i + "/Sounds/Fx");
    EXPECT_EQ(s.GetSoundFxPath("hit.wav"), i + "/Sounds/Fx/hit.wav");
    EXPECT_EQ(s.GetMusicPath("a.mp3"), i + "/Sounds/Music/a.mp3");
    EXPECT_EQ(s.GetServerFilePath("pal.bin", ""), i + "/Game Files/pal.bin");
    EXPECT_EQ(s.GetServerFilePath("pal.bin", "Aurora"), i + "/Server Files/Aurora/pal.bin");
    EXPECT_EQ(s.GetTranslationsPath(), i + "/Game Files/translations.json");
    const std::pair<std::string, std::string> named[] = {
        {s.GetCliItmPdPath("A"), "CliItmPD.bin"},
        {s.GetTmiMapPath("A"), "TMI_Map.dat"},
        {s.GetUseItemBdiPath("A"), "UseItemBDI.dat"},
        {s.GetUseItemBddPath("A"), "UseItemBDD.dat"},
        {s.GetServerFilePath("gmtdr.bin", "A"), "gmtdr.bin"},
        {s.GetServerFilePath("UseMapBDI.dat", "A"), "UseMapBDI.dat"},
        {s.GetServerFilePath("UseMapBDD.dat", "A"), "UseMapBDD.dat"},
    };
    for (const auto& [path, file] : named) EXPECT_EQ(path, i + "/Server Files/A/" + file);
    EXPECT_EQ(s.GetServerFilePath("gmtdr.bin", ""), i + "/Game Files/gmtdr.bin");
}

TEST_F(UserSettingsTest, ServerFolderLookupOrder) {
    WriteServerFolders(
        "[SERVERS]\n"
        "10.0.0.5:11677 = by_host_port\n"
        "10.0.0.6 = by_host\n"
        "Aurora = by_name\n"
        "borealis = bor_folder\n");
    fs::create_directories(Install() + "/Server Files/test_Vega");
    UserSettings s(Env());
    struct Case {
        const char* accountIp;
        const char* server;
        const char* expected;
    } cases[] = {
        {"10.0.0.5:11677", "Aurora", "by_host_port"}, {"10.0.0.6:11677", "Aurora", "by_host"},
        {"10.0.0.7:11677", "Aurora", "by_name"},      {"", "Aurora", "by_name"},
        {"10.0.0.7:11677", "Nova", "Nova"},           {"10.0.0.7:11677", "[t] Vega", "test_Vega"},
        {"10.0.0.7:11677", "[t] Rigel", "[t] Rigel"},  // no test folder: the name itself
    };
    for (const auto& c : cases) {
        s.SetAccountIp(c.accountIp);
        EXPECT_EQ(s.FindServerFolder(c.server), c.expected) << c.accountIp << " / " << c.server;
    }
    s.SetAccountIp("");
    EXPECT_EQ(s.GetServerFolder("[t]  Borealis "), "bor_folder");
    EXPECT_EQ(s.GetServerFolder("[t] Rigel"), "rigel");
    EXPECT_EQ(s.GetServerFolder("Aurora"), "by_name");
    // A marked name without a test folder is used as it is.
    EXPECT_EQ(s.GetServerFilePath("x", "[t] Rigel"), Install() + "/Server Files/[t] Rigel/x");
}

TEST_F(UserSettingsTest, UnsafeServerNamesGiveNoPath) {
    WriteServerFolders("[SERVERS]\nEvil = ../../etc\n");
    UserSettings s(Env());
    LogCapture log;
    for (const char* name : {"../x", "..", "a/b", "a\\b", "Evil", "tab\tname"})
        EXPECT_EQ(s.GetServerFilePath("pal.bin", name), "") << name;
    EXPECT_TRUE(log.Contains("Server folder refused"));
}

// A server folder name read from server-folders.ini (which another local user may write) that
// holds a carriage return or another control character is logged escaped, on its own line.
TEST_F(UserSettingsTest, AServerFolderNameWithControlCharactersIsLoggedEscaped) {
    WriteServerFolders("[SERVERS]\nEvil = ../x\r2023-01-01 00:00:00 - Log - forged\x1b[2J\n");
    UserSettings s(Env());
    LogCapture log;
    EXPECT_EQ(s.GetServerFilePath("pal.bin", "Evil"), "");
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Server folder refused: ../x\\x0d2023-01-01 00:00:00 - Log - forged\\x1b[2J"),
              std::string::npos)
        << lines[0];
}

// A copy of "[t] Vega" in the install folder arguments[0] (home arguments[1]) cut off at its first
// file, as one whose process died there would be (it tells the test "cut off" and ends), after it
// put in its scratch folder what arguments[2] names: "deep" (a file and a link to the install
// folder 200 levels down) or "wide" (50 folders of a file each), the odd things a leftover may hold.
std::string CutOffCopy(const std::vector<std::string>& arguments) {
    const std::string install = arguments.at(0), scratch = install + "/Server Files/test_Vega.partial";
    const std::string plant = arguments.at(2);
    const UserSettings s({install, "", arguments.at(1)});
    TestFolderCopyHooks hooks;
    hooks.progress = [&](int64_t, int64_t, int64_t, int64_t) {
        if (plant == "deep") {
            std::string deep = scratch;
            for (int level = 0; level < 200; ++level) deep += "/d";
            WriteText(deep + "/left.dat", "half");
            fs::create_directory_symlink(install, deep + "/link");
        } else {
            for (int i = 0; i < 50; ++i) WriteText(scratch + "/" + std::to_string(i) + "/left.dat", "half");
        }
        test_users::Tell("cut off");
        std::_Exit(0);
    };
    s.PrepareTestServerFolder("[t] Vega", hooks);
    return "not cut off";
}
const bool kCutOffCopyRegistered = test_users::RegisterWork("cut-off copy", CutOffCopy);

// The other user's works: a copy of the test folder of arguments[2] in the install folder
// arguments[0] (home arguments[1]), "failed" or "copied"; what it holds of the lock file
// arguments[0] ("opened", "flock", "read-lock" for each that worked, kept until the test lets go);
// the regular folder "main" of the server files folder arguments[0] renamed to the copy's scratch
// name and a folder of the neighbour's put in its place ("swapped").
std::string CopyATestFolder(const std::vector<std::string>& arguments) {
    const UserSettings s({arguments.at(0), "", arguments.at(1)});
    TestFolderCopyHooks hooks;
    hooks.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    return s.PrepareTestServerFolder(arguments.at(2), hooks) == TestFolderResult::kFailed ? "failed" : "copied";
}
const bool kCopyATestFolderRegistered = test_users::RegisterWork("copy a test folder", CopyATestFolder);
std::string HoldTheFoldersLock(const std::vector<std::string>& arguments) {
    std::string got;
    const int fd = ::open(arguments.at(0).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // kept until the end
    if (fd >= 0) {
        got += "opened ";
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) got += "flock ";
        struct flock range {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) got += "read-lock ";
    }
    return got;
}
const bool kHoldTheFoldersLockRegistered = test_users::RegisterWork("hold the folder's lock", HoldTheFoldersLock);
std::string SwapTheRegularFolder(const std::vector<std::string>& arguments) {
    const std::string files = arguments.at(0);
    if (::rename((files + "/main").c_str(), (files + "/test_main.partial").c_str()) != 0) return "not renamed";
    if (::mkdir((files + "/main").c_str(), 0755) != 0) return "no dummy";
    return "swapped";
}
const bool kSwapTheRegularFolderRegistered = test_users::RegisterWork("swap the regular folder", SwapTheRegularFolder);

TEST_F(UserSettingsTest, PrepareTestServerFolder) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/a.dat", "A");
    WriteText(files + "/vega/b.dat", "BB");
    fs::create_directories(files + "/vega/sub");
    UserSettings s(Env());
    EXPECT_EQ(s.PrepareTestServerFolder("Vega"), TestFolderResult::kReady);  // not marked
    EXPECT_FALSE(fs::exists(files + "/test_Vega"));
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    EXPECT_EQ(ReadText(files + "/test_Vega/a.dat"), "A");
    EXPECT_EQ(ReadText(files + "/test_Vega/b.dat"), "BB");
    EXPECT_FALSE(fs::exists(files + "/test_Vega/sub"));
    WriteText(files + "/vega/a.dat", "changed");
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);  // exists: untouched
    EXPECT_EQ(ReadText(files + "/test_Vega/a.dat"), "A");
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Missing"), TestFolderResult::kReady);  // no regular folder
    EXPECT_FALSE(fs::exists(files + "/test_Missing"));
    EXPECT_EQ(s.PrepareTestServerFolder("[t] ../up"), TestFolderResult::kFailed);
}

// Another local user who may write in "Server Files" keeps swapping the scratch folder for a link
// to a folder of the player's (and back), and a source file for a link to the player's secret,
// while the copy runs: nothing is ever written outside, no secret is read into the test folder, and
// a test folder that was made holds exactly the regular folder's files.
TEST_F(UserSettingsTest, TheTestFolderCopyFollowsNoLinkSwappedInWhileItRuns) {
    const std::string files = Install() + "/Server Files";
    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        WriteText(files + "/vega/" + name, std::string(2048, 'v'));
        names.insert(name);
    }
    const std::string outside = dir.Sub("player-home");
    WriteText(outside + "/secret", "the player's secret");
    const std::string scratch = files + "/test_Vega.partial";
    const std::string stash = files + "/stash";
    const std::string source = files + "/vega/f150.dat";
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop.load()) {
            if (::rename(scratch.c_str(), stash.c_str()) == 0) {
                ::symlink(outside.c_str(), scratch.c_str());
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ::unlink(scratch.c_str());
                ::rename(stash.c_str(), scratch.c_str());
            }
            if (::rename(source.c_str(), (source + ".real").c_str()) == 0) {
                ::symlink((outside + "/secret").c_str(), source.c_str());
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                ::unlink(source.c_str());
                ::rename((source + ".real").c_str(), source.c_str());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    UserSettings s(Env());
    for (int round = 0; round < 20; ++round) {
        std::error_code ec;
        fs::remove_all(files + "/test_Vega", ec);
        s.PrepareTestServerFolder("[t] Vega");  // may fail while the swapping goes on
        if (fs::is_directory(files + "/test_Vega", ec) && !fs::is_symlink(files + "/test_Vega", ec)) {
            for (const auto& entry : fs::directory_iterator(files + "/test_Vega"))
                EXPECT_NE(ReadText(entry.path().string()), "the player's secret") << entry.path();
        }
    }
    stop = true;
    swapper.join();
    std::set<std::string> outsideNow;
    for (const auto& entry : fs::directory_iterator(outside)) outsideNow.insert(entry.path().filename().string());
    EXPECT_EQ(outsideNow, std::set<std::string>{"secret"}) << "written outside through the swapped link";

    // Without the other user, the copy is whole.
    std::error_code ec;
    fs::remove_all(files + "/test_Vega", ec);
    fs::remove_all(scratch, ec);
    ASSERT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    EXPECT_FALSE(fs::is_symlink(files + "/test_Vega"));
    std::set<std::string> copied;
    for (const auto& entry : fs::directory_iterator(files + "/test_Vega"))
        copied.insert(entry.path().filename().string());
    EXPECT_EQ(copied, names);
    EXPECT_FALSE(fs::exists(scratch));
}

// A sparse regular file (1 GiB long, a few bytes written) is copied with its holes: the copy reads
// the same and takes about as little of the disk as its source.
TEST_F(UserSettingsTest, TheTestFolderCopyKeepsHoles) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/small.dat", "plain");
    const std::string sparse = files + "/vega/sparse.bin";
    constexpr off_t kSize = off_t{1} << 30;
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, kSize), 0);
        ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
        ASSERT_EQ(::pwrite(fd, "middle", 6, kSize / 2 + 3), 6);
        ASSERT_EQ(::pwrite(fd, "tail", 4, kSize - 4), 4);
        ::close(fd);
    }
    struct stat source {};
    ASSERT_EQ(::stat(sparse.c_str(), &source), 0);
    ASSERT_LT(source.st_blocks * 512, off_t{1} << 20) << "this file system keeps no holes";

    UserSettings s(Env());
    ASSERT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    const std::string copy = files + "/test_Vega/sparse.bin";
    struct stat made {};
    ASSERT_EQ(::stat(copy.c_str(), &made), 0);
    EXPECT_EQ(made.st_size, kSize);
    EXPECT_LE(made.st_blocks, source.st_blocks + 64) << "the holes were written out";
    const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    EXPECT_EQ(::pread(fd, bytes, 4, 0), 4);
    EXPECT_EQ(std::string(bytes, 4), "head");
    EXPECT_EQ(::pread(fd, bytes, 8, kSize / 2 + 2), 8);
    EXPECT_EQ(std::string(bytes, 8), std::string("\0middle\0", 8));
    EXPECT_EQ(::pread(fd, bytes, 4, kSize - 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "tail");
    EXPECT_EQ(::pread(fd, bytes, 4, 4096), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
    ::close(fd);
    EXPECT_EQ(ReadText(files + "/test_Vega/small.dat"), "plain");
}

// The copy asks for the disk's free space before it makes anything and counts what the files take
// on the disk (a sparse file's blocks, not its length): a copy that would not fit is refused with
// nothing left behind, a sparse one that fits goes ahead. The free space asked is that of the
// "Server Files" folder the copy writes into.
TEST_F(UserSettingsTest, TheTestFolderCopyStopsWhenItWouldExceedTheFreeSpace) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/dense.dat", std::string(256 * 1024, 'd'));
    {
        const int fd = ::open((files + "/vega/sparse.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ASSERT_EQ(::pwrite(fd, "x", 1, 12345), 1);
        ::close(fd);
    }
    struct stat dense {
    }, sparse{}, folder{};
    ASSERT_EQ(::stat((files + "/vega/dense.dat").c_str(), &dense), 0);
    ASSERT_EQ(::stat((files + "/vega/sparse.bin").c_str(), &sparse), 0);
    ASSERT_EQ(::stat(files.c_str(), &folder), 0);
    const uint64_t needed = uint64_t(dense.st_blocks + sparse.st_blocks) * 512u;
    struct Case {
        const char* name;
        uint64_t free;
        bool told;
        TestFolderResult expected;
    };
    const Case cases[] = {
        {"one byte short", needed - 1, true, TestFolderResult::kNoSpace},
        {"nothing free", 0, true, TestFolderResult::kNoSpace},
        {"exactly enough (far below the files' lengths)", needed, true, TestFolderResult::kReady},
        {"the free space cannot be told", 0, false, TestFolderResult::kReady},
    };
    UserSettings s(Env());
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(files + "/test_Vega", ec);
        bool askedServerFiles = false;
        TestFolderCopyHooks hooks;
        hooks.freeBytes = [&](int fd, uint64_t& bytes) {
            struct stat st {};
            askedServerFiles = ::fstat(fd, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
            bytes = c.free;
            return c.told;
        };
        EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", hooks), c.expected) << c.name;
        EXPECT_TRUE(askedServerFiles) << c.name;
        EXPECT_EQ(fs::exists(files + "/test_Vega"), c.expected == TestFolderResult::kReady) << c.name;
        EXPECT_FALSE(fs::exists(files + "/test_Vega.partial")) << c.name;
    }
}

// Two clients of one player copy the same test folder at once: the game folder's update lock lets
// one copy at a time, and the second finds the folder made. Every round ends with every file there,
// and each copy says so.
TEST_F(UserSettingsTest, TwoCopiesAtOnceLeaveTheTestFolderWhole) {
    const std::string files = Install() + "/Server Files";
    std::set<std::string> names;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        WriteText(files + "/vega/" + name, std::string(4096, 'v'));
        names.insert(name);
    }
    const UserSettings first(Env()), second(Env());
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        std::error_code ec;
        fs::remove_all(files + "/test_Vega", ec);
        TestFolderResult results[2] = {TestFolderResult::kFailed, TestFolderResult::kFailed};
        std::thread other([&] { results[1] = second.PrepareTestServerFolder("[t] Vega"); });
        results[0] = first.PrepareTestServerFolder("[t] Vega");
        other.join();
        EXPECT_EQ(results[0], TestFolderResult::kReady);
        EXPECT_EQ(results[1], TestFolderResult::kReady);
        std::set<std::string> copied;
        for (const auto& entry : fs::directory_iterator(files + "/test_Vega"))
            copied.insert(entry.path().filename().string());
        ASSERT_EQ(copied, names);
    }
}

// A test folder left partial (by an older copy that another one raced) is told from a complete
// one: the next copy brings the files it lacks, and leaves those it holds as they are.
TEST_F(UserSettingsTest, APartialTestFolderIsFilled) {
    const std::string files = Install() + "/Server Files";
    for (const char* name : {"a.dat", "b.dat", "c.dat"}) WriteText(files + "/vega/" + name, name);
    WriteText(files + "/test_Vega/a.dat", "the test server's own");
    WriteText(files + "/test_Vega/b.dat.partial", "left by a cut-off copy");
    UserSettings s(Env());
    EXPECT_TRUE(s.NeedsTestServerFolder("[t] Vega"));
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    EXPECT_EQ(ReadText(files + "/test_Vega/a.dat"), "the test server's own");
    EXPECT_EQ(ReadText(files + "/test_Vega/b.dat"), "b.dat");
    EXPECT_EQ(ReadText(files + "/test_Vega/c.dat"), "c.dat");
    EXPECT_FALSE(fs::exists(files + "/test_Vega/b.dat.partial"));
    EXPECT_FALSE(s.NeedsTestServerFolder("[t] Vega"));
}

// The regular folder of a test server is found whatever its letter case on disk, as every other
// game-folder lookup finds its names; a missing one is said in the debug log.
TEST_F(UserSettingsTest, TheRegularFolderOfATestServerIsFoundWhateverItsCase) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/Main/map.dat", "M");
    UserSettings s(Env());
    EXPECT_EQ(s.GetServerFolder("[t] Main"), "Main");
    EXPECT_TRUE(s.NeedsTestServerFolder("[t] Main"));
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Main"), TestFolderResult::kReady);
    EXPECT_EQ(ReadText(files + "/test_Main/map.dat"), "M");
    EXPECT_EQ(s.FindServerFolder("[t] Main"), "test_Main");
    LogCapture log;
    EXPECT_EQ(s.GetServerFolder("[t] Nowhere"), "nowhere");
    EXPECT_TRUE(log.Contains("No regular server folder for [t] Nowhere: Server Files/nowhere is missing"));
}

// The lookup in another letter case runs on the window thread at Connect: a "Server Files" that
// someone filled with names (here a thousand more than it reads) is read no further than its bound.
TEST_F(UserSettingsTest, TheRegularFolderLookupReadsServerFilesOnlyUpToItsBound) {
    const std::string files = Install() + "/Server Files";
    fs::create_directories(files);
    const int at = ::open(files.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    for (size_t i = 0; i < kMostServerFilesEntriesRead + 1000; ++i) {
        const int fd = ::openat(at, ("planted" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ::close(at);
    UserSettings s(Env());
    LogCapture log;
    EXPECT_EQ(s.GetServerFolder("[t] Main"), "main");
    EXPECT_TRUE(log.Contains("No regular server folder for [t] Main among the first 4096 entries of Server Files"));
}

// Whatever stands at the scratch name when the copy ends (here a link put there in place of the
// filled folder) is never left at the test folder's name: the copy fails and nothing outside changes.
TEST_F(UserSettingsTest, TheTestFolderIsWhatTheCopyFilled) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/a.dat", "A");
    const std::string outside = dir.Sub("elsewhere");
    fs::create_directories(outside);
    UserSettings s(Env());
    TestFolderCopyHooks hooks;
    bool swapped = false;
    hooks.progress = [&](int64_t, int64_t, int64_t done, int64_t total) {
        if (swapped || done < total) return;
        swapped = true;
        fs::rename(files + "/test_Vega.partial", files + "/stash");
        fs::create_directory_symlink(outside, files + "/test_Vega.partial");
    };
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", hooks), TestFolderResult::kFailed);
    EXPECT_TRUE(swapped);
    EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega")));
    EXPECT_TRUE(fs::is_empty(outside));
}

// A scratch folder left by a cut-off copy goes whatever its depth (here 200 levels, a link and a
// file at the bottom), level by level: it no longer fails every later copy.
TEST_F(UserSettingsTest, ADeepLeftoverScratchFolderGoes) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/a.dat", "A");
    UserSettings s(Env());
    test_users::OtherUser copier;  // this user, in a process of its own
    ASSERT_TRUE(copier.Start(::geteuid(), "cut-off copy", {Install(), Home(), "deep"}));
    ASSERT_EQ(copier.Heard(), "cut off") << copier.Answer();
    copier.Finish();
    ASSERT_TRUE(fs::is_directory(files + "/test_Vega.partial"));
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    EXPECT_EQ(ReadText(files + "/test_Vega/a.dat"), "A");
    EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega.partial")));
    EXPECT_TRUE(fs::exists(files + "/vega/a.dat"));
}

// A leftover scratch folder that cannot go before the copy's deadline fails the copy cleanly, with
// nothing made; the next copy with time left removes it and copies.
TEST_F(UserSettingsTest, ALeftoverScratchFolderIsRemovedWithinTheCopysDeadline) {
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/a.dat", "A");
    UserSettings s(Env());
    test_users::OtherUser copier;  // this user, in a process of its own
    ASSERT_TRUE(copier.Start(::geteuid(), "cut-off copy", {Install(), Home(), "wide"}));
    ASSERT_EQ(copier.Heard(), "cut off") << copier.Answer();
    copier.Finish();
    TestFolderCopyHooks late;
    late.deadline = std::chrono::steady_clock::now();
    {
        LogCapture log;
        EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", late), TestFolderResult::kFailed);
        EXPECT_TRUE(log.Contains("Cannot remove the leftover test_Vega.partial in time"));
    }
    EXPECT_FALSE(fs::exists(files + "/test_Vega"));
    TestFolderCopyHooks inTime;
    inTime.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", inTime), TestFolderResult::kReady);
    EXPECT_EQ(ReadText(files + "/test_Vega/a.dat"), "A");
    EXPECT_FALSE(fs::exists(files + "/test_Vega.partial"));
}

// A copy that meets its deadline stops there, whatever the regular folder holds (here very many
// empty files): it gives up partway through and says so, and its clean-up does not run past the
// deadline either: the scratch folder stays, marked, and the next copy with time left removes it
// and fills the test folder. A test folder it was filling keeps what it held. The copy is held at
// its first file until the deadline has passed, so no timing decides the outcome.
TEST_F(UserSettingsTest, TheTestFolderCopyStopsAtItsDeadline) {
    const std::string files = Install() + "/Server Files";
    constexpr int kFiles = 5000;
    fs::create_directories(files + "/vega");
    for (int i = 0; i < kFiles; ++i) {
        const int fd =
            ::open((files + "/vega/f" + std::to_string(i) + ".dat").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        bool partialTestFolder;  // the copy fills the files an existing test folder lacks
    };
    const Case cases[] = {{"a new test folder", false}, {"filling a partial test folder", true}};
    UserSettings s(Env());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(files + "/test_Vega", ec);
        if (c.partialTestFolder) WriteText(files + "/test_Vega/f0.dat", "");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        int64_t copiedFiles = 0;
        TestFolderCopyHooks hooks;
        hooks.deadline = deadline;
        hooks.progress = [&](int64_t, int64_t, int64_t, int64_t) {
            if (++copiedFiles == 1) std::this_thread::sleep_until(deadline + std::chrono::milliseconds(10));
        };
        LogCapture log;
        EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", hooks), TestFolderResult::kFailed);
        EXPECT_LT(copiedFiles, kFiles / 2) << "the copy went on past its deadline";
        EXPECT_TRUE(log.Contains("Stopped filling the test server folder")) << "the stop is not said";
        EXPECT_EQ(fs::exists(fs::symlink_status(files + "/test_Vega.partial")), !c.partialTestFolder)
            << "the clean-up went on past the deadline";
        EXPECT_EQ(fs::exists(files + "/test_Vega"), c.partialTestFolder);
        TestFolderCopyHooks inTime;
        inTime.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega", inTime), TestFolderResult::kReady);
        EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega.partial")));
        EXPECT_TRUE(fs::exists(files + "/test_Vega/f" + std::to_string(kFiles - 1) + ".dat"));
    }
}

// A regular folder that someone filled with far more files than a server's data (here 9 MiB of
// names, 255 bytes each) is refused as a whole instead of listed into memory: nothing is copied,
// the debug log says why, and no scratch folder is left.
TEST_F(UserSettingsTest, TheTestFolderCopyRefusesAFolderOfMoreNamesThanItTakes) {
    const std::string files = Install() + "/Server Files";
    fs::create_directories(files + "/vega");
    const int vega = ::open((files + "/vega").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(vega, 0);
    const size_t count = (size_t{9} << 20) / 255;
    for (size_t i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.resize(255, 'x');
        const int fd = ::openat(vega, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ::close(vega);
    UserSettings s(Env());
    LogCapture log;
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kFailed);
    EXPECT_TRUE(log.Contains("holds more files than a test copy takes")) << "the refusal is not said";
    EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega.partial")));
}

// The test folder copy of a shared game folder, with a second OS user. The copy of a user who
// cannot open the game folder's lock for writing (a third user's file, mode 0600) makes nothing,
// though that user could write the folder; a user who may only read the folder holds nothing that
// keeps the owner's copy waiting.
TEST_F(UserSettingsTest, TheTestFolderCopyWritesOnlyUnderTheGameFoldersLock) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/vega/a.dat", "A");
    WriteText(files + "/orion/o.dat", "O");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    for (const std::string& folder : {Install(), files, files + "/vega"})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
    const std::string lockPath = GameFolderLockPath(Install());
    WriteText(lockPath, "");
    ASSERT_EQ(::chown(lockPath.c_str(), test_users::kThird, test_users::kThird), 0);
    ASSERT_EQ(::chmod(lockPath.c_str(), 0600), 0);
    const UserSettings s(Env());
    {
        test_users::OtherUser neighbour;
        const std::string answer =
            neighbour.Run(test_users::kNeighbour, "copy a test folder", {Install(), Home(), "[t] Vega"});
        EXPECT_EQ(answer, "failed");
        EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(files + "/test_Vega.partial")));
    }

    // The folder the owner's alone to write, the neighbour only reading it: the owner's copy makes
    // the lock file (closed to readers), and the neighbour can hold nothing against the next copy.
    ASSERT_EQ(::unlink(lockPath.c_str()), 0);
    for (const std::string& folder : {Install(), files}) ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Vega"), TestFolderResult::kReady);
    test_users::OtherUser reader;
    const std::string held = reader.Run(test_users::kNeighbour, "hold the folder's lock", {lockPath});
    EXPECT_EQ(held, "");
    TestFolderCopyHooks hooks;
    hooks.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    EXPECT_EQ(s.PrepareTestServerFolder("[t] Orion", hooks), TestFolderResult::kReady);
    reader.Finish();
    EXPECT_EQ(ReadText(files + "/test_Orion/o.dat"), "O");
}

// A neighbour who may write "Server Files" (no sticky bit) renames the player's regular folder to
// the copy's scratch name and puts a folder of their own in its place: the player's next copy does
// not take the renamed folder for one it left, removes none of it, and fails saying why.
TEST_F(UserSettingsTest, TheCopyRemovesOnlyAScratchFolderThisUserMade) {
    if (!test_users::CanSwitchUser()) GTEST_SKIP() << "a second OS user needs a test running as root";
    const std::string files = Install() + "/Server Files";
    WriteText(files + "/main/maps/own.dat", "the player's map");
    WriteText(files + "/main/a.dat", "A");
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Install().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(files.c_str(), 0777), 0);
    test_users::OtherUser neighbour;
    const std::string answer = neighbour.Run(test_users::kNeighbour, "swap the regular folder", {files});
    ASSERT_EQ(answer, "swapped");
    neighbour.Finish();

    const UserSettings s(Env());
    LogCapture log;
    EXPECT_EQ(s.PrepareTestServerFolder("[t] main"), TestFolderResult::kFailed);
    EXPECT_EQ(ReadText(files + "/test_main.partial/maps/own.dat"), "the player's map");
    EXPECT_EQ(ReadText(files + "/test_main.partial/a.dat"), "A");
    EXPECT_TRUE(log.Contains("test_main.partial is not a copy this user left")) << "the refusal is not said";
    EXPECT_FALSE(fs::exists(files + "/test_main"));
}

TEST_F(UserSettingsTest, CurrentServerName) {
    UserSettings s(Env());
    s.SetAccountServerName("Old");
    s.SetServerName("");
    EXPECT_EQ(s.GetServerName(), "");
    EXPECT_EQ(s.GetAccountServerName(), "Old");
    s.SetServerName("Aurora");
    EXPECT_EQ(s.GetServerName(), "Aurora");
    EXPECT_EQ(s.GetAccountServerName(), "Aurora");
}

TEST_F(UserSettingsTest, UnreadableFileGivesDefaults) {
    WriteQyx("\x01\x02 garbage [[[ = ;;;\n[SETTINGS\nSHOW_FPS\n");
    fs::permissions(UserFolder() + "/qyx.ini", fs::perms::none);
    UserSettings s(Env());
    EXPECT_FALSE(s.GetShowFps());
    EXPECT_EQ(s.GetGameLanguage(), 1);
}

}  // namespace
