// The small lookups of the world-object list: overlap ids, catalogue sprites, item classes and
// the graphic variant of the ground under a cell.
#include "core/CharacterOptions.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

void VisualObjectList::CollectOverlapIds(int32_t id, std::vector<int32_t>& ids) {
    if (!CharacterOptions::Instance().GetAnimatedDecors()) return;
    ids.clear();
    if (m_overlapAnimations.count(id)) ids.push_back(id);
}

CV2Sprite* VisualObjectList::FindGraphic(int32_t id) {
    auto it = m_animations.find(static_cast<uint16_t>(id));
    return it == m_animations.end() ? nullptr : &it->second;
}

CV2Sprite* VisualObjectList::FindEffectGraphic(int32_t type) {
    auto it = m_animations23000.find(static_cast<uint16_t>(type - 23000));
    return it == m_animations23000.end() ? nullptr : &it->second;
}

uint16_t VisualObjectList::ItemClassType(uint16_t type) {
    switch (type) {
        case 18: return 41;
        case 19: return 42;
        case 20: return 238;
        case 130: return 15;
        case 131: return 16;
        case 132: return 17;
        case 133: return 105;
        case 134: return 106;
        case 138: return 135;
        case 139: return 136;
        case 140: return 137;
        case 327: return 323;
        case 459: return 458;
        case 547: return 543;
        case 548: return 544;
        case 549: return 545;
        case 550: return 546;
        case 771: return 769;
        case 772: return 770;
        case 793: return 791;
        case 794: return 792;
        case 806: return 804;
        case 807: return 805;
        case 819: return 817;
        case 820: return 818;
        case 832: return 830;
        case 833: return 831;
        case 845: return 843;
        case 846: return 844;
        case 858: return 856;
        case 859: return 857;
        case 1067: return 1065;
        case 1068: return 1066;
        default: return type;
    }
}

void VisualObjectList::ApplyItemClass(VRKObject* object) {
    if (!object || object->m_type >= 10000) return;
    object->m_relation = m_itemClasses[ItemClassType(object->m_type)];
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
    return GraphicForGroundId(Tileset::Instance().GetGroundId(x, y));
}
