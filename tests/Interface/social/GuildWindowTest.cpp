// The guild window: the buttons its own permissions show, the member orders and colours, the
// layout, the hotkey and the refresh gate, the rank editor and the clicks that fill and change it,
// the requests of the actions and prompt answers, and the log and settings popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/chat/ChatIgnoreList.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/social/V3_GuildDlg.h"
#include "sprites/TextLabel.h"
#include "Interface/hud/WorldHud.h"
#include "input/Mouse.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "world/VisualObjectList.h"

namespace {

using User = V3_GuildDlg::User;

User GuildWindowMember(const std::string& name, uint32_t rank, uint32_t id = 1, uint32_t permissions = 0,
                       bool online = true) {
    User u;
    u.name = name;
    u.rank = rank;
    u.id = id;
    u.permissions = permissions;
    u.online = online;
    return u;
}

std::vector<uint8_t> GuildBytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(uint8_t(v));
    return out;
}

std::string CellText(GameUi* cell) {
    auto* text = dynamic_cast<StaticTextUI*>(cell);
    return text && text->GetLabel() ? text->GetLabel()->GetText() : "(none)";
}

class GuildWindowTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"1091": "Guild", "616": "%s invites you into %s", "1094": "Kick %s?", "1093": "Leave?",
                       "1104": "Ranks", "1098": "Invite", "1105": "Log"}})",
            0));
        Window().ResetForNewSession();
        BoxUi::ClearModalBox();
        Sent().clear();
    }
    void TearDown() override {
        V3_ConfirmDlg::GetInstance().Hide();
        V3_AskValueDlg::GetInstance().Hide();
        Window().ResetForNewSession();
        CharacterWindowTest::TearDown();
    }
    static V3_GuildDlg& Window() { return V3_GuildDlg::GetInstance(); }

    // Opens the window and answers its request with `info`.
    void OpenWith(V3_GuildDlg::GuildInfo info) {
        if (!Window().IsVisible()) Window().Toggle();
        Window().SetGuildInfo(std::move(info));
        Sent().clear();
    }
    static V3_GuildDlg::GuildInfo Info(std::vector<User> members, uint32_t own = 0x80, std::string name = "Oaks") {
        V3_GuildDlg::GuildInfo info;
        info.members = std::move(members);
        info.name = std::move(name);
        info.ownPermissions = own;
        info.note = "note";
        info.description = "about us";
        info.rankNames = {"Leader", "Officer", "Veteran", "Member", "Recruit"};
        return info;
    }
    std::vector<std::string> MemberNames() {
        std::vector<std::string> out;
        ListUI& list = Window().MemberList();
        for (int32_t r = 0; r < list.RowCount(); ++r)
            out.push_back(dynamic_cast<V3_GuildDlg::GuildMemberUI*>(list.GetCell(0, r))->name);
        return out;
    }
    // Which rows of an editor list show the checked state.
    static std::vector<bool> Checked(ListUI& list) {
        std::vector<bool> out;
        for (int32_t r = 0; r < list.RowCount(); ++r)
            out.push_back(dynamic_cast<V3_GuildDlg::SettingRangToggle*>(list.GetCell(1, r))->checked);
        return out;
    }
    // A left click on a row and column of a list of the window, as the pointer gives it.
    void ClickCell(ListUI& list, int32_t column, int32_t row, int32_t column0Width) {
        const UIRect r = list.GetRect();
        const UIPoint p{r.left + (column == 0 ? 5 : column0Width + 5), r.top + 21 * row + 5};
        clock.Advance(1000);
        UiClick::OnPress(true, clock.NowMs());
        list.LeftButtonDown(p);
        UiClick::OnRelease(true, clock.NowMs());
        list.LeftButtonUp(p);
    }
    void ClickMember(int32_t row) { ClickCell(Window().MemberList(), 0, row, 140); }
};

