// The character screens' pass loop with a fake reply queue, key byte, mouse and clock: transitions
// driven by keys, clicks and replies, the silence rule, the ways out; and the drawing of every
// screen into an in-memory back buffer from generated sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SoundEngine/Mixer.h"
#include "app/wiring/Wiring.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "game/AccountCharacters.h"
#include "game/CharacterScreens.h"
#include "game/GameFlow.h"
#include "game/LoginScreen.h"
#include "game/VRKSocket.h"
#include "input/Mouse.h"
#include "input/MouseThread.h"
#include "input/UIMouseEvent.h"
#include "input/WorldActions.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SurfaceSprite.h"
#include "platform/Input.h"
#include "platform/PortableText.h"
#include "tests/Prerequisites.h"
#include "tests/SdlInputEvents.h"
#include "tests/SoundEngine/SoundEnv.h"
#include "tests/sprites/SpriteTestSupport.h"
#include "tools/demodata/DemoData.h"
#include "tools/SpriteWriter.h"

namespace {

using C = FrontEndClick;
using S = FrontEndSprite;
using Result = CharacterScreens::PassResult;

constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;  // 592 in whole cells

SpriteSize TestSize(S s) {
    switch (s) {
        case S::Background: return {800, 600};
        case S::IntroBack: return {600, 400};
        case S::ConnectBack:
        case S::ConnectBackMask: return {480, 260};
        case S::ConnectBackErr:
        case S::ConnectBackErrMask: return {480, 220};
        case S::MenuButtonN:
        case S::MenuButtonH: return {160, 24};
        case S::PrevN:
        case S::PrevH:
        case S::PrevMask:
        case S::NextN:
        case S::NextH:
        case S::NextMask: return {40, 30};
        case S::SelectBack:
        case S::SelectBackMask: return {520, 360};
        case S::PodiumGlow:
        case S::PodiumGlowMask: return {80, 140};
        case S::GuiButtonN:
        case S::GuiButtonH:
        case S::GuiButtonMask:
        case S::GuiButton2N:
        case S::GuiButton2H:
        case S::GuiButton2Mask: return {79, 20};
        case S::Create01:
        case S::Create02:
        case S::Create03:
        case S::Create04:
        case S::Create05: return {640, 440};
        case S::MenN:
        case S::MenH:
        case S::WomenN:
        case S::WomenH: return {96, 90};
        case S::QuestionN:
        case S::QuestionH:
        case S::QuestionMask: return {332, 45};
        case S::RerollN:
        case S::RerollH:
        case S::RerollMask: return {60, 30};
        case S::Count: return {};
        default: return {28, 28};
    }
}

VRKPacket ListReply(const std::vector<std::string>& names) {
    VRKPacket p;
    p.Put16(26).Put8(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        p.Put8(static_cast<uint32_t>(names[i].size())).PutBytes(names[i]).Put16(10011 + i % 2).Put16(5 + i).Put16(0);
    return p;
}

VRKPacket Reply(std::initializer_list<int> bytesAfterId, uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    for (int b : bytesAfterId) p.Put8(static_cast<uint32_t>(b));
    return p;
}

// The outside of the loop, all by hand.
struct Harness {
    ManualClock clock{5'000'000};
    std::deque<VRKPacket> queue;
    std::vector<VRKPacket> sent;
    std::function<void(const VRKPacket&, Harness&)> server;  // answers requests
    std::deque<uint8_t> keys;
    FrontEndMouseState mouse{};
    bool clickPending = false;
    bool alive = true;
    bool quit = false;
    int clicks = 0;
    uint32_t closed = 0;
    int8_t published = 0;
    int presents = 0;
    int locks = 0, unlocks = 0;
    std::string lastPlayer;
    unsigned draws = 0;

    void Reset() {
        queue.clear();
        sent.clear();
        server = nullptr;
        keys.clear();
        mouse = {};
        clickPending = alive = quit = false;
        alive = true;
        clicks = presents = locks = unlocks = 0;
        closed = 0;
        published = 0;
        lastPlayer.clear();
    }

    CharacterScreensEnvironment Env(bool draw) {
        CharacterScreensEnvironment env;
        env.clock = &clock;
        env.popReply = [this](std::unique_ptr<VRKPacket>& out) {
            if (queue.empty()) return false;
            out = std::make_unique<VRKPacket>(queue.front());
            queue.pop_front();
            return true;
        };
        env.serverAlive = [this] { return alive; };
        env.takeKey = [this]() -> uint8_t {
            if (keys.empty()) return 0;
            const uint8_t k = keys.front();
            keys.pop_front();
            return k;
        };
        env.readMouse = [this] {
            FrontEndMouseState m = mouse;
            m.left = clickPending ? 2 : 0;
            clickPending = false;
            return m;
        };
        env.quitting = [this] { return quit; };
        env.publishState = [this](int8_t s) { published = s; };
        env.lockGameLogic = [this] { ++locks; };
        env.unlockGameLogic = [this] { ++unlocks; };
        env.messageOfTheDay = [] { return std::string("Welcome to the test world. <> Have fun."); };
        env.versionLabel = [](const std::string& p) { return p + " 1.0"; };
        env.backgroundId = [] { return 2; };
        env.present = [this] { ++presents; };
        env.draw = draw;
        env.spriteSizes = TestSize;
        FrontEndEnvironment& fe = env.frontEnd;
        fe.send = [this](const VRKPacket& p) {
            sent.push_back(p);
            if (server) server(p, *this);
        };
        fe.mnemonic = [](int id) -> char {
            switch (id) {
                case 2: return 'C';
                case 3: return 'i';
                case 5: return 'v';
                case 6: return 'q';
                case 4: return 'n';
                case 7: return 'd';
                case 105: return 'e';
                case 20: return 'x';
                case 21: return 'b';
                default: return 0;
            }
        };
        fe.text = [](int id) {
            return id == 178 ? std::string("Men") : id == 179 ? "Women" : "Text " + std::to_string(id);
        };
        fe.random = [this](int lo, int hi) { return lo + static_cast<int>(draws++ % unsigned(hi - lo + 1)); };
        fe.lastPlayer = [this] { return lastPlayer; };
        fe.playClick = [this] { ++clicks; };
        fe.closeWindow = [this](uint32_t marker) { closed = marker; };
        fe.serverEndedSession = [this](int) { quit = true; };
        fe.sleep = [this](uint32_t ms) { clock.Advance(ms); };
        return env;
    }

    std::vector<uint16_t> SentIds() const {
        std::vector<uint16_t> ids;
        for (const auto& p : sent) ids.push_back(p.PeekId());
        return ids;
    }
};

FrontEndGeometry TestGeometry() {
    FrontEndGeometry g;
    g.viewWidth = Global::GetInstance().GetViewWidth();
    g.viewHeight = Global::GetInstance().GetViewHeight();
    g.size = TestSize;
    return g;
}

// The middle of an element of a screen.
std::pair<int, int> Where(int8_t state, C click, int index = 0, int firstRow = 0, int count = 3) {
    for (const FrontEndElement& e : ScreenElements(state, TestGeometry(), firstRow, count))
        if (e.click == click && e.index == index) return {e.x + e.width / 2, e.y + e.height / 2};
    ADD_FAILURE() << "no element " << int(click) << " on " << int(state);
    return {-1, -1};
}

class CharacterScreensLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Global::GetInstance().SetViewSize(kViewWidth, kViewHeight);
        GetGameFlow().characterChosen = false;
        GetPlayer().SetName("");
        GetPlayer().gender = 0;
        SetCharacterScreenHooks({});
    }
    void TearDown() override { SetCharacterScreenHooks({}); }

