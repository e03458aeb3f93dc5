#include "catalogue/CreatureSkins.h"

#include "SoundEngine/CreatureSounds.h"
#include "core/CharacterOptions.h"
#include "sprites/Puppet.h"
#include "sprites/Spell.h"
#include "sprites/Sprite3D.h"
#include "sprites/SurfaceSprite.h"
#include "world/Tileset.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {

class ProgramObjects : public SkinObjectFactory {
public:
    BasicSprite* Make(skins::SkinKind kind) override {
        switch (kind) {
            case skins::SkinKind::Spell: return new Spell();
            case skins::SkinKind::Puppet: return new Puppet();
            case skins::SkinKind::Sprite3D: break;
        }
        return new Sprite3D();
    }
};

class ProgramSounds : public SkinSoundBank {
public:
    void Create(uint16_t id, const char* name) override {
        if (SoundObject* s = CreatureSound(id)) s->Create(name, 2);
    }
    void Release(uint16_t id, bool force) override {
        if (SoundObject* s = CreatureSound(id)) s->Release(force);
    }
    void* Duplicate(uint16_t id) override { return DuplicateCreatureSound(id); }
};

class ProgramMap : public SkinMapView {
public:
    bool Scrolling(int16_t* columnStep, int16_t* rowStep) override {
        Tileset& map = Tileset::Instance();
        *columnStep = map.ScrollDx();
        *rowStep = map.ScrollDy();
        return map.Scrolling() != 0;
    }
    void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* surface, uint8_t mode,
                     FrameBounds& bounds, int32_t objectId) override {
        Tileset::Instance().DrawOverlap(column, row, 0, 0, x, y, surface, mode, &bounds, objectId);
    }
};

template <class T>
T& Or(T* given, T& fallback) {
    return given ? *given : fallback;
}

// Never destroyed, like the program's catalogue that uses them at exit.
ProgramObjects& DefaultObjects() {
    static auto* objects = new ProgramObjects();
    return *objects;
}
ProgramSounds& DefaultSounds() {
    static auto* sounds = new ProgramSounds();
    return *sounds;
}
ProgramMap& DefaultMap() {
    static auto* map = new ProgramMap();
    return *map;
}

// The object's twelve sound slots in slot order: attack 0-2, ranged 3, special weapon 4, hit 5-7,
// door 8, dying 9-10, second hit 11.
WorldSound& SoundSlot(VRKObject& o, int slot) {
    if (slot < 5) return o.m_attackSounds[slot];
    if (slot < 8) return o.m_hitSounds[slot - 5];
    if (slot == 8) return o.m_stateSound;
    if (slot < 11) return o.m_dyingSounds[slot - 9];
    return o.m_attackCry;
}

bool IsDyingForm(int32_t type) { return (type >= 15000 && type < 20000) || (type >= 25000 && type < 30000); }

void ClearPickBox(VRKObject& o) { o.m_extentUp = o.m_extentDown = o.m_extentLeft = o.m_extentRight = 0; }

// The values the set-up copies from a skin; all zero without one.
struct SkinValues {
    int32_t boxWidth = 0, boxHeight = 0, boxLeft = 0, boxTop = 0;
    int32_t hasType = 0, transparentIndex = 0;
    uint8_t mode = 0, walk = 0, attack = 0, corpse = 0, standAttack = 0, standMove = 0;
};

SkinValues ValuesOf(const BasicSprite* s) {
    SkinValues v;
    if (!s) return v;
    v.boxWidth = s->m_boxWidth;
    v.boxHeight = s->m_boxHeight;
    v.boxLeft = s->m_boxLeft;
    v.boxTop = s->m_boxTop;
    v.hasType = s->m_hasType;
    v.transparentIndex = s->m_transparentIndex;
    v.mode = s->m_kind;
    v.walk = s->m_walkFrameCount;
    v.attack = s->m_attackFrameCount;
    v.corpse = s->m_corpseFrameCount;
    v.standAttack = s->m_standAttackFrameCount;
    v.standMove = s->m_standMoveFrameCount;
    return v;
}

bool InRanges(const skins::IdRange* ranges, size_t count, uint16_t id) {
    for (size_t i = 0; i < count; ++i)
        if (id >= ranges[i].first && id <= ranges[i].last) return true;
    return false;
}

}  // namespace

CreatureSkins::CreatureSkins(SkinObjectFactory* objects, SkinSoundBank* sounds, SkinMapView* map)
    : objects_(Or<SkinObjectFactory>(objects, DefaultObjects())),
      sounds_(Or<SkinSoundBank>(sounds, DefaultSounds())),
      map_(Or<SkinMapView>(map, DefaultMap())) {}

CreatureSkins& CreatureSkins::Instance() {
    // Never destroyed: the world-object list releases its skins through it at exit.
    static auto* skins = new CreatureSkins();
    return *skins;
}

