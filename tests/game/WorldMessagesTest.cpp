#include "game/WorldMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/Walking.h"
#include "sprites/CV2Sprite.h"

namespace {

VRKPacket Body(std::initializer_list<uint8_t> bytes) {
    VRKPacket p;
    for (uint8_t b : bytes) p.Put8(b);
    return p;
}

class FakeTarget : public WorldMessageTarget {
public:
    uint32_t OwnId() const override { return own; }
    int32_t PlayerX() const override { return px; }
    int32_t PlayerY() const override { return py; }
    uint32_t MaskIndex() const override { return mask; }
    bool GetObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        auto it = objects.find(id);
        if (it == objects.end()) return false;
        dx = it->second.first, dy = it->second.second;
        return true;
    }
    void SetHealthPercent(uint32_t id, uint8_t pct) override { health[id] = pct; }
    uint8_t TurnToward(uint32_t from, uint32_t) override {
        turned.push_back(from);
        return 6;
    }
    void SetOwnFacing(uint8_t f) override { ownFacings.push_back(f); }
    void ResetOwnAttackState() override { ++attackResets; }
    void AddMissile(int32_t id, int32_t sx, int32_t sy, uint8_t facing, uint32_t, uint32_t, int32_t tx,
                    int32_t ty) override {
        missiles.push_back({id, sx, sy, facing, tx, ty});
    }
    void PlayAttackSounds(uint32_t, uint8_t) override { ++sounds; }
    bool CountHit(uint32_t id, bool probe) override {
        hits.push_back({id, probe});
        return probe && secondHit;
    }
    std::vector<std::pair<uint32_t, bool>> hits;
    bool secondHit = false;
    void QueueAttack(uint32_t attacker, uint32_t, uint8_t, uint8_t facing) override {
        queued.push_back({attacker, facing});
    }
    int32_t TakeLocalObjectId() override { return counter--; }
    void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c) override {
        lights.push_back({id, light, kind, a, b, c});
    }
    void SetObjectValue(uint32_t id, uint16_t value) override { values.push_back({id, value}); }
    void SetObjectGuild(uint32_t id, const std::string& text, uint32_t colour) override {
        names.push_back({"guild", id, text, colour, 0, 0});
    }
    void SetObjectName(uint32_t id, const std::string& name, int16_t show, uint32_t colour, uint16_t flags) override {
        names.push_back({"name", id, name, colour, show, flags});
    }
    void SetObjectLevel(uint32_t id, uint16_t level) override { names.push_back({"level", id, "", 0, 0, level}); }
    void SetGameClock(const GameClockMessage& m) override { clocks.push_back(m); }
    std::vector<GameClockMessage> clocks;

    struct NameCall {
        std::string what;
        uint32_t id;
        std::string text;
        uint32_t colour;
        int16_t show;
        uint16_t flags;
        bool operator==(const NameCall&) const = default;
    };
    std::vector<NameCall> names;

    struct Missile {
        int32_t id, sx, sy;
        uint8_t facing;
        int32_t tx, ty;
    };
    uint32_t own = 1000, mask = 3;
    int32_t px = 500, py = 600;
    int attackResets = 0, sounds = 0;
    std::map<uint32_t, std::pair<int16_t, int16_t>> objects;
    std::map<uint32_t, uint8_t> health;
    std::vector<uint32_t> turned;
    std::vector<uint8_t> ownFacings;
    std::vector<Missile> missiles;
    std::vector<std::pair<uint32_t, uint8_t>> queued;
    int32_t counter = -10000;
    std::vector<std::vector<uint32_t>> lights;
    std::vector<std::pair<uint32_t, uint16_t>> values;

    bool Untouched() const {
        return missiles.empty() && queued.empty() && lights.empty() && values.empty() && names.empty() &&
               clocks.empty() && counter == -10000;
    }
};

class WorldMessagesTest : public ::testing::Test {
protected:
    WorldMessagesTest() {
        ResetWalking();
        SetWorldMessageTarget(&target);
    }
    ~WorldMessagesTest() override { SetWorldMessageTarget(nullptr); }
    FakeTarget target;
};

// ---- Decoder byte tables ----

