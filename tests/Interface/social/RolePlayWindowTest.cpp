// The role-play group window: message 170 into the received copy and, at the next draw, the shown
// copy (states, buttons, texts, rows), messages cut short, the phrase column's first line, the
// first player's colour while scrolled, the requests of the buttons and the Create prompt, the
// join and invitation questions with their answers, and the pick that brings the window back.
#include "Interface/social/V3_InteractionRPDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <unistd.h>

#include "Interface/social/RolePlayMessages.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "core/CharacterOptions.h"
#include "core/WindowEvents.h"
#include "ui/WindowLayout.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

using Button = V3_InteractionRPDlg::Button;
using RowText = V3_InteractionRPDlg::RowText;

struct Phrase {
    uint32_t id;
    std::string name, phrase;
};
struct RolePlayer {
    uint32_t id;
    std::string name;
};

// Message 170 as the server sends it (without the id).
std::vector<uint8_t> Data(int32_t percentage, int32_t number, const std::vector<Phrase>& phrases, int8_t state = 0,
                          const std::string& text = "", const std::vector<RolePlayer>& players = {}) {
    VRKPacket p;
    p.Put32(uint32_t(percentage)).Put32(uint32_t(number)).Put32(7).Put16(uint32_t(phrases.size()));
    if (!phrases.empty()) {
        for (const Phrase& e : phrases)
            p.Put32(e.id)
                .Put16(uint32_t(e.name.size()))
                .PutBytes(e.name)
                .Put16(uint32_t(e.phrase.size()))
                .PutBytes(e.phrase);
        p.Put8(uint8_t(state));
        if (state > 0) {
            p.Put16(uint32_t(text.size())).PutBytes(text).Put16(uint32_t(players.size()));
            for (const RolePlayer& e : players) p.Put32(e.id).Put16(uint32_t(e.name.size())).PutBytes(e.name);
        }
    }
    return {p.Data(), p.Data() + p.Size()};
}

class RolePlayWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(view.Ok());
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"444": "Pick pending", "767": "%s asks to join", "780": "%s invites you", "1217": "Too short."}})",
            0));
        Reset();
    }
    void TearDown() override {
        Reset();
        LocalizedTextTable::Instance().Load();
        UiTest::TearDown();
    }
    void Reset() {
        for (BoxUi* box :
             {static_cast<BoxUi*>(&V3_ConfirmDlg::GetInstance()), static_cast<BoxUi*>(&V3_AskValueDlg::GetInstance()),
              static_cast<BoxUi*>(&V3_AskValueSldDlg::GetInstance())})
            if (box->IsVisible()) box->Hide();
        V3_ConfirmDlg::GetInstance().SetOwner(nullptr);
        V3_AskValueDlg::GetInstance().SetOwner(nullptr);
        BoxUi::ClearModalBox();
        Mouse::Reset();
        Deliver(Data(0, 0, {}));
        if (!w().IsVisible()) w().Toggle();
        w().Draw(nullptr);
        TakeLogLines();
        sent.clear();
    }
    static V3_InteractionRPDlg& w() { return V3_InteractionRPDlg::GetInstance(); }
    static void Deliver(const std::vector<uint8_t>& bytes) {
        VRKPacket p(bytes.data(), bytes.size());
        HandleRolePlayDataMessage(p);
    }
    struct Buttons {
        bool refresh, create, join, invite, quit, end, report, expel;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons Shown() {
        auto v = [](Button b) { return w().ButtonOf(b).IsVisible(); };
        return {v(Button::Refresh), v(Button::Create), v(Button::Join),   v(Button::Invite),
                v(Button::Quit),    v(Button::End),    v(Button::Report), v(Button::Expel)};
    }
    // A click on the visible row `r` of a list.
    static void ClickRow(ListUI& list, int r) {
        const UIRect rect = list.GetRect();
        list.SelectAt({rect.left + 10, rect.top + 21 * r + 5});
    }

    HeadlessView view{1024, 768};
    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
};

