// The character's inventory: the equipment around a turning picture of the character, the carried
// items in a scrolling grid, the attribute, weight, armour and gold texts and four action buttons.
// It is one page of the character-window frame (shared position, tab bar). The dispatcher fills it
// through its setters; opening it through Toggle asks the server for the item list (156) and the
// status (43) and starts the refresh thread that asks for the item list again every interval.
// What the player does with the items, the item macros and the exchanges with the other item
// windows are pieces of their own below the window (InventoryActions.h, ItemMacros.h,
// InventoryExchanges.h). The windows above it (the chests, the trade window, the auction sell form)
// use it; it reaches them only through what they register with it and its exchanges.
//
// Locks: setters take the UI lock, then the item list's lock inside it. Draw and the events run
// under the UI lock held by the root.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/TabEvent.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/items/InventoryActions.h"
#include "Interface/items/InventoryExchanges.h"
#include "Interface/items/ItemDrag.h"
#include "Interface/items/ItemMacros.h"
#include "Interface/items/SavedGridLayout.h"
#include "sprites/InventoryItems.h"
#include "ui/ButtonUi.h"
#include "ui/DropZoneUI.h"
#include "ui/GridUI.h"
#include "ui/ItemUI.h"
#include "ui/StaticTextUI.h"

class V3_InvDlg : public LayoutWindow {
public:
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr uint16_t kStatusRequest = 43;
    static constexpr uint16_t kOpenRequest = 156;
    static constexpr uint16_t kEquipRequest = 21;
    static constexpr uint16_t kUnequipRequest = 22;
    static constexpr uint32_t kRefreshIntervalMs = 15000;
    static constexpr int kZoneCount = 14;
    static constexpr int32_t kGridColumns = 8;
    // Saved grid cells at or below this row are not restored.
    static constexpr int32_t kMaxSavedRow = gridlayout::kMaxSavedRow;
    // The equipment slots that have a zone, in the order of the zones.
    static constexpr std::array<int, kZoneCount> kZoneSlots = {0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 16};

    static V3_InvDlg& GetInstance();
    ~V3_InvDlg() override;

    // The hotkey: visible, hidden (the refresh thread runs on); hidden, Toggle only when more
    // than 500 ms passed since the hotkey last opened it.
    void OnHotkey();
    void Hide() override;
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;
    // Toggle, visible: hidden and the refresh thread stopped. Hidden: placed at the
    // character-window position, requests 156 and 43 sent, shown, and the refresh thread started.
    void OpenByToggle() override;
    void CloseByToggle() override;

    // Setters.
    void Refresh();  // the status texts with their tooltips and the gold
    void UpdateWeightText();
    void UpdateGoldText();
    void RefreshEquipment();
    void ClearItems();
    // The grid follows the list: controls of records that left are removed, records without a
    // control get one in the first free place.
    void RebuildGrid(InventoryItemList& list);
    // Merges a received item list under the UI lock, asks for missing names, rebuilds the grid.
    void ApplyItemList(const std::vector<ArrivingItem>& items);
    // Under the UI lock: the zones give up their controls, `apply` changes the equipped items,
    // then the zones are rebuilt (no control ever shows a record that was replaced).
    void ApplyEquipment(const std::function<void(ItemSlots&)>& apply);
    // A name answer of kind 0.
    void SetItemName(uint32_t id, const std::string& name, uint32_t colour);
    // Empties the list, the equipment and the grid (character reload).
    void ClearAll();

    // The saved grid layout: stored into the character's save, and placed as placeholders.
    void StoreGridLayout();
    void RestoreGridLayout();
    void ReloadItemMacros() {
        RestoreGridLayout();
        macros_.Load();
    }

