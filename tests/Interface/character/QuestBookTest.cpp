// The quest book pages: level colours, the sort, the rebuild at the draw from messages 182, 184
// and 185, the quest text asked with 183 and filled from message 183, the detail page's step
// panel, the page buttons, and messages cut short.
#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Interface/character/QuestBookMessages.h"
#include "Interface/character/QuestBookPages.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "display/TextFont.h"
#include "sprites/TextLabel.h"
#include "tests/Interface/CharacterWindowSupport.h"
#include "tests/display/RecordingTextDevice.h"
#include "tests/world/ViewFixture.h"
#include "ui/ListUI.h"
#include "world/VRKPlayer.h"

namespace {

struct Quest {
    uint16_t id;
    uint32_t colour;
    uint16_t level;
    std::string name;
    uint8_t step = 0;
    std::vector<std::string> steps = {};
};

VRKPacket QuestPacket(const VRKPacket& built) {
    VRKPacket p = built;
    p.Get16();
    return p;
}
VRKPacket QuestListMessage(const std::vector<Quest>& quests) {
    VRKPacket p;
    p.Put16(182).Put32(uint32_t(quests.size()));
    for (const Quest& q : quests)
        p.Put16(q.id).Put32(q.colour).Put16(q.level).Put8(0).Put16(uint32_t(q.name.size())).PutBytes(q.name);
    return QuestPacket(p);
}
VRKPacket DetailMessage(const std::vector<Quest>& quests) {
    VRKPacket p;
    p.Put16(184).Put32(uint32_t(quests.size()));
    for (const Quest& q : quests) {
        p.Put16(q.id).Put32(q.colour).Put16(q.level).Put8(q.step).Put16(uint32_t(q.name.size())).PutBytes(q.name);
        p.Put8(uint32_t(q.steps.size()));
        for (const std::string& s : q.steps) p.Put16(uint32_t(s.size())).PutBytes(s);
    }
    return QuestPacket(p);
}
VRKPacket ThirdMessage(const std::vector<Quest>& entries) {
    VRKPacket p;
    p.Put16(185).Put32(uint32_t(entries.size()));
    for (const Quest& e : entries) p.Put16(e.id).Put16(e.level).Put16(uint32_t(e.name.size())).PutBytes(e.name);
    return QuestPacket(p);
}
VRKPacket TextMessage(uint16_t id, const std::string& text) {
    VRKPacket p;
    p.Put16(183).Put16(id).Put16(uint32_t(text.size())).PutBytes(text);
    return QuestPacket(p);
}

// Every prefix of a message's bytes but the whole.
std::vector<VRKPacket> CutsOf(VRKPacket whole) {
    std::vector<uint8_t> bytes(whole.GetRemaining());
    whole.GetBytes(bytes.data(), bytes.size());
    std::vector<VRKPacket> out;
    for (size_t n = 0; n < bytes.size(); ++n) out.emplace_back(bytes.data(), n);
    return out;
}

class QuestBookTest : public CharacterWindowTest {
protected:
    void SetUp() override {
        CharacterWindowTest::SetUp();
        ASSERT_TRUE(view_.Ok());
        ASSERT_TRUE(LocalizedTextTable::Instance().LoadFromText(
            R"({"en": {"798": "quests", "805": "details", "806": "entries", "1210": "Lv"}})", 0));
        QuestBookPage::SetRowFont(&font_);
        savedLevel_ = VRKPlayer::Get(VRKPlayer::Instance().m_level);
        VRKPlayer::Set(VRKPlayer::Instance().m_level, 10);
        HideAll();
        // Each page starts empty.
        Deliver(&HandleQuestListMessage, QuestListMessage({}));
        Deliver(&HandleQuestDetailsMessage, DetailMessage({}));
        Deliver(&HandleQuestThirdPageMessage, ThirdMessage({}));
        for (QuestBookPage* p : Pages()) p->Draw(nullptr);
        HideAll();
        Sent().clear();
        device_.drawn.clear();
    }
    void TearDown() override {
        HideAll();
        QuestBookPage::SetRowFont(nullptr);
        VRKPlayer::Set(VRKPlayer::Instance().m_level, savedLevel_);
        CharacterWindowTest::TearDown();
    }
    static std::vector<QuestBookPage*> Pages() {
        return {&V3_QuestBookP1::GetInstance(), &V3_QuestBookP2::GetInstance(), &V3_QuestBookP3::GetInstance()};
    }
    static void HideAll() {
        for (QuestBookPage* p : Pages()) p->Hide();
    }
    static void Deliver(void (*handler)(VRKPacket&), VRKPacket p) { handler(p); }
    static V3_QuestBookP1& P1() { return V3_QuestBookP1::GetInstance(); }
    static V3_QuestBookP2& P2() { return V3_QuestBookP2::GetInstance(); }
    static V3_QuestBookP3& P3() { return V3_QuestBookP3::GetInstance(); }
    // The row texts drawn at the rows' name column, in order.
    std::vector<std::pair<std::string, uint32_t>> DrawnNames(QuestBookPage& page) {
        std::vector<std::pair<std::string, uint32_t>> out;
        const int32_t x = page.GetRect().left + 44;
        for (const DrawnPiece& d : device_.drawn)
            if (d.x == x) out.push_back({d.text, d.color});
        return out;
    }
    static void Click(QuestBookPage& page, int row) {
        page.QuestList().SelectRow(row);
        static_cast<void>(page);
    }

