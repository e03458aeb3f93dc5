// The test server's list chests: the opening after the world entry (221, 220, 225, readable by the
// client's decoder), openings by a said line, puts and takes of the open chest answered with its
// new contents, and the record of the chest and item-information requests.
#include <gtest/gtest.h>

#include <map>

#include "Interface/chests/ListChestDlg.h"
#include "Interface/chests/ListChestMessages.h"
#include "tools/testserver/ListChests.h"
#include "tools/testserver/LoginScript.h"
#include "tests/Network/ServerRequests.h"

namespace {

std::vector<std::string> Names(VRKPacket reply) {
    reply.SetPosition(2);
    std::vector<std::string> out;
    for (const ChestListEntry& e : DecodeListChestContents(reply).entries) out.push_back(e.name);
    return out;
}
TEST(TestServerListChests, TheOpeningFollowsTheWorldEntryWhenAsked) {
    LoginScriptOptions options;
    options.openListChest = true;
    LoginScript script(options);
    VRKPacket enter;
    enter.Put16(13).Put8(3).PutBytes("Ann").Put32(7);
    const std::vector<VRKPacket> replies = script.Handle(enter);
    ASSERT_GE(replies.size(), 3u);
    const size_t n = replies.size();
    EXPECT_EQ(nettest::ReplyIds({replies[n - 3], replies[n - 2], replies[n - 1]}),
              (std::vector<uint16_t>{221, 220, 225}));
    EXPECT_EQ(Names(replies[n - 2]).size(), 8u);
    EXPECT_EQ(Names(replies[n - 1]), (std::vector<std::string>{"Guild Banner", "Healing Potion", "Guild Mace"}));
    EXPECT_EQ(script.ListChests().OpenChest(), 0);
}

// The window lists a stack under the tab of its category: the gold lay under the weapons tab.
TEST(TestServerListChests, EveryStackIsListedUnderTheTabOfItsKind) {
    testlistchests::ListChestKeeper keeper;
    std::vector<VRKPacket> r;
    ASSERT_TRUE(keeper.OpenBySaying("list chest", r));
    ASSERT_EQ(nettest::ReplyIds(r), (std::vector<uint16_t>{221, 220, 225}));
    const auto tabOf = [](uint32_t category) {
        for (size_t t = 0; t < ListChestDlg::kTabCategories.size(); ++t)
            if (uint32_t(ListChestDlg::kTabCategories[t]) == category) return int(t);
        return -1;
    };
    // Tab 0 armour, 10 weapons, 6 potions, 5 jewellery, 9 miscellaneous, 14 other; -1: found by a
    // search only.
    const std::map<std::string, int> expected = {
        {"Healing Potion", 6},
        {"Spiked Mace", 10},
        {"\xC9p\xE9"
         "e longue",
         10},
        {"Ring of Fire", 5},
        {"Earring", -1},
        {"Gold", 14},
        {"Rope", 9},
        {"Guild Banner", 9},
        {"Guild Mace", 10},
        {"Leather Jerkin", 0},
    };
    for (const size_t reply : {size_t(1), size_t(2)}) {
        VRKPacket contents = r[reply];
        contents.SetPosition(2);
        for (const ChestListEntry& e : DecodeListChestContents(contents).entries) {
            ASSERT_EQ(expected.count(e.name), 1u) << e.name;
            EXPECT_EQ(tabOf(e.category), expected.at(e.name)) << e.name;
            if (e.itemType == ListChestDlg::kGoldType) {
                EXPECT_NE(tabOf(e.category), 10) << "gold is no weapon";
            }
        }
    }
}

TEST(TestServerListChests, TheOpenChestAnswersItsPutsAndTakes) {
    testlistchests::ListChestKeeper keeper;
    std::vector<VRKPacket> r;
    VRKPacket put = nettest::ItemRequest(107, 6001, 1);
    EXPECT_FALSE(keeper.Answer(107, put, r)) << "no list chest open";
    EXPECT_FALSE(keeper.OpenBySaying("hello", r));
    ASSERT_TRUE(keeper.OpenBySaying("account list chest", r));
    EXPECT_EQ(nettest::ReplyIds(r), (std::vector<uint16_t>{309, 308}));
    struct Step {
        uint16_t id;
        uint32_t item;
        uint64_t quantity;
        bool answered;
        std::vector<std::string> names;
    };
    const Step steps[] = {
        {304, 6001, 2, true, {"Mana Potion", "Gold", "Spiked Mace"}},  // a carried item keeps its name
        {305, 8101, 3, true, {"Mana Potion", "Gold", "Spiked Mace"}},
        {305, 8102, 5000, true, {"Mana Potion", "Spiked Mace"}},
        {304, 9999, 1, true, {"Mana Potion", "Spiked Mace", "Stored Item"}},  // an id nobody carries
        {107, 6001, 1, false, {}},  // the personal chest's put: not this chest's
    };
    for (const Step& s : steps) {
        r.clear();
        VRKPacket request = nettest::ItemRequest(s.id, s.item, s.quantity);
        request.SetPosition(2);
        EXPECT_EQ(keeper.Answer(s.id, request, r), s.answered) << s.id;
        if (s.answered) {
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(Names(r[0]), s.names) << s.id;
        } else {
            EXPECT_TRUE(r.empty());
        }
    }
    VRKPacket info;
    info.Put16(122).Put32(8101);
    info.SetPosition(2);
    EXPECT_FALSE(keeper.Answer(122, info, r)) << "the information is the inventory's to answer";
    keeper.Close();
    VRKPacket late = nettest::ItemRequest(305, 8101, 1);
    EXPECT_FALSE(keeper.Answer(305, late, r));
    EXPECT_EQ(keeper.Received(), (std::vector<uint16_t>{304, 305, 305, 304, 122}));
}

}  // namespace
