// The character's files as the program wires them: entering the game reads the chosen
// character's options.ini and save files before request 13 goes out and names the day's chat-log
// file after the account and the character, and the frames take the character's rate; an accepted character switch (38) writes the
// playing character's files and reads the next one's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/TickTimer.h"
#include "core/UserSettings.h"
#include "game/AccountCharacters.h"
#include "game/GameFlow.h"
#include "game/Packet.h"
#include "game/VRKSocket.h"
#include "Network/Comm.h"

namespace {

namespace fs = std::filesystem;

SavedChatChannel CharacterFilesChannel(const char* name, uint32_t colour) {
    SavedChatChannel c;
    std::strncpy(c.name, name, sizeof c.name - 1);
    c.colour = colour;
    c.listening = 1;
    return c;
}

MacroSaveRecord CharacterFilesMacro(const char* name) {
    MacroSaveRecord m;
    m.iconId = 241;
    m.sourceId = 40623;
    std::strncpy(m.name, name, sizeof m.name - 1);
    return m;
}

void CharacterFilesWriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string CharacterFilesReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The day's log-file names for the account and character, at the two ends of a step (a step
// across midnight takes either day).
std::vector<std::string> CharacterFilesLogNames(std::time_t before, std::time_t after, const std::string& account,
                                                const std::string& character) {
    std::vector<std::string> names;
    for (std::time_t t : {before, after}) {
        std::tm local{};
        localtime_r(&t, &local);
        names.push_back(SaveGame::BuildLogFileName(local, account, character));
    }
    return names;
}

class CharacterFilesWiring : public ::testing::Test {
protected:
    void SetUp() override {
        savedFlowHooks = GetGameFlowHooks();
        savedServer = UserSettings::Instance().GetServerName();
        savedRate = TickTimer::Instance().GetRate();
        for (size_t i = 0; i < CharacterOptions::kCount; ++i)
            savedOptions[i] = CharacterOptions::Instance().Get(static_cast<CharacterOptions::Id>(i));
        savedLogName = CharacterOptions::Instance().GetLogFileName();
        UserSettings::Instance().SetServerName("");
        SaveGame::GetInstance().Unload();
        const std::string tag = std::to_string(::getpid());
        first = "FilesAnn" + tag;
        second = "FilesBob" + tag;
        for (const std::string& name : {first, second}) {
            const fs::path folder = Folder(name);
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        GetPlayer().SetAccount("zq-account");
        // The session's hooks of the character's files; the session's others stay empty here.
        startup::FillSessionFlowHooks(nullptr);
        const GameFlowHooks session = GetGameFlowHooks();
        GameFlowHooks hooks;
        hooks.send = [this](const VRKPacket& p) { sent.push_back(p.Bytes()); };
        hooks.loadCharacter = session.loadCharacter;
        SetGameFlowHooks(hooks);
    }
    void TearDown() override {
        SaveGame::GetInstance().Unload();
        // The other tests of this program find the options and the frame rate as they were.
        for (size_t i = 0; i < CharacterOptions::kCount; ++i)
            CharacterOptions::Instance().Set(static_cast<CharacterOptions::Id>(i), savedOptions[i]);
        CharacterOptions::Instance().SetLogFileName(savedLogName);
        TickTimer::Instance().SetRate(savedRate);
        for (const std::string& name : {first, second}) fs::remove_all(Folder(name));
        UserSettings::Instance().SetServerName(savedServer);
        SetGameFlowHooks(savedFlowHooks);
        GetGameFlow().Reset();
        GetClientState().inGame = 0;
    }
    static fs::path Folder(const std::string& character) {
        return fs::path(UserSettings::Instance().GetSaveGameFolder()) / character;
    }
    // A character's files as a save of an earlier run left them.
    static void WriteCharacter(const std::string& name, const char* channel, const char* macro,
                               const std::string& optionsIni) {
        SaveGame files;
        files.AddChatChannel(CharacterFilesChannel(channel, 0x00FF00));
        files.AddItemMacro(CharacterFilesMacro(macro));
        CharacterFilesWriteBytes(Folder(name) / SaveGame::kChatFile, files.EncodeChat());
        CharacterFilesWriteBytes(Folder(name) / SaveGame::kMacrosFile, files.EncodeMacros());
        std::ofstream(Folder(name) / SaveGame::kOptionsFile) << optionsIni;
    }

    GameFlowHooks savedFlowHooks;
    std::string savedServer;
    int savedRate = 0;
    std::array<uint8_t, CharacterOptions::kCount> savedOptions{};
    std::string savedLogName;
    // In game with `first`, the account's list holding both: the switch to `second` as the server's
    // answer 38 (accepted) brings it.
    void SwitchToSecond() {
        CharacterListReply list;
        list.entries.resize(2);
        list.entries[0].name = first;
        list.entries[1].name = second;
        AccountCharacters::Instance().SetList(list);
        AccountCharacters::Instance().SetSwitchIndex(1);
        GetClientState().inGame = 1;
        VRKPacket reload;
        reload.Put16(38).Put8(0);
        reload.SetPosition(2);
        HandleReloadCharacter(reload);
    }

    std::string first, second;
    std::vector<std::vector<uint8_t>> sent;
};

TEST_F(CharacterFilesWiring, EnteringTheGameReadsTheChosenCharactersFilesBeforeRequest13) {
    WriteCharacter(first, "Traders", "Potion", "[GRAPHIC]\nHIDE_MACRO_BAR=1\nCLICK_TO_MOVE=0\n32_FPS=0\n64_FPS=1\n");
    ManualClock clock;
    clock.Set(100000);
    std::atomic<bool> quit{false};
    VRKSocket socket;
    VRKSocketHooks h;
    h.clock = &clock;
    h.quit = &quit;
    h.readKeys = [](uint8_t* out) { std::memset(out, 0, 256); };
    h.serverAlive = [] { return true; };
    h.setLastPlayer = [](const std::string&) {};
    bool loadedWhenSent = false;
    h.send = [&](const VRKPacket& p) {
        if (p.Bytes().size() >= 2 && p.Bytes()[1] == 13) loadedWhenSent = SaveGame::GetInstance().IsLoaded();
        sent.push_back(p.Bytes());
    };
    socket.SetHooks(h);  // no loading hook of its own: the game flow's, as the program wires it
    SetChosenCharacterName(first);
    GetGameFlow().characterChosen = true;

    const std::time_t before = std::time(nullptr);
    socket.InGamePass();
    const std::time_t after = std::time(nullptr);
    GetGameFlow().characterChosen = false;

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(loadedWhenSent) << "the files are read before the server is asked to enter";
    SaveGame& save = SaveGame::GetInstance();
    EXPECT_EQ(save.GetCharacterFolder(), Folder(first).string());
    ASSERT_EQ(save.ChatChannels().size(), 1u);
    EXPECT_STREQ(save.ChatChannels().at(0).name, "Traders");
    ASSERT_EQ(save.ItemMacroCount(), 1u);
    EXPECT_STREQ(save.GetItemMacro(0)->name, "Potion");
    EXPECT_TRUE(CharacterOptions::Instance().GetHideMacroBar());
    EXPECT_FALSE(CharacterOptions::Instance().GetClickToMove());
    EXPECT_EQ(TickTimer::Instance().GetRate(), 64) << "the frames come at the rate the character's options ask for";
    const std::vector<std::string> logNames = CharacterFilesLogNames(before, after, "zq", first);
    EXPECT_TRUE(CharacterOptions::Instance().GetLogFileName() == logNames[0] ||
                CharacterOptions::Instance().GetLogFileName() == logNames[1])
        << CharacterOptions::Instance().GetLogFileName();
}

TEST_F(CharacterFilesWiring, ASwitchWritesThePlayingCharactersFilesAndReadsTheNextOnes) {
    WriteCharacter(first, "Traders", "Potion", "[GRAPHIC]\nHIDE_MACRO_BAR=0\n");
    WriteCharacter(second, "Hunters", "Arrow", "[GRAPHIC]\nHIDE_MACRO_BAR=1\n");
    SetChosenCharacterName(first);
    GetPlayer().SetCharacterInPlay(first);
    startup::LoadCharacterFiles();
    SaveGame& save = SaveGame::GetInstance();
    ASSERT_TRUE(save.IsLoaded());
    // What the first character did in this session.
    save.MarkExplored(1000, 1200, 2);
    CharacterOptions::Instance().SetClickToMove(0);

    const std::time_t before = std::time(nullptr);
    SwitchToSecond();
    const std::time_t after = std::time(nullptr);

    // The first character's session is on disk.
    SaveGame written;
    {
        std::ifstream in(Folder(first) / SaveGame::kExploredFile, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(written.DecodeExplored(bytes.data(), bytes.size()));
    }
    EXPECT_TRUE(written.IsExplored(1000, 1200, 2));
    CharacterOptions firstOptions([](int) {});
    ASSERT_TRUE(firstOptions.Load((Folder(first) / SaveGame::kOptionsFile).string()));
    EXPECT_FALSE(firstOptions.GetClickToMove()) << CharacterFilesReadText(Folder(first) / SaveGame::kOptionsFile);
    // The second character's files are the ones in use, and the request names it.
    EXPECT_EQ(save.GetCharacterFolder(), Folder(second).string());
    ASSERT_EQ(save.ChatChannels().size(), 1u);
    EXPECT_STREQ(save.ChatChannels().at(0).name, "Hunters");
    EXPECT_FALSE(save.IsExplored(1000, 1200, 2));
    EXPECT_TRUE(CharacterOptions::Instance().GetHideMacroBar());
    EXPECT_TRUE(CharacterOptions::Instance().GetClickToMove()) << "the second character's own options";
    const std::vector<std::string> logNames = CharacterFilesLogNames(before, after, "zq", second);
    EXPECT_TRUE(CharacterOptions::Instance().GetLogFileName() == logNames[0] ||
                CharacterOptions::Instance().GetLogFileName() == logNames[1])
        << CharacterOptions::Instance().GetLogFileName();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], 13);
}

// Every entry into the world announces the character's W/A/S/D mode when its options ask for it:
// the first one from the game thread, and the one after an accepted character switch, which
// reads the next character's options first (its own mode is the one announced).
TEST_F(CharacterFilesWiring, EveryEntryAnnouncesTheWasdModeWhenTheCharacterAsksForIt) {
    struct Case {
        const char* last;
        std::vector<std::string> atFirstEntry, afterSwitch;
    };
    for (const Case& c : {Case{"1", {"T1331"}, {"T1331", "T1332"}}, Case{"0", {}, {}}}) {
        SCOPED_TRACE(std::string("LAST_WASD_MODE_ENABLED=") + c.last);
        WriteCharacter(
            first, "Traders", "Potion",
            std::string("[GENERAL]\nCAN_USE_WASD=1\nWASD_MODE_ENABLED=1\nLAST_WASD_MODE_ENABLED=") + c.last + "\n");
        WriteCharacter(
            second, "Hunters", "Arrow",
            std::string("[GENERAL]\nCAN_USE_WASD=1\nWASD_MODE_ENABLED=0\nLAST_WASD_MODE_ENABLED=") + c.last + "\n");
        ManualClock clock;
        clock.Set(100000);
        std::atomic<bool> quit{false};
        std::vector<std::string> lines;
        // The process-wide game thread object: the switch reaches it the way the program does.
        VRKSocket& socket = VRKSocket::Instance();
        struct RestoreHooks {
            VRKSocket& socket;
            VRKSocketHooks saved;
            ~RestoreHooks() { socket.SetHooks(saved); }
        } restoreHooks{socket, socket.Hooks()};
        VRKSocketHooks h;
        h.clock = &clock;
        h.quit = &quit;
        h.readKeys = [](uint8_t* out) { std::memset(out, 0, 256); };
        h.serverAlive = [] { return true; };
        h.setLastPlayer = [](const std::string&) {};
        h.send = [&](const VRKPacket& p) { sent.push_back(p.Bytes()); };
        h.text = [](int id) { return "T" + std::to_string(id); };
        h.chatLine = [&](const std::string& text, uint32_t colour) {
            EXPECT_EQ(colour, VRKSocket::kColourWasd);
            lines.push_back(text);
        };
        socket.SetHooks(h);

        const int32_t savedCommMode = Comm::Get().mode.load();
        socket.EnterInGame();
        SetChosenCharacterName(first);
        GetGameFlow().characterChosen = true;
        socket.InGamePass();
        GetGameFlow().characterChosen = false;
        Comm::Get().mode = savedCommMode;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(lines, c.atFirstEntry) << "the first entry";

        SwitchToSecond();

        EXPECT_EQ(lines, c.afterSwitch) << "the entry after the switch announces the next character's mode";
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1][1], 13);
        sent.clear();
        GetGameFlow().Reset();
        GetClientState().inGame = 0;
        SaveGame::GetInstance().Unload();
    }
}

}  // namespace
