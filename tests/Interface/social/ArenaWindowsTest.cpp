// The arena windows: the arena list with its rows, buttons, description and refresh (180, 181,
// 227, 231); the match window with its two teams, time, buttons and refresh (232, 228); the queue
// window (231, 229, 228); the score bar (229, 226); messages cut short; and the test server's
// arena flow driving them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Interface/social/ArenaMessages.h"
#include "Interface/social/V3_Arene1PlayDlg.h"
#include "Interface/social/V3_Arene1WaitDlg.h"
#include "Interface/social/V3_ArenePointsDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/social/V3_InteractionPVPDlg.h"
#include "Interface/hud/WorldHud.h"
#include "display/TextFont.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/world/ViewFixture.h"
#include "tools/testserver/Arena.h"

namespace {

// The message's fields after its id, as the dispatcher hands them over.
VRKPacket ArenaBody(const VRKPacket& built) {
    VRKPacket p = built;
    p.SetPosition(2);
    return p;
}
VRKPacket& ArenaText(VRKPacket& p, const std::string& s) { return p.Put16(uint32_t(s.size())).PutBytes(s); }

struct Arena {
    uint8_t key1, key2, active;
    std::string name, text = "";
};
VRKPacket ArenaListMessage(const std::vector<Arena>& arenas) {
    VRKPacket p;
    p.Put16(180).Put16(uint32_t(arenas.size()));
    for (const Arena& a : arenas) {
        p.Put8(a.key1).Put8(a.key2).Put8(a.active);
        ArenaText(p, a.name);
        ArenaText(p, a.text);
    }
    return p;
}
struct State {
    uint8_t active, state;
    uint16_t low, high;
    uint8_t seconds, minutes;
};
VRKPacket StatesMessage(const std::vector<State>& states) {
    VRKPacket p;
    p.Put16(181).Put16(uint32_t(states.size()));
    for (const State& s : states)
        p.Put8(s.active).Put8(s.state).Put16(s.low).Put16(s.high).Put8(s.seconds).Put8(s.minutes);
    return p;
}
struct ArenaPlayer {
    uint32_t id;
    std::string name;
    int16_t team;
    int16_t values[4] = {0, 0, 0, 0};
};
struct MatchFields {
    uint32_t key1 = 0x01020304, key2 = 0x0A0B0C0D;
    int16_t minutes = 5, seconds = 0;
    uint8_t leave = 1;
    int16_t headingNumber1 = 1, headingNumber2 = -3, blue = 7, red = 4;
};
VRKPacket MatchMessage(const std::vector<ArenaPlayer>& players, MatchFields f = {}) {
    VRKPacket p;
    p.Put16(232).Put32(f.key1).Put32(f.key2).Put16(uint16_t(f.minutes)).Put16(uint16_t(f.seconds)).Put8(f.leave);
    p.Put16(uint16_t(f.headingNumber1)).Put16(uint16_t(f.headingNumber2)).Put16(uint16_t(f.blue));
    p.Put16(uint16_t(f.red));
    p.Put16(uint32_t(players.size()));
    for (const ArenaPlayer& pl : players) {
        ArenaText(p.Put32(pl.id), pl.name);
        p.Put16(uint16_t(pl.team));
        for (int16_t v : pl.values) p.Put16(uint16_t(v));
    }
    return p;
}
VRKPacket QueueMessage(const std::vector<std::string>& names, int16_t minutes = 1, int16_t seconds = 0) {
    VRKPacket p;
    p.Put16(231).Put32(0x11).Put32(0x22).Put16(uint16_t(minutes)).Put16(uint16_t(seconds)).Put16(5).Put16(6);
    p.Put16(uint32_t(names.size()));
    uint32_t id = 100;
    for (const std::string& n : names) ArenaText(p.Put32(id++), n);
    return p;
}
VRKPacket TimeMessage(uint8_t kind, int16_t minutes, int16_t seconds, std::vector<uint8_t> scores = {}) {
    VRKPacket p;
    p.Put16(229).Put32(0x31).Put8(kind).Put32(0x32).Put16(uint16_t(minutes)).Put16(uint16_t(seconds));
    for (uint8_t s : scores) p.Put8(s);
    return p;
}
VRKPacket FlagMessage(uint8_t progress, uint8_t state) {
    VRKPacket p;
    p.Put16(226).Put8(progress).Put8(state);
    return p;
}

// The dispatcher's table of the arena messages.
std::map<uint16_t, void (*)(VRKPacket&)> g_handlers;
std::map<uint16_t, void (*)(VRKPacket&)>& Handlers() {
    if (g_handlers.empty()) RegisterArenaHandlers([](uint16_t id, void (*h)(VRKPacket&)) { g_handlers[id] = h; });
    return g_handlers;
}
void Deliver(const VRKPacket& message) {
    VRKPacket body = ArenaBody(message);
    Handlers().at(message.PeekId())(body);
}
// Every prefix of a message's fields but the whole, each delivered.
void DeliverCuts(const VRKPacket& message) {
    VRKPacket body = ArenaBody(message);
    std::vector<uint8_t> bytes(body.GetRemaining());
    body.GetBytes(bytes.data(), bytes.size());
    for (size_t n = 0; n < bytes.size(); ++n) {
        VRKPacket cut;
        cut.Put16(message.PeekId()).PutBytes(bytes.data(), n);
        Deliver(cut);
    }
}

std::string LabelText(StaticTextUI& s) { return s.GetLabel() ? s.GetLabel()->GetText() : std::string("<none>"); }
std::vector<uint8_t> Keys(uint32_t a, uint32_t b) {
    return {uint8_t(a >> 24), uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a),
            uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b)};
}

