// The game thread's login phase against the local test server over the real transport: from the
// connect through the handshake to the entry of the character screens, a refused login that ends
// on the failed panel, and a malformed reply on the screens that the session survives until the
// server goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/LauncherHandoff.h"
#include "core/ProcessState.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"
#include "game/LoginScreen.h"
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
    // The cursors the login screen loaded (without any game data here) go with the run, as they
    // go at the program's exit.
    FreeCursorSprites();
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

// A reply cut short on the character screens ends their loop; the game thread goes on into the
// game loop, which sends no enter request and whose alive test, once the server is gone, ends the
// session with the connection-lost text and the program's own close.
TEST(VRKSocketLoopback, AReplyCutShortOnTheScreensEndsTheSessionWhenTheServerGoes) {
    TestServerProcess server(morvane_test::TestServerProgram(), {"--time-limit", "60", "--idle-limit", "20"});
    ASSERT_NE(server.Port(), 0);
    g_LoginAccount = "Tess";
    g_LoginPassword = "pw";
    GetGameFlow().characterChosen = false;
    LoginRun run(server.Port());
    std::atomic<bool> screensFailed{false}, serverGone{false};
    std::vector<std::string> errors, chat;
    std::mutex lock;
    VRKSocketHooks h = run.socket.Hooks();
    h.characterScreens = [&](int8_t entry) {
        CharacterScreensEnvironment env = DefaultCharacterScreensEnvironment();
        env.draw = false;
        env.spriteSizes = [](FrontEndSprite) { return SpriteSize{}; };
        env.takeKey = [] { return uint8_t(0); };
        env.readMouse = [] { return FrontEndMouseState{}; };
        env.pollMouse = nullptr;
        env.quitting = [&] { return run.quit.load(); };
        env.publishState = [](int8_t) {};
        env.frontEnd.text = [](int id) { return "T" + std::to_string(id); };
        env.frontEnd.closeWindow = [&](uint32_t marker) { run.closes.push_back(marker); };
        env.frontEnd.playClick = [] {};
        CharacterScreens screens(env);
        screens.Enter(entry);
        // The name check's answer with its status byte missing, as the transport delivers it.
        Comm::ReceivePacketCallback(&Comm::Get(), 0, 0, 90, nullptr, 0);
        const bool chosen = screens.Run();
        screensFailed = !chosen;
        return chosen;
    };
    h.serverAlive = [&] { return !serverGone.load() && Comm::Get().IsServerAlive(); };
    h.text = [](int id) {
        return id == VRKSocket::kTextConnectionLost ? std::string("Lost") : "T" + std::to_string(id);
    };
    h.chatLine = [&](const std::string& text, uint32_t) {
        std::lock_guard<std::mutex> hold(lock);
        chat.push_back(text);
    };
    h.setError = [&](int code, const std::string& text) {
        std::lock_guard<std::mutex> hold(lock);
        errors.push_back(std::to_string(code) + ":" + text);
    };
    h.postClose = [&](uint32_t marker) {
        std::lock_guard<std::mutex> hold(lock);
        run.closes.push_back(marker);
        run.quit = true;
    };
    std::vector<uint16_t> sentIds;
    h.send = [&](const VRKPacket& p) {
        std::lock_guard<std::mutex> hold(lock);
        sentIds.push_back(uint16_t(p.Bytes()[0] << 8 | p.Bytes()[1]));
    };
    h.readKeys = [](uint8_t* keys) { std::fill(keys, keys + 256, uint8_t(0)); };
    run.socket.SetHooks(h);
    std::thread thread([&] { run.socket.Run(); });
    auto waitFor = [](const std::function<bool()>& done, int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    const bool failed = waitFor([&] { return screensFailed.load(); }, 20);
    // The session stays while the server answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool quitBeforeSilence = run.quit.load();
    serverGone = true;
    const bool ended = waitFor([&] { return run.quit.load(); }, 10);
    Finish(thread, run);

    EXPECT_TRUE(failed) << "the cut reply ends the screens' loop";
    EXPECT_FALSE(quitBeforeSilence);
    EXPECT_TRUE(ended) << "the game loop's alive test ends the session";
    EXPECT_EQ(chat, std::vector<std::string>{"Lost"});
    EXPECT_EQ(errors, std::vector<std::string>{"1:Lost"});
    EXPECT_EQ(run.closes, std::vector<uint32_t>{0x6969});
    EXPECT_EQ(std::count(sentIds.begin(), sentIds.end(), uint16_t(13)), 0) << "no character to enter with";
    GetGameFlow().characterChosen = false;
    g_LoginAccount.clear();
    g_LoginPassword.clear();
}

}  // namespace

#endif
