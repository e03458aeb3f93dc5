// The login screen's passes driven by hand: connect, the failed panel's button and keys, the
// launcher, the done state; and the cursor tables.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/wiring/Wiring.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "game/LoginScreen.h"
#include "game/LoginState.h"

namespace {

struct MouseRead {
    int32_t x = 0, y = 0;
    bool click = false;
};

class LoginScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoginShared& login = GetLogin();
        login.state = kLoginConnect;
        login.wrongPassword = false;
        login.handshakePhase = 0;
        login.SetLines({});
    }

    LoginScreenEnvironment Env() {
        LoginScreenEnvironment env;
        env.clock = &clock;
        env.quit = &quit;
        env.accountIp = [this] { return accountIp; };
        env.connect = [this](const std::string& host, uint16_t port) {
            connects.push_back(host + ":" + std::to_string(port));
            return connectWorks;
        };
        env.startHandshake = [this] { ++handshakes; };
        env.startConnectFailed = [this] { ++connectFailed; };
        env.closeConnection = [this] { ++closedConnections; };
        env.readMouse = [this](int32_t& x, int32_t& y, bool& click) {
            x = mouse.x;
            y = mouse.y;
            click = mouse.click;
        };
        env.takeKey = [this] {
            const uint8_t k = key;
            key = 0;
            return k;
        };
        env.playClick = [this] { ++clicks; };
        env.runLauncher = [this](int mode) {
            launcherModes.push_back(mode);
            return launcherConnects;
        };
        env.launcherActive = [this] { return launcherActive; };
        env.accountEmpty = [this] { return accountEmpty; };
        env.postClose = [this](uint32_t marker) { closes.push_back(marker); };
        env.text = [](int id) { return "T" + std::to_string(id); };
        env.finishLogin = [this] { ++finished; };
        env.draw = [this](const LoginFrame& frame) {
            frames.push_back(frame);
            return ButtonRect{100, 200, 192, 224};
        };
        return env;
    }

    ManualClock clock;
    std::atomic<bool> quit{false};
    std::string accountIp = "127.0.0.1:7777";
    bool connectWorks = true;
    std::vector<std::string> connects;
    int handshakes = 0, connectFailed = 0, closedConnections = 0, clicks = 0, finished = 0;
    MouseRead mouse;
    uint8_t key = 0;
    std::vector<int> launcherModes;
    bool launcherConnects = true;
    bool launcherActive = false;
    bool accountEmpty = false;
    std::vector<uint32_t> closes;
    std::vector<LoginFrame> frames;
};

TEST_F(LoginScreenTest, ConnectsToTheAddressOfTheSettingsWithThePortRules) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1:7777", "127.0.0.1:7777"},
        {"host:0", "host:11677"},
        {"host:", "host:11677"},
        {"host:abc", "host:11677"},
        {"host:70000", "host:4464"},
        {"host: 80x", "host:80"},
        {"12345", "12345:12345"},
        {"example", "example:11677"},
    };
    for (const auto& [address, expected] : cases) {
        SetUp();
        connects.clear();
        accountIp = address;
        LoginScreen screen(Env());
        screen.Pass();
        ASSERT_EQ(connects.size(), 1u) << address;
        EXPECT_EQ(connects[0], expected) << address;
    }
}

TEST_F(LoginScreenTest, AConnectionStartsTheHandshakeAndAFailureItsOwnPath) {
    LoginScreen screen(Env());
    const uint32_t before = clock.NowMs();
    screen.Pass();
    EXPECT_EQ(clock.NowMs() - before, LoginScreen::kPassSleepMs);
    EXPECT_EQ(GetLogin().state.load(), kLoginWaiting);
    EXPECT_EQ(GetLogin().Lines()[0], "T82");
    EXPECT_EQ(GetLogin().handshakePhase.load(), 1);
    EXPECT_EQ(handshakes, 1);
    EXPECT_EQ(connectFailed, 0);

    SetUp();
    connectWorks = false;
    screen.Pass();
    EXPECT_EQ(GetLogin().state.load(), kLoginWaiting);
    EXPECT_EQ(GetLogin().Lines()[0], "T84");
    EXPECT_EQ(connectFailed, 1);
    EXPECT_EQ(handshakes, 1);
}

TEST_F(LoginScreenTest, WhileWaitingTheScreenShowsTheLinesAndTakesNoInput) {
    LoginScreen screen(Env());
    GetLogin().ShowText("first line");
    key = LoginScreen::kKeyEnter;
    mouse = {120, 210, true};
    screen.Pass();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].state, kLoginWaiting);
    EXPECT_EQ(frames[0].lines[0], "first line");
    EXPECT_EQ(GetLogin().state.load(), kLoginWaiting);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(connects.empty());
}

