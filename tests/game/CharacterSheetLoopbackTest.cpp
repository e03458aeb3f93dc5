// End to end over the real transport on loopback: opening the statistics window asks the local
// test server for the skills (39), the power values (151) and the status (43); the status answer
// rebuilds the shown sheet (the attribute rows and the spending buttons for the server's five
// points) and the power values are kept for the power page.
#include <gtest/gtest.h>

#include "Interface/character/V3_StatsDlg.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "sprites/TextLabel.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

std::string RowText(V3_StatsDlg& w, int row) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    TextLabel* label = w.LeftValue(row).GetLabel();
    return label ? label->GetText() : "";
}

TEST(CharacterSheetLoopback, TheServersStatusRebuildsTheOpenSheet) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
    stats.Hide();
    stats.ShowPage(V3_StatsDlg::kStatPage);

    chestloopback::SentIds sentIds;
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sentIds));
    // The entry's own status first, so that the opening's answer is the one seen below.
    ASSERT_TRUE(WaitUntil([&] { return VRKPlayer::Get(VRKPlayer::Instance().m_freeStatPoints) == 5; }, 20));
    VRKPlayer::Instance().m_attributeCurrent[1] = 0;

    stats.Toggle();
    ASSERT_TRUE(stats.IsVisible());
    EXPECT_TRUE(
        WaitUntil([&] { return sentIds.Count(39) >= 1 && sentIds.Count(151) == 1 && sentIds.Count(43) == 1; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return RowText(stats, 1) == "18/16"; }, 10))
        << "the status answer never rebuilt the sheet";
    EXPECT_TRUE(WaitUntil(
        [&] {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            return stats.RaiseButton(1).IsVisible() && stats.CommitButton().IsVisible();
        },
        10));
    EXPECT_TRUE(WaitUntil([&] { return VRKPlayer::Get(VRKPlayer::Instance().m_prLeftBase[0]) == 10; }, 10));
    stats.ShowPage(V3_StatsDlg::kPowerPage);
    EXPECT_EQ(RowText(stats, 1), "12/10");
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
    stats.ShowPage(V3_StatsDlg::kStatPage);
    stats.Hide();
}

}  // namespace

#endif
