// End to end over the real transport on loopback: opening the guild window asks the local test
// server for the guild data; the server's invitation is accepted, the guild's members arrive, the
// log is asked for and shown, and the list of all guilds opens its window.
#include <gtest/gtest.h>

#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Global.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

template <typename F>
auto UnderUi(F f) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    return f();
}

TEST(GuildLoopback, TheClientJoinsAGuildAndSeesMembersLogAndList) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    BoxUi::ClearModalBox();
    V3_GuildDlg& guild = V3_GuildDlg::GetInstance();
    V3_GuildListDlg& list = V3_GuildListDlg::GetInstance();
    guild.ResetForNewSession();
    list.ResetForNewSession();
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();

    chestloopback::SentIds sentIds;
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sentIds));

    guild.Toggle();
    EXPECT_TRUE(WaitUntil([&] { return sentIds.Count(126) == 1; }, 10));
    ASSERT_TRUE(WaitUntil([&] { return UnderUi([&] { return box.IsVisible() && box.GetOwner() == &guild; }); }, 20))
        << "no invitation";
    UnderUi([&] {
        box.Accept();
        return 0;
    });
    EXPECT_TRUE(WaitUntil([&] { return sentIds.Count(128) == 1; }, 10));
    ASSERT_TRUE(WaitUntil([&] { return UnderUi([&] { return guild.MemberList().RowCount() == 6; }); }, 20))
        << "the members never arrived";
    EXPECT_EQ(UnderUi([&] { return guild.GuildName(); }), "Oakshield");
    UnderUi([&] {
        guild.Draw(nullptr);
        EXPECT_TRUE(guild.ViewLogButton().IsVisible());
        EXPECT_TRUE(guild.LeaveButton().IsVisible());
        guild.ViewLogButton().GetEvent()->LeftClicked();
        return 0;
    });
    EXPECT_TRUE(WaitUntil([&] { return sentIds.Count(133) == 1; }, 10));
    ASSERT_TRUE(WaitUntil([&] { return UnderUi([&] { return guild.Logs().IsVisible(); }); }, 20)) << "no log shown";
    EXPECT_EQ(UnderUi([&] { return guild.Logs().List().RowCount(); }), 4);
    EXPECT_EQ(GetModalBox(), &guild.Logs());
    UnderUi([&] {
        guild.Logs().Hide();
        return 0;
    });

    VRKPacket ask;
    ask.Put16(259);
    comm.SendPacket(ask);
    ASSERT_TRUE(WaitUntil([&] { return UnderUi([&] { return list.IsVisible(); }); }, 20)) << "the list never opened";
    UnderUi([&] {
        list.Refresh();
        EXPECT_EQ(list.Shown().size(), 11u);
        EXPECT_EQ(list.Shown().front().name, "Ashen Hand") << "count descending";
        return 0;
    });
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
    guild.ResetForNewSession();
    list.ResetForNewSession();
    BoxUi::ClearModalBox();
}

}  // namespace

#endif