V3_InteractionPVPDlg& Pvp() { return V3_InteractionPVPDlg::GetInstance(); }
V3_Arene1PlayDlg& Match() { return V3_Arene1PlayDlg::GetInstance(); }
V3_Arene1WaitDlg& Queue() { return V3_Arene1WaitDlg::GetInstance(); }
V3_ArenePointsDlg& Bar() { return V3_ArenePointsDlg::GetInstance(); }

class ArenaTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"784": "Queue of %s", "785": "%s: round %d of %d", "791": "Arenas", "1226": "Pick an arena first.",
                       "1227": "Flag taken!"}})",
            0));
        arena::SetRowFonts(&narrow_, &wide_);
        RecordUiSounds(sounds_);
        Pvp().UseTimer(TimerDrive::Manual);
        Match().UseTimer(TimerDrive::Manual);
        // Every window starts empty and closed.
        Pvp().Toggle();
        Deliver(ArenaListMessage({}));
        Pvp().Draw(nullptr);
        Pvp().Hide();
        Deliver(MatchMessage({}));
        Match().Draw(nullptr);
        Match().Hide();
        Deliver(QueueMessage({"x"}));
        Queue().Draw(nullptr);
        Deliver(QueueMessage({}));
        Deliver(TimeMessage(1, 0, 0));
        Bar().SetFlagState(0, 0);
        V3_ChatLogDlg::GetInstance().Clear();
        Sent().clear();
        sounds_.clear();
        device_.Forget();
    }
    void TearDown() override {
        for (BoxUi* w : std::initializer_list<BoxUi*>{&Pvp(), &Match(), &Queue(), &Bar()}) w->Hide();
        arena::SetRowFonts(nullptr, nullptr);
        SetUiSoundHooks({});
        CharacterWindowTest::TearDown();
    }
    // (colour, text) of the pieces drawn at x, in order.
    std::vector<std::pair<uint32_t, std::string>> DrawnAt(int32_t x) {
        std::vector<std::pair<uint32_t, std::string>> out;
        for (const DrawnPiece& d : device_.drawn)
            if (d.x == x) out.push_back({d.color, d.text});
        return out;
    }
    std::vector<std::string> TextsAt(int32_t x) {
        std::vector<std::string> out;
        for (const auto& [colour, text] : DrawnAt(x)) out.push_back(text);
        return out;
    }
    size_t OpenSounds() const { return sounds_.size(); }

    HeadlessView view_{1024, 768};
    RecordingTextDevice device_;
    TextFont narrow_, wide_;
    std::vector<std::string> sounds_;
};

// ---- arena list ----

const std::vector<Arena> kFive = {{1, 2, 0, "Closed", "Shut."},
                                  {3, 4, 1, "Open", "Come in."},
                                  {5, 6, 1, "Run", "Busy."},
                                  {7, 8, 1, "Idle", "Quiet."},
                                  {9, 10, 1, "Odd", "Strange."}};
const std::vector<State> kFiveStates = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 10, 30, 5, 0}, {1, 2, 20, 50, 7, 12}, {1, 0, 1, 2, 3, 4}, {1, 5, 1, 2, 3, 4}};

class ArenaListTest : public ArenaTest {
protected:
    void OpenWithFive() {
        Pvp().Toggle();
        Deliver(ArenaListMessage(kFive));
        Deliver(StatesMessage(kFiveStates));
        Pvp().Draw(nullptr);
        device_.Forget();
    }
    void Click(int row) {
        Pvp().List().SelectRow(row);
        Pvp().ArenaClicked();
        Pvp().Draw(nullptr);
    }
    int32_t Left() { return Pvp().GetRect().left; }
};

TEST_F(ArenaListTest, RowsTakeTheirColourAndTextsFromStateAndActiveFlag) {
    OpenWithFive();
    Pvp().Draw(nullptr);
    using Row = std::pair<uint32_t, std::string>;
    EXPECT_EQ(DrawnAt(Left() + 41), (std::vector<Row>{{0x1414E1, "Closed"},
                                                      {0x3695F4, "Open (nv: 10-30)"},
                                                      {0x00A400, "Run (nv: 20-50)"},
                                                      {0x7BA5CF, "Idle"},
                                                      {0x7BA5CF, "Odd"}}));
    EXPECT_EQ(DrawnAt(Left() + 271), (std::vector<Row>{{0x3695F4, "0 min. 5 sec."}, {0x00A400, "12 min. 7 sec."}}));
    // Rows sit 21 pixels apart from y + 97.
    for (const DrawnPiece& d : device_.drawn)
        if (d.x == Left() + 41 && d.text == "Run (nv: 20-50)") {
            EXPECT_EQ(d.y, Pvp().GetRect().top + 97 + 42);
        }
}

