// The party window: the display order and rows a member list builds, the four button states, the
// notices, the rebuild from the stored members after a reorder, the invitation question and its
// answers, Expel from any cell of a row, auto-share both ways, the life bar's lit columns, the
// labels' presence colours, and IsMember read while member lists arrive.
#include "Interface/social/V3_GroupeDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Interface/social/PartyMessages.h"
#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/ChatTestSupport.h"
#include "tests/Interface/RecordingComm.h"
#include "tests/Interface/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/world/ViewFixture.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint32_t kPartyWindowOwn = 900;
using Action = V3_GroupeDlg::Action;

PartyMember M(uint32_t id, const std::string& name, bool leader = false, uint8_t life = 100, uint16_t number = 0) {
    PartyMember m;
    m.id = id;
    m.number = number;
    m.lifePercent = life;
    m.manaPercent = 40;
    m.leader = leader;
    m.name = name;
    return m;
}

class PartyWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(comm.connected);
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"354": "%s invites you", "519": "The party ended.", "523": "Sharing on.", "524": "Sharing off."}})",
            0));
        VRKPlayer::Instance().m_id = kPartyWindowOwn;
        Reset();
    }
    void TearDown() override {
        Reset();
        LocalizedTextTable::Instance().Load();
        UiTest::TearDown();
    }
    void Reset() {
        V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
        box.SetOwner(nullptr);
        if (box.IsVisible()) box.Hide();
        if (V3_AskValueSldDlg::GetInstance().IsVisible()) V3_AskValueSldDlg::GetInstance().Hide();
        BoxUi::ClearModalBox();
        Mouse::Reset();
        w().SetMembers({}, false, false);
        if (w().IsVisible()) w().Hide();
        TakeLogLines();
        sent.clear();
    }
    static V3_GroupeDlg& w() { return V3_GroupeDlg::GetInstance(); }
    static std::vector<std::string> RowNames() {
        std::vector<std::string> out;
        for (int32_t r = 0; r < w().List().RowCount(); ++r) {
            auto* label = dynamic_cast<TextMemberUI*>(w().List().GetCell(0, r));
            out.push_back(label && label->GetLabel() ? label->GetLabel()->GetText() : "?");
        }
        return out;
    }
    struct Buttons {
        bool invite, leave, expel, share, offMark;
        bool operator==(const Buttons&) const = default;
    };
    static Buttons Shown() {
        return {w().IsActive(Action::Invite), w().IsActive(Action::Leave), w().IsActive(Action::Expel),
                w().IsActive(Action::AutoShare), w().OffMarkShown()};
    }

    RecordingComm comm;
    std::vector<nettest::Sent>& sent = comm.sent;
};