void RunSkinLoader(BasicSprite& o, const skins::SkinEntry& e, const char* base) {
    switch (e.loader) {
        case skins::SkinLoader::AttackSet:
            o.LoadAttackSet(e.walk, e.attack, e.standAttack, e.standMove, e.corpse, base, e.mode, e.standAttackSwitch,
                            e.standMoveSwitch, e.variant);
            break;
        case skins::SkinLoader::AttackSetFramePalettes:
            o.LoadAttackSetFramePalettes(e.walk, e.attack, e.standAttack, e.standMove, e.corpse, base, e.mode,
                                         e.standAttackSwitch, e.standMoveSwitch, e.variant);
            break;
        case skins::SkinLoader::TwoAttackSet:
            o.LoadTwoAttackSet(e.walk, e.attack, e.standAttack, e.standMove, e.corpse, e.attack2, base, e.mode,
                               e.standAttackSwitch, e.standMoveSwitch, e.variant);
            break;
        case skins::SkinLoader::WalkCorpseSet:
            o.LoadWalkCorpseSet(e.walk, e.standMove, e.corpse, base, e.mode, e.standMoveSwitch, e.variant);
            break;
        case skins::SkinLoader::UndirectedSet: o.LoadUndirectedSet(e.walk, e.attack, e.corpse, base, e.variant); break;
        case skins::SkinLoader::WalkSet: o.LoadWalkSet(e.walk, base, e.variant); break;
        case skins::SkinLoader::Frames: o.LoadFrames(e.walk, base, e.variant); break;
        case skins::SkinLoader::FramesWithMask: o.LoadFramesWithMask(e.walk, base, e.maskName, e.variant); break;
        case skins::SkinLoader::None: break;
    }
}

void CreatureSkins::BuildSkin(VisualObjectList& list, int32_t index) {
    const skins::SkinEntry* e = skins::FindSkinEntry(index);
    if (!e) return;
    // A slot whose flag was cleared while it kept its skin (the graphics set-up clears the flags)
    // is built again from scratch: the old object and its references go first.
    if (list.Skin(index) || list.SkinSoundIds(index)[0] != 0) list.ReleaseSkinSlot(index, false);

    BasicSprite* skin = objects_.Make(skins::KindOf(e->loader));
    list.Skin(index) = skin;
    RunSkinLoader(*skin, *e, e->baseName);

    if (e->companionName && index + 1 < skins::kSkinSlotCount) {
        // The companion slot keeps its own flag; an object it held before is replaced.
        BasicSprite*& slot = list.Skin(index + 1);
        if (BasicSprite* old = slot) {
            slot = nullptr;
            old->Unload();
            delete old;
        }
        BasicSprite* companion = objects_.Make(skins::SkinKind::Sprite3D);
        slot = companion;
        RunSkinLoader(*companion, *e, e->companionName);
    }

    auto& row = list.SkinSoundIds(index);
    row.fill(0);
    for (int k = 0; k < e->soundCount; ++k) {
        const uint16_t id = e->sounds[k];
        const char* name = skins::CreatureSoundName(id);
        sounds_.Create(id, name ? name : "");
        if (size_t(k) < row.size()) row[size_t(k)] = id;
    }

    if (index == skins::kBoulderSkin) list.LoadSkin(skins::kBoulderShadowSkin);
    if (index == skins::kBreakingArrowSkin) skin->m_kind = 3;
}

void CreatureSkins::ReleaseSound(uint16_t id, bool force) { sounds_.Release(id, force); }

int32_t CreatureSkins::SkinIndexOfType(int32_t type) { return skins::SkinIndexOfType(type); }

CreatureSkins::OverlapPosition CreatureSkins::OverlapAt(int32_t column, int32_t row, int32_t offsetX, int32_t offsetY,
                                                        bool scrolling, int16_t columnStep, int16_t rowStep) {
    OverlapPosition p{column, row, column * 32 + offsetX - 48, row * 16 + offsetY + 13};
    if (scrolling) {
        if (columnStep == -1) p.x += 32;
        if (columnStep == 1) p.x -= 32;
        if (rowStep == -1) p.y += 16;
        if (rowStep == 1) p.y -= 16;
    }
    return p;
}

