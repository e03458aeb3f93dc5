#include "game/WorldMessages.h"

#include <atomic>
#include <cmath>

#include "core/Global.h"
#include "game/Walking.h"

namespace {
std::atomic<WorldMessageTarget*> g_worldMessageTarget{nullptr};

// One string with a 16-bit length, read byte by byte into a terminated buffer.
std::string ReadName(VRKPacket& p) { return p.GetString(); }
}  // namespace

// ---- Decoders ----

ObjectNameMessage DecodeObjectName(VRKPacket& p) {
    ObjectNameMessage m;
    m.objectId = p.Get32();
    m.name = ReadName(p);
    m.nameColour = p.Get32();
    m.nameFlags = p.Get16();
    m.guild = ReadName(p);
    m.guildColour = p.Get32();
    if (p.GetRemaining() >= 2) {
        m.hasLevel = true;
        m.level = p.Get16();
    }
    if (m.name.size() > worldmsg::kMaxNameBytes) m.name.resize(worldmsg::kMaxNameBytes);
    if (m.guild.size() > worldmsg::kMaxNameBytes) m.guild.resize(worldmsg::kMaxNameBytes);
    return m;
}

GameClockMessage DecodeGameClock(VRKPacket& p) {
    GameClockMessage m;
    m.second = p.Get8();
    m.minute = p.Get8();
    m.hour = p.Get8();
    m.week = p.Get8();
    m.day = p.Get8();
    m.month = p.Get8();
    m.year = p.Get16();
    return m;
}

std::string GuildLine(const std::string& guild) { return "[" + guild + "]"; }

MissileLaunch DecodeMissileToCell(VRKPacket& p) {
    MissileLaunch m;
    m.attackerId = p.Get32();
    m.targetX = p.Get16();
    m.targetY = p.Get16();
    m.stopAtTarget = p.Get8() != 0;
    return m;
}

MissileLaunch DecodeMissileToObject(VRKPacket& p) {
    MissileLaunch m;
    m.attackerId = p.Get32();
    m.targetId = p.Get32();
    m.healthPercent = p.Get8();
    m.stopAtTarget = true;
    return m;
}

ObjectStatusMessage DecodeObjectStatus(VRKPacket& p) {
    ObjectStatusMessage m;
    m.mask = p.Get32();
    m.gate = p.GetSigned16();
    m.unused16 = p.Get16();
    m.objectId = p.Get32();
    m.unused8 = p.Get8();
    m.light = p.Get8();
    m.kind = p.Get8();
    m.a = p.Get8();
    m.b = p.Get8();
    m.c = p.Get8();
    return m;
}

ObjectValueMessage DecodeObjectValue(VRKPacket& p) {
    ObjectValueMessage m;
    m.value = p.Get16();
    m.objectId = p.Get32();
    return m;
}

// ---- Missile geometry ----

uint8_t MissileFacing(int32_t dx, int32_t dy) {
    if (dy == 0) return dx < 0 ? 4 : dx > 0 ? 6 : 1;
    if (dx == 0) return dy > 0 ? 2 : 8;
    if (dx < 0) return dy > 0 ? 1 : 7;
    return dy > 0 ? 3 : 9;
}

uint8_t OwnAttackFacing(int32_t dx, int32_t dy) {
    int64_t ax = (int64_t(dx) + 11) * 3, ay = int64_t(dy) * 2 + 32;
    constexpr int64_t c = 30;
    if (ay > c && ax > c) {
        ax -= c, ay -= c;
        return ax > 2 * ay ? 6 : ay > 2 * ax ? 2 : 3;
    }
    if (ay > c) {
        ay -= c, ax = c - ax;
        return ax > 2 * ay ? 4 : ay > 2 * ax ? 2 : 1;
    }
    if (ax > c) {
        ax -= c, ay = c - ay;
        return ax > 2 * ay ? 6 : ay > 2 * ax ? 8 : 9;
    }
    ax = c - ax, ay = c - ay;
    return ax > 2 * ay ? 4 : ay > 2 * ax ? 8 : 7;
}

void ExtendMissileFlight(int32_t sx, int32_t sy, int32_t px, int32_t py, uint16_t& targetX, uint16_t& targetY) {
    int32_t tx = targetX, ty = targetY;
    if (sy == ty) {
        tx = tx < sx ? px - 14 : px + 14;
    } else if (sx == tx) {
        ty = ty < sy ? py - 18 : py + 18;
    } else {
        double r = double(sy - ty) / double(sx - tx);
        if (r > 1 || r < -1) {
            r = 1 / r;
            ty += ty < sy ? -20 : 20;
            tx = sx + static_cast<int32_t>(std::trunc(double(ty - sy) * r));
        } else {
            tx += tx < sx ? -20 : 20;
            ty = sy + static_cast<int32_t>(std::trunc(double(tx - sx) * r));
        }
    }
    targetX = static_cast<uint16_t>(tx);
    targetY = static_cast<uint16_t>(ty);
}

