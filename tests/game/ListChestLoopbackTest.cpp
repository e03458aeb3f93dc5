// End to end over the real transport on loopback: on entering the world the local test server
// opens the personal list chest (221) and sends its contents (220) and the guild list chest's
// (225); the client lists the personal chest's category-0 items in folded name order, and a
// double click on a row takes that item out (108), which the server's next contents no longer list.
#include <gtest/gtest.h>

#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "core/Global.h"
#include "sprites/TextLabel.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

std::vector<std::string> Rows(ListChestDlg& chest) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    std::vector<std::string> out;
    for (int32_t r = 0; r < chest.List().RowCount(); ++r)
        out.push_back(static_cast<ListChestDlg::ListDlgUI*>(chest.List().GetCell(0, r))->name);
    return out;
}

TEST(ListChestLoopback, TheServerOpensTheListChestAndADoubleClickTakesAnItem) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(), {"--time-limit", "60", "--idle-limit", "20",
                                                                 "--open-list-chest", "1", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    ListChestDlg& chest = V3_ChestNewDlg::GetInstance();
    ListChestDlg& guild = V3_GuildChestNewDlg::GetInstance();
    for (ListChestDlg* c : {&chest, &guild}) {
        c->ClearItems();
        c->ClickTab(10);  // the weapons
        c->Hide();
    }
    chestloopback::SentIds sent;
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sent));

    const std::vector<std::string> listed = {
        "\xC9p\xE9"
        "e longue",
        "Spiked Mace"};  // the weapons
    ASSERT_TRUE(WaitUntil([&] { return chest.IsVisible() && Rows(chest) == listed; }, 20))
        << "the list chest never opened with its items";
    EXPECT_TRUE(WaitUntil([&] { return Rows(guild) == std::vector<std::string>{"Guild Mace"}; }, 10));
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        EXPECT_EQ(chest.GoldText().GetLabel() ? chest.GoldText().GetLabel()->GetText() : "", "1 234 567");
    }

    // Press, release, press on the mace's row: the window routes the double click to its list.
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        const UIRect list = chest.List().GetRect();
        const UIPoint row{list.left + 10, list.top + 1 * 28 + 5};
        const uint32_t now = UiClock().NowMs();
        UiClick::Clear();
        UiClick::OnPress(true, now);
        chest.LeftButtonDown(row);
        UiClick::OnRelease(true, now + 40);
        chest.LeftButtonUp(row);
        UiClick::OnPress(true, now + 80);
        ASSERT_TRUE(UiClick::IsDoubleClick());
        chest.LeftButtonDown(row);
        UiClick::OnRelease(true, now + 120);
        chest.LeftButtonUp(row);
        UiClick::Clear();
    }
    EXPECT_TRUE(WaitUntil([&] { return sent.Count(108) == 1; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return Rows(chest) == std::vector<std::string>{listed[0]}; }, 10))
        << "the server's contents never showed the take";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    for (ListChestDlg* c : {&chest, &guild}) {
        c->Hide();
        c->ClearItems();
    }
}

}  // namespace

#endif
