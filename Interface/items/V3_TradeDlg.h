// The trade window: the player's own offer and the partner's offer, the two sides' states and the
// buttons that turn them into requests. It borrows the inventory's item grid, trash and drop
// buttons and gold text and shows them inside itself, so that items are dragged from the
// inventory into the own offer and back: it is one of the inventory's exchange peers (an own-offer
// item released on the inventory's grid is asked back), and what the inventory's Trade button
// opens. Both it registers when it is built. The server runs the trade: the window sends what the
// player does (112, 113, 116 to 119) and shows what the server answers (111, 117, 120, 121, 118).
//
// Locks: every setter and entry point takes the UI lock; the offer lists' locks are taken inside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "Interface/windowkit/LayoutWindow.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/items/InventoryExchanges.h"
#include "sprites/InventoryItems.h"
#include "ui/ButtonUi.h"
#include "ui/GridUI.h"
#include "ui/ItemUI.h"
#include "ui/StaticTextUI.h"

class V3_InvDlg;

class V3_TradeDlg : public LayoutWindow, public InventoryExchangePeer {
public:
    // Among the inventory's exchange peers the own offer is asked first.
    static constexpr int kExchangeRank = -1;
    static constexpr int32_t kWidth = 608, kHeight = 455;
    static constexpr uint16_t kAddRequest = 112, kRemoveRequest = 113, kInviteRequest = 116, kStateRequest = 117,
                              kCancelRequest = 118, kClearRequest = 119;
    // The grid kinds of the name requests and answers.
    static constexpr uint8_t kInventoryKind = 0, kOwnKind = 2, kPartnerKind = 3;
    static constexpr int kModeAdd = 0, kModeRemove = 1;

    static V3_TradeDlg& GetInstance();
    ~V3_TradeDlg() override;

    // Placed at the shared window position, buttons refreshed, shown in front.
    void Open();
    // Cancels a running trade (118), clears the states and hides.
    void Hide() override;
    // Visible: hidden. Hidden: opened when more than 500 ms passed since the hotkey last opened it.
    void OnHotkey();
    void Draw(const DrawParams* params) override;
    void MoveTo(int32_t x, int32_t y) override;

    // ---- setters of the server's messages ----
    // 111: merges the list into a side (0 own, 1 partner; other sides are ignored).
    void SetItems(int side, const std::vector<ArrivingItem>& items);
    // 116: asks the player whether to trade with the inviter.
    void OnInvitation(const std::string& name, uint32_t id, uint16_t x, uint16_t y);
    // 117.
    void SetStates(int32_t own, int32_t partner);
    // 120: the trade starts with the partner's name.
    void Begin(const std::string& partnerName);
    // 118 and 121.
    void EndCancelled();
    void EndCompleted();
    // 59 with kinds 2 (own offer) and 3 (partner offer); other kinds are ignored.
    void SetItemName(uint32_t id, const std::string& name, uint32_t colour, uint8_t kind);

    // ---- what the player does ----
    void RefreshButtons();
    // Not active: the states back to 0 and the buttons refreshed; the offers stay.
    void Clear();
    void PressReady();
    void PressConfirm();
    void PressClear();
    void PressCancel();
    // Arms the one-shot pick of the trade partner; text 444 when a pick already waits.
    void PressInvite();
    // The mouse's answer to the pick (mouse-action thread).
    static void OnInviteTargetPicked(void* context, int button);
    // The pick itself: the object in the pick grid cell under the pointer gets request 116.
    void InviteAtPointer();
    // The pick grid cell of a pointer position: ((x + 48) / 32, (y - 8) / 16), truncated toward 0.
    static GridCell PickCell(int32_t x, int32_t y);
    // A dragged item released on the own offer grid; true when the grid takes it.
    bool DropOnOwnOffer();
    // An own-offer item released on the inventory grid: asks the quantity to take back.
    void AskRemoveItem();

    // ---- as the inventory's exchange peer ----
    // The drag began in the own offer.
    bool IsDragSource() override;
    // An own-offer item released on the inventory's grid: asked back (AskRemoveItem).
    void TakeDraggedItem(ItemUI* control) override;
    // The own offer takes items dragged into it, never a double-clicked one.
    bool TakesDoubleClickedItem() override { return false; }
    // Offers a carried item (request 112).
    void PutCarriedItem(uint32_t id, int64_t quantity) override;
    void OnAskValueSldResult(bool ok, int mode, const char* text, uint64_t value) override;
    void OnConfirmResult(bool yes, int mode) override;
    // The hover step of Draw: asks once for a missing name, else sets the name label; true when
    // the label is to be drawn.
    bool HoverName(UIPoint p);

