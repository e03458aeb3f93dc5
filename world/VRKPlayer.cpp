#include "world/VRKPlayer.h"

#include "core/Global.h"

namespace {

// Floor of a / b for b > 0.
int32_t PlayerFloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-(int64_t)a + b - 1) / b); }

}  // namespace

VRKPlayer& VRKPlayer::Instance() {
    static VRKPlayer player;
    return player;
}

VRKPlayer::VRKPlayer() = default;

VRKPlayer::~VRKPlayer() { ClearCrafting(); }

void VRKPlayer::ClearCrafting() {
    CriticalSectionLock hold(m_lock);
    for (auto& entry : m_crafting) {
        entry->professions.clear();
        for (auto& formula : entry->formulas) formula->ingredients.clear();
        entry->formulas.clear();
    }
    m_crafting.clear();
}

void VRKPlayer::ReplaceCrafting(std::unique_ptr<CraftingEntry> entry) {
    CriticalSectionLock hold(m_lock);
    ClearCrafting();
    if (entry) m_crafting.push_back(std::move(entry));
}

void VRKPlayer::ScreenToTile(int32_t screenX, int32_t screenY, int32_t& tileX, int32_t& tileY) const {
    const Global& g = Global::GetInstance();
    const int32_t cornerX = g.GetHalfViewWidth() - 16, cornerY = g.GetHalfViewHeight() + 24;
    tileX = PlayerFloorDiv(screenX - cornerX, 32) + Get(m_x);
    tileY = PlayerFloorDiv(screenY - cornerY, 16) + Get(m_y);
}