TEST_F(ArenaListTest, ScrolledListDrawsSixteenRowsFromTheScrollPosition) {
    std::vector<Arena> many;
    for (int i = 0; i < 20; ++i) many.push_back({uint8_t(i), 0, 1, "Arena " + std::to_string(i)});
    Pvp().Toggle();
    Deliver(ArenaListMessage(many));
    Pvp().Draw(nullptr);
    Pvp().List().SetPosition(3);
    device_.Forget();
    Pvp().Draw(nullptr);
    const std::vector<std::string> names = TextsAt(Left() + 41);
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "Arena 3");
    EXPECT_EQ(names.back(), "Arena 18");
}

TEST_F(ArenaListTest, ButtonsFollowTheClickedArenasState) {
    OpenWithFive();
    EXPECT_FALSE(Pvp().JoinButton().IsVisible());
    EXPECT_FALSE(Pvp().ShowButton().IsVisible());
    struct Case {
        int row;
        bool join, show;
    } cases[] = {{0, true, false},
                 {1, true, false},
                 {2, false, true},
                 {3, true, false},
                 // A state without a meaning leaves the buttons as the last click set them.
                 {2, false, true},
                 {4, false, true}};
    for (const Case& c : cases) {
        Click(c.row);
        EXPECT_EQ(Pvp().JoinButton().IsVisible(), c.join) << c.row;
        EXPECT_EQ(Pvp().ShowButton().IsVisible(), c.show) << c.row;
    }
}

TEST_F(ArenaListTest, JoinSendsTheKeysNamesTheArenaAndCloses) {
    OpenWithFive();
    Click(1);
    Pvp().JoinButton().GetEvent()->LeftClicked();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 227);
    EXPECT_EQ(Sent()[0].payload, Keys(3, 4));
    EXPECT_EQ(Pvp().CurrentArenaName(), "Open");
    EXPECT_FALSE(Pvp().IsVisible());
    EXPECT_FALSE(Pvp().Timer().IsArmed(1));

    // Reopened, the old list is still there until the next 180.
    Pvp().Toggle();
    Pvp().Draw(nullptr);
    EXPECT_EQ(Pvp().Shown().size(), 5u);
}

TEST_F(ArenaListTest, ShowSendsTheKeysAndStaysOpen) {
    Pvp().Toggle();
    Deliver(ArenaListMessage(kFive));
    Pvp().Draw(nullptr);
    const std::string before = Pvp().CurrentArenaName();
    Deliver(StatesMessage(kFiveStates));
    Pvp().Draw(nullptr);
    Click(2);
    Pvp().ShowButton().GetEvent()->LeftClicked();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 231);
    EXPECT_EQ(Sent()[0].payload, Keys(5, 6));
    EXPECT_TRUE(Pvp().IsVisible());
    EXPECT_EQ(Pvp().CurrentArenaName(), before);
}

TEST_F(ArenaListTest, JoinOrShowWithoutARowWritesTheNoticeAndSendsNothing) {
    OpenWithFive();
    Pvp().Join();
    Pvp().ShowMatch();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Pvp().IsVisible());
    const auto entries = V3_ChatLogDlg::GetInstance().Page().GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    for (const TextPageUI::Entry& e : entries) {
        EXPECT_EQ(e.text, "Pick an arena first.");
        EXPECT_EQ(e.colour, 0x0000FFu);
    }
}

TEST_F(ArenaListTest, ANewListClearsTheClickTheButtonsAndTheDescription) {
    OpenWithFive();
    Click(1);
    EXPECT_EQ(Pvp().Description(), "Come in.");
    Deliver(ArenaListMessage({}));
    device_.Forget();
    Pvp().Draw(nullptr);
    EXPECT_TRUE(Pvp().Shown().empty());
    EXPECT_EQ(Pvp().List().GetClickedRow(), -1);
    EXPECT_EQ(Pvp().Description(), "");
    EXPECT_FALSE(Pvp().JoinButton().IsVisible());
    EXPECT_FALSE(Pvp().ShowButton().IsVisible());
    EXPECT_TRUE(TextsAt(Left() + 41).empty());
}

TEST_F(ArenaListTest, StatesUpdateByPositionWithinTheList) {
    Pvp().Toggle();
    Deliver(ArenaListMessage({{1, 1, 1, "A"}, {2, 2, 1, "B"}, {3, 3, 1, "C"}}));
    Pvp().Draw(nullptr);
    Deliver(StatesMessage({{1, 1, 5, 6, 7, 8}}));
    Pvp().Draw(nullptr);
    EXPECT_EQ(Pvp().Shown()[0].state, 1);
    EXPECT_EQ(Pvp().Shown()[0].minLevel, 5);
    EXPECT_EQ(Pvp().Shown()[0].maxLevel, 6);
    EXPECT_EQ(Pvp().Shown()[0].seconds, 7);
    EXPECT_EQ(Pvp().Shown()[0].minutes, 8);
    EXPECT_EQ(Pvp().Shown()[1].state, 0);

    Deliver(StatesMessage({{1, 2, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}}));
    Pvp().Draw(nullptr);
    ASSERT_EQ(Pvp().Shown().size(), 3u);
    EXPECT_EQ(Pvp().Shown()[0].state, 2);
    EXPECT_EQ(Pvp().Shown()[1].active, 0);
    EXPECT_EQ(Pvp().Shown()[2].state, 1);
}

