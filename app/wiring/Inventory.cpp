// Wiring of the inventory: the dispatcher's item, status, gold, weight and name messages reach the
// inventory window and the own character's values; the inventory hotkey opens it.
#include "Interface/CharacterWindows.h"
#include "Interface/V3_InvDlg.h"
#include "Interface/V3_TradeDlg.h"
#include "app/wiring/WorldEntry.h"
#include "game/InventoryMessages.h"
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
    }
    void ApplyItemName(const ItemNameMessage& m) override {
        if (m.kind == 0) V3_InvDlg::GetInstance().SetItemName(m.id, m.name, m.colour);
        if (m.kind == V3_TradeDlg::kOwnKind || m.kind == V3_TradeDlg::kPartnerKind)
            V3_TradeDlg::GetInstance().SetItemName(m.id, m.name, m.colour, m.kind);
    }
};

}  // namespace

void WireInventoryMessages(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    static InventoryAdapter adapter;
    SetInventoryMessageTarget(&adapter);
    RegisterInventoryMessageHandlers(registerHandler);
}

}  // namespace startup
