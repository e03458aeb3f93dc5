// The server's replies to the game-master panel's tabs: decoded whole before anything is stored,
// counts bounded by the bytes left, texts cut to their fields.
#include <gtest/gtest.h>

#include "tests/Interface/ChatTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "Interface/gm/GmPanelMessages.h"
#include "Interface/gm/V3_GMDlg.h"

namespace {

// A received message: the id already read, as the dispatcher hands it over.
VRKPacket Received(const Bytes& b) {
    VRKPacket p(b.b.data(), b.b.size());
    p.Get16();
    return p;
}

class GmPanelMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetChatWorld();
        panel().Hide();
        panel().SetPendingPage(-1);
    }
    void TearDown() override {
        panel().Hide();
        givenBack_.GiveBack();  // the view the chat world sets
    }
    static V3_GMDlg& panel() { return V3_GMDlg::GetInstance(); }
    GivenBackInterface givenBack_;
};

TEST_F(GmPanelMessagesTest, EachReplyIsReadFieldByField) {
    Bytes requests;
    requests.U16(187)
        .U32(2)
        .U32(0xFFFFFFFE)
        .Text("From Mira")
        .Text("at 10,20")
        .Text("stuck in a wall")
        .U32(7)
        .Text("")
        .Text("")
        .Text("");
    VRKPacket r = Received(requests);
    auto decodedRequests = gmmsg::DecodeRequests(r);
    ASSERT_TRUE(decodedRequests);
    ASSERT_EQ(decodedRequests->size(), 2u);
    EXPECT_EQ((*decodedRequests)[0].id, -2);
    EXPECT_STREQ((*decodedRequests)[0].firstLine, "From Mira");
    EXPECT_STREQ((*decodedRequests)[0].secondLine, "at 10,20");
    EXPECT_STREQ((*decodedRequests)[0].message, "stuck in a wall");

    Bytes positions;
    positions.U16(190).U16(1).Text("Olin").U16(3000).U16(12).U16(7);
    VRKPacket p = Received(positions);
    auto decodedPositions = gmmsg::DecodePositions(p);
    ASSERT_TRUE(decodedPositions);
    ASSERT_EQ(decodedPositions->size(), 1u);
    EXPECT_STREQ((*decodedPositions)[0].name, "Olin");
    EXPECT_EQ((*decodedPositions)[0].x, 3000);
    EXPECT_EQ((*decodedPositions)[0].y, 12);
    EXPECT_EQ((*decodedPositions)[0].world, 7);

    Bytes events;
    events.U16(233).U32(1).Text("Harvest").U32(42).U32(0xFFFFFFFF).U32(0x80000000);
    VRKPacket e = Received(events);
    auto decodedEvents = gmmsg::DecodeEvents(e);
    ASSERT_TRUE(decodedEvents);
    EXPECT_EQ((*decodedEvents)[0].flag, 42);
    EXPECT_EQ((*decodedEvents)[0].resetValue, -1);
    EXPECT_EQ((*decodedEvents)[0].state, INT32_MIN);
    EXPECT_FALSE((*decodedEvents)[0].IsOn());

    Bytes names;
    names.U16(194).U32(1).U32(3).U32(2).U32(500).U16(65535).Text("wolf").U16(0).Text("");
    VRKPacket n = Received(names);
    auto part = gmmsg::DecodeNamePart(n);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->part, 1u);
    EXPECT_EQ(part->partCount, 3u);
    ASSERT_EQ(part->items.size(), 2u);
    EXPECT_EQ(part->items[0].id, 65535);
    EXPECT_EQ(part->items[0].name, "wolf");
}

TEST_F(GmPanelMessagesTest, NameRepliesMapToTheirPages) {
    const std::pair<uint16_t, int> pages[] = {{192, 6}, {193, 5}, {194, 4}, {195, 3},
                                              {196, 2}, {197, 1}, {191, 0}, {198, 0}};
    for (auto [id, page] : pages) EXPECT_EQ(gmmsg::PageOfNameReply(id), page) << id;
}

TEST_F(GmPanelMessagesTest, ShortMessagesAndCountsPastTheBytesDecodeToNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool decoded;
        size_t entries;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        b.U16(191).U32(2).Text("pvp").U8(1).Text("duel");
        cases.push_back({"options, last state missing", b, false, 0});
    }
    {
        Bytes b;
        b.U16(191).U32(0xFFFFFFFF).Text("pvp").U8(1);
        cases.push_back({"options, count past the bytes", b, false, 0});
    }
    {
        Bytes b;
        b.U16(191).U16(0);
        cases.push_back({"options, count cut", b, false, 0});
    }
    {
        Bytes b;
        b.U16(191).U32(0);
        cases.push_back({"options, empty", b, true, 0});
    }
    {
        Bytes b;
        b.U16(191).U32(1).U16(500).Raw("abc").U8(1);
        cases.push_back({"options, text length past the end", b, false, 0});
    }
    for (Case& c : cases) {
        VRKPacket p = Received(c.bytes);
        auto decoded = gmmsg::DecodeOptions(p);
        EXPECT_EQ(bool(decoded), c.decoded) << c.what;
        if (decoded) {
            EXPECT_EQ(decoded->size(), c.entries) << c.what;
        }
    }
    Bytes names;
    names.U16(195).U32(0).U32(1).U32(3);  // entries per part missing
    VRKPacket n = Received(names);
    EXPECT_FALSE(gmmsg::DecodeNamePart(n));
    Bytes requests;
    requests.U16(187).U32(1).U32(5).Text("a").Text("b");
    VRKPacket r = Received(requests);
    EXPECT_FALSE(gmmsg::DecodeRequests(r));
    Bytes positions;
    positions.U16(190).U16(1).Text("a").U16(1).U16(2);
    VRKPacket q = Received(positions);
    EXPECT_FALSE(gmmsg::DecodePositions(q));
}

