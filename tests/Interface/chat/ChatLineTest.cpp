// The chat line in a host box of its own: its controls' places and modes, the repeat guard, the
// requests and refusals of each mode, the history, the editing keys, the page name field, the
// channel drop-down and the channel list of message 75.
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/ChatLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Interface/chat/ChatCommands.h"
#include "Interface/chat/ChatWindowMessages.h"
#include "core/WindowEvents.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"

namespace {

using ChatLineRequests = std::vector<std::vector<uint8_t>>;

// The window that hosts the line: it hands the drop-down list's answer on, as the main bar does.
class ChatLineTestHost final : public BoxUi {
public:
    void OnComboResult(int id, const char* text) override {
        if (line) line->OnComboResult(id, text);
    }
    ChatLine* line = nullptr;
};

class ChatLineTest : public UiTest {
protected:
    static constexpr int32_t kX = 100, kY = 600;
    void SetUp() override {
        UiTest::SetUp();
        ResetChatWorld();
        Global::GetInstance().SetViewSize(1024, 768);
        RecordUiSounds(sounds);
        ChatLineHooks hooks;
        hooks.comboVisible = [this] { return comboShown; };
        hooks.hideCombo = [this] { ++comboHides; };
        hooks.openCombo = [this](BoxUi* owner, const std::vector<std::string>& entries, int first, int32_t x,
                                 int32_t y) {
            comboOwner = owner;
            comboEntries = entries;
            comboFirstRow = first;
            comboAt = {x, y};
        };
        hooks.wallClockSeconds = [this] { return wallSeconds; };
        ChatLine::SetHooks(hooks);
        line = std::make_unique<ChatLine>();
        host.line = line.get();
        line->AttachTo(host, [this] { return comboFrom; });
        line->Place(kX, kY, 0);
        line->EnterChatMode();
    }
    void TearDown() override {
        ChatLine::SetHooks({});
        SetUiSoundHooks({});
        UiTest::TearDown();
    }
    void Type(const std::string& text) {
        for (char c : text) line->OnChar(c);
    }
    void Enter(const std::string& text) {
        Type(text);
        line->OnChar(13);
    }
    bool Key(uint32_t vk, bool ctrl = false, bool shift = false) {
        return line->OnKeyDown(HotKey::Make(vk, ctrl, shift, false));
    }

    HeadlessView view{1024, 768};
    CaughtRequests caught;
    std::vector<std::string> sounds;
    bool comboShown = false;
    int comboHides = 0;
    BoxUi* comboOwner = nullptr;
    std::vector<std::string> comboEntries;
    int comboFirstRow = -1;
    UIPoint comboAt{};
    UIPoint comboFrom{300, 650};
    int64_t wallSeconds = 1000;
    // The line goes before its host: the host's children are the line's controls.
    std::unique_ptr<ChatLine> line;
    ChatLineTestHost host;
};

// ---- places and modes ----

TEST_F(ChatLineTest, ControlsSitAtTheirPlacesAndShiftWithTheHost) {
    for (int shift : {0, 72}) {
        SCOPED_TRACE(shift);
        line->Place(kX, kY, shift);
        auto at = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
            return UIRect(kX + l - shift, kY + t, kX + r - shift, kY + b);
        };
        struct Case {
            GameUi* control;
            UIRect rect;
        } cases[] = {
            {&line->SpeechModeButton(), at(82, 17, 101, 36)}, {&line->ChannelModeButton(), at(82, 17, 101, 36)},
            {&line->PageModeButton(), at(82, 17, 101, 36)},   {&line->ChannelListButton(), at(214, 16, 230, 36)},
            {&line->InputPatch(), at(228, 16, 230, 36)},      {&line->Edit(), at(110, 19, 510, 36)},
            {&line->RecipientField(), at(110, 19, 226, 36)},  {&line->ChannelName(), at(110, 19, 213, 36)},
        };
        for (const Case& c : cases) EXPECT_EQ(c.control->GetRect(), c.rect);
    }
    std::vector<GameUi*> children;
    {
        CriticalSectionLock hold(host.GetElementLock());
        children.assign(host.Children().begin(), host.Children().end());
    }
    EXPECT_EQ(children, (std::vector<GameUi*>{&line->ChannelName(), &line->RecipientField(), &line->Edit(),
                                              &line->InputPatch(), &line->ChannelListButton(), &line->PageModeButton(),
                                              &line->SpeechModeButton(), &line->ChannelModeButton()}))
        << "the host's own children, front first";
}

