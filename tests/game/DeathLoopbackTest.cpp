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

#include "Interface/hud/V3_LifeDlg.h"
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
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "world/VRKPlayer.h"
#include "tests/game/FreshFlow.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

TEST(DeathLoopback, TheServersDeathShowsTheDeathLayoutAndTheRestoreClickBringsTheCharacterBack) {
    StartFromAFreshFlow();
    // The first death two seconds into the world.
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--death-beat", "4"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    CharacterOptions::Instance().SetHpBar(1);
    V3_LifeDlg& life = V3_LifeDlg::GetInstance();
    life.SetDeathMode(0, true);
    life.Open();

    Comm& comm = Comm::Get();
    ASSERT_TRUE(EnterTheWorldAt(comm, server.Port()));

    // 201 then 200: the death layout, at the latest at the next frame.
    ASSERT_TRUE(WaitUntil([] { return V3_LifeDlg::GetDeathMode() != 0; }, 20)) << "no death came";
    EXPECT_GT(VRKPlayer::Instance().m_healthMax.load(), 0u) << "life and mana came before";
    life.Draw(nullptr);
    EXPECT_TRUE(life.DeathBar().IsVisible());
    EXPECT_TRUE(life.DeathBackground().IsVisible());
    EXPECT_FALSE(life.LifeBar().IsVisible());
    // The countdown offers the restore button; a click sends 202 and the server answers with 200.
    ASSERT_TRUE(WaitUntil([&] { return life.RestoreButton().IsVisible(); }, 10)) << "the restore was never offered";
    life.RestoreButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(WaitUntil([] { return V3_LifeDlg::GetDeathMode() == 0; }, 10)) << "no way back";
    EXPECT_TRUE(life.LifeBar().IsVisible());
    EXPECT_FALSE(life.RestoreButton().IsVisible());
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    life.Hide();
}

}  // namespace

#endif
