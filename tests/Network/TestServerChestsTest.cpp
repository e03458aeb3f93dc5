// The test server's chests: the opening after the world entry (109, 106, 136, 59, each readable by
// the client's decoders), puts and takes answered with the chest's new contents, names of the
// chests' kinds, and the record of the chest requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "Interface/chests/GridChestMessages.h"
#include "Interface/items/InventoryMessages.h"
#include "tools/testserver/Chests.h"
#include "tools/testserver/LoginScript.h"
#include "tests/Network/ServerRequests.h"

namespace {

VRKPacket ChestsEnterRequest(const std::string& name) {
    VRKPacket p;
    p.Put16(13).Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put32(7);
    return p;
}
VRKPacket ChestsNameRequest(uint8_t kind, uint32_t item) {
    VRKPacket p;
    p.Put16(59).Put8(kind).Put32(item);
    return p;
}
// The carried weight and limit of a 92.
std::pair<uint16_t, uint16_t> Weight(VRKPacket reply) {
    EXPECT_EQ(reply.PeekId(), 92);
    reply.SetPosition(2);
    const uint32_t weight = reply.Get32();
    return {uint16_t(weight), uint16_t(reply.Get32())};
}
ChestContents Decode(VRKPacket reply) {
    reply.SetPosition(2);
    return DecodeChestContents(reply);
}
std::vector<uint32_t> ChestIds(const ChestContents& c) {
    std::vector<uint32_t> ids;
    for (const ArrivingItem& a : c.items) ids.push_back(a.id);
    return ids;
}

TEST(TestServerChests, TheOpeningFollowsTheWorldEntryWhenAsked) {
    LoginScriptOptions options;
    options.openChest = true;
    LoginScript script(options);
    std::vector<VRKPacket> replies = script.Handle(ChestsEnterRequest("Ann"));
    ASSERT_GE(replies.size(), 4u);
    const size_t n = replies.size();
    EXPECT_EQ(replies[n - 4].PeekId(), 109);
    EXPECT_EQ(replies[n - 3].PeekId(), 106);
    EXPECT_EQ(replies[n - 2].PeekId(), 136);
    EXPECT_EQ(replies[n - 1].PeekId(), 59);
    const ChestContents personal = Decode(replies[n - 3]);
    EXPECT_EQ(ChestIds(personal), (std::vector<uint32_t>{7001, 7002, 7003}));
    EXPECT_EQ(personal.first, 3);
    EXPECT_EQ(ChestIds(Decode(replies[n - 2])), (std::vector<uint32_t>{7201, 7202}));
    VRKPacket name = replies[n - 1];
    name.SetPosition(2);
    const ItemNameMessage m = DecodeItemName(name);
    EXPECT_EQ(m.kind, 1);
    EXPECT_EQ(m.id, 7001u);
    EXPECT_EQ(m.name, "Healing Potion");

    LoginScript plain;
    for (const VRKPacket& r : plain.Handle(ChestsEnterRequest("Ann"))) EXPECT_NE(r.PeekId(), 109);
}

TEST(TestServerChests, PutsAndTakesAnswerWithTheNewContentsAndAreRecorded) {
    LoginScript script;
    script.Handle(ChestsEnterRequest("Ann"));
    std::vector<VRKPacket> r = script.Handle(nettest::ItemRequest(107, 6002, 3));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(ChestIds(Decode(r[0])), (std::vector<uint32_t>{7001, 7002, 7003, 6002}));
    EXPECT_EQ(Decode(r[0]).items[3].type, 241) << "the carried potion keeps its type";
    EXPECT_EQ(Weight(r[1]), (std::pair<uint16_t, uint16_t>{39, 150})) << "three items left the carried weight";
    EXPECT_EQ(Decode(r[0]).weight, 39);
    r = script.Handle(nettest::ItemRequest(305, 7101, 8));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].PeekId(), 303);
    EXPECT_TRUE(Decode(r[0]).items.empty()) << "the whole stack was taken";
    EXPECT_EQ(Weight(r[1]).first, 47);
    r = script.Handle(nettest::ItemRequest(138, 7202, 5));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Decode(r[0]).items[1].quantity, 15);
    // A take of more than the chest holds adds only what it held.
    EXPECT_EQ(Weight(r[1]).first, 52);
    r = script.Handle(nettest::ItemRequest(138, 7202, 20));
    EXPECT_EQ(Weight(r[1]).first, 67);
    r = script.Handle(ChestsNameRequest(4, 7201));
    ASSERT_EQ(r.size(), 1u);
    r[0].SetPosition(2);
    EXPECT_EQ(DecodeItemName(r[0]).name, "Guild Mace");
    script.Handle(ChestsNameRequest(0, 6001));  // the inventory's own kind: answered by the inventory
    VRKPacket opened;
    opened.Put16(154);
    script.Handle(opened);
    for (uint16_t id : {108, 304, 137}) script.Handle(nettest::ItemRequest(id, 1, 1));
    EXPECT_EQ(script.Chests().Received(), (std::vector<uint16_t>{107, 305, 138, 138, 59, 154, 108, 304, 137}));
}

// Each chest opens by its own line with its own messages; one line closes the three grid chests
// and the three list chests.
TEST(TestServerChests, SaidLinesOpenTheAccountAndGuildChestsAndCloseThemAll) {
    testchests::ChestKeeper keeper;
    auto said = [&](const std::string& line) {
        std::vector<VRKPacket> replies;
        keeper.OpenBySaying(line, replies);
        std::vector<uint16_t> ids;
        for (const VRKPacket& r : replies) ids.push_back(r.PeekId());
        return std::make_pair(ids, replies);
    };
    auto [account, accountReplies] = said("account chest");
    EXPECT_EQ(account, (std::vector<uint16_t>{306, 303}));
    EXPECT_EQ(ChestIds(Decode(accountReplies[1])), std::vector<uint32_t>{7101});
    auto [guild, guildReplies] = said("guild chest");
    EXPECT_EQ(guild, (std::vector<uint16_t>{134, 136}));
    EXPECT_EQ(ChestIds(Decode(guildReplies[1])), (std::vector<uint32_t>{7201, 7202}));
    EXPECT_EQ(said("close chests").first, (std::vector<uint16_t>{110, 307, 135}));
    EXPECT_TRUE(said("chests").first.empty());

    LoginScript script;
    script.Handle(ChestsEnterRequest("Ann"));
    VRKPacket say;
    say.Put16(27).Put8(0).Put32(0).Put32(0).Put32(0).Put16(12).PutBytes("close chests");
    std::vector<uint16_t> ids;
    for (const VRKPacket& r : script.Handle(say)) ids.push_back(r.PeekId());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 110), ids.end());
    for (uint16_t hide : {222, 310, 224}) EXPECT_NE(std::find(ids.begin(), ids.end(), hide), ids.end()) << hide;
}

}  // namespace
