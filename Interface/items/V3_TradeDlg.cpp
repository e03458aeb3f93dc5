#include "Interface/items/V3_TradeDlg.h"

#include <algorithm>
#include <unordered_set>

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/items/ItemDrag.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "SoundEngine/SoundObject.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "Network/RequestIds.h"

namespace {

constexpr int kTradeTitleText = 868, kOwnHeaderText = 683, kInviteText = 959, kTradePickPendingText = 444;
constexpr int kTradeQuestionText = 573, kQuantityText = 881, kTradeOkText = 853, kTradeCancelText = 854;
constexpr int kTradeOkHelp = 738, kTradeCancelHelp = 739;
constexpr int32_t kTradeNameWrap = 246;

void TradeSend(VRKPacket& p) { Comm::Get().SendPacket(p); }

int32_t TradeViewWidth() { return Global::GetInstance().GetViewWidth(); }

}  // namespace

V3_TradeDlg& V3_TradeDlg::GetInstance() {
    static V3_TradeDlg window;
    return window;
}

CV2Sprite* V3_TradeDlg::IconFor(uint16_t type) { return iconSource_ ? iconSource_(type) : InventoryIcons().Get(type); }

V3_TradeDlg::V3_TradeDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kOption),
      close_(GetHideEvent(), "", 0),
      dragHandle_(&dragEvent_, "", 0),
      ownGrid_(&gridEvent_),
      partnerGrid_(EmptyEvent::Instance()),
      invite_(&inviteEvent_, LocalizedTextTable::Get(kInviteText), windowcolour::kTitle),
      readyArrow_(&readyEvent_, "", 0),
      readyTick_(&readyEvent_, "", 0),
      confirmArrow_(&confirmEvent_, "", 0),
      confirmTick_(&confirmEvent_, "", 0),
      confirmOff_(EmptyEvent::Instance(), "", 0),
      clear_(&clearEvent_, "", 0),
      cancel_(&cancelEvent_, "", 0),
      readyLamp_(EmptyEvent::Instance(), "", 0),
      confirmLamp_(EmptyEvent::Instance(), "", 0),
      inventory_(V3_InvDlg::GetInstance()) {
    SetDragArea(dragHandle_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&gridEvent_, &inviteEvent_, &readyEvent_,
                                                                &confirmEvent_, &clearEvent_, &cancelEvent_})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("V3_TradeBack", true, "V3_TradeBackMask");
    icon_.SetSprites("V3_MarchandIcon", false, "");
    prompts::SetButtonPictures(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    ownMarker_.SetSprites("GUI_BackInvGridSelect", false, "");
    ownGrid_.Setup(8, 4, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    ownGrid_.SetCellHighlight(&ownMarker_);
    ownGrid_.SetItemTooltips(false);
    ownGrid_.SetHelpTextId(569);
    partnerGrid_.Setup(8, 4, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    partnerGrid_.SetDragEnabled(false);
    partnerGrid_.SetItemTooltips(false);
    partnerGrid_.SetHelpTextId(570);
    prompts::SetButtonPictures(invite_, "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
    invite_.SetHelpTextId(566);
    invite_.SetTextId(kInviteText);
    for (ButtonUi* b : {&readyArrow_, &confirmArrow_})
        prompts::SetButtonPictures(*b, "V3_BtnDblArrow_N", "V3_BtnDblArrow_D", "V3_BtnDblArrow_H");
    for (ButtonUi* b : {&readyTick_, &confirmTick_})
        prompts::SetButtonPictures(*b, "V3_BtnChk_N", "V3_BtnChk_D", "V3_BtnChk_H");
    readyArrow_.SetHelpTextId(562);
    readyTick_.SetHelpTextId(562);
    confirmArrow_.SetHelpTextId(563);
    confirmTick_.SetHelpTextId(563);
    confirmOff_.SetHelpTextId(563);
    prompts::SetButtonPictures(clear_, "V3_BtnBArrow_N", "V3_BtnBArrow_D", "V3_BtnBArrow_H");
    clear_.SetHelpTextId(564);
    prompts::SetButtonPictures(cancel_, "V3_BtnXX_N", "V3_BtnXX_D", "V3_BtnXX_H");
    cancel_.SetHelpTextId(565);
    for (ButtonUi* b : {&confirmOff_, &readyLamp_, &confirmLamp_}) {
        b->SetSprites("V3_BtnD_N", false, "");
        b->SetSoundsEnabled(false);
    }
    readyLamp_.SetHelpTextId(567);
    confirmLamp_.SetHelpTextId(568);
    SetTooltipTextId(297);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetOptionX(), layout.GetOptionY());
    MoveTo(placement_.X(), placement_.Y());

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&ownGrid_);
    AddChild(&partnerGrid_);
    AddChild(&invite_);
    AddChild(&cancel_);
    AddChild(&readyArrow_);
    AddChild(&readyTick_);
    AddChild(&confirmTick_);
    AddChild(&confirmArrow_);
    AddChild(&confirmOff_);
    AddChild(&clear_);
    AddChild(&readyLamp_);
    AddChild(&confirmLamp_);
    AddChild(&ownHeader_);
    AddChild(&partnerHeader_);
    AddChild(&inventory_.Grid());
    AddChild(&inventory_.TrashButton());
    AddChild(&inventory_.DropButton());
    AddChild(&inventory_.GoldSpot());
    AddChild(&inventory_.GoldText());
    AddChild(&dragHandle_);
    Attach();
    BoxUi::Hide();
    Clear();
    InventoryExchanges::AddPeer(this, kExchangeRank);
    V3_InvDlg::SetTradeOpener([this] { Open(); });
}

V3_TradeDlg::~V3_TradeDlg() {
    // At exit the controls go with the window; the records go with the lists.
    ownGrid_.Clear();
    partnerGrid_.Clear();
}

void V3_TradeDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(554, 27, 581, 51));
    dragHandle_.SetButtonRect(at(60, 20, 520, 57));
    ownHeader_.SetRect(at(32, 87, 177, 108));
    partnerHeader_.SetRect(at(32, 243, 177, 264));
    ownGrid_.SetLayout(x, y, 20, 36, 119, 292, 234, &ownUp_, &ownDown_);
    partnerGrid_.SetLayout(x, y, 20, 36, 275, 292, 390, &partnerUp_, &partnerDown_);
    invite_.SetButtonRect(at(267, 407, 339, 431));
    readyArrow_.SetButtonRect(at(182, 86, 206, 110));
    readyTick_.SetButtonRect(at(182, 86, 206, 110));
    confirmArrow_.SetButtonRect(at(211, 86, 235, 110));
    confirmTick_.SetButtonRect(at(211, 86, 235, 110));
    confirmOff_.SetButtonRect(at(211, 86, 235, 110));
    clear_.SetButtonRect(at(240, 86, 264, 110));
    cancel_.SetButtonRect(at(269, 86, 293, 110));
    readyLamp_.SetButtonRect(at(182, 242, 206, 266));
    confirmLamp_.SetButtonRect(at(211, 242, 235, 266));
    // The borrowed inventory controls sit where the inventory itself shows them.
    inventory_.Grid().SetLayout(x, y, 20, 309, 127, 567, 358, nullptr, nullptr);
    inventory_.TrashButton().SetButtonRect(at(309, 367, 331, 389));
    inventory_.DropButton().SetButtonRect(at(352, 367, 374, 389));
    inventory_.GoldText().SetRect(at(448, 367, 548, 387));
    inventory_.GoldSpot().SetButtonRect(at(543, 366, 567, 388));
    inventory_.NameLabel().SetRect(at(306, 93, 540, 118));
}

