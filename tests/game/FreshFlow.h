// What the loopback runs of the game flow share.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "Interface/options/OptionCatalogue.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "app/wiring/Session.h"
#include "app/wiring/Wiring.h"
#include "app/wiring/WorldEntry.h"
#include "core/ProcessState.h"
#include "core/UserSettings.h"
#include "game/AccountCharacters.h"
#include "game/EnterWorld.h"
#include "game/FrontEnd.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "game/GameFlow.h"
#include "game/Packet.h"

// The other tests of this program leave the flow's flags and counters where they ended: this run
// counts its own world messages from a fresh flow.
inline void StartFromAFreshFlow() { GetGameFlow().Reset(); }

// The world's wiring for a run that looks at nothing the world says: none of the world entry's own
// lines (a bad placement, the auto-walk), icons or music.
inline startup::WorldEntryOptions QuietWorldEntry() {
    startup::WorldEntryOptions world;
    world.chatLine = [](const std::string&, uint32_t) {};
    world.areaMusic = [] {};
    world.closeWithoutLogout = [] {};
    world.text = [](int id) { return "T" + std::to_string(id); };
    return world;
}

// The session's steps as start-up fills them, for a run without the render and mouse threads:
// pass to EnterTheWorldAt as `beforeEnterRequest`.
inline void NoWorldThreads() {}
inline void FillProgramSessionSteps() { startup::FillSessionFlowHooks(&NoWorldThreads); }

// Logs out and undoes the world's wiring, so that the next run starts from the login again.
inline void LeaveTheWorld(Comm& comm) {
    comm.SetDispatcher(nullptr);
    VRKPacket logout;
    logout.Put16(20);
    comm.SendPacket(logout);
    comm.Close();
    comm.mode = Comm::kModeLogin;
    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetReceiveStamp(nullptr);
    startup::UnwireWorldEntry();
    ResetEnterWorld();
    SetGameFlowHooks({});
    GetClientState().inGame = 0;
}

// Waits up to `seconds` for `done`, looking every 5 ms.
inline bool WaitUntil(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

// Logs in as "Tess" on the local test server at `port`, chooses the first of the server's two
// characters and asks to enter the world, with the world wired as at start-up (with `world`'s
// options); `dispatch` (the dispatcher's entry unless given) then takes the world's messages on
// the transport's thread. `beforeEnterRequest`, when given, runs just before the enter request goes
// out (to fill more of the game flow's hooks, as start-up does).
inline ::testing::AssertionResult EnterTheWorldAt(Comm& comm, uint16_t port,
                                                  startup::WorldEntryOptions world = QuietWorldEntry(),
                                                  Comm::Dispatcher dispatch = &ProcessPacket,
                                                  const std::function<void()>& beforeEnterRequest = {}) {
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetHost("127.0.0.1");
    comm.SetPort(port);
    if (!comm.Connect()) return ::testing::AssertionFailure() << "no connection";
    GetPlayer().SetAccount("Tess");
    GetPlayer().SetPassword("pw");
    GetLogin().handshakePhase = 1;
    HandshakeEnvironment env;
    env.text = [](int id) { return "T" + std::to_string(id); };
    env.anotherClientLoggedIn = [] { return false; };
    env.markLoggedIn = [] { return true; };
    if (Handshake(env).Run() != 1) return ::testing::AssertionFailure() << "the login failed";

    FrontEndEnvironment fenv;
    fenv.send = [&](const VRKPacket& p) { comm.SendPacket(p); };
    fenv.text = [](int id) { return "T" + std::to_string(id); };
    fenv.random = [](int lo, int) { return lo; };
    fenv.sleep = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    FrontEnd fe(fenv);
    fe.Enter(kScreenOpenList);
    fe.HandleInput({});
    // The server's own list (two characters), not one an earlier run left behind.
    const bool listed = WaitUntil(
        [&] {
            VRKPacket* raw = nullptr;
            comm.Lock();
            const int got = comm.PopReceived(&raw);
            comm.Unlock();
            if (got) fe.HandleReply(*std::unique_ptr<VRKPacket>(raw));
            return AccountCharacters::Instance().Count() == 2 && AccountCharacters::Instance().Name(1) == "Bob";
        },
        10);
    if (!listed) return ::testing::AssertionFailure() << "no character list";
    fe.HandleInput({13, FrontEndClick::None, 0});
    if (!fe.Leave()) return ::testing::AssertionFailure() << "the character screens did not end";

    PacketDispatcher::Instance().Reset();
    PacketDispatcher::Instance().SetBacklogSource(nullptr);
    PacketDispatcher::Instance().SetReceiveStamp([&comm] { comm.StampReceiveTime(); });
    RegisterGameFlowHandlers();
    GameFlowHooks hooks;
    hooks.smoothTilesReady = [] { return true; };
    SetGameFlowHooks(hooks);
    startup::WireWorldEntry(std::move(world));
    // The families' hooks, which the program fills at start-up (what the chests and the character
    // sheet show of the inventory's messages, ...).
    startup::InstallInterfaceHooks({});
    // A first connection opens the help book over the middle of the world (the options module
    // fills the game flow's help pages): every run enters as a later connection does, whatever the
    // suite's user folder, kept from one run to the next, has seen before.
    UserSettings::Instance().SetFirstTimeConnection(false);
    GetClientState().inGame = 0;
    comm.SetDispatcher(dispatch);
    comm.mode = Comm::kModeGame;
    if (beforeEnterRequest) beforeEnterRequest();
    if (!SendEnterGameRequest(GetChosenCharacterName(), GetPlayer().loginReplyValue.load()))
        return ::testing::AssertionFailure() << "the enter-game request was not sent";
    return ::testing::AssertionSuccess();
}