    HeadlessView view_{1024, 768};
    RecordingTextDevice device_;
    TextFont font_;
    uint32_t savedLevel_ = 0;
};

TEST(QuestColours, LevelRuleAndColourField) {
    struct Case {
        int32_t player;
        uint16_t quest;
        uint32_t colour;
        uint32_t expected;
    };
    const Case cases[] = {
        {10, 6, 0, 0xC0C0C0},  {10, 7, 0, 0x00FF00},        {10, 11, 0, 0x00FF00},        {10, 12, 0, 0x00DCFF},
        {10, 13, 0, 0x00DCFF}, {10, 14, 0, 0x0000FF},       {0, 0, 0, 0x00FF00},          {0, 1, 0, 0x00DCFF},
        {0, 2, 0, 0x0000FF},   {10, 6, 0x123456, 0x123456}, {10, 14, 0x000001, 0x000001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestBookPage::GetLevelColor(c.colour, c.quest, c.player), c.expected)
            << "player " << c.player << " quest " << c.quest;
}

TEST(QuestColours, StepColoursAroundTheCurrentStep) {
    struct Case {
        uint8_t current;
        std::vector<uint32_t> expected;  // steps 0 to 3
    };
    const uint32_t now = V3_QuestBookP2::kCurrentStepColour, later = V3_QuestBookP2::kLaterStepColour,
                   before = V3_QuestBookP2::kEarlierStepColour;
    const Case cases[] = {
        {0, {later, later, later, later}}, {2, {before, now, later, later}}, {5, {before, before, before, before}}};
    for (const Case& c : cases)
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(V3_QuestBookP2::StepColor(s, c.current), c.expected[s]) << int(c.current) << " " << s;
}

TEST(QuestSort, LevelThenNameInByteOrder) {
    std::vector<QuestListRecord> q = {{1, 0, 5, 0, "b", ""}, {2, 0, 5, 0, "Ab", ""}, {3, 0, 5, 0, "A", ""},
                                      {4, 0, 2, 0, "z", ""}, {5, 0, 5, 0, "ab", ""}, {6, 0, 65535, 0, "a", ""}};
    std::sort(q.begin(), q.end(), CompareQuests<QuestListRecord>);
    std::vector<uint16_t> ids;
    for (const auto& r : q) ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{4, 3, 2, 5, 1, 6}));
}

TEST_F(QuestBookTest, ListOpensSortedAndColouredAtTheNextDraw) {
    Deliver(&HandleQuestListMessage,
            QuestListMessage({{1, 0, 14, "Dragon"}, {2, 0, 6, "Rats"}, {3, 0xABCDEF, 6, "Apples"}}));
    EXPECT_TRUE(P1().IsVisible());
    EXPECT_EQ(P1().QuestList().RowCount(), 0) << "rows change at the draw";
    P1().Draw(nullptr);
    EXPECT_EQ(P1().QuestList().RowCount(), 3);
    EXPECT_EQ(DrawnNames(P1()), (std::vector<std::pair<std::string, uint32_t>>{
                                    {"Apples", 0xABCDEF}, {"Rats", 0xC0C0C0}, {"Dragon", 0x0000FF}}));
    EXPECT_EQ(P1().CountLabel().GetLabel()->GetText(), "3 quests");
}