TEST(WorldMessageDecoders, FixedLayouts) {
    VRKPacket p95 = Body({0, 0, 0, 9, 0x01, 0x02, 0x03, 0x04, 1});
    MissileLaunch a = DecodeMissileToCell(p95);
    EXPECT_EQ(a.attackerId, 9u);
    EXPECT_EQ(a.targetId, 0u);
    EXPECT_EQ(a.targetX, 0x0102);
    EXPECT_EQ(a.targetY, 0x0304);
    EXPECT_TRUE(a.stopAtTarget);

    VRKPacket p96 = Body({0, 0, 0, 9, 0, 0, 1, 0, 55});
    MissileLaunch b = DecodeMissileToObject(p96);
    EXPECT_EQ(b.targetId, 256u);
    EXPECT_EQ(b.healthPercent, 55);
    EXPECT_TRUE(b.stopAtTarget);

    VRKPacket p69 = Body({0, 0, 0, 4, 0xFF, 0xFE, 0, 1, 0, 0, 0, 42, 9, 7, 3, 10, 11, 12});
    ObjectStatusMessage s = DecodeObjectStatus(p69);
    EXPECT_EQ(s.mask, 4u);
    EXPECT_EQ(s.gate, -2);
    EXPECT_EQ(s.objectId, 42u);
    EXPECT_EQ(s.light, 7);
    EXPECT_EQ(s.kind, 3);
    EXPECT_EQ(s.c, 12);

    VRKPacket p159 = Body({0x12, 0x34, 0, 0, 0, 5});
    ObjectValueMessage v = DecodeObjectValue(p159);
    EXPECT_EQ(v.value, 0x1234);
    EXPECT_EQ(v.objectId, 5u);

    // The clock: the week before the day of the week, the year last and 16 bits wide.
    VRKPacket p45 = Body({10, 20, 13, 2, 5, 7, 0x04, 0xB3});
    EXPECT_EQ(
        DecodeGameClock(p45),
        (GameClockMessage{.second = 10, .minute = 20, .hour = 13, .week = 2, .day = 5, .month = 7, .year = 1203}));
}

TEST_F(WorldMessagesTest, EveryShortMessageThrowsAndChangesNothing) {
    struct Case {
        const char* what;
        VRKPacket full;
        void (*handler)(VRKPacket&);
    };
    std::vector<Case> cases = {
        {"95", Body({0, 0, 0, 9, 0, 2, 0, 3, 1}), &HandleMissileToCell},
        {"96", Body({0, 0, 0, 9, 0, 0, 0, 8, 50}), &HandleMissileToObject},
        {"69", Body({0, 0, 0, 4, 0, 1, 0, 1, 0, 0, 0, 42, 9, 7, 3, 10, 11, 12}), &HandleMessage69},
        {"159", Body({0x12, 0x34, 0, 0, 0, 5}), &HandleMessage159},
        {"152", Body({0, 0, 0, 9, 0, 2, 'A', 'b', 0, 1, 2, 3, 0, 4, 0, 1, 'G', 0, 0, 0, 7}), &HandleObjectName},
        {"45", Body({10, 20, 13, 2, 5, 7, 0x04, 0xB3}), &HandleGameClock},
    };
    target.objects[9] = {1, 1};
    for (const Case& c : cases) {
        const auto& bytes = c.full.Bytes();
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            FakeTarget fresh;
            SetWorldMessageTarget(&fresh);
            fresh.objects[9] = {1, 1};
            VRKPacket p(bytes.data(), cut);
            EXPECT_THROW(c.handler(p), VRKPacketException) << c.what << " cut at " << cut;
            EXPECT_TRUE(fresh.Untouched()) << c.what << " cut at " << cut;
        }
        SetWorldMessageTarget(&target);
        VRKPacket whole(bytes.data(), bytes.size());
        EXPECT_NO_THROW(c.handler(whole)) << c.what;
    }
}

// ---- Missiles ----

