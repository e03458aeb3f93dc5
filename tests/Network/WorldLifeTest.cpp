// The test server's life around an entered character: who enters, walks, opens and leaves.
#include "tools/testserver/WorldLife.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct Seen {
    std::multiset<uint16_t> ids;
    std::map<uint32_t, std::pair<uint16_t, uint16_t>> positions;  // object id -> x, y (10004)
    std::map<uint32_t, uint16_t> types;                           // object id -> type (10004, 10002)
    std::set<uint32_t> removed;
};

Seen Read(const std::vector<VRKPacket>& beat) {
    Seen s;
    for (VRKPacket p : beat) {
        p.SetPosition(0);
        const uint16_t id = p.Get16();
        s.ids.insert(id);
        if (id == 10004) {
            const uint16_t x = p.Get16(), y = p.Get16(), type = p.Get16();
            const uint32_t object = p.Get32();
            s.positions[object] = {x, y};
            s.types[object] = type;
            EXPECT_EQ(p.GetRemaining(), 6u);
        } else if (id == 10002) {
            const uint32_t object = p.Get32();
            s.types[object] = p.Get16();
        } else if (id == 10003) {
            s.removed.insert(p.Get32());
        }
    }
    return s;
}

TEST(WorldLife, EveryoneEntersThenMonstersWanderNearTheirHomes) {
    const WorldLifeOptions o;
    const Seen first = Read(WorldLifeBeat(o, 0));
    EXPECT_EQ(first.ids.count(10004), 7u) << "guide, sword, door, potion and three monsters";
    EXPECT_EQ(first.types.at(worldlife::kPotionId), worldlife::kPotionType);
    EXPECT_EQ(first.types.at(worldlife::kDoorId), worldlife::kClosedDoor);
    EXPECT_EQ(first.types.at(worldlife::kSwordId), worldlife::kSwordType);
    EXPECT_EQ(first.types.at(o.guideId), worldlife::kGuideType);
    for (uint32_t beat = 1; beat < 64; ++beat) {
        const Seen s = Read(WorldLifeBeat(o, beat));
        for (const auto& [id, xy] : s.positions) {
            ASSERT_GE(id, worldlife::kFirstMonsterId);
            EXPECT_LE(std::abs(xy.first - o.centreX), 8) << beat;
            EXPECT_LE(std::abs(xy.second - o.centreY), 8) << beat;
            EXPECT_FALSE(xy.first == o.centreX && xy.second == o.centreY) << "never on the character";
        }
    }
}

TEST(WorldLife, DoorOpensAndClosesAndAMonsterLeavesForAWhile) {
    const WorldLifeOptions o;
    EXPECT_EQ(Read(WorldLifeBeat(o, 4)).types.at(worldlife::kDoorId), worldlife::kOpenDoor);
    EXPECT_EQ(Read(WorldLifeBeat(o, 12)).types.at(worldlife::kDoorId), worldlife::kClosedDoor);
    const uint32_t third = worldlife::kFirstMonsterId + 2;
    EXPECT_EQ(Read(WorldLifeBeat(o, 8)).removed.count(third), 1u);
    EXPECT_EQ(Read(WorldLifeBeat(o, 9)).positions.count(third), 0u) << "away";
    EXPECT_EQ(Read(WorldLifeBeat(o, 12)).positions.count(third), 1u) << "back";
    const Seen smiles = Read(WorldLifeBeat(o, 5));
    EXPECT_EQ(smiles.ids.count(159), 1u);
    EXPECT_EQ(smiles.ids.count(69), 1u);
}

}  // namespace

namespace {

TEST(WorldLife, TheCharacterRisesALevelEveryHalfMinute) {
    LifeCycle life;
    life.SetFirstDeathBeat(0);
    std::vector<std::pair<uint32_t, uint16_t>> levels;  // beat, a level not carried before
    uint16_t last = 1;
    for (uint32_t beat = 0; beat < worldlife::kFirstLevelBeat + 2 * worldlife::kLevelEveryBeats + 1; ++beat)
        for (VRKPacket p : life.Beat(beat)) {
            p.SetPosition(0);
            if (p.Get16() != 37) continue;
            const uint16_t level = p.Get16();
            EXPECT_EQ(p.Get32(), 0u);
            EXPECT_EQ(p.Get32(), 1000u * level * level);
            EXPECT_EQ(p.GetRemaining(), 12u);  // life, its maximum, mana, its maximum
            if (level != last) levels.push_back({beat, level});
            last = level;
        }
    const uint32_t first = worldlife::kFirstLevelBeat, every = worldlife::kLevelEveryBeats;
    EXPECT_EQ(levels,
              (std::vector<std::pair<uint32_t, uint16_t>>{{first, 2}, {first + every, 3}, {first + 2 * every, 4}}));
}

}  // namespace