TEST_F(QuestBookTest, TwelveQuestsScrollElevenRowsAtATime) {
    std::vector<Quest> quests;
    for (uint16_t i = 0; i < 12; ++i) quests.push_back({uint16_t(i + 1), 0, i, "q" + std::to_string(i + 10)});
    Deliver(&HandleQuestListMessage, QuestListMessage(quests));
    P1().Draw(nullptr);
    auto names = DrawnNames(P1());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front().first, "q10");
    device_.drawn.clear();
    P1().QuestList().SetPosition(1);
    P1().Draw(nullptr);
    names = DrawnNames(P1());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.front().first, "q11");
    EXPECT_EQ(names.back().first, "q21");
}

TEST_F(QuestBookTest, LongNameCutInTheRowOnly) {
    const std::string name(1100, 'n');
    Deliver(&HandleQuestListMessage, QuestListMessage({{1, 0, 5, name}}));
    P1().Draw(nullptr);
    Click(P1(), 0);
    P1().Draw(nullptr);
    auto names = DrawnNames(P1());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front().first.size(), 1023u);
    EXPECT_EQ(P1().QuestName().GetLabel()->GetText(), name);
}

TEST_F(QuestBookTest, ClickAsksForAnEmptyTextEveryTime) {
    Deliver(&HandleQuestListMessage, QuestListMessage({{7, 0, 5, "A"}, {7, 0, 5, "B"}}));
    P1().Draw(nullptr);
    Click(P1(), 0);
    P1().QuestClicked();
    P1().QuestClicked();
    ASSERT_EQ(SentIds(), (std::vector<uint16_t>{183, 183}));
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{0, 7}));
    // The first of two equal ids takes the text; a known text asks nothing.
    Deliver(&HandleQuestTextMessage, TextMessage(7, "Go north"));
    Deliver(&HandleQuestTextMessage, TextMessage(99, "nobody"));
    P1().QuestClicked();
    EXPECT_EQ(Sent().size(), 2u);
    P1().Draw(nullptr);
    EXPECT_EQ(P1().QuestText().GetLabel()->GetText(), "Go north");
    Click(P1(), 1);
    P1().QuestClicked();
    EXPECT_EQ(Sent().size(), 3u) << "the second record has no text";
}

// Dragging over the list with the button held repeats the click on the row under the pointer: each
// repeat on a quest without its text asks for it again.
TEST_F(QuestBookTest, DraggingOverTheListAsksAgainAtEveryRepeat) {
    Deliver(&HandleQuestListMessage, QuestListMessage({{7, 0, 5, "A"}}));
    P1().Draw(nullptr);
    ListUI& list = P1().QuestList();
    const UIRect r = list.GetRect();
    UIPoint over{-1, -1};
    for (int32_t y = r.top; y < r.bottom && over.x < 0; ++y)
        if (list.GetItemAt({r.left + 5, y})) over = {r.left + 5, y};
    ASSERT_GE(over.x, 0) << "a row under the pointer";
    for (int repeat = 0; repeat < 3; ++repeat) ASSERT_TRUE(list.MouseDrag(over));
    EXPECT_EQ(SentIds(), (std::vector<uint16_t>{183, 183, 183}));
    for (const auto& sent : Sent()) EXPECT_EQ(sent.payload, (std::vector<uint8_t>{0, 7}));
    Deliver(&HandleQuestTextMessage, TextMessage(7, "Go north"));
    list.MouseDrag(over);
    EXPECT_EQ(Sent().size(), 3u) << "a known text asks nothing";
    list.LeftButtonUp(over);
}

