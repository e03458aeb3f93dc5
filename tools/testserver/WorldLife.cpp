#include "tools/testserver/WorldLife.h"

#include <algorithm>
#include <utility>

namespace {

using namespace worldlife;

VRKPacket WorldLifeObjectAt(uint16_t x, uint16_t y, uint16_t type, uint32_t id, uint8_t relationCode, int8_t light = 0,
                            uint8_t status = 4) {
    VRKPacket p;
    p.Put16(10004).Put16(x).Put16(y).Put16(type).Put32(id);
    p.Put8(status).Put8(static_cast<uint8_t>(light)).Put8(relationCode).Put8(100).Put8(255).Put8(255);
    return p;
}

VRKPacket Type(uint32_t id, uint16_t type, uint8_t remove = 0) {
    VRKPacket p;
    p.Put16(10002).Put32(id).Put16(type).Put8(remove);
    return p;
}

VRKPacket Removed(uint32_t id) {
    VRKPacket p;
    p.Put16(10003).Put32(id);
    return p;
}

// Message 159: an emote over an object (the emote, then the object's id).
VRKPacket Smiley(uint32_t id, uint16_t smiley) {
    VRKPacket p;
    p.Put16(159).Put16(smiley).Put32(id);
    return p;
}

VRKPacket Light(uint32_t id, uint8_t light, uint8_t relationCode) {
    VRKPacket p;
    p.Put16(69).Put32(0).Put16(0).Put16(0).Put32(id).Put8(0).Put8(light).Put8(relationCode);
    p.Put8(100).Put8(255).Put8(255);
    return p;
}

// A monster's home, type and walk: a square of side 3 around its home, one tile per beat.
struct Monster {
    int16_t homeX, homeY;
    uint16_t type;
};
constexpr Monster kHerd[kMonsters] = {{4, -3, 20001}, {-5, 2, 20002}, {2, 5, 20011}};
constexpr int8_t kWalk[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};

// Message 37: level, the next level's experience (high half first), life, life maximum, mana and
// mana maximum (the maxima of that level), life and mana in tenths of their maxima.
VRKPacket Vitals(uint16_t level, uint32_t lifeTenths, uint32_t manaTenths) {
    const uint32_t lifeMax = 100u + 20u * level;
    const uint16_t manaMax = uint16_t(50 + 10 * level);
    VRKPacket p;
    p.Put16(37).Put16(level).Put32(0).Put32(1000u * level * level);
    p.Put32(lifeMax * lifeTenths / 10).Put32(lifeMax).Put16(uint16_t(manaMax * manaTenths / 10)).Put16(manaMax);
    return p;
}

// Message 33: life, a value the client ignores, the name status.
VRKPacket LifeAndStatus(uint16_t level, uint32_t lifeTenths, int8_t status) {
    const uint32_t lifeMax = 100u + 20u * level;
    VRKPacket p;
    p.Put16(33).Put32(lifeMax * lifeTenths / 10).Put32(0).Put8(static_cast<uint8_t>(status));
    return p;
}

// Messages 206 and 207: the experience and gold scroll indicators (flag 0: shown for their usual
// time) with the value they show.
VRKPacket Scroll(uint16_t id, uint16_t value) {
    VRKPacket p;
    p.Put16(id).Put8(0).Put16(value);
    return p;
}

VRKPacket ExperienceOff(bool off) {
    VRKPacket p;
    p.Put16(169).Put8(off ? 1 : 0);
    return p;
}

VRKPacket DeathProgress(uint16_t progress, uint16_t total, uint8_t restore) {
    VRKPacket p;
    p.Put16(kDeathProgress).Put16(progress).Put16(total).Put8(restore);
    return p;
}

VRKPacket DeathMode(uint8_t mode) {
    VRKPacket p;
    p.Put16(kDeathMode).Put8(mode);
    return p;
}

VRKPacket MonsterAt(const WorldLifeOptions& o, int i, uint32_t beat) {
    const Monster& m = kHerd[i];
    const auto& step = kWalk[(beat + static_cast<uint32_t>(i) * 3) % 8];
    return WorldLifeObjectAt(static_cast<uint16_t>(o.centreX + m.homeX + step[0]),
                             static_cast<uint16_t>(o.centreY + m.homeY + step[1]), m.type,
                             kFirstMonsterId + static_cast<uint32_t>(i), 0);
}

}  // namespace

