#include "game/WorldMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "game/Walking.h"
#include "sprites/CV2Sprite.h"

namespace {

VRKPacket Body(std::initializer_list<uint8_t> bytes) {
    VRKPacket p;
    for (uint8_t b : bytes) p.Put8(b);
    return p;
}

VRKPacket ChatPacket(uint32_t speaker, const std::string& name, const std::string& text, int8_t speechOnly = 0,
                     int optionalBytes = 0, uint8_t forceLog = 0, uint8_t monster = 0, uint8_t facing = 6) {
    VRKPacket p;
    p.Put8(facing).Put8(static_cast<uint8_t>(speechOnly)).Put32(speaker).Put32(0x123456).Put32(7);
    p.Put16(static_cast<uint32_t>(name.size())).PutBytes(name);
    p.Put16(static_cast<uint32_t>(text.size())).PutBytes(text);
    if (optionalBytes >= 1) p.Put8(forceLog);
    if (optionalBytes >= 2) p.Put8(monster);
    return p;
}

struct Log {
    std::string sender, text;
    uint32_t colour;
    MixedText pieces;
};

class FakeTarget : public WorldMessageTarget {
public:
    uint32_t OwnId() const override { return own; }
    int32_t PlayerX() const override { return px; }
    int32_t PlayerY() const override { return py; }
    uint32_t MaskIndex() const override { return mask; }
    bool ShowMonsterMessages() const override { return showMonsters; }
    bool LogUser() const override { return logUser; }
    bool LogNpc() const override { return logNpc; }
    bool LogNpcPersonal() const override { return logNpcPersonal; }
    std::string LocalizedText(int id) const override { return "<" + std::to_string(id) + ">"; }
    uint32_t FindIdOfType(uint16_t type) override { return type == 20028 ? facingSpeaker : 0; }
    bool IsMonster(uint32_t id) override { return monsters.count(id) != 0; }
    bool IsIgnored(const std::string& name) override { return ignored.count(name) != 0; }
    uint32_t TalkTarget() const override { return talk; }
    uint32_t MouseTarget() const override { return mouse; }
    void OwnSays(const std::string& text, uint32_t colour, uint8_t facing) override {
        said.push_back({own, text, colour, facing});
    }
    void ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing, std::string& repl,
                    uint8_t) override {
        said.push_back({id, text, colour, facing});
        repl = replacement;
    }
    void AddChatLog(const std::string& s, const MixedText& t, uint32_t c, bool) override {
        logs.push_back({s, JoinPieces(t), c, t});
    }
    void SetReplyTarget(const std::string& name) override { replyTargets.push_back(name); }
    std::vector<std::string> replyTargets;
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

    struct Said {
        uint32_t id;
        std::string text;
        uint32_t colour;
        uint8_t facing;
    };
    struct Missile {
        int32_t id, sx, sy;
        uint8_t facing;
        int32_t tx, ty;
    };
    uint32_t own = 1000, mask = 3, facingSpeaker = 0, talk = 0, mouse = 0;
    int32_t px = 500, py = 600;
    bool showMonsters = true, logUser = true, logNpc = true, logNpcPersonal = true;
    std::set<uint32_t> monsters;
    std::set<std::string> ignored;
    std::string replacement;
    std::vector<Said> said;
    std::vector<Log> logs;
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
        return said.empty() && logs.empty() && missiles.empty() && queued.empty() && lights.empty() && values.empty() &&
               names.empty() && counter == -10000;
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

TEST(WorldMessageDecoders, ChatLineFieldsAndOptionalFlags) {
    VRKPacket p = ChatPacket(0x0A0B0C0D, "Ann", "hi", -1, 2, 1, 1, 4);
    ChatLineMessage m = DecodeChatLine(p);
    EXPECT_EQ(m.facing, 4);
    EXPECT_EQ(m.speechOnly, -1);
    EXPECT_EQ(m.speakerId, 0x0A0B0C0Du);
    EXPECT_EQ(m.colour, 0x123456u);
    EXPECT_EQ(m.value, 7);
    EXPECT_EQ(m.name, "Ann");
    EXPECT_EQ(m.text, "hi");
    EXPECT_EQ(m.forceLog, 1);
    EXPECT_EQ(m.monsterSpeech, 1);
    for (int optional : {0, 1}) {
        VRKPacket q = ChatPacket(1, "A", "b", 0, optional, 1, 1);
        ChatLineMessage n = DecodeChatLine(q);
        EXPECT_EQ(n.forceLog, optional >= 1 ? 1 : 0);
        EXPECT_EQ(n.monsterSpeech, 0);
    }
}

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
}