void CreatureSkins::SetupCreature(VisualObjectList& list, int32_t type, VRKObject& o) {
    // 1. The skin.
    list.LoadSkin(o.m_skinIndex);
    BasicSprite* skin = list.SkinAt(o.m_skinIndex);
    const SkinValues v = ValuesOf(skin);

    // 2-3. Dying forms show their corpse at once; other types take their row.
    if (IsDyingForm(type)) {
        ClearPickBox(o);
        o.m_dyingFrame = uint8_t(v.corpse - 1);
    } else if (const skins::UnitSetup* row = skins::FindUnitSetup(type)) {
        if (row->layeredFirst) {
            BasicSprite* layered = list.SkinAt(VisualObjectList::kLayeredCharacterSkin);
            if (layered)
                if (auto* subject = dynamic_cast<SpriteSubject*>(&o)) layered->LoadAppearance(subject);
        }
        for (int slot = 0; slot < skins::kSoundSlotCount; ++slot)
            if (row->sounds[slot] >= 0) SoundSlot(o, slot).Set(sounds_.Duplicate(uint16_t(row->sounds[slot])));
        o.m_extentUp = int8_t(row->rowsAbove);
        o.m_extentDown = int8_t(row->rowsBelow);
        o.m_extentLeft = int8_t(row->columnsLeft);
        o.m_extentRight = int8_t(row->columnsRight);
        if (row->walkDivisor) o.m_moveDivisor = row->walkDivisor;
        if (row->setsLabel) o.m_labelOffsetY = row->labelOffset;
    } else if (const skins::EffectSetup* effect = skins::FindEffectSetup(type)) {
        if (effect->kind != skins::EffectSetupKind::Unchanged) ClearPickBox(o);
        if (effect->kind == skins::EffectSetupKind::Sound) SoundSlot(o, 0).Set(sounds_.Duplicate(effect->sound));
    }

    // 4. The frame box.
    o.m_surfaceWidth = uint32_t(v.boxWidth + 32);
    o.m_surfaceHeight = uint32_t(v.boxHeight + 16);
    o.m_surfaceOffsetX = uint32_t(v.boxLeft);
    o.m_surfaceOffsetY = uint32_t(v.boxTop);
    o.m_hasType = v.hasType != 0 ? 1 : 0;
    o.m_transparentIndex = uint32_t(v.transparentIndex);

    // 5. The object's own surface, keyed with the display's green.
    o.m_surface.FreeSurface();
    o.m_surface.Create(uint16_t(o.m_surfaceWidth), uint16_t(o.m_surfaceHeight), 1, VisualObjectList::SurfaceColourKey(),
                       int16_t(v.boxLeft), int16_t(v.boxTop), 0, 0);
    o.m_surface.translucent = CharacterOptions::Instance().GetObjectTransparency() ? 1 : 0;

    // 6. Animation.
    o.m_animMode = v.mode;
    o.m_animTick = v.walk;

    // 7. Overlap with the foreground map graphics.
    FrameBounds bounds = skin ? skin->GetFrameBounds(o.m_direction, 0, o.m_action) : FrameBounds{};
    int16_t columnStep = 0, rowStep = 0;
    const bool scrolling = map_.Scrolling(&columnStep, &rowStep);
    const OverlapPosition p = OverlapAt(int32_t(o.m_viewX) + list.HalfRangeX(), int32_t(o.m_viewY) + list.HalfRangeY(),
                                        o.m_surface.offsetX, o.m_surface.offsetY, scrolling, columnStep, rowStep);
    map_.DrawOverlap(p.column, p.row, p.x, p.y, &o.m_surface, 18, bounds, int32_t(o.m_id));
    o.m_overlapped = bounds.overlap != 0 ? 1 : 0;

    // 8. Frame counts.
    o.m_attackFrameCount = v.attack;
    o.m_standAttackFrameCount = v.standAttack;
    o.m_corpseFrameCount = v.corpse;
    o.m_standMoveFrameCount = v.standMove;

    // 9. The relation colour: players 0, NPCs 3, monsters 2.
    switch (o.m_kind) {
        case 1: o.m_relation = 0; break;
        case 2: o.m_relation = 3; break;
        case 4: o.m_relation = 2; break;
        default: break;
    }
}

void CreatureSkins::SetAppearance(VRKObject& object, const std::array<uint16_t, 9>& ids) {
    ApplyWornAppearance(object.m_layerSprites, object.m_type, ids);
}

void ApplyWornAppearance(std::array<uint8_t, 32>& record, uint16_t type, const std::array<uint16_t, 9>& ids) {
    record[15] = uint8_t(ids[skins::ApHair] & 0xFF);
    static constexpr skins::AppearancePosition kOrder[] = {skins::ApCape,   skins::ApWeapon, skins::ApHead,
                                                           skins::ApHands,  skins::ApLegs,   skins::ApFeet,
                                                           skins::ApSecond, skins::ApBody};
    size_t tableCount = 0, extraCount = 0;
    const skins::AppearanceTable* tables = skins::AppearanceTables(&tableCount);
    const skins::ExtraLayers* extras = skins::AppearanceExtraLayers(&extraCount);
    auto write = [&record](uint32_t layers, uint8_t index) {
        for (int k = 0; k < 32; ++k)
            if (layers & (1u << k)) record[size_t(k)] = index;
    };
    for (skins::AppearancePosition pos : kOrder) {
        const uint16_t id = ids[pos];
        bool found = false;
        uint8_t index = 0;
        for (size_t t = 0; t < tableCount && !found; ++t) {
            const skins::AppearanceTable& table = tables[t];
            if (table.position != pos) continue;
            for (size_t r = 0; r < table.count; ++r) {
                const skins::IdRange& range = table.ranges[r];
                if (id < range.first || id > range.last) continue;
                index = uint8_t(range.firstIndex + (id - range.first));
                write(table.layers, index);
                found = true;
                break;
            }
        }
        if (!found) continue;
        for (size_t x = 0; x < extraCount; ++x) {
            const skins::ExtraLayers& extra = extras[x];
            if (extra.position != pos || (extra.maleOnly && type != 10011)) continue;
            if (InRanges(extra.ids, extra.count, id)) write(extra.layers, index);
        }
    }
}