TEST_F(ArenaListTest, AStateUpdateForAListOfAnotherLengthIsDropped) {
    OpenWithFive();
    // A list that arrived after the draw copied the last one, then its states.
    {
        CriticalSectionLock hold(Pvp().ListLock());
        Pvp().ClearArenas();
        Pvp().AddArena(1, 1, 1, "New", "");
        Pvp().UpdateArena(0, 1, 2, 1, 1, 1, 1);
    }
    Pvp().MarkStateDirty();
    Pvp().Draw(nullptr);
    ASSERT_EQ(Pvp().Shown().size(), 5u);
    EXPECT_EQ(Pvp().Shown()[0].name, "Closed");
    EXPECT_EQ(Pvp().Shown()[0].state, 0);
}

TEST_F(ArenaListTest, DescriptionIsWrappedAtFiftySevenCharactersOnceUntilItChanges) {
    const std::string text =
        "Two teams of three fight over the flag in the middle of the ring. Carry it to your side to score; "
        "the team with the most points when the time runs out wins the round.";
    Pvp().Toggle();
    Deliver(ArenaListMessage({{1, 1, 1, "Ring", text}, {1, 2, 1, "Pit", "Short."}}));
    Pvp().Draw(nullptr);
    Click(0);
    device_.Forget();
    const uint64_t wraps = Pvp().WrapCount();
    Pvp().Draw(nullptr);
    Pvp().Draw(nullptr);
    EXPECT_EQ(Pvp().WrapCount(), wraps);
    std::vector<DrawnPiece> lines;
    for (const DrawnPiece& d : device_.drawn)
        if (d.x == Left() + 405) lines.push_back(d);
    ASSERT_GE(lines.size(), 6u);
    std::string joined;
    for (size_t k = 0; k < lines.size() / 2; ++k) {
        EXPECT_LE(lines[k].text.size(), 57u);
        EXPECT_EQ(lines[k].y, Pvp().GetRect().top + 97 + 13 * int32_t(k));
        EXPECT_EQ(lines[k].color, 0x7BA5CFu);
        joined += (k ? " " : "") + lines[k].text;
    }
    EXPECT_EQ(joined, text);
    Click(1);
    EXPECT_EQ(Pvp().WrapCount(), wraps + 1);
}

TEST_F(ArenaListTest, NamesAndTextsAreCutToTheirFields) {
    Pvp().Toggle();
    Deliver(ArenaListMessage({{1, 1, 1, std::string(60, 'n'), std::string(3000, 't')}}));
    Pvp().Draw(nullptr);
    ASSERT_EQ(Pvp().Shown().size(), 1u);
    EXPECT_EQ(Pvp().Shown()[0].name, std::string(49, 'n'));
    EXPECT_EQ(Pvp().Shown()[0].text, std::string(2047, 't'));
}

TEST_F(ArenaListTest, RefreshIsArmedByOpeningAndStoppedByEveryClose) {
    Pvp().Toggle();
    ASSERT_TRUE(Pvp().Timer().IsArmed(1));
    for (int i = 0; i < 99; ++i) Pvp().Timer().Tick();
    EXPECT_EQ(comm.Count(181), 0u);
    Pvp().Timer().Tick();
    EXPECT_EQ(comm.Count(181), 1u);
    ASSERT_EQ(Sent().back().payload, std::vector<uint8_t>{});

    Deliver(ArenaListMessage(kFive));
    Pvp().Draw(nullptr);
    Pvp().Hide();
    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"toggle", [] { Pvp().Toggle(); }},
        {"close button", [] { Pvp().CloseButton().GetEvent()->LeftClicked(); }},
        {"join",
         [] {
             Pvp().List().SelectRow(1);
             Pvp().Join();
         }},
        {"hide", [] { Pvp().Hide(); }},
        // Another window opened in front: the root hides the one behind it at its next draw.
        {"the root's exclusive rule",
         [] {
             Deliver(MatchMessage({}));
             RootBoxUI::GetInstance().Draw(nullptr);
             Match().Hide();
         }},
    };
    for (const auto& [what, close] : closes) {
        Pvp().Toggle();
        ASSERT_TRUE(Pvp().IsVisible()) << what;
        ASSERT_TRUE(Pvp().Timer().IsArmed(1)) << what;
        close();
        EXPECT_FALSE(Pvp().IsVisible()) << what;
        EXPECT_FALSE(Pvp().Timer().IsArmed(1)) << what;
    }
}

TEST_F(ArenaListTest, MessagesCutShortChangeNothingAndLeaveTheLockFree) {
    OpenWithFive();
    DeliverCuts(ArenaListMessage({{1, 1, 1, "A", "aa"}, {2, 2, 1, "B", "bb"}}));
    DeliverCuts(StatesMessage({{1, 2, 1, 2, 3, 4}, {1, 2, 1, 2, 3, 4}}));
    EXPECT_FALSE(Pvp().ListLock().IsLocked());
    // A count larger than the bytes can hold.
    VRKPacket huge;
    huge.Put16(180).Put16(0xFFFF).Put8(1).Put8(1).Put8(1).Put16(0).Put16(0);
    Deliver(huge);
    Pvp().Draw(nullptr);
    ASSERT_EQ(Pvp().Shown().size(), 5u);
    EXPECT_EQ(Pvp().Shown()[1].name, "Open");
    EXPECT_EQ(Pvp().Shown()[1].state, 1);
}

