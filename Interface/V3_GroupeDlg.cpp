#include "Interface/V3_GroupeDlg.h"

#include <algorithm>
#include <utility>

#include "ui/RootBoxUI.h"

namespace {
CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
}  // namespace

V3_GroupeDlg::V3_GroupeDlg() : LayoutWindow(kWidth, kHeight) { Attach(); }

V3_GroupeDlg& V3_GroupeDlg::GetInstance() {
    static V3_GroupeDlg window;
    return window;
}

void V3_GroupeDlg::Toggle(int) {
    CriticalSectionLock hold(UiLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    Show(true, true);
}

void V3_GroupeDlg::SetMembers(const std::vector<PartyMemberRow>& members, uint32_t ownId) {
    CriticalSectionLock hold(UiLock());
    auto isMember = [&](uint32_t id) {
        return std::any_of(members.begin(), members.end(), [id](const PartyMemberRow& m) { return m.id == id; });
    };
    std::vector<uint32_t> order;
    auto add = [&](uint32_t id) {
        if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    };
    if (isMember(ownId)) add(ownId);
    for (uint32_t id : order_)
        if (isMember(id)) add(id);
    for (const PartyMemberRow& m : members) add(m.id);
    order_ = std::move(order);
    members_ = members;
    RebuildList();
}

void V3_GroupeDlg::RebuildList() {
    rows_.clear();
    for (uint32_t id : order_)
        for (const PartyMemberRow& m : members_)
            if (m.id == id) {
                rows_.push_back(m);
                break;
            }
}

void V3_GroupeDlg::MoveMemberUp(int64_t index) {
    CriticalSectionLock hold(UiLock());
    if (index <= 0 || index >= int64_t(order_.size())) return;
    std::swap(order_[size_t(index)], order_[size_t(index - 1)]);
    RebuildList();
}

void V3_GroupeDlg::MoveMemberDown(int64_t index) {
    CriticalSectionLock hold(UiLock());
    if (index < 0 || index + 1 >= int64_t(order_.size())) return;
    std::swap(order_[size_t(index)], order_[size_t(index + 1)]);
    RebuildList();
}

void V3_GroupeDlg::UpdateMemberBars(uint32_t id, uint8_t lifePercent, uint8_t manaPercent) {
    CriticalSectionLock hold(UiLock());
    for (auto* list : {&members_, &rows_})
        for (PartyMemberRow& m : *list)
            if (m.id == id) {
                m.lifePercent = lifePercent;
                m.manaPercent = manaPercent;
            }
}
