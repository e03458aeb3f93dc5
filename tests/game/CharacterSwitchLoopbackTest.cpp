// End to end over the real transport on loopback: in the world, the settings window switches to
// the account's second character. Its countdown sends request 38; the local test server accepts
// (0), the client enters again with request 13 naming that character, the server answers 13, the
// client re-applies the display options once and asks for the view (60). A refusal (1) changes
// nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/V3OptionsDlg.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "tests/TestPaths.h"
#include "ui/ButtonUi.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/FrontEnd.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "game/Packet.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"
#include "tools/testserver/CharacterExperience.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

using Clock = std::chrono::steady_clock;

bool WaitForSeconds(const std::function<bool()>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

bool SwitchPump(Comm& comm, FrontEnd& fe, const std::function<bool()>& done) {
    return WaitForSeconds(
        [&] {
            VRKPacket* raw = nullptr;
            comm.Lock();
            const int got = comm.PopReceived(&raw);
            comm.Unlock();
            if (got) fe.HandleReply(*std::unique_ptr<VRKPacket>(raw));
            return done();
        },
        10);
}

// Logs in, chooses the first character and enters the world; counts the re-applications.
class CharacterSwitchLoopback : public ::testing::Test {
protected:
    void Enter(const std::vector<std::string>& serverArgs) {
        StartFromAFreshFlow();
        server_ = std::make_unique<TestServerProcess>(morvane_test::TestServerProgram(), serverArgs);
        ASSERT_NE(server_->Port(), 0);
        Global::GetInstance().SetViewSize(1024, 768);
        Comm& comm = Comm::Get();
        comm.mode = Comm::kModeLogin;
        comm.Close();
        comm.SetHost("127.0.0.1");
        comm.SetPort(server_->Port());
        ASSERT_TRUE(comm.Connect());
        GetPlayer().SetAccount("Tess");
        GetPlayer().SetPassword("pw");
        GetLogin().handshakePhase = 1;
        HandshakeEnvironment env;
        env.text = [](int id) { return "T" + std::to_string(id); };
        env.anotherClientLoggedIn = [] { return false; };
        env.markLoggedIn = [] { return true; };
        ASSERT_EQ(Handshake(env).Run(), 1);

        FrontEndEnvironment fenv;
        fenv.send = [&](const VRKPacket& p) { comm.SendPacket(p); };
        fenv.text = [](int id) { return "T" + std::to_string(id); };
        fenv.random = [](int lo, int) { return lo; };
        fenv.sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        FrontEnd fe(fenv);
        fe.Enter(kScreenOpenList);
        fe.HandleInput({});
        ASSERT_TRUE(SwitchPump(comm, fe, [] {
            return AccountCharacters::Instance().Count() == 2 && AccountCharacters::Instance().Name(1) == "Bob";
        }));
        fe.HandleInput({13, FrontEndClick::None, 0});
        ASSERT_TRUE(fe.Leave());

        PacketDispatcher::Instance().Reset();
        PacketDispatcher::Instance().SetBacklogSource(nullptr);
        PacketDispatcher::Instance().SetReceiveStamp([&] { comm.StampReceiveTime(); });
        RegisterGameFlowHandlers();
        GameFlowHooks hooks;
        hooks.smoothTilesReady = [] { return true; };
        hooks.afterReload = [this] {
            ++reapplied_;
            V3OptionsDlg::GetInstance().ApplyAll();
        };
        SetGameFlowHooks(hooks);
        startup::WireWorldEntry(QuietWorldEntry());
        GetClientState().inGame = 0;
        comm.SetDispatcher(&ProcessPacket);
        comm.mode = Comm::kModeGame;
        ASSERT_EQ(GetChosenCharacterName(), "Ann");
        GetPlayer().SetCharacterInPlay(GetChosenCharacterName());  // as the game thread does
        ASSERT_TRUE(SendEnterGameRequest(GetChosenCharacterName(), GetPlayer().loginReplyValue.load()));
        ASSERT_TRUE(WaitForSeconds([] { return GetGameFlow().enterWorldCount.load() >= 1; }, 20))
            << "never in the world";
        V3_SettingsDlg::SetCountdownSleep([](uint32_t) {});
    }
    void TearDown() override {
        V3_SettingsDlg::GetInstance().JoinCountdown();
        V3_SettingsDlg::SetCountdownSleep(nullptr);
        V3_SettingsDlg::GetInstance().Hide();
        LeaveTheWorld(Comm::Get());
        server_.reset();
    }
    // The settings window picks the second character and starts the switch.
    void SwitchToSecond() {
        V3_SettingsDlg& settings = V3_SettingsDlg::GetInstance();
        settings.Toggle();
        settings.ClickCharacterRow(1);
        ASSERT_TRUE(settings.ReloadButton().IsChecked());
        settings.PressReload();
        // The countdown sends 38 and ends.
        ASSERT_TRUE(WaitForSeconds([&] { return !settings.IsReloadRunning(); }, 10));
        settings.JoinCountdown();
    }

    std::unique_ptr<TestServerProcess> server_;
    std::atomic<int> reapplied_{0};
};

TEST_F(CharacterSwitchLoopback, AnAcceptedSwitchEntersAgainWithTheChosenCharacter) {
    Enter({"--time-limit", "60", "--idle-limit", "20"});
    const uint32_t entries = GetGameFlow().enterWorldCount.load();
    const int64_t annExperience = GetPlayer().experience.load();
    SwitchToSecond();
    // 38 accepted: 13 with "Bob" goes out, its answer re-applies the options, 60 brings a world
    // update, whose acknowledgement brings 46. The world entry after 13 brings one 46, the
    // acknowledgement a second one.
    ASSERT_TRUE(WaitForSeconds(
        [&] {
            return GetGameFlow().enterWorldCount.load() >= entries + 2 && reapplied_.load() == 1 &&
                   GetGameFlow().worldReload.load() == 0;
        },
        20))
        << "the switch did not come back into the world";
    EXPECT_EQ(GetChosenCharacterName(), "Bob");
    EXPECT_EQ(GetPlayer().GetCharacterInPlay(), "Bob");
    EXPECT_EQ(GetPlayer().experience.load(), testserver::ExperienceForLevel(3)) << "the server entered Bob";
    EXPECT_NE(GetPlayer().experience.load(), annExperience);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(reapplied_.load(), 1) << "once";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
}

TEST_F(CharacterSwitchLoopback, ARefusedSwitchChangesNothing) {
    Enter({"--time-limit", "60", "--idle-limit", "20", "--switch-result", "1"});
    const uint32_t entries = GetGameFlow().enterWorldCount.load();
    SwitchToSecond();
    // An acknowledgement after it: its answer (46) comes after the server's answer to 38.
    VRKPacket acknowledgement;
    acknowledgement.Put16(46);
    Comm::Get().SendPacket(acknowledgement);
    ASSERT_TRUE(WaitForSeconds([&] { return GetGameFlow().enterWorldCount.load() > entries; }, 20));
    EXPECT_EQ(GetChosenCharacterName(), "Ann");
    EXPECT_EQ(GetPlayer().GetCharacterInPlay(), "Ann");
    EXPECT_EQ(GetGameFlow().worldReload.load(), 0);
    EXPECT_EQ(reapplied_.load(), 0);
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
}

}  // namespace

#endif