// ---- opening and closing ----

void V3_TradeDlg::Open() {
    CriticalSectionLock hold(InterfaceUiLock());
    WindowLayout& layout = WindowLayout::Instance();
    placement_.StoreInView(layout.GetOptionX(), layout.GetOptionY());
    MoveTo(placement_.X(), placement_.Y());
    RefreshButtons();
    Show(true, true);
}

void V3_TradeDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (active_) SendCancel();
    Clear();
    BoxUi::Hide();
}

void V3_TradeDlg::OnHotkey() {
    tabbed::ToggleByHotkey(*this, hotkey_, [this] { Open(); });
}

void V3_TradeDlg::Clear() {
    CriticalSectionLock hold(InterfaceUiLock());
    active_ = false;
    ownState_ = 0;
    partnerState_ = 0;
    RefreshButtons();
}

void V3_TradeDlg::ClearOffers() {
    CriticalSectionLock hold(InterfaceUiLock());
    ownOffer_.DeleteAll([this](ItemEntry* e) { ForgetControl(ownGrid_, e); });
    partnerOffer_.DeleteAll([this](ItemEntry* e) { ForgetControl(partnerGrid_, e); });
}

// ---- buttons and states ----

void V3_TradeDlg::SetLamp(ButtonUi& lamp, const char* sprite) { lamp.SetSprites(sprite, false, ""); }

