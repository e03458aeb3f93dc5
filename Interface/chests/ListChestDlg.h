// The list chests: a 780 x 490 window that shows a storage chest's contents as a list of item
// names ordered by folded name, filtered by one of sixteen category tabs or by a name search, the
// selected entry as an item beside the list, the chest's gold, two counters and the carried weight,
// and the inventory's own item grid and buttons on its right half. The personal, account and
// guild chests are one design; a table of values (ListChestMember) holds what differs.
//
// The server owns the chest: the window shows the last contents and turns drops, double clicks
// and prompt answers into put and take requests; new contents replace the whole list.
//
// Locks: every setter and every list handler takes the UI lock itself (it is re-entrant); the
// other handlers and Draw run inside the root's routing and drawing, which hold it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Interface/chests/BorrowedInventory.h"
#include "Interface/chests/ChestListOrder.h"
#include "Interface/chests/ChestWindow.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/TabEvent.h"
#include "sprites/ItemEntry.h"
#include "ui/ButtonUi.h"
#include "ui/DropZoneUI.h"
#include "ui/ItemUI.h"
#include "ui/ListUI.h"
#include "ui/StaticTextUI.h"

// What differs between the members of the family.
struct ListChestMember {
    int titleText;
    uint16_t putRequest;
    uint16_t takeRequest;
    bool goldWithCount;  // the gold text reads "x 1234567" rather than "1 234 567"
    ChestNameFolding folding;
    // Where the chest stands among the windows the inventory exchanges items with.
    int exchangeRank;
};
inline constexpr ListChestMember kPersonalListChest{939, 107, 108, false, ChestNameFolding::kPersonal, 1};
inline constexpr ListChestMember kAccountListChest{972, 304, 305, true, ChestNameFolding::kPersonal, 3};
inline constexpr ListChestMember kGuildListChest{1107, 137, 138, false, ChestNameFolding::kGuild, 5};

class ListChestDlg : public LayoutWindow, public ChestWindow, public InventoryExchangePeer {
public:
    static constexpr int32_t kWidth = 780, kHeight = 490;
    static constexpr int kTabCount = 16;
    static constexpr int32_t kSearchCategory = 43690;
    static constexpr uint32_t kGoldType = 161;
    static constexpr int kModeTake = 0, kModePut = 1;
    static constexpr size_t kSearchAnswerBytes = 40;
    static constexpr size_t kSearchTextBytes = 511;
    // The category each tab selects.
    static constexpr std::array<int32_t, kTabCount> kTabCategories = {0, 4, 1, 2, 3,  14, 6,     15,
                                                                      5, 7, 8, 9, 10, 16, 65535, kSearchCategory};

    ~ListChestDlg() override;

    // ---- setters (the dispatcher) ----
    // New contents: counters, weight, gold text, then the list is rebuilt for the current tab (or
    // the search, when one is in force).
    void SetItems(const std::vector<ChestListEntry>& entries, int32_t firstCount, int32_t secondCount);
    // (The kit's Toggle: visible, hidden; hidden, placed at the stored position, shown in front.)
    void Hide() override;
    BoxUi& Window() override { return *this; }
    // Takes the UI lock (the dispatcher calls it without).
    void UpdateWeightText() override;
    void ClearItems() override;
    // Clears the selection and takes the inventory's controls again, under the UI lock.
    void BindInventory() override;

    // ---- the list ----
    void RebuildList(int32_t category, bool search, const std::string& text);
    // Shows the entry in the selected-item zone; -1 clears it.
    void SelectEntry(int32_t index);
    void ClearTabHighlights();
    void HighlightTab(int32_t category);
    // The first entry of the gold type in the current order; -1 when there is none.
    int32_t FirstGoldEntry() const;
    void ClickTab(int tab);
    void OpenSearchPrompt();

    // ---- moves ----
    void SendPutItem(uint32_t itemId, int64_t quantity);
    void SendTakeItem(uint32_t itemId, int64_t quantity);
    // Gives a dragged element back to where its drag began; false when the drag has no source.
    bool ReturnDraggedItem(GameUi* element);