TEST_F(PartyWindowTest, TheOrderPutsTheOwnIdFirstKeepsPlacesAndAppendsNewcomers) {
    struct Case {
        const char* what;
        std::vector<PartyMember> members;
        std::vector<uint32_t> order;
        std::vector<std::string> names;
        uint64_t count;
        bool leader;
    };
    // Each case follows the one before it: places are kept across lists.
    const Case cases[] = {
        {"no own record", {M(1, "Ann", true), M(2, "Bo")}, {1, 2}, {"Ann", "Bo"}, 2, false},
        {"own record later in the list",
         {M(2, "Bo"), M(1, "Ann"), M(kPartyWindowOwn, "Me", true)},
         {kPartyWindowOwn, 1, 2},
         {"Me", "Ann", "Bo"},
         3,
         true},
        {"the later record of an id wins",
         {M(kPartyWindowOwn, "Me"), M(2, "Old"), M(1, "Ann"), M(2, "Bo2")},
         {kPartyWindowOwn, 1, 2},
         {"Me", "Ann", "Bo2"},
         4,
         false},
        {"a member leaves, the others close up",
         {M(2, "Bo"), M(kPartyWindowOwn, "Me")},
         {kPartyWindowOwn, 2},
         {"Me", "Bo"},
         2,
         false},
        {"newcomers follow in list order",
         {M(7, "Gil"), M(kPartyWindowOwn, "Me"), M(2, "Bo"), M(5, "Eve")},
         {kPartyWindowOwn, 2, 7, 5},
         {"Me", "Bo", "Gil", "Eve"},
         4,
         false},
        {"own only, not leader", {M(kPartyWindowOwn, "Me")}, {kPartyWindowOwn}, {"Me"}, 1, false},
    };
    for (const Case& c : cases) {
        w().SetMembers(c.members, false, false);
        EXPECT_EQ(w().MemberOrder(), c.order) << c.what;
        EXPECT_EQ(RowNames(), c.names) << c.what;
        EXPECT_EQ(w().MemberCount(), c.count) << c.what;
        EXPECT_EQ(w().IsLeader(), c.leader) << c.what;
        for (int32_t r = 0; r < w().List().RowCount(); ++r) {
            auto* bar = dynamic_cast<HpMpMemberUI*>(w().List().GetCell(1, r));
            auto* number = dynamic_cast<TextMemberUI*>(w().List().GetCell(2, r));
            ASSERT_TRUE(bar && number) << c.what << " row " << r;
            EXPECT_EQ(bar->Member().id, c.order[size_t(r)]) << c.what;
            EXPECT_EQ(number->Member().id, c.order[size_t(r)]) << c.what;
        }
    }
    EXPECT_TRUE(w().IsMember(kPartyWindowOwn)) << "the own character always counts";
    EXPECT_FALSE(w().IsMember(kPartyWindowOwn, true));
    EXPECT_FALSE(w().IsMember(2));
    // What the world draw and the walking ask.
    w().SetMembers({M(kPartyWindowOwn, "Me"), M(7, "Gil")}, false, false);
    EXPECT_TRUE(V3_GroupeDlg::IsPartyMember(kPartyWindowOwn));
    EXPECT_TRUE(V3_GroupeDlg::IsPartyMember(7));
    EXPECT_FALSE(V3_GroupeDlg::IsPartyMember(2));
    w().SetMembers({}, false, false);
    EXPECT_TRUE(w().IsMember(kPartyWindowOwn)) << "even in no party";
}

TEST_F(PartyWindowTest, RowsShowTheNumberAndTheLeaderColour) {
    w().SetMembers({M(kPartyWindowOwn, "Me", true, 100, 0), M(3, "Cy", false, 100, 4321)}, false, false);
    auto text = [](int32_t column, int32_t row) {
        return static_cast<TextMemberUI*>(w().List().GetCell(column, row))->GetLabel();
    };
    EXPECT_EQ(text(2, 0)->GetText(), "0");
    EXPECT_EQ(text(2, 1)->GetText(), "4321");
    EXPECT_EQ(text(0, 0)->GetColors().Top(), TextMemberUI::kLeaderPresent);
    EXPECT_EQ(text(2, 0)->GetColors().Top(), TextMemberUI::kLeaderPresent);
    EXPECT_EQ(text(0, 1)->GetColors().Top(), TextMemberUI::kPresent);
}

TEST_F(PartyWindowTest, ButtonsFollowThePartyState) {
    struct Case {
        const char* what;
        std::vector<PartyMember> members;
        bool autoShare;
        Buttons shown;
    };
    const Case cases[] = {
        {"no party", {}, false, {true, false, false, false, true}},
        {"no party, sharing flag set", {}, true, {true, false, false, false, true}},
        {"leader, sharing", {M(kPartyWindowOwn, "Me", true), M(1, "Ann")}, true, {true, true, true, true, false}},
        {"leader, not sharing", {M(kPartyWindowOwn, "Me", true), M(1, "Ann")}, false, {true, true, true, true, true}},
        {"member, sharing", {M(kPartyWindowOwn, "Me"), M(1, "Ann", true)}, true, {false, true, false, false, false}},
        {"member, not sharing", {M(kPartyWindowOwn, "Me"), M(1, "Ann", true)}, false, {false, true, false, true, true}},
        {"another's leader flag never makes the player lead",
         {M(1, "Ann", true)},
         false,
         {false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        w().SetMembers(c.members, c.autoShare, false);
        EXPECT_EQ(Shown(), c.shown) << c.what;
        for (Action a : {Action::Invite, Action::Leave, Action::Expel, Action::AutoShare})
            EXPECT_NE(w().ActiveButton(a).IsVisible(), w().DisabledButton(a).IsVisible())
                << c.what << " one twin shown";
    }
}

TEST_F(PartyWindowTest, TheEndOfThePartyIsSaidAtEveryMessage) {
    for (int i = 0; i < 3; ++i) {
        if (i == 0) w().SetMembers({M(kPartyWindowOwn, "Me", true), M(1, "Ann")}, false, false);
        VRKPacket none;
        HandlePartyEndedMessage(none);
        EXPECT_EQ(w().RowCount(), 0u);
        EXPECT_EQ(Shown(), (Buttons{true, false, false, false, true}));
        EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{"The party ended.", Notices::kColour}})) << i;
    }
}