TEST_F(WorldMessagesTest, EveryShortMessageThrowsAndChangesNothing) {
    struct Case {
        const char* what;
        VRKPacket full;
        void (*handler)(VRKPacket&);
    };
    std::vector<Case> cases = {
        {"27", ChatPacket(5, "Bob", "hello"), &HandleChatLine},
        {"95", Body({0, 0, 0, 9, 0, 2, 0, 3, 1}), &HandleMissileToCell},
        {"96", Body({0, 0, 0, 9, 0, 0, 0, 8, 50}), &HandleMissileToObject},
        {"69", Body({0, 0, 0, 4, 0, 1, 0, 1, 0, 0, 0, 42, 9, 7, 3, 10, 11, 12}), &HandleMessage69},
        {"159", Body({0x12, 0x34, 0, 0, 0, 5}), &HandleMessage159},
        {"152", Body({0, 0, 0, 9, 0, 2, 'A', 'b', 0, 1, 2, 3, 0, 4, 0, 1, 'G', 0, 0, 0, 7}), &HandleObjectName},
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

// ---- Chat line ----

TEST_F(WorldMessagesTest, OwnLineIsNeverIgnoredAndLogsWithItsPrefix) {
    target.ignored.insert("Me");
    VRKPacket p = ChatPacket(1000, "Me", "hello", 1);
    HandleChatLine(p);
    ASSERT_EQ(target.said.size(), 1u);
    EXPECT_EQ(target.said[0].colour, 0x00DCFFu);
    ASSERT_EQ(target.logs.size(), 1u);
    EXPECT_EQ(target.logs[0].sender, "");
    EXPECT_EQ(target.logs[0].text, "<529>hello");
    EXPECT_EQ(target.logs[0].colour, 0x00E38Du);
}

TEST_F(WorldMessagesTest, IgnoredEmptyAndMonsterLinesAreDropped) {
    target.ignored.insert("Troll");
    VRKPacket a = ChatPacket(5, "Troll", "hi");
    HandleChatLine(a);
    VRKPacket b = ChatPacket(5, "Bob", "");
    HandleChatLine(b);
    target.showMonsters = false;
    target.monsters.insert(6);
    VRKPacket c = ChatPacket(6, "Wolf", "grr");
    HandleChatLine(c);
    VRKPacket d = ChatPacket(7, "Imp", "hee", 0, 2, 0, 1);
    HandleChatLine(d);
    EXPECT_TRUE(target.said.empty());
    EXPECT_TRUE(target.logs.empty());
}

TEST_F(WorldMessagesTest, LogDecisionTable) {
    struct Case {
        int8_t speechOnly;
        uint8_t forceLog;
        bool talkTarget, mouseTarget, logNpc, logNpcPersonal, logged;
    } cases[] = {
        {0, 0, false, false, true, true, true},   // plain speech always logs
        {1, 0, false, false, true, true, false},  // speech only
        {1, 1, false, false, true, true, true},   // forced
        {1, 0, true, false, true, true, true},    // the NPC being talked to
        {1, 0, true, false, false, true, false},  // LOG/NPC off, not under the pointer
        {1, 0, true, true, false, true, true},    // LOG/NPC off, under the pointer
        {1, 0, true, true, true, false, false},   // LOG/NPC_PERSONAL off, under the pointer
    };
    for (const Case& c : cases) {
        FakeTarget t;
        SetWorldMessageTarget(&t);
        t.talk = c.talkTarget ? 5 : 0;
        t.mouse = c.mouseTarget ? 5 : 0;
        t.logNpc = c.logNpc;
        t.logNpcPersonal = c.logNpcPersonal;
        VRKPacket p = ChatPacket(5, "Bob", "hi", c.speechOnly, 1, c.forceLog);
        HandleChatLine(p);
        EXPECT_EQ(t.said.size(), 1u);
        EXPECT_EQ(t.logs.size(), c.logged ? 1u : 0u);
    }
    SetWorldMessageTarget(&target);
}

TEST_F(WorldMessagesTest, LogLineFormatReplacementAndLiteralTags) {
    target.replacement = "translated";
    VRKPacket p = ChatPacket(5, "Bob", "hi");
    HandleChatLine(p);
    ASSERT_EQ(target.logs.size(), 1u);
    EXPECT_EQ(target.logs[0].sender, "Bob");
    EXPECT_EQ(target.logs[0].text, "{Bob}\":\" translated");
    EXPECT_EQ(target.logs[0].colour, 0xC0C000u);

    target.replacement.clear();
}

// Names and speech are player text: they reach the log as typed, as literal pieces between the
// line's own tagged braces and quotes, and the speaker as typed.
TEST_F(WorldMessagesTest, NamesAndSpeechGoOnAsTypedInLiteralPieces) {
    const std::pair<std::string, std::string> cases[] = {
        {"[:red:]Bob", "x[:#00ff00:]y[/]z"},
        {"Bo\"b", "say \"hi\" {there}"},
        {"{Ann}", "[/] closes nothing [: opens nothing"},
    };
    for (const auto& [name, text] : cases) {
        VRKPacket p = ChatPacket(5, name, text);
        HandleChatLine(p);
        EXPECT_EQ(target.said.back().text, text);
        const MixedText expected = {{"{", false}, {name, true}, {"}\":\" ", false}, {text, true}};
        EXPECT_EQ(target.logs.back().pieces, expected) << name;
        EXPECT_EQ(target.logs.back().sender, name);
    }
    VRKPacket own = ChatPacket(1000, "Me", "[:red:]mine");
    HandleChatLine(own);
    EXPECT_EQ(target.said.back().text, "[:red:]mine");
    const MixedText ownLine = {{"<529>", false}, {"[:red:]mine", true}};
    EXPECT_EQ(target.logs.back().pieces, ownLine);
}

TEST_F(WorldMessagesTest, FirstObjectOfTheFacingTypeSpeaksFacingDown) {
    target.facingSpeaker = 5;
    VRKPacket p = ChatPacket(5, "Bob", "hi", 0, 0, 0, 0, 8);
    HandleChatLine(p);
    EXPECT_EQ(target.said[0].facing, 2);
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

// Private messages: the sender (when there is one) becomes the reply target and the line is
// logged in the message's colour; an ignored sender is dropped whole; a long name is cut.
TEST(PrivateMessages, SetTheReplyTargetAndLogTheLine) {
    struct Case {
        const char* what;
        std::string sender, text;
        std::vector<std::string> targets;
        std::vector<std::string> lines;
    } cases[] = {
        {"a page", "Mira", "hi [:red]", {"Mira"}, {"{Mira}\":\" hi [:red]"}},
        {"no sender: logged, no target", "", "server says", {}, {"server says"}},
        {"no text: target only", "Brom", "", {"Brom"}, {}},
        {"ignored", "Pest", "buy gold", {}, {}},
        {"a long name is cut",
         std::string(300, 'n'),
         "x",
         {std::string(worldmsg::kMaxNameBytes, 'n')},
         {"{" + std::string(worldmsg::kMaxNameBytes, 'n') + "}\":\" x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTarget target;
        target.ignored.insert("Pest");
        SetWorldMessageTarget(&target);
        VRKPacket p;
        p.Put16(uint16_t(c.sender.size())).PutBytes(c.sender).Put32(0xAB80FF).Put16(uint16_t(c.text.size()));
        p.PutBytes(c.text);
        HandlePrivateMessage(p);
        SetWorldMessageTarget(nullptr);
        EXPECT_EQ(target.replyTargets, c.targets);
        std::vector<std::string> lines;
        for (const Log& l : target.logs) {
            lines.push_back(l.text);
            EXPECT_EQ(l.colour, 0xAB80FFu);
        }
        EXPECT_EQ(lines, c.lines);
    }
    FakeTarget target;
    SetWorldMessageTarget(&target);
    VRKPacket cut;
    cut.Put16(4).PutBytes("Mira").Put32(1).Put16(5).PutBytes("hi");
    EXPECT_THROW(HandlePrivateMessage(cut), VRKPacketException);
    SetWorldMessageTarget(nullptr);
    EXPECT_TRUE(target.replyTargets.empty()) << "a message cut short changes nothing";
}

TEST(WorldMessageRegistration, RegistersEveryId) {
    static std::map<uint16_t, void (*)(VRKPacket&)> seen;
    seen.clear();
    RegisterWorldMessageHandlers([](uint16_t id, void (*h)(VRKPacket&)) { seen[id] = h; });
    EXPECT_EQ(seen.size(), 7u);
    for (uint16_t id : {27, 29, 95, 96, 69, 159, 152}) EXPECT_NE(seen[id], nullptr) << id;
}

}  // namespace