    void Start(int8_t state, bool draw = false) {
        screens = std::make_unique<CharacterScreens>(h.Env(draw));
        screens->Enter(state);
    }
    Result PassWith(uint8_t key) {
        if (key) h.keys.push_back(key);
        return screens->Pass();
    }
    Result ClickOn(C click, int index = 0) {
        const auto [x, y] = Where(screens->Machine().State(), click, index, screens->Machine().FirstRow(),
                                  AccountCharacters::Instance().Count());
        return ClickAt(x, y);
    }
    Result ClickAt(int x, int y) {
        h.mouse.x = x;
        h.mouse.y = y;
        h.clickPending = true;
        return screens->Pass();
    }

    Harness h;
    std::unique_ptr<CharacterScreens> screens;
};

TEST_F(CharacterScreensLoop, TransitionsByKeysClicksAndReplies) {
    struct Step {
        const char* what;
        int8_t from;
        std::vector<VRKPacket> replies;
        uint8_t key;
        C click;  // None: no click; Elsewhere: a click on no element
        int8_t to;
        std::vector<uint16_t> sends;
        int clickSounds;
    };
    const Step steps[] = {
        {"message page: space", kScreenMessagePage, {}, ' ', C::None, kScreenMainMenu, {}, 0},
        {"message page: a click anywhere", kScreenMessagePage, {}, 0, C::Elsewhere, kScreenMainMenu, {}, 0},
        {"menu: Enter opens the list once", kScreenMainMenu, {}, 13, C::None, kScreenCharacterList, {26}, 0},
        {"menu: first button", kScreenMainMenu, {}, 0, C::MenuButton, kScreenCharacterList, {26}, 1},
        {"menu: empty panel shows the message again", kScreenMainMenu, {}, 0, C::Elsewhere, kScreenMessagePage, {}, 0},
        {"menu: corner back", kScreenMainMenu, {}, 0, C::CornerBack, kScreenMessagePage, {}, 0},
        {"menu: intro mnemonic", kScreenMainMenu, {}, 'i', C::None, kScreenIntroPage, {}, 0},
        {"open list on the next input step", kScreenOpenList, {}, 0, C::None, kScreenCharacterList, {26}, 0},
        {"list: create button", kScreenCharacterList, {}, 0, C::Create, kScreenStartCreation, {}, 1},
        {"list: delete button", kScreenCharacterList, {}, 0, C::Delete, kScreenDeleteCharacter, {}, 1},
        {"list: corner back", kScreenCharacterList, {}, 0, C::CornerBack, kScreenMainMenu, {}, 1},
        {"list: enter area", kScreenCharacterList, {}, 0, C::EnterArea, kScreenInGame, {}, 1},
        {"list: empty list reply while shown goes to creation",
         kScreenCharacterList,
         {ListReply({})},
         0,
         C::None,
         kScreenCreateName,
         {},
         0},
        {"menu: empty list reply only empties the list",
         kScreenMainMenu,
         {ListReply({})},
         0,
         C::None,
         kScreenMainMenu,
         {},
         0},
        {"list: digit keys select existing entries",
         kScreenCharacterList,
         {},
         '2',
         C::None,
         kScreenCharacterList,
         {},
         0},
        {"start creation goes on to the name", kScreenStartCreation, {}, 0, C::None, kScreenCreateName, {}, 0},
        {"name: corner back", kScreenCreateName, {}, 0, C::CornerBack, kScreenCharacterList, {}, 1},
        {"name: next with an empty name sends nothing", kScreenCreateName, {}, 0, C::Next, kScreenCreateName, {}, 1},
        {"name: accepted by reply 90", kScreenCreateName, {Reply({0}, 90)}, 0, C::None, kScreenCreateGender, {}, 0},
        {"name: refused by reply 90", kScreenCreateName, {Reply({1}, 90)}, 0, C::None, kScreenCreateName, {}, 0},
        {"gender: panel back", kScreenCreateGender, {}, 0, C::PanelBack, kScreenCreateName, {}, 1},
        {"gender: women keeps the step", kScreenCreateGender, {}, 0, C::Women, kScreenCreateGender, {}, 1},
        {"gender: next", kScreenCreateGender, {}, 0, C::Next, kScreenCreateQuestions, {}, 1},
        {"questions: answer box", kScreenCreateQuestions, {}, 0, C::AnswerBox, kScreenCreateQuestions, {}, 0},
        {"questions: corner back", kScreenCreateQuestions, {}, 0, C::CornerBack, kScreenMainMenu, {}, 1},
        {"statistics: re-roll", kScreenCreateStatistics, {}, 0, C::Reroll, kScreenCreateStatistics, {31}, 1},
        {"statistics: panel back deletes",
         kScreenCreateStatistics,
         {},
         0,
         C::PanelBack,
         kScreenCreateQuestions,
         {15},
         1},
        {"statistics: next commits", kScreenCreateStatistics, {}, 0, C::Next, kScreenInGame, {26}, 1},
        {"any screen: reply 25 with an error status",
         kScreenCharacterList,
         {Reply({4}, 25)},
         0,
         C::None,
         kScreenError,
         {},
         0},
        {"error: any key", kScreenError, {}, 'z', C::None, kScreenMainMenu, {}, 0},
        {"error: a click", kScreenError, {}, 0, C::Elsewhere, kScreenMainMenu, {}, 1},
        {"reply 10 is answered at once", kScreenMainMenu, {Reply({}, 10)}, 0, C::None, kScreenMainMenu, {10}, 0},
        {"reply 18 of 30 entries is read as 24",
         kScreenMainMenu,
         {[] {
             VRKPacket p;
             p.Put16(18).Put16(30);
             for (int i = 0; i < 24; ++i) p.Put16(i).Put32(i);
             return p;
         }()},
         0,
         C::None,
         kScreenMainMenu,
         {},
         0},
    };
    for (const Step& s : steps) {
        SetUp();
        h.Reset();
        Start(kScreenMessagePage);
        h.queue.push_back(ListReply({"Ann", "Bob"}));
        screens->Pass();
        h.sent.clear();
        GetPlayer().SetName("");
        screens->Machine().SetState(s.from);
        for (const VRKPacket& r : s.replies) h.queue.push_back(r);
        Result r;
        if (s.click == C::None)
            r = PassWith(s.key);
        else if (s.click == C::Elsewhere)
            r = ClickAt(kViewWidth / 2, 3);
        else
            r = ClickOn(s.click);
        EXPECT_EQ(r, Result::Continue) << s.what;
        EXPECT_EQ(screens->Machine().State(), s.to) << s.what;
        EXPECT_EQ(h.published, s.to) << s.what;
        EXPECT_EQ(h.SentIds(), s.sends) << s.what;
        EXPECT_EQ(h.clicks, s.clickSounds) << s.what;
        EXPECT_EQ(h.locks, h.unlocks) << s.what;
    }
}

