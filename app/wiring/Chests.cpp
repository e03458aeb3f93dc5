// Wiring of the grid chests: the dispatcher's chest messages reach the three chest windows, the
// contents first storing the carried weight; item names of the chests' kinds go to their chest,
// or to the inventory when the chest holds no item of that id (a chest asks for the carried items
// it shows with its own kind).
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "app/wiring/WorldEntry.h"
#include "game/ChestMessages.h"
#include "Interface/items/InventoryMessages.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

GridChestDlg& ChestFor(ChestKind chest) {
    switch (chest) {
        case ChestKind::Account: return V3_AccountChestDlg::GetInstance();
        case ChestKind::Guild: return V3_GuildChestDlg::GetInstance();
        case ChestKind::Personal: break;
    }
    return V3_ChestDlg::GetInstance();
}

class ChestAdapter : public ChestMessageTarget {
public:
    void ApplyContents(ChestKind chest, const ChestContents& c) override {
        VRKPlayer& p = VRKPlayer::Instance();
        VRKPlayer::Set(p.m_weight, c.weight);
        VRKPlayer::Set(p.m_weightMax, c.weightMax);
        ChestFor(chest).SetItems(c.items, c.first, c.second);
    }
    void Toggle(ChestKind chest) override { ChestFor(chest).Toggle(); }
    void Close(ChestKind chest) override { ChestFor(chest).Hide(); }
};

}  // namespace

bool ApplyChestItemName(const ItemNameMessage& m) {
    for (GridChestDlg* chest : {static_cast<GridChestDlg*>(&V3_ChestDlg::GetInstance()),
                                static_cast<GridChestDlg*>(&V3_AccountChestDlg::GetInstance()),
                                static_cast<GridChestDlg*>(&V3_GuildChestDlg::GetInstance())}) {
        if (chest->Values().nameKind != m.kind) continue;
        if (!chest->SetItemName(m.id, m.name, m.colour)) V3_InvDlg::GetInstance().SetItemName(m.id, m.name, m.colour);
        return true;
    }
    return false;
}

void WireChestMessages(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    static ChestAdapter adapter;
    SetChestMessageTarget(&adapter);
    RegisterChestMessageHandlers(registerHandler);
}

}  // namespace startup
