// The inventory grid's side of the exchanges with the other item windows. The windows above the
// inventory register themselves here when they are built: the chests and the trade window's own
// offer as exchange peers, the auction sell form as the chooser of a double-clicked item. The
// inventory asks them, and never names them.
#pragma once
#include <cstdint>
#include <functional>

#include "ui/ItemUI.h"

// Another item window the inventory exchanges items with (the chests, the own trade offer). Each
// registers itself when it is built; the inventory asks them in the order of their ranks.
class InventoryExchangePeer {
public:
    virtual ~InventoryExchangePeer() = default;
    // The running drag began in this window.
    virtual bool IsDragSource() = 0;
    // This window's dragged item was released on the inventory's grid: the window gives it out
    // (1 at once, more through the quantity prompt); the item has a stack.
    virtual void TakeDraggedItem(ItemUI* control) = 0;
    // The window is shown and takes an item double-clicked in the inventory.
    virtual bool TakesDoubleClickedItem() = 0;
    // Puts a carried item into the window (a request; the server's lists move it).
    virtual void PutCarriedItem(uint32_t id, int64_t quantity) = 0;
};

class InventoryExchanges {
public:
    // A window that exchanges items with the inventory; lower ranks are asked first. A peer
    // already known keeps its place.
    static void AddPeer(InventoryExchangePeer* peer, int rank);
    // The window that chooses a double-clicked carried item that no peer takes (the auction sell
    // form registers itself): true when it took the item, which it leaves lifted. An empty chooser
    // takes nothing.
    static void SetItemChooser(std::function<bool(ItemUI* control)> chooser);

    // Whether the running drag began in a peer's window (a chest's grid or list, the own offer).
    static bool DragFromPeer();
    // An element of another window released on the inventory's grid: the peer it came from takes
    // it back (the own offer asks the quantity to take back, a chest gives it out). False when the
    // drag began in no peer's window.
    static bool DropFromOtherWindow();
    // The double click's cases before the item's own use: the first peer that takes a double-
    // clicked item gets the whole stack (the item back in its cell first), else the chooser may
    // take it. False when none of them took it.
    static bool DoubleClickIntoOtherWindow(ItemUI* control);
};
