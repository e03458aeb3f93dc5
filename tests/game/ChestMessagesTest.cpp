// The grid chests' messages: each id reaches its own chest, the contents decode whole (weight,
// limit, signed counters, items) before anything is called, and items with id 0 are dropped.
#include "game/ChestMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ChestRecordingTarget : public ChestMessageTarget {
public:
    void ApplyContents(ChestKind chest, const ChestContents& c) override {
        calls.push_back("contents " + std::to_string(int(chest)));
        contents.push_back(c);
    }
    void Toggle(ChestKind chest) override { calls.push_back("toggle " + std::to_string(int(chest))); }
    void Close(ChestKind chest) override { calls.push_back("close " + std::to_string(int(chest))); }
    std::vector<std::string> calls;
    std::vector<ChestContents> contents;
};

class ChestMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { SetChestMessageTarget(&target); }
    void TearDown() override { SetChestMessageTarget(nullptr); }
    // Handles the bytes after the id.
    bool Handle(uint16_t id, const VRKPacket& body) {
        VRKPacket packet;
        packet.Put16(id);
        for (uint8_t b : body.Bytes()) packet.Put8(b);
        packet.SetPosition(2);
        return HandleChestMessage(id, packet);
    }
    ChestRecordingTarget target;
};

VRKPacket Contents(uint16_t weight, uint16_t limit, int32_t first, int32_t second, uint16_t count) {
    VRKPacket p;
    p.Put16(weight).Put16(limit).Put32(uint32_t(first)).Put32(uint32_t(second)).Put16(count);
    return p;
}
void PutItem(VRKPacket& p, uint16_t type, uint32_t id, uint16_t key, int64_t quantity, int32_t charges) {
    p.Put16(type).Put32(id).Put16(key).Put64(uint64_t(quantity)).Put32(uint32_t(charges));
}

TEST_F(ChestMessagesTest, EachIdReachesItsChest) {
    struct Case {
        uint16_t id;
        const char* call;
    };
    const Case cases[] = {{109, "toggle 0"}, {110, "close 0"}, {306, "toggle 1"}, {307, "close 1"},
                          {134, "toggle 2"}, {135, "close 2"}, {106, "contents 0"}, {303, "contents 1"},
                          {136, "contents 2"}};
    for (const Case& c : cases) {
        target.calls.clear();
        EXPECT_TRUE(Handle(c.id, Contents(0, 0, 0, 0, 0))) << c.id;
        EXPECT_EQ(target.calls, std::vector<std::string>{c.call}) << c.id;
    }
    EXPECT_FALSE(Handle(108, VRKPacket()));
}

TEST_F(ChestMessagesTest, ContentsCarryWeightSignedCountersAndItemsWithoutIdZero) {
    VRKPacket body = Contents(65535, 300, -4, 2000000000, 3);
    PutItem(body, 12, 0, 7, 1, 0);  // dropped
    PutItem(body, 300, 0x01020304, 40623, -2, -9);
    PutItem(body, 5, 99, 1, int64_t(1) << 40, 3);
    ASSERT_TRUE(Handle(303, body));
    ASSERT_EQ(target.contents.size(), 1u);
    const ChestContents& c = target.contents[0];
    EXPECT_EQ(c.weight, 65535);
    EXPECT_EQ(c.weightMax, 300);
    EXPECT_EQ(c.first, -4);
    EXPECT_EQ(c.second, 2000000000);
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_EQ(c.items[0].type, 300);
    EXPECT_EQ(c.items[0].id, 0x01020304u);
    EXPECT_EQ(c.items[0].layoutKey, 40623);
    EXPECT_EQ(c.items[0].quantity, -2);
    EXPECT_EQ(c.items[0].charges, -9);
    EXPECT_EQ(c.items[1].quantity, int64_t(1) << 40);
}

TEST_F(ChestMessagesTest, AShortContentsMessageCallsNothing) {
    VRKPacket full = Contents(1, 2, 3, 4, 2);
    PutItem(full, 1, 10, 1, 1, 0);
    PutItem(full, 1, 11, 2, 1, 0);
    const std::vector<uint8_t> bytes = full.Bytes();
    for (size_t cut : {size_t(0), size_t(3), size_t(13), bytes.size() - 1}) {
        VRKPacket body;
        for (size_t i = 0; i < cut; ++i) body.Put8(bytes[i]);
        EXPECT_THROW(Handle(136, body), VRKPacketException) << cut;
    }
    EXPECT_TRUE(target.calls.empty());
    // A count far above what follows is refused before anything is reserved.
    EXPECT_THROW(Handle(106, Contents(0, 0, 0, 0, 65535)), VRKPacketException);
    EXPECT_TRUE(target.calls.empty());
}

}  // namespace