void V3_TradeDlg::RefreshButtons() {
    CriticalSectionLock hold(InterfaceUiLock());
    using hud::SetShown;
    if (!active_) {
        for (GameUi* c :
             std::initializer_list<GameUi*>{&ownGrid_, &partnerGrid_, &clear_, &cancel_, &readyArrow_, &readyTick_,
                                            &confirmArrow_, &confirmTick_, &confirmOff_, &readyLamp_, &confirmLamp_})
            SetShown(*c, false);
        SetShown(invite_, true);
        ownHeader_.SetText("", windowcolour::kTitle, TradeViewWidth(), 0, false, 0, false);
        partnerHeader_.SetText("", windowcolour::kTitle, TradeViewWidth(), 0, false, 0, false);
        return;
    }
    switch (ownState_) {
        case 0:
            SetShown(readyTick_, false);
            SetShown(confirmTick_, false);
            SetShown(confirmArrow_, false);
            SetShown(readyArrow_, true);
            SetShown(confirmOff_, true);
            break;
        case 1: {
            SetShown(readyArrow_, false);
            SetShown(readyTick_, true);
            const bool partnerReady = partnerState_ == 1 || partnerState_ == 2;
            SetShown(confirmTick_, false);
            SetShown(confirmArrow_, partnerReady);
            SetShown(confirmOff_, !partnerReady);
            break;
        }
        case 2:
            SetShown(readyArrow_, false);
            SetShown(confirmArrow_, false);
            SetShown(confirmOff_, false);
            SetShown(readyTick_, true);
            SetShown(confirmTick_, true);
            break;
        default: break;
    }
    switch (partnerState_) {
        case 0:
            SetLamp(readyLamp_, "V3_BtnD_N");
            SetLamp(confirmLamp_, "V3_BtnD_N");
            break;
        case 1:
            SetLamp(readyLamp_, "V3_BtnChk_N");
            SetLamp(confirmLamp_, "V3_BtnD_N");
            break;
        case 2:
            SetLamp(readyLamp_, "V3_BtnChk_N");
            SetLamp(confirmLamp_, "V3_BtnChk_N");
            break;
        default: break;
    }
    SetShown(invite_, false);
    for (GameUi* c :
         std::initializer_list<GameUi*>{&ownGrid_, &partnerGrid_, &cancel_, &clear_, &readyLamp_, &confirmLamp_})
        SetShown(*c, true);
}

void V3_TradeDlg::SetStates(int32_t own, int32_t partner) {
    CriticalSectionLock hold(InterfaceUiLock());
    ownState_ = own;
    partnerState_ = partner;
    RefreshButtons();
}