TEST_F(RolePlayWindowTest, TheDataShowsAtTheNextDrawByState) {
    const Buttons none{true, true, true, false, false, false, true, false};
    const Buttons runs{true, false, false, true, false, true, true, true};
    const Buttons takesPart{true, false, false, false, true, false, true, false};
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        Buttons buttons;
        uint8_t state;
        size_t phrases, players;
        uint32_t textColour;  // 0: no group text drawn
    };
    const std::vector<Phrase> two{{11, "Tavern", "Songs all night long"}, {12, "Guard", "Keep the gate"}};
    const std::vector<RolePlayer> three{{21, "Ann"}, {22, "Bo"}, {23, "Cy"}};
    // Each case follows the one before: state 5 keeps the buttons of the state before it.
    const Case cases[] = {
        {"no phrases", Data(40, 3, {}), none, 0, 0, 0, 0},
        {"state 0", Data(40, 3, two, 0), none, 0, 2, 0, 0},
        {"state 1", Data(40, 3, two, 1, "Our tale", three), runs, 1, 2, 3, 0x0AAA32},
        {"state 5 keeps the buttons", Data(40, 3, two, 5, "Odd", three), runs, 5, 2, 3, 0x7BA5CF},
        {"state 2", Data(40, 3, two, 2, "Their tale", three), takesPart, 2, 2, 3, 0x7BA5CF},
        {"a negative state has no text", Data(40, 3, two, -3, "", {}), takesPart, 0xFD, 2, 0, 0},
        {"no phrases again", Data(40, 3, {}), none, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Deliver(c.message);
        EXPECT_TRUE(w().IsDirty()) << c.what;
        w().Draw(nullptr);
        EXPECT_FALSE(w().IsDirty()) << c.what;
        EXPECT_EQ(Shown(), c.buttons) << c.what;
        EXPECT_EQ(w().ShownState(), c.state) << c.what;
        EXPECT_EQ(w().ShownPhrases().size(), c.phrases) << c.what;
        EXPECT_EQ(w().ShownPlayers().size(), c.players) << c.what;
        EXPECT_EQ(w().PhraseList().RowCount(), int32_t(c.phrases)) << c.what;
        EXPECT_EQ(w().PlayerList().RowCount(), int32_t(c.players)) << c.what;
        if (c.textColour) {
            ASSERT_NE(w().GroupTextLabel().GetLabel(), nullptr);
            EXPECT_EQ(w().GroupTextLabel().GetLabel()->GetColors().Top(), c.textColour) << c.what;
            EXPECT_EQ(w().GroupTextLabel().GetLabel()->GetText(), w().ShownGroupText()) << c.what;
        }
        EXPECT_EQ(w().NumberLabel().GetLabel()->GetText(), "3") << c.what;
    }
}

TEST_F(RolePlayWindowTest, TheNumberTakesTheDrawAndTheBarClampsItsShare) {
    Deliver(Data(50, -12, {}));
    EXPECT_EQ(w().NumberLabel().GetLabel()->GetText(), "0") << "not before the draw";
    w().Draw(nullptr);
    EXPECT_EQ(w().NumberLabel().GetLabel()->GetText(), "-12");
    EXPECT_EQ(w().Percentage(), 50);
    EXPECT_EQ(w().UnshownValue(), 7);
    const UIRect bar(88, 88, 188, 99);
    struct Case {
        int32_t percentage, right;
    };
    for (const Case& c : {Case{50, 138}, Case{0, 88}, Case{100, 188}, Case{150, 188}, Case{-20, 88}, Case{33, 121}})
        EXPECT_EQ(V3_InteractionRPDlg::BarClip(bar, c.percentage), UIRect(88, 88, c.right, 99)) << c.percentage;
}

