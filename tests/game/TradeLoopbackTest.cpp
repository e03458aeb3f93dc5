// End to end over the real transport on loopback: in the world, the local test server shows the
// merchant's wares (41) and then opens a trade with Mira (120, her offer 111, the states 117); the client
// shows both windows, names Mira's items through the name requests, and a click on Ready (117)
// and a deal on the merchant's first row (41) reach the server, whose answers (117, the new gold
// 53) the windows show.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Interface/items/V3_BuyDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Network/Comm.h"
#include "app/wiring/WorldEntry.h"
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

TEST(TradeLoopback, TheServersTradeAndWaresShowAndTheClicksReachIt) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--trade-beat", "2"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);

    Comm& comm = Comm::Get();
    ASSERT_TRUE(EnterTheWorldAt(comm, server.Port()));

    V3_TradeDlg& trade = V3_TradeDlg::GetInstance();
    V3_BuyDlg& merchant = V3_BuyDlg::GetInstance();
    // The wares come a beat before the trade; the trade turns active on 120 and shows on what follows.
    ASSERT_TRUE(WaitUntil([&] { return merchant.IsVisible() && trade.IsActive() && trade.IsVisible(); }, 20))
        << "no trade or wares came";
    ASSERT_TRUE(WaitUntil([&] { return trade.PartnerOffer().Items().size() == 2; }, 10));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return trade.PartnerOffer().FindById(7001) && trade.PartnerOffer().FindById(7001)->name == "Silver Ring";
        },
        10))
        << "the name of Mira's item was asked for and came";
    EXPECT_EQ(merchant.List().RowCount(), 3);
    EXPECT_EQ(merchant.Mode(), 0);

    // Ready: request 117; Mira follows, so both sides are ready and Confirm is offered.
    trade.ReadyArrow().GetEvent()->LeftClicked();
    EXPECT_TRUE(WaitUntil([&] { return trade.OwnState() == 1 && trade.PartnerState() == 1; }, 10)) << "117 unanswered";
    // The states are read without the window's lock: the buttons follow them within the same call.
    EXPECT_TRUE(WaitUntil([&] { return trade.ConfirmArrow().IsVisible(); }, 10));

    // One dagger from the merchant: request 41; the server answers with the gold left.
    const int64_t gold = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    ASSERT_GT(gold, 50);
    merchant.List().SelectRow(0);
    merchant.Spin(true);
    EXPECT_EQ(merchant.Row(0)->item.quantity, 1u);
    merchant.BuyButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(merchant.IsVisible());
    EXPECT_TRUE(WaitUntil([&] { return VRKPlayer::Get(VRKPlayer::Instance().m_gold) == gold - 50; }, 10))
        << "41 unanswered";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    trade.Hide();
    LeaveTheWorld(comm);
}

}  // namespace

#endif