// ---- match ----

class MatchTest : public ArenaTest {
protected:
    int32_t Left() { return Match().GetRect().left; }
    static std::vector<ArenaPlayer> Named(const std::vector<std::pair<std::string, int16_t>>& teams) {
        std::vector<ArenaPlayer> out;
        uint32_t id = 1;
        for (const auto& [name, team] : teams) out.push_back({id++, name, team});
        return out;
    }
};

TEST_F(MatchTest, SixBluePlayersScrollFiveRowsAtATime) {
    Deliver(MatchMessage(Named({{"B1", 1}, {"B2", 1}, {"B3", 1}, {"B4", 1}, {"B5", 1}, {"B6", 1}})));
    ASSERT_TRUE(Match().IsVisible());
    Match().Draw(nullptr);
    EXPECT_EQ(TextsAt(Left() + 115), (std::vector<std::string>{"B1", "B2", "B3", "B4", "B5"}));
    Match().BlueList().SetPosition(1);
    device_.Forget();
    Match().Draw(nullptr);
    EXPECT_EQ(TextsAt(Left() + 115), (std::vector<std::string>{"B2", "B3", "B4", "B5", "B6"}));
}

TEST_F(MatchTest, EveryTeamButOneIsRed) {
    Deliver(MatchMessage(Named({{"Blue", 1}, {"Zero", 0}, {"Two", 2}, {"Three", 3}})));
    Match().Draw(nullptr);
    ASSERT_EQ(Match().BlueShown().size(), 1u);
    EXPECT_EQ(Match().BlueShown()[0].name, "Blue");
    ASSERT_EQ(Match().RedShown().size(), 3u);
    EXPECT_EQ(Match().RedShown()[0].name, "Zero");
    EXPECT_EQ(Match().RedShown()[2].name, "Three");
    // Red rows start at y + 239.
    for (const DrawnPiece& d : device_.drawn)
        if (d.text == "Zero") {
            EXPECT_EQ(d.y, Match().GetRect().top + 239);
        }
}

TEST_F(MatchTest, ValuesLandInColumnsOneToFourInOrder) {
    ArenaPlayer blue{1, "Ann", 1, {11, 22, -2, 44}};
    ArenaPlayer red{2, "Grim", 2, {5, 6, 7, -32768}};
    Deliver(MatchMessage({blue, red}));
    Match().Draw(nullptr);
    const int32_t x[4] = {284, 356, 428, 491};
    const char* blueTexts[4] = {"11", "22", "-2", "44"};
    const char* redTexts[4] = {"5", "6", "7", "-32768"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(TextsAt(Left() + x[c]), (std::vector<std::string>{blueTexts[c], redTexts[c]})) << c;
}

TEST_F(MatchTest, TimeTextAndButtons) {
    struct Case {
        int16_t minutes, seconds;
        uint8_t leave;
        std::string time;
        bool leaveShown;
    } cases[] = {
        {0, 0, 0, "", false},
        {-1, 30, 1, "00 min.  30 sec.", true},
        {12, 5, 0, "12 min.  05 sec.", false},
        {3, -4, 200, "03 min.  00 sec.", true},
    };
    for (const Case& c : cases) {
        MatchFields f;
        f.minutes = c.minutes;
        f.seconds = c.seconds;
        f.leave = c.leave;
        Deliver(MatchMessage({}, f));
        Match().Draw(nullptr);
        EXPECT_EQ(LabelText(Match().TimeText()), c.time) << c.minutes << ":" << c.seconds;
        EXPECT_EQ(Match().LeaveButton().IsVisible(), c.leaveShown) << int(c.leave);
        EXPECT_FALSE(Match().JoinButton().IsVisible());
    }
    EXPECT_EQ(Match().Minutes(), 3);
    EXPECT_EQ(Match().Seconds(), 0);
}

TEST_F(MatchTest, HeadingAndScores) {
    MatchFields f;
    f.blue = -1;
    f.red = 300;
    Deliver(MatchMessage({}, f));
    Match().Draw(nullptr);
    EXPECT_EQ(LabelText(Match().BlueScoreText()), "-1");
    EXPECT_EQ(LabelText(Match().RedScoreText()), "300");
    const std::string heading = Pvp().CurrentArenaName() + ": round 1 of -3";
    EXPECT_EQ(Match().HeadingText(), heading);
    EXPECT_EQ(TextsAt(Left() + 68), std::vector<std::string>{heading});
}

TEST_F(MatchTest, RefreshIsArmedOnlyByAMatchThatFindsTheWindowHidden) {
    const size_t sounds = OpenSounds();
    Deliver(MatchMessage({}));
    ASSERT_TRUE(Match().IsVisible());
    EXPECT_EQ(OpenSounds(), sounds + 1);
    ASSERT_TRUE(Match().Timer().IsArmed(1));
    EXPECT_EQ(Match().Timer().PeriodTicks(1), 500);
    for (int i = 0; i < 250; ++i) Match().Timer().Tick();
    // Shown: neither re-armed (the count goes on) nor reopened with the sound.
    Deliver(MatchMessage({}));
    EXPECT_EQ(OpenSounds(), sounds + 1);
    for (int i = 0; i < 249; ++i) Match().Timer().Tick();
    EXPECT_EQ(comm.Count(232), 0u);
    Match().Timer().Tick();
    ASSERT_EQ(comm.Count(232), 1u);
    EXPECT_EQ(Sent().back().payload, Keys(0x01020304, 0x0A0B0C0D));

    Match().CloseButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(Match().Timer().IsArmed(1));
    Deliver(MatchMessage({}));
    EXPECT_TRUE(Match().IsVisible());
    EXPECT_TRUE(Match().Timer().IsArmed(1));
}

TEST_F(MatchTest, LeaveSendsTheKeysAndStopsTheRefresh) {
    Deliver(MatchMessage({}));
    Match().Draw(nullptr);
    Match().LeaveButton().GetEvent()->LeftClicked();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 228);
    EXPECT_EQ(Sent()[0].payload, Keys(0x01020304, 0x0A0B0C0D));
    EXPECT_FALSE(Match().IsVisible());
    EXPECT_FALSE(Match().Timer().IsArmed(1));
}

