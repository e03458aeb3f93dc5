// The chat window at the enter-game reply (13), through the program's own wiring of the game flow:
// the HUD opens at the reply and the chat window sends the saved channels (48, 86 for a channel
// saved with listening off) and the page state (89), before any world message has come.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/chat/V3_ChatDlg.h"
#include "app/Startup.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "core/CharacterOptions.h"
#include "core/ExitState.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/UserSealing.h"
#include "game/GameFlow.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/GameUi.h"
#include "ui/RootBoxUI.h"

// The program's window lives in app/Startup.cpp, which the tests do not link: the render thread's
// wiring asks it only whether the window is minimised, and here there is none.
SDL_Window* startup::AppWindow::GetWindow() { return nullptr; }

namespace {

SavedChatChannel ChatEntrySavedChannel(const std::string& name, uint32_t colour, bool listening) {
    SavedChatChannel c;
    std::memcpy(c.name, name.data(), name.size());
    c.colour = colour;
    c.listening = listening ? 1 : 0;
    return c;
}

class ChatAtTheEnterGameReply : public ::testing::Test {
protected:
    // Taken first: the reply opens the HUD windows, each laid out in the view of the moment.
    GivenBackInterface givenBack_;

    void SetUp() override {
        ASSERT_TRUE(comm.connected);
        savedHooks_ = GetGameFlowHooks();
        savedInGame_ = GetClientState().inGame.load();
        dir_ = std::filesystem::temp_directory_path() / ("chatentry-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        sealing_ = std::make_unique<UserSealing>((dir_ / UserSealing::kKeyFileName).string());
        SetChatPasswordSealing(sealing_.get());
        SaveGame::GetInstance().ClearLists();
        GetGameFlow().Reset();
        GetClientState().inGame = 0;

        // The program's windows and hooks of the entry; the world threads are only counted here.
        startup::RegisterInterfaceWithRoot();
        startup::GiveWindowsTheirFonts();
        startup::FillSessionFlowHooks(nullptr);
        const GameFlowHooks wired = GetGameFlowHooks();
        GameFlowHooks flow;
        flow.enterGame = wired.enterGame;
        flow.afterReload = wired.afterReload;
        flow.smoothTilesReady = [] { return true; };
        flow.startWorldThreads = [this] { ++worldThreads; };
        flow.send = [](const VRKPacket& p) { Comm::Get().SendPacket(p); };
        SetGameFlowHooks(flow);
    }
    void TearDown() override {
        RootBoxUI& root = RootBoxUI::GetInstance();
        for (size_t role = 0; role < size_t(HudRole::kCount); ++role)
            if (GameUi* w = root.GetHudWindow(HudRole(role))) w->Hide();
        V3_ChatDlg& chat = V3_ChatDlg::GetInstance();
        chat.Reset();
        chat.ClearChannelSettings();
        SetChatPasswordSealing(nullptr);
        SaveGame::GetInstance().ClearLists();
        SetGameFlowHooks(savedHooks_);
        GetGameFlow().Reset();
        GetClientState().inGame = savedInGame_;
        std::filesystem::remove_all(dir_);
    }
    // The chat window's requests among everything sent, in order.
    std::vector<std::vector<uint8_t>> ChatRequests() {
        std::lock_guard<std::mutex> l(comm.mutex);
        std::vector<std::vector<uint8_t>> out;
        for (const nettest::Sent& s : comm.sent) {
            if (s.id != 48 && s.id != 86 && s.id != 89) continue;
            std::vector<uint8_t> bytes = Bytes().U16(s.id).b;
            bytes.insert(bytes.end(), s.payload.begin(), s.payload.end());
            out.push_back(bytes);
        }
        return out;
    }
    static VRKPacket EnterGameReply() {
        VRKPacket p;
        p.Put32(0).Put32(777).Put16(120).Put16(340).Put16(1).Put32(0).Put32(5000);
        return VRKPacket(p.Data(), p.Size());
    }

    RecordingComm comm;
    int worldThreads = 0;

private:
    GameFlowHooks savedHooks_;
    int savedInGame_ = 0;
    std::filesystem::path dir_;
    std::unique_ptr<UserSealing> sealing_;
};

TEST_F(ChatAtTheEnterGameReply, TheSavedChannelsAndThePageStateGoOutAtTheReply) {
    SaveGame& save = SaveGame::GetInstance();
    save.AddChatChannel(ChatEntrySavedChannel("Trade", 0x112233, true));
    save.AddChatChannel(ChatEntrySavedChannel("Raids", 0x445566, false));
    CharacterOptions::Instance().SetPageEnable(1);

    VRKPacket reply = EnterGameReply();
    HandleEnterGameReply(reply);

    EXPECT_EQ(worldThreads, 0) << "no world message yet";
    const std::vector<std::vector<uint8_t>> expected = {
        Bytes().U16(48).U8(1).U8(0).Text("Trade").Text("").b,
        Bytes().U16(48).U8(0).U8(1).Text("Raids").Text("").b,
        Bytes().U16(86).Text("Raids").U8(0).b,
        Bytes().U16(89).U8(1).b,
    };
    EXPECT_EQ(ChatRequests(), expected);
    EXPECT_TRUE(V3_ChatDlg::GetInstance().FindChannel("Raids")) << "the channel list holds the saved channels";
}

}  // namespace
