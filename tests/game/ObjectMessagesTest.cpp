// The object messages: decoding, the refusals before anything is looked up, and the own id.
#include "game/ObjectMessages.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

namespace {

class RecordingTarget : public ObjectMessageTarget {
public:
    uint32_t own = 1;
    std::vector<std::string> calls;
    ObjectPositionMessage last;

    uint32_t OwnId() const override { return own; }
    void ObjectAtPosition(const ObjectPositionMessage& m) override {
        last = m;
        calls.push_back("at " + std::to_string(m.id));
    }
    void SetObjectType(uint32_t id, uint16_t type, uint8_t remove) override {
        calls.push_back("type " + std::to_string(id) + " " + std::to_string(type) + " " + std::to_string(remove));
    }
    void SetOwnType(uint16_t type) override { calls.push_back("own type " + std::to_string(type)); }
    void RemoveObject(uint32_t id) override { calls.push_back("remove " + std::to_string(id)); }
    void SetAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) override {
        calls.push_back("appearance " + std::to_string(id) + " " + std::to_string(ids[8]) + " " + std::to_string(tag));
    }
    void ShowSmiley(uint32_t id, uint16_t smiley) override {
        calls.push_back("smiley " + std::to_string(id) + " " + std::to_string(smiley));
    }
    void SetAllHostile(bool apply, bool on) override {
        calls.push_back(std::string("hostile ") + (apply ? "set " : "keep ") + (on ? "on" : "off"));
    }
};

class ObjectMessages : public ::testing::Test {
protected:
    void SetUp() override { SetObjectMessageTarget(&target); }
    void TearDown() override { SetObjectMessageTarget(nullptr); }
    // Runs the handler of the packet's id with the read position after the id.
    static void Deliver(VRKPacket p) {
        static std::map<uint16_t, void (*)(VRKPacket&)> handlers;
        if (handlers.empty())
            RegisterObjectMessageHandlers([](uint16_t id, void (*h)(VRKPacket&)) { handlers[id] = h; });
        p.SetPosition(0);
        const uint16_t id = p.Get16();
        handlers.at(id)(p);
    }
    RecordingTarget target;
};

TEST_F(ObjectMessages, PositionMessageRoundTripsAndIsRangeChecked) {
    ObjectPositionMessage m;
    m.x = 3071;
    m.y = 12;
    m.type = 20001;
    m.id = 0xA0B0C0D0;
    m.status = 1;
    m.light = -5;
    m.relationCode = 2;
    m.health = 80;
    m.combatMode = 3;
    m.status3 = 255;
    Deliver(EncodeObjectPosition(m));
    ASSERT_EQ(target.calls, std::vector<std::string>{"at " + std::to_string(0xA0B0C0D0u)});
    EXPECT_EQ(target.last.light, -5);
    EXPECT_EQ(target.last.status3, 255);
    EXPECT_EQ(target.last.relationCode, 2);

    target.calls.clear();
    for (auto change : {+[](ObjectPositionMessage& x) { x.x = 3072; }, +[](ObjectPositionMessage& x) { x.y = 65535; },
                        +[](ObjectPositionMessage& x) { x.id = 0; }, +[](ObjectPositionMessage& x) { x.id = 1; }}) {
        ObjectPositionMessage bad = m;
        change(bad);
        Deliver(EncodeObjectPosition(bad));
    }
    EXPECT_TRUE(target.calls.empty()) << "outside the world, id 0 and the own id are refused";
}

TEST_F(ObjectMessages, ShortMessagesChangeNothing) {
    for (VRKPacket full : {EncodeObjectPosition({}), EncodeObjectType({7, 1, 0}), EncodeObjectRemoved(7),
                           EncodeObjectAppearance({}), EncodeObjectSmiley({7, 1})}) {
        VRKPacket cut;
        for (size_t i = 0; i + 1 < full.Size(); ++i) cut.Put8(full.Data()[i]);
        EXPECT_THROW(Deliver(cut), VRKPacketException);
    }
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ObjectMessages, TypeRemovalAppearanceSmileyAndHostility) {
    Deliver(EncodeObjectType({7, 16, 1}));
    Deliver(EncodeObjectType({1, 10012, 0}));
    Deliver(EncodeObjectRemoved(7));
    Deliver(EncodeObjectRemoved(1));
    ObjectAppearanceMessage a;
    a.id = 9;
    a.ids[8] = 44;
    a.tag = 8;
    Deliver(EncodeObjectAppearance(a));
    Deliver(EncodeObjectSmiley({9, 136}));
    Deliver(EncodeObjectSmiley({9, 137}));
    VRKPacket hostile;
    hostile.Put16(198).Put32(1).Put32(0);
    Deliver(hostile);
    hostile.Clear();
    hostile.Put16(198).Put32(1).Put32(1);
    Deliver(hostile);
    const std::vector<std::string> expected = {"type 7 16 1",          "own type 10012",   "remove 7",
                                               "appearance 9 44 0",    "smiley 9 136",     "hostile keep on",
                                               "hostile set on"};
    EXPECT_EQ(target.calls, expected) << "the own id is not removed; tag 8 and smiley 137 are refused";
}

}  // namespace
