// The object list's draw-order build: the objects that are done or out of the keep range go
// (spawning their follow-ups), transformation effects become their follow-ups, and the rest are
// ordered back to front (OrderForDrawing).
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "world/DrawOrder.h"
#include "world/ObjectAnimation.h"
#include "world/ObjectTypeTables.h"
#include "world/VisualObjectList.h"

namespace {

bool IsTransformationSource(uint16_t t) { return t == 30126 || t == 30127 || t == 30129 || t == 30130; }

}  // namespace

bool VisualObjectList::HasLinkedObject(uint32_t id) {
    if (id == 0) return false;
    for (const auto& [key, o] : objects_)
        if (o->m_effectArg == id) return true;
    return false;
}

uint32_t VisualObjectList::RemoveForDrawing(uint32_t id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) return 0;
    VRKObject& o = *it->second;
    uint32_t spawned = 0;
    if (o.m_effectValue != 0) {
        ObjectSpawn s;
        s.id = static_cast<uint32_t>(TakeLocalObjectId());
        s.type = static_cast<uint16_t>(o.m_effectValue);
        s.x = o.m_mapX;
        s.y = o.m_mapY;
        s.facing = o.m_direction;
        s.healthPercent = 100;
        s.attackerId = o.m_sourceId;
        s.targetId = o.m_targetId;
        if (SpawnFollowUp(s, o, 0)) spawned = s.id;
    }
    if (o.m_hostId != 0 && o.m_hostId != m_ownObject.m_id)
        if (VRKObject* host = Find(o.m_hostId); host && host->m_attachedCount > 0) --host->m_attachedCount;
    objects_.erase(it);
    return spawned;
}

bool VisualObjectList::SpawnFollowUp(const ObjectSpawn& spawn, const VRKObject& from, uint8_t relationCode) {
    const int8_t light = from.m_light;
    const uint8_t combat = from.m_markerKind;
    const int8_t visibility = from.m_visibility;
    if (!AddObject(spawn)) return false;
    if (VRKObject* o = Find(spawn.id)) {
        o->m_light = light;
        o->m_markerKind = combat;
        o->m_visibility = visibility;
        o->m_kind = objtables::KindOfCode(relationCode);
    }
    return true;
}

void VisualObjectList::SortForDrawing() {
    m_drawOrder.clear();
    if (objects_.empty()) {
        // Nothing to order: a list emptied after an arrival (a switch or a placement removes every
        // object) is sorted as well, or the game thread would wait for a sort with no step.
        m_listOrder.clear();
        StoreCount();
        sortedFlag_.load()->store(true);
        return;
    }
    // The walk follows the list's order: the last draw order, then objects added since (by id).
    std::vector<uint32_t>& walk = m_walkScratch;
    walk.clear();
    for (uint32_t id : m_listOrder)
        if (objects_.count(id)) walk.push_back(id);
    const size_t known = walk.size();
    for (const auto& [id, o] : objects_)
        if (!std::binary_search(m_listOrderSorted.begin(), m_listOrderSorted.end(), id)) walk.push_back(id);
    std::sort(walk.begin() + static_cast<ptrdiff_t>(known), walk.end());

    std::vector<DrawSortEntry>& table = m_sortScratch;
    bool transformation = false;
    bool restart = true;
    while (restart) {
        restart = false;
        table.clear();
        transformation = false;
        for (size_t i = 0; i < walk.size(); ++i) {
            auto found = objects_.find(walk[i]);
            if (found == objects_.end()) continue;
            VRKObject& o = *found->second;
            const bool linked = o.m_linkedId != 0 && HasLinkedObject(o.m_linkedId);
            // A transformation effect that has run far enough becomes its follow-up in place.
            const bool late = (IsTransformationSource(o.m_type) && o.m_frame >= 25) ||
                              ((o.m_type == 30305 || o.m_type == 30306) && o.m_frame >= 90);
            if (late && o.m_effectValue != 0) {
                ObjectSpawn s;
                s.id = o.m_serverId;
                s.type = static_cast<uint16_t>(o.m_effectValue);
                s.x = o.m_mapX;
                s.y = o.m_mapY;
                s.facing = 2;
                s.healthPercent = 100;
                s.attackerId = o.m_sourceId;
                s.targetId = o.m_targetId;
                o.m_effectValue = 0;
                // The follow-up must not replace the effect it comes from while the walk holds it.
                if (s.id != o.m_id) SpawnFollowUp(s, o, 2);
                // The ordering waits for the next frame: this frame draws the list as it stands, the
                // last order, the objects added since and a new follow-up last.
                const auto walked = static_cast<ptrdiff_t>(walk.size());
                for (const auto& [id, object] : objects_)
                    if (std::find(walk.begin(), walk.begin() + walked, id) == walk.begin() + walked) walk.push_back(id);
                m_listOrder.clear();
                for (uint32_t id : walk)
                    if (auto it = objects_.find(id); it != objects_.end()) {
                        m_drawOrder.push_back(it->second.get());
                        m_listOrder.push_back(id);
                    }
                m_listOrderSorted = m_listOrder;
                std::sort(m_listOrderSorted.begin(), m_listOrderSorted.end());
                StoreCount();
                return;
            }
            const uint16_t t = o.m_type;
            if (t == 30128 || t == 30131 || t == 30307) {
                transformation = true;
                if (((t == 30128 || t == 30131) && o.m_frame > 88) || (t == 30307 && o.m_frame > 104))
                    g_boOwnMovementAllowed = true;
                if ((t == 30128 && o.m_frame > 24) || (t == 30131 && o.m_frame > 77) || (t == 30307 && o.m_frame > 89))
                    g_boOwnFigureVisible = true;
            }
            const bool inRange =
                (std::abs(int(o.m_viewX)) < m_objectRangeX && std::abs(int(o.m_viewY)) < m_objectRangeY) ||
                o.m_keepOutOfView != 0;
            const bool done = inRange && o.m_removePending && Arrived(o) && o.m_actions.IsEmpty() &&
                              o.m_attachedCount == 0 && !linked;
            if (!inRange || done) {
                const uint32_t spawned = RemoveForDrawing(walk[i]);
                walk.erase(walk.begin() + static_cast<ptrdiff_t>(i));
                if (spawned != 0 && std::find(walk.begin(), walk.end(), spawned) == walk.end()) walk.push_back(spawned);
                restart = true;
                break;
            }
            DrawSortEntry entry;
            entry.k1 = static_cast<int16_t>(o.m_viewY + o.m_standHeight);
            entry.k2 = o.m_standHeight;
            entry.k3 = o.m_viewX;
            entry.k4 = o.m_hostId == 0 ? 1u : o.m_hostId;
            entry.object = &o;
            table.push_back(entry);
        }
    }
    if (!transformation) {
        g_boOwnFigureVisible = true;
        g_boOwnMovementAllowed = true;
    }
    OrderForDrawing(table);
    m_listOrder.clear();
    for (const DrawSortEntry& e : table) {
        m_drawOrder.push_back(e.object);
        m_listOrder.push_back(e.object->m_id);
    }
    m_listOrderSorted = m_listOrder;
    std::sort(m_listOrderSorted.begin(), m_listOrderSorted.end());
    StoreCount();
    sortedFlag_.load()->store(true);
}