TEST_F(GuildWindowTest, OwnPermissionsGateTheButtonsAtEveryDraw) {
    struct Case {
        uint32_t own;
        bool named;
        bool leave, invite, kick, note, log, settings;
    };
    const Case cases[] = {
        {511, true, false, true, true, true, true, true},     {0x46, true, true, true, true, true, false, false},
        {0, true, true, false, false, false, false, false},   {0x46, false, false, true, true, true, false, false},
        {0x180, true, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        // No member: the guild name is emptied by the message itself.
        OpenWith(Info(c.named ? std::vector<User>{GuildWindowMember("al", 2)} : std::vector<User>{}, c.own));
        Window().Draw(nullptr);
        const std::string at = "own " + std::to_string(c.own) + (c.named ? " named" : " nameless");
        EXPECT_EQ(Window().LeaveButton().IsVisible(), c.leave) << at;
        EXPECT_EQ(Window().InviteButton().IsVisible(), c.invite) << at;
        EXPECT_EQ(Window().KickButton().IsVisible(), c.kick) << at;
        EXPECT_EQ(Window().ChangeNoteButton().IsVisible(), c.note) << at;
        EXPECT_EQ(Window().ViewLogButton().IsVisible(), c.log) << at;
        EXPECT_EQ(Window().ViewSettingsButton().IsVisible(), c.settings) << at;
        EXPECT_FALSE(Window().ChangeSettingsButton().IsVisible()) << at;
    }
}

TEST_F(GuildWindowTest, OpeningEmptiesTheDataAndAsksForThem) {
    OpenWith(Info({GuildWindowMember("al", 2)}, 511));
    EXPECT_EQ(Window().TitleText(), "Guild - Oaks");
    Window().Hide();
    EXPECT_EQ(Window().GuildName(), "Oaks") << "hiding keeps the data";
    Window().Toggle();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{126});
    EXPECT_TRUE(Sent()[0].payload.empty());
    EXPECT_EQ(WindowLayout::Instance().GetOptionTab(), 4);
    EXPECT_EQ(Window().TitleText(), "Guild - ");
    EXPECT_EQ(Window().OwnPermissions(), 0u);
    EXPECT_EQ(Window().MemberList().RowCount(), 0);
    EXPECT_TRUE(Window().SortButton(0).IsChecked());
}

TEST_F(GuildWindowTest, MembersAreSortedByTheFirstCheckedButton) {
    struct Case {
        int button;
        std::vector<User> members;
        std::vector<std::string> names;
        std::vector<uint32_t> ranks;
    };
    const std::vector<User> byName{GuildWindowMember("bob", 2), GuildWindowMember("Bob", 3),
                                   GuildWindowMember("al", 4)};
    const std::vector<User> byRank{GuildWindowMember("b", 2), GuildWindowMember("a", 5), GuildWindowMember("a", 2)};
    const Case cases[] = {
        {0, byName, {"Bob", "al", "bob"}, {3, 4, 2}},
        {1, byName, {"bob", "al", "Bob"}, {2, 4, 3}},
        {2, byRank, {"a", "b", "a"}, {2, 2, 5}},
        {3, byRank, {"a", "a", "b"}, {5, 2, 2}},
    };
    for (const Case& c : cases) {
        for (int b = 0; b < 4; ++b) Window().SortButton(b).SetChecked(b == c.button);
        OpenWith(Info(c.members));
        EXPECT_EQ(MemberNames(), c.names) << "button " << c.button;
        std::vector<uint32_t> ranks;
        for (int32_t r = 0; r < Window().MemberList().RowCount(); ++r)
            ranks.push_back(dynamic_cast<V3_GuildDlg::GuildMemberUI*>(Window().MemberList().GetCell(1, r))->rank);
        EXPECT_EQ(ranks, c.ranks) << "button " << c.button << ": the rank cell carries the same record";
    }
    for (int b = 0; b < 4; ++b) Window().SortButton(b).SetChecked(false);
    OpenWith(Info(byName));
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"bob", "Bob", "al"})) << "none checked: the server's order";
}

