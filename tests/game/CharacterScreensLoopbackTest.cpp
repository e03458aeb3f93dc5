// The character screens' pass loop against the local test server over the real transport: the
// list arrives through the connection's queue, a character is deleted by typing its name and
// clicking the confirm button, and Enter leaves the loop with the remaining one.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "core/Global.h"
#include "game/AccountCharacters.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"
#include "game/Handshake.h"
#include "game/LoginState.h"
#include "Network/Comm.h"
#include "tests/TestPaths.h"
#include "tests/TestServerProcess.h"

#ifdef MORVANE_HAS_TESTSERVER

namespace {

SpriteSize ButtonSizes(FrontEndSprite s) { return s == FrontEndSprite::GuiButtonN ? SpriteSize{79, 20} : SpriteSize{}; }

TEST(CharacterScreensLoopback, ListDeleteAndEnterThroughThePassLoop) {
    TestServerProcess server(morvane_test::TestServerProgram(), {"--time-limit", "60", "--idle-limit", "20"});
    ASSERT_NE(server.Port(), 0);
    Global::GetInstance().SetViewSize(800, 600);
    GetGameFlow().characterChosen = false;

    Comm& comm = Comm::Get();
    comm.mode = Comm::kModeLogin;
    comm.Close();
    comm.SetHost("127.0.0.1");
    comm.SetPort(static_cast<uint16_t>(server.Port()));
    ASSERT_TRUE(comm.Connect());
    comm.ResetReceiveTime();
    GetPlayer().SetAccount("Tess");
    GetPlayer().SetPassword("pw");
    GetLogin().handshakePhase = 1;
    HandshakeEnvironment henv;
    henv.text = [](int id) { return "T" + std::to_string(id); };
    henv.anotherClientLoggedIn = [] { return false; };
    henv.markLoggedIn = [] { return true; };
    int handshake = -1;
    std::thread thread([&] { handshake = Handshake(henv).Run(); });
    thread.join();
    ASSERT_EQ(handshake, 1);

    // The process's environment, with the keys, the mouse and the texts of this test.
    std::deque<uint8_t> keys;
    FrontEndMouseState mouse{};
    bool clickPending = false;
    uint32_t closed = 0;
    CharacterScreensEnvironment env = DefaultCharacterScreensEnvironment();
    env.draw = false;
    env.spriteSizes = ButtonSizes;
    env.takeKey = [&]() -> uint8_t {
        if (keys.empty()) return 0;
        const uint8_t k = keys.front();
        keys.pop_front();
        return k;
    };
    env.readMouse = [&] {
        FrontEndMouseState m = mouse;
        m.left = clickPending ? 2 : 0;
        clickPending = false;
        return m;
    };
    env.pollMouse = nullptr;
    env.quitting = [] { return false; };
    env.publishState = [](int8_t) {};
    env.messageOfTheDay = [] { return GetLogin().TakeMessageOfTheDay().value_or(""); };
    env.frontEnd.text = [](int id) { return "T" + std::to_string(id); };
    env.frontEnd.mnemonic = [](int id) -> char { return id == 7 ? 'd' : 0; };
    env.frontEnd.lastPlayer = [] { return std::string("bob"); };
    env.frontEnd.closeWindow = [&](uint32_t marker) { closed = marker; };
    env.frontEnd.playClick = [] {};
    CharacterScreens screens(env);
    screens.Enter(kScreenOpenList);

    const auto runUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            if (screens.Pass() != CharacterScreens::PassResult::Continue) return done();
        return done();
    };
    const AccountCharacters& chars = AccountCharacters::Instance();
    ASSERT_TRUE(runUntil([&] { return chars.Count() == 2 && chars.Entry(1).appearance[0] == 285; }));
    EXPECT_EQ(screens.Machine().State(), kScreenCharacterList);
    EXPECT_EQ(screens.Machine().Selection(), 1);  // "Bob", the last played name in another case

    keys.push_back('d');
    for (char c : std::string("Bob")) keys.push_back(static_cast<uint8_t>(c));
    ASSERT_TRUE(runUntil([&] { return keys.empty(); }));
    ASSERT_EQ(screens.Machine().State(), kScreenDeleteCharacter);
    EXPECT_EQ(screens.Machine().Confirmation(), "Bob");
    for (const FrontEndElement& e : ScreenElements(kScreenDeleteCharacter, screens.Geometry(), 0, 2))
        if (e.click == FrontEndClick::Confirm) mouse = {e.x + 5, e.y + 5, 0};
    clickPending = true;
    ASSERT_TRUE(runUntil([&] { return chars.Count() == 1; }));
    EXPECT_EQ(chars.Name(0), "Ann");
    EXPECT_EQ(screens.Machine().State(), kScreenCharacterList);

    keys.push_back(13);
    ASSERT_TRUE(runUntil([&] { return screens.Machine().Leave(); }));
    EXPECT_EQ(screens.Pass(), CharacterScreens::PassResult::Left);
    EXPECT_EQ(GetChosenCharacterName(), "Ann");
    EXPECT_EQ(closed, 0u);

    VRKPacket logout;
    logout.Put16(20);
    comm.SendPacket(logout);
    comm.Close();
    GetGameFlow().characterChosen = false;
}

}  // namespace

#endif
