// Object changes from server messages: type, removal, appearance, light, smileys, the hit
// counter, moves that create objects, and the display filters of new spell effects.
#include <algorithm>

#include "Network/VRKPacket.h"
#include "sprites/BasicSprite.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kVanishEffect = 30012;
constexpr uint16_t kSecondHitEffect = 30022;
constexpr int8_t kEffectLight = 100;

void Dress(BasicSprite* skin, VRKObject& o) {
    if (!skin) return;
    if (auto* subject = dynamic_cast<SpriteSubject*>(&o)) skin->LoadAppearance(subject);
}

}  // namespace

int VisualObjectList::SetObjectType(uint32_t id, uint16_t t, uint8_t removeFlag) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return 1;
    VRKObject& o = *it->second;
    ObjectServices& svc = Services();
    if (t == 0) {
        RemoveObject(id);
        RebuildPickGrids();
        return 0;
    }
    if (t == 15011 || t == 15012) {
        ObjectSpawn effect;
        effect.status = 0;
        effect.id = static_cast<uint32_t>(TakeLocalObjectId());
        effect.type = kVanishEffect;
        effect.x = o.m_viewX + centreX_;
        effect.y = o.m_viewY + centreY_;
        effect.light = kEffectLight;
        effect.attackerId = o.m_sourceId;
        effect.targetId = o.m_targetId;
        AddObject(effect);
        RemoveObject(id);
        RebuildPickGrids();
        return 0;
    }
    if (objtables::IsDyingType(t)) {
        uint16_t corpse = t;
        if ((t >= 16000 && t < 20000) || t >= 26000) corpse = static_cast<uint16_t>(t - 1000);
        o.m_dying = 1;
        o.m_dyingType = corpse;
        o.m_dyingTime = svc.Now();
        o.m_attacking = 0;
    } else if (t >= 21000 && t <= 21002) {
        o.m_type = t;
    } else if (removeFlag == 0) {
        o.m_type = t;
    } else {
        RemoveObject(id);
        RebuildPickGrids();
        return 0;
    }
    if (objtables::IsClosedDoor(t) || objtables::IsOpenDoor(t)) {
        o.m_stateSound.Set(svc.DuplicateSound(objtables::IsClosedDoor(t) ? 1 : 0));
        PlaySoundNear(&o.m_stateSound, &o);
        o.m_animTick = 8;
    } else {
        RebuildPickGrids();
    }
    return 0;
}

void VisualObjectList::RemoveObject(uint32_t id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return;
    VRKObject& o = *it->second;
    if (o.m_attachedCount > 0) {
        o.m_removePending = 1;
        return;
    }
    if (o.m_hostId != 0 && o.m_hostId != m_ownObject.m_id) {
        auto host = objects_.find(o.m_hostId);
        if (host != objects_.end() && host->second->m_attachedCount > 0) --host->second->m_attachedCount;
    }
    m_drawOrder.clear();  // it may name the object; the next frame sorts again
    objects_.erase(it);
    StoreCount();
}

// Clears the worn-appearance record, writes the nine ids into it and lets the layered character
// skin dress a player character.
void VisualObjectList::DressInAppearance(VRKObject& o, const std::array<uint16_t, 9>& ids) {
    o.m_layerSprites.fill(0);
    o.m_appearance = ids;
    if (SkinCatalogue* catalogue = Catalogue()) catalogue->SetAppearance(o, ids);
    if (o.m_type == objtype::kMan || o.m_type == objtype::kWoman) {
        LoadSkin(kLayeredCharacterSkin);
        Dress(SkinAt(kLayeredCharacterSkin), o);
    }
}

void VisualObjectList::ApplyAppearance(VRKObject& o, const std::array<uint16_t, 9>& ids) {
    o.m_appearanceKnown = 1;
    o.m_variantForm = 0;
    DressInAppearance(o, ids);
}

void VisualObjectList::SetObjectAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) {
    VRKObject* o = id == m_ownObject.m_id ? &m_ownObject : FindListed(id);
    if (!o) return;
    if (o != &m_ownObject) o->m_appearanceKnown = 1;
    o->m_iconIndex = static_cast<int16_t>(tag);
    DressInAppearance(*o, ids);
}

void VisualObjectList::SetObjectLight(uint32_t id, uint8_t light, uint8_t code, uint8_t health, uint8_t combatMode,
                                      uint8_t status3, bool apply) {
    bool recolour = false, changed = false;
    if (id == m_ownObject.m_id) {
        changed = static_cast<uint8_t>(Services().OwnLight()) != light;
        Services().SetOwnLight(static_cast<int8_t>(light));
        baseLight_ = light;
    } else {
        auto it = objects_.find(id);
        if (it == objects_.end()) return;
        VRKObject& o = *it->second;
        if (apply) {
            const int8_t kind = objtables::KindOfCode(code);
            if (kind != o.m_kind && (kind == 2 || kind == 4)) recolour = true;
            o.m_kind = kind;
            o.m_friendlyKind = kind;
        }
        o.m_markerKind = combatMode;
        o.m_visibility = static_cast<int8_t>(status3);
        o.m_healthPercent = health;
        o.m_statusValues = {health, combatMode, status3};
        changed = o.m_light != static_cast<int8_t>(light);
        o.m_light = static_cast<int8_t>(light);
    }
    if (recolour) RecolourByRelation();
    if (changed) UpdateLightLevel(1, 100);
}