    // ---- what other windows and tests look at ----
    bool IsActive() const { return active_; }
    int32_t OwnState() const { return ownState_; }
    int32_t PartnerState() const { return partnerState_; }
    uint32_t PendingItemId() const { return pendingItemId_; }
    InventoryItemList& OwnOffer() { return ownOffer_; }
    InventoryItemList& PartnerOffer() { return partnerOffer_; }
    GridUI& OwnGrid() { return ownGrid_; }
    GridUI& PartnerGrid() { return partnerGrid_; }
    ButtonUi& InviteButton() { return invite_; }
    ButtonUi& ReadyArrow() { return readyArrow_; }
    ButtonUi& ReadyTick() { return readyTick_; }
    ButtonUi& ConfirmArrow() { return confirmArrow_; }
    ButtonUi& ConfirmTick() { return confirmTick_; }
    ButtonUi& ConfirmUnavailable() { return confirmOff_; }
    ButtonUi& ClearButton() { return clear_; }
    ButtonUi& CancelButton() { return cancel_; }
    ButtonUi& ReadyLamp() { return readyLamp_; }
    ButtonUi& ConfirmLamp() { return confirmLamp_; }
    ButtonUi& CloseButton() { return close_; }
    ButtonUi& DragHandle() { return dragHandle_; }
    StaticTextUI& OwnHeader() { return ownHeader_; }
    StaticTextUI& PartnerHeader() { return partnerHeader_; }
    UIPoint Position() const { return {placement_.X(), placement_.Y()}; }
    uint32_t InviterId() const { return inviterId_; }
    // Where the item pictures come from (default: the inventory picture registry).
    void SetIconSource(std::function<CV2Sprite*(uint16_t type)> source) { iconSource_ = std::move(source); }
    // Empties both offers (tests; a trade's end keeps them for the next merge).
    void ClearOffers();

    // The requests.
    static void SendAddItem(uint32_t id, uint64_t quantity);
    static void SendRemoveItem(uint32_t id, uint64_t quantity);
    static void SendInvite(uint32_t id, uint16_t x, uint16_t y);
    static void SendState(uint16_t state);
    static void SendCancel();
    static void SendClear();

    class TradeGridEvent : public EventVisitor {
    public:
        void DragBegun() override;
        bool Dropped() override;
        void DroppedOn(EventVisitor*) override {}
    };

private:
    V3_TradeDlg();

    template <void (V3_TradeDlg::*Action)()>
    class ButtonEvent : public EventVisitor {
    public:
        void LeftClicked() override { (static_cast<V3_TradeDlg*>(GetOwner())->*Action)(); }
    };

    CV2Sprite* IconFor(uint16_t type);
    // The quantity of the record: 1 answers at once, more opens the quantity prompt.
    void AskQuantity(ItemEntry* item, int mode);
    void Merge(InventoryItemList& list, GridUI& grid, uint8_t kind, const std::vector<ArrivingItem>& items);
    // Takes the record's control out of its grid and the drag, and deletes it.
    void ForgetControl(GridUI& grid, ItemEntry* item);
    void SetLamp(ButtonUi& lamp, const char* sprite);

    GraphUI background_, icon_, ownMarker_, ownUp_, ownDown_, partnerUp_, partnerDown_;
    ButtonUi close_, dragHandle_;
    StaticTextUI ownHeader_, partnerHeader_;
    TradeGridEvent gridEvent_;
    GridUI ownGrid_, partnerGrid_;
    ButtonEvent<&V3_TradeDlg::PressInvite> inviteEvent_;
    ButtonEvent<&V3_TradeDlg::PressReady> readyEvent_;
    ButtonEvent<&V3_TradeDlg::PressConfirm> confirmEvent_;
    ButtonEvent<&V3_TradeDlg::PressClear> clearEvent_;
    ButtonEvent<&V3_TradeDlg::PressCancel> cancelEvent_;
    ButtonUi invite_, readyArrow_, readyTick_, confirmArrow_, confirmTick_, confirmOff_, clear_, cancel_, readyLamp_,
        confirmLamp_;
    V3_InvDlg& inventory_;

    bool active_ = false;
    int32_t ownState_ = 0, partnerState_ = 0;
    // The prompts keep the item's id: an item gone before the answer is still named by id.
    uint32_t pendingItemId_ = 0;
    uint32_t inviterId_ = 0;
    uint16_t inviterX_ = 0, inviterY_ = 0;
    InventoryItemList ownOffer_, partnerOffer_;
    WindowSound dropSound_{"Generic drop item"};
    tabbed::HotkeyGate hotkey_;
    std::function<CV2Sprite*(uint16_t)> iconSource_;
};
