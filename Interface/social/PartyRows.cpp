#include "Interface/social/PartyRows.h"

#include <atomic>

#include "core/Global.h"
#include "sprites/TextLabel.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

HpMpMemberUI::HpMpMemberUI() {
    back_.SetSprites("V3_GroupePVBack", false, "");
    bar_.SetSprites("V3_GroupePV", false, "");
}

HpMpMemberUI::~HpMpMemberUI() = default;

UIRect HpMpMemberUI::BarClip(const UIRect& r, int32_t lifePercent) {
    const int32_t cut = r.Width() * (100 - lifePercent) / 100;
    return UIRect(r.left, r.top, r.right - cut, r.bottom);
}

void HpMpMemberUI::Draw(const DrawParams* params) {
    const UIRect r = GetRect();
    back_.SetRect(r);
    back_.Draw(params);
    bar_.SetRect(r);
    const UIRect clip = BarClip(r, member_.lifePercent);
    const RECT area{clip.left, clip.top, clip.right, clip.bottom};
    SpriteDrawParams block;
    block.clipRect = &area;
    bar_.Draw(&block);
}

TextMemberUI::TextMemberUI() = default;
TextMemberUI::~TextMemberUI() = default;

uint32_t TextMemberUI::ColourFor(bool present, bool leader) {
    if (present) return leader ? kLeaderPresent : kPresent;
    return leader ? kLeaderAway : kAway;
}

namespace {
std::atomic<uint64_t> g_lockTakes{0};
}  // namespace

uint64_t TextMemberUI::ObjectsLockTakes() { return g_lockTakes.load(std::memory_order_relaxed); }

bool TextMemberUI::IsPresent(uint32_t id) {
    g_lockTakes.fetch_add(1, std::memory_order_relaxed);
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold held(objects);
    return id == VRKPlayer::Get(VRKPlayer::Instance().m_id) || objects.IsTargetable(id, false);
}

void TextMemberUI::Draw(const DrawParams* params) {
    const uint32_t colour = ColourFor(IsPresent(member_.id), member_.leader);
    // The label keeps its font; the same text in the same colour renders nothing again.
    if (TextLabel* label = GetLabel())
        SetText(label->GetText(), colour, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
    StaticTextUI::Draw(params);
}
