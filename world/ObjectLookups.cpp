// The small lookups of the world-object list: overlap ids, catalogue sprites, item classes and
// the graphic variant of the ground under a cell.
#include "core/CharacterOptions.h"
#include "world/ObjectMapView.h"
#include "world/VisualObjectList.h"

void VisualObjectList::CollectOverlapIds(int32_t id, std::vector<int32_t>& ids) {
    if (!CharacterOptions::Instance().GetAnimatedDecors()) return;
    ids.clear();
    if (m_overlapAnimations.count(id)) ids.push_back(id);
}

void VisualObjectList::ApplyItemClass(VRKObject* object) {
    if (!object || object->m_type >= 10000) return;
    object->m_relation = m_itemClasses[BaseItemId(object->m_type)];
}

int32_t VisualObjectList::GraphicForGroundId(uint16_t g) {
    if ((g >= 5 && g <= 8) || g == 17 || g == 26 || g == 29 || g == 32 || g == 33 || (g >= 87 && g <= 94) ||
        (g >= 107 && g <= 110) || g == 112 || g == 114 || g == 116 || g == 118 || g == 120 || g == 122 || g == 124)
        return 1390;
    if (g == 51 || g == 54) return 1430;
    if ((g >= 63 && g <= 67) || (g >= 83 && g <= 85)) return 427;
    if (g == 68 || g == 69 || g == 86) return 477;
    return 1410;
}

int32_t VisualObjectList::GraphicForGround(int32_t x, int32_t y) {
    ObjectMapView* view = GetObjectMapView();
    return GraphicForGroundId(view ? view->GroundId(x, y) : 0);
}