void V3_TradeDlg::Begin(const std::string& partnerName) {
    CriticalSectionLock hold(InterfaceUiLock());
    ownHeader_.SetText(LocalizedTextTable::Get(kOwnHeaderText), windowcolour::kTitle, TradeViewWidth(), 0, false, 0,
                       false);
    partnerHeader_.SetText(partnerName, windowcolour::kTitle, TradeViewWidth(), 0, false, 0, false);
    ownState_ = 0;
    partnerState_ = 0;
    active_ = true;
    Open();
}

void V3_TradeDlg::EndCancelled() {
    CriticalSectionLock hold(InterfaceUiLock());
    Clear();
    Hide();
}

void V3_TradeDlg::EndCompleted() { EndCancelled(); }

void V3_TradeDlg::PressReady() { SendState(ownState_ == 1 || ownState_ == 2 ? 0 : 1); }

void V3_TradeDlg::PressConfirm() {
    if (ownState_ == 1)
        SendState(2);
    else if (ownState_ == 2)
        SendState(1);
}

void V3_TradeDlg::PressClear() { SendClear(); }

void V3_TradeDlg::PressCancel() {
    SendCancel();
    RefreshButtons();
}

// ---- requests ----

void V3_TradeDlg::SendAddItem(uint32_t id, uint64_t quantity) {
    VRKPacket p;
    p.Put16(kAddRequest).Put32(id).Put64(quantity);
    TradeSend(p);
}

void V3_TradeDlg::SendRemoveItem(uint32_t id, uint64_t quantity) {
    VRKPacket p;
    p.Put16(kRemoveRequest).Put32(id).Put64(quantity);
    TradeSend(p);
}

void V3_TradeDlg::SendInvite(uint32_t id, uint16_t x, uint16_t y) {
    VRKPacket p;
    p.Put16(kInviteRequest).Put32(id).Put16(x).Put16(y);
    TradeSend(p);
}

void V3_TradeDlg::SendState(uint16_t state) {
    VRKPacket p;
    p.Put16(kStateRequest).Put16(state);
    TradeSend(p);
}

void V3_TradeDlg::SendCancel() {
    VRKPacket p;
    p.Put16(kCancelRequest);
    TradeSend(p);
}

void V3_TradeDlg::SendClear() {
    VRKPacket p;
    p.Put16(kClearRequest);
    TradeSend(p);
}

// ---- offers ----

void V3_TradeDlg::ForgetControl(GridUI& grid, ItemEntry* item) {
    ItemUI* control = item ? item->control : nullptr;
    if (!control) return;
    item->control = nullptr;
    grid.RemoveItem(control);
    if (UiDrag::GetItem() == control) {
        UiDrag::End();
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    }
    delete control;
}

void V3_TradeDlg::Merge(InventoryItemList& list, GridUI& grid, uint8_t kind, const std::vector<ArrivingItem>& items) {
    std::unordered_set<uint32_t> held;
    for (ItemEntry* e : list.Items()) held.insert(e->objectId);
    InventoryMergeHooks hooks;
    hooks.iconFor = [this](uint16_t type) { return IconFor(type); };
    hooks.updated = [](ItemEntry* e) { e->control->UpdateLabel(); };
    hooks.leaving = [this, &grid](ItemEntry* e) { ForgetControl(grid, e); };
    const std::vector<uint32_t> unnamed = MergeInventory(list, items, hooks);
    for (ItemEntry* e : list.Items()) {
        if (e->control || !e->icon) continue;
        auto* control = new ItemUI;
        control->SetItem(e);
        e->control = control;
        control->SetIconFromItem();
        grid.AddItem(control);
    }
    // Only the items new to the list are asked for; the others were asked when they came.
    for (uint32_t id : unnamed) {
        if (held.count(id)) continue;
        VRKPacket p;
        p.Put16(request::kItemName).Put8(kind).Put32(id);
        TradeSend(p);
    }
}

