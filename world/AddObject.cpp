// Objects entering the list: server objects, spawned decorations and the program's own effects.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Network/VRKPacket.h"
#include "sprites/BasicSprite.h"
#include "world/NTime.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kIceCloud = 40001;
constexpr int32_t kDecorationSkinCharacterLight = 100;

// The ranges of the object types.
struct TypeRange {
    uint16_t first, last;
    constexpr bool Holds(uint16_t t) const { return t >= first && t <= last; }
};
// Items: a catalogue graphic, and a display row where the tables have one.
constexpr uint16_t kLastItemType = 3000;
// Never shown as objects.
constexpr TypeRange kHiddenTypes{3001, 10000};
// Units, creatures and effects: the display rows, skins and the per-type values.
constexpr uint16_t kFirstUnitType = 10001;
// A type of these ranges shows the type kVariantShift below it, in its variant form.
constexpr TypeRange kVariantTypes[] = {{21000, 22999}, {11000, 14999}};
constexpr uint16_t kVariantShift = 1000;
// Always of kind 4.
constexpr uint16_t kKindFourType = 20031;
// The character decorations that stand lit: a man, a woman.
constexpr uint16_t kLitManDecoration = 30126, kLitWomanDecoration = 30127;
// The other character decorations showing a man (the rest of them show a woman).
constexpr uint16_t kManDecoration = 30129, kManDecoration2 = 30305;
// The own character's transformation that stands lit and faces direction 1 (the others face 2).
constexpr uint16_t kLitOwnTransformation = 30128;

// Types named by the kind override: they always count as kind 2 (talk).
bool ForcesTalkKind(uint16_t t) {
    return t == 9 || t == 10 || (t >= 290 && t <= 293) || t == 323 || t == 327 || t == 456 || t == 457 || t == 497 ||
           t == 551 || (t >= 898 && t <= 911);
}

}  // namespace

std::atomic<bool> g_boOwnFigureReady{true};