TEST_F(QuestBookTest, NewListForgetsTextsAndTheClick) {
    Deliver(&HandleQuestListMessage, QuestListMessage({{7, 0, 5, "A"}}));
    P1().Draw(nullptr);
    Deliver(&HandleQuestTextMessage, TextMessage(7, "Go north"));
    Click(P1(), 0);
    P1().Draw(nullptr);
    ASSERT_EQ(P1().QuestText().GetLabel()->GetText(), "Go north");
    Deliver(&HandleQuestListMessage, QuestListMessage({{7, 0, 5, "A"}}));
    P1().Draw(nullptr);
    EXPECT_EQ(P1().QuestList().GetClickedRow(), -1);
    EXPECT_EQ(P1().QuestText().GetLabel()->GetText(), "");
    EXPECT_EQ(P1().QuestName().GetLabel()->GetText(), "");
    Click(P1(), 0);
    P1().QuestClicked();
    EXPECT_EQ(SentIds(), std::vector<uint16_t>{183});
}

TEST_F(QuestBookTest, DetailStepsShowAfterAClickInStepColours) {
    Deliver(&HandleQuestDetailsMessage, DetailMessage({{0, 0, 1, "hidden", 1, {"x"}},
                                                       {5, 0, 9, "Hunt", 2, {"one", "two", "three", "four", "five"}}}));
    EXPECT_TRUE(P2().IsVisible());
    P2().Draw(nullptr);
    EXPECT_EQ(P2().QuestList().RowCount(), 1) << "the id-0 quest is skipped";
    EXPECT_EQ(P2().ShownIndex(), -1);
    EXPECT_EQ(P2().StepLabel(0).GetLabel()->GetText(), "");
    Click(P2(), 0);
    P2().QuestClicked();
    P2().Draw(nullptr);
    EXPECT_EQ(P2().StepList().RowCount(), 5);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"one", 0x4F8AB2}, {"two", 0x1EA832}, {"three", 0x7BA5CF}, {"four", 0x7BA5CF}};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(P2().StepLabel(n).GetLabel()->GetText(), expected[size_t(n)].first);
        EXPECT_EQ(P2().StepLabel(n).GetLabel()->GetColors().Top(), expected[size_t(n)].second);
    }
    P2().StepList().SetPosition(1);
    P2().Draw(nullptr);
    EXPECT_EQ(P2().StepLabel(3).GetLabel()->GetText(), "five");
    // A new 184 empties the panel until the next click.
    Deliver(&HandleQuestDetailsMessage, DetailMessage({{5, 0, 9, "Hunt", 2, {"one"}}}));
    P2().Draw(nullptr);
    EXPECT_EQ(P2().ShownIndex(), -1);
    EXPECT_EQ(P2().StepLabel(0).GetLabel()->GetText(), "");
}

TEST_F(QuestBookTest, ThirdPageSortsAndDrawsOneColour) {
    Deliver(&HandleQuestThirdPageMessage, ThirdMessage({{1, 0, 3, "b"}, {2, 0, 3, "a"}, {3, 0, 50, "c"}}));
    P3().Draw(nullptr);
    EXPECT_EQ(DrawnNames(P3()),
              (std::vector<std::pair<std::string, uint32_t>>{{"a", 0x7BA5CF}, {"b", 0x7BA5CF}, {"c", 0x7BA5CF}}));
    EXPECT_EQ(P3().CountLabel().GetLabel()->GetText(), "3 entries");
}

TEST_F(QuestBookTest, PageButtonsAskForTheOtherPages) {
    const std::vector<std::vector<std::vector<uint16_t>>> table = {
        {{}, {184}, {185}}, {{182}, {}, {185}}, {{182}, {184}, {}}};
    for (size_t page = 0; page < 3; ++page)
        for (int button = 0; button < 3; ++button) {
            Sent().clear();
            Pages()[page]->PageButton(button).GetEvent()->LeftClicked();
            EXPECT_EQ(SentIds(), table[page][size_t(button)]) << "page " << page << " button " << button;
        }
}