TEST_F(ChatLineTest, ModesShowTheirControlsAndWidenTheLineOnlyForSpeech) {
    struct Case {
        int mode;
        bool cc, dd, ww, channelList, patch, name;
        int32_t lineLeft;
    } cases[] = {{ChatLine::kChatMode, false, true, false, false, false, false, 110},
                 {ChatLine::kChannelMode, true, false, false, true, false, false, 236},
                 {ChatLine::kPageMode, false, false, true, false, true, true, 236}};
    for (int shift : {0, 72}) {
        line->Place(kX, kY, shift);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shift " << shift);
            line->SetMode(c.mode);
            EXPECT_EQ(line->ChannelModeButton().IsVisible(), c.cc);
            EXPECT_EQ(line->SpeechModeButton().IsVisible(), c.dd);
            EXPECT_EQ(line->PageModeButton().IsVisible(), c.ww);
            EXPECT_EQ(line->ChannelListButton().IsVisible(), c.channelList);
            EXPECT_EQ(line->ChannelName().IsVisible(), c.channelList);
            EXPECT_EQ(line->InputPatch().IsVisible(), c.patch);
            EXPECT_EQ(line->RecipientField().IsVisible(), c.name);
            EXPECT_EQ(line->Edit().GetRect().left, kX + c.lineLeft - shift) << "placed where the host put it";
        }
    }
    // The indicator buttons step speech -> channel -> page -> speech.
    line->SetMode(ChatLine::kChatMode);
    line->SpeechModeButton().GetEvent()->LeftClicked();
    EXPECT_EQ(line->GetMode(), ChatLine::kChannelMode);
    line->ChannelModeButton().GetEvent()->LeftClicked();
    EXPECT_EQ(line->GetMode(), ChatLine::kPageMode);
    line->PageModeButton().GetEvent()->LeftClicked();
    EXPECT_EQ(line->GetMode(), ChatLine::kChatMode);
}

// ---- sending ----

TEST_F(ChatLineTest, RepeatedLinesWithinASecondAreNotSentAgain) {
    struct Case {
        int mode;
        bool gameMaster;
        std::vector<int64_t> times;  // seconds of the successive entries of the same text
        size_t sent;
        size_t errorSounds;
    } cases[] = {
        {ChatLine::kChannelMode, false, {1000, 1000}, 1, 1}, {ChatLine::kChannelMode, false, {1000, 1001}, 1, 1},
        {ChatLine::kChannelMode, false, {1000, 1002}, 2, 0}, {ChatLine::kChannelMode, true, {1000, 1000}, 2, 0},
        {ChatLine::kPageMode, false, {1000, 1001}, 1, 0},    {ChatLine::kPageMode, false, {1000, 1002, 1003}, 2, 0},
    };
    line->OnComboResult(0, "Trade");
    line->SetRecipient("Ann");
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        GetPlayer().gameMaster = c.gameMaster;
        line->SetMode(c.mode);
        const std::string text = "hello " + std::to_string(round++);
        sounds.clear();
        for (int64_t t : c.times) {
            wallSeconds = t;
            Enter(text);
        }
        EXPECT_EQ(caught.Take().size(), c.sent);
        EXPECT_EQ(sounds.size(), c.errorSounds);
        EXPECT_EQ(line->History().back(), text) << "every entry goes into the history";
        wallSeconds += 100;
    }
    GetPlayer().gameMaster = false;
}