void V3_TradeDlg::SetItems(int side, const std::vector<ArrivingItem>& items) {
    if (side != 0 && side != 1) return;
    CriticalSectionLock hold(InterfaceUiLock());
    if (side == 0)
        Merge(ownOffer_, ownGrid_, kOwnKind, items);
    else
        Merge(partnerOffer_, partnerGrid_, kPartnerKind, items);
}

void V3_TradeDlg::SetItemName(uint32_t id, const std::string& name, uint32_t colour, uint8_t kind) {
    if (kind != kOwnKind && kind != kPartnerKind) return;
    CriticalSectionLock hold(InterfaceUiLock());
    InventoryItemList& list = kind == kOwnKind ? ownOffer_ : partnerOffer_;
    CriticalSectionLock held(list.GetLock());
    ItemEntry* e = list.FindById(id);
    if (!e) return;
    e->name = name;
    e->textColour = colour;
    if (e->control) e->control->UpdateLabel();
}

// ---- adding and taking back ----

void V3_TradeDlg::AskQuantity(ItemEntry* item, int mode) {
    pendingItemId_ = item->objectId;
    // An empty stack has nothing to offer or take back.
    if (item->count < 1) return;
    if (item->count == 1) {
        OnAskValueSldResult(true, mode, nullptr, 1);
        return;
    }
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    prompt.SetPrompt(LocalizedTextTable::Get(kQuantityText), item->count, 0, 1);
    prompt.SetButtons(LocalizedTextTable::Get(kTradeOkText), LocalizedTextTable::Get(kTradeCancelText), kTradeOkHelp,
                      kTradeCancelHelp);
    prompt.SetOwner(this);
    prompt.SetClickDelay(500);
    prompt.SetPosition(placement_.X() + 98, placement_.Y() + 129);
    prompt.Open(mode, 0);
    SetModalBox(&prompt);
}

bool V3_TradeDlg::DropOnOwnOffer() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (UiDrag::GetSource() == &ownGrid_) return true;
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    dropSound_.Play(1);
    itemdrag::ReturnDraggedItem(control);
    AskQuantity(item, kModeAdd);
    return false;
}

void V3_TradeDlg::AskRemoveItem() {
    CriticalSectionLock hold(InterfaceUiLock());
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return;
    itemdrag::ReturnDraggedItem(control);
    AskQuantity(item, kModeRemove);
}

bool V3_TradeDlg::IsDragSource() { return UiDrag::GetSource() != nullptr && UiDrag::GetSource() == &ownGrid_; }

void V3_TradeDlg::TakeDraggedItem(ItemUI*) { AskRemoveItem(); }

void V3_TradeDlg::PutCarriedItem(uint32_t id, int64_t quantity) {
    if (quantity > 0) SendAddItem(id, static_cast<uint64_t>(quantity));
}

void V3_TradeDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    if (!ok || value == 0) return;
    if (mode == kModeAdd)
        SendAddItem(pendingItemId_, value);
    else if (mode == kModeRemove)
        SendRemoveItem(pendingItemId_, value);
}

void V3_TradeDlg::TradeGridEvent::DragBegun() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return;
    if (SoundObject* sound = ItemSounds().Get(control->GetItem()->iconId)) sound->Play(1);
}

bool V3_TradeDlg::TradeGridEvent::Dropped() { return static_cast<V3_TradeDlg*>(GetOwner())->DropOnOwnOffer(); }

// ---- inviting ----

GridCell V3_TradeDlg::PickCell(int32_t x, int32_t y) { return {(x + 48) / 32, (y - 8) / 16}; }

void V3_TradeDlg::PressInvite() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!Mouse::SetButtonCallback(2, this, &V3_TradeDlg::OnInviteTargetPicked, Mouse::kLeft)) {
        Notices::Post(LocalizedTextTable::Get(kTradePickPendingText), Notices::Style::kOnScreenWithBreaks);
        return;
    }
    Hide();
}