TEST_F(CharacterScreensLoop, ChoosingACharacterLeavesAtTheNextPass) {
    h.lastPlayer = "BOB";
    Start(kScreenOpenList);
    h.server = [](const VRKPacket& p, Harness& hh) {
        if (p.PeekId() == 26) hh.queue.push_back(ListReply({"Ann", "Bob", "Cid"}));
    };
    EXPECT_EQ(screens->Pass(), Result::Continue);  // request 26 goes out
    EXPECT_EQ(screens->Pass(), Result::Continue);  // its reply selects the last played name
    EXPECT_EQ(screens->Machine().Selection(), 1);
    ClickOn(C::Row, 2);
    EXPECT_EQ(screens->Machine().Selection(), 2);
    h.keys.push_back(13);
    EXPECT_EQ(screens->Pass(), Result::Continue);
    EXPECT_EQ(h.published, kScreenInGame);
    EXPECT_EQ(screens->Pass(), Result::Left);
    EXPECT_EQ(GetChosenCharacterName(), "Cid");
    EXPECT_TRUE(GetGameFlow().characterChosen.load());
}

TEST_F(CharacterScreensLoop, AClickOnNothingDoesNotCarryIntoTheNextPass) {
    Start(kScreenCharacterList);
    h.queue.push_back(ListReply({"Ann"}));
    ClickAt(kViewWidth / 2, 3);
    EXPECT_EQ(screens->Machine().State(), kScreenCharacterList);
    const auto [x, y] = Where(kScreenCharacterList, C::Create, 0, 0, 1);
    h.mouse = {x, y, 0};
    screens->Pass();  // the pointer is over the button, nothing pressed
    EXPECT_EQ(screens->Machine().State(), kScreenCharacterList);
}

TEST_F(CharacterScreensLoop, SilenceShowsConnectionLostAndAKeyCloses) {
    Start(kScreenMainMenu);
    h.queue.push_back(Reply({}, 10));
    screens->Pass();
    // 91 seconds of passes without a reply: the loss shows at the next two-second check.
    for (int i = 0; i < 5000 && screens->Machine().State() != kScreenConnectionLost; ++i) screens->Pass();
    EXPECT_EQ(screens->Machine().State(), kScreenConnectionLost);
    EXPECT_EQ(screens->Machine().ErrorLine1(), "Text 497");
    EXPECT_EQ(screens->Machine().ErrorLine2(), "Text 498");
    EXPECT_EQ(h.published, kScreenConnectionLost);
    EXPECT_EQ(h.closed, 0u);
    EXPECT_EQ(PassWith('k'), Result::Closed);
    EXPECT_EQ(h.closed, FrontEnd::kCloseLost);
}

TEST_F(CharacterScreensLoop, TheSilenceLimitIsNinetySeconds) {
    Start(kScreenMainMenu);
    // Replies keep coming every 80 seconds: no loss.
    for (int round = 0; round < 3; ++round) {
        h.clock.Advance(80'000);
        h.queue.push_back(Reply({}, 10));
        screens->Pass();
        EXPECT_EQ(screens->Machine().State(), kScreenMainMenu) << round;
    }
}

TEST_F(CharacterScreensLoop, TransportAliveTestAndQuitFlag) {
    Start(kScreenMainMenu);
    h.alive = false;
    screens->Pass();
    EXPECT_EQ(screens->Machine().State(), kScreenConnectionLost);
    h.quit = true;
    EXPECT_EQ(screens->Pass(), Result::Quit);
}

TEST_F(CharacterScreensLoop, MenuQuitClosesWithItsMarker) {
    Start(kScreenMainMenu);
    EXPECT_EQ(ClickOn(C::MenuButton, 3), Result::Closed);
    EXPECT_EQ(h.closed, FrontEnd::kCloseQuit);
    EXPECT_EQ(h.clicks, 1);
}

TEST_F(CharacterScreensLoop, ReplyTwentyEndsTheLoop) {
    Start(kScreenMainMenu);
    h.queue.push_back(Reply({}, 20));
    EXPECT_EQ(screens->Pass(), Result::Continue);
    EXPECT_EQ(screens->Pass(), Result::Quit);
}

TEST_F(CharacterScreensLoop, AShortReplyEndsTheLoopWithItsLogLine) {
    LogCapture log;
    Start(kScreenCharacterList);
    VRKPacket cut;
    cut.Put16(26).Put8(2).Put8(3).PutBytes("An");  // shorter than its entries
    h.queue.push_back(cut);
    EXPECT_EQ(screens->Pass(), Result::Failed);
    EXPECT_TRUE(log.Contains("VRKSocket Line: 5706"));
    EXPECT_TRUE(log.Contains("Exception: Unknowed"));
    EXPECT_EQ(h.locks, h.unlocks);
}

TEST_F(CharacterScreensLoop, CreationThroughThePassLoop) {
    Start(kScreenCharacterList);
    h.server = [](const VRKPacket& p, Harness& hh) {
        switch (p.PeekId()) {
            case 90: hh.queue.push_back(Reply({0}, 90)); break;
            case 25:
                hh.queue.push_back(Reply({0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 90, 0, 0, 0, 80, 0, 30, 0, 20}, 25));
                break;
            case 26: hh.queue.push_back(ListReply({"Ann"})); break;
            default: break;
        }
    };
    h.queue.push_back(ListReply({"Ann"}));
    ClickOn(C::Create);
    screens->Pass();
    ASSERT_EQ(screens->Machine().State(), kScreenCreateName);
    for (uint8_t k : {' ', 'z', 'O', 'e'}) PassWith(k);
    EXPECT_EQ(GetPlayer().GetName(), "ZOe");
    ClickOn(C::Next);  // request 90; its reply arrives with the next pass
    screens->Pass();
    ASSERT_EQ(screens->Machine().State(), kScreenCreateGender);
    ClickOn(C::Women);
    PassWith(13);
    ASSERT_EQ(screens->Machine().State(), kScreenCreateQuestions);
    for (int i = 0; i < 4; ++i) {
        ClickOn(C::AnswerBox, 1);
        ClickOn(C::Next);
    }
    screens->Pass();
    ASSERT_EQ(screens->Machine().State(), kScreenCreateStatistics);
    EXPECT_EQ(GetPlayer().strength.load(), 5);
    EXPECT_EQ(GetPlayer().mana.load(), 20);
    const std::vector<VRKPacket>& sent = h.sent;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().PeekId(), 25);
    EXPECT_EQ(sent.back().Bytes()[7], 1);  // the gender byte: women
    ClickOn(C::Next);
    EXPECT_EQ(screens->Pass(), Result::Continue);  // reply 26 commits
    EXPECT_EQ(screens->Pass(), Result::Left);
    EXPECT_EQ(GetChosenCharacterName(), "ZOe");
    EXPECT_EQ(AccountCharacters::Instance().Count(), 2);
}

