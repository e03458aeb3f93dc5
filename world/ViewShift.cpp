// The view shift: after a step or jump of the own character every object's offset from it moves
// the other way, objects out of range go, the near light is recomputed, local objects and map
// animations that reach the range's edge come in, the pick grid is rebuilt and the own
// character's mask behind foreground pieces is renewed.
#include <algorithm>
#include <cstdlib>

#include "sprites/BasicSprite.h"
#include "world/ObjectMapView.h"
#include "world/PickGrids.h"
#include "world/ObjectTypeTables.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

// The edge of the object range: one less than the range in one axis and within it in the other.
bool OnRangeEdge(int32_t ax, int32_t ay, int32_t rangeX, int32_t rangeY) {
    if (ax == rangeX - 1) return ay < rangeY;
    return ay == rangeY - 1 && ax < rangeX;
}

}  // namespace

void VisualObjectList::MarkPickCell(const VRKObject& o) {
    FillPickGrid(&o == &m_ownObject ? nullptr : &o);
    const int32_t col = o.m_viewX + m_halfRangeX, row = o.m_viewY + m_halfRangeY;
    if (pickIds_.Contains(col, row)) pickIds_.At(col, row) = o.m_id;
}

void VisualObjectList::ShiftObjects(int32_t dx, int32_t dy) {
    m_drawOrder.clear();  // it may name objects the shift drops; the next frame sorts again
    ClearPickGrids();
    pickIds_.Clear();
    StartNearLight();
    centreX_ += dx;
    centreY_ += dy;
    m_ownObject.m_mapX = uint16_t(std::clamp<int32_t>(centreX_, 0, 0xFFFF));
    m_ownObject.m_mapY = uint16_t(std::clamp<int32_t>(centreY_, 0, 0xFFFF));
    bool ownMarked = false;
    for (auto it = objects_.begin(); it != objects_.end();) {
        VRKObject& o = *it->second;
        o.m_viewX = int16_t(o.m_viewX - dx);
        o.m_viewY = int16_t(o.m_viewY - dy);
        if (!ownMarked && o.m_viewY >= 0 && (o.m_viewY >= 3 || !objtables::IsPickOrderDoor(o.m_type))) {
            MarkPickCell(m_ownObject);
            ownMarked = true;
        }
        if (std::abs(o.m_viewX) < m_halfRangeX || std::abs(o.m_viewY) < m_halfRangeY) {
            o.m_marked = 0;
            MarkPickCell(o);
        }
        if ((std::abs(o.m_viewX) < m_objectRangeX && std::abs(o.m_viewY) < m_objectRangeY) || o.m_keepOutOfView) {
            AddNearLight(o);
            ++it;
        } else {
            it = objects_.erase(it);
        }
    }
    StoreCount();

    // Local objects and map animations that have come onto the edge of the range. The shift has
    // committed the step: they are placed from the player's cell, the new centre.
    committingShift_ = true;
    struct EndCommit {
        bool& flag;
        ~EndCommit() { flag = false; }
    } endCommit{committingShift_};
    const VRKPlayer& p = VRKPlayer::Instance();
    const int32_t px = VRKPlayer::Get(p.m_x), py = VRKPlayer::Get(p.m_y), world = VRKPlayer::Get(p.m_world);
    const int32_t rx = m_objectRangeX, ry = m_objectRangeY;
    for (size_t i = 0; i < m_localObjects.size(); ++i) {
        const LocalObject r = m_localObjects[i];
        if (r.world == world && OnRangeEdge(std::abs(r.x - px), std::abs(r.y - py), rx, ry))
            AddPlacedObject(r.id, r.type, r.x, r.y, r.light, r.status);
    }
    if (m_mapAnimations)
        for (int i = 0; i < m_mapAnimationCount; ++i) {
            const MapAnimation r = m_mapAnimations[size_t(i)];
            if (r.world == world && OnRangeEdge(std::abs(r.x - px), std::abs(r.y - py), rx, ry))
                AddPlacedObject(r.id, uint16_t(r.type), r.x, r.y, r.light, r.status);
        }

    // The own character's mask behind the foreground pieces in front of it.
    BasicSprite* skin = SkinAt(m_ownSkinIndex);
    if (m_ownObject.m_frame != 0 && skin) {
        ForgetOverlap(kOwnOverlapId);
        FrameBounds bounds =
            skin->GetFrameBounds(m_ownObject.m_direction, m_ownObject.m_frame - 1, m_ownObject.m_action);
        if (mapView_)
            mapView_->DrawOverlap(m_halfRangeX, m_halfRangeY, m_halfRangeX * 32 - 48 + m_ownOverlap.offsetX,
                                  m_halfRangeY * 16 + 13 + m_ownOverlap.offsetY, &m_ownOverlap, bounds, kOwnOverlapId);
        m_ownObject.m_overlapped = uint8_t(bounds.overlap);
    }
    if (!ownMarked) MarkPickCell(m_ownObject);
}
