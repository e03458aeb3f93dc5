// The list of all guilds: the marked numbers, the four orders, the rows as drawn from the scroll
// position, the row click, the refresh gate, and message 259 opening the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interface/social/GuildMessages.h"
#include "Interface/social/V3_GuildListDlg.h"
#include "Network/VRKPacket.h"
#include "sprites/TextLabel.h"
#include "input/Mouse.h"
#include "tests/Interface/CharacterWindowSupport.h"

namespace {

using GuildListEntry = V3_GuildListDlg::GuildEntry;

struct Guild {
    std::string name;
    int16_t number;
    std::string text;
};

// A 259 after its id, read position past the id.
VRKPacket GuildListMessage(const std::vector<Guild>& guilds) {
    VRKPacket p;
    p.Put16(259).Put16(uint32_t(guilds.size()));
    for (const Guild& g : guilds)
        p.Put16(uint32_t(g.name.size()))
            .PutBytes(g.name)
            .Put16(uint16_t(g.number))
            .Put16(uint32_t(g.text.size()))
            .PutBytes(g.text);
    p.Get16();
    return p;
}

std::vector<std::string> Names(const std::vector<GuildListEntry>& entries) {
    std::vector<std::string> out;
    for (const GuildListEntry& e : entries) out.push_back(e.name);
    return out;
}

class GuildListTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        Window().ResetForNewSession();
        Sent().clear();
    }
    void TearDown() override {
        Window().ResetForNewSession();
        CharacterWindowTest::TearDown();
    }
    static V3_GuildListDlg& Window() { return V3_GuildListDlg::GetInstance(); }
    void Deliver(const std::vector<Guild>& guilds) {
        VRKPacket p = GuildListMessage(guilds);
        HandleGuildListMessage(p);
        Window().Refresh();
    }
};

TEST_F(GuildListTest, NumbersAbove20000AreMarked) {
    struct Case {
        int32_t number, count, mark;
    };
    const Case cases[] = {{20000, 20000, 0}, {20001, 1, 1}, {32767, 12767, 1},
                          {0, 0, 0},         {-5, -5, 0},   {-32768, -32768, 0}};
    for (const Case& c : cases) {
        const GuildListEntry e = V3_GuildListDlg::MakeEntry("g", c.number, "t");
        EXPECT_EQ(e.count, c.count) << c.number;
        EXPECT_EQ(e.mark, c.mark) << c.number;
    }
}

TEST_F(GuildListTest, EachSortButtonHasItsOrder) {
    struct Case {
        int sort;
        std::vector<GuildListEntry> entries;
        std::vector<std::string> names;
    };
    const std::vector<GuildListEntry> counts{{"five", "", 5, 0}, {"b", "", 12, 0}, {"a", "", 12, 0}};
    const std::vector<GuildListEntry> prefixes{{"a", "", 1, 0}, {"ab", "", 1, 0}, {"B", "", 1, 0}};
    const Case cases[] = {
        {V3_GuildListDlg::kCountDown, counts, {"a", "b", "five"}},
        {V3_GuildListDlg::kCountUp, counts, {"five", "a", "b"}},
        {V3_GuildListDlg::kNameDown, prefixes, {"ab", "a", "B"}},
        {V3_GuildListDlg::kNameUp, prefixes, {"B", "a", "ab"}},
    };
    for (const Case& c : cases) {
        std::vector<GuildListEntry> e = c.entries;
        V3_GuildListDlg::SortEntries(e, c.sort);
        EXPECT_EQ(Names(e), c.names) << "sort " << c.sort;
    }
}

TEST_F(GuildListTest, AListIsSortedOnceByTheButtonCheckedOnArrival) {
    Deliver({{"five", 5, "x"}, {"b", 12, "y"}, {"a", 12, "z"}});
    EXPECT_TRUE(Window().IsVisible()) << "a 259 opens the hidden window";
    EXPECT_EQ(Names(Window().Shown()), (std::vector<std::string>{"a", "b", "five"}));
    clock.Advance(2000);
    Window().SortClicked(V3_GuildListDlg::kNameDown);
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{259});
    Window().Refresh();
    EXPECT_EQ(Names(Window().Shown()), (std::vector<std::string>{"a", "b", "five"}))
        << "the shown list keeps its order";
    Deliver({{"five", 5, "x"}, {"b", 12, "y"}, {"a", 12, "z"}});
    EXPECT_EQ(Names(Window().Shown()), (std::vector<std::string>{"five", "b", "a"}));
}