TEST_F(ChatLineTest, SpeechLinesGoToTheInterpreterOnce) {
    line->SetMode(ChatLine::kChatMode);
    Enter("hi");
    Enter("hi");
    EXPECT_EQ(caught.Take().size(), 1u);
    EXPECT_EQ(line->Edit().GetText(), "");
}

// A game master's "!sleep N" typed in the chat line pauses the typed input: it says so at once and
// the typing thread goes on, while the lines entered meanwhile are held and handed on, in their
// order, when the pause is over.
TEST_F(ChatLineTest, ATypedSleepHoldsTheLinesEnteredDuringIt) {
    using namespace std::chrono;
    GetPlayer().gameMaster = true;
    line->SetMode(ChatLine::kChatMode);
    // The longest pause: the checks while it lasts hold however slowly this thread goes.
    const auto start = steady_clock::now();
    Enter("!sleep 5000");
    Enter("one");
    Enter("two");
    // Back before the pause, which began after `start`, could have ended.
    EXPECT_LT(steady_clock::now() - start, milliseconds(5000)) << "the typing thread is not blocked";
    EXPECT_TRUE(ChatScripts::TypedInputPaused());
    EXPECT_TRUE(caught.Take().empty()) << "held while the pause lasts";
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Script execution asleep for 5000 milliseconds.", 0x0080FF}}));
    EXPECT_EQ(line->History().back(), "two") << "the line itself is taken at once";

    ChatLineRequests sent;
    for (int i = 0; i < 2000 && (sent.size() < 2 || ChatScripts::TypedInputPaused()); ++i) {
        std::this_thread::sleep_for(milliseconds(10));
        for (auto& r : caught.Take()) sent.push_back(std::move(r));
    }
    EXPECT_GE(steady_clock::now() - start, milliseconds(5000));
    ASSERT_EQ(sent.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const std::string said = k == 0 ? "one" : "two";
        EXPECT_EQ(sent[k][1], 27u);
        EXPECT_EQ(std::string(sent[k].end() - 3, sent[k].end()), said);
    }
    EXPECT_FALSE(ChatScripts::TypedInputPaused());
    Enter("three");
    EXPECT_EQ(caught.Take().size(), 1u) << "after the pause a line goes at once";
    ChatScripts::StopAll();
    GetPlayer().gameMaster = false;
}

TEST_F(ChatLineTest, PageAndChannelRequestsAndRefusals) {
    line->SetMode(ChatLine::kPageMode);
    line->SetRecipient("Grey Wolf");
    Enter("yo");
    EXPECT_EQ(caught.Take(), (ChatLineRequests{Bytes().U16(29).Text("Grey Wolf").Text("yo").b}));
    struct Case {
        const char* what;
        bool afk, paging;
        const char* name;
        const char* text;
        std::vector<LogLine> log;
        size_t errorSounds;
    } cases[] = {
        {"away", true, true, "Ann", "a1", {{"You cannot page while AFK!", 0x0000FF}}, 0},
        {"paging off", false, false, "Ann", "a2", {{"T100", 0x0000FF}}, 0},
        {"no name", false, true, "", "a3", {}, 1},
        {"no text", false, true, "Ann", "", {}, 1},
        {"ignored", false, true, "Troll", "a4", {{"T517", 0x0000FF}}, 0},
    };
    ChatIgnoreList::Add("Troll");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserSettings::Instance().SetAfkStatus(c.afk);
        CharacterOptions::Instance().SetPageEnable(c.paging);
        line->SetRecipient(c.name);
        sounds.clear();
        Enter(c.text);
        EXPECT_TRUE(caught.Take().empty());
        EXPECT_EQ(TakeLogLines(), c.log);
        EXPECT_EQ(sounds.size(), c.errorSounds);
    }
    UserSettings::Instance().SetAfkStatus(false);
    CharacterOptions::Instance().SetPageEnable(1);

    line->SetMode(ChatLine::kChannelMode);
    sounds.clear();
    Enter("x");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T487", 0x00E38D}})) << "no channel chosen";
    EXPECT_EQ(sounds.size(), 1u);
    line->SendChannelText("y");
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"T487", 0x00E38D}})) << "nor for the interpreter's line";
    line->OnComboResult(0, "Trade");
    Enter("[:red:]red");
    line->SendChannelText("[:red:]red too");
    EXPECT_EQ(caught.Take(), (ChatLineRequests{Bytes().U16(49).Text("Trade").Text("[:red:]red").b,
                                               Bytes().U16(49).Text("Trade").Text("red too").b}))
        << "typed lines keep their tags, the interpreter's lose them";
}

