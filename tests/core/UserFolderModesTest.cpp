// The folders the program makes for the player's files: written by no one else, whatever the
// creation mask, so that a game folder taken as a home-less player's own is taken again at the
// next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/SaveGame.h"
#include "core/Screenshot.h"
#include "core/UserSettings.h"
#include "tests/core/SettingsFixtures.h"

namespace {

namespace fs = std::filesystem;

// The creation mask for the life of the object, then the one before.
class CreationMask {
public:
    explicit CreationMask(mode_t mask) : before_(::umask(mask)) {}
    ~CreationMask() { ::umask(before_); }
    CreationMask(const CreationMask&) = delete;
    CreationMask& operator=(const CreationMask&) = delete;

private:
    const mode_t before_;
};

// "0755" and the like; "none" when nothing is there.
std::string ModeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "none";
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return text;
}

// A home-less player's first run makes the user folders in the game folder, a character's save
// folder and the screenshot folder; the second start takes the game folder as this user's alone
// again. A mask that lets the group write (002, 000) gives no folder a group or others may write;
// a stricter mask (077) is kept.
TEST(UserFolderModes, WhatTheFirstRunMakesIsTakenAtTheNextStartWhateverTheMask) {
    struct Case {
        mode_t mask;
        const char* folderMode;
    };
    const Case cases[] = {{0002, "0755"}, {0000, "0755"}, {0022, "0755"}, {0077, "0700"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        ScratchFolder scratch;
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const std::string game = scratch.Sub("game");
        ASSERT_EQ(::mkdir(game.c_str(), 0755), 0);
        std::string saveFolder, shotFolder, logs;
        {
            CreationMask mask(c.mask);
            UserSettings first({game, "", ""});
            ASSERT_EQ(first.UserFolderRefusal(), "");
            ASSERT_EQ(first.GetUserFolder(), game);
            SaveGame save;
            saveFolder = SaveGame::BuildCharacterFolder(first.GetSaveGameFolder(), "main", "Aldo");
            save.Load({saveFolder, "Al", "Aldo"});
            EXPECT_TRUE(save.Save());
            shotFolder = first.GetScreenshotFolder();
            fs::remove(shotFolder);  // the shot makes its folder again
            const uint16_t pixel = 0xFFFF;
            EXPECT_NE(TakeScreenshot({}, kScreenshotPng, 100.0f, {&pixel, 1, 1, 2}, shotFolder, 0), "");
            logs = first.GetLogPath("");
        }
        for (const std::string& folder : {logs, game + "/SaveGame", game + "/SaveGame/main", saveFolder, shotFolder})
            EXPECT_EQ(ModeOf(folder), c.folderMode) << folder;
        UserSettings second({game, "", ""});
        EXPECT_EQ(second.UserFolderRefusal(), "");
        EXPECT_EQ(second.GetUserFolder(), game);
    }
}

}  // namespace