TEST_F(GuildWindowTest, NamesCompareAsUnsignedBytes) {
    std::vector<User> m{GuildWindowMember("\xC3\xA9mile", 1), GuildWindowMember("zed", 1), GuildWindowMember("ab", 1),
                        GuildWindowMember("a", 1)};
    V3_GuildDlg::SortMembersByNameUp(m);
    EXPECT_EQ(m[0].name, "a");
    EXPECT_EQ(m[1].name, "ab");
    EXPECT_EQ(m[2].name, "zed");
    EXPECT_EQ(m[3].name, "\xC3\xA9mile") << "a byte above 127 sorts after the letters";
    std::vector<User> none;
    V3_GuildDlg::SortMembersByRankDown(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(GuildWindowTest, RowColoursFollowPermissionsAndOnlineState) {
    struct Case {
        uint32_t permissions;
        bool online;
        uint32_t colour;
    };
    const Case cases[] = {{511, true, 0x0080FF}, {511, false, 0x004080}, {0x1FE, true, 0x00FF00}, {0, false, 0x808080}};
    for (const Case& c : cases) {
        OpenWith(Info({GuildWindowMember("al", 2, 7, c.permissions, c.online)}));
        for (int col = 0; col < 2; ++col) {
            auto* cell = dynamic_cast<StaticTextUI*>(Window().MemberList().GetCell(col, 0));
            ASSERT_NE(cell->GetLabel(), nullptr);
            EXPECT_EQ(cell->GetLabel()->GetColors().Top(), c.colour)
                << c.permissions << " " << c.online << " column " << col;
        }
    }
}

TEST_F(GuildWindowTest, RankCellsOutsideTheFiveRanksStayEmpty) {
    OpenWith(Info({GuildWindowMember("a", 0, 1), GuildWindowMember("b", 1, 2), GuildWindowMember("c", 5, 3),
                   GuildWindowMember("d", 6, 4), GuildWindowMember("e", 0xFFFFFFFF, 5)}));
    ListUI& list = Window().MemberList();
    ASSERT_EQ(list.RowCount(), 5);
    EXPECT_EQ(CellText(list.GetCell(1, 0)), "");
    EXPECT_EQ(CellText(list.GetCell(1, 1)), "Leader");
    EXPECT_EQ(CellText(list.GetCell(1, 2)), "Recruit");
    EXPECT_EQ(CellText(list.GetCell(1, 3)), "");
    EXPECT_EQ(CellText(list.GetCell(1, 4)), "");
}

TEST_F(GuildWindowTest, LongServerTextsAreCutToTheirFields) {
    V3_GuildDlg::GuildInfo info = Info({GuildWindowMember("a", 2)});
    info.name = std::string(80, 'n');
    info.note = std::string(300, 'o');
    info.description = std::string(2000, 'd');
    info.rankNames[1] = std::string(150, 'r');
    OpenWith(info);
    EXPECT_EQ(Window().GuildName().size(), 49u);
    EXPECT_EQ(Window().Note().size(), 254u);
    EXPECT_EQ(Window().Description().size(), 1023u);
    EXPECT_EQ(Window().RankNames()[1].size(), 99u);
}

TEST_F(GuildWindowTest, MoveToPlacesTheControls) {
    // Where the window opens: the place its last opening took from the layout, or, never opened,
    // where it was built (in whatever view the case that built it had).
    const UIPoint opensAt = Window().Position();
    const int32_t storedX = WindowLayout::Instance().GetOptionX();
    Window().MoveTo(100, 50);
    EXPECT_EQ(Window().CloseButton().GetRect(), UIRect(654, 77, 681, 101));
    EXPECT_EQ(Window().MemberList().GetRect().left, 137);
    EXPECT_EQ(Window().MemberList().GetRect().top, 172);
    EXPECT_EQ(Window().InviteButton().GetRect(), UIRect(138, 367, 210, 391));
    EXPECT_EQ(Window().ViewLogButton().GetRect(), UIRect(429, 454, 521, 478));
    EXPECT_EQ(Window().PermissionList().GetRect(), UIRect(387, 172, 577, 338));
    EXPECT_EQ(Window().TitleList().GetRect(), UIRect(581, 172, 668, 254));
    EXPECT_EQ(Window().GetRect(), UIRect(100, 50, 708, 505));
    EXPECT_EQ(Window().Position(), opensAt) << "nothing stored";
    EXPECT_EQ(WindowLayout::Instance().GetOptionX(), storedX) << "nothing stored";
}

TEST_F(GuildWindowTest, ThePointerOverTheDragBarIsOverAWindow) {
    Window().Toggle();
    const UIRect bar = Window().DragBar().GetRect();
    const UIPoint inside{bar.left + 5, bar.top + 5};
    EXPECT_TRUE(AtWindowDragControl(inside));
    V3_ConfirmDlg::GetInstance().SetOwner(&Window());
    V3_ConfirmDlg::GetInstance().Open(9);
    Window().SetModalBox(&V3_ConfirmDlg::GetInstance());
    EXPECT_FALSE(AtWindowDragControl(inside)) << "a modal box";
    V3_ConfirmDlg::GetInstance().Hide();
    Window().Hide();
    EXPECT_FALSE(AtWindowDragControl(inside)) << "hidden";
}

TEST_F(GuildWindowTest, TheHotkeyPausesAfterAnOpening) {
    const uint32_t start = clock.NowMs() + 10000;
    const struct {
        uint32_t at;
        bool shown;
    } steps[] = {{0, true}, {200, false}, {400, false}, {600, true}};
    for (const auto& s : steps) {
        clock.Set(start + s.at);
        Window().OnHotkey();
        EXPECT_EQ(Window().IsVisible(), s.shown) << "+" << s.at << " ms";
    }
    EXPECT_EQ(comm.Count(126), 2u);
}

TEST_F(GuildWindowTest, SortClicksAskAgainOncePerAnswerAndSecond) {
    OpenWith(Info({GuildWindowMember("a", 2)}));
    // The clock starts at 1 s: the first request passes the gate.
    Window().SortClicked(0);
    EXPECT_TRUE(Sent().empty()) << "the checked button";
    Window().SortClicked(2);
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{126});
    EXPECT_FALSE(Window().AnswerArrived());
    Window().SortClicked(3);
    EXPECT_TRUE(Window().SortButton(2).IsChecked()) << "waiting: the click is ignored";
    EXPECT_EQ(Sent().size(), 1u);

    clock.Advance(300);
    Window().SetGuildInfo(Info({GuildWindowMember("b", 2), GuildWindowMember("a", 5)}));
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"b", "a"})) << "rank up";
    Window().SortClicked(3);
    EXPECT_TRUE(Window().SortButton(3).IsChecked());
    EXPECT_FALSE(Window().SortButton(2).IsChecked());
    EXPECT_EQ(Sent().size(), 1u) << "within 1000 ms of the last request";
    EXPECT_TRUE(Window().AnswerArrived());

    clock.Advance(700);
    Window().SortClicked(0);
    EXPECT_EQ(Sent().size(), 2u);
    Window().SetGuildInfo(Info({GuildWindowMember("b", 2)}));
    Window().Hide();
    clock.Advance(5000);
    Window().SortClicked(1);
    EXPECT_EQ(Sent().size(), 2u) << "a hidden window";
}