TEST_F(MatchTest, AMatchCutShortChangesNothing) {
    DeliverCuts(MatchMessage(Named({{"A", 1}, {"B", 2}})));
    EXPECT_FALSE(Match().IsVisible());
    EXPECT_FALSE(Match().Timer().IsArmed(1));
    EXPECT_FALSE(Match().ListLock().IsLocked());
    VRKPacket huge;
    huge.Put16(232).Put32(1).Put32(2).Put16(1).Put16(1).Put8(1).Put16(0).Put16(0).Put16(0).Put16(0).Put16(0xFFFF);
    huge.Put32(1).Put16(0).Put16(1).Put16(0).Put16(0).Put16(0).Put16(0);
    Deliver(huge);
    EXPECT_FALSE(Match().IsVisible());
    // The keys of the last whole message stay.
    EXPECT_EQ(Match().Key1(), 0x01020304u);
}

// ---- queue ----

class QueueTest : public ArenaTest {
protected:
    int32_t Left() { return Queue().GetRect().left; }
};

TEST_F(QueueTest, EachQueueWithPlayersOpensWithTheSoundAndAnEmptyOneHides) {
    const size_t sounds = OpenSounds();
    Deliver(QueueMessage({"Ann"}));
    EXPECT_TRUE(Queue().IsVisible());
    Deliver(QueueMessage({"Ann", "Bob"}));
    EXPECT_TRUE(Queue().IsVisible());
    EXPECT_EQ(OpenSounds(), sounds + 2);
    EXPECT_EQ(Queue().Key1(), 0x11u);
    EXPECT_EQ(Queue().Key2(), 0x22u);
    Deliver(QueueMessage({}));
    EXPECT_FALSE(Queue().IsVisible());
}

TEST_F(QueueTest, ElevenPlayersDrawTenRowsFromTheScrollPosition) {
    std::vector<std::string> names;
    for (int i = 0; i < 11; ++i) names.push_back("P" + std::to_string(i));
    Deliver(QueueMessage(names));
    Queue().Draw(nullptr);
    std::vector<std::string> first(names.begin(), names.begin() + 10);
    EXPECT_EQ(TextsAt(Left() + 41), first);
    Queue().List().SetPosition(1);
    device_.Forget();
    Queue().Draw(nullptr);
    EXPECT_EQ(TextsAt(Left() + 41), std::vector<std::string>(names.begin() + 1, names.end()));
    EXPECT_EQ(TextsAt(Left() + 68), std::vector<std::string>{"Queue of " + Pvp().CurrentArenaName()});
}

TEST_F(QueueTest, TimeOfKindOneThenTheMatchStartHidesWithTheListKept) {
    Deliver(QueueMessage({"Ann", "Bob"}, 0, 0));
    Queue().Draw(nullptr);
    EXPECT_EQ(LabelText(Queue().TimeText()), "");
    Deliver(TimeMessage(1, 3, 7));
    Queue().Draw(nullptr);
    EXPECT_EQ(LabelText(Queue().TimeText()), "03 min.  07 sec.");
    EXPECT_EQ(Queue().Shown().size(), 2u);
    EXPECT_TRUE(Queue().IsVisible());
    Deliver(TimeMessage(2, 10, 0, {0, 0}));
    EXPECT_FALSE(Queue().IsVisible());
    EXPECT_EQ(Queue().Shown().size(), 2u);
}

TEST_F(QueueTest, LeaveSendsTheKeysAndHides) {
    Deliver(QueueMessage({"Ann"}));
    Queue().LeaveButton().GetEvent()->LeftClicked();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].id, 228);
    EXPECT_EQ(Sent()[0].payload, Keys(0x11, 0x22));
    EXPECT_FALSE(Queue().IsVisible());
}