TEST_F(RolePlayWindowTest, AMessageCutShortChangesNothing) {
    Deliver(Data(10, 1, {{5, "Keep", "Kept phrase"}}, 1, "Kept", {{8, "Me"}}));
    w().Draw(nullptr);
    const std::vector<uint8_t> full =
        Data(90, 9, {{6, "New", "A new phrase"}, {7, "Two", "x"}}, 1, "New text", {{9, "You"}, {10, "Him"}});
    for (size_t cut = 0; cut < full.size(); ++cut) {
        EXPECT_ANY_THROW(Deliver({full.begin(), full.begin() + std::ptrdiff_t(cut)})) << cut;
        EXPECT_FALSE(w().IsDirty()) << cut;
        EXPECT_EQ(w().Percentage(), 10) << cut;
        bool free = false;
        std::thread other([&] {
            free = w().ListLock().TryEnter();
            if (free) w().ListLock().Leave();
        });
        other.join();
        EXPECT_TRUE(free) << "the list lock is free after " << cut;
    }
    // A count larger than the bytes can hold.
    VRKPacket big;
    big.Put32(1).Put32(1).Put32(1).Put16(60000).Put32(1).Put16(0).Put16(0).Put8(0);
    VRKPacket in(big.Data(), big.Size());
    EXPECT_ANY_THROW(HandleRolePlayDataMessage(in));
    w().Draw(nullptr);
    ASSERT_EQ(w().ShownPhrases().size(), 1u);
    EXPECT_EQ(w().ShownPhrases()[0].name, "Keep");
    EXPECT_EQ(w().ShownGroupText(), "Kept");
}

TEST_F(RolePlayWindowTest, NamesAndPhrasesAreCutToTheirFields) {
    const std::string longName(80, 'n'), longPhrase(400, 'p');
    Deliver(Data(0, 0, {{1, longName, longPhrase}}, 1, "t", {{2, longName}}));
    w().Draw(nullptr);
    EXPECT_EQ(w().ShownPhrases()[0].name, std::string(49, 'n'));
    EXPECT_EQ(w().ShownPhrases()[0].phrase, std::string(255, 'p'));
    EXPECT_EQ(w().ShownPlayers()[0].name, std::string(49, 'n'));
}

TEST_F(RolePlayWindowTest, ThePhraseColumnShowsTheFirstLineOfFiftyCharacters) {
    const std::string fifty = std::string(39, 'a') + " " + std::string(10, 'b');
    const std::string fiftyOne = std::string(40, 'a') + " " + std::string(10, 'b');
    EXPECT_EQ(V3_InteractionRPDlg::PhraseColumnText(fifty), fifty);
    EXPECT_EQ(V3_InteractionRPDlg::PhraseColumnText(fiftyOne), std::string(40, 'a') + "...");
    EXPECT_EQ(V3_InteractionRPDlg::PhraseColumnText(""), "");
    EXPECT_EQ(V3_InteractionRPDlg::PhraseColumnText("[:red:]<>\"x\""), "[:red:]<>\"x\"") << "taken literally";

    Deliver(Data(0, 0, {{1, "Long", fiftyOne}}));
    w().Draw(nullptr);
    EXPECT_EQ(w().PhraseRows(),
              (std::vector<RowText>{{41, 282, 0x7BA5CF, "Long"}, {210, 282, 0x7BA5CF, std::string(40, 'a') + "..."}}));
    EXPECT_EQ(w().ClickedPhraseLabel().GetLabel(), nullptr) << "nothing clicked yet";
    ClickRow(w().PhraseList(), 0);
    w().Draw(nullptr);
    ASSERT_NE(w().ClickedPhraseLabel().GetLabel(), nullptr);
    EXPECT_EQ(w().ClickedPhraseLabel().GetLabel()->GetText(), fiftyOne) << "in full under the list";
}

TEST_F(RolePlayWindowTest, OnlyTheFirstPlayerIsRedAndOnlyWhileHisRowShows) {
    std::vector<RolePlayer> players;
    for (uint32_t i = 0; i < 7; ++i) players.push_back({100 + i, "P" + std::to_string(i)});
    Deliver(Data(0, 0, {{1, "G", "x"}}, 1, "t", players));
    w().Draw(nullptr);
    std::vector<RowText> rows = w().PlayerRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (RowText{41, 146, 0x0000FF, "P0"}));
    EXPECT_EQ(rows[4], (RowText{41, 146 + 4 * 21, 0x7BA5CF, "P4"}));
    w().PlayerList().SetPosition(2);
    rows = w().PlayerList().GetPosition() == 2 ? w().PlayerRows() : std::vector<RowText>{};
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (RowText{41, 146, 0x7BA5CF, "P2"}));
    for (const RowText& r : rows) EXPECT_EQ(r.colour, 0x7BA5CFu);
}