TEST_F(CharacterScreensLoop, MouseTurnsAReleaseIntoOneClick) {
    ManualClock clock(1000);
    FrontEndMouse mouse(clock);
    mouse.Apply(5, 6, true);
    EXPECT_EQ(mouse.Read().left, 1);
    mouse.Apply(7, 8, false);
    const FrontEndMouseState first = mouse.Read();
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.x, 7);
    EXPECT_EQ(mouse.Read().left, 0);  // consumed
    clock.Advance(100);
    mouse.Apply(7, 8, true);
    mouse.Apply(7, 8, false);
    EXPECT_EQ(mouse.Read().left, 3);  // a second release within 250 ms
    clock.Advance(400);
    mouse.Apply(7, 8, true);
    mouse.Apply(7, 8, false);
    EXPECT_EQ(mouse.Read().left, 2);
}

// The screens' mouse as the program polls it, from the window thread's input events: a press and a
// release handled together (a touchpad's tap, a click sent by a tool) still click, and two such
// clicks 100 ms apart make a double click.
TEST_F(CharacterScreensLoop, APressAndAReleaseHandledTogetherStillClick) {
    ManualClock clock(1000);
    FrontEndMouse mouse(clock);
    qyx::platform::ResetInputState(true, true);
    mouse.Poll();
    auto quickClick = [](float x, float y) {
        qyx::platform::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, true, x, y));
        qyx::platform::HandleInputEvent(sdltest::Button(SDL_BUTTON_LEFT, false, x, y));
    };
    quickClick(7, 8);
    mouse.Poll();
    FrontEndMouseState read = mouse.Read();
    EXPECT_EQ(read.left, 2);
    EXPECT_EQ(read.x, 7);
    EXPECT_EQ(read.y, 8);
    clock.Advance(100);
    quickClick(7, 8);
    mouse.Poll();
    EXPECT_EQ(mouse.Read().left, 3);
    clock.Advance(400);
    quickClick(7, 8);
    quickClick(7, 8);
    mouse.Poll();
    EXPECT_EQ(mouse.Read().left, 3) << "two clicks in one poll";
    EXPECT_EQ(mouse.Read().left, 0);
    qyx::platform::ResetInputState(false, false);
}

// Keys as the window thread gets them: Enter's key down, or a letter's key down and the text it types;
// `repeat` for a held key's repeats.
struct TypedKey {
    uint32_t vk;
    const char* text;
    bool repeat;
};
constexpr TypedKey kEnterKey{13, "", false};
constexpr TypedKey kEnterRepeat{13, "", true};
constexpr TypedKey kQKey{'Q', "q", false};

void TypeThroughTheWindow(const std::vector<TypedKey>& keys) {
    for (const TypedKey& k : keys) {
        startup::OnTypingKeyDown(k.vk, false, false, false, k.repeat);
        if (*k.text) startup::OnTypedText(k.text);
    }
}