TEST_F(QuestBookTest, MainBarButtonHidesTheFirstOpenPage) {
    EXPECT_FALSE(HideOpenQuestPage()) << "none open: the bar asks for the details";
    Deliver(&HandleQuestThirdPageMessage, ThirdMessage({}));
    Deliver(&HandleQuestDetailsMessage, DetailMessage({}));
    EXPECT_TRUE(HideOpenQuestPage());
    EXPECT_FALSE(P2().IsVisible());
    EXPECT_TRUE(P3().IsVisible());
    EXPECT_TRUE(HideOpenQuestPage());
    EXPECT_FALSE(P3().IsVisible());
}

TEST_F(QuestBookTest, MessagesCutShortKeepTheDisplayAndFreeTheLock) {
    Deliver(&HandleQuestListMessage, QuestListMessage({{1, 0, 5, "Kept"}}));
    Deliver(&HandleQuestDetailsMessage, DetailMessage({{1, 0, 5, "Kept", 1, {"s"}}}));
    Deliver(&HandleQuestThirdPageMessage, ThirdMessage({{1, 0, 5, "Kept"}}));
    for (QuestBookPage* p : Pages()) p->Draw(nullptr);
    struct Case {
        void (*handler)(VRKPacket&);
        VRKPacket whole;
        QuestBookPage* page;
        CriticalSectionWrapper* lock;
    };
    const std::vector<Case> cases = {
        {&HandleQuestListMessage, QuestListMessage({{2, 0, 1, "New"}, {3, 0, 1, "Newer"}}), &P1(), &P1().Data().Lock()},
        {&HandleQuestDetailsMessage, DetailMessage({{2, 0, 1, "New", 1, {"a", "b"}}}), &P2(), &P2().Data().Lock()},
        {&HandleQuestThirdPageMessage, ThirdMessage({{2, 0, 1, "New"}}), &P3(), &P3().Data().Lock()},
    };
    for (const Case& c : cases) {
        for (VRKPacket& cut : CutsOf(c.whole)) {
            EXPECT_THROW(c.handler(cut), VRKPacketException);
            std::atomic<bool> taken{false};
            std::thread other([&] {
                if (c.lock->TryEnter()) {
                    taken = true;
                    c.lock->Leave();
                }
            });
            other.join();
            EXPECT_TRUE(taken.load());
        }
        device_.drawn.clear();
        c.page->Draw(nullptr);
        auto names = DrawnNames(*c.page);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].first, "Kept");
    }
}

TEST_F(QuestBookTest, NegativeCountAddsNothing) {
    VRKPacket p;
    p.Put32(0xFFFFFFF0u);
    EXPECT_TRUE(questmsg::DecodeList(p).empty());
    VRKPacket d;
    d.Put32(0x80000000u);
    EXPECT_TRUE(questmsg::DecodeDetails(d).empty());
}

// A count larger than the message can hold is refused where it was read, before any record: the
// decoders never loop or reserve on the wire's word alone.
TEST_F(QuestBookTest, ACountTheMessageCannotHoldIsRefusedBeforeARecord) {
    struct Case {
        const char* page;
        std::function<void(VRKPacket&)> decode;
        size_t recordBytes;
    };
    const Case cases[] = {
        {"list", [](VRKPacket& p) { questmsg::DecodeList(p); }, 2 + 4 + 2 + 1 + 2},
        {"details", [](VRKPacket& p) { questmsg::DecodeDetails(p); }, 2 + 4 + 2 + 1 + 2 + 1},
        {"third page", [](VRKPacket& p) { questmsg::DecodeThird(p); }, 2 + 2 + 2},
    };
    for (const Case& c : cases) {
        VRKPacket p;
        p.Put32(1000);
        for (size_t i = 0; i < c.recordBytes; ++i) p.Put8(0);
        try {
            c.decode(p);
            ADD_FAILURE() << c.page << ": decoded";
        } catch (const VRKPacketException& e) {
            EXPECT_EQ(e.position, 4u) << c.page << ": refused at the count";
        }
    }
}

TEST_F(QuestBookTest, TaggedNamesDrawWithoutFault) {
    Deliver(&HandleQuestListMessage,
            QuestListMessage({{1, 0, 5, "\"quoted"}, {2, 0, 5, "{brace"}, {3, 0, 5, "cut {12"}}));
    P1().Draw(nullptr);
    EXPECT_EQ(P1().QuestList().RowCount(), 3);
}

}  // namespace