bool VisualObjectList::CountHit(uint32_t id, bool probe) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return false;
    VRKObject& o = *it->second;
    if (o.m_hitCount < 255) ++o.m_hitCount;
    if (o.m_hitCount <= 1) return false;
    if (probe) return true;
    ObjectSpawn effect;
    effect.id = static_cast<uint32_t>(TakeLocalObjectId());
    effect.type = kSecondHitEffect;
    effect.x = centreX_;
    effect.y = centreY_;
    effect.light = kEffectLight;
    AddObject(effect);
    RemoveObject(id);
    return false;
}

bool VisualObjectList::MoveObject(const ObjectSpawn& s, bool applyRelation) {
    bool queued = false, recolour = false;
    auto it = objects_.find(s.id);
    if (it != objects_.end()) {
        VRKObject& o = *it->second;
        o.m_status = s.status;
        AskAppearanceOfCharacter(o);
        const uint16_t x = static_cast<uint16_t>(std::clamp<int32_t>(s.x, 0, 0xFFFF));
        const uint16_t y = static_cast<uint16_t>(std::clamp<int32_t>(s.y, 0, 0xFFFF));
        if (x != o.m_mapX || y != o.m_mapY) queued = MoveObject(s.id, x, y);
        if (applyRelation) {
            const int8_t kind = objtables::KindOfCode(s.kindCode);
            if (kind != o.m_kind && (kind == 2 || kind == 4)) recolour = true;
            o.m_kind = kind;
        }
        o.m_hitCount = 0;
        if (static_cast<int8_t>(s.healthPercent) > 0) o.m_healthPercent = s.healthPercent;
        if (static_cast<int8_t>(s.markerKind) > 0) o.m_markerKind = s.markerKind;
        if (static_cast<int8_t>(s.visibility) > 0) o.m_visibility = static_cast<int8_t>(s.visibility);
    }
    if (recolour) RecolourByRelation();
    if (!queued && s.type >= 1 && s.type <= 30000 && s.type != objtype::kMissile) {
        ObjectSpawn add = s;
        add.facing = 2;
        AddObject(add);
    }
    return queued;
}

// ---- Display filters of new spell effects ----

bool VisualObjectList::FilterSelfEffects(uint16_t type, uint32_t sourceId, uint32_t targetId) {
    ObjectServices& svc = Services();
    if (!svc.SelfSpellEffects() || svc.PlayersSpellEffects()) return false;
    if (!objtables::IsSpellEffectType(type)) return false;
    const uint32_t own = m_ownObject.m_id;
    if (sourceId == own) return false;
    return targetId != own;
}

bool VisualObjectList::FilterPlayerEffects(uint16_t type, uint32_t sourceId, uint32_t targetId) {
    if (!Services().PlayersSpellEffects()) return false;
    if (!objtables::IsSpellEffectType(type)) return false;
    if (sourceId == m_ownObject.m_id) return false;
    for (const auto& [id, o] : objects_)
        if ((o->m_id == sourceId || o->m_id == targetId) && o->m_status == 1) return false;
    return true;
}

bool VisualObjectList::FilterEffectsByLoad(uint16_t type) {
    if (!objtables::IsSpellEffectType(type)) return false;
    ObjectServices& svc = Services();
    int64_t cap = svc.LimitedSpellEffects() ? svc.SpellEffectLimit() : -1;
    const int64_t rate = svc.TickRate();
    const int64_t period = std::max<int64_t>(1000 / std::max<int64_t>(rate, 1), 1);
    const int64_t avg = static_cast<int64_t>(std::min<uint64_t>(svc.AverageDrawMs(), INT32_MAX));
    auto limitTo = [&](int64_t n) { cap = cap < 0 ? n : std::min(cap, n); };
    if (avg > 3 * period)
        limitTo(120);
    else if (avg > 2 * period)
        limitTo(200);
    else if (avg > 3 * period / 2)
        limitTo(300);
    else if (avg > period + period / 4)
        limitTo(400);
    if (cap < 0) return false;
    const uint32_t own = m_ownObject.m_id;
    int64_t sum = 0;
    for (const auto& [id, o] : objects_) {
        if (!objtables::IsSpellEffectType(o->m_type)) continue;
        if (o->m_sourceId == own) continue;
        if (o->m_targetId == own && o->m_status == 1) continue;
        sum += o->m_animTick;
        if (sum >= cap) return true;
    }
    return false;
}