// ---- keys ----

TEST_F(ChatLineTest, HistoryKeepsTheLast128LinesForCtrlUpAndDown) {
    for (const char* text : {"a", "b", "c"}) Enter(text);
    std::vector<std::string> recalled;
    auto press = [&](uint32_t vk, int times) {
        for (int i = 0; i < times; ++i) {
            Key(vk, true);
            recalled.push_back(line->Edit().GetText());
        }
    };
    press(kVkUp, 3);
    press(kVkDown, 4);
    EXPECT_EQ(recalled, (std::vector<std::string>{"c", "b", "a", "b", "c", "", ""}))
        << "Down past the newest line empties the line";
    EXPECT_FALSE(Key('A', true)) << "Ctrl with another key is not the line's";
    EXPECT_FALSE(line->OnKeyDown(HotKey::Make(kVkUp, false, false, true))) << "nor Alt";
    Key(kVkUp);
    EXPECT_EQ(line->Edit().GetText(), "") << "plain Up is left to walking";

    for (int i = 1; i <= 200; ++i) {
        wallSeconds += 5;
        Enter("line " + std::to_string(i));
    }
    ASSERT_EQ(line->History().size(), 128u);
    EXPECT_EQ(line->History().front(), "line 73");
    recalled.clear();
    press(kVkUp, 129);
    EXPECT_EQ(recalled[127], "line 73") << "the oldest recallable line";
    EXPECT_EQ(recalled[128], "line 73") << "at the first line Up changes nothing";
    line->Edit().SetText("");
    Enter("   ");
    EXPECT_EQ(line->History().back(), "line 200") << "blank lines are not kept";
}

TEST_F(ChatLineTest, EditingKeys) {
    Type("abc");
    Key(36);
    Key(46);
    EXPECT_EQ(line->Edit().GetText(), "bc") << "Home, then Delete";
    Key(kVkRight);
    Key(46);
    EXPECT_EQ(line->Edit().GetText(), "c") << "plain Right leaves the caret to walking";
    Key(46, false, true);
    EXPECT_EQ(line->Edit().GetText(), "") << "Shift+Delete empties the line";
    Type("xy");
    EXPECT_TRUE(Key(kVkReturn));
    Key(kVkBackspace);
    Key(kVkTab);
    EXPECT_EQ(line->Edit().GetText(), "xy") << "Enter, Backspace and Tab come as typed characters, not keys";
    EXPECT_TRUE(caught.Take().empty());
    EXPECT_TRUE(line->OnChar(13));
    EXPECT_EQ(caught.Take().size(), 1u);
    EXPECT_EQ(line->Edit().GetText(), "");
}

TEST_F(ChatLineTest, PageNameFieldPassesTypingOnWithEnterOrTab) {
    line->SetRecipient("");
    line->EnterPageMode();
    EXPECT_EQ(host.GetActiveChild(), &line->Edit()) << "page mode gives the line the typing";
    for (char handOver : {char(9), char(13)}) {
        line->SetRecipient("");
        line->Edit().SetText("");
        // A press on the name field gives it the typing.
        const UIRect name = line->RecipientField().GetRect();
        host.LeftButtonDown({name.left + 2, name.top + 2});
        ASSERT_EQ(host.GetActiveChild(), &line->RecipientField());
        Type("Bo");
        line->OnChar(handOver);
        EXPECT_EQ(host.GetActiveChild(), &line->Edit());
        Type("hey");
        EXPECT_EQ(line->GetRecipient(), "Bo");
        EXPECT_EQ(line->Edit().GetText(), "hey");
        EXPECT_TRUE(caught.Take().empty()) << "handing over sends nothing";
    }
}