struct FailedCase {
    const char* name;
    uint8_t key;
    MouseRead mouse;
    bool launcherActive, wrongPassword, launcherConnects;
    // Expected.
    int32_t state;
    bool leave;
    int clicks;
    std::vector<uint32_t> closes;
    std::vector<int> launcherModes;
};

TEST_F(LoginScreenTest, TheFailedPanelAnswersTheButtonEnterAndEscape) {
    const std::vector<FailedCase> cases = {
        {"Enter retries", 13, {}, false, false, true, kLoginConnect, false, 0, {}, {}},
        {"Escape retries", 27, {}, false, false, true, kLoginConnect, false, 0, {}, {}},
        {"a click on the button retries", 0, {150, 212, true}, false, false, true, kLoginConnect, false, 1, {}, {}},
        {"the button's corners count", 0, {192, 224, true}, false, false, true, kLoginConnect, false, 1, {}, {}},
        {"a click beside the button", 0, {193, 212, true}, false, false, true, kLoginFailed, false, 0, {}, {}},
        {"hovering is no click", 0, {150, 212, false}, false, false, true, kLoginFailed, false, 0, {}, {}},
        {"another key", 'a', {}, false, false, true, kLoginFailed, false, 0, {}, {}},
        {"wrong password closes", 13, {}, false, true, true, kLoginFailed, false, 0, {0x6969}, {}},
        {"launcher: back to login", 13, {}, true, true, true, kLoginConnect, false, 0, {}, {1}},
        {"launcher quit leaves", 27, {}, true, false, false, kLoginFailed, true, 0, {}, {1}},
    };
    for (const FailedCase& c : cases) {
        SetUp();
        clicks = 0;
        closes.clear();
        launcherModes.clear();
        closedConnections = 0;
        LoginScreen screen(Env());
        GetLogin().state = kLoginFailed;
        GetLogin().wrongPassword = c.wrongPassword;
        launcherActive = c.launcherActive;
        launcherConnects = c.launcherConnects;
        key = c.key;
        mouse = c.mouse;
        screen.Pass();
        EXPECT_EQ(GetLogin().state.load(), c.state) << c.name;
        EXPECT_EQ(screen.Leave(), c.leave) << c.name;
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(closes, c.closes) << c.name;
        EXPECT_EQ(launcherModes, c.launcherModes) << c.name;
        if (c.launcherActive) {
            EXPECT_EQ(closedConnections, 1) << c.name;
            EXPECT_FALSE(GetLogin().wrongPassword.load()) << c.name;
        }
        EXPECT_TRUE(connects.empty()) << "the connection is made by the next pass: " << c.name;
    }
}

// Keys go the program's way, from the window thread's typing to the front-end key queue: what is
// typed while connecting is not taken by the failure's panel, what is typed once it shows is.
TEST_F(LoginScreenTest, KeysTypedWhileConnectingAreNotTakenByTheFailurePanel) {
    struct Case {
        const char* what;
        std::vector<uint32_t> whileConnecting, onThePanel;
        int32_t state;  // after the failure's panel had its passes
    };
    const Case cases[] = {
        {"Enter while connecting", {13}, {}, kLoginFailed},
        {"Escape and Enter while connecting", {27, 13}, {}, kLoginFailed},
        {"Enter on the panel retries", {}, {13}, kLoginConnect},
        {"Enter while connecting, Escape on the panel", {13}, {27}, kLoginConnect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        FrontEndKey::Instance().Clear();
        g_FrontEndState = 0;
        LoginScreenEnvironment env = Env();
        env.takeKey = [] { return FrontEndKey::Instance().Take(); };
        env.dropKeys = [] { FrontEndKey::Instance().Clear(); };
        LoginScreen screen(env);
        screen.Pass();  // connects: the progress panel
        screen.Pass();
        for (const uint32_t vk : c.whileConnecting) startup::OnTypingKeyDown(vk, false, false, false);
        GetLogin().ShowText("no answer");
        GetLogin().state = kLoginFailed;
        screen.Pass();  // the failure shows
        for (const uint32_t vk : c.onThePanel) startup::OnTypingKeyDown(vk, false, false, false);
        screen.Pass();
        EXPECT_EQ(GetLogin().state.load(), c.state);
    }
    FrontEndKey::Instance().Clear();
}

TEST_F(LoginScreenTest, TheButtonTestUsesTheMousePositionOfThisPass) {
    LoginScreen screen(Env());
    GetLogin().state = kLoginFailed;
    mouse = {10, 10, false};
    screen.Pass();
    ASSERT_EQ(frames.size(), 1u);
    mouse = {150, 210, false};
    screen.Pass();
    EXPECT_EQ(frames[1].mouseX, 10) << "a frame shows the position read by the pass before";
    mouse = {150, 210, true};
    screen.Pass();
    EXPECT_EQ(GetLogin().state.load(), kLoginConnect);
}

TEST_F(LoginScreenTest, TheDoneStateFinishesTheLoginAndLeaves) {
    LoginScreen screen(Env());
    GetLogin().state = kLoginDone;
    screen.Pass();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen.Leave());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].state, kLoginDone);
    EXPECT_EQ(frames[0].lines[0], "") << "only the background is drawn";
}