TEST_F(GuildListTest, RowsAreDrawnFromTheScrollPosition) {
    std::vector<Guild> guilds;
    for (int i = 0; i < 12; ++i)
        guilds.push_back({"g" + std::to_string(10 + i), int16_t(i == 3 ? 20007 : 100 - i), ""});
    Deliver(guilds);
    ASSERT_EQ(Window().GuildList().RowCount(), 12);
    std::string name, count;
    uint32_t colour = 0;
    ASSERT_TRUE(Window().RowTexts(0, name, count, colour));
    EXPECT_EQ(name, "g10");
    EXPECT_EQ(count, "100");
    EXPECT_EQ(colour, V3_GuildListDlg::kRowColour);
    Window().GuildList().SetPosition(3);
    ASSERT_EQ(Window().GuildList().GetPosition(), 3u);
    ASSERT_TRUE(Window().RowTexts(0, name, count, colour));
    EXPECT_EQ(name, "g14");
    ASSERT_TRUE(Window().RowTexts(7, name, count, colour));
    EXPECT_EQ(name, "g21");
    ASSERT_TRUE(Window().RowTexts(8, name, count, colour));
    EXPECT_EQ(name, "g13") << "the marked guild (count 7) sorts last";
    EXPECT_EQ(count, "7");
    EXPECT_EQ(colour, V3_GuildListDlg::kMarkColour);
    EXPECT_FALSE(Window().RowTexts(9, name, count, colour)) << "past the list's end";

    Deliver({{std::string(80, 'n'), 1, ""}});
    ASSERT_TRUE(Window().RowTexts(0, name, count, colour));
    EXPECT_EQ(name.size(), 49u) << "a name is cut to its field";
}

TEST_F(GuildListTest, ARowClickShowsTheGuildsText) {
    Deliver({{"a", 1, "first text"}, {"b", 2, "second text"}});
    Window().GuildList().SelectRow(1);
    Window().RowClicked();
    EXPECT_EQ(Window().InfoText().GetLabel()->GetText(), "first text") << "count descending: b, then a";
    Window().GuildList().ForgetClick();
    Window().RowClicked();
    EXPECT_EQ(Window().InfoText().GetLabel()->GetText(), "first text") << "no row: unchanged";
    Deliver({{"c", 1, "third"}});
    EXPECT_EQ(Window().InfoText().GetLabel()->GetText(), "first text") << "a 259 on the open window keeps it";
    EXPECT_EQ(Window().GuildList().GetClickedRow(), -1);
}

TEST_F(GuildListTest, SortClicksAskOncePerAnswerAndSecond) {
    Deliver({{"a", 1, ""}});
    // The clock starts at 1 s: the first request passes the gate.
    Window().SortClicked(V3_GuildListDlg::kCountDown);
    EXPECT_TRUE(Sent().empty()) << "already checked";
    Window().SortClicked(V3_GuildListDlg::kNameUp);
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{259});
    EXPECT_TRUE(Sent()[0].payload.empty());
    Window().SortClicked(V3_GuildListDlg::kNameDown);
    EXPECT_TRUE(Window().SortButton(V3_GuildListDlg::kNameUp).IsChecked()) << "waiting for the answer";
    clock.Advance(500);
    Deliver({{"a", 1, ""}});
    Window().SortClicked(V3_GuildListDlg::kNameDown);
    EXPECT_TRUE(Window().SortButton(V3_GuildListDlg::kNameDown).IsChecked());
    EXPECT_EQ(Sent().size(), 1u) << "within 1000 ms";
    clock.Advance(500);
    Window().SortClicked(V3_GuildListDlg::kCountUp);
    EXPECT_EQ(Sent().size(), 2u);
    Deliver({});
    Window().Hide();
    clock.Advance(5000);
    Window().SortClicked(V3_GuildListDlg::kNameUp);
    EXPECT_EQ(Sent().size(), 2u) << "hidden";
}

TEST_F(GuildListTest, AMoveIsStoredAsTheListsOwnPosition) {
    CharacterOptions::Instance().SetCustomizableInterfaces(1);
    Window().Toggle();
    const UIPoint start = Window().Position();
    const UIRect bar = Window().DragBar().GetRect();
    const UIPoint press{bar.left + 10, bar.top + 10};
    Mouse::SetPosition(press.x, press.y);
    Window().DragBar().GetEvent()->LeftPressed(press.x, press.y);
    ASSERT_TRUE(Window().IsMoving());
    Mouse::SetPosition(press.x + 5000, press.y + 20);
    Window().Draw(nullptr);
    EXPECT_EQ(Window().GetRect().left, 1024 - V3_GuildListDlg::kWidth) << "drawn inside the view";
    EXPECT_EQ(Window().Position().x, start.x) << "nothing stored while moving";
    Window().DragBar().GetEvent()->LeftClicked();
    EXPECT_FALSE(Window().IsMoving());
    EXPECT_EQ(WindowLayout::Instance().GetGuildX(), 1024 - V3_GuildListDlg::kWidth);
    EXPECT_EQ(WindowLayout::Instance().GetGuildY(), start.y + 20);
    EXPECT_EQ(Window().CloseButton().GetRect().left, 1024 - V3_GuildListDlg::kWidth + 476);
}

TEST_F(GuildListTest, AnEmptyListOpensAnEmptyWindow) {
    Deliver({});
    EXPECT_TRUE(Window().IsVisible());
    EXPECT_EQ(Window().GuildList().RowCount(), 0);
    std::string name, count;
    uint32_t colour = 0;
    EXPECT_FALSE(Window().RowTexts(0, name, count, colour));
    Window().Draw(nullptr);
    Window().Toggle();
    EXPECT_FALSE(Window().IsVisible());
}

}  // namespace