void V3_TradeDlg::OnInviteTargetPicked(void* context, int) {
    if (auto* self = static_cast<V3_TradeDlg*>(context)) self->InviteAtPointer();
}

void V3_TradeDlg::InviteAtPointer() {
    CriticalSectionLock hold(InterfaceUiLock());
    int32_t px = 0, py = 0;
    Mouse::GetPosition(px, py);
    const GridCell cell = PickCell(px, py);
    VisualObjectList& objects = VisualObjectList::Instance();
    uint32_t id = 0;
    int16_t dx = 0, dy = 0;
    {
        // The render thread empties and refills the pick grid every frame under the Objects lock.
        ObjectsHold held(objects);
        id = objects.PickIdGrid().At(cell.column, cell.row);
        if (id != 0 && !objects.GetObjectPos(dx, dy, id)) dx = dy = 0;
    }
    if (id != 0) {
        VRKPlayer& player = VRKPlayer::Instance();
        const auto x = static_cast<uint16_t>(VRKPlayer::Get(player.m_x) + dx);
        const auto y = static_cast<uint16_t>(VRKPlayer::Get(player.m_y) + dy);
        SendInvite(id, x, y);
    }
    Open();
}

void V3_TradeDlg::OnInvitation(const std::string& name, uint32_t id, uint16_t x, uint16_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (HasModalBox() || V3_ChatDlg::GetInstance().IsIgnored(name)) return;
    const std::string format = LocalizedTextTable::Get(kTradeQuestionText);
    const std::string question = FillChecked(format, {name}).value_or(FillPlaceholders(format, {name}));
    inviterId_ = id;
    inviterX_ = x;
    inviterY_ = y;
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(question);
    box.SetButtons(LocalizedTextTable::Get(kTradeOkText), LocalizedTextTable::Get(kTradeCancelText), kTradeOkHelp,
                   kTradeCancelHelp);
    box.SetOwner(this);
    const Global& g = Global::GetInstance();
    box.SetPosition((g.GetViewWidth() - 412) / 2, (g.GetViewHeight() - 197) / 2);
    box.Open(0);
    SetModalBox(&box);
}

void V3_TradeDlg::OnConfirmResult(bool yes, int mode) {
    if (yes && mode == 0) SendInvite(inviterId_, inviterX_, inviterY_);
}

// ---- drawing and moving ----

bool V3_TradeDlg::HoverName(UIPoint p) {
    struct Source {
        GridUI* grid;
        uint8_t kind;
    };
    const Source sources[] = {
        {&inventory_.Grid(), kInventoryKind}, {&ownGrid_, kOwnKind}, {&partnerGrid_, kPartnerKind}};
    for (const Source& s : sources) {
        if (!s.grid->IsVisible() || !s.grid->GetRect().Contains(p)) continue;
        auto* control = dynamic_cast<ItemUI*>(s.grid->GetItemAt(p));
        ItemEntry* item = control ? control->GetItem() : nullptr;
        if (!item) return false;
        if (item->name.empty()) {
            VRKPacket request;
            request.Put16(request::kItemName).Put8(s.kind).Put32(item->objectId);
            TradeSend(request);
            item->name.assign(1, ' ');
            return false;
        }
        control->UpdateLabel();
        inventory_.NameLabel().SetText(control->GetLabel(), item->textColour, kTradeNameWrap, 0, false, 1, false);
        return true;
    }
    return false;
}

void V3_TradeDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    prompts::DrawCaptions({&invite_});
    const UIRect r = GetRect();
    prompts::DrawTitle(r.left + 68, r.top + 30, LocalizedTextTable::Get(kTradeTitleText), windowcolour::kTitle);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (HoverName({mx, my})) inventory_.NameLabel().Draw(params);
}