TEST_F(PartyWindowTest, AReorderRebuildsFromTheStoredMembers) {
    w().SetMembers({M(kPartyWindowOwn, "Me", true, 100), M(1, "Ann", false, 90), M(2, "Bo", false, 80)}, false, false);
    w().UpdateMemberBars(1, 10, 5);
    w().SetAutoShare(true);
    TakeLogLines();
    ASSERT_EQ(w().MemberList()[1].lifePercent, 10);
    ASSERT_FALSE(w().OffMarkShown());

    w().MoveMemberDown(1);
    EXPECT_EQ(w().MemberOrder(), (std::vector<uint32_t>{kPartyWindowOwn, 2, 1}));
    const std::vector<PartyMember> rows = w().MemberList();
    EXPECT_EQ(rows[2].id, 1u);
    EXPECT_EQ(rows[2].lifePercent, 90) << "the stored life of the last list again";
    EXPECT_FALSE(w().AutoShare()) << "and its auto-share flag";
    EXPECT_TRUE(w().OffMarkShown());

    // Moving the first member after the player up swaps him with the own id; the rebuild puts
    // the own id first again.
    w().MoveMemberUp(1);
    EXPECT_EQ(w().MemberOrder(), (std::vector<uint32_t>{kPartyWindowOwn, 2, 1}));
    for (int64_t outside : {-1, 0, 3, 99}) {
        w().MoveMemberUp(outside);
        EXPECT_EQ(w().MemberOrder(), (std::vector<uint32_t>{kPartyWindowOwn, 2, 1})) << outside;
    }
    for (int64_t outside : {-1, 2, 3}) {
        w().MoveMemberDown(outside);
        EXPECT_EQ(w().MemberOrder(), (std::vector<uint32_t>{kPartyWindowOwn, 2, 1})) << outside;
    }
    w().UpdateMemberBars(77, 1, 1);
    EXPECT_EQ(w().MemberList(), rows) << "an id without a row changes nothing";
}

TEST_F(PartyWindowTest, AnInvitationIsAskedOrDeclined) {
    ChatIgnoreList::Add("Pest");
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    struct Case {
        const char* what;
        const char* name;
        bool modal;
        int answer;  // 1 OK, 0 Cancel, -1 not asked
        std::vector<uint16_t> sent;
    };
    const Case cases[] = {
        {"another box is modal", "Mira", true, -1, {80}},
        {"ignored", "Pest", false, -1, {80}},
        {"OK", "Mira", false, 1, {79}},
        {"Cancel", "Mira", false, 0, {80}},
        {"a name with conversions is text", "%s%n%d", false, 1, {79}},
    };
    for (const Case& c : cases) {
        Reset();
        V3_AskValueSldDlg& other = V3_AskValueSldDlg::GetInstance();
        if (c.modal) {
            other.Show(true, false);
            w().SetModalBox(&other);
        }
        w().OnInvitation(c.name);
        if (c.answer >= 0) {
            ASSERT_TRUE(box.IsVisible()) << c.what;
            EXPECT_EQ(GetModalBox(), &box) << c.what;
            EXPECT_EQ(box.GetMode(), 0);
            EXPECT_EQ(box.GetMessage(), std::string(c.name) + " invites you") << c.what;
            EXPECT_TRUE(sent.empty()) << c.what << ": nothing before the answer";
            if (c.answer == 1)
                box.Accept();
            else
                box.Hide();
        } else {
            EXPECT_FALSE(box.IsVisible()) << c.what;
        }
        std::vector<uint16_t> ids;
        for (const nettest::Sent& s : sent) ids.push_back(s.id);
        EXPECT_EQ(ids, c.sent) << c.what;
        for (const nettest::Sent& s : sent) EXPECT_TRUE(s.payload.empty()) << c.what;
    }
    Reset();
    w().OnConfirmResult(true, 1);
    w().OnConfirmResult(false, 2);
    EXPECT_TRUE(sent.empty()) << "other modes are not the party's";
    ChatIgnoreList::Remove("Pest");
}