// Keys go the program's way, from the window thread's typing to the screens' key queue: keys typed
// while connecting and loading (front-end state 0) are not replayed on the first screen, a held
// key's repeats do not pile up, and keys typed once a screen shows wait for it in order.
TEST_F(CharacterScreensLoop, KeysTypedBeforeTheScreensShowAreNotReplayedThere) {
    struct Case {
        const char* what;
        std::vector<TypedKey> whileLoading, onTheScreen;
        int8_t after;  // the screen after six passes
        bool chosen, closed;
    };
    const std::vector<TypedKey> heldEnter{kEnterKey,    kEnterRepeat, kEnterRepeat, kEnterRepeat,
                                          kEnterRepeat, kEnterRepeat, kEnterRepeat};
    const Case cases[] = {
        {"three Enters while loading", {kEnterKey, kEnterKey, kEnterKey}, {}, kScreenMessagePage, false, false},
        {"Enter then q while loading", {kEnterKey, kQKey}, {}, kScreenMessagePage, false, false},
        {"a held Enter while loading", heldEnter, {}, kScreenMessagePage, false, false},
        {"a held Enter on the message page moves one screen", {}, heldEnter, kScreenMainMenu, false, false},
        {"Enter while loading, then Enter on the screen", {kEnterKey}, {kEnterKey}, kScreenMainMenu, false, false},
        {"three Enters on the screen enter the world",
         {},
         {kEnterKey, kEnterKey, kEnterKey},
         kScreenInGame,
         true,
         false},
        {"Enter then q on the screen quit", {}, {kEnterKey, kQKey}, kScreenMainMenu, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.Reset();
        h.lastPlayer = "BOB";
        h.server = [](const VRKPacket& p, Harness& hh) {
            if (p.PeekId() == 26) hh.queue.push_back(ListReply({"Ann", "Bob", "Cid"}));
        };
        GetGameFlow().characterChosen = false;
        FrontEndKey::Instance().Clear();
        g_FrontEndState = 0;  // the login and the loading screens
        TypeThroughTheWindow(c.whileLoading);

        CharacterScreensEnvironment env = h.Env(false);
        const CharacterScreensEnvironment program = DefaultCharacterScreensEnvironment();
        env.takeKey = program.takeKey;
        env.dropKeys = program.dropKeys;
        env.publishState = [this](int8_t state) {
            h.published = state;
            g_FrontEndState = state;
        };
        screens = std::make_unique<CharacterScreens>(env);
        screens->Enter(kScreenMessagePage);
        TypeThroughTheWindow(c.onTheScreen);
        for (int i = 0; i < 6 && screens->Pass() == Result::Continue;) ++i;
        EXPECT_EQ(screens->Machine().State(), c.after);
        EXPECT_EQ(GetGameFlow().characterChosen.load(), c.chosen);
        EXPECT_EQ(h.closed != 0, c.closed);
        screens.reset();
    }
    FrontEndKey::Instance().Clear();
    GetGameFlow().characterChosen = false;
    g_FrontEndState = 0;
}

// ---- the click, heard ----

// The screens' click as the program wires it (the drop-item sound of the wiring), heard through
// the sound engine's mixer.
class CharacterScreensClick : public soundtest::SoundEnv {
protected:
    void SetUp() override {
        SoundEnv::SetUp();
        WriteBank({Entry("Generic Drop Item", std::vector<uint8_t>(8820, 0x40))});  // 0.2 s at half scale
        StartAudio();
        opts.inGame = false;
        Global::GetInstance().SetViewSize(kViewWidth, kViewHeight);
        GetGameFlow().characterChosen = false;
        CharacterScreenHooks hooks;
        startup::AddFrontEndClickHooks(hooks);
        SetCharacterScreenHooks(std::move(hooks));
    }
    void TearDown() override {
        screens.reset();
        for (int i = 0; i < 100; ++i) MixPeak();
        DestroyDropItemSound();  // nothing sounds any more: every click goes
        SetCharacterScreenHooks({});
        GetGameFlow().characterChosen = false;
        SoundEnv::TearDown();
    }

    Harness h;
    std::unique_ptr<CharacterScreens> screens;
};

TEST_F(CharacterScreensClick, TheClickThatLeavesTheScreensIsHeardAfterThem) {
    const size_t voices = MixerVoiceCount();
    CharacterScreensEnvironment env = h.Env(false);
    env.frontEnd.playClick = [] { PlayDropItemSound(); };  // the program's
    screens = std::make_unique<CharacterScreens>(env);
    screens->Enter(kScreenCharacterList);
    h.queue.push_back(ListReply({"Ann"}));
    screens->Pass();
    const auto [x, y] = Where(kScreenCharacterList, C::EnterArea, 0, 0, 1);
    h.mouse = {x, y, 0};
    h.clickPending = true;
    EXPECT_TRUE(screens->Run()) << "the click on the enter area leaves with the character";
    EXPECT_GT(MixPeak(), 0.3f) << "the screens have let their click go, still sounding";
    CreateDropItemSound();  // the next screens make theirs at once (the login screen's way out)
    EXPECT_GT(MixPeak(), 0.3f);
    for (int i = 0; i < 40; ++i) MixPeak();
    EXPECT_LT(MixPeak(), 0.3f) << "it has played out";
    DestroyDropItemSound();
    EXPECT_EQ(MixerVoiceCount(), voices) << "a silent click goes at once, and the one kept before it with it";
}

// ---- drawing ----

uint16_t Pack(uint8_t index) {
    const uint8_t r = uint8_t((index % 32) * 8), g = uint8_t((index / 32) * 32), b = 128;
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

class CharacterScreensDrawing : public CharacterScreensLoop {
protected:
    void WriteSprites(bool complete) {
        spritewriter::PaletteSpec palette;
        palette.name = "Bright1";
        for (int i = 0; i < 256; ++i) {
            palette.colours[3 * i] = uint8_t((i % 32) * 8);
            palette.colours[3 * i + 1] = uint8_t((i / 32) * 32);
            palette.colours[3 * i + 2] = 128;
        }
        ASSERT_TRUE(spritewriter::WritePaletteFile(dir.Path(), 0, {palette}, settings));
        std::vector<spritewriter::SpriteSpec> sprites;
        for (int i = 0; i < kFrontEndSpriteCount; ++i) {
            const S id = static_cast<S>(i);
            if (!complete && id != S::Background) continue;
            if (id == S::GuiButton2N || id == S::GuiButton2H || id == S::GuiButton2Mask) continue;  // same names
            spritewriter::SpriteSpec s;
            s.name = FrontEndSpriteName(id, 2);
            s.kind = 1;
            const SpriteSize size = TestSize(id);
            s.width = uint16_t(size.width);
            s.height = uint16_t(size.height);
            s.type = 0;
            s.image.assign(size_t(s.width) * s.height, uint8_t(IndexOf(id)));
            sprites.push_back(s);
        }
        ASSERT_TRUE(spritewriter::WriteSpriteSet(dir.Path(), 0, sprites, settings));
        palettes = std::make_unique<CV2PalManager>(dir.Path());
        db.SetFolder(dir.Path());
        db.SetPaletteManager(palettes.get());
        SetActiveSpriteDatabase(&db);
        SetActiveSpritePalettes(palettes.get());
    }
    void TearDown() override {
        screens.reset();
        SetActiveSpriteDatabase(nullptr);
        SetActiveSpritePalettes(nullptr);
        CharacterScreensLoop::TearDown();
    }
    static int IndexOf(S id) { return id == S::GuiButton2N ? IndexOf(S::GuiButtonN) : 10 + static_cast<int>(id); }
    uint16_t At(int x, int y) {
        const std::vector<uint16_t> px = ReadPixels(display.Get().GetBackBuffer());
        return px.at(size_t(y) * kViewWidth + size_t(x));
    }

    HeadlessDisplay display{kViewWidth, kViewHeight};
    TempFolder dir;
    SpriteFileSettings settings;
    std::unique_ptr<CV2PalManager> palettes;
    CV2Database db;
};

TEST_F(CharacterScreensDrawing, EveryScreenDrawsItsPanelsButtonsAndHighlights) {
    WriteSprites(true);
    struct Figure {
        int x, y, direction;
        int16_t type;
        std::array<uint16_t, 9> appearance;
    };
    std::vector<Figure> figures;
    std::vector<std::pair<int, int>> cursors;
    CharacterScreenHooks hooks;
    hooks.drawFigure = [&](int x, int y, int d, const RECT& view, int16_t type, const std::array<uint16_t, 9>& a) {
        EXPECT_EQ(view.right, kViewWidth);
        figures.push_back({x, y, d, type, a});
    };
    hooks.drawCursor = [&](int x, int y) { cursors.emplace_back(x, y); };
    SetCharacterScreenHooks(hooks);
    Start(kScreenMessagePage, true);
    const FrontEndGeometry g = screens->Geometry();
    ASSERT_EQ(g.Size(S::IntroBack).width, 600);

    // The message page: background, panel, back arrow; the scroll starts 40 pixels above the
    // panel's bottom edge.
    h.mouse = {700, 5, 0};
    screens->Pass();
    EXPECT_EQ(h.presents, 1);
    EXPECT_EQ(At(799, 0), Pack(uint8_t(IndexOf(S::Background))));
    const ScreenPanel page = PanelOf(kScreenMessagePage, g);
    EXPECT_EQ(At(page.x + 1, page.y + 60), Pack(uint8_t(IndexOf(S::IntroBack))));
    EXPECT_EQ(screens->Machine().ScrollPosition(), 2 * (page.y + 400) - 80);
    screens->Pass();
    EXPECT_EQ(screens->Machine().ScrollPosition(), 2 * (page.y + 400) - 82);
    const auto [bx, by] = g.CornerBack();
    EXPECT_EQ(At(bx + 1, by + 1), Pack(uint8_t(IndexOf(S::PrevN))));
    ASSERT_FALSE(cursors.empty());
    EXPECT_EQ(cursors.back(), std::make_pair(700, 5));

    // The menu: the button under the pointer is drawn highlighted.
    h.keys.push_back(' ');
    screens->Pass();
    ASSERT_EQ(screens->Machine().State(), kScreenMainMenu);
    const ScreenPanel menu = PanelOf(kScreenMainMenu, g);
    h.mouse = {menu.x + 41, menu.y + 45 + 29, 0};  // over button 1
    screens->Pass();
    screens->DrawFrame();
    EXPECT_EQ(At(menu.x + 42, menu.y + 46), Pack(uint8_t(IndexOf(S::MenuButtonN))));
    EXPECT_EQ(At(menu.x + 42, menu.y + 46 + 29), Pack(uint8_t(IndexOf(S::MenuButtonH))));
    EXPECT_EQ(At(menu.x + 2, menu.y + 2), Pack(uint8_t(IndexOf(S::ConnectBack))));

    // The list with a figure: appearance words 0-4, 8, 9, 15 and the extra word, podium glow.
    h.keys.push_back(13);
    screens->Pass();
    ASSERT_EQ(screens->Machine().State(), kScreenCharacterList);
    h.queue.push_back(ListReply({"Ann", "Bob"}));
    VRKPacket looks;
    looks.Put16(153).Put8(2);
    for (int e = 0; e < 2; ++e)
        for (int w = 0; w < 18; ++w) looks.Put16(uint32_t(100 * e + w));
    h.queue.push_back(looks);
    screens->Pass();
    figures.clear();
    screens->Pass();
    const ScreenPanel list = PanelOf(kScreenCharacterList, g);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].x, list.x + 323);
    EXPECT_EQ(figures[0].y, list.y + 199);
    EXPECT_EQ(figures[0].type, 10011);
    EXPECT_EQ(figures[0].appearance, (std::array<uint16_t, 9>{0, 1, 2, 3, 4, 8, 9, 15, 17}));
    EXPECT_EQ(At(list.x + 286, list.y + 68), Pack(uint8_t(IndexOf(S::PodiumGlow))));
    EXPECT_EQ(At(list.x + 25, list.y + 325), Pack(uint8_t(IndexOf(S::GuiButtonN))));
    // The pointer in the enter area turns the arrow to its highlight.
    h.mouse = {list.x + 470, list.y + 330, 0};
    screens->Pass();
    screens->DrawFrame();
    EXPECT_EQ(At(list.x + 503, list.y + 352), Pack(uint8_t(IndexOf(S::NextH))));

    // Every other screen draws its panel; creation steps show the default figure.
    struct Screen {
        int8_t state;
        S panel;
    };
    const Screen others[] = {
        {kScreenDeleteCharacter, S::SelectBack},    {kScreenStartCreation, S::Create01},
        {kScreenCreateGender, S::Create02},         {kScreenCreateQuestions, S::Create03},
        {kScreenCreateStatistics, S::Create04},     {kScreenError, S::ConnectBackErr},
        {kScreenConnectionLost, S::ConnectBackErr}, {kScreenIntroPage, S::IntroBack},
        {kScreenVersionPage, S::IntroBack},
    };
    for (const Screen& s : others) {
        screens->Machine().SetState(s.state);
        figures.clear();
        h.mouse = {0, 0, 0};
        screens->DrawFrame();
        const ScreenPanel p = PanelOf(s.state, g);
        EXPECT_EQ(At(p.x + 3, p.y + 3), Pack(uint8_t(IndexOf(s.panel)))) << int(s.state);
        if ((s.state >= kScreenCreateName && s.state <= kScreenCreateStatistics) || s.state == kScreenStartCreation) {
            ASSERT_EQ(figures.size(), 1u) << int(s.state);
            EXPECT_EQ(figures[0].x, p.x + 126);
            EXPECT_EQ(figures[0].appearance, (std::array<uint16_t, 9>{285, 0, 0, 0, 284, 0, 0, 0, 0}));
        }
    }
    // The selected answer box is highlighted.
    screens->Machine().SetState(kScreenCreateQuestions);
    screens->DrawFrame();
    const ScreenPanel q = PanelOf(kScreenCreateQuestions, g);
    EXPECT_EQ(At(q.x + 284, q.y + 135), Pack(uint8_t(IndexOf(S::QuestionH))));
    EXPECT_EQ(At(q.x + 284, q.y + 135 + 48), Pack(uint8_t(IndexOf(S::QuestionN))));
}

