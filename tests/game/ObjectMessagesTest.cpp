// The object messages: decoding, the refusals before anything is looked up, and the own id; the
// character message's own position, taken once until a character switch.
#include "game/ObjectMessages.h"

#include <gtest/gtest.h>

#include <map>

#include "SoundEngine/SoundObject.h"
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
    bool seraph = true;
    bool SeraphAnimation() const override { return seraph; }
    void AddCharacterDecoration(const CharacterMessage& m, uint16_t type, int8_t light) override {
        calls.push_back("decoration " + std::to_string(m.id) + " " + std::to_string(type) + " light " +
                        std::to_string(light) + " at " + std::to_string(m.x) + "," + std::to_string(m.y));
    }
    void AddOwnTransformation(uint16_t type, uint16_t x, uint16_t y) override {
        calls.push_back("own form " + std::to_string(type) + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    SpellEffectMessage effect;
    void AddSpellEffect(const SpellEffectMessage& m) override {
        effect = m;
        calls.push_back("effect " + std::to_string(m.type));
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
                           EncodeObjectAppearance({}), EncodeSpellEffect({30001, 100, 100, 7, 8, 0, 0})}) {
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
    const std::vector<std::string> expected = {"type 7 16 1",       "own type 10012",  "remove 7",
                                               "appearance 9 44 0", "hostile keep on", "hostile set on"};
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

// ---- the spell effect (64) ----

// Message 64 as the server writes it, big-endian after the id: type, x, y, caster, target, effect
// value, linked id.
TEST_F(ObjectMessages, AnEffectArrivesAsMessage64WithEveryField) {
    VRKPacket cast;
    cast.Put16(64).Put16(30001).Put16(1500).Put16(1499).Put32(2000).Put32(4001).Put32(0x01020304).Put32(77);
    Deliver(cast);
    ASSERT_EQ(target.calls, std::vector<std::string>{"effect 30001"});
    EXPECT_EQ(target.effect.x, 1500);
    EXPECT_EQ(target.effect.y, 1499);
    EXPECT_EQ(target.effect.casterId, 2000u);
    EXPECT_EQ(target.effect.targetId, 4001u);
    EXPECT_EQ(target.effect.effectValue, 0x01020304u);
    EXPECT_EQ(target.effect.linkedId, 77u);
    EXPECT_EQ(EncodeSpellEffect(target.effect).Bytes(), cast.Bytes()) << "the encoder writes the same message";
}

TEST_F(ObjectMessages, OnlyEffectTypesInsideTheWorldAreAdded) {
    struct Case {
        uint16_t type, x, y;
        bool added;
    } cases[] = {
        {30000, 5, 5, true},  {30304, 5, 5, true},     {39999, 5, 5, true},      {40001, 5, 5, true},
        {29999, 5, 5, false}, {40000, 5, 5, false},    {10011, 5, 5, false},     {1, 5, 5, false},
        {0, 5, 5, false},     {30001, 3072, 5, false}, {30001, 5, 65535, false},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        Deliver(EncodeSpellEffect({c.type, c.x, c.y, 7, 8, 0, 0}));
        EXPECT_EQ(target.calls.size(), c.added ? 1u : 0u) << c.type << " at " << c.x << "," << c.y;
    }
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

// With the option on, appearance 1, 2 and 3 bring another man or woman in as the matching seraph
// decoration; any other value, type or the option off place the character as it is.
TEST_F(CharacterMessages, AnotherCharacterArrivesAsASeraphWhenTheOptionIsOn) {
    ReleaseSeraphSound();
    struct Case {
        bool option;
        uint16_t type, appearance;
        std::string call;
    } cases[] = {
        {true, 10011, 1, "decoration 77 30126 light 100 at 1500,1499"},
        {true, 10012, 1, "decoration 77 30127 light 100 at 1500,1499"},
        {true, 10011, 2, "decoration 77 30129 light 0 at 1500,1499"},
        {true, 10012, 2, "decoration 77 30130 light 0 at 1500,1499"},
        {true, 10011, 3, "decoration 77 30305 light 0 at 1500,1499"},
        {true, 10012, 3, "decoration 77 30306 light 0 at 1500,1499"},
        {true, 10012, 0, "at 77"},
        {true, 10012, 4, "at 77"},
        {true, 10012, 0xFFFF, "at 77"},
        {true, 11011, 1, "at 77"},
        {true, 20001, 1, "at 77"},
        {false, 10011, 1, "at 77"},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        target.seraph = c.option;
        CharacterMessage m = Character(77, 1500, 1499);
        m.type = c.type;
        m.appearance = c.appearance;
        Deliver(EncodeCharacter(m));
        EXPECT_EQ(target.calls, std::vector<std::string>{c.call})
            << "option " << c.option << ", type " << c.type << ", appearance " << c.appearance;
    }
    EXPECT_FALSE(SeraphSound().IsLoaded()) << "another character's arrival plays its own decoration's sound";
}

// The own character arrives as a seraph with the message that takes its position: its
// transformation form on its cell, and the sound "Seraph", loaded once; later messages and the
// option off bring no form.
TEST_F(CharacterMessages, TheOwnCharacterArrivesAsASeraphWithTheFirstMessageOnly) {
    ReleaseSeraphSound();
    struct Case {
        bool option, clearFlagFirst;
        uint16_t appearance;
        std::vector<std::string> calls;
    } cases[] = {
        {true, false, 1, {"own form 30128 at 100,200"}},
        {true, false, 1, {}},
        {true, true, 2, {"own form 30131 at 100,200"}},
        {true, true, 3, {"own form 30307 at 100,200"}},
        {true, true, 5, {}},
        {false, true, 1, {}},
    };
    for (const Case& c : cases) {
        target.calls.clear();
        target.seraph = c.option;
        if (c.clearFlagFirst) GetGameFlow().ownPositionTaken = false;
        CharacterMessage m = Character(target.own, 100, 200);
        m.appearance = c.appearance;
        Deliver(EncodeCharacter(m));
        EXPECT_EQ(target.calls, c.calls) << "option " << c.option << ", appearance " << c.appearance;
        EXPECT_EQ(Position(), (std::pair<int, int>{100, 200}));
    }
    EXPECT_TRUE(SeraphSound().IsLoaded());
    EXPECT_EQ(SeraphSound().GetRefCount(), 1u) << "loaded by the first arrival, played by the others";
    ReleaseSeraphSound();
    EXPECT_FALSE(SeraphSound().IsLoaded());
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