bool VisualObjectList::AddObject(const ObjectSpawn& s) {
    ObjectServices& svc = Services();
    const uint16_t passed = s.type;

    // 1. The "Ice Cloud" plays first, whatever becomes of the object.
    if (passed == kIceCloud) {
        svc.AddSoundReference(kIceCloudSound, "Ice Cloud");
        WorldSound& slot = NextRingSlot();
        slot.Set(svc.DuplicateSound(kIceCloudSound));
        PlaySoundNear(&slot, nullptr);
    }
    // 2. The display filters of spell effects.
    if (FilterSelfEffects(passed, s.attackerId, s.targetId) || FilterPlayerEffects(passed, s.attackerId, s.targetId) ||
        FilterEffectsByLoad(passed))
        return false;
    // 3. Types never shown as objects.
    if (kHiddenTypes.Holds(passed)) return false;
    // 4. A listed id only takes the status and visibility bytes.
    auto listed = objects_.find(s.id);
    if (listed != objects_.end()) {
        VRKObject& o = *listed->second;
        o.m_visibility = static_cast<int8_t>(s.visibility);
        o.m_status = s.status;
        return true;
    }
    if (objects_.size() >= kMaxObjects) return false;

    // 5. - 7. A new object, placed relative to the own character.
    auto made = std::make_unique<VRKObject>();
    VRKObject& o = *made;
    o.m_sourceId = s.attackerId;
    o.m_targetId = s.targetId;
    const uint16_t mapX = static_cast<uint16_t>(std::clamp<int32_t>(s.x, 0, 0xFFFF));
    const uint16_t mapY = static_cast<uint16_t>(std::clamp<int32_t>(s.y, 0, 0xFFFF));
    // The list measures every object from the cell its last view shift committed. While a step of
    // the map view waits for that shift the player and the terrain are already one cell on: the
    // stand offset and the foreground in front of an item are looked up from there.
    int16_t stepX = 0, stepY = 0;
    const bool midStep = !committingShift_ && svc.StepInProgress(stepX, stepY);
    if (!midStep) stepX = stepY = 0;
    o.m_viewX = static_cast<int16_t>(mapX - centreX_);
    o.m_viewY = static_cast<int16_t>(mapY - centreY_);
    {
        int16_t ox = 0, oy = 0, height = 0;
        svc.GetStandOffset(static_cast<int16_t>(o.m_viewX - stepX + m_halfRangeX),
                           static_cast<int16_t>(o.m_viewY - stepY + m_halfRangeY), ox, oy, height);
        o.m_standHeight = height;
        o.m_viewY = static_cast<int16_t>(o.m_viewY + oy);
    }
    o.m_mapX = mapX;
    o.m_mapY = mapY;
    uint16_t type = passed;
    if (kVariantTypes[0].Holds(passed) || kVariantTypes[1].Holds(passed)) {
        o.m_variantForm = 1;
        type = static_cast<uint16_t>(passed - kVariantShift);
    } else if (passed == 0) {
        o.m_variantForm = 1;
    }
    o.m_status = s.status;
    o.m_type = type;
    if (objtables::IsCharacterDecoration(type)) {
        o.m_status = 0;
        o.m_id = static_cast<uint32_t>(effectId_.fetch_sub(1));
        o.m_serverId = s.id;
    } else {
        o.m_id = s.id;
    }
    const uint32_t now = svc.Now();
    o.m_frame = 1;
    o.m_frameStep = 1;
    o.m_direction = s.facing;
    o.m_animMode = 255;
    o.m_moveDivisor = 2;
    o.m_frameDelay = 1;
    o.m_attackDelay = 1;
    o.m_extentLeft = 0;
    o.m_extentRight = 0;
    o.m_extentUp = 1;
    o.m_extentDown = 1;
    o.m_labelOffsetY = -20;
    o.m_speechTime = now;
    o.m_nameTime = now;
    o.m_drawPass = 1;
    o.m_action = 1;
    o.m_overlapped = 1;
    o.m_skinIndex = -1;
    o.m_dyingFrame = 255;
    o.m_light = s.light;
    o.m_healthPercent = s.healthPercent;
    o.m_markerKind = s.markerKind;
    o.m_visibility = static_cast<int8_t>(s.visibility);
    o.m_layerColors.fill(255);
    o.m_keepOutOfView = s.keepOutOfView;
    o.m_effectArg = s.effectArg;
    o.m_linkedId = s.linkedId;
    if (objtables::IsDyingType(type)) {
        o.m_dyingType = 1;
        o.m_dyingTime = now;
    }
    o.m_kind = objtables::KindOfCode(s.kindCode);
    if (type == kKindFourType) o.m_kind = 4;
    if (ForcesTalkKind(type)) o.m_kind = 2;

    // 8. Items: the catalogue graphic gives the surface and the item class.
    CV2Sprite* graphic = nullptr;
    if (type <= kLastItemType) {
        graphic = FindGraphic(objtables::ItemGraphicId(type));
        if (!graphic) return false;
        ApplyItemClass(&o);
        o.m_surfaceWidth = graphic->GetWidth();
        o.m_surfaceHeight = graphic->GetHeight();
        o.m_hasType = graphic->HasType() ? 1 : 0;
        o.m_transparentIndex = graphic->GetTransparentIndex();
        const int16_t offX = std::min(graphic->GetOffsetX(), graphic->GetMirroredOffsetX());
        const int16_t offY = std::min(graphic->GetOffsetY(), graphic->GetMirroredOffsetY());
        o.m_surfaceOffsetX = static_cast<uint32_t>(static_cast<int32_t>(offX));
        o.m_surfaceOffsetY = static_cast<uint32_t>(static_cast<int32_t>(offY));
        o.m_surface.Create(graphic->GetWidth(), graphic->GetHeight(), 1, SurfaceColourKey(), offX, offY, 0, 0);
        o.m_surface.translucent = svc.ObjectTransparency() ? 1 : 0;
        o.m_extentLeft = 0;
        o.m_extentRight = 1;
        o.m_extentUp = 1;
        o.m_extentDown = 1;

        // 9. The foreground in front of an item on the ground, at its unshifted pixel position.
        if (o.m_standHeight == 0) {
            int32_t cx = 0, cy = 0;
            if (midStep) {
                cx = stepX == -1 ? 32 : stepX == 1 ? -32 : 0;
                cy = stepY == -1 ? 16 : stepY == 1 ? -16 : 0;
            }
            FrameBounds bounds{graphic->GetWidth(), graphic->GetHeight(), graphic->GetOffsetX(), graphic->GetOffsetY(),
                               0};
            ForgetOverlap(static_cast<int32_t>(o.m_id));
            const int32_t column = o.m_viewX + m_halfRangeX;
            const int32_t row = o.m_viewY + o.m_standHeight + m_halfRangeY;
            svc.DrawOverlap(column, row, column * 32 + offX + cx - 48, row * 16 + offY + cy + 13, &o.m_surface, bounds,
                            static_cast<int32_t>(o.m_id));
            o.m_overlapped = bounds.overlap ? 1 : 0;
        }
    }

    // 10. Per-type values, skin and sounds.
    ApplyTypeTables(o);

    // 11. The near light of the clock.
    {
        const double dist = std::sqrt(double(o.m_viewX) * o.m_viewX + double(o.m_viewY) * o.m_viewY);
        const int32_t d = std::clamp(static_cast<int32_t>(20.0 - dist), 0, 16);
        const int16_t v = static_cast<int16_t>(int32_t(o.m_light) * d / 16);
        NTime& clock = NTime::Instance();
        if (v > clock.m_nearLightHigh.load()) clock.m_nearLightHigh = v;
        if (v < clock.m_nearLightLow.load()) clock.m_nearLightLow = v;
    }

    // 12. Into the list and its pick cells.
    VRKObject* added = objects_.push_back(o.m_id, std::move(made));
    StoreCount();
    sortedFlag_.load()->store(false);
    FillPickGrid(added);

    // 13. A player character's appearance is asked for.
    AskAppearanceOfCharacter(*added);
    // 14. The relation colour.
    ApplyRelationColour(*added);
    return true;
}