// On the list the enter arrow is lit exactly where a click enters the game: inside the enter area,
// both of its edges included, and nowhere past them.
TEST_F(CharacterScreensDrawing, TheEnterArrowIsLitExactlyWhereAClickEnters) {
    WriteSprites(true);
    Start(kScreenCharacterList, true);
    const FrontEndGeometry g = screens->Geometry();
    const ScreenPanel list = PanelOf(kScreenCharacterList, g);
    const int left = list.x + 418, top = list.y + 326, right = left + 77, bottom = top + 17;
    struct Case {
        const char* where;
        int x, y;
        bool enters;
    };
    const Case cases[] = {
        {"the middle", left + 40, top + 8, true},         {"the top left corner", left, top, true},
        {"the bottom right corner", right, bottom, true}, {"left of it", left - 1, top + 8, false},
        {"above it", left + 40, top - 1, false},          {"right of it", right + 1, top + 8, false},
        {"below it", left + 40, bottom + 1, false},
    };
    for (const Case& c : cases) {
        h.mouse = {c.x, c.y, 0};
        screens->Pass();
        ASSERT_EQ(screens->Machine().State(), kScreenCharacterList) << c.where;
        screens->DrawFrame();
        EXPECT_EQ(At(list.x + 503, list.y + 352), Pack(uint8_t(IndexOf(c.enters ? S::NextH : S::NextN)))) << c.where;
        const FrontEndInput click = HitTest(ScreenElements(kScreenCharacterList, g, screens->Machine().FirstRow(),
                                                           AccountCharacters::Instance().Count()),
                                            c.x, c.y);
        EXPECT_EQ(click.click == C::EnterArea, c.enters) << c.where;
    }
}

