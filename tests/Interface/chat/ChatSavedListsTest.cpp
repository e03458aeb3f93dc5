// The chat lists in the save game: passwords sealed on the way in and opened on the way out (an
// older save's clear password too), names cut to their fields, and the lists read whole while
// another thread changes them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "Interface/chat/ChatSavedLists.h"
#include "core/DebugLog.h"
#include "core/SaveGame.h"
#include "core/UserSealing.h"

namespace {

SavedChatChannel Saved(const std::string& name, const std::string& password, uint32_t colour, bool listening) {
    SavedChatChannel c;
    std::memcpy(c.name, name.data(), std::min(name.size(), sizeof c.name));
    std::memcpy(c.password, password.data(), std::min(password.size(), sizeof c.password));
    c.colour = colour;
    c.listening = listening ? 1 : 0;
    return c;
}

class ChatSavedListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("chat-saved-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        sealing = std::make_unique<UserSealing>((dir / UserSealing::kKeyFileName).string());
        SetChatPasswordSealing(sealing.get());
        SaveGame::GetInstance().ClearLists();
    }
    void TearDown() override {
        SetChatPasswordSealing(nullptr);
        SaveGame::GetInstance().ClearLists();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<UserSealing> sealing;
};

TEST_F(ChatSavedListsTest, PasswordsAreSealedInTheSaveAndOpenAgainWhenRead) {
    std::vector<std::string> logged;
    DebugLog::SetEnabled(true);
    DebugLog::SetFolder("");
    DebugLog::SetSink([&logged](const std::string& line) { logged.push_back(line); });
    SaveGame& save = SaveGame::GetInstance();
    WriteSavedChatLists({"Troll", std::string(300, 't')},
                        {{"Secret", "hunter2", 0xABCDEF, false}, {std::string(300, 'n'), "", 0x1, true}});
    const std::vector<uint8_t> file = save.EncodeChat();
    ASSERT_EQ(save.ChatChannels().size(), 2u);
    const SavedChatChannel secret = save.ChatChannels().at(0);
    EXPECT_STREQ(secret.name, "Secret");
    EXPECT_TRUE(UserSealing::IsSealed(secret.password));
    EXPECT_EQ(secret.colour, 0xABCDEFu);
    EXPECT_EQ(secret.listening, 0u);
    EXPECT_EQ(std::search(file.begin(), file.end(), std::begin("hunter2"), std::end("hunter2") - 1), file.end())
        << "the password is not in the file in clear";
    EXPECT_EQ(std::strlen(save.ChatChannels().at(1).name), 255u) << "a long name is cut to 255 bytes";
    EXPECT_EQ(save.IgnoredNames(), (std::vector<std::string>{"Troll", std::string(255, 't')}));
    struct stat st {};
    ASSERT_EQ(::stat((dir / UserSealing::kKeyFileName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Read back, beside a clear password of an older save, in the saved order.
    save.AddChatChannel(Saved("Legacy", "plain", 0x2, true));
    const SavedChatLists lists = ReadSavedChatLists();
    const std::vector<ChatChannelSetting> opened = OpenSavedChannels(lists);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].name, "Secret");
    EXPECT_EQ(opened[0].password, "hunter2");
    EXPECT_EQ(opened[0].colour, 0xABCDEFu);
    EXPECT_FALSE(opened[0].listening);
    EXPECT_EQ(opened[2].password, "plain");
    EXPECT_TRUE(HasSavedChannel(lists, "LEGACY"));
    EXPECT_FALSE(HasSavedChannel(lists, "Legacy2"));

    // Sealed for another user: the channel opens with no password, never the sealed bytes.
    UserSealing other((dir / "other.key").string());
    SetChatPasswordSealing(&other);
    EXPECT_EQ(OpenSavedChannels(lists).at(0).password, "");

    // Nothing to seal with: the channel is saved without its password, and the log says so
    // without it.
    UserSealing nowhere("/nonexistent-folder/seal.key");
    SetChatPasswordSealing(&nowhere);
    save.ClearLists();
    WriteSavedChatLists({}, {{"Secret", "hunter2", 0x3, true}});
    ASSERT_EQ(save.ChatChannels().size(), 1u);
    EXPECT_EQ(save.ChatChannels()[0].password[0], 0);
    DebugLog::SetSink(nullptr);
    DebugLog::SetEnabled(false);
    EXPECT_FALSE(logged.empty());
    for (const std::string& line : logged) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
}

TEST_F(ChatSavedListsTest, APasswordFieldIsSealedWithinItsSizeAndNeverReadPastIt) {
    // The longest password that fits its field sealed; longer ones are cut to it.
    char field[256];
    const std::string longest(kMaxSavedChannelPassword, 'p');
    ASSERT_TRUE(SealChannelPassword(*sealing, longest + "tail", field, sizeof field));
    EXPECT_LT(std::strlen(field), sizeof field);
    EXPECT_EQ(OpenChannelPassword(*sealing, field, sizeof field), longest);
    // A seal that does not open here gives no password, never its bytes.
    ASSERT_TRUE(SealChannelPassword(*sealing, "abc", field, sizeof field));
    UserSealing other((dir / "other.key").string());
    EXPECT_EQ(OpenChannelPassword(other, field, sizeof field), "");
    // A clear field of an older save fills its whole 256 bytes: read without running past it.
    std::memset(field, 'c', sizeof field);
    EXPECT_EQ(OpenChannelPassword(*sealing, field, sizeof field), std::string(256, 'c'));
    UserSealing nowhere("/nonexistent-folder/seal.key");
    EXPECT_FALSE(SealChannelPassword(nowhere, "abc", field, sizeof field));
    EXPECT_EQ(field[0], 0);
}

// The delivery thread reads the saved chat lists (a join batch, a settings reload) while the UI
// thread deletes a channel from them: each read is a whole copy, the kept channel always in it.
TEST_F(ChatSavedListsTest, SavedListsAreReadWhileAChannelIsDeleted) {
    SaveGame& save = SaveGame::GetInstance();
    save.AddChatChannel(Saved("Stay", "", 0x111111, true));
    std::atomic<bool> done{false};
    std::thread ui([&] {
        for (int i = 0; i < 2000; ++i) {
            save.AddChatChannel(Saved("Gone", "", 0x222222, false));
            save.RemoveChatChannel("Gone");
        }
        done = true;
    });
    int reads = 0, withoutTheKeptOne = 0;
    while (!done.load() || reads == 0) {
        const SavedChatLists lists = ReadSavedChatLists();
        bool kept = false;
        for (const SavedChatChannel& c : lists.channels) {
            const std::string name(c.name, strnlen(c.name, sizeof c.name));
            EXPECT_TRUE(name == "Stay" || name == "Gone") << name;
            kept = kept || name == "Stay";
        }
        if (!kept) ++withoutTheKeptOne;
        ++reads;
    }
    ui.join();
    EXPECT_EQ(withoutTheKeptOne, 0);
    const SavedChatLists after = ReadSavedChatLists();
    EXPECT_TRUE(HasSavedChannel(after, "stay"));
    EXPECT_FALSE(HasSavedChannel(after, "gone"));
}

}  // namespace
