// End to end over the real transport on loopback: in the world, Mira invites the character into
// her party (78); the client asks, the player accepts (79) and the rows of the party she forms
// (76) show in the party window.
#include <gtest/gtest.h>

#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "game/Packet.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

TEST(PartyLoopback, MirasInvitationIsAcceptedAndHerPartyShows) {
    StartFromAFreshFlow();
    TestServerProcess server(
        morvane_test::TestServerProgram(),
        {"--time-limit", "60", "--idle-limit", "20", "--social-beat", "2", "--trade-beat", "0", "--reskin-beat", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    Comm& comm = Comm::Get();
    ASSERT_TRUE(EnterTheWorldAt(comm, server.Port()));

    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    V3_GroupeDlg& party = V3_GroupeDlg::GetInstance();
    party.SetMembers({}, false, false);  // an earlier run's party
    ASSERT_TRUE(WaitUntil([&] { return box.IsVisible(); }, 20)) << "no invitation came";
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        EXPECT_EQ(box.GetOwner(), &party);
        box.Accept();
    }
    auto rows = [&] {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        return party.MemberList();
    };
    EXPECT_TRUE(WaitUntil([&] { return rows().size() == 2; }, 10)) << "79 unanswered";
    const std::vector<PartyMember> shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].name, "Mira");
    EXPECT_TRUE(shown[1].leader) << "Mira leads the party she formed";
    EXPECT_FALSE(shown[0].leader);
    EXPECT_TRUE(WaitUntil(
        [&] {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            return party.AutoShare();
        },
        10))
        << "her party shares the loot (88)";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);
    LeaveTheWorld(comm);
}

}  // namespace

#endif
