// Lookups by id and by cell, relation colours and the pick grids of the world-object list.
#include <cstdlib>

#include "Network/VRKPacket.h"
#include "core/ProcessState.h"
#include "world/ObjectTypeTables.h"
#include "world/PickGrids.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

constexpr uint16_t kHostilityRequest = 198;
constexpr uint32_t kColourFivePriority = 10;

bool IsBlockingUnit(uint16_t t) {
    return t != objtype::kMan && t != objtype::kWoman && ((t >= 10001 && t <= 14999) || (t >= 20001 && t <= 24999));
}

// The relation colour of a unit from its kind; -1 keeps the colour it has.
int UnitColourOfKind(int8_t kind) {
    switch (kind) {
        case 1: return 0;
        case 2: return 3;
        case 4: return 2;
        default: return -1;
    }
}

}  // namespace

VRKObject* VisualObjectList::FindListed(uint32_t id) {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second.get();
}

bool VisualObjectList::GetObjectPos(int16_t& dx, int16_t& dy, uint32_t id) {
    uint8_t colour = 0;
    return GetObjectPosAndRelation(dx, dy, colour, id);
}

bool VisualObjectList::GetObjectPosAndDying(int16_t& dx, int16_t& dy, bool& dying, uint32_t id) {
    VRKObject* o = Find(id);
    if (!o || !GetObjectPos(dx, dy, id)) return false;
    dying = o->m_dying != 0;
    return true;
}

bool VisualObjectList::GetObjectPosAndRelation(int16_t& x, int16_t& y, uint8_t& colour, uint32_t id) {
    VRKObject* o = Find(id);
    if (!o) return false;
    x = o->m_viewX;
    y = o->m_viewY;
    colour = o->m_relation;
    return true;
}

bool VisualObjectList::GetUnitPos(int16_t& x, int16_t& y, uint32_t id, bool anyObject) {
    if (anyObject) return GetObjectPos(x, y, id);
    VRKObject* o = Find(id);
    if (!o || o->m_type <= 9999) return false;
    x = o->m_viewX;
    y = o->m_viewY;
    return true;
}

bool VisualObjectList::GetUnitPos(int16_t& x, int16_t& y, uint32_t id) {
    return GetUnitPos(x, y, id, VRKPlayer::Get(VRKPlayer::Instance().m_targetAnyObject) != 0);
}

bool VisualObjectList::ObjectAtCell(int16_t dx, int16_t dy, int16_t& x, int16_t& y) {
    const uint32_t id = g_pickIdGrid.At(dx + 11, dy + 16);
    if (id == 0) return false;
    return GetObjectPos(x, y, id);
}

bool VisualObjectList::IsDying(const VRKObject& o) {
    return (o.m_type >= 15000 && o.m_type <= 20000) || (o.m_type >= 25000 && o.m_type <= 30000) || o.m_dying != 0;
}

bool VisualObjectList::IsTargetable(uint32_t id, bool force) {
    VRKObject* o = Find(id);
    if (!o) return false;
    if (force) return true;
    return !objtables::IsDyingType(o->m_type);
}

bool VisualObjectList::IsAlive(uint32_t id) {
    VRKObject* o = Find(id);
    return !o || !IsDying(*o);
}

bool VisualObjectList::IsRemovePending(uint32_t id) {
    VRKObject* o = Find(id);
    return !o || o->m_removePending != 0;
}

uint8_t VisualObjectList::GetDirection(uint32_t objectId, uint32_t fromId, bool apply) {
    int32_t fx = 0, fy = 0;
    if (fromId != m_ownObject.m_id) {
        if (VRKObject* from = Find(fromId)) {
            fx = from->m_viewX;
            fy = from->m_viewY;
        }
    }
    VRKObject* o = Find(objectId);
    if (!o) return 2;
    const int32_t x = o->m_viewX, y = o->m_viewY;
    uint8_t d = 1;
    if (x > fx && y == fy)
        d = 4;
    else if (x < fx && y == fy)
        d = 6;
    else if (x == fx && y < fy)
        d = 2;
    else if (x == fx && y > fy)
        d = 8;
    else if (x > fx && y < fy)
        d = 1;
    else if (x > fx && y > fy)
        d = 7;
    else if (x < fx && y < fy)
        d = 3;
    else if (x < fx && y > fy)
        d = 9;
    if (apply) o->m_direction = d;
    return d;
}

// ---- Relation colours ----

void VisualObjectList::RecolourByRelation() {
    const bool hostile = Services().AllHostile();
    for (auto& [id, o] : objects_) {
        if (hostile && o->m_type > 10000) {
            o->m_relation = 2;
        } else if (o->m_type >= 10001) {
            const int c = UnitColourOfKind(o->m_kind);
            if (c >= 0) o->m_relation = static_cast<uint8_t>(c);
        }
    }
    RebuildPickGrids();
}

void VisualObjectList::SetRelationMode(int32_t mode) {
    if (mode >= 0 && mode <= 2) Services().SetTargetPickMode(mode);
    RecolourByRelation();
}