TEST_F(RolePlayWindowTest, ButtonsSendTheirRequests) {
    std::vector<Phrase> phrases;
    for (uint32_t i = 0; i < 6; ++i) phrases.push_back({500 + i, "G" + std::to_string(i), "phrase"});
    Deliver(Data(0, 0, phrases, 1, "t", {{31, "Ann"}, {32, "Bo"}}));
    w().Draw(nullptr);

    w().PressJoin();
    w().PressReport();
    w().PressExpel();
    EXPECT_TRUE(sent.empty()) << "nothing clicked: nothing sent";

    w().PhraseList().SetPosition(3);
    ASSERT_EQ(w().PhraseList().GetPosition(), 2u) << "six rows, four shown: the list stops at 2";
    ClickRow(w().PhraseList(), 1);  // the second visible row: the fourth phrase
    ClickRow(w().PlayerList(), 1);
    w().PressJoin();
    w().PressReport();
    w().PressExpel();
    w().PressQuit();
    w().PressEnd();
    w().PressRefresh();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{173, Bytes().U32(503).b},
                                                {178, Bytes().U32(503).b},
                                                {175, Bytes().U32(32).b},
                                                {172, {}},
                                                {172, {}},
                                                {170, {}}}));
    sent.clear();
    Deliver(Data(0, 0, phrases, 1, "t", {{31, "Ann"}}));
    w().Draw(nullptr);
    EXPECT_EQ(w().PhraseList().GetPosition(), 0u) << "back at the top";
    w().PressJoin();
    w().PressExpel();
    EXPECT_TRUE(sent.empty()) << "a refresh forgets the clicks";
}

TEST_F(RolePlayWindowTest, CreateAsksForAPhraseOfTwentyCharactersAtLeast) {
    w().PressCreate();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    EXPECT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetOwner(), &w());
    EXPECT_EQ(prompt.GetMode(), 0);
    EXPECT_EQ(GetModalBox(), &prompt);
    prompt.Hide();
    BoxUi::ClearModalBox();
    sent.clear();
    TakeLogLines();

    const std::string nineteen(19, 'x'), twenty = "Twenty chars exactly";
    ASSERT_EQ(twenty.size(), 20u);
    struct Case {
        bool ok;
        int mode;
        std::string text;
        std::vector<nettest::Sent> sent;
        std::vector<LogLine> log;
    };
    const Case cases[] = {
        {true, 0, nineteen, {}, {{"Too short.", 0x0000FF}}},
        {true, 0, twenty, {{171, Bytes().Text(twenty).b}}, {}},
        {false, 0, twenty, {}, {}},
        {true, 1, twenty, {}, {}},
    };
    for (const Case& c : cases) {
        sent.clear();
        w().OnAskValueResult(c.ok, c.mode, c.text.c_str(), "", HotKey{});
        EXPECT_EQ(sent, c.sent) << c.text << c.ok << c.mode;
        EXPECT_EQ(TakeLogLines(), c.log) << c.text;
    }
}

TEST_F(RolePlayWindowTest, JoinRequestsAndInvitationsAreAskedAndAnswered) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    struct Case {
        bool invitation;
        int answer;  // 1 OK, 0 Escape
        uint16_t request;
        std::string message;
    };
    const Case cases[] = {
        {false, 0, 174, "Mira asks to join"},
        {false, 1, 174, "Mira asks to join"},
        {true, 0, 177, "Mira invites you"},
        {true, 1, 177, "Mira invites you"},
    };
    for (const Case& c : cases) {
        Reset();
        VRKPacket p;
        p.Put16(4).PutBytes("Mira");
        VRKPacket in(p.Data(), p.Size());
        if (c.invitation)
            HandleRolePlayInvitationMessage(in);
        else
            HandleRolePlayJoinRequestMessage(in);
        ASSERT_TRUE(box.IsVisible());
        EXPECT_EQ(box.GetMessage(), c.message);
        EXPECT_EQ(box.GetMode(), c.invitation ? 1 : 0);
        EXPECT_EQ(GetModalBox(), &box);
        EXPECT_TRUE(sent.empty());
        if (c.answer)
            box.Accept();
        else
            box.OnKeyDown(HotKey::Make(kVkEscape, false, false, false));
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{c.request, {uint8_t(c.answer)}}})) << c.message;
    }
    Reset();
    w().OnConfirmResult(true, 2);
    EXPECT_TRUE(sent.empty());
}

