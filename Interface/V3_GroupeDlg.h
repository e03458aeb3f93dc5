// The party window as the party display sees it: the member order (object ids in display order,
// the own character first when it is a member) and the member list (one row per member with its
// name, leader flag and life and mana percentages). Every change runs under the UI lock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/HudWindows.h"

struct PartyMemberRow {
    uint32_t id = 0;
    std::string name;
    bool leader = false;
    uint8_t lifePercent = 0, manaPercent = 0;
};

class V3_GroupeDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 300, kHeight = 320;

    static V3_GroupeDlg& GetInstance();
    // Hides the window when shown, else shows it.
    void Toggle(int unused = 0);
    // The members as the server lists them: the own character first when it is one, then the
    // members of the previous order that are still in the party, then the new ones; the list is
    // rebuilt in that order.
    void SetMembers(const std::vector<PartyMemberRow>& members, uint32_t ownId);
    // Swaps the member at `index` with the one before (up) or after (down); out of range: nothing.
    void MoveMemberUp(int64_t index);
    void MoveMemberDown(int64_t index);
    // The bars of the member with the id.
    void UpdateMemberBars(uint32_t id, uint8_t lifePercent, uint8_t manaPercent);
    // Read under the UI lock.
    const std::vector<uint32_t>& MemberOrder() const { return order_; }
    const std::vector<PartyMemberRow>& MemberList() const { return rows_; }
    size_t RowCount() const { return rows_.size(); }

private:
    V3_GroupeDlg();
    void RebuildList();

    std::vector<uint32_t> order_;
    std::vector<PartyMemberRow> members_;
    std::vector<PartyMemberRow> rows_;
};