std::vector<VRKPacket> WorldLifeBeat(const WorldLifeOptions& o, uint32_t beat) {
    std::vector<VRKPacket> out;
    const uint16_t cx = static_cast<uint16_t>(o.centreX), cy = static_cast<uint16_t>(o.centreY);
    if (beat == 0) {
        out.push_back(WorldLifeObjectAt(static_cast<uint16_t>(cx - 2), static_cast<uint16_t>(cy - 2), kGuideType,
                                        o.guideId, 1, 0, 2));
        out.push_back(WorldLifeObjectAt(static_cast<uint16_t>(cx + 1), static_cast<uint16_t>(cy + 2), kSwordType,
                                        kSwordId, 3, 0, 0));
        out.push_back(WorldLifeObjectAt(static_cast<uint16_t>(cx - 4), cy, kClosedDoor, kDoorId, 3, 0, 0));
        out.push_back(WorldLifeObjectAt(static_cast<uint16_t>(cx + kPotionX), static_cast<uint16_t>(cy + kPotionY),
                                        kPotionType, kPotionId, 3, 0, 0));
    }
    // The monsters walk on every beat; the third leaves for a while every 16 beats.
    for (int i = 0; i < kMonsters; ++i) {
        const bool away = i == 2 && beat % 16 >= 8 && beat % 16 < 12;
        if (i == 2 && beat % 16 == 8) out.push_back(Removed(kFirstMonsterId + 2));
        if (!away) out.push_back(MonsterAt(o, i, beat));
    }
    // The door opens and closes.
    if (beat % 8 == 4) out.push_back(Type(kDoorId, (beat / 8) % 2 ? kClosedDoor : kOpenDoor));
    // The guide smiles and the first monster's torch flickers.
    if (beat % 10 == 5) {
        out.push_back(Smiley(o.guideId, static_cast<uint16_t>(1 + beat / 10 % 20)));
        out.push_back(Light(kFirstMonsterId, static_cast<uint8_t>(beat / 10 % 2 ? 40 : 10), 0));
    }
    return out;
}

uint32_t worldlife::RisesBy(uint32_t beat) {
    return beat < kFirstLevelBeat ? 0 : 1 + (beat - kFirstLevelBeat) / kLevelEveryBeats;
}

void CharacterLevel::Enter(uint16_t level, uint32_t beat) {
    level_ = level;
    entryBeat_ = beat;
}

uint16_t CharacterLevel::At(uint32_t beat) const {
    const uint32_t rises = beat > entryBeat_ ? RisesBy(beat) - RisesBy(entryBeat_) : 0;
    return static_cast<uint16_t>(std::min<uint32_t>(uint32_t{level_} + rises, UINT16_MAX));
}

bool CharacterLevel::RisesAt(uint32_t beat) const {
    return beat > entryBeat_ && beat >= kFirstLevelBeat && (beat - kFirstLevelBeat) % kLevelEveryBeats == 0;
}

uint32_t CharacterLevel::Began(uint32_t beat) const {
    const uint32_t rises = RisesBy(beat);
    if (beat <= entryBeat_ || rises == RisesBy(entryBeat_)) return entryBeat_;
    return kFirstLevelBeat + (rises - 1) * kLevelEveryBeats;
}

uint32_t CharacterLevel::NextRise(uint32_t beat) { return kFirstLevelBeat + RisesBy(beat) * kLevelEveryBeats; }

std::vector<VRKPacket> LifeCycle::Beat(uint32_t beat) {
    std::vector<VRKPacket> out;
    lastBeat_ = beat;
    const uint16_t level = level_.At(beat);
    // Every half minute, from ten seconds in, the character rises a level (the level-up notice),
    // dead or alive.
    if (level_.RisesAt(beat)) out.push_back(Vitals(level, dead_ ? 0 : 10, dead_ ? 0 : 10));
    if (dead_) {
        if (progress_ < kDeathTotal) {
            ++progress_;
            out.push_back(DeathProgress(progress_, kDeathTotal, progress_ >= kRestoreFrom ? 1 : 0));
        } else if (++stepsDone_ >= kAutoRestoreBeats) {
            for (VRKPacket& p : BackToLife()) out.push_back(std::move(p));
        }
        return out;
    }
    const bool due =
        firstDeathBeat_ != 0 && beat >= firstDeathBeat_ && (beat - firstDeathBeat_) % kDeathEveryBeats == 0;
    if (std::exchange(deathAsked_, false) || due) {
        dead_ = true;
        progress_ = 0;
        stepsDone_ = 0;
        out.push_back(Vitals(level, 0, 0));
        out.push_back(DeathProgress(0, kDeathTotal, 0));
        out.push_back(DeathMode(1));
        return out;
    }
    if (beat > 0 && beat % kVitalsEveryBeats == 0) {
        // Down from full to four tenths and up again, mana the other way round.
        static constexpr uint32_t kTenths[] = {10, 9, 7, 5, 4, 5, 7, 9};
        const uint32_t step = (beat / kVitalsEveryBeats) % 8;
        out.push_back(Vitals(level, kTenths[step], kTenths[(step + 4) % 8]));
        // The name status walks through plain, green, orange and red, one colour per eight beats.
        static constexpr int8_t kStatuses[] = {0, 5, 50, 100};
        out.push_back(LifeAndStatus(level, kTenths[step], kStatuses[(beat / 8) % 4]));
    }
    // A scroll now and then, and experience switched off for a while.
    if (beat % 24 == 10) out.push_back(Scroll(206, static_cast<uint16_t>(10 + beat % 90)));
    if (beat % 24 == 20) out.push_back(Scroll(207, static_cast<uint16_t>(100 + beat % 900)));
    if (beat % 40 == 30) out.push_back(ExperienceOff(true));
    if (beat % 40 == 38) out.push_back(ExperienceOff(false));
    return out;
}

std::vector<VRKPacket> LifeCycle::Restore() {
    if (!dead_ || progress_ < kRestoreFrom) return {};
    return BackToLife();
}

std::vector<VRKPacket> LifeCycle::BackToLife() {
    dead_ = false;
    return {DeathMode(0), Vitals(LevelNow(), 10, 10)};
}