TEST_F(LoginScreenTest, WithoutAnAccountTheLauncherRunsFirst) {
    accountEmpty = true;
    {
        LoginScreen screen(Env());
        screen.Enter();
        EXPECT_EQ(launcherModes, std::vector<int>{0});
        EXPECT_FALSE(screen.Leave());
        EXPECT_TRUE(screen.ShowCursor());
    }
    launcherConnects = false;
    {
        LoginScreen screen(Env());
        screen.Enter();
        EXPECT_TRUE(screen.Leave()) << "the player quit in the launcher";
        screen.RunLoop();
        EXPECT_TRUE(frames.empty());
    }
    accountEmpty = false;
    launcherModes.clear();
    LoginScreen screen(Env());
    screen.Enter();
    EXPECT_TRUE(launcherModes.empty());
}

TEST_F(LoginScreenTest, TheLoopEndsWhenTheProgramQuits) {
    int passes = 0;
    LoginScreenEnvironment env = Env();
    env.draw = [&](const LoginFrame&) {
        if (++passes == 3) quit = true;
        return ButtonRect{};
    };
    LoginScreen counted(env);
    counted.Enter();
    counted.RunLoop();
    EXPECT_EQ(passes, 3);
}

TEST(CursorTables, EveryNumberGetsItsSpriteAndMask) {
    std::map<std::string, CV2Sprite*> made;
    std::vector<std::string> animations;
    auto fake = [&](const std::string& name) {
        auto& slot = made[name];
        if (!slot) slot = reinterpret_cast<CV2Sprite*>(made.size() * 16);
        return slot;
    };
    CursorSource source;
    source.sprite = fake;
    source.animation = [&](const CursorSpec& spec) {
        char first[32], last[32];
        std::snprintf(first, sizeof first, "%d", spec.firstFrame);
        std::snprintf(last, sizeof last, "%d", spec.lastFrame);
        animations.push_back(std::string(spec.framePrefix) + " " + first + ".." + last + " step " +
                             std::to_string(spec.frameStep) + (spec.frameMasks ? " masks" : ""));
        return fake(std::string("anim ") + spec.framePrefix);
    };
    CursorTables& t = GetCursorTables();
    t.mask.fill(reinterpret_cast<CV2Sprite*>(8));  // left from before: emptied first
    FillCursorTables(source);
    for (int n : {0, 3, 4, 5, 6, 15}) {
        EXPECT_EQ(t.cursor[n], made["V3_InterfaceCursorS"]) << n;
        EXPECT_EQ(t.mask[n], made["V3_InterfaceCursorSMask"]) << n;
    }
    const std::vector<std::pair<int, std::string>> singles = {
        {7, "V3_North Cursor"},       {8, "V3_North-East Cursor"},  {9, "V3_East Cursor"},
        {10, "V3_South-East Cursor"}, {11, "V3_South Cursor"},      {12, "V3_South-West Cursor"},
        {13, "V3_West Cursor"},       {14, "V3_North-West Cursor"}, {17, "V3_TalkCursor"},
    };
    for (const auto& [n, name] : singles) {
        EXPECT_EQ(t.cursor[n], made[name]) << n;
        EXPECT_EQ(t.mask[n], made[name + "Mask"]) << n;
    }
    for (int n : {1, 2, 16, 18}) EXPECT_EQ(t.mask[n], nullptr) << n;
    EXPECT_EQ(t.cursor[1], made["anim sword"]);
    EXPECT_EQ(t.cursor[2], made["anim bowc"]);
    EXPECT_EQ(t.cursor[16], made["anim glove"]);
    EXPECT_EQ(t.cursor[18], made["anim DoorCursor"]);
    EXPECT_EQ(animations, (std::vector<std::string>{"sword 0..22 step 2 masks", "bowc 0..22 step 2 masks",
                                                    "glove 0..11 step 1 masks", "DoorCursor 0..11 step 1"}));
    t.cursor.fill(nullptr);
    t.mask.fill(nullptr);
}

TEST(CursorTables, MissingSpritesLeaveEmptyEntries) {
    FillCursorTables(CursorSource{});
    for (int n = 0; n < CursorTables::kCount; ++n) {
        EXPECT_EQ(GetCursorTables().cursor[n], nullptr);
        EXPECT_EQ(GetCursorTables().mask[n], nullptr);
    }
}

}  // namespace