TEST_F(GuildWindowTest, PermissionListShowsEightRowsWithoutTheFirstBit) {
    struct Case {
        uint32_t bits;
        bool clear;
        std::vector<bool> on;
        uint32_t editor;
    };
    const std::vector<bool> all(8, true), none(8, false);
    const Case cases[] = {
        {0x1FF, false, all, 0x1FF},
        {0x1FF, true, none, 0},
        {0x081, false, {true, false, false, false, false, false, false, false}, 0x081},
        {0x001, false, none, 0x001},
        {0x100, false, {false, false, false, false, false, false, false, true}, 0x100},
    };
    for (const Case& c : cases) {
        Window().BuildPermissionList(c.bits, c.clear);
        EXPECT_EQ(Checked(Window().PermissionList()), c.on) << std::hex << c.bits << " " << c.clear;
        EXPECT_EQ(Window().EditorPermissions(), c.editor);
    }
    EXPECT_EQ(CellText(Window().PermissionList().GetCell(0, 0)), "Ranks");
    EXPECT_EQ(CellText(Window().PermissionList().GetCell(0, 7)), "Log");
}

TEST_F(GuildWindowTest, TitleListChecksOneRankOrNone) {
    Window().SetRankTitles(2, "Officer", "Veteran", "Member", "Recruit", false);
    EXPECT_EQ(Checked(Window().TitleList()), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(Window().EditorRankIndex(), 2);
    EXPECT_EQ(CellText(Window().TitleList().GetCell(0, 2)), "Member");
    Window().BuildTitleList(2, true);
    EXPECT_EQ(Checked(Window().TitleList()), (std::vector<bool>(4, false)));
    EXPECT_EQ(Window().EditorRankIndex(), 0);
    for (int32_t bad : {-1, 4, -2147483647 - 1}) {
        Window().BuildTitleList(bad, false);
        EXPECT_EQ(Window().TitleList().RowCount(), 0) << bad;
    }
}

TEST_F(GuildWindowTest, AMemberClickFillsTheEditorOnlyForAnEditableMember) {
    struct Case {
        const char* name;
        uint32_t own;
        User member;
        bool filled;
    };
    const Case cases[] = {
        {"editable", 0x80, GuildWindowMember("al", 4, 42, 0x46), true},
        {"full permissions", 0x1FF & ~0x1u, GuildWindowMember("al", 4, 42, 511), false},
        {"own without 0x80", 0x7F, GuildWindowMember("al", 4, 42, 0x46), false},
        {"rank 1", 0x80, GuildWindowMember("al", 1, 42, 0x46), false},
        {"rank 6", 0x80, GuildWindowMember("al", 6, 42, 0x46), false},
        {"rank 0", 0x80, GuildWindowMember("al", 0, 42, 0x46), false},
    };
    for (const Case& c : cases) {
        OpenWith(Info({c.member}, c.own));
        Window().BuildPermissionList(0x2, false);  // a filled editor from before
        ClickMember(0);
        EXPECT_EQ(Window().ChangeSettingsButton().IsVisible(), c.filled) << c.name;
        EXPECT_EQ(Window().TitleList().RowCount(), c.filled ? 4 : 0) << c.name;
        EXPECT_EQ(Window().PermissionList().RowCount(), c.filled ? 8 : 0) << c.name;
        if (c.filled) {
            EXPECT_EQ(Window().EditorMemberId(), 42u);
            EXPECT_EQ(Window().EditorRankIndex(), 2);
            EXPECT_EQ(Window().EditorPermissions(), 0x46u);
            EXPECT_EQ(CellText(Window().TitleList().GetCell(0, 0)), "Officer");
        }
    }
}

TEST_F(GuildWindowTest, EditorClicksActOnTheCheckBoxColumnOnly) {
    OpenWith(Info({GuildWindowMember("al", 3, 9, 0x001)}));
    ClickMember(0);
    ListUI& perms = Window().PermissionList();
    ClickCell(perms, 0, 0, 171);
    EXPECT_EQ(Window().EditorPermissions(), 0x001u) << "the name column";
    ClickCell(perms, 1, 0, 171);
    EXPECT_EQ(Window().EditorPermissions(), 0x081u) << "row 0 flips 0x80";
    ClickCell(perms, 1, 7, 171);
    EXPECT_EQ(Window().EditorPermissions(), 0x181u) << "row 7 flips 0x100";
    ClickCell(perms, 1, 0, 171);
    EXPECT_EQ(Window().EditorPermissions(), 0x101u);
    EXPECT_EQ(Checked(perms), (std::vector<bool>{false, false, false, false, false, false, false, true}));

    // Held past the drag threshold: each drag step flips again.
    const UIRect r = perms.GetRect();
    const UIPoint p{r.left + 171 + 5, r.top + 21 * 1 + 5};
    UiClick::OnPress(true, clock.NowMs());
    perms.MouseDrag(p);
    EXPECT_EQ(Window().EditorPermissions(), 0x103u);
    perms.MouseDrag(p);
    EXPECT_EQ(Window().EditorPermissions(), 0x101u);
    perms.MouseDrag(p);
    clock.Advance(400);
    UiClick::OnRelease(true, clock.NowMs());
    perms.LeftButtonUp(p);
    const uint32_t shown = Window().EditorPermissions();

    ClickCell(Window().TitleList(), 0, 3, 68);
    EXPECT_EQ(Window().EditorRankIndex(), 1) << "the name column";
    ClickCell(Window().TitleList(), 1, 3, 68);
    ClickCell(Window().TitleList(), 1, 3, 68);
    EXPECT_EQ(Checked(Window().TitleList()), (std::vector<bool>{false, false, false, true}));
    Sent().clear();
    Window().ChangeSettingsButton().GetEvent()->LeftClicked();
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{131});
    EXPECT_EQ(Sent()[0].payload, GuildBytes({0, 0, 0, 9, 0, 0, 0, 5, 0, 0, int(shown >> 8), int(shown & 0xFF)}))
        << "the fourth title sends rank 5, and the bits last shown";
}

