// The game thread's login phase against the local test server over the real transport: from the
// connect through the handshake to the entry of the character screens, and a refused login that
// ends on the failed panel.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/LauncherHandoff.h"
#include "core/ProcessState.h"
#include "game/GameFlow.h"
#include "game/LoginState.h"
#include "game/VRKSocket.h"
#include "Network/Comm.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

using Clock = std::chrono::steady_clock;

struct LoginRun {
    std::atomic<bool> quit{false};
    std::vector<std::string> worlds;
    std::atomic<int> entryState{-1};
    std::atomic<int> modeAtEntry{0};
    std::vector<uint32_t> closes;
    VRKSocket socket;

    LoginRun(uint16_t port) {
        VRKSocketHooks h;
        h.quit = &quit;
        h.accountIp = [port] { return "127.0.0.1:" + std::to_string(port); };
        h.text = [](int id) { return "T" + std::to_string(id); };
        h.launcherActive = [] { return false; };
        h.addWorld = [this](const char* map) { worlds.push_back(map); };
        h.postClose = [this](uint32_t marker) { closes.push_back(marker); };
        h.characterScreens = [this](int8_t entry) {
            entryState = entry;
            modeAtEntry = Comm::Get().mode.load();
            quit = true;
            return false;
        };
        socket.SetHooks(h);
    }
};

void Finish(std::thread& thread, LoginRun& run) {
    run.quit = true;
    thread.join();
    Comm& comm = Comm::Get();
    comm.StopKeepAlive();
    VRKPacket logout;
    logout.Put16(Comm::kLogoutId);
    comm.SendPacket(logout);
    comm.Close();
    comm.mode = Comm::kModeLogin;
}

TEST(VRKSocketLoopback, TheLoginPhaseReachesTheCharacterScreens) {
    TestServerProcess server(morvane_test::TestServerProgram(), {"--time-limit", "60", "--idle-limit", "20"});
    ASSERT_NE(server.Port(), 0);
    g_LoginAccount = "Tess";
    g_LoginPassword = "pw";
    LoginRun run(server.Port());
    std::thread thread([&] { run.socket.Run(); });
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (run.entryState.load() < 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Finish(thread, run);

    EXPECT_EQ(run.entryState.load(), 15) << "the character screens start on the message page";
    EXPECT_EQ(run.modeAtEntry.load(), Comm::kModeLogin) << "replies stay queued for the screens";
    EXPECT_EQ(GetLogin().state.load(), kLoginDone);
    EXPECT_EQ(GetPlayer().loginReplyValue.load(), 0x00C0FFEEu);
    EXPECT_EQ(GetPlayer().port.load(), server.Port());
    EXPECT_TRUE(GetLogin().TakeMessageOfTheDay().has_value());
    ASSERT_EQ(run.worlds.size(), kWorldMaps.size());
    for (size_t i = 0; i < kWorldMaps.size(); ++i) EXPECT_EQ(run.worlds[i], kWorldMaps[i]) << i;
    EXPECT_TRUE(run.closes.empty());
    g_LoginAccount.clear();
    g_LoginPassword.clear();
}

TEST(VRKSocketLoopback, ARefusedLoginEndsOnTheFailedPanelWithItsText) {
    TestServerProcess server(morvane_test::TestServerProgram(),
                             {"--time-limit", "60", "--idle-limit", "20", "--login-result", "2"});
    ASSERT_NE(server.Port(), 0);
    g_LoginAccount = "Tess";
    g_LoginPassword = "pw";
    LoginRun run(server.Port());
    std::thread thread([&] { run.socket.Run(); });
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool failed = false;
    while (!failed && Clock::now() < deadline) {
        failed = GetLogin().state.load() == kLoginFailed && GetLogin().Lines()[0] == "T591";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Finish(thread, run);
    EXPECT_TRUE(failed) << "state " << GetLogin().state.load() << ", line \"" << GetLogin().Lines()[0] << "\"";
    EXPECT_EQ(run.entryState.load(), -1) << "no character screens after a refusal";
    EXPECT_TRUE(run.worlds.empty());
    g_LoginAccount.clear();
    g_LoginPassword.clear();
}

}  // namespace

#endif
