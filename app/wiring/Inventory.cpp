// Wiring of the inventory: the character sheet and the chests show what the inventory's messages
// carry for them (the items family decodes the messages); the active effects window uses its
// items.
#include "Interface/character/CharacterWindows.h"
#include "Interface/chests/ChestWindows.h"
#include "Interface/chests/GridChestMessages.h"
#include "ui/ButtonUi.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/items/InventoryActions.h"
#include "app/wiring/WorldEntry.h"
#include "Interface/items/InventoryMessages.h"
#include "ui/RootBoxUI.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

// What the character sheet and the chests, above the items family, show of the inventory's
// messages.
InventoryMessageHooks InventoryMessageHooksOfTheWindows() {
    InventoryMessageHooks h;
    h.statusApplied = [] {
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (stats.IsVisible()) stats.UpdateCharCheet("OK-RQ_GetStatus");
    };
    h.sheetWeight = [] {
        V3_StatsDlg& stats = V3_StatsDlg::GetInstance();
        if (!stats.IsVisible()) return false;
        stats.UpdateWeightText();
        return true;
    };
    h.chestWeight = [] { chests::UpdateWeightOfFirstVisible(); };
    h.otherKindName = [](const ItemNameMessage& m) { ApplyGridChestItemName(m); };
    return h;
}

}  // namespace

void WireInventory() {
    SetInventoryMessageHooks(InventoryMessageHooksOfTheWindows());
    // A click on an effect that an item gave uses the first carried item of its type.
    V3_EffectStatusDlg::SetItemSource({&InventoryActions::UseFirstOfType});
}

}  // namespace startup