    // ---- item macros, actions and exchanges ----
    // The item macros' source, which the macro book knows as the inventory's.
    using ItemMacroUI = ::ItemMacroUI;
    ItemMacros& MacroSource() { return macros_; }
    // What the player does with the items (InventoryActions.h).
    InventoryActions& Actions() { return actions_; }
    // What the inventory opens in other windows (the prompts and viewers of its actions).
    using Hooks = InventoryActions::Hooks;
    static void SetHooks(Hooks hooks);
    static Hooks GetHooks();
    void UseItem(ItemUI* control, ItemEntry* item, bool send) { actions_.UseItem(control, item, send); }
    // Gives the dragged element back to where its drag began (ItemDrag.h); the chests give their
    // refused items back through it.
    bool ReturnDraggedItem(GameUi* dragged) { return itemdrag::ReturnDraggedItem(dragged); }
    // The drop and junk buttons released over a dragged item.
    void DropOrJunkDragged(int mode);
    // A double click on a carried item (it was lifted by the first click).
    void GridDoubleClick() { actions_.GridDoubleClick(); }
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override;
    void OnConfirmResult(bool yes, int mode) override;
    // A window that exchanges items with the inventory (InventoryExchanges::AddPeer).
    static void AddExchangePeer(InventoryExchangePeer* peer, int rank);
    // What the Trade button opens (the trade window registers itself when it is built); without
    // one the button does nothing.
    static void SetTradeOpener(std::function<void()> open);

    // Refresh thread: one at most; stopped by Toggle's hide and at exit (joined).
    void StartRefreshThread();
    void StopRefreshThread();
    bool RefreshThreadRunning() const { return refreshRunning_.load(); }
    // Refresh threads that have not ended yet (a stopped one ends at its next wake-up).
    int LiveRefreshThreads() const { return liveThreads_.load(); }
    // Stops the refresh thread and waits for every one to end (exit).
    void JoinRefreshThreads();
    // What a tab of the frame opens (the other character windows); a tab without one does nothing.
    static void SetTabAction(int tab, std::function<void()> action);
    // A click on a tab: its action (SetTabAction) and the inventory hidden; nothing without one.
    void ClickTab(int tab);
    // Where the item pictures come from (default: the inventory picture registry).
    void SetIconSource(std::function<CV2Sprite*(uint16_t type)> source) { iconSource_ = std::move(source); }
    CV2Sprite* IconFor(uint16_t type);
    void SetRefreshInterval(uint32_t ms) { refreshIntervalMs_ = ms; }
    // What a drag of an item out of the grid or a zone plays, by item type (default: the item
    // sound registry's sound of the type, or its shared sound).
    void SetDragSound(std::function<void(uint16_t type)> play) { dragSound_ = std::move(play); }

    // Current above base green, below red, equal the plain text colour.
    static uint32_t ColourByBase(uint32_t base, uint32_t current);
    // "first / second".
    static std::string FormatPair(int64_t first, int64_t second);

    // Controls other windows borrow, and what tests look at.
    GridUI& Grid() { return grid_; }
    ButtonUi& TrashButton() { return trash_; }
    ButtonUi& DropButton() { return drop_; }
    StaticTextUI& GoldText() { return gold_; }
    ButtonUi& GoldSpot() { return *spots_[7]; }
    StaticTextUI& NameLabel() { return nameLabel_; }
    GraphUI& GridUpArrow() { return gridUp_; }
    GraphUI& GridDownArrow() { return gridDown_; }
    StaticTextUI& StatusText(int i) { return status_[size_t(i)]; }
    DropZoneUI& Zone(int i) { return *zones_[size_t(i)]; }
    DropZoneUI& PictureZone() { return pictureZone_; }
    ButtonUi& TitleBar() { return titleBar_; }
    // The tab button of a tab of the frame, 1 to 9.
    ButtonUi& TabButton(int tab) { return *tabs_[size_t(tab - 1)]; }
    ButtonUi& CloseButton() { return close_; }
    // The item control under a point (grid, else the zones in hover order); null for none.
    ItemUI* ItemAt(UIPoint p);
    // The hover step of Draw: asks once for a missing name, else sets the name label; true when
    // the label is to be drawn.
    bool HoverName(UIPoint p);
    // How a hovered item without a name is asked for: once (its name becomes a blank until the
    // answer), or at every call until the answer fills the name.
    enum class NameAsk { kOnce, kEveryCall };
    // An unnamed item is asked for (request 59 with the kind) as the ask says; a named one fills
    // the name label. True when the label is to be drawn.
    bool ShowItemName(ItemUI* control, uint8_t kind, NameAsk ask);
    // The name label takes the item's label text (name and count), named or not, without asking
    // for the name; false for no item.
    bool ShowItemLabel(ItemUI* control);
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    // The frame counter of the turning figure: direction of the current position.
    static int FigureDirection();
    static void StepFigure(int rateFactor);

private:
    V3_InvDlg();