    // The inventory's side of the exchanges.
    bool IsDragSource() override;
    void TakeDraggedItem(ItemUI* control) override;
    bool TakesDoubleClickedItem() override { return IsVisible(); }
    void PutCarriedItem(uint32_t id, int64_t quantity) override { SendPutItem(id, quantity); }
    // The item the next quantity answer acts on, kept by its id.
    void SetPendingItem(ItemUI* control);
    uint32_t PendingItemId() const { return pendingItemId_; }
    // Opens the take prompt for the pending item (the inventory does this for a dragged preview).
    void AskTakeQuantity(int64_t maximum);
    void OnAskValueResult(bool ok, int mode, const char* text, const char* text2, HotKey key) override;
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override;

    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // ---- what the inventory and tests look at ----
    const ListChestMember& Member() const { return member_; }
    const std::vector<ChestListEntry>& Entries() const { return entries_; }
    int32_t CurrentCategory() const { return currentCategory_; }
    const std::string& SearchText() const { return searchText_; }
    ListUI& List() { return list_; }
    ButtonUi& Tab(int i) { return *tabs_[size_t(i)]; }
    DropZoneUI& UpperZone() { return upperZone_; }
    DropZoneUI& PreviewZone() { return previewZone_; }
    EventVisitor* ZoneEvent() { return &gridEvent_; }
    ButtonUi& GoldButton() { return goldButton_; }
    ButtonUi& TitleBar() { return titleBar_; }
    StaticTextUI& GoldText() { return goldText_; }
    StaticTextUI& QuantityText() { return quantityText_; }
    StaticTextUI& CounterText() { return counterText_; }
    StaticTextUI& WeightText() { return weightText_; }
    ItemUI* PreviewControl() const { return previewControl_; }
    const ItemEntry* PreviewEntry() const { return previewEntry_.get(); }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }

    // A row of the list.
    class ListDlgUI : public StaticTextUI {
    public:
        ~ListDlgUI() override;
        std::string name;
        int32_t isItem = 0;
        int32_t entryIndex = -1;
        int32_t row = 0;
    };

protected:
    explicit ListChestDlg(const ListChestMember& member);

private:
    class ChestGridEvent : public EventVisitor {
    public:
        void RightClicked() override;
        void DragBegun() override;
        bool Dropped() override;
        void LeftDoubleClicked() override;
    };
    class ChestListEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        void RightClicked() override;
        void LeftDoubleClicked() override;
    };
    class StatGoldChestBtnEvent : public EventVisitor {
    public:
        void LeftClicked() override;
        void LeftDoubleClicked() override;
    };
    static ListChestDlg* Self(EventVisitor* e) { return static_cast<ListChestDlg*>(e->GetOwner()); }

    void CreateDropSound();
    // Puts the preview control back into the selected-item zone (ends its drag).
    void KeepPreviewInZone();
    bool DropOnZone();
    void TakeDoubleClickedPreview();
    void SendItemRequest(uint16_t id, uint32_t itemId, int64_t quantity);

    ListChestMember member_;
    GraphUI background_, chestIcon_, marker_, listUp_, listDown_;
    ButtonUi close_, titleBar_;
    ChestGridEvent gridEvent_;
    ChestListEvent listEvent_;
    StatGoldChestBtnEvent goldEvent_;
    std::vector<std::unique_ptr<TabEvent<ListChestDlg>>> tabEvents_;
    std::vector<std::unique_ptr<ButtonUi>> tabs_;
    ListUI list_;
    DropZoneUI upperZone_, previewZone_;
    StaticTextUI quantityText_, goldText_;
    ButtonUi goldButton_;
    ButtonUi counterIcon_, weightIcon_;
    StaticTextUI counterText_, weightText_;

    BorrowedInventory inventory_;

    std::vector<ChestListEntry> entries_;
    std::string searchText_;
    int32_t currentCategory_ = 0;
    int32_t builtCategory_ = 0;
    int32_t savedScroll_ = 0;
    std::unique_ptr<ItemEntry> previewEntry_;
    ItemUI* previewControl_ = nullptr;  // owned
    uint32_t pendingItemId_ = 0;
    void* dropSound_ = nullptr;
};
