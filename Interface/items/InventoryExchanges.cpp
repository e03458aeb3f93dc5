// The inventory grid's side of the exchanges with the other item windows: items of the chests and
// of the own trade offer come back through it, a double click sends a carried item into a visible
// chest or the auction sell form, the trash and drop buttons refuse items that are not carried,
// and the Trade button opens the trade window.
#include <array>

#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/chests/V3_AccountChestDlg.h"
#include "Interface/chests/V3_AccountChestNewDlg.h"
#include "Interface/chests/V3_ChestDlg.h"
#include "Interface/chests/V3_ChestNewDlg.h"
#include "Interface/chests/V3_GuildChestDlg.h"
#include "Interface/chests/V3_GuildChestNewDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/windowkit/Notices.h"
#include "core/LocalizedTextTable.h"
#include "ui/UiState.h"

namespace {

constexpr int kRefusedJunkText = 560, kRefusedDropText = 561;

std::array<GridChestDlg*, 3> GridChests() {
    return {&V3_ChestDlg::GetInstance(), &V3_AccountChestDlg::GetInstance(), &V3_GuildChestDlg::GetInstance()};
}

std::array<ListChestDlg*, 3> ListChests() {
    return {&V3_ChestNewDlg::GetInstance(), &V3_AccountChestNewDlg::GetInstance(),
            &V3_GuildChestNewDlg::GetInstance()};
}

GridChestDlg* GridChestOfDrag() {
    for (GridChestDlg* chest : GridChests())
        if (UiDrag::GetSource() == &chest->Grid()) return chest;
    return nullptr;
}

ListChestDlg* ListChestOfDrag() {
    for (ListChestDlg* chest : ListChests())
        if (UiDrag::GetEvent() == chest->ZoneEvent()) return chest;
    return nullptr;
}

}  // namespace

bool V3_InvDlg::DragFromChest() { return GridChestOfDrag() || ListChestOfDrag(); }

bool V3_InvDlg::DragFromOwnOffer() {
    return UiDrag::GetSource() != nullptr && UiDrag::GetSource() == &V3_TradeDlg::GetInstance().OwnGrid();
}

bool V3_InvDlg::DropFromOtherWindow() {
    if (DragFromOwnOffer()) {
        V3_TradeDlg::GetInstance().AskRemoveItem();
        return true;
    }
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (GridChestDlg* chest = GridChestOfDrag()) {
        if (!control || !control->GetItem()) return true;
        ReturnDraggedItem(control);
        // 1 goes at once, more asks the quantity; an empty stack asks nothing.
        chest->StartTransfer(control, GridChestDlg::kTakeMode);
        return true;
    }
    if (ListChestDlg* chest = ListChestOfDrag()) {
        if (!control || !control->GetItem()) return true;
        chest->SetPendingItem(control);
        const int64_t quantity = control->GetItem()->count;
        chest->ReturnDraggedItem(control);
        if (quantity < 1) return true;
        if (quantity == 1)
            chest->OnAskValueSldResult(true, ListChestDlg::kModeTake, nullptr, 1);
        else
            chest->AskTakeQuantity(quantity);
        return true;
    }
    return false;
}

bool V3_InvDlg::DoubleClickIntoOtherWindow(ItemUI* control) {
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    const uint32_t id = item->objectId;
    const int64_t quantity = item->count;
    auto put = [&](GridChestDlg& chest) {
        // The lifted item goes back to its cell; it leaves the grid when the server's lists say so.
        PutBackDraggedItem(control, true);
        chest.SendPutItem(id, quantity);
        return true;
    };
    if (V3_ChestDlg::GetInstance().IsVisible() || V3_ChestNewDlg::GetInstance().IsVisible())
        return put(V3_ChestDlg::GetInstance());
    if (V3_AccountChestDlg::GetInstance().IsVisible() || V3_AccountChestNewDlg::GetInstance().IsVisible())
        return put(V3_AccountChestDlg::GetInstance());
    if (V3_GuildChestDlg::GetInstance().IsVisible() || V3_GuildChestNewDlg::GetInstance().IsVisible())
        return put(V3_GuildChestDlg::GetInstance());
    V3_AHVendreDlg& form = V3_AHVendreDlg::GetInstance();
    if (form.IsVisible()) {
        form.SetItem(control, false);
        return true;
    }
    return false;
}

bool V3_InvDlg::RefuseForeignItem(int mode) {
    if (!UiDrag::GetItem() || (!DragFromChest() && !DragFromOwnOffer())) return false;
    Notices::Post(LocalizedTextTable::Get(mode == kModeJunk ? kRefusedJunkText : kRefusedDropText), false, false);
    return true;
}

bool V3_InvDlg::InventoryGridEvent::Dropped() {
    if (static_cast<V3_InvDlg*>(GetOwner())->DropFromOtherWindow()) return false;
    return dynamic_cast<ItemUI*>(UiDrag::GetItem()) != nullptr;
}

void V3_InvDlg::TradeButtonEvent::LeftClicked() { V3_TradeDlg::GetInstance().Open(); }
