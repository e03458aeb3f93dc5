// End to end over the real transport on loopback: the local test server's tailor opens the
// appearance change window (300); a click on the worn body slot asks for its skins (301), whose
// answer fills the list; a chosen skin and Accept send 302 and then 156, and the server's 302
// closes the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "Interface/character/V3_Reskin.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

TEST(ReskinLoopback, TheTailorsWindowAsksChoosesAndAccepts) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--trade-beat", "0", "--reskin-beat", "2"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    V3_Reskin& w = V3_Reskin::GetInstance();
    w.Hide();

    chestloopback::SentIds sentIds;
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sentIds));
    ASSERT_TRUE(WaitUntil([&] { return w.IsVisible(); }, 20)) << "300 never opened the window";
    auto locked = [](auto f) {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        return f();
    };
    // The entry's equipment (a sword in the body slot) came a beat before.
    ASSERT_NE(locked([&] { return w.ButtonForSlot(0)->GetItemId(); }), 0);
    EXPECT_EQ(w.GetContextName(), "Tailor Ysolde");

    locked([&] {
        w.ClickSlot(0);
        return true;
    });
    EXPECT_TRUE(WaitUntil([&] { return sentIds.Count(301) == 1; }, 10));
    ASSERT_TRUE(WaitUntil([&] { return locked([&] { return w.Skins().RowCount() == 3; }); }, 10)) << "301 unanswered";
    locked([&] {
        w.ChooseRow(0, w.Skins().GetCell(0, 1));
        return true;
    });
    EXPECT_EQ(w.ButtonForSlot(0)->GetAltItemId(), 240);
    locked([&] {
        w.Accept();
        return true;
    });
    EXPECT_TRUE(WaitUntil([&] { return !w.IsVisible(); }, 10)) << "the server's 302 never closed the window";
    std::vector<uint16_t> ids;
    {
        std::lock_guard<std::mutex> l(sentIds.mutex);
        ids = sentIds.ids;
    }
    const auto accept = std::find(ids.begin(), ids.end(), uint16_t(302));
    ASSERT_NE(accept, ids.end());
    ASSERT_NE(accept + 1, ids.end());
    EXPECT_EQ(*(accept + 1), 156);
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
}

}  // namespace

#endif
