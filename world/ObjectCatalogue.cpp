// The world-object list's look-ups into the catalogue it holds: the graphics maps, the item
// classes and the member sprites of the draw pass.
#include <algorithm>

#include "world/VisualObjectList.h"

namespace {

// Item types shown with the picture (and given the class) of another id.
constexpr std::pair<uint16_t, uint16_t> kBaseItemIds[] = {
    {18, 41},   {19, 42},   {20, 238},  {130, 15},  {131, 16},    {132, 17},   {133, 105}, {134, 106}, {138, 135},
    {139, 136}, {140, 137}, {327, 323}, {459, 458}, {547, 543},   {548, 544},  {549, 545}, {550, 546}, {771, 769},
    {772, 770}, {793, 791}, {794, 792}, {806, 804}, {807, 805},   {819, 817},  {820, 818}, {832, 830}, {833, 831},
    {845, 843}, {846, 844}, {858, 856}, {859, 857}, {1067, 1065}, {1068, 1066}};

constexpr int32_t kStaticUnitFirstType = 23000;

}  // namespace

CV2Sprite* VisualObjectList::FindGraphic(int32_t id) {
    auto it = m_animations.find(static_cast<uint16_t>(id & 0xFFFF));
    return it == m_animations.end() ? nullptr : &it->second;
}

CV2Sprite& VisualObjectList::GetGraphic(int32_t id) { return m_animations[static_cast<uint16_t>(id & 0xFFFF)]; }

CV2Sprite* VisualObjectList::FindEffectGraphic(int32_t type) {
    const auto key = static_cast<uint16_t>(static_cast<uint32_t>(type - kStaticUnitFirstType) & 0xFFFF);
    auto it = m_staticUnitGraphics.find(key);
    return it == m_staticUnitGraphics.end() ? nullptr : &it->second;
}

uint16_t VisualObjectList::BaseItemId(uint16_t type) {
    for (const auto& [from, to] : kBaseItemIds)
        if (from == type) return to;
    return type;
}

int VisualObjectList::HealthBarElement(int32_t percent) {
    // 64-bit: no overflow for any value a message can carry; a negative percent stays at the
    // empty bar and one above 100 at the full bar.
    const int64_t filled = std::min<int64_t>(kBarElements - 1, int64_t{percent} * kBarElements / 100);
    return static_cast<int>(std::clamp<int64_t>(kBarElements - 1 - filled, 0, kBarElements - 1));
}

CV2Sprite* VisualObjectList::HealthBar(int style, int32_t percent) {
    if (style != 1 && style != 2) return nullptr;
    return &m_healthBarSprites[static_cast<size_t>(2 * (style - 1))][static_cast<size_t>(HealthBarElement(percent))];
}

CV2Sprite* VisualObjectList::HealthBarMask(int style, int32_t percent) {
    if (style != 1 && style != 2) return nullptr;
    return &m_healthBarSprites[static_cast<size_t>(2 * (style - 1) + 1)]
                              [static_cast<size_t>(HealthBarElement(percent))];
}

CV2Sprite* VisualObjectList::TargetFrame(int style) {
    if (style != 1 && style != 2) return nullptr;
    return &m_sprites[static_cast<size_t>(2 * (style - 1))];
}

CV2Sprite* VisualObjectList::TargetFrameMask(int style) {
    if (style != 1 && style != 2) return nullptr;
    return &m_sprites[static_cast<size_t>(2 * (style - 1) + 1)];
}

CV2Sprite* VisualObjectList::TagSprite(int64_t tag) {
    if (tag < 1 || tag > kTags) return nullptr;
    return &m_iconSprites[static_cast<size_t>(tag - 1)];
}

CV2Sprite* VisualObjectList::SmileySprite(int64_t smiley) {
    if (smiley < 1 || smiley > kSmileys) return nullptr;
    return &m_emoteSprites[static_cast<size_t>(smiley - 1)];
}

CV2Sprite* VisualObjectList::CombatMarker(int64_t mode) {
    if (mode < 1 || mode > kMarkerSets) return nullptr;
    const size_t set = static_cast<size_t>(mode - 1);
    return &m_combatMarkerSprites[set][m_combatMarkerCounts[set] % kMarkerFrames];
}

void VisualObjectList::CountCombatMarkerDraw(int64_t mode) {
    if (mode < 1 || mode > kMarkerSets) return;
    const size_t set = static_cast<size_t>(mode - 1);
    uint32_t& frame = m_combatMarkerCounts[set];
    uint32_t& tick = m_combatMarkerCounts[set + kMarkerSets];
    if (++tick < kMarkerTicksPerFrame) return;
    tick = 0;
    frame = (frame + 1) % kMarkerFrames;
}

uint32_t VisualObjectList::CombatMarkerFrame(int mode) const {
    return mode >= 1 && mode <= kMarkerSets ? m_combatMarkerCounts[static_cast<size_t>(mode - 1)] : 0;
}

uint32_t VisualObjectList::CombatMarkerTick(int mode) const {
    return mode >= 1 && mode <= kMarkerSets ? m_combatMarkerCounts[static_cast<size_t>(mode - 1 + kMarkerSets)] : 0;
}
