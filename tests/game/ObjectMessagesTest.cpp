// The object messages: decoding, the refusals before anything is looked up, and the own id; the
// character message's own position, taken once until a character switch.
#include "game/ObjectMessages.h"

#include <gtest/gtest.h>

#include <map>

#include "game/GameFlow.h"
#include "game/Placement.h"

#include <string>
#include <vector>

namespace {

class ObjectRecordingTarget : public ObjectMessageTarget {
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
    void SetAllHostile(bool apply, bool on) override {
        calls.push_back(std::string("hostile ") + (apply ? "set " : "keep ") + (on ? "on" : "off"));
    }
};

uint16_t IdOf(VRKPacket p) {
    p.SetPosition(0);
    return p.Get16();
}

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
    ObjectRecordingTarget target;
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
                           EncodeObjectAppearance({})}) {
        VRKPacket cut;
        for (size_t i = 0; i + 1 < full.Size(); ++i) cut.Put8(full.Data()[i]);
        EXPECT_THROW(Deliver(cut), VRKPacketException);
    }
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ObjectMessages, TypeRemovalAppearanceAndHostility) {
    Deliver(EncodeObjectType({7, 16, 1}));
    Deliver(EncodeObjectType({1, 10012, 0}));
    Deliver(EncodeObjectRemoved(7));
    Deliver(EncodeObjectRemoved(1));
    ObjectAppearanceMessage a;
    a.id = 9;
    a.ids[8] = 44;
    a.tag = 8;
    Deliver(EncodeObjectAppearance(a));
    VRKPacket hostile;
    hostile.Put16(198).Put32(1).Put32(0);
    Deliver(hostile);
    hostile.Clear();
    hostile.Put16(198).Put32(1).Put32(1);
    Deliver(hostile);
    const std::vector<std::string> expected = {"type 7 16 1", "own type 10012", "remove 7", "appearance 9 44 0",
                                               "hostile keep on", "hostile set on"};
    EXPECT_EQ(target.calls, expected) << "the own id is not removed; tag 8 is refused";
}

// Message 68, as the server writes it: the object id, then the nine worn places in the order
// body, feet, hands, head, legs, weapon, second hand, cape, hair, then the tag.
TEST_F(ObjectMessages, WornAppearanceArrivesAsMessage68) {
    VRKPacket worn;
    worn.Put16(68).Put32(4001);
    for (uint16_t v : {285, 0, 0, 184, 284, 1, 0, 287, 7}) worn.Put16(v);
    worn.Put16(3);
    Deliver(worn);
    EXPECT_EQ(target.calls, std::vector<std::string>{"appearance 4001 7 3"});

    VRKPacket own;
    own.Put16(68).Put32(1);
    for (int i = 0; i < 10; ++i) own.Put16(0);
    Deliver(own);
    EXPECT_EQ(target.calls.back(), "appearance 1 0 0") << "the own character is dressed too";

    EXPECT_EQ(IdOf(EncodeObjectAppearance({})), 68u) << "the encoder writes the same message";
}

// ---- the character message (98) ----

// A world in which the own character stands; it notes the jumps of the view.
class InGameWorld : public PlacementWorld {
public:
    bool InGame() const override { return true; }
    void JumpOwn(int32_t x, int32_t y) override { jumps.push_back({x, y}); }
    std::vector<std::pair<int32_t, int32_t>> jumps;
};

class CharacterMessages : public ObjectMessages {
protected:
    void SetUp() override {
        ObjectMessages::SetUp();
        GetGameFlow().ownPositionTaken = false;
        GetPlayer().x = 10;
        GetPlayer().y = 20;
    }
    void TearDown() override {
        SetPlacementWorld(nullptr);
        GetGameFlow().ownPositionTaken = false;
        ObjectMessages::TearDown();
    }
    static CharacterMessage Character(uint32_t id, uint16_t x, uint16_t y) {
        CharacterMessage m;
        m.id = id;
        m.x = x;
        m.y = y;
        m.type = 10012;
        m.light = -3;
        m.health = 75;
        m.appearance = 4;
        return m;
    }
    static std::pair<int, int> Position() { return {GetPlayer().x.load(), GetPlayer().y.load()}; }
};

TEST_F(CharacterMessages, TheOwnPositionIsTakenFromTheFirstOneOnlyUntilTheFlagIsCleared) {
    struct Step {
        const char* what;
        bool clearFlagFirst;
        uint16_t x, y;
        std::pair<int, int> position;
        bool flag;
    } steps[] = {
        {"outside the map: refused before the flag", false, 3072, 5, {10, 20}, false},
        {"the first one is taken", false, 100, 200, {100, 200}, true},
        {"a later one is not", false, 300, 400, {100, 200}, true},
        {"after a switch cleared the flag, taken again", true, 300, 400, {300, 400}, true},
        {"and again only once", false, 7, 8, {300, 400}, true},
    };
    for (const Step& s : steps) {
        if (s.clearFlagFirst) GetGameFlow().ownPositionTaken = false;
        Deliver(EncodeCharacter(Character(target.own, s.x, s.y)));
        EXPECT_EQ(Position(), s.position) << s.what;
        EXPECT_EQ(GetGameFlow().ownPositionTaken.load(), s.flag) << s.what;
    }
    EXPECT_TRUE(target.calls.empty()) << "the own character is no object of the list";
}

TEST_F(CharacterMessages, InTheWorldTheTakenPositionMovesTheView) {
    InGameWorld world;
    SetPlacementWorld(&world);
    Deliver(EncodeCharacter(Character(target.own, 500, 600)));
    EXPECT_EQ(Position(), (std::pair<int, int>{500, 600}));
    EXPECT_EQ(world.jumps, (std::vector<std::pair<int32_t, int32_t>>{{500, 600}}));
    Deliver(EncodeCharacter(Character(target.own, 900, 900)));
    EXPECT_EQ(world.jumps.size(), 1u);
}

TEST_F(CharacterMessages, AnotherCharacterIsPlacedAsACharacterWithoutTouchingTheOwnFlag) {
    Deliver(EncodeCharacter(Character(77, 1500, 1499)));
    ASSERT_EQ(target.calls, std::vector<std::string>{"at 77"});
    EXPECT_EQ(target.last.status, objmsg::kCharacterStatus);
    EXPECT_EQ(target.last.type, 10012);
    EXPECT_EQ(target.last.x, 1500);
    EXPECT_EQ(target.last.y, 1499);
    EXPECT_EQ(target.last.light, -3);
    EXPECT_EQ(target.last.health, 75);
    EXPECT_FALSE(GetGameFlow().ownPositionTaken.load());
    EXPECT_EQ(Position(), (std::pair<int, int>{10, 20}));

    target.calls.clear();
    for (CharacterMessage bad : {Character(0, 5, 5), Character(77, 5, 3072)}) Deliver(EncodeCharacter(bad));
    EXPECT_TRUE(target.calls.empty()) << "id 0 and places outside the world are refused";
}

TEST_F(CharacterMessages, ACutMessageChangesNothing) {
    for (uint32_t id : {target.own, 77u}) {
        const VRKPacket full = EncodeCharacter(Character(id, 100, 100));
        VRKPacket cut;
        for (size_t i = 0; i + 1 < full.Size(); ++i) cut.Put8(full.Data()[i]);
        EXPECT_THROW(Deliver(cut), VRKPacketException);
    }
    EXPECT_TRUE(target.calls.empty());
    EXPECT_FALSE(GetGameFlow().ownPositionTaken.load());
    EXPECT_EQ(Position(), (std::pair<int, int>{10, 20}));
}

}  // namespace