TEST_F(CharacterScreensDrawing, PageTextClimbingOutOfTheBoxIsCutAtItsBorder) {
    WriteSprites(true);
    Start(kScreenMessagePage, true);
    const FrontEndGeometry g = screens->Geometry();
    const ScreenPanel page = PanelOf(kScreenMessagePage, g);
    const PageBox box = TextPageBox(page.x, page.y, g.Size(S::IntroBack).width, g.Size(S::IntroBack).height);
    const uint16_t panel = Pack(uint8_t(IndexOf(S::IntroBack)));
    h.mouse = {5, 5, 0};
    // The first line half across the box's top edge (the pass moves it up by one pixel first).
    const int lineTop = box.top - 12;
    screens->Machine().SetScrollPosition(2 * lineTop + 2);
    screens->Pass();
    ASSERT_EQ(screens->Machine().ScrollPosition(), 2 * lineTop);
    int onBorder = 0, inBox = 0;
    const std::vector<uint16_t> px = ReadPixels(display.Get().GetBackBuffer());  // one read for the whole scan
    for (int y = page.y; y < box.top + 20; ++y)
        for (int x = box.left; x < box.right; ++x) {
            if (px.at(size_t(y) * kViewWidth + size_t(x)) == panel) continue;
            (y < box.top ? onBorder : inBox) += 1;
        }
    EXPECT_EQ(onBorder, 0) << "text drawn over the box's top border";
    EXPECT_GT(inBox, 0) << "the part of the line inside the box is drawn";
}

TEST_F(CharacterScreensDrawing, ButtonCaptionsStayInsideTheirButtonsInTheGamesTypeface) {
    // The captions of the list's Create and Delete buttons, of the deletion's two buttons and the
    // list's Enter before its arrow, in the stand-in typeface the run installs as the game's: none
    // touches its button's edges, and Enter ends before the arrow.
    MORVANE_REQUIRE_PREREQUISITE(std::filesystem::exists(demodata::kStandInTypeface),
                                 "fonts-dejavu-extra is not installed");
    TempFolder install;
    ASSERT_TRUE(demodata::WriteDemoTypeface(install.Path()).ok);
    const std::string face = install.Path() + "/Fonts/" + demodata::kTypefaceFile;
    ASSERT_NE(qyx::platform::PortableAddFontResourceEx(face.c_str(), qyx::platform::FR_PRIVATE, nullptr), 0);
    WriteSprites(true);
    CharacterScreensEnvironment env = h.Env(true);
    env.frontEnd.text = [](int id) -> std::string {
        switch (id) {
            case 4: return "Create";
            case 7: return "Delete";
            case 25: return "Delete";
            case 26: return "Cancel";
            case 105: return "Enter";
            default: return "";
        }
    };
    screens = std::make_unique<CharacterScreens>(env);
    screens->Enter(kScreenCharacterList);
    h.mouse = {2, 2, 0};
    const FrontEndGeometry g = screens->Geometry();
    constexpr int kCaptionMargin = 4;  // pixels kept clear inside a button's edges (its frame and a gap)
    // The columns holding caption pixels (white, or blended from white: a high green channel,
    // which none of the test sprites has) in the rows of the buttons, from `left` to `right`.
    auto captionColumns = [&](int left, int right, int top) {
        const std::vector<uint16_t> px = ReadPixels(display.Get().GetBackBuffer());
        std::pair<int, int> span{INT32_MAX, INT32_MIN};
        for (int y = top - 4; y < top + 30; ++y)
            for (int x = left; x < right; ++x)
                if (((px.at(size_t(y) * kViewWidth + size_t(x)) >> 5) & 63) >= 40)
                    span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    const struct {
        int8_t state;
        const char* caption;
        int buttonLeft;  // from the panel's left
        int end;         // the first column the caption must stay clear of
    } captions[] = {
        {kScreenCharacterList, "Create", 24, 24 + 79},     {kScreenCharacterList, "Delete", 103, 103 + 79},
        {kScreenCharacterList, "Enter", 418, 468},         {kScreenDeleteCharacter, "Delete", 343, 343 + 79},
        {kScreenDeleteCharacter, "Cancel", 427, 427 + 79},
    };
    for (const auto& c : captions) {
        SCOPED_TRACE(c.caption);
        screens->Machine().SetState(c.state);
        screens->DrawFrame();
        const ScreenPanel panel = PanelOf(c.state, g);
        // Within the button only: a caption that crosses an edge has pixels on the edge, and the
        // neighbouring button's caption stays out.
        const auto [first, last] = captionColumns(panel.x + c.buttonLeft, panel.x + c.end, panel.y + 324);
        ASSERT_LE(first, last) << "no caption drawn";
        if (c.buttonLeft != 418) {
            EXPECT_GE(first, panel.x + c.buttonLeft + kCaptionMargin);
        }
        EXPECT_LT(last, panel.x + c.end - kCaptionMargin);
    }
    screens.reset();
    qyx::platform::PortableRemoveFontResourceEx(face.c_str(), qyx::platform::FR_PRIVATE, nullptr);
}

// As the program's input wiring fills them, the screens switch the game cursor to the front-end pointer (entry 15
// of the cursor table, no walk direction) and draw it at the pointer, not the plain arrow.
TEST_F(CharacterScreensDrawing, TheProgramsScreensDrawTheGameCursorsFrontEndPointer) {
    WriteSprites(true);
    startup::WireInput();
    CV2Sprite pointer, arrow;
    ASSERT_NE(pointer.LoadFromDatabase(FrontEndSpriteName(S::PrevN, 2), 0, 1), 0);
    ASSERT_NE(arrow.LoadFromDatabase(FrontEndSpriteName(S::NextN, 2), 0, 1), 0);
    std::array<CV2Sprite*, MouseCursor::kTableSize> table{}, masks{};
    table[MouseCursor::kArrow] = &arrow;
    table[15] = &pointer;
    MouseCursor::SetTable(table.data(), masks.data());
    Mouse::SetPointerInside(true);
    WalkModeCursor = 0;
    Start(kScreenMainMenu, true);
    EXPECT_EQ(WalkModeCursor.load(), 15) << "the front-end pointer, chosen on entry";
    h.mouse = {400, 300, 0};
    screens->Pass();
    EXPECT_EQ(At(401, 302), Pack(uint8_t(IndexOf(S::PrevN)))) << "the pointer sprite at the pointer";
    EXPECT_EQ(WalkModeCursor.load(), 15) << "no walk direction replaces it";
    WalkModeCursor = 0;
    Mouse::SetPointerInside(false);
    MouseCursor::SetTable(nullptr, nullptr);
    MouseCursor::SetDrawHooks({});
    UIMouseEvent::SetReceiver(nullptr);
    SetWorldActionEnv(nullptr);
}

// Started by a launcher hand-off, nothing has sampled the mouse before the character screens: their
// entry, as the program wires it, starts the mouse thread, which finds the pointer in the window,
// and every screen draws the pointer without anyone setting the pointer-inside flag.
TEST_F(CharacterScreensDrawing, AfterAHandOffTheProgramsEntryBringsThePointer) {
    WriteSprites(true);
    startup::WireInput();
    startup::WireKeyboard();
    CV2Sprite pointer, arrow;
    ASSERT_NE(pointer.LoadFromDatabase(FrontEndSpriteName(S::PrevN, 2), 0, 1), 0);
    ASSERT_NE(arrow.LoadFromDatabase(FrontEndSpriteName(S::NextN, 2), 0, 1), 0);
    std::array<CV2Sprite*, MouseCursor::kTableSize> table{}, masks{};
    table[MouseCursor::kArrow] = &arrow;
    table[15] = &pointer;
    MouseCursor::SetTable(table.data(), masks.data());
    Mouse::SetPointerInside(false);
    WalkModeCursor = 0;
    qyx::platform::ResetInputState(false, true);
    qyx::platform::HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_MOUSE_ENTER));
    qyx::platform::HandleInputEvent(sdltest::Motion(400, 300));

    Start(kScreenMessagePage, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Mouse::IsPointerInside() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(Mouse::IsPointerInside()) << "the screens' entry started the mouse thread";
    EXPECT_EQ(WalkModeCursor.load(), 15) << "the thread's start (it shows the UI root) came before the pointer shape";
    h.mouse = {400, 300, 0};
    for (const int8_t state : {kScreenMessagePage, kScreenMainMenu, kScreenCharacterList, kScreenCreateName,
                               kScreenCreateGender, kScreenCreateQuestions, kScreenCreateStatistics}) {
        SCOPED_TRACE(int(state));
        screens->Machine().SetState(state);
        screens->Pass();
        EXPECT_EQ(At(401, 302), Pack(uint8_t(IndexOf(S::PrevN)))) << "the front-end pointer at the pointer";
    }

    screens.reset();
    StopMouseThread();
    qyx::platform::ResetInputState(false, false);
    WalkModeCursor = 0;
    Mouse::SetPointerInside(false);
    MouseCursor::SetTable(nullptr, nullptr);
    MouseCursor::SetDrawHooks({});
    UIMouseEvent::Instance().Clear();
    UIMouseEvent::SetReceiver(nullptr);
    SetWorldActionEnv(nullptr);
}

