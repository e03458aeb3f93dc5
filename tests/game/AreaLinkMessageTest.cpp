// Server message 189, the area links of one world, through the dispatcher: a whole message
// replaces that world's list (a world outside 0 to 7 counts as 0); one that does not hold the
// records it counts is refused and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/Global.h"
#include "game/AreaLinkMessage.h"
#include "game/GameFlow.h"
#include "game/Packet.h"

namespace {

using AreaLinkCells = std::vector<std::tuple<int, int, int>>;

AreaLinkCells CellsOf(int world) {
    AreaLinkCells out;
    for (const AreaLink& l : Global::GetInstance().GetAreaLinks(world)) out.emplace_back(l.x, l.y, l.world);
    return out;
}

class AreaLinkMessages : public ::testing::Test {
protected:
    void SetUp() override {
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource([] { return 0; });
        d.SetReceiveStamp([] {});
        RegisterGameFlowHandlers();
        Global::GetInstance().ClearAreaLinks();
        Global::GetInstance().SetAreaLinks(0, {{1, 2, 0, 0, 0, 0}});
        Global::GetInstance().SetAreaLinks(3, {{5, 6, 3, 0, 0, 0}});
    }
    void TearDown() override {
        Global::GetInstance().ClearAreaLinks();
        PacketDispatcher& d = PacketDispatcher::Instance();
        d.Reset();
        d.SetBacklogSource(nullptr);
        d.SetReceiveStamp(nullptr);
    }
};

TEST_F(AreaLinkMessages, AWholeMessageReplacesItsWorldsListAndAShortOneChangesNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> body;  // after the id
        AreaLinkCells world0, world3;
        bool refused;
    } cases[] = {
        {"two links of world 3",
         {0, 3, 0, 2, 0, 10, 0, 20, 0, 3, 0, 0, 0, 0, 0, 0, 0xC, 0, 0x0B, 0xB8, 0, 3, 0, 1, 0, 2, 0, 3},
         {{1, 2, 0}},
         {{10, 20, 3}, {3072, 3000, 3}},
         false},
        {"world 9 counts as 0", {0, 9, 0, 1, 0, 7, 0, 8, 0, 9, 0, 0, 0, 0, 0, 0}, {{7, 8, 9}}, {{5, 6, 3}}, false},
        {"no records empty the list", {0, 3, 0, 0}, {{1, 2, 0}}, {}, false},
        {"bytes after the records are left",
         {0, 0, 0, 1, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF},
         {{4, 4, 0}},
         {{5, 6, 3}},
         false},
        {"a record cut short", {0, 3, 0, 1, 0, 10, 0, 20, 0, 3, 0, 0, 0, 0, 0}, {{1, 2, 0}}, {{5, 6, 3}}, true},
        {"a count the message does not hold", {0, 3, 0xFF, 0xFF, 0, 1}, {{1, 2, 0}}, {{5, 6, 3}}, true},
        {"no count", {0, 3, 0}, {{1, 2, 0}}, {{5, 6, 3}}, true},
        {"nothing", {}, {{1, 2, 0}}, {{5, 6, 3}}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        VRKPacket p;
        p.Put16(189);
        for (uint8_t b : c.body) p.Put8(b);
        const uint64_t failedBefore = PacketDispatcher::Instance().Failed();
        ProcessPacket(p);
        EXPECT_EQ(CellsOf(0), c.world0) << c.what;
        EXPECT_EQ(CellsOf(3), c.world3) << c.what;
        EXPECT_EQ(PacketDispatcher::Instance().Failed() - failedBefore, c.refused ? 1u : 0u) << c.what;
    }
}

}  // namespace
