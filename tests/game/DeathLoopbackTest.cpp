// End to end over the real transport on loopback: in the world, the local test server lets the
// character die (the death countdown 201, then the death layout 200); the client's life window
// shows the death layout, offers the restore button once the countdown allows it, sends request
// 202 on a click of it and shows the normal layout again when the server answers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Interface/V3_LifeDlg.h"
#include "Network/Comm.h"
#include "app/wiring/WorldEntry.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "game/AccountCharacters.h"
#include "game/EnterWorld.h"
#include "game/FrontEnd.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "game/Packet.h"
#include "tests/TestServerProcess.h"
#include "world/VRKPlayer.h"
#include "tests/game/FreshFlow.h"

#ifdef MORVANE_TESTSERVER

namespace {

using Clock = std::chrono::steady_clock;

bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Feeds queued replies to the character screens until `done` holds.
bool Pump(Comm& comm, FrontEnd& fe, const std::function<bool()>& done) {
    return WaitFor(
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

TEST(DeathLoopback, TheServersDeathShowsTheDeathLayoutAndTheRestoreClickBringsTheCharacterBack) {
    StartFromAFreshFlow();
    // The first death two seconds into the world.
    TestServerProcess server(MORVANE_TESTSERVER, {"--time-limit", "60", "--idle-limit", "20", "--death-beat", "4"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    CharacterOptions::Instance().SetHpBar(1);
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    life.SetDeathMode(0, true);
    life.Open();

    Comm& comm = Comm::Get();
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetHost("127.0.0.1");
    comm.SetPort(server.Port());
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
    // The server's own list (two characters), not one an earlier run left behind.
    ASSERT_TRUE(Pump(comm, fe, [] {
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
    SetGameFlowHooks(hooks);
    startup::WorldEntryOptions world;
    world.chatLine = [](const std::string&, const MixedText&, uint32_t, bool) {};
    world.iconFor = [](uint16_t) -> CV2Sprite* { return nullptr; };
    world.areaMusic = [] {};
    world.closeWithoutLogout = [] {};
    world.text = [](int id) { return "T" + std::to_string(id); };
    startup::WireWorldEntry(world);
    GetClientState().inGame = 0;
    comm.SetDispatcher(&ProcessPacket);
    comm.mode = Comm::kModeGame;
    ASSERT_TRUE(SendEnterGameRequest(GetChosenCharacterName(), GetPlayer().loginReplyValue.load()));

    // 201 then 200: the death layout, at the latest at the next frame.
    ASSERT_TRUE(WaitFor([] { return V3_LifeDlg::GetDeathMode() != 0; }, 20)) << "no death came";
    EXPECT_GT(VRKPlayer::Instance().m_healthMax.load(), 0u) << "life and mana came before";
    life.Draw(nullptr);
    EXPECT_TRUE(life.DeathBar().IsVisible());
    EXPECT_TRUE(life.DeathBackground().IsVisible());
    EXPECT_FALSE(life.LifeBar().IsVisible());
    // The countdown offers the restore button; a click sends 202 and the server answers with 200.
    ASSERT_TRUE(WaitFor([&] { return life.RestoreButton().IsVisible(); }, 10)) << "the restore was never offered";
    life.RestoreButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(WaitFor([] { return V3_LifeDlg::GetDeathMode() == 0; }, 10)) << "no way back";
    EXPECT_TRUE(life.LifeBar().IsVisible());
    EXPECT_FALSE(life.RestoreButton().IsVisible());
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    life.Hide();
}

}  // namespace

#endif