namespace {

// The character's life and death: vitals that rise and fall at the current level, the death
// countdown (201 then 200), the restore offered from its sixth step, and the way back.
TEST(WorldLife, TheCharacterDiesCountsDownAndComesBackOnRequest202) {
    using namespace worldlife;
    LifeCycle life;
    uint32_t vitals = 0, rises = 0, riseBeat = UINT32_MAX, lastHp = 0;
    std::set<int8_t> statuses;
    std::map<uint16_t, int> indicators;
    for (uint32_t beat = 0; beat < kFirstDeathBeat; ++beat)
        for (VRKPacket p : life.Beat(beat)) {
            p.SetPosition(0);
            const uint16_t id = p.Get16();
            if (id == 33) {
                EXPECT_EQ(p.Get32(), lastHp) << "33 repeats the life 37 just gave";
                p.Get32();
                statuses.insert(static_cast<int8_t>(p.Get8()));
                continue;
            }
            if (id == 169 || id == 206 || id == 207) {
                ++indicators[id];
                continue;
            }
            ASSERT_EQ(id, 37);
            EXPECT_EQ(p.Get16(), life.Level().At(beat));
            if (life.Level().RisesAt(beat) && riseBeat != beat) {  // the rise, before the beat's vitals
                riseBeat = beat;
                ++rises;
                continue;
            }
            p.Get32();
            p.Get32();
            const uint32_t hp = p.Get32(), hpMax = p.Get32();
            EXPECT_LE(hp, hpMax);
            EXPECT_GT(hp, 0u);
            lastHp = hp;
            ++vitals;
        }
    EXPECT_EQ(vitals, (kFirstDeathBeat - 1) / kVitalsEveryBeats);
    EXPECT_EQ(rises, RisesBy(kFirstDeathBeat - 1));
    EXPECT_EQ(statuses, (std::set<int8_t>{0, 5, 50, 100})) << "every name colour shows before the first death";
    EXPECT_GT(indicators[169], 0);
    EXPECT_GT(indicators[206], 0);
    EXPECT_GT(indicators[207], 0);

    std::vector<uint16_t> ids;
    for (VRKPacket p : life.Beat(kFirstDeathBeat)) {
        p.SetPosition(0);
        ids.push_back(p.Get16());
        if (ids.back() == kDeathProgress) {
            EXPECT_EQ(p.Get16(), 0);
            EXPECT_EQ(p.Get16(), kDeathTotal);
            EXPECT_EQ(p.Get8(), 0);
        }
        if (ids.back() == kDeathMode) {
            EXPECT_EQ(p.Get8(), 1);
        }
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{37, kDeathProgress, kDeathMode})) << "201 comes before 200";
    EXPECT_TRUE(life.Dead());
    EXPECT_TRUE(life.Restore().empty()) << "not offered yet";
    for (uint16_t step = 1; step <= kRestoreFrom; ++step) {
        const auto beat = life.Beat(kFirstDeathBeat + step);
        ASSERT_EQ(beat.size(), 1u);
        VRKPacket p = beat[0];
        p.SetPosition(0);
        EXPECT_EQ(p.Get16(), kDeathProgress);
        EXPECT_EQ(p.Get16(), step);
        p.Get16();
        EXPECT_EQ(p.Get8(), step >= kRestoreFrom ? 1 : 0);
    }
    const auto back = life.Restore();
    ASSERT_EQ(back.size(), 2u);
    VRKPacket mode = back[0];
    mode.SetPosition(0);
    EXPECT_EQ(mode.Get16(), kDeathMode);
    EXPECT_EQ(mode.Get8(), 0);
    EXPECT_FALSE(life.Dead());
    EXPECT_TRUE(life.Restore().empty()) << "a second 202 gets nothing";
}

TEST(WorldLife, WithoutRequest202TheCharacterComesBackAfterTheCountdown) {
    using namespace worldlife;
    LifeCycle life;
    life.Beat(kFirstDeathBeat);
    uint32_t beat = kFirstDeathBeat + 1;
    for (; beat < kFirstDeathBeat + 1000 && life.Dead(); ++beat) life.Beat(beat);
    EXPECT_FALSE(life.Dead());
    EXPECT_EQ(beat - kFirstDeathBeat - 1, uint32_t{kDeathTotal} + kAutoRestoreBeats);
}

}  // namespace