    class EquipEvent : public EventVisitor {
    public:
        bool CanDrag(GameUi*) override { return true; }
        bool CanReplace() override { return true; }
        void DragBegun() override;
        bool Dropped() override;
        void DroppedOn(EventVisitor* target) override;
        void LeftDoubleClicked() override;
    };
    class InventoryGridEvent : public EventVisitor {
    public:
        void DragBegun() override;
        bool Dropped() override;
        void DroppedOn(EventVisitor* target) override;
        void LeftDoubleClicked() override;
    };
    class TradeButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    TradeButtonEvent tradeEvent_;
    class ActionButtonEvent : public EventVisitor {
    public:
        explicit ActionButtonEvent(int mode) : mode_(mode) {}
        void LeftClicked() override;

    private:
        int mode_;
    };

    void RefreshThread(uint64_t generation, std::shared_ptr<std::atomic<bool>> done);
    void ShowEquipmentSlot(int slot, DropZoneUI& zone);
    // Ends the drag of an item lifted from a zone (nothing for another drag): its control is
    // deleted. The second also builds the zones again.
    void EndLiftedDrag();
    void DropLiftedEquipment();
    // The slot of the zone where the running drag began; -1 when it began elsewhere.
    int DragSourceSlot() const;
    // Takes the record's control out of the grid, the zones and the drag, and deletes it.
    void ForgetControl(ItemEntry* item);
    void EmptyZone(DropZoneUI& zone);
    void SendRequest(uint16_t id);

    GraphUI background_, icon_, cellMarker_, gridUp_, gridDown_;
    ButtonUi close_, titleBar_;
    using Tab = TabEvent<V3_InvDlg>;
    std::array<Tab, 9> tabEvents_{Tab(1), Tab(2), Tab(3), Tab(4), Tab(5), Tab(6), Tab(7), Tab(8), Tab(9)};
    std::vector<std::unique_ptr<ButtonUi>> tabs_;
    EquipEvent equipEvent_;
    InventoryGridEvent gridEvent_;
    GridUI grid_;
    DropZoneUI pictureZone_;
    std::vector<std::unique_ptr<DropZoneUI>> zones_;
    std::array<StaticTextUI, 7> status_;
    StaticTextUI gold_;
    std::vector<std::unique_ptr<ButtonUi>> spots_;
    ButtonUi trash_, drop_, trade_, macro_;
    StaticTextUI nameLabel_;
    bool nameLabelShown_ = false;

    ActionButtonEvent junkEvent_{InventoryActions::kModeJunk}, dropEvent_{InventoryActions::kModeDrop};
    class MacroButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override;
    };
    MacroButtonEvent macroButtonEvent_;
    InventoryActions actions_;
    ItemMacros macros_{actions_};
    std::function<void(uint16_t)> dragSound_;
    // The sound of the item being dragged.
    void PlayDragSound();
    tabbed::HotkeyGate hotkey_;

    std::atomic<bool> refreshRunning_{false};
    std::mutex refreshMutex_;
    std::condition_variable refreshWake_;
    std::atomic<uint64_t> generation_{0};
    std::atomic<int> liveThreads_{0};
    struct RefreshWorker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<RefreshWorker> workers_;  // guarded by refreshMutex_
    uint32_t refreshIntervalMs_ = kRefreshIntervalMs;

    std::function<CV2Sprite*(uint16_t)> iconSource_;
};