TEST(MissileGeometry, FacingTables) {
    struct Case {
        int dx, dy, missile;
    } cases[] = {{-3, 0, 4},  {3, 0, 6}, {0, 2, 2},  {0, -2, 8}, {-1, 1, 1},
                 {-1, -1, 7}, {1, 1, 3}, {1, -1, 9}, {0, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(MissileFacing(c.dx, c.dy), c.missile) << c.dx << "," << c.dy;
    // Own attack facing: a = (dx + 11) * 3, b = dy * 2 + 32 around 30.
    EXPECT_EQ(OwnAttackFacing(5, 0), 6);
    EXPECT_EQ(OwnAttackFacing(-5, 0), 4);
    EXPECT_EQ(OwnAttackFacing(-1, 5), 2);
    EXPECT_EQ(OwnAttackFacing(-1, -5), 8);
    EXPECT_EQ(OwnAttackFacing(3, 3), 3);
    EXPECT_EQ(OwnAttackFacing(-2, -2), 7);
}

TEST(MissileGeometry, FlightExtension) {
    uint16_t x = 95, y = 100;  // same row, left of the source
    ExtendMissileFlight(100, 100, 500, 600, x, y);
    EXPECT_EQ(x, 486);
    EXPECT_EQ(y, 100);
    x = 100, y = 110;  // same column, below
    ExtendMissileFlight(100, 100, 500, 600, x, y);
    EXPECT_EQ(y, 618);
    x = 102, y = 101;  // shallow: x moves 20 further, y follows the slope
    ExtendMissileFlight(100, 100, 0, 0, x, y);
    EXPECT_EQ(x, 122);
    EXPECT_EQ(y, 111);
    x = 101, y = 97;  // steep: y moves 20 further (up), x follows
    ExtendMissileFlight(100, 100, 0, 0, x, y);
    EXPECT_EQ(y, 77);
    EXPECT_EQ(x, 107);
}

TEST_F(WorldMessagesTest, MissileFromAnotherObjectToTheOwnCharacter) {
    target.objects[9] = {-3, 0};
    MissileLaunch m{9, 1000, 0, 0, true, 40};
    GetTargetFollowState().follow = 1;
    LaunchMissile(m);
    ASSERT_EQ(target.missiles.size(), 1u);
    const auto& mi = target.missiles[0];
    EXPECT_EQ(mi.id, -10000);
    EXPECT_EQ(mi.sx, 497);
    EXPECT_EQ(mi.tx, 500);
    EXPECT_EQ(mi.ty, 600);
    EXPECT_EQ(mi.facing, 6);
    EXPECT_EQ(target.turned, (std::vector<uint32_t>{9}));
    ASSERT_EQ(target.queued.size(), 1u);
    EXPECT_EQ(target.counter, -10001);
    EXPECT_EQ(GetTargetFollowState().follow.load(), 0);
}

TEST_F(WorldMessagesTest, OwnMissileTurnsAndPlaysSounds) {
    target.objects[8] = {4, 0};
    MissileLaunch m{1000, 8, 0, 0, true, 70};
    LaunchMissile(m);
    EXPECT_EQ(target.health[8], 70);
    EXPECT_EQ(target.sounds, 1);
    EXPECT_EQ(target.attackResets, 1);
    EXPECT_EQ(target.ownFacings, (std::vector<uint8_t>{6, 6}));
    EXPECT_TRUE(target.queued.empty());
}

// Only the own attack's confirmed hits count, on their target: probed first, and counted to the
// end (the target taken away) when the probe says it is the second hit in a row.
TEST_F(WorldMessagesTest, OwnHitsAreCountedOnTheirTarget) {
    using Hits = std::vector<std::pair<uint32_t, bool>>;
    target.objects[8] = {4, 0};
    target.objects[9] = {-2, 1};
    LaunchMissile(MissileLaunch{1000, 8, 0, 0, true, 70});
    EXPECT_EQ(target.hits, (Hits{{8, true}}));
    target.secondHit = true;
    LaunchMissile(MissileLaunch{1000, 8, 0, 0, true, 40});
    EXPECT_EQ(target.hits, (Hits{{8, true}, {8, true}, {8, false}}));

    target.hits.clear();
    LaunchMissile(MissileLaunch{9, 8, 0, 0, true, 40});        // another's attack
    LaunchMissile(MissileLaunch{1000, 0, 510, 600, true, 0});  // the own shot at a cell
    LaunchMissile(MissileLaunch{9, 1000, 0, 0, true, 40});     // a hit on the own character
    EXPECT_TRUE(target.hits.empty());
}

TEST_F(WorldMessagesTest, MissileEdgeCases) {
    // Attacker not in view: nothing shown, counter untouched.
    MissileLaunch unseen{77, 0, 10, 10, true, 0};
    LaunchMissile(unseen);
    EXPECT_TRUE(target.Untouched());
    // A target cell with x 0: not shown, but the attack is queued and the counter moves.
    target.objects[9] = {0, 0};
    target.px = 0;
    MissileLaunch zero{9, 0, 0, 5, true, 0};
    LaunchMissile(zero);
    EXPECT_TRUE(target.missiles.empty());
    EXPECT_EQ(target.queued.size(), 1u);
    EXPECT_EQ(target.counter, -10001);
}

// ---- Status and value ----

TEST_F(WorldMessagesTest, StatusGateAndMask) {
    struct Case {
        uint32_t mask;
        int16_t gate;
        uint8_t kind;
    } cases[] = {{0, 0, 3}, {0, 1, 0}, {1u << 3, 1, 3}, {1u << 2, 5, 0}, {0, -4, 3}};
    for (const Case& c : cases) {
        target.lights.clear();
        VRKPacket p;
        p.Put32(c.mask)
            .Put16(static_cast<uint16_t>(c.gate))
            .Put16(0)
            .Put32(42)
            .Put8(0)
            .Put8(7)
            .Put8(3)
            .Put8(1)
            .Put8(2)
            .Put8(3);
        HandleMessage69(p);
        ASSERT_EQ(target.lights.size(), 1u);
        EXPECT_EQ(target.lights[0], (std::vector<uint32_t>{42, 7, c.kind, 1, 2, 3})) << c.mask << "/" << c.gate;
    }
    VRKPacket v = Body({0x01, 0x02, 0, 0, 0, 42});
    HandleMessage159(v);
    EXPECT_EQ(target.values, (std::vector<std::pair<uint32_t, uint16_t>>{{42, 0x0102}}));
}

// ---- Names ----

VRKPacket NamePacket(uint32_t id, const std::string& name, uint32_t colour, uint16_t flags, const std::string& guild,
                     uint32_t guildColour) {
    VRKPacket p;
    p.Put32(id).Put16(static_cast<uint32_t>(name.size())).PutBytes(name);
    p.Put32(colour).Put16(flags).Put16(static_cast<uint32_t>(guild.size())).PutBytes(guild).Put32(guildColour);
    return p;
}

TEST_F(WorldMessagesTest, NameMessageSetsTheGuildInBracketsThenTheName) {
    VRKPacket p = NamePacket(77, "Ann", 0x00FF00, 0x0102, "Wardens", 0x123456);
    HandleObjectName(p);
    using N = FakeTarget::NameCall;
    EXPECT_EQ(target.names,
              (std::vector<N>{{"guild", 77, "[Wardens]", 0x123456, 0, 0}, {"name", 77, "Ann", 0x00FF00, 1, 0x0102}}));
    // An empty guild text leaves the guild line alone.
    target.names.clear();
    VRKPacket q = NamePacket(78, "Bob", 1, 0, "", 2);
    HandleObjectName(q);
    EXPECT_EQ(target.names, (std::vector<N>{{"name", 78, "Bob", 1, 1, 0}}));
}

// A level after the guild colour is the object's level; a message without one leaves it alone
// (above: no level call).
TEST_F(WorldMessagesTest, NameMessageMayCarryTheLevel) {
    using N = FakeTarget::NameCall;
    for (uint16_t level : {0, 12, 65535}) {
        target.names.clear();
        VRKPacket p = NamePacket(79, "Cy", 3, 0, "", 4);
        p.Put16(level);
        HandleObjectName(p);
        EXPECT_EQ(target.names, (std::vector<N>{{"name", 79, "Cy", 3, 1, 0}, {"level", 79, "", 0, 0, level}}));
    }
}

TEST_F(WorldMessagesTest, OverlongNamesAreCut) {
    const std::string longName(4000, 'n');
    VRKPacket p = NamePacket(5, longName, 0, 0, std::string(300, 'g'), 0);
    HandleObjectName(p);
    ASSERT_EQ(target.names.size(), 2u);
    EXPECT_EQ(target.names[0].text, "[" + std::string(worldmsg::kMaxNameBytes, 'g') + "]");
    EXPECT_EQ(target.names[1].text, std::string(worldmsg::kMaxNameBytes, 'n'));
}

TEST(WorldMessageRegistration, RegistersEveryId) {
    static std::map<uint16_t, void (*)(VRKPacket&)> seen;
    seen.clear();
    RegisterWorldMessageHandlers([](uint16_t id, void (*h)(VRKPacket&)) { seen[id] = h; });
    EXPECT_EQ(seen.size(), 6u);
    for (uint16_t id : {95, 96, 69, 159, 152, 45}) EXPECT_NE(seen[id], nullptr) << id;
}

}  // namespace
