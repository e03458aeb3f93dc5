// The test server's tailor and trainers: what they open, by beat and by saying, reads back with
// the client's decoders; the skins request is answered for its slot, Accept is answered with the
// closing 302, and the requests of these windows are recorded.
#include <gtest/gtest.h>

#include "Interface/character/ReskinMessages.h"
#include "Interface/character/TrainerMessages.h"
#include "tools/testserver/Trainers.h"
#include "tests/Network/ServerRequests.h"

namespace {

TEST(TrainerDesk, OpeningsDecodeWithTheClientsReaders) {
    testtrainers::TrainerDesk desk(3);
    EXPECT_TRUE(desk.Beat(2).empty());
    ASSERT_EQ(desk.Beat(3).size(), 1u);
    VRKPacket open = nettest::Body(desk.Beat(3)[0]);
    auto o = reskinmsg::DecodeOpening(open);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->context, "Tailor Ysolde");
    EXPECT_TRUE(testtrainers::TrainerDesk(0).Beat(testtrainers::kReskinBeat).empty());

    struct Case {
        const char* said;
        uint16_t id;
    };
    for (const Case& c : {Case{"reskin", 300}, Case{"train", 40}, Case{"learn", 55}, Case{"professions", 204}}) {
        SCOPED_TRACE(c.said);
        const std::vector<VRKPacket> opened = desk.OpenBySaying(c.said);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].PeekId(), c.id);
        VRKPacket b = nettest::Body(opened[0]);
        if (c.id == 40) {
            EXPECT_EQ(trainmsg::DecodePoints(b)->rows.size(), 3u);
        }
        if (c.id == 55) {
            EXPECT_EQ(trainmsg::DecodeChoices(b)->rows.size(), 3u);
        }
        if (c.id == 204) {
            EXPECT_EQ(trainmsg::DecodeProfessions(b)->rows.size(), 4u);
        }
    }
    EXPECT_TRUE(desk.OpenBySaying("hello").empty());
}

TEST(TrainerDesk, SkinsAreAnsweredPerSlotAndAcceptCloses) {
    testtrainers::TrainerDesk desk;
    for (uint16_t slot : {0, 3}) {
        VRKPacket ask;
        ask.Put16(301).Put16(3).PutBytes("npc").Put16(slot).Put16(120);
        auto r = desk.Handle(ask);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->size(), 1u);
        VRKPacket b = nettest::Body((*r)[0]);
        auto s = reskinmsg::DecodeSkins(b);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->offers.slot, slot);
        EXPECT_EQ(s->uniform, slot == 3);
        EXPECT_EQ(s->offers.offers.size(), 3u);
    }
    VRKPacket accept;
    accept.Put16(302).Put16(3).PutBytes("npc").Put32(2).Put16(0).Put16(241).Put16(10).Put16(130);
    auto r = desk.Handle(accept);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ((*r)[0].PeekId(), 302);
    EXPECT_EQ(desk.Accepted(), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 241}, {10, 130}}));

    VRKPacket refresh;
    refresh.Put16(156);
    EXPECT_FALSE(desk.Handle(refresh)) << "156 is the inventory's to answer";
    VRKPacket learn;
    learn.Put16(204).Put16(1).Put16(2).Put32(3).Put16(1).Put16(101);
    EXPECT_TRUE(desk.Handle(learn));
    VRKPacket other;
    other.Put16(41);
    EXPECT_FALSE(desk.Handle(other));
    EXPECT_EQ(desk.Received(), (std::vector<uint16_t>{301, 301, 302, 156, 204}));
}

}  // namespace
