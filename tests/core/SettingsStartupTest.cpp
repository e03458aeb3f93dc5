// A first start with an empty home: the user folder tree appears, qyx.ini and a character's
// options.ini are written and read back, and texts come from the game's translations.json.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CharacterOptions.h"
#include "core/IniStore.h"
#include "core/LocalizedTextTable.h"
#include "core/PathSafety.h"
#include "core/UserSettings.h"
#include "tests/core/SettingsFixtures.h"

namespace fs = std::filesystem;

TEST(SettingsStartup, FirstStartWithAnEmptyHome) {
    ScratchFolder dir;
    const std::string install = dir.Sub("install");
    const std::string home = dir.Sub("home");
    fs::create_directories(home);
    WriteText(install + "/Game Files/translations.json",
              R"({"en": {"9": "Loading", "504": "Sound"}, "de": {"9": "Laden"}})");
    const UserSettings::Environment env{install, "", home};
    const std::string user = home + "/.local/share/Quillmont";
    {
        UserSettings settings(env);
        for (const char* sub : {"", "/Logs", "/SaveGame", "/Screenshot"})
            EXPECT_TRUE(fs::is_directory(user + sub)) << sub;
        EXPECT_FALSE(fs::exists(user + "/qyx.ini"));

        LocalizedTextTable texts(settings.GetTranslationsPath(), [&] { return settings.GetGameLanguage(); });
        ASSERT_TRUE(texts.Load());
        EXPECT_EQ(texts.Text(9), "Loading");  // default language French, no French texts: English
        settings.SetGameLanguage(2);
        texts.Load();
        EXPECT_EQ(texts.Text(9), "Laden");
        EXPECT_EQ(texts.Text(504), "Sound");

        const std::string character = JoinSafe(settings.GetSaveGameFolder(), "Aldo");
        ASSERT_FALSE(character.empty());
        fs::create_directories(character);
        CharacterOptions options([](int) {});
        EXPECT_FALSE(options.Load(character + "/options.ini"));
        options.SetBrightness(8);
        ASSERT_TRUE(options.Save(character + "/options.ini"));
        settings.SetLastPlayer("Aldo");
        ASSERT_TRUE(settings.Save());
    }
    EXPECT_NE(ReadText(user + "/qyx.ini").find("LAST_PLAYER = Aldo"), std::string::npos);
    UserSettings settings(env);
    EXPECT_EQ(settings.GetGameLanguage(), 2);
    EXPECT_EQ(settings.GetLastPlayer(), "Aldo");
    CharacterOptions options([](int) {});
    EXPECT_TRUE(options.Load(user + "/SaveGame/Aldo/options.ini"));
    EXPECT_EQ(options.GetBrightness(), 8);
    EXPECT_TRUE(options.GetChatWindow());
}