TEST_F(GuildWindowTest, AKickSendsTheIdTakenAtTheClick) {
    OpenWith(Info({GuildWindowMember("bob", 3, 77)}, 0x46));
    Window().KickClicked();
    EXPECT_FALSE(V3_ConfirmDlg::GetInstance().IsVisible()) << "no member row clicked";
    ClickMember(0);
    Window().KickButton().GetEvent()->LeftClicked();
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    ASSERT_TRUE(box.IsVisible());
    EXPECT_EQ(box.GetMessage(), "Kick bob?");
    EXPECT_EQ(GetModalBox(), &box);
    Window().SetGuildInfo(Info({GuildWindowMember("zed", 2, 5), GuildWindowMember("bob", 3, 78)}, 0x46));
    box.Accept();
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{130});
    EXPECT_EQ(Sent()[0].payload, GuildBytes({0, 0, 0, 77}));
    Sent().clear();
    Window().KickClicked();
    EXPECT_FALSE(box.IsVisible()) << "the rebuilt list has no clicked row";
}

TEST_F(GuildWindowTest, TheLeaveConfirmationEmptiesTheGuild) {
    OpenWith(Info({GuildWindowMember("bob", 3, 77)}, 0x46));
    Window().LeaveButton().GetEvent()->LeftClicked();
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    ASSERT_TRUE(box.IsVisible());
    EXPECT_EQ(box.GetMessage(), "Leave?");
    box.Hide();
    EXPECT_TRUE(Sent().empty()) << "no: nothing";
    EXPECT_TRUE(Window().IsVisible());
    Window().LeaveButton().GetEvent()->LeftClicked();
    box.Accept();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{129});
    EXPECT_FALSE(Window().IsVisible());
    EXPECT_EQ(Window().GuildName(), "");
    EXPECT_EQ(Window().OwnPermissions(), 0u);
}

