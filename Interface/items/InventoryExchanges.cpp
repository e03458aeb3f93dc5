// The registered peers in the order of their ranks, the chooser of a double-clicked item, and the
// inventory grid's questions to them.
#include "Interface/items/InventoryExchanges.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "Interface/items/ItemDrag.h"
#include "ui/UiState.h"

namespace {

struct InventoryExchangeRegistry {
    std::mutex lock;
    std::vector<std::pair<int, InventoryExchangePeer*>> ranked;
    std::function<bool(ItemUI*)> chooser;
};
InventoryExchangeRegistry& InventoryExchangeRegistered() {
    static InventoryExchangeRegistry registry;
    return registry;
}

std::vector<InventoryExchangePeer*> InventoryExchangePeersInOrder() {
    InventoryExchangeRegistry& registry = InventoryExchangeRegistered();
    std::lock_guard<std::mutex> hold(registry.lock);
    std::vector<InventoryExchangePeer*> out;
    for (const auto& [rank, peer] : registry.ranked) out.push_back(peer);
    return out;
}

InventoryExchangePeer* InventoryExchangePeerOfDrag() {
    for (InventoryExchangePeer* peer : InventoryExchangePeersInOrder())
        if (peer->IsDragSource()) return peer;
    return nullptr;
}

}  // namespace

void InventoryExchanges::AddPeer(InventoryExchangePeer* peer, int rank) {
    if (!peer) return;
    InventoryExchangeRegistry& registry = InventoryExchangeRegistered();
    std::lock_guard<std::mutex> hold(registry.lock);
    auto& ranked = registry.ranked;
    if (std::any_of(ranked.begin(), ranked.end(), [peer](const auto& p) { return p.second == peer; })) return;
    ranked.insert(
        std::upper_bound(ranked.begin(), ranked.end(), rank, [](int r, const auto& p) { return r < p.first; }),
        {rank, peer});
}

void InventoryExchanges::SetItemChooser(std::function<bool(ItemUI* control)> chooser) {
    InventoryExchangeRegistry& registry = InventoryExchangeRegistered();
    std::lock_guard<std::mutex> hold(registry.lock);
    registry.chooser = std::move(chooser);
}

bool InventoryExchanges::DragFromPeer() { return InventoryExchangePeerOfDrag() != nullptr; }

bool InventoryExchanges::DropFromOtherWindow() {
    InventoryExchangePeer* peer = InventoryExchangePeerOfDrag();
    if (!peer) return false;
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (control && control->GetItem()) peer->TakeDraggedItem(control);
    return true;
}

bool InventoryExchanges::DoubleClickIntoOtherWindow(ItemUI* control) {
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    const uint32_t id = item->objectId;
    const int64_t quantity = item->count;
    for (InventoryExchangePeer* peer : InventoryExchangePeersInOrder()) {
        if (!peer->TakesDoubleClickedItem()) continue;
        // The lifted item goes back to its cell; it leaves the grid when the server's lists say so.
        itemdrag::PutBackDraggedItem(control, true);
        peer->PutCarriedItem(id, quantity);
        return true;
    }
    std::function<bool(ItemUI*)> chooser;
    {
        InventoryExchangeRegistry& registry = InventoryExchangeRegistered();
        std::lock_guard<std::mutex> hold(registry.lock);
        chooser = registry.chooser;
    }
    return chooser && chooser(control);
}