TEST_F(RolePlayWindowTest, AQuestionWhileAPromptIsModalIsAnsweredNoAtOnce) {
    w().PressCreate();
    ASSERT_EQ(GetModalBox(), &V3_AskValueDlg::GetInstance());
    sent.clear();
    w().OnJoinRequest("Mira");
    w().OnInvitation("%s%n");
    EXPECT_FALSE(V3_ConfirmDlg::GetInstance().IsVisible());
    EXPECT_EQ(GetModalBox(), &V3_AskValueDlg::GetInstance()) << "the prompt stays";
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{174, {0}}, {177, {0}}}));
}

TEST_F(RolePlayWindowTest, InviteHidesUntilTheClickThenClearsTheMouseAndComesBack) {
    VisualObjectList& objects = VisualObjectList::Instance();
    objects.PickIdGrid().Resize(40, 60);
    objects.PickIdGrid().Clear();
    w().PressInvite();
    EXPECT_FALSE(w().IsVisible());
    EXPECT_TRUE(Mouse::HasButtonCallback(Mouse::kLeft));
    w().Toggle();
    w().PressInvite();
    EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"Pick pending", Notices::kColour}})) << "one pick at a time";
    Mouse::SetPosition(100, 100);
    Mouse::Reset();
    w().Hide();
    ASSERT_TRUE(w().Pick().Start());
    w().OnInviteTargetPicked();
    EXPECT_TRUE(sent.empty()) << "empty ground";
    EXPECT_TRUE(w().IsVisible());
    EXPECT_FALSE(Mouse::HasButtonCallback(Mouse::kLeft));
}

TEST_F(RolePlayWindowTest, AMoveStaysInTheViewAndIsStoredAtTheRelease) {
    const std::filesystem::path gui =
        std::filesystem::temp_directory_path() / ("rp_gui_" + std::to_string(::getpid()) + ".ini");
    WindowLayout& layout = WindowLayout::Instance();
    layout.UseFile([&] { return gui.string(); });
    CharacterOptions& o = CharacterOptions::Instance();
    const auto saved = o.GetCustomizableInterfaces();
    w().Hide();
    layout.SetOptionPos(100, 50);
    w().Toggle();
    ASSERT_EQ(w().Position(), (UIPoint{100, 50}));

    o.SetCustomizableInterfaces(0);
    w().BeginMove({200, 60});
    EXPECT_FALSE(w().IsMoving()) << "the drag bar moves nothing while the interface is fixed";

    o.SetCustomizableInterfaces(1);
    w().BeginMove({200, 60});
    ASSERT_TRUE(w().IsMoving());
    Mouse::SetPosition(2000, 10);  // far right and above: clamped into the 1024 x 768 view
    w().Draw(nullptr);
    EXPECT_EQ(w().GetRect(), UIRect(1024 - 608, 0, 1024, 455));
    EXPECT_EQ(layout.GetOptionX(), 100) << "stored only at the release";
    w().EndMove();
    EXPECT_FALSE(w().IsMoving());
    EXPECT_EQ(w().Position(), (UIPoint{1024 - 608, 0}));
    EXPECT_EQ(layout.GetOptionX(), 1024 - 608);
    EXPECT_EQ(layout.GetOptionY(), 0);
    EXPECT_EQ(w().DragBar().GetRect(), UIRect(1024 - 608 + 60, 20, 1024 - 608 + 520, 57));

    o.SetCustomizableInterfaces(saved);
    layout.UseFile(nullptr);
    std::filesystem::remove(gui);
}

}  // namespace