TEST_F(GuildWindowTest, NotesLongerThan255AreCutTo254) {
    for (size_t length : {254u, 255u, 256u, 1000u}) {
        Sent().clear();
        Window().OnAskValueResult(true, V3_GuildDlg::kAskNote, std::string(length, 'x').c_str(), "", HotKey{});
        ASSERT_EQ(SentIds(), std::vector<uint16_t>{132}) << length;
        const std::vector<uint8_t>& p = Sent()[0].payload;
        const size_t expected = length > 255 ? 254 : length;
        ASSERT_EQ(p.size(), 2 + expected) << length;
        EXPECT_EQ(size_t(p[0]) << 8 | p[1], expected) << length;
    }
    Sent().clear();
    Window().OnAskValueResult(false, V3_GuildDlg::kAskNote, "x", "", HotKey{});
    Window().OnAskValueResult(true, 9, "x", "", HotKey{});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(GuildWindowTest, TheNotePromptStartsWithTheNote) {
    OpenWith(Info({GuildWindowMember("bob", 3, 77)}, 0x46));
    Window().ChangeNoteButton().GetEvent()->LeftClicked();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    ASSERT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetFirstText(), "note");
    EXPECT_EQ(prompt.GetMaxLength(), 255u);
    EXPECT_EQ(GetModalBox(), &prompt);
    prompt.SetTexts("new note", "");
    prompt.Answer(true);
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{132});
    EXPECT_EQ(Sent()[0].payload, GuildBytes({0, 8, 'n', 'e', 'w', ' ', 'n', 'o', 't', 'e'}));
    EXPECT_EQ(Window().Note(), "note") << "the note changes with the next 126";
}

TEST_F(GuildWindowTest, InvitationsAreAnsweredOrDeclined) {
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    Window().OnInvitation(1, "ann", "Oaks");
    ASSERT_TRUE(box.IsVisible());
    EXPECT_EQ(box.GetMessage(), "ann invites you into Oaks");
    EXPECT_EQ(box.GetMode(), 0);
    EXPECT_EQ(GetModalBox(), &box);
    box.Accept();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{128});
    EXPECT_TRUE(Sent()[0].payload.empty());

    Sent().clear();
    Window().OnInvitation(1, "ann", "Oaks");
    box.Hide();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{129});

    // Another modal box: declined at once, nothing shown.
    Sent().clear();
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetOwner(nullptr);
    prompt.Open(0, false);
    prompt.SetModalBox(&prompt);
    Window().OnInvitation(1, "ann", "Oaks");
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{129});
    EXPECT_FALSE(box.IsVisible());
    prompt.Hide();

    // An ignored inviter: declined at once, nothing shown.
    Sent().clear();
    const bool added = ChatIgnoreList::Add("Mallory");
    Window().OnInvitation(1, "Mallory", "Oaks");
    if (added) ChatIgnoreList::Remove("Mallory");
    ASSERT_TRUE(added);
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{129});
    EXPECT_FALSE(box.IsVisible());

    // A text that is no format of two texts is shown with the names after it.
    ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(R"({"en": {"616": "%d joins %n"}})", 0));
    Sent().clear();
    Window().OnInvitation(1, "ann", "Oaks");
    EXPECT_EQ(box.GetMessage(), "%d joins %n ann Oaks");
    box.Hide();
}