TEST_F(GmPanelMessagesTest, TextsLongerThanTheirFieldsAreCut) {
    Bytes b;
    b.U16(187).U32(1).U32(1).Text(std::string(60, 'a')).Text(std::string(49, 'b')).Text(std::string(400, 'c'));
    VRKPacket p = Received(b);
    auto requests = gmmsg::DecodeRequests(p);
    ASSERT_TRUE(requests);
    EXPECT_EQ(std::string((*requests)[0].firstLine), std::string(49, 'a'));
    EXPECT_EQ(std::string((*requests)[0].secondLine), std::string(49, 'b'));
    EXPECT_EQ(std::string((*requests)[0].message), std::string(254, 'c'));
    Bytes e;
    e.U16(233).U32(1).Text(std::string(300, 'e')).U32(1).U32(2).U32(3);
    VRKPacket q = Received(e);
    auto events = gmmsg::DecodeEvents(q);
    ASSERT_TRUE(events);
    EXPECT_EQ(std::string((*events)[0].name), std::string(255, 'e'));
}

TEST_F(GmPanelMessagesTest, AShortReplyStoresNothingAndShowsNoPage) {
    panel().SetOptions({});
    Bytes b;
    b.U16(191).U32(2).Text("pvp").U8(1).Text("duel");
    VRKPacket p = Received(b);
    HandleGmOptionsMessage(p);
    EXPECT_FALSE(panel().IsVisible());
    EXPECT_TRUE(panel().Options().empty());
    Bytes names;
    names.U16(193).U32(0).U32(1).U32(2).U32(2).U16(1).Text("fire").U16(2);
    VRKPacket n = Received(names);
    HandleGmNamesMessage(n);
    EXPECT_FALSE(panel().IsVisible());
    EXPECT_EQ(panel().GetPendingPage(), -1);
}

TEST_F(GmPanelMessagesTest, RepliesStoreTheirListsAndShowTheirPages) {
    Bytes options;
    options.U16(191).U32(2).Text("pvp").U8(2).Text("duel").U8(0);
    VRKPacket o = Received(options);
    HandleGmOptionsMessage(o);
    EXPECT_TRUE(panel().IsVisible());
    EXPECT_EQ(panel().GetPage(), 7);
    EXPECT_EQ(panel().OptionList().RowCount(), 2);

    Bytes events;
    events.U16(233).U32(1).Text("Harvest").U32(42).U32(0).U32(1);
    VRKPacket e = Received(events);
    HandleGmEventsMessage(e);
    EXPECT_EQ(panel().GetPage(), 10);
    EXPECT_EQ(panel().EventList().RowCount(), 1);

    // Names in three parts of one page; the page shows after the last.
    for (uint32_t part = 0; part < 3; ++part) {
        Bytes names;
        names.U16(197).U32(part).U32(3).U32(2).U32(2);
        for (uint32_t i = 0; i < 2; ++i) names.U16(part * 2 + i).Text("flag " + std::to_string(5 - part * 2 - i));
        VRKPacket n = Received(names);
        HandleGmNamesMessage(n);
        EXPECT_EQ(panel().GetPage(), part < 2 ? 10 : 1) << part;
    }
    panel().Draw(nullptr);
    std::vector<std::string> shown;
    for (const GmNameEntry& n : panel().DisplayedNames()) shown.push_back(n.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"flag 0", "flag 1", "flag 2", "flag 3", "flag 4", "flag 5"}));

    Bytes requests;
    requests.U16(187).U32(1).U32(9).Text("a").Text("b").Text("c");
    VRKPacket r = Received(requests);
    HandleGmRequestsMessage(r);
    EXPECT_EQ(panel().GetPage(), 8);
    panel().Draw(nullptr);
    ASSERT_EQ(panel().DisplayedRequests().size(), 1u);
    EXPECT_EQ(panel().DisplayedRequests()[0].id, 9);

    panel().ShowPage(true, 0, 0);
    Bytes positions;
    positions.U16(190).U16(2).Text("Mira").U16(10).U16(20).U16(0).Text("Olin").U16(30).U16(40).U16(1);
    VRKPacket q = Received(positions);
    HandleGmPositionsMessage(q);
    EXPECT_EQ(panel().PositionLabels(), std::vector<std::string>{"- Mira"});
}

}  // namespace
