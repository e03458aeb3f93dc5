// The test server's world entry: after the enter-game reply come the first world update, enter
// world, a teleport, a chat line, the equipment, the clock and the own light, each readable by
// the client's decoders.
#include <gtest/gtest.h>

#include "game/WorldMessages.h"
#include "tools/testserver/LoginScript.h"

namespace {

VRKPacket EnterRequest(const std::string& name) {
    VRKPacket p;
    p.Put16(13).Put8(static_cast<uint32_t>(name.size())).PutBytes(name).Put32(7);
    return p;
}

TEST(LoginScriptWorld, EnterGameIsFollowedByTheWorldMessagesInOrder) {
    LoginScriptOptions options;
    options.startX = 10;
    options.startY = 20;
    options.teleportX = 3072;
    options.teleportY = 5;
    LoginScript script(options);
    std::vector<VRKPacket> replies = script.Handle(EnterRequest("Ann"));
    ASSERT_EQ(replies.size(), 8u);
    std::vector<uint16_t> ids;
    for (const VRKPacket& r : replies) ids.push_back(r.PeekId());
    EXPECT_EQ(ids, (std::vector<uint16_t>{13, 16, 46, 57, 27, 19, 45, 69}));
    VRKPacket light = replies[7];
    light.Get16();
    const ObjectStatusMessage own = DecodeObjectStatus(light);
    EXPECT_EQ(own.objectId, LoginScript::kOwnId);
    EXPECT_EQ(own.light, 1) << "the character carries a light";
    EXPECT_EQ(own.gate, 0);
    EXPECT_EQ(light.GetRemaining(), 0u);
    VRKPacket clock = replies[6];
    clock.Get16();
    const uint8_t second = clock.Get8(), minute = clock.Get8(), hour = clock.Get8();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(minute, 58);
    EXPECT_EQ(hour, 18) << "a little before dusk";

    VRKPacket teleport = replies[3];
    teleport.Get16();
    EXPECT_EQ(teleport.GetSigned16(), 3072);
    EXPECT_EQ(teleport.GetSigned16(), 5);
    EXPECT_EQ(teleport.GetSigned16(), 0);
    EXPECT_EQ(teleport.GetRemaining(), 0u);

    VRKPacket chat = replies[4];
    chat.Get16();
    const ChatLineMessage line = DecodeChatLine(chat);
    EXPECT_EQ(line.speakerId, options.guideId);
    EXPECT_EQ(line.name, options.guideName);
    EXPECT_EQ(line.text, options.greeting);
    EXPECT_EQ(line.forceLog, 1);
    EXPECT_EQ(chat.GetRemaining(), 0u);

    VRKPacket equipment = replies[5];
    equipment.Get16();
    const EquipmentMessage items = DecodeEquipment(equipment);
    EXPECT_EQ(equipment.GetRemaining(), 0u);
    EXPECT_EQ(items.records[0].objectId, 5001u);
    EXPECT_EQ(items.records[0].name, "Short Sword");
    for (size_t i = 1; i < items.records.size(); ++i) EXPECT_EQ(items.records[i].objectId, 0u) << i;
}

TEST(LoginScriptWorld, ViewRequestIsAnsweredWithEnterWorldOnlyInTheWorld) {
    LoginScript script;
    VRKPacket view;
    view.Put16(60);
    EXPECT_TRUE(script.Handle(view).empty()) << "not entered yet";
    script.Handle(EnterRequest("Ann"));
    std::vector<VRKPacket> replies = script.Handle(view);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].PeekId(), 46);
}

TEST(LoginScriptWorld, WorldEntryCanBeLeftOut) {
    LoginScriptOptions options;
    options.enterWorld = false;
    LoginScript script(options);
    EXPECT_EQ(script.Handle(EnterRequest("Ann")).size(), 1u);
}

}  // namespace

namespace {

TEST(LoginScriptWorld, StepsAreAnsweredWithTheNewPositionWithinTheMap) {
    LoginScriptOptions options;
    options.teleportX = 3071;
    options.teleportY = 1;
    LoginScript script(options);
    const auto step = [&](uint16_t id) {
        VRKPacket p;
        p.Put16(id);
        return script.Handle(p);
    };
    EXPECT_TRUE(step(213).empty()) << "not in the world yet";
    script.Handle(EnterRequest("Ann"));
    const struct {
        uint16_t id;
        int16_t x, y;  // -1: no answer
    } cases[] = {{217, 3070, 1}, {213, 3071, 1}, {213, -1, -1}, {211, 3071, 0}, {211, -1, -1}, {215, 3071, 1},
                 {4, 3072, 2}, {8, 3070, 0}, {216, 3069, 1}};
    for (const auto& c : cases) {
        std::vector<VRKPacket> replies = step(c.id);
        if (c.x < 0 || c.x >= 3072) {
            EXPECT_TRUE(replies.empty()) << c.id << ": off the map";
            continue;
        }
        ASSERT_EQ(replies.size(), 1u) << c.id;
        VRKPacket r = replies[0];
        EXPECT_EQ(r.Get16(), 9);
        EXPECT_EQ(r.GetSigned16(), c.x) << c.id;
        EXPECT_EQ(r.GetSigned16(), c.y) << c.id;
        EXPECT_EQ(r.GetRemaining(), 0u);
    }
}

}  // namespace

namespace {

// A line the character says comes back as its own speech, which the client logs.
TEST(LoginScriptWorld, SpeechAndColonMessagesAreHeardBack) {
    LoginScript script{LoginScriptOptions{}};
    VRKPacket before;
    before.Put16(27).Put8(0).Put32(1000).Put32(7).Put32(0xDCFF).Put16(2).PutBytes("hi");
    EXPECT_TRUE(script.Handle(before).empty()) << "nothing before the world";
    script.Handle(EnterRequest("Ann"));
    struct Case {
        VRKPacket request;
        std::string heard;
    };
    VRKPacket colon;
    colon.Put16(28).Put16(3).PutBytes("Ann").Put32(0xDCFF).Put16(5).PutBytes("hello");
    VRKPacket cut;
    cut.Put16(27).Put8(0).Put32(1000);
    for (auto& [request, heard] : std::vector<Case>{{before, "hi"}, {colon, ":hello"}, {cut, ""}}) {
        const std::vector<VRKPacket> replies = script.Handle(request);
        if (heard.empty()) {
            EXPECT_TRUE(replies.empty()) << "a request cut short gets no answer";
            continue;
        }
        ASSERT_EQ(replies.size(), 1u);
        VRKPacket reply = replies[0];
        EXPECT_EQ(reply.Get16(), 27);
        const ChatLineMessage line = DecodeChatLine(reply);
        EXPECT_EQ(line.speakerId, LoginScript::kOwnId);
        EXPECT_EQ(line.name, "Ann");
        EXPECT_EQ(line.text, heard);
        EXPECT_EQ(reply.GetRemaining(), 0u);
    }
}

}  // namespace
