// End to end over the real transport on loopback: on entering the world the local test server
// opens the personal chest (109) and sends its contents (106), the guild chest's contents (136)
// and an item name (59); the client shows the chest with its items, announces the opening with
// request 154, and an inventory item dropped on the chest grid is put into the chest (107), which
// the server's next contents show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Network/Comm.h"
#include "app/wiring/WorldEntry.h"
#include "core/Global.h"
#include "game/AccountCharacters.h"
#include "game/EnterWorld.h"
#include "game/FrontEnd.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "game/Packet.h"
#include "sprites/CV2Sprite.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"
#include "tests/game/ChestLoopback.h"
#include "tests/game/FreshFlow.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "tests/game/ChestCellSprite.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

bool HasItem(GridChestDlg& chest, uint32_t id) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    for (ItemEntry* e : chest.Items())
        if (e->objectId == id && e->control) return true;
    return false;
}

TEST(GridChestLoopback, TheServerOpensTheChestAndADropPutsAnItemIn) {
    StartFromAFreshFlow();
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--open-chest", "1", "--world-life", "0"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(1024, 768);
    chesttest::CellSprite cell;
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    inventory.SetIconSource([&](uint16_t) -> CV2Sprite* { return &cell; });
    GridChestDlg& chest = V3_ChestDlg::GetInstance();
    chest.ClearItems();
    V3_GuildChestDlg::GetInstance().ClearItems();
    if (chest.IsVisible()) chest.Hide();

    chestloopback::SentIds sentIds;
    auto sent = [&](uint16_t id) { return sentIds.Count(id); };
    Comm& comm = Comm::Get();
    ASSERT_TRUE(chestloopback::EnterTheWorld(comm, server.Port(), sentIds));

    // 109, 106, 136, 59: the chest shows its three items, the guild chest holds its two, the first
    // item has its name, and the opening was announced.
    ASSERT_TRUE(WaitUntil([&] { return chest.IsVisible() && HasItem(chest, 7001) && HasItem(chest, 7003); }, 20))
        << "the chest never opened with its items";
    EXPECT_TRUE(WaitUntil([&] { return HasItem(V3_GuildChestDlg::GetInstance(), 7202); }, 10));
    EXPECT_TRUE(WaitUntil([&] { return sent(154) >= 1; }, 10));
    EXPECT_TRUE(WaitUntil(
        [&] {
            CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
            for (ItemEntry* e : chest.Items())
                if (e->objectId == 7001) return e->name == "Healing Potion";
            return false;
        },
        10));

    // The carried mace (a single item) dropped on the chest grid: 107 at once, then the chest
    // shows it.
    ASSERT_TRUE(WaitUntil([&] { return InventoryItemList::Instance().FindById(6001) != nullptr; }, 10));
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        GridUI& grid = inventory.Grid();
        bool lifted = false;
        for (const GridPlacement& p : grid.Placements()) {
            auto* control = dynamic_cast<ItemUI*>(p.item);
            if (!control || !control->GetItem() || control->GetItem()->objectId != 6001) continue;
            const UIRect r = grid.GetRect();
            grid.BeginItemDrag({r.left + p.column * 29 + 5, r.top + p.row * 29 + 5});
            lifted = true;
            break;
        }
        ASSERT_TRUE(lifted);
        const UIRect chestGrid = chest.Grid().GetRect();
        chest.Grid().DropDraggedItem({chestGrid.left + 5 * 29 + 5, chestGrid.top + 5 * 29 + 5}, true);
        EXPECT_EQ(UiDrag::GetItem(), nullptr);
    }
    EXPECT_TRUE(WaitUntil([&] { return sent(107) == 1; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return HasItem(chest, 6001); }, 10)) << "the server's contents never showed the put";
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
    comm.SetTransportFactory(Comm::DefaultTransportFactory());
    {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        chest.Hide();
        chest.ClearItems();
        V3_GuildChestDlg::GetInstance().ClearItems();
        inventory.ClearAll();
    }
    inventory.SetIconSource({});
}

}  // namespace

#endif