TEST_F(GuildWindowTest, TheDescriptionPromptStoresAndSendsTheText) {
    OpenWith(Info({GuildWindowMember("bob", 3, 77)}, 0x80));
    Window().OnAskValueResult(true, V3_GuildDlg::kAskDescription, "We fish", "", HotKey{});
    EXPECT_EQ(Window().Description(), "We fish");
    ASSERT_EQ(SentIds(), std::vector<uint16_t>{239});
    EXPECT_EQ(Sent()[0].payload, GuildBytes({0, 7, 'W', 'e', ' ', 'f', 'i', 's', 'h'}));
}

TEST_F(GuildWindowTest, ViewLogEmptiesTheLogAndAsks) {
    Window().AddLog("day", "text");
    Window().ViewLogClicked();
    EXPECT_EQ(Window().Logs().List().RowCount(), 0);
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{133});
    EXPECT_TRUE(Sent()[0].payload.empty());
}

TEST_F(GuildWindowTest, InvitePicksAPlayerAndReopensWithAnEmptyEditor) {
    Mouse::Reset();
    VisualObjectList::Instance().PickIdGrid().Clear();
    OpenWith(Info({GuildWindowMember("al", 3, 9, 0x46)}, 0x1FE));
    ClickMember(0);
    ASSERT_TRUE(Window().ChangeSettingsButton().IsVisible());
    Window().InviteButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(Window().IsVisible()) << "hidden while the player picks";
    EXPECT_TRUE(Mouse::HasButtonCallback(0));
    // The player's click in the world runs the armed pick.
    Mouse::SampleButtons({false, false, false, false}, 900);
    Mouse::SampleButtons({true, false, false, false}, 1000);
    Mouse::SampleButtons({false, false, false, false}, 1010);
    ASSERT_EQ(Mouse::GetState().states[0], kButtonCallbackFired);
    EXPECT_TRUE(Sent().empty()) << "no object under the pointer";
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_FALSE(Window().ChangeSettingsButton().IsVisible());
    EXPECT_EQ(Window().TitleList().RowCount(), 0);

    // Another window's pick waits: the guild window stays.
    Mouse::SetButtonCallback(
        2, nullptr, [](void*, int) {}, 0);
    Window().InviteButton().GetEvent()->LeftClicked();
    EXPECT_TRUE(Window().IsVisible());
    Mouse::Reset();
}

// ---- log popup ----

TEST_F(GuildWindowTest, LogLinesArriveThenShowModal) {
    V3_GuildDlg::LogsPopup& logs = Window().Logs();
    Window().ClearLogs();
    Window().AddLog("1 May", "al joined");
    Window().AddLog("", "");
    Window().ShowLogs();
    EXPECT_EQ(logs.List().RowCount(), 2);
    EXPECT_TRUE(logs.IsVisible());
    EXPECT_EQ(GetModalBox(), &logs);
    Window().AddLog("2 May", "bob left");
    ASSERT_EQ(logs.List().RowCount(), 3);
    EXPECT_EQ(CellText(logs.List().GetCell(1, 2)), "bob left") << "appended at once, at the end";
    EXPECT_EQ(CellText(logs.List().GetCell(0, 0)), "1 May");
    Window().ShowLogs();
    EXPECT_EQ(GetModalBox(), &logs);
    logs.CloseButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(logs.IsVisible());
    EXPECT_EQ(GetModalBox(), nullptr) << "closing ends the modal state";
    EXPECT_EQ(logs.List().RowCount(), 3) << "the lines stay while hidden";
}

TEST_F(GuildWindowTest, TheLogKeepsItsLastLines) {
    V3_GuildDlg::LogsPopup& logs = Window().Logs();
    const size_t limit = V3_GuildDlg::LogsPopup::kMaxLines;
    for (size_t i = 0; i <= limit; ++i) Window().AddLog(std::to_string(i), "x");
    EXPECT_EQ(size_t(logs.List().RowCount()), limit);
    EXPECT_EQ(CellText(logs.List().GetCell(0, 0)), "1");
    EXPECT_EQ(CellText(logs.List().GetCell(0, int32_t(limit) - 1)), std::to_string(limit));
}