TEST_F(QueueTest, AQueueCutShortChangesNothing) {
    DeliverCuts(QueueMessage({"Ann", "Bob"}, 4, 4));
    EXPECT_FALSE(Queue().IsVisible());
    EXPECT_FALSE(Queue().ListLock().IsLocked());
    EXPECT_EQ(Queue().Minutes(), 0);
}

// ---- score bar ----

class ScoreBarTest : public ArenaTest {};

TEST_F(ScoreBarTest, TimeOfKindOneShowsZeroScoresAndTheTime) {
    Deliver(TimeMessage(1, 2, 5));
    ASSERT_TRUE(Bar().IsVisible());
    Bar().Draw(nullptr);
    EXPECT_EQ(LabelText(Bar().LeftScore()), "0");
    EXPECT_EQ(LabelText(Bar().RightScore()), "0");
    EXPECT_EQ(LabelText(Bar().MiddleText()), "2 min 05 sec");
    EXPECT_EQ(Bar().GetArenaKey1(), 0x31u);
    EXPECT_EQ(Bar().GetArenaKey2(), 0x32u);
}

TEST_F(ScoreBarTest, ZeroTimeHidesTheBar) {
    for (uint8_t kind : {1, 2}) {
        Deliver(TimeMessage(1, 0, 30));
        ASSERT_TRUE(Bar().IsVisible());
        Deliver(TimeMessage(kind, 0, 0, {1, 1}));
        EXPECT_FALSE(Bar().IsVisible()) << int(kind);
    }
    // Another kind changes nothing.
    Deliver(TimeMessage(1, 0, 30));
    Deliver(TimeMessage(3, 0, 0, {1, 1}));
    EXPECT_TRUE(Bar().IsVisible());
}

TEST_F(ScoreBarTest, ScoreBytesAreSigned) {
    Deliver(TimeMessage(2, 1, 0, {3, 250}));
    Bar().Draw(nullptr);
    EXPECT_EQ(LabelText(Bar().LeftScore()), "3");
    EXPECT_EQ(LabelText(Bar().RightScore()), "-6");
}

TEST_F(ScoreBarTest, FlagNoticeLastsNinetyFramesOverTheProgress) {
    Deliver(TimeMessage(1, 1, 0));
    Deliver(FlagMessage(40, 1));
    for (int frame = 1; frame <= 91; ++frame) {
        Bar().Progress().ForgetDrawn();
        Bar().Draw(nullptr);
        EXPECT_EQ(LabelText(Bar().MiddleText()), frame <= 90 ? "Flag taken!" : "1 min 00 sec") << frame;
        // 118 x 40 / 100, the cut truncated.
        EXPECT_EQ(Bar().Progress().LastDrawnWidth(), 48) << frame;
    }
    Deliver(FlagMessage(0, 0));
    Bar().Progress().ForgetDrawn();
    Bar().Draw(nullptr);
    EXPECT_EQ(Bar().Progress().LastDrawnWidth(), -1);
}

TEST_F(ScoreBarTest, FlagStateTwoShowsNoNotice) {
    Deliver(TimeMessage(1, 1, 0));
    Deliver(FlagMessage(0, 2));
    EXPECT_EQ(Bar().NoticeLeft(), 0);
    Bar().Draw(nullptr);
    EXPECT_EQ(LabelText(Bar().MiddleText()), "1 min 00 sec");
    EXPECT_EQ(Bar().FlagState(), 0);
}

TEST_F(ScoreBarTest, ProgressIsDrawnCutToItsShareOfTheWidth) {
    Deliver(TimeMessage(1, 1, 0));
    struct Case {
        int32_t progress;
        int32_t width;  // -1: not drawn
    } cases[] = {{1, 2}, {40, 48}, {99, 117}, {100, 118}, {200, 118}, {0, -1}, {-5, -1}};
    for (const Case& c : cases) {
        Bar().SetFlagState(0, c.progress);
        Bar().Progress().ForgetDrawn();
        Bar().Draw(nullptr);
        EXPECT_EQ(Bar().Progress().LastDrawnWidth(), c.width) << c.progress;
    }
    // From the message the byte is signed: 101 to 127 show the whole bar, 128 to 255 are negative
    // and show none.
    for (auto [byte, width] :
         {std::pair<uint8_t, int32_t>{120, 118}, {127, 118}, {128, -1}, {40, 48}, {200, -1}, {255, -1}, {0, -1}}) {
        Deliver(FlagMessage(byte, 0));
        Bar().Progress().ForgetDrawn();
        Bar().Draw(nullptr);
        EXPECT_EQ(Bar().Progress().LastDrawnWidth(), width) << int(byte);
    }
}

// ---- the test server's arena flow ----

class ArenaServerTest : public ArenaTest {
protected:
    void Play(const std::vector<VRKPacket>& messages) {
        for (const VRKPacket& m : messages) Deliver(m);
    }
    // Every request the client sent since the last call goes to the desk; its replies come back.
    void Exchange() {
        std::vector<nettest::Sent> sent;
        sent.swap(Sent());
        for (const nettest::Sent& s : sent) {
            VRKPacket request;
            request.Put16(s.id).PutBytes(s.payload.data(), s.payload.size());
            if (auto replies = desk.Handle(request, now)) Play(*replies);
        }
    }

