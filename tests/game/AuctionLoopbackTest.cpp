// End to end over the real transport on loopback: on entering the world the local test server
// sends the auction list with the open flag (140); the client opens the auction house and lists
// the first tab's auctions; a bid on a listed auction, answered through the bid prompt, goes out
// as request 142, and the server's next list shows the new highest bid as the player's own.
#include <gtest/gtest.h>

#include "Interface/items/V3_AHDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "core/Global.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/VRKPlayer.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

std::vector<std::string> Rows(V3_AHDlg& window) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    std::vector<std::string> out;
    for (int32_t r = 0; r < window.List().RowCount(); ++r)
        out.push_back(static_cast<V3_AHDlg::ListDlgUI*>(window.List().GetCell(0, r))->text);
    return out;
}

TEST(AuctionLoopback, TheServerOpensTheAuctionHouseAndABidGoesOut) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--open-auction", "1", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    V3_AHDlg& window = V3_AHDlg::GetInstance();
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        window.SetEntries(0, {});
        window.ClickTab(10);  // the weapons
        window.Hide();
    }
    chestloopback::SentIds sent;
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sent));

    const std::vector<std::string> listed = {"Iron Sword", "Spiked Mace"};
    ASSERT_TRUE(WaitUntil([&] { return window.IsVisible() && Rows(window) == listed; }, 20))
        << "the auction house never opened with its auctions";

    // A left click on the mace's row, then Bid, then the prompt's answer.
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, int64_t(100000));
        const UIRect list = window.List().GetRect();
        window.List().SelectAt({list.left + 10, list.top + 29 + 5});
        ASSERT_TRUE(window.BidButton().IsVisible());
        window.BidButton().GetEvent()->LeftClicked();
        V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
        ASSERT_TRUE(prompt.IsVisible());
        EXPECT_EQ(prompt.Slider().GetValue(), 5000) << "the starting price";
        prompt.Hide();
        window.OnAskValueSldResult(true, 0, "6000", 6000);
    }
    EXPECT_TRUE(WaitUntil([&] { return sent.Count(142) == 1; }, 10));
    EXPECT_TRUE(WaitUntil(
        [&] {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            for (const AuctionEntry& e : window.Entries())
                if (e.auctionId == 701) return e.highestBid == 6000 && e.highestBidderId == window.OwnId();
            return false;
        },
        10))
        << "the server's next list never showed the bid";
    EXPECT_TRUE(window.IsVisible()) << "a list without the open flag leaves the window as it is";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    window.Hide();
    window.SetEntries(0, {});
    BoxUi::ClearModalBox();
}

}  // namespace

#endif