TEST_F(PartyWindowTest, AVeryLongNameStillGivesABoundedQuestion) {
    w().OnInvitation(std::string(3000, 'x'));
    EXPECT_LE(V3_ConfirmDlg::GetInstance().GetMessage().size(), V3_GroupeDlg::kMessageLimit);
}

TEST_F(PartyWindowTest, ExpelSendsTheClickedRowsMemberWhateverCell) {
    w().Toggle();
    // More rows than the list shows at once.
    std::vector<PartyMember> many{M(kPartyWindowOwn, "Me", true)};
    for (uint32_t id = 41; id <= 49; ++id) many.push_back(M(id, "M" + std::to_string(id)));
    w().SetMembers(many, false, false);
    ListUI& list = w().List();
    const UIRect r = list.GetRect();
    w().PressExpel();
    EXPECT_TRUE(sent.empty()) << "nothing clicked";
    // A click routed as the root routes it: press and release on the second row.
    auto click = [&](int32_t x) {
        const UIPoint p{x, r.top + 22 + 10};
        list.ForgetClick();
        UiClick::Clear();
        UiClick::OnPress(false, uint32_t(clock.NowMs()));
        list.LeftButtonDown(p);
        UiClick::OnRelease(false, uint32_t(clock.NowMs() + 10));
        list.LeftButtonUp(p);
        clock.Advance(1000);
    };
    struct Case {
        int32_t x;
        int column;
    };
    // The last point lies where a scroll bar would stand: the list has none, the row takes it.
    for (const Case& c :
         {Case{r.left + 70, 0}, Case{r.left + 154 + 50, 1}, Case{r.left + 264 + 40, 2}, Case{r.right - 4, 2}}) {
        sent.clear();
        click(c.x);
        ASSERT_EQ(list.GetClickedColumn(), c.column) << c.x;
        w().PressExpel();
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{81, Bytes().U32(41).b}}))
            << "column " << c.column << " at " << c.x;
    }
    w().SetMembers({M(kPartyWindowOwn, "Me", true), M(41, "Ann")}, false, false);
    sent.clear();
    w().PressExpel();
    EXPECT_TRUE(sent.empty()) << "a rebuild forgets the click";
}

TEST_F(PartyWindowTest, AutoShareAsksTheOppositeAndFollowsOnlyTheServer) {
    w().SetMembers({M(kPartyWindowOwn, "Me", true)}, false, false);
    w().PressAutoShare();
    EXPECT_EQ(sent, (std::vector<nettest::Sent>{{88, {1}}}));
    EXPECT_FALSE(w().AutoShare()) << "unchanged until 88 comes back";

    struct Case {
        uint8_t byte;
        bool on;
        const char* line;
        uint8_t next;
    };
    for (const Case& c :
         {Case{1, true, "Sharing on.", 0}, Case{0, false, "Sharing off.", 1}, Case{200, true, "Sharing on.", 0}}) {
        VRKPacket p;
        p.Put8(c.byte);
        VRKPacket in(p.Data(), p.Size());
        HandlePartyAutoShareMessage(in);
        EXPECT_EQ(w().AutoShare(), c.on) << int(c.byte);
        EXPECT_EQ(w().OffMarkShown(), !c.on);
        EXPECT_EQ(TakeLogLines(), (std::vector<LogLine>{{c.line, Notices::kColour}}));
        sent.clear();
        w().PressAutoShare();
        EXPECT_EQ(sent, (std::vector<nettest::Sent>{{88, {c.next}}})) << int(c.byte);
    }
}