    testarena::ArenaDesk desk;
    uint64_t now = 1000;
};

TEST_F(ArenaServerTest, QueueThenMatchDriveTheWindowsAndLeaveReachesTheServer) {
    // The list arrives for the PvP button's 180, and joining its first arena queues the player.
    Sent().clear();
    V3_StatsDlg::GetInstance().OpenPvp();
    Exchange();
    ASSERT_TRUE(Pvp().IsVisible());
    Pvp().Draw(nullptr);
    ASSERT_EQ(Pvp().Shown().size(), 3u);
    Pvp().List().SelectRow(0);
    Pvp().Join();
    Exchange();
    EXPECT_EQ(Pvp().CurrentArenaName(), "Dune Ring");
    ASSERT_TRUE(Queue().IsVisible());
    Queue().Draw(nullptr);
    EXPECT_EQ(Queue().Shown().size(), 3u);
    EXPECT_TRUE(Bar().IsVisible());
    EXPECT_TRUE(desk.MatchPending());

    EXPECT_TRUE(desk.Due(now + testarena::kMatchDelayMs - 1, true).empty());
    Play(desk.Due(now + testarena::kMatchDelayMs, true));
    EXPECT_FALSE(Queue().IsVisible());
    ASSERT_TRUE(Match().IsVisible());
    Match().Draw(nullptr);
    EXPECT_EQ(Match().BlueShown().size(), 3u);
    EXPECT_EQ(Match().RedShown().size(), 3u);
    Bar().Draw(nullptr);
    EXPECT_EQ(LabelText(Bar().LeftScore()), "3");
    EXPECT_EQ(LabelText(Bar().MiddleText()), "Flag taken!");

    // The refresh is answered with the match.
    for (int i = 0; i < 500; ++i) Match().Timer().Tick();
    Exchange();
    EXPECT_TRUE(Match().IsVisible());

    Match().Leave();
    Exchange();
    ASSERT_EQ(desk.Left().size(), 1u);
    EXPECT_EQ(desk.Left()[0], Keys(testarena::kKey1, testarena::kKey2));
    EXPECT_FALSE(Match().IsVisible());
    EXPECT_FALSE(Bar().IsVisible());
}

TEST_F(ArenaServerTest, SayingArenaRunsTheFlowWithoutClicks) {
    EXPECT_TRUE(desk.OpenBySaying("hello", now).empty());
    Play(desk.OpenBySaying("arena", now));
    EXPECT_TRUE(Queue().IsVisible());
    Play(desk.Due(now + testarena::kMatchDelayMs, true));
    EXPECT_TRUE(Match().IsVisible());
    EXPECT_FALSE(desk.MatchPending());
}

}  // namespace

namespace {

// ---- moves ----

class ArenaMoveTest : public ArenaTest {};

TEST_F(ArenaMoveTest, TheMatchWindowMovesByItsDragBarOnlyWhenAllowedAndStaysInTheView) {
    Deliver(MatchMessage({}));
    const UIPoint start = Match().Position();
    CharacterOptions::Instance().SetCustomizableInterfaces(0);
    Match().DragBar().GetEvent()->LeftPressed(start.x + 100, start.y + 30);
    EXPECT_FALSE(Match().IsMoving());

    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Mouse::SetPosition(start.x + 100, start.y + 30);
    Match().DragBar().GetEvent()->LeftPressed(start.x + 100, start.y + 30);
    ASSERT_TRUE(Match().IsMoving());
    Mouse::SetPosition(start.x + 2000, start.y + 40);
    Match().Draw(nullptr);
    EXPECT_EQ(Match().GetRect().left, 1024 - 608) << "the draw follows the pointer inside the view";
    Match().DragBar().GetEvent()->LeftClicked();
    EXPECT_FALSE(Match().IsMoving());
    EXPECT_EQ(Match().Position().x, 1024 - 608);
    EXPECT_EQ(Match().Position().y, start.y + 10);
    EXPECT_EQ(WindowLayout::Instance().GetArenaPlayX(), 1024 - 608);
    EXPECT_EQ(WindowLayout::Instance().GetArenaPlayY(), start.y + 10);
}

TEST_F(ArenaMoveTest, TheScoreBarMovesFromAnyPointAndIsADragControlOfTheWorld) {
    Deliver(TimeMessage(1, 1, 0));
    const UIPoint start = Bar().Position();
    const UIPoint inside{start.x + 5, start.y + 35};
    EXPECT_TRUE(AtWindowDragControl(inside));
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Mouse::SetPosition(inside.x, inside.y);
    Bar().DragArea().GetEvent()->LeftPressed(inside.x, inside.y);
    ASSERT_TRUE(Bar().IsMoving());
    Mouse::SetPosition(inside.x - 50, inside.y + 100);
    Bar().DragArea().GetEvent()->LeftClicked();
    EXPECT_EQ(Bar().Position().x, start.x - 50);
    EXPECT_EQ(Bar().Position().y, start.y + 100);
    EXPECT_EQ(WindowLayout::Instance().GetArenaBarY(), start.y + 100);
    Deliver(TimeMessage(1, 0, 0));
    EXPECT_FALSE(AtWindowDragControl({start.x - 45, start.y + 135}));
}

}  // namespace
