// The grid chest windows: the personal chest, the account chest and the guild chest. Each shows
// the chest's items as icons in a scrolling grid next to the inventory's own grid (borrowed from
// the inventory window with its scroll arrows, junk and drop buttons, gold and item-name line) and
// moves items between the two through requests: a drop on the chest grid puts, a double click on a
// chest item takes the whole stack, and a stack of more than one asks for the quantity first. The
// server opens, closes and fills the window; items change place only when its next lists say so.
//
// The three windows differ only in the values of GridChestValues. Locks: the setters take the UI
// lock, then the item list's lock inside it; Draw, the events and the prompt's answer run under
// the UI lock held by the root.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/chests/BorrowedInventory.h"
#include "Interface/chests/ChestWindow.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/items/SavedGridLayout.h"
#include "Interface/items/V3_InvDlg.h"
#include "core/SaveGame.h"
#include "sprites/InventoryItems.h"
#include "ui/ButtonUi.h"
#include "ui/GridUI.h"
#include "ui/ItemUI.h"
#include "ui/StaticTextUI.h"

struct GridChestValues {
    int titleText;
    uint16_t putRequest;
    uint16_t takeRequest;
    uint8_t nameKind;  // kind byte of the name request and of its answer
    SaveGame::StoreStep storeStep;
    gridlayout::SavedList savedList;
    // Where the chest stands among the windows the inventory exchanges items with (the list
    // form of the same chest comes right after it).
    int exchangeRank;
    // A hovered item without a name: true asks once (the name becomes a blank until the answer),
    // false asks at every frame until the answer comes.
    bool hoverAsksOnce;
};

class GridChestDlg : public LayoutWindow, public ChestWindow, public InventoryExchangePeer {
public:
    static constexpr int32_t kWidth = 780, kHeight = 450;
    static constexpr int32_t kColumns = 12, kRows = 7;
    static constexpr int kPromptText = 881;
    static constexpr int kTakeMode = 0, kPutMode = 1;
    // Where the quantity prompt opens, from the window's corner.
    static constexpr int32_t kPutPromptX = 184, kPutPromptY = 126, kTakePromptX = 98, kTakePromptY = 129;
    static constexpr size_t kMaxNameLength = 255;

    ~GridChestDlg() override;

    const GridChestValues& Values() const { return values_; }

    void Hide() override;
    // Escape hides; every key is handled.
    bool OnKeyDown(HotKey key) override;
    void Draw(const DrawParams* params) override;
    // Mode 0 takes, mode 1 puts the pending item's id with the value; nothing for a cancel, a 0
    // value or another mode.
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override;

    // The chest's contents with the two counter values: items that stay keep their cell, the
    // others go, new ones take the first free area and are asked for their names. Items with id
    // 0 are ignored.
    void SetItems(const std::vector<ArrivingItem>& items, int32_t first, int32_t second);
    // The first item with the id takes the name and its colour; false when none has the id.
    bool SetItemName(uint32_t id, const std::string& name, uint32_t colour);
    void UpdateWeightText() override;
    void ClearItems() override;
    void BindInventory() override;
    BoxUi& Window() override { return *this; }
    // Placeholders at the remembered cells (no UI lock of its own is needed by callers).
    void RestoreGridLayout();
    void LoadGridLayout() { RestoreGridLayout(); }
    // One remembered cell per item of the chest grid, into the window's list of the save.
    void StoreGridLayout();

    void SendPutItem(uint32_t id, int64_t quantity);
    void SendTakeItem(uint32_t id, int64_t quantity);
    // A put (mode 1) or take (mode 0) of the item: refused below 1, sent at once for 1, else the
    // quantity prompt (owned by this window) opens. The item's id is kept for the answer.
    bool StartTransfer(ItemUI* control, int mode);
    // Gives the dragged element back to where its drag began; false when there is no source.
    bool ReturnDraggedItem(GameUi* dragged);

    // The inventory's side of the exchanges.
    bool IsDragSource() override;
    void TakeDraggedItem(ItemUI* control) override;
    bool TakesDoubleClickedItem() override { return IsVisible(); }
    void PutCarriedItem(uint32_t id, int64_t quantity) override { SendPutItem(id, quantity); }

    void MoveTo(int32_t x, int32_t y) override;
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }

    // The hover step of Draw: the item under the pointer in the inventory grid, else in the chest
    // grid. An unnamed item of either grid is asked for with the chest's kind, once or at every
    // frame as hoverAsksOnce says; a named one fills the item-name line. True when the line is to
    // be drawn.
    bool HoverName(UIPoint p);

    uint32_t PendingItemId() const { return pendingItemId_; }
    // A snapshot of the item records in list order.
    std::vector<ItemEntry*> Items() { return items_.Items(); }
    GridUI& Grid() { return grid_; }
    StaticTextUI& CounterText() { return counter_; }
    StaticTextUI& WeightText() { return weight_; }
    ButtonUi& TitleBar() { return titleBar_; }
    ButtonUi& CloseButton() { return close_; }
    GraphUI& Background() { return background_; }

protected:
    explicit GridChestDlg(const GridChestValues& values);

private:
    // Toggle's opening: placed at the stored chest position, request 154 sent, shown in front
    // with the box sound (not while a prompt is modal).
    void OpenByToggle() override;

    class ChestGridEvent : public EventVisitor {
    public:
        void DragBegun() override;
        bool Dropped() override;
        void LeftDoubleClicked() override;
    };

    void SendNameRequest(uint32_t id, uint8_t kind);
    void SendItemRequest(uint16_t request, uint32_t id, int64_t quantity);
    // Takes the record's control out of the grid and the drag, and deletes it.
    void ForgetControl(ItemEntry* item);
    void PlayDropSound();

    const GridChestValues values_;
    ChestGridEvent gridEvent_;
    ButtonUi titleBar_;
    GraphUI background_, icon_;
    ButtonUi close_;
    GridUI grid_;
    GraphUI gridUp_, gridDown_, cellMarker_;
    ButtonUi counterIcon_;
    StaticTextUI counter_;
    ButtonUi weightIcon_;
    StaticTextUI weight_;
    BorrowedInventory inventory_;
    // The chest's records: owned, each deleted when it leaves.
    InventoryItemList items_;
    // The prompts keep the item's id: an item gone before the answer is not touched.
    uint32_t pendingItemId_ = 0;
    void* dropSound_ = nullptr;
};