// ---- Handlers ----

void SetWorldMessageTarget(WorldMessageTarget* target) { g_worldMessageTarget.store(target); }
WorldMessageTarget* GetWorldMessageTarget() { return g_worldMessageTarget.load(); }

void LaunchMissile(const MissileLaunch& m) {
    WorldMessageTarget* t = g_worldMessageTarget.load();
    if (!t) return;
    const uint32_t own = t->OwnId();
    const int32_t px = t->PlayerX(), py = t->PlayerY();
    uint16_t tx = m.targetX, ty = m.targetY;

    if (m.targetId != 0) {
        if (m.targetId == own) {
            tx = static_cast<uint16_t>(px);
            ty = static_cast<uint16_t>(py);
        } else {
            int16_t dx = 0, dy = 0;
            if (t->GetObjectPos(m.targetId, dx, dy)) {
                tx = static_cast<uint16_t>(px + dx);
                ty = static_cast<uint16_t>(py + dy);
                t->SetHealthPercent(m.targetId, m.healthPercent);
            }
        }
    }
    if (m.attackerId == 0) return;

    int32_t sx = px, sy = py;
    if (m.attackerId == own) {
        t->SetOwnFacing(OwnAttackFacing(int32_t(tx) - px, int32_t(ty) - py));
    } else {
        int16_t dx = 0, dy = 0;
        if (!t->GetObjectPos(m.attackerId, dx, dy)) return;
        sx = px + dx;
        sy = py + dy;
        if (m.targetId != 0) t->TurnToward(m.attackerId, m.targetId);
    }

    if (!m.stopAtTarget) ExtendMissileFlight(sx, sy, px, py, tx, ty);
    uint8_t facing = MissileFacing(int32_t(tx) - sx, int32_t(ty) - sy);
    GetTargetFollowState().follow = 0;

    int32_t missileId = t->TakeLocalObjectId();
    if (tx != 0 && ty != 0) t->AddMissile(missileId, sx, sy, facing, m.attackerId, m.targetId, tx, ty);

    if (m.attackerId == own) {
        t->PlayAttackSounds(m.targetId, m.healthPercent);
        // A confirmed hit of the own attack is counted on its target; a second one in a row
        // (the target has not moved since) takes it away.
        if (m.targetId != 0 && m.targetId != own && t->CountHit(m.targetId, true)) t->CountHit(m.targetId, false);
        t->ResetOwnAttackState();
        t->SetOwnFacing(MissileFacing(int32_t(tx) - px, int32_t(ty) - py));
    } else {
        t->QueueAttack(m.attackerId, m.targetId, m.healthPercent, facing);
    }
}

void HandleMissileToCell(VRKPacket& packet) { LaunchMissile(DecodeMissileToCell(packet)); }
void HandleMissileToObject(VRKPacket& packet) { LaunchMissile(DecodeMissileToObject(packet)); }

void HandleMessage69(VRKPacket& packet) {
    ObjectStatusMessage m = DecodeObjectStatus(packet);
    WorldMessageTarget* t = g_worldMessageTarget.load();
    if (!t) return;
    if (m.gate > 0 && (m.mask & Global::BitForIndex(static_cast<int>(t->MaskIndex()))) == 0) m.kind = 0;
    t->SetObjectLight(m.objectId, m.light, m.kind, m.a, m.b, m.c);
}

void HandleMessage159(VRKPacket& packet) {
    ObjectValueMessage m = DecodeObjectValue(packet);
    WorldMessageTarget* t = g_worldMessageTarget.load();
    if (!t) return;
    t->SetObjectValue(m.objectId, m.value);
}

void HandleObjectName(VRKPacket& packet) {
    const ObjectNameMessage m = DecodeObjectName(packet);
    WorldMessageTarget* t = g_worldMessageTarget.load();
    if (!t) return;
    // An empty guild text leaves the guild line as it was.
    if (!m.guild.empty()) t->SetObjectGuild(m.objectId, GuildLine(m.guild), m.guildColour);
    t->SetObjectName(m.objectId, m.name, 1, m.nameColour, m.nameFlags);
    if (m.hasLevel) t->SetObjectLevel(m.objectId, m.level);
}

void HandleGameClock(VRKPacket& packet) {
    const GameClockMessage m = DecodeGameClock(packet);
    WorldMessageTarget* t = g_worldMessageTarget.load();
    if (!t) return;
    t->SetGameClock(m);
}

void RegisterWorldMessageHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    if (!registerHandler) return;
    registerHandler(worldmsg::kMissileToCell, &HandleMissileToCell);
    registerHandler(worldmsg::kMissileToObject, &HandleMissileToObject);
    registerHandler(worldmsg::kObjectStatus, &HandleMessage69);
    registerHandler(worldmsg::kObjectValue, &HandleMessage159);
    registerHandler(worldmsg::kObjectName, &HandleObjectName);
    registerHandler(worldmsg::kGameClock, &HandleGameClock);
}