// ---- channels ----

TEST_F(ChatLineTest, ChannelDropDownStartsThreeRowsAboveTheCurrentChannel) {
    line->ClearTargets();
    for (int i = 0; i < 10; ++i) line->AddTarget("ch" + std::to_string(i), i & 1);
    struct Case {
        const char* channel;
        int firstRow;
    } cases[] = {{"ch9", 6}, {"ch2", 0}, {"ch4", 1}, {"none", 0}};
    for (const Case& c : cases) {
        line->OnComboResult(0, c.channel);
        line->ChannelListButton().GetEvent()->LeftClicked();
        EXPECT_EQ(comboFirstRow, c.firstRow) << c.channel;
    }
    EXPECT_EQ(comboEntries.size(), 10u);
    EXPECT_EQ(comboEntries[9], "ch9");
    EXPECT_EQ(comboAt, (UIPoint{300 + 109, 650 - 128})) << "from the point the host gives";
    EXPECT_EQ(comboOwner, &host) << "the host hears the answer";
    host.OnComboResult(0, "ch3");
    EXPECT_EQ(line->GetChannel(), "ch3");
    ASSERT_NE(line->ChannelName().GetLabel(), nullptr);
    EXPECT_EQ(line->ChannelName().GetLabel()->GetText(), "ch3") << "the label names it";

    comboShown = true;
    comboFirstRow = -1;
    line->ChannelListButton().GetEvent()->LeftClicked();
    EXPECT_EQ(comboHides, 1) << "a shown list hides";
    EXPECT_EQ(comboFirstRow, -1) << "and does not open again";
}

TEST_F(ChatLineTest, ChannelNamesAreDrawnAsTheyCome) {
    line->OnComboResult(0, "[:red:]Trade \"x\"");
    TextLabel* label = line->ChannelName().GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "[:red:]Trade \"x\"");
    EXPECT_TRUE(DrawsTextAsItComes(label)) << "a channel name cannot colour the line";
}

// Message 75 fills the program's line.
TEST_F(ChatLineTest, TheChannelListReplacesTheTargetsOnlyWhenItArrivesWhole) {
    ChatLine& programs = ChatLine::GetInstance();
    auto deliver = [](const std::vector<uint8_t>& body) {
        VRKPacket p(body.data(), body.size());
        HandleChannelListMessage(p);
    };
    programs.OnComboResult(0, "Trade");
    deliver(Bytes().U16(2).Text("Main").U8(1).Text("[:red:]Trade").U8(0).b);
    auto names = [&programs] {
        std::vector<std::string> out;
        for (const auto& t : programs.GetTargets()) out.push_back(t.name + ":" + std::to_string(t.flag));
        return out;
    };
    const std::vector<std::string> whole{"Main:1", "[:red:]Trade:0"};
    EXPECT_EQ(names(), whole);
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    } cases[] = {
        {"no count", {}},
        {"half a count", {0x00}},
        {"a count past the entries", Bytes().U16(3).Text("A").U8(1).Text("B").U8(0).b},
        {"a name past the data", Bytes().U16(1).U16(9).Raw("abc").b},
        {"no flag", Bytes().U16(1).Text("A").b},
    };
    for (const Case& c : cases) {
        EXPECT_ANY_THROW(deliver(c.body)) << c.what;
        EXPECT_EQ(names(), whole) << c.what << ": the targets stay";
    }
    deliver(Bytes().U16(0).b);
    EXPECT_TRUE(names().empty()) << "an empty list empties them";
    EXPECT_EQ(programs.GetChannel(), "Trade") << "the current channel stays";
    programs.OnComboResult(0, "");
}

}  // namespace
