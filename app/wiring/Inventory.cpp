// Wiring of the inventory: the dispatcher's item, status, gold, weight and name messages reach the
// inventory window and the own character's values; the inventory hotkey opens it; its tabs switch
// to the other character windows; the active effects window uses its items.
#include "Interface/character/CharacterWindows.h"
#include "Interface/chests/ChestWindows.h"
#include "Interface/windowkit/HudWindows.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/options/V3_DisplayHelpDlg.h"
#include "Interface/options/V3_DisplaySpecialDlg.h"
#include "Interface/items/V3_ItemInfoDlg.h"
#include "Interface/options/TabbedWindowOpener.h"
#include "Interface/options/V3_SettingsDlg.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/items/InventoryActions.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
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
        VRKPlayer::Set(p.m_freeStatPoints, m.statPoints);
        VRKPlayer::Set(p.m_level, m.level);
        VRKPlayer::Set(p.m_otherPoints, m.otherPoints);
        VRKPlayer::Set(p.m_alignment, m.alignment);
        VRKPlayer::Set(p.m_baseLifeMax, m.baseLifeMax);
        VRKPlayer::Set(p.m_baseManaMax, m.baseManaMax);
        VRKPlayer::Set(p.m_statusValue1, m.statusValue1);
        VRKPlayer::Set(p.m_statusValue2, m.statusValue2);
        VRKPlayer::Set(p.m_interactionPoints1, m.interactionPoints1);
        VRKPlayer::Set(p.m_interactionPoints2, m.interactionPoints2);
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (stats.IsVisible()) stats.UpdateCharCheet("OK-RQ_GetStatus");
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
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (stats.IsVisible())
            stats.UpdateWeightText();
        else if (inventory.IsVisible())
            inventory.UpdateWeightText();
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

// The inventory's tabs (1 statistics .. 9 settings): each opens its tabbed window (the inventory
// then hides itself).
void WireInventoryTabs() {
    for (int tab = 1; tab <= 9; ++tab)
        if (tab != 2) V3_InvDlg::SetTabAction(tab, [tab] { OpenTabbedWindow(tab - 1); });
}

}  // namespace

void WireInventoryMessages(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    static InventoryAdapter adapter;
    SetInventoryMessageTarget(&adapter);
    // A click on an effect that an item gave uses the first carried item of its type.
    V3_EffectStatusDlg::SetItemSource({&InventoryActions::UseFirstOfType});
    WireInventoryTabs();
    RegisterInventoryMessageHandlers(registerHandler);
}

}  // namespace startup
