// Wiring of the inventory: the dispatcher's item, status, gold, weight and name messages reach the
// inventory window and the own character's values; the inventory hotkey opens it; its tabs switch
// to the other character windows; the active effects window uses its items.
#include "Interface/CharacterWindows.h"
#include "Interface/ChestWindows.h"
#include "Interface/UtilityWindows.h"
#include "Interface/V3_EffectStatusDlg.h"
#include "Interface/V3_GroupeDlg.h"
#include "Interface/V3_MacroDlg.h"
#include "Interface/V3_InvDlg.h"
#include "Interface/V3_TradeDlg.h"
#include "app/wiring/WorldEntry.h"
#include "game/InventoryMessages.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

class InventoryAdapter : public InventoryMessageTarget {
public:
    void ApplyItemList(const std::vector<ArrivingItem>& items) override {
        V3_InvDlg::GetInstance().ApplyItemList(items);
    }
    void ApplyStatus(const StatusMessage& m) override {
        VRKPlayer& p = VRKPlayer::Instance();
        VRKPlayer::Set(p.m_health, m.life);
        VRKPlayer::Set(p.m_healthMax, m.lifeMax);
        VRKPlayer::Set(p.m_mana, m.mana);
        VRKPlayer::Set(p.m_manaMax, m.manaMax);
        VRKPlayer::Set(p.m_experience, static_cast<int64_t>(m.experience));
        VRKPlayer::Set(p.m_armorCurrent, m.armour);
        VRKPlayer::Set(p.m_armorBase, m.armourBase);
        for (size_t i = 0; i < m.attributeCurrent.size(); ++i) {
            VRKPlayer::Set(p.m_attributeCurrent[i + 1], m.attributeCurrent[i]);
            VRKPlayer::Set(p.m_attributeBase[i + 1], m.attributeBase[i]);
        }
        VRKPlayer::Set(p.m_weight, m.weight);
        VRKPlayer::Set(p.m_weightMax, m.weightMax);
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        if (inventory.IsVisible()) inventory.Refresh();
    }
    void ApplyGold(int64_t gold) override {
        VRKPlayer::Set(VRKPlayer::Instance().m_gold, gold);
        V3_InvDlg::GetInstance().UpdateGoldText();
    }
    void ApplyWeight(uint16_t weight, uint16_t limit) override {
        VRKPlayer& p = VRKPlayer::Instance();
        VRKPlayer::Set(p.m_weight, weight);
        VRKPlayer::Set(p.m_weightMax, limit);
        V3_InvDlg& inventory = V3_InvDlg::GetInstance();
        if (!V3_StatsDlg::GetInstance().IsVisible() && inventory.IsVisible()) inventory.UpdateWeightText();
        chests::UpdateWeightOfFirstVisible();
    }
    void ApplyItemName(const ItemNameMessage& m) override {
        if (m.kind == 0)
            V3_InvDlg::GetInstance().SetItemName(m.id, m.name, m.colour);
        else if (m.kind == V3_TradeDlg::kOwnKind || m.kind == V3_TradeDlg::kPartnerKind)
            V3_TradeDlg::GetInstance().SetItemName(m.id, m.name, m.colour, m.kind);
        else
            ApplyChestItemName(m);
    }
};

// Shows a character window that has no toggle of its own yet, or hides it when shown.
void ToggleShown(LayoutWindow& window) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    if (window.IsVisible())
        window.Hide();
    else
        window.Show(true, true);
}

// The inventory's tabs: each opens its character window (the inventory then hides itself).
// Professions (4), guild (5) and settings (9) have no window in this build: their tabs do nothing.
void WireInventoryTabs() {
    V3_InvDlg::SetTabAction(1, [] { ToggleShown(V3_StatsDlg::GetInstance()); });
    V3_InvDlg::SetTabAction(3, [] { ToggleShown(V3_SpellDlg::GetInstance()); });
    V3_InvDlg::SetTabAction(6, [] { V3_GroupeDlg::GetInstance().Toggle(); });
    V3_InvDlg::SetTabAction(7, [] { V3_MacroDlg::GetInstance().Toggle(); });
    V3_InvDlg::SetTabAction(8, [] { ToggleShown(V3OptionsDlg::GetInstance()); });
}

}  // namespace

void WireInventoryMessages(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    static InventoryAdapter adapter;
    SetInventoryMessageTarget(&adapter);
    // A click on an effect that an item gave uses the first carried item of its type.
    V3_EffectStatusDlg::SetItemSource({&V3_InvDlg::UseFirstOfType});
    WireInventoryTabs();
    RegisterInventoryMessageHandlers(registerHandler);
}

}  // namespace startup