TEST_F(GuildWindowTest, PopupsRefusedByAnotherModalBoxAreDropped) {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetOwner(nullptr);
    prompt.Open(0, false);
    prompt.SetModalBox(&prompt);
    Window().ShowLogs();
    Window().OpenSettings();
    EXPECT_FALSE(Window().Logs().IsVisible());
    EXPECT_FALSE(Window().Settings().IsVisible());
    EXPECT_EQ(GetModalBox(), &prompt);
    prompt.Hide();
    EXPECT_EQ(GetModalBox(), nullptr) << "nothing waits to become modal";
    EXPECT_FALSE(Window().Logs().IsVisible());
    EXPECT_FALSE(Window().Settings().IsVisible());
}

// ---- settings popup ----

TEST_F(GuildWindowTest, SettingsFlipsSendTheFourFlags) {
    V3_GuildDlg::GuildInfo info = Info({GuildWindowMember("al", 2)}, 0x80);
    info.flags = {1, 0, 0, 1};
    OpenWith(info);
    Window().ViewSettingsButton().GetEvent()->LeftClicked();
    V3_GuildDlg::SettingsPopup& s = Window().Settings();
    ASSERT_TRUE(s.IsVisible());
    EXPECT_EQ(GetModalBox(), &s);
    const bool set[4] = {true, false, false, true};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(s.SetButton(f).IsVisible(), set[f]) << f;
        EXPECT_EQ(s.ClearButton(f).IsVisible(), !set[f]) << f;
    }
    EXPECT_EQ(s.DescriptionText().GetLabel()->GetText(), "about us");
    s.ClearButton(V3_GuildDlg::SettingsPopup::kRolePlay).GetEvent()->LeftClicked();
    s.SetButton(V3_GuildDlg::SettingsPopup::kRolePlay).GetEvent()->LeftClicked();
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].id, 240);
    EXPECT_EQ(Sent()[0].payload, GuildBytes({1, 1, 0, 1}));
    EXPECT_EQ(Sent()[1].payload, GuildBytes({1, 0, 0, 1}));
    EXPECT_TRUE(s.ClearButton(V3_GuildDlg::SettingsPopup::kRolePlay).IsVisible());

    // Reopened before a new 126: the stored flags, not the flipped ones.
    s.Flip(V3_GuildDlg::SettingsPopup::kPvp);
    s.Hide();
    Window().OpenSettings();
    EXPECT_EQ(s.Flags(), (std::array<uint8_t, 4>{1, 0, 0, 1}));
    s.Hide();
}

TEST_F(GuildWindowTest, AFlagSetToAnotherValueIsSentBackAsItIs) {
    V3_GuildDlg::GuildInfo info = Info({GuildWindowMember("al", 2)}, 0x80);
    info.flags = {7, 0, 0xF0, 1};
    OpenWith(info);
    Window().OpenSettings();
    V3_GuildDlg::SettingsPopup& s = Window().Settings();
    EXPECT_TRUE(s.SetButton(0).IsVisible());
    s.Flip(V3_GuildDlg::SettingsPopup::kPve);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].payload, GuildBytes({7, 0, 0xF0, 0}));
    s.Flip(V3_GuildDlg::SettingsPopup::kPrivate);
    EXPECT_EQ(Sent()[1].payload, GuildBytes({0, 0, 0xF0, 0}));
    s.Hide();
}

TEST_F(GuildWindowTest, TheDescriptionButtonClosesThePopupThenPrompts) {
    V3_GuildDlg::GuildInfo info = Info({GuildWindowMember("al", 2)}, 0x80);
    info.description = std::string(1023, 'd');
    OpenWith(info);
    Window().OpenSettings();
    V3_GuildDlg::SettingsPopup& s = Window().Settings();
    EXPECT_EQ(s.Description().size(), 1023u);
    s.DescriptionButton().GetEvent()->LeftClicked();
    EXPECT_FALSE(s.IsVisible());
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    ASSERT_TRUE(prompt.IsVisible());
    EXPECT_EQ(prompt.GetMode(), V3_GuildDlg::kAskDescription);
    EXPECT_EQ(prompt.GetOwner(), &Window());
    EXPECT_EQ(GetModalBox(), &prompt);
    prompt.Answer(false);
    EXPECT_FALSE(s.IsVisible()) << "a cancelled prompt leaves the popup closed";
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