namespace {

// Extents, label offset, frame count and random start of a display row.
void ApplyDisplayRow(VRKObject& o, const objtables::DisplayRow& row, ObjectServices& svc) {
    o.m_extentLeft = row.left;
    o.m_extentRight = row.right;
    o.m_extentUp = row.up;
    o.m_extentDown = row.down;
    o.m_labelOffsetY = row.labelOffset;
    if (row.frames) o.m_frameCount = row.frames;
    if (row.randomBelow) o.m_animTick = svc.BelowShort(row.randomBelow);
}

}  // namespace

void VisualObjectList::ApplyTypeTables(VRKObject& o) {
    ObjectServices& svc = Services();
    const uint16_t type = o.m_type;
    if (type <= kLastItemType) {
        if (const objtables::DisplayRow* row = objtables::ItemDisplayRow(type)) {
            ApplyDisplayRow(o, *row, svc);
            if (row->stateSound >= 0) {
                o.m_surface.translucent = 0;
                o.m_stateSound.Set(svc.DuplicateSound(static_cast<uint16_t>(row->stateSound)));
            }
        }
        return;
    }
    if (type < kFirstUnitType) return;
    if (const objtables::DisplayRow* row = objtables::UnitDisplayRow(type)) {
        ApplyDisplayRow(o, *row, svc);
        return;
    }
    const int32_t skin = objtables::SkinOfType(type);
    if (skin >= 0) {
        o.m_skinIndex = skin;
        SetupCreature(type, o);
        if (objtables::PlaysAppearanceSound(type)) PlaySoundNear(&o.m_attackSounds[0], &o);
    }
    if (objtables::IsCharacterDecoration(type)) {
        const bool man = type == kLitManDecoration || type == kManDecoration || type == kManDecoration2;
        o.m_effectValue = man ? objtype::kMan : objtype::kWoman;
        o.m_standHeight = 1;
        if (type == kLitManDecoration || type == kLitWomanDecoration)
            o.m_light = static_cast<int8_t>(kDecorationSkinCharacterLight);
    } else if (objtables::IsOwnTransformation(type)) {
        g_boOwnFigureVisible = false;
        g_boOwnFigureReady = false;
        o.m_standHeight = 1;
        const uint8_t dir = type == kLitOwnTransformation ? 1 : 2;
        if (type == kLitOwnTransformation) o.m_light = static_cast<int8_t>(kDecorationSkinCharacterLight);
        m_ownObject.m_direction = dir;
        m_ownStepDirection = dir;
    }
}

void VisualObjectList::AskAppearanceOfCharacter(const VRKObject& o) {
    if ((o.m_type == objtype::kMan || o.m_type == objtype::kWoman) && !o.m_appearanceKnown) {
        constexpr uint16_t kAppearanceRequest = 68;
        VRKPacket request;
        request.Put16(kAppearanceRequest).Put32(o.m_id).Put16(o.m_mapX).Put16(o.m_mapY);
        Services().Send(request);
    }
}
