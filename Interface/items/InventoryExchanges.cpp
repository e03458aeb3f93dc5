// The inventory grid's side of the exchanges with the other item windows: items of the chests and
// of the own trade offer come back through it, a double click sends a carried item into a visible
// chest or the auction sell form, the trash and drop buttons refuse items that are not carried,
// and the Trade button opens the trade window.
#include <algorithm>
#include <mutex>
#include <vector>

#include "Interface/items/V3_AHVendreDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/items/V3_TradeDlg.h"
#include "Interface/windowkit/Notices.h"
#include "core/LocalizedTextTable.h"
#include "ui/UiState.h"

namespace {

constexpr int kRefusedJunkText = 560, kRefusedDropText = 561;

struct ExchangePeers {
    std::mutex lock;
    std::vector<std::pair<int, InventoryExchangePeer*>> ranked;
};
ExchangePeers& InventoryExchangePeers() {
    static ExchangePeers peers;
    return peers;
}

std::vector<InventoryExchangePeer*> PeersInOrder() {
    ExchangePeers& peers = InventoryExchangePeers();
    std::lock_guard<std::mutex> hold(peers.lock);
    std::vector<InventoryExchangePeer*> out;
    for (const auto& [rank, peer] : peers.ranked) out.push_back(peer);
    return out;
}

InventoryExchangePeer* PeerOfDrag() {
    for (InventoryExchangePeer* peer : PeersInOrder())
        if (peer->IsDragSource()) return peer;
    return nullptr;
}

}  // namespace

void V3_InvDlg::AddExchangePeer(InventoryExchangePeer* peer, int rank) {
    if (!peer) return;
    ExchangePeers& peers = InventoryExchangePeers();
    std::lock_guard<std::mutex> hold(peers.lock);
    auto& ranked = peers.ranked;
    if (std::any_of(ranked.begin(), ranked.end(), [peer](const auto& p) { return p.second == peer; })) return;
    ranked.insert(std::upper_bound(ranked.begin(), ranked.end(), rank,
                                   [](int r, const auto& p) { return r < p.first; }),
                  {rank, peer});
}

bool V3_InvDlg::DragFromChest() { return PeerOfDrag() != nullptr; }

bool V3_InvDlg::DragFromOwnOffer() {
    return UiDrag::GetSource() != nullptr && UiDrag::GetSource() == &V3_TradeDlg::GetInstance().OwnGrid();
}

bool V3_InvDlg::DropFromOtherWindow() {
    if (DragFromOwnOffer()) {
        V3_TradeDlg::GetInstance().AskRemoveItem();
        return true;
    }
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (InventoryExchangePeer* peer = PeerOfDrag()) {
        if (!control || !control->GetItem()) return true;
        peer->TakeDraggedItem(control);
        return true;
    }
    return false;
}

bool V3_InvDlg::DoubleClickIntoOtherWindow(ItemUI* control) {
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    const uint32_t id = item->objectId;
    const int64_t quantity = item->count;
    for (InventoryExchangePeer* peer : PeersInOrder()) {
        if (!peer->TakesDoubleClickedItem()) continue;
        // The lifted item goes back to its cell; it leaves the grid when the server's lists say so.
        PutBackDraggedItem(control, true);
        peer->PutCarriedItem(id, quantity);
        return true;
    }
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
