// End to end over the real transport on loopback: the client logs in to the local test server,
// lists its characters, creates one, deletes one, chooses one, receives the enter-game reply and
// enters the world (enter world 46, a teleport 57 answered with the view request, a chat line 27
// and the equipment 19) with the world area wired as at start-up; then the carried items (154)
// are named (59), the inventory opens, an item's information (122) opens its window and a potion
// drunk (23) comes back from the server as a shorter stack (154).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <vector>
#include <cstdio>
#include <string>
#include <thread>

#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/hud/WorldHud.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/chat/WorldChatMessages.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "game/AccountCharacters.h"
#include "game/FrontEnd.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "game/Packet.h"
#include "Network/Comm.h"
#include "app/wiring/WorldEntry.h"
#include "game/EnterWorld.h"
#include "tests/TestPaths.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "world/Tileset.h"
#include "tests/TestServerProcess.h"
#include "tests/game/FreshFlow.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

using Clock = std::chrono::steady_clock;

class ServerProcess : public TestServerProcess {
public:
    ServerProcess()
        : TestServerProcess(morvane_test::TestServerProgram(), {"--time-limit", "60", "--idle-limit", "20"}) {}
};

// Feeds queued replies to the screens until `done` holds or the time runs out.
bool LoginPump(Comm& comm, FrontEnd& fe, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        VRKPacket* raw = nullptr;
        comm.Lock();
        const int got = comm.PopReceived(&raw);
        comm.Unlock();
        if (got) {
            std::unique_ptr<VRKPacket> reply(raw);
            fe.HandleReply(*reply);
        } else {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return done();
}

// Connects to the test server and runs the login handshake to its end.
bool LogIn(Comm& comm, int port) {
    comm.mode = Comm::kModeLogin;
    const ServerAddress address = ParseServerAddress("127.0.0.1:" + std::to_string(port));
    comm.Close();
    comm.SetHost(address.host);
    comm.SetPort(address.port);
    if (!comm.Connect()) return false;
    GetPlayer().SetAccount("Tess");
    GetPlayer().SetPassword("pw");
    GetLogin().handshakePhase = 1;
    HandshakeEnvironment env;
    env.text = [](int id) { return "T" + std::to_string(id); };
    env.anotherClientLoggedIn = [] { return false; };
    env.markLoggedIn = [] { return true; };
    int handshake = -1;
    std::thread thread([&] { handshake = Handshake(env).Run(); });
    thread.join();
    return handshake == 1 && GetLogin().state.load() == kLoginDone;
}

TEST(LoginToGameLoopback, LogsInManagesCharactersAndEntersTheGame) {
    StartFromAFreshFlow();
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);

    Comm& comm = Comm::Get();
    ASSERT_TRUE(LogIn(comm, server.Port()));
    EXPECT_TRUE(GetLogin().TakeMessageOfTheDay().has_value());

    FrontEndEnvironment fenv;
    fenv.send = [&](const VRKPacket& p) { comm.SendPacket(p); };
    fenv.text = [](int id) { return "T" + std::to_string(id); };
    fenv.random = [](int lo, int hi) {
        static unsigned n = 0;
        return lo + static_cast<int>(n++ % static_cast<unsigned>(hi - lo + 1));
    };
    fenv.sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    FrontEnd fe(fenv);
    fe.Enter(kScreenOpenList);
    fe.HandleInput({});  // the list is asked for
    ASSERT_TRUE(LoginPump(comm, fe, [] {
        return AccountCharacters::Instance().Count() == 2 &&
               AccountCharacters::Instance().Entry(0).appearance[0] == 285;
    }));
    EXPECT_EQ(AccountCharacters::Instance().Name(0), "Ann");

    // Create "Zoe".
    fe.HandleInput({0, FrontEndClick::Create, 0});
    fe.HandleInput({});
    ASSERT_EQ(fe.State(), kScreenCreateName);
    for (char c : std::string("zoe")) fe.HandleInput({static_cast<uint8_t>(c), FrontEndClick::None, 0});
    fe.HandleInput({13, FrontEndClick::None, 0});
    ASSERT_TRUE(LoginPump(comm, fe, [&] { return fe.State() == kScreenCreateGender; }));
    fe.HandleInput({13, FrontEndClick::None, 0});
    for (int i = 0; i < 4; ++i) fe.HandleInput({13, FrontEndClick::None, 0});
    ASSERT_TRUE(LoginPump(comm, fe, [&] { return fe.State() == kScreenCreateStatistics; }));
    EXPECT_GT(GetPlayer().maxHitPoints.load(), 0);
    fe.HandleInput({0, FrontEndClick::Reroll, 0});
    // Back to the menu deletes the new character on the server; the list then shows two again.
    fe.HandleInput({27, FrontEndClick::None, 0});
    ASSERT_EQ(fe.State(), kScreenMainMenu);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    fe.HandleInput({13, FrontEndClick::None, 0});
    ASSERT_TRUE(LoginPump(comm, fe, [] {
        return AccountCharacters::Instance().Count() == 2 && AccountCharacters::Instance().Name(1) == "Bob";
    }));

    // Delete "Bob".
    fe.HandleInput({'2', FrontEndClick::None, 0});
    fe.HandleInput({0, FrontEndClick::Delete, 0});
    for (char c : std::string("Bob")) fe.HandleInput({static_cast<uint8_t>(c), FrontEndClick::None, 0});
    fe.HandleInput({0, FrontEndClick::Confirm, 0});
    ASSERT_TRUE(LoginPump(comm, fe, [] {
        return AccountCharacters::Instance().Count() == 1 && AccountCharacters::Instance().Name(0) == "Ann";
    }));
    EXPECT_EQ(AccountCharacters::Instance().Name(0), "Ann");

    // Choose "Ann" and enter.
    fe.HandleInput({13, FrontEndClick::None, 0});
    ASSERT_TRUE(fe.Leave());
    ASSERT_EQ(GetChosenCharacterName(), "Ann");

    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetBacklogSource(nullptr);
    PacketDispatcher::Instance().SetReceiveStamp([&] { comm.StampReceiveTime(); });
    RegisterGameFlowHandlers();
    GameFlowHooks hooks;
    hooks.smoothTilesReady = [] { return true; };
    SetGameFlowHooks(hooks);
    int closes = 0;
    // The lines of players and characters in the chat log: "sender|text|colour".
    V3_ChatLogDlg::GetInstance().Clear();
    const auto spoken = [] {
        std::vector<std::string> lines;
        for (const TextPageUI::Entry& e : V3_ChatLogDlg::GetInstance().Page().GetEntries())
            if (!e.sender.empty()) lines.push_back(e.sender + "|" + e.text + "|" + std::to_string(e.colour));
        return lines;
    };
    startup::WorldEntryOptions world;
    world.areaMusic = [] {};
    world.closeWithoutLogout = [&] { ++closes; };
    world.text = [](int id) { return "T" + std::to_string(id); };
    startup::WireWorldEntry(world);
    GetClientState().inGame = 0;
    comm.SetDispatcher(&ProcessPacket);
    comm.mode = Comm::kModeGame;
    ASSERT_TRUE(SendEnterGameRequest(GetChosenCharacterName(), GetPlayer().loginReplyValue.load()));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (GetGameFlow().characterChosen.load() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(GetGameFlow().characterChosen.load()) << "the enter-game reply arrived";
    // The reply's cell (120, 340) is soon replaced by the teleport's, checked below.
    EXPECT_EQ(GetPlayer().ownId.load(), 1000u);

    // Into the world: the teleport places the character, its view request brings 46 again, the
    // guide's greeting reaches the chat log and the sword its slot.
    auto inWorld = [&] {
        const ItemSlots& slots = EquippedItems::Instance().Slots();
        return GetGameFlow().entryComplete.load() && GetClientState().inGame.load() == 1 &&
               GetGameFlow().teleportCount.load() == 1 && !GetGameFlow().positionUpdate.load() &&
               GetGameFlow().enterWorldCount.load() >= 2 && !spoken().empty() && slots[0] != nullptr;
    };
    const auto worldDeadline = Clock::now() + std::chrono::seconds(10);
    while (!inWorld() && Clock::now() < worldDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(inWorld()) << "entered " << GetGameFlow().entryComplete.load() << ", 46 x"
                           << GetGameFlow().enterWorldCount.load() << ", 57 x" << GetGameFlow().teleportCount.load();
    EXPECT_EQ(GetPlayer().x.load(), 122);
    EXPECT_EQ(GetPlayer().y.load(), 341);
    EXPECT_EQ(Tileset::Instance().X(), 122);
    EXPECT_EQ(spoken()[0],
              "Guide|{Guide}\":\" Welcome to the Morvane test server.|" + std::to_string(chatmsg::kWorldLineColour));
    EXPECT_EQ(EquippedItems::Instance().Slots()[0]->name, "Short Sword");

    // The five carried items arrive enciphered and are named on request; the inventory opens, and an
    // item's right click brings its information, which opens the information window.
    // The delivery thread names the items under the list's lock: they are read under it here too.
    auto named = [] {
        InventoryItemList& list = InventoryItemList::Instance();
        list.Lock();
        const std::vector<ItemEntry*> items = list.Items();
        bool all = items.size() == 5;
        for (ItemEntry* e : items)
            if (e->name.empty() || e->name == " ") all = false;
        list.Unlock();
        return all;
    };
    const auto itemsDeadline = Clock::now() + std::chrono::seconds(10);
    while (!named() && Clock::now() < itemsDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(named());
    std::string potion;
    InventoryItemList::Instance().Lock();
    potion = InventoryItemList::Instance().FindById(6002)->name;
    InventoryItemList::Instance().Unlock();
    EXPECT_EQ(potion, "Healing Potion");
    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    // Closed, and no prompt holding the interface, whatever a test before opened.
    if (BoxUi* prompt = GetModalBox()) prompt->Hide();
    BoxUi::ClearModalBox();
    if (inventory.IsVisible()) inventory.Toggle();
    inventory.Toggle();
    EXPECT_TRUE(inventory.IsVisible());
    ItemUI* mace = InventoryItemList::Instance().FindById(6001)->control;
    ASSERT_NE(mace, nullptr);
    mace->RightButtonUp({0, 0});
    auto answered = [] {
        Global& g = Global::GetInstance();
        CriticalSectionLock hold(g.GetLock());
        return g.GetItemInfo().valid;
    };
    const auto infoDeadline = Clock::now() + std::chrono::seconds(10);
    while (!answered() && Clock::now() < infoDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(answered());
    ItemInfoStep();
    EXPECT_TRUE(V3_ItemInfoDlg::GetInstance().IsVisible());
    V3_ItemInfoDlg::GetInstance().Hide();
    // A potion drunk: the server's new item list holds one less.
    auto potions = [] {
        InventoryItemList& list = InventoryItemList::Instance();
        CriticalSectionLock hold(list.GetLock());
        ItemEntry* potion = list.FindById(6002);
        return potion ? potion->count : int64_t(-1);
    };
    ASSERT_EQ(potions(), 12);
    {
        CriticalSectionLock ui(RootBoxUI::GetInstance().GetLock());
        CriticalSectionLock held(InventoryItemList::Instance().GetLock());
        inventory.UseItem(nullptr, InventoryItemList::Instance().FindById(6002), true);
    }
    const auto useDeadline = Clock::now() + std::chrono::seconds(10);
    while (potions() != 11 && Clock::now() < useDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(potions(), 11);
    inventory.Toggle();
    inventory.JoinRefreshThreads();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(PacketDispatcher::Instance().Failed(), 0u);

    LeaveTheWorld(comm);
}

// A character created on the server enters with experience 0: the help book opens at its first
// page, once in the run.
TEST(LoginToGameLoopback, ANewCharacterEntersWithTheHelpBookOnItsFirstPage) {
    StartFromAFreshFlow();
    ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    Comm& comm = Comm::Get();
    ASSERT_TRUE(LogIn(comm, server.Port()));
    UserSettings& settings = UserSettings::Instance();
    const bool firstConnection = settings.GetFirstTimeConnection();
    settings.SetFirstTimeConnection(false);
    ResetHelpOnEntryMark();

    VRKPacket create;
    create.Put16(25).Put8(1).Put8(2).Put8(3).Put8(4).Put8(5).Put8(1).Put8(0).Put8(0).Put8(3).PutBytes("Zoe");
    comm.SendPacket(create);
    bool created = false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!created && Clock::now() < deadline) {
        VRKPacket* raw = nullptr;
        comm.Lock();
        const int got = comm.PopReceived(&raw);
        comm.Unlock();
        std::unique_ptr<VRKPacket> reply(raw);
        if (got && reply->Get16() == 25) created = reply->Get8() == 0;
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(created);

    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetBacklogSource(nullptr);
    RegisterGameFlowHandlers();
    std::mutex pagesMutex;
    std::vector<int> pages;
    GameFlowHooks hooks;
    hooks.smoothTilesReady = [] { return true; };
    hooks.showHelpPage = [&](int page) {
        std::lock_guard<std::mutex> l(pagesMutex);
        pages.push_back(page);
    };
    SetGameFlowHooks(hooks);
    startup::WireWorldEntry(QuietWorldEntry());
    GetClientState().inGame = 0;
    comm.SetDispatcher(&ProcessPacket);
    comm.mode = Comm::kModeGame;
    GetGameFlow().characterChosen = true;
    ASSERT_TRUE(SendEnterGameRequest("Zoe", GetPlayer().loginReplyValue.load()));
    auto inWorld = [] { return GetGameFlow().entryComplete.load() && GetClientState().inGame.load() == 1; };
    const auto worldDeadline = Clock::now() + std::chrono::seconds(10);
    while (!inWorld() && Clock::now() < worldDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(inWorld());
    EXPECT_EQ(GetPlayer().experience.load(), 0);
    {
        std::lock_guard<std::mutex> l(pagesMutex);
        EXPECT_EQ(pages, std::vector<int>{0});
    }
    EXPECT_FALSE(TakeHelpOnEntry(0)) << "a second entry in the same run opens nothing";
    EXPECT_FALSE(settings.GetFirstTimeConnection());

    LeaveTheWorld(comm);
    settings.SetFirstTimeConnection(firstConnection);
    ResetHelpOnEntryMark();
}

}  // namespace

#endif