void VisualObjectList::MarkHostile(uint32_t id) {
    VRKObject* o = Find(id);
    if (!o || o == &m_ownObject) return;
    if (o->m_type < 10001) {
        RecolourItem(*o);
    } else if (o->m_kind != 4) {
        o->m_kind = 4;
        o->m_relation = 2;
    }
    FillPickGrid(o);
}

void VisualObjectList::ApplyRelationColour(VRKObject& o) {
    if (o.m_kind == 5) {
        o.m_relation = 0;
        return;
    }
    if (Services().AllHostile() && o.m_type > 10000) {
        o.m_relation = 2;
        return;
    }
    if (o.m_type <= 10000) return;  // items keep their class
    const int c = UnitColourOfKind(o.m_kind);
    if (c >= 0) o.m_relation = static_cast<uint8_t>(c);
}

void VisualObjectList::RequestHostilityToggle() {
    VRKPacket request;
    request.Put16(kHostilityRequest).Put32(Services().AllHostile() ? 0u : 1u);
    Services().Send(request);
}

// ---- Pick grids ----

void VisualObjectList::FillPattern(int32_t column0, int32_t row0, int32_t left, int32_t right, int32_t up, int32_t down,
                                   int32_t divisor, int32_t centreColumn, int32_t rowShift, uint8_t colour, uint32_t id,
                                   bool colourFiveRule) {
    ObjectServices& svc = Services();
    const int32_t mode = svc.TargetPickMode();
    const bool hostile = svc.AllHostile();
    const bool yieldingItem = colourFiveRule && colour == 5 && !svc.HasPickCallback() && !svc.CtrlOrAltHeld();
    const bool keepsClaims = ((colour == 0 || colour == 3) && mode == 0) || (colour == 2 && mode == 2);
    for (int32_t i = -left; i <= right; ++i) {
        for (int32_t j = -up; j <= down - 1; ++j) {
            const int32_t cx = column0 + i, cy = row0 + j;
            if (!g_pickDepthGrid.Contains(cx, cy)) continue;
            uint32_t p = static_cast<uint32_t>(std::abs(i - centreColumn) + std::abs((j + rowShift) / divisor));
            // An item to pick up claims with priority 10 (0 in all-hostile mode), so that it yields
            // to every stronger claim.
            if (yieldingItem) p = hostile ? 0 : kColourFivePriority;
            uint32_t& depth = g_pickDepthGrid.At(cx, cy);
            if (depth < p) continue;
            if (!yieldingItem) {
                if (keepsClaims && (g_pickClassGrid.At(cx, cy) == 2 || mode == 2) && g_pickIdGrid.At(cx, cy) != 0)
                    continue;
                if (depth == kColourFivePriority) continue;
            }
            g_pickClassGrid.Store(cx, cy, colour);
            g_pickIdGrid.At(cx, cy) = id;
            depth = p;
        }
    }
}

void VisualObjectList::FillPickGrid(const VRKObject* o) {
    ObjectServices& svc = Services();
    if (o && !svc.CastGroupMemberWithCtrlc() && svc.AllHostile() && svc.IsPartyMember(o->m_id)) o = nullptr;
    if (!o) {
        // The own character: two columns by nine rows around its cell.
        FillPattern(m_halfRangeX, m_halfRangeY + 1, 1, 0, 7, 2, 5, 0, 3, m_ownObject.m_relation, m_ownObject.m_id,
                    false);
        return;
    }
    const int32_t L = o->m_extentLeft, R = o->m_extentRight, U = o->m_extentUp, D = o->m_extentDown;
    const int32_t cc = (L + R) % 2 - L + (L + R) / 2;
    const int32_t rs = U - (U + D) / 2;
    const int32_t dv = o->m_type <= 10000 ? 2 : 5;
    FillPattern(o->m_viewX + m_halfRangeX, o->m_viewY + m_halfRangeY + 1, L, R, U, D, dv, cc, rs, o->m_relation,
                o->m_id, true);
    if (IsBlockingUnit(o->m_type)) g_pickUnitGrid.At(o->m_viewX + m_halfRangeX - 1, o->m_viewY + m_halfRangeY - 1) = 1;
}

void VisualObjectList::RebuildPickGrids() {
    ClearPickGrids();
    bool ownFilled = false;
    for (auto& [id, o] : objects_) {
        if (!ownFilled && o->m_viewY >= 0 && !(objtables::IsPickOrderDoor(o->m_type) && o->m_viewY <= 2)) {
            FillPickGrid(nullptr);
            ownFilled = true;
        }
        if (std::abs(int32_t(o->m_viewX)) >= m_halfRangeX && std::abs(int32_t(o->m_viewY)) >= m_halfRangeY) continue;
        FillPickGrid(o.get());
        o->m_marked = 0;
    }
    if (!ownFilled) FillPickGrid(nullptr);
}

void VisualObjectList::ToggleMarkAt(int16_t viewX, int16_t viewY) {
    VRKObject* last = nullptr;
    for (auto& [id, o] : objects_)
        if (o->m_viewX == viewX && o->m_viewY == viewY) last = o.get();
    if (last) last->m_marked = last->m_marked ? 0 : 1;
}