// The login screen and the built-in launcher draw the cursor through the hook the program gives the
// game thread: the arrow at the pointer while it is over the window, and nothing once it has left (no
// arrow stays behind where it went out).
TEST_F(CharacterScreensDrawing, TheLoginScreensArrowLeavesWithThePointer) {
    WriteSprites(true);
    startup::WireInput();
    CV2Sprite arrow;
    ASSERT_NE(arrow.LoadFromDatabase(FrontEndSpriteName(S::NextN, 2), 0, 1), 0);
    CursorTables& tables = GetCursorTables();
    const CursorTables before = tables;
    tables.cursor.fill(nullptr);
    tables.mask.fill(nullptr);
    tables.cursor[MouseCursor::kArrow] = &arrow;
    WalkModeCursor = 0;
    VRKSocketHooks hooks;
    startup::AddCursorGameThreadHooks(hooks);
    const std::function<void(int32_t, int32_t)> drawCursor = hooks.drawCursor;
    ASSERT_TRUE(drawCursor);
    const uint16_t arrowColour = Pack(uint8_t(IndexOf(S::NextN)));
    auto drawnFrame = [&] {
        DDrawSurface* back = display.Get().GetBackBuffer();
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        std::memset(d.lpSurface, 0, size_t(d.lPitch) * d.dwHeight);
        back->Unlock(nullptr);
        drawCursor(400, 300);
        return At(401, 302);
    };

    qyx::platform::ResetInputState(true, true);
    qyx::platform::HandleInputEvent(sdltest::Motion(400, 300));
    EXPECT_EQ(drawnFrame(), arrowColour) << "the arrow at the pointer";
    qyx::platform::HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_MOUSE_LEAVE));
    EXPECT_NE(drawnFrame(), arrowColour) << "no arrow where the pointer left the window";
    qyx::platform::HandleInputEvent(sdltest::Window(SDL_EVENT_WINDOW_MOUSE_ENTER));
    EXPECT_EQ(drawnFrame(), arrowColour) << "back with the pointer";

    tables = before;
    qyx::platform::ResetInputState(false, false);
    Mouse::SetPointerInside(false);
    MouseCursor::SetTable(nullptr, nullptr);
    MouseCursor::SetDrawHooks({});
    UIMouseEvent::SetReceiver(nullptr);
    SetWorldActionEnv(nullptr);
}

TEST_F(CharacterScreensDrawing, MissingSpritesAndHooksDrawWhatExists) {
    WriteSprites(false);  // only the background; no "Black Tile" either
    Start(kScreenMessagePage, true);
    h.mouse = {400, 300, 0};
    const int8_t states[] = {kScreenMessagePage,
                             kScreenMainMenu,
                             kScreenCharacterList,
                             kScreenDeleteCharacter,
                             kScreenCreateName,
                             kScreenCreateGender,
                             kScreenCreateQuestions,
                             kScreenCreateStatistics,
                             kScreenError,
                             kScreenConnectionLost,
                             kScreenOpenList,
                             kScreenInGame,
                             99};
    for (int8_t s : states) {
        screens->Machine().SetState(s);
        screens->DrawFrame();
        EXPECT_EQ(At(0, 0), Pack(uint8_t(IndexOf(S::Background)))) << int(s);
    }
    // Without a cursor hook the pass draws a plain arrow at the pointer.
    screens->Machine().SetState(kScreenMainMenu);
    screens->Pass();
    EXPECT_EQ(At(400, 300), 0x0000);
    EXPECT_EQ(At(401, 302), 0xFFFF);
    // Clicks still reach the machine: the menu has no buttons to hit, so a click shows the message.
    ClickAt(400, 300);
    EXPECT_EQ(screens->Machine().State(), kScreenMessagePage);
}

}  // namespace