TEST_F(PartyWindowTest, TheLifeBarLightsItsShareOfTheRow) {
    HeadlessView view{640, 480};
    ASSERT_TRUE(view.Ok());
    SolidSprite white(HpMpMemberUI::kWidth, HpMpMemberUI::kHeight);
    ASSERT_TRUE(white.ok);
    struct Case {
        uint8_t life;
        int lit;
    };
    for (const Case& c : {Case{50, 53}, Case{0, 0}, Case{100, 105}, Case{150, 105}, Case{1, 2}, Case{99, 104}}) {
        DDrawSurface* back = GetDirectXDraw()->GetBackBuffer();
        ClearBackBuffer();
        HpMpMemberUI bar;
        bar.BackPart().SetSprites("", false, "");
        bar.BarPart().SetExternalSprite(&white.sprite);
        bar.SetRect(UIRect(10, 20, 10 + HpMpMemberUI::kWidth, 20 + HpMpMemberUI::kHeight));
        bar.SetMember(M(1, "Ann", false, c.life));
        bar.Draw(nullptr);
        int lit = 0, first = -1;
        for (int x = 0; x < 200; ++x)
            if (PixelAt(back, x, 25) == 0xFFFF) {
                if (first < 0) first = x;
                ++lit;
            }
        EXPECT_EQ(lit, c.lit) << int(c.life) << " %";
        if (lit) {
            EXPECT_EQ(first, 10) << "from the left edge";
        }
    }
}

TEST_F(PartyWindowTest, LabelsDimWhenTheirMemberIsAwayOrDying) {
    VisualObjectList& objects = VisualObjectList::Instance();
    auto add = [&](uint32_t id, uint16_t type) {
        ObjectsHold held(objects);
        ObjectSpawn s;
        s.id = id;
        s.type = type;
        s.x = 100;
        s.y = 100;
        objects.AddObject(s);
    };
    add(11, 20001);
    add(12, 20001);
    ASSERT_TRUE(objects.IsTargetable(12, false));
    struct Case {
        uint32_t id;
        bool leader;
        uint32_t colour;
    };
    const Case cases[] = {
        {kPartyWindowOwn, false, TextMemberUI::kPresent},  // never in the list, always present
        {kPartyWindowOwn, true, TextMemberUI::kLeaderPresent},
        {11, false, TextMemberUI::kPresent},
        {11, true, TextMemberUI::kLeaderPresent},
        {13, false, TextMemberUI::kAway},  // out of view
        {13, true, TextMemberUI::kLeaderAway},
    };
    for (const Case& c : cases) {
        TextMemberUI label;
        label.SetText("Name", 0x123456, 640, 0, false, 2, false);
        label.SetMember(M(c.id, "Name", c.leader));
        label.Draw(nullptr);
        EXPECT_EQ(label.GetLabel()->GetColors().Top(), c.colour) << c.id << " leader " << c.leader;
    }
    EXPECT_EQ(TextMemberUI::ColourFor(false, false), 0x808080u);
    EXPECT_EQ(TextMemberUI::ColourFor(false, true), 0x7F7F00u);
    ObjectsHold held(objects);
    objects.RemoveAll();
}

TEST_F(PartyWindowTest, IsMemberReadsTheOrderWhileListsArrive) {
    std::atomic<bool> stop{false};
    std::atomic<int> hits{0};
    std::thread reader([&] {
        while (!stop.load()) {
            if (w().IsMember(2)) hits.fetch_add(1);
            w().IsMember(kPartyWindowOwn);
        }
    });
    VRKPacket list;
    list.Put8(0).Put16(3);
    for (uint32_t id : {kPartyWindowOwn, 2u, 3u})
        list.Put32(id).Put16(1).Put8(50).Put8(50).Put8(0).Put16(1).PutBytes("x");
    for (int i = 0; i < 300; ++i) {
        VRKPacket in(list.Data(), list.Size());
        HandlePartyListMessage(in);
        VRKPacket none;
        HandlePartyLeftMessage(none);
    }
    stop.store(true);
    reader.join();
    EXPECT_EQ(w().RowCount(), 0u);
    TakeLogLines();
}

TEST_F(PartyWindowTest, TheHotkeyHidesAtOnceAndOpensAtMostEveryHalfSecond) {
    clock.Set(1000);
    w().OnHotkey();
    EXPECT_TRUE(w().IsVisible());
    w().OnHotkey();
    EXPECT_FALSE(w().IsVisible()) << "a shown window hides at once";
    clock.Advance(400);
    w().OnHotkey();
    EXPECT_FALSE(w().IsVisible()) << "too soon after the last opening";
    clock.Advance(101);
    w().OnHotkey();
    EXPECT_TRUE(w().IsVisible());
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), V3_GroupeDlg::kTab);
}

}  // namespace
