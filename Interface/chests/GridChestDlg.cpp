#include "Interface/chests/GridChestDlg.h"

#include <list>
#include <map>

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueSldDlg.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "SoundEngine/NamedSounds.h"
#include "SoundEngine/SoundObject.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "input/Mouse.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "Network/RequestIds.h"

namespace {

constexpr int kGridChestWindowHelp = 297;
constexpr int kGridHelp = 559;
constexpr int kGridChestCounterHelp = 486;
constexpr int kGridChestWeightHelp = 1368;
constexpr int kGridChestOkText = 853, kGridChestCancelText = 854, kGridChestOkHelp = 738, kGridChestCancelHelp = 739;
constexpr uint8_t kEscape = 27;
constexpr uint64_t kGridChestPromptClickDelayMs = 500;

int32_t GridChestViewWidth() { return Global::GetInstance().GetViewWidth(); }

// The texts beside the two icons: "%d/%d" in the value colour, and their tooltips.
void SetPairText(StaticTextUI& text, int32_t first, int32_t second, const char* tooltipFormat) {
    text.SetText(FormatString("%d/%d", first, second), windowcolour::kValue, GridChestViewWidth(), 0, false, 1, true);
    if (TextLabel* tooltip = text.GetTooltipLabel())
        tooltip->SetText(FormatString(tooltipFormat, first, second), windowcolour::kValue, GridChestViewWidth(), 0,
                         true, true, false, false);
}

// The cell of an item in a grid; (-1, -1) when it is not there.
GridCell CellOf(const GridUI& grid, const GameUi* item) {
    for (const GridPlacement& p : grid.Placements())
        if (p.item == item) return {p.column, p.row};
    return {-1, -1};
}

}  // namespace

GridChestDlg::GridChestDlg(const GridChestValues& values)
    : LayoutWindow(kWidth, kHeight, WindowLayout::kChest),
      values_(values),
      titleBar_(&dragEvent_, "", 0),
      close_(GetHideEvent(), "", 0),
      grid_(&gridEvent_),
      counterIcon_(EmptyEvent::Instance(), "", 0),
      weightIcon_(EmptyEvent::Instance(), "", 0) {
    SetDragArea(titleBar_);
    EventVisitor::SetOwner(&gridEvent_, this);
    V3_InvDlg::AddExchangePeer(this, values_.exchangeRank);
    background_.SetSprites("V3_ChestBigBack", true, "V3_ChestBigBackMask");
    icon_.SetSprites("V3_ChestIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    cellMarker_.SetSprites("GUI_BackInvGridSelect", false, "");
    grid_.Setup(kColumns, kRows, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    grid_.SetItemTooltips(false);
    grid_.SetHelpTextId(kGridHelp);
    grid_.SetCellHighlight(&cellMarker_);
    counter_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    weight_.SetTooltipLabel(FontManager::Get().NewLabelFont0(""));
    counterIcon_.SetSoundsEnabled(false);
    counterIcon_.SetHelpTextId(kGridChestCounterHelp);
    weightIcon_.SetSoundsEnabled(false);
    weightIcon_.SetHelpTextId(kGridChestWeightHelp);
    inventory_.Take(V3_InvDlg::GetInstance(), *this);
    SetTooltipTextId(kGridChestWindowHelp);
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetChestX(), layout.GetChestY());
    MoveTo(placement_.X(), placement_.Y());

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&grid_);
    inventory_.AddTo(*this);
    AddChild(&counterIcon_);
    AddChild(&counter_);
    AddChild(&weightIcon_);
    AddChild(&weight_);
    AddChild(&titleBar_);

    RestoreGridLayout();
    Attach();
    Hide();
}

GridChestDlg::~GridChestDlg() {
    // At exit the item controls go with the window; the records go with the list.
    if (UiDrag::GetEvent() == &gridEvent_) UiDrag::End();
    grid_.Clear();
}

void GridChestDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(727, 27, 754, 51));
    titleBar_.SetButtonRect(at(60, 20, 693, 57));
    grid_.SetLayout(x, y, 20, 64, 147, 440, 349, &gridUp_, &gridDown_);
    counterIcon_.SetButtonRect(at(332, 406, 348, 424));
    counter_.SetRect(at(348, 406, 466, 424));
    weightIcon_.SetButtonRect(at(657, 406, 673, 424));
    weight_.SetRect(at(673, 406, 725, 424));
    inventory_.Place(x + 479, y + 93);
}

// ---- opening and closing ----

void GridChestDlg::OpenByToggle() {
    PlaceFromLayout();
    VRKPacket p;
    p.Put16(request::kItemList);
    Comm::Get().SendPacket(p);
    Show(true, true);
}

void GridChestDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    BoxUi::Hide();
}

bool GridChestDlg::OnKeyDown(HotKey key) {
    if (key.GetKey() == kEscape) Hide();
    return true;
}

// ---- requests ----

void GridChestDlg::SendNameRequest(uint32_t id, uint8_t kind) {
    VRKPacket p;
    p.Put16(request::kItemName).Put8(kind).Put32(id);
    Comm::Get().SendPacket(p);
}

void GridChestDlg::SendItemRequest(uint16_t request, uint32_t id, int64_t quantity) {
    VRKPacket p;
    p.Put16(request).Put32(id).Put64(static_cast<uint64_t>(quantity));
    Comm::Get().SendPacket(p);
}

void GridChestDlg::SendPutItem(uint32_t id, int64_t quantity) { SendItemRequest(values_.putRequest, id, quantity); }
void GridChestDlg::SendTakeItem(uint32_t id, int64_t quantity) { SendItemRequest(values_.takeRequest, id, quantity); }

void GridChestDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    if (!ok || value == 0) return;
    if (mode == kTakeMode)
        SendTakeItem(pendingItemId_, static_cast<int64_t>(value));
    else if (mode == kPutMode)
        SendPutItem(pendingItemId_, static_cast<int64_t>(value));
}

bool GridChestDlg::StartTransfer(ItemUI* control, int mode) {
    const ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item || item->count < 1) return false;
    pendingItemId_ = item->objectId;
    if (item->count == 1) {
        OnAskValueSldResult(true, mode, nullptr, 1);
        return true;
    }
    const UIPoint offset = mode == kTakeMode ? UIPoint{kTakePromptX, kTakePromptY} : UIPoint{kPutPromptX, kPutPromptY};
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    prompt.SetPrompt(LocalizedTextTable::Get(kPromptText), item->count, 0, 1);
    prompt.SetButtons(LocalizedTextTable::Get(kGridChestOkText), LocalizedTextTable::Get(kGridChestCancelText),
                      kGridChestOkHelp, kGridChestCancelHelp);
    prompt.SetOwner(this);
    prompt.SetClickDelay(kGridChestPromptClickDelayMs);
    prompt.SetPosition(placement_.X() + offset.x, placement_.Y() + offset.y);
    prompt.Open(mode, 0);
    SetModalBox(&prompt);
    return true;
}

bool GridChestDlg::ReturnDraggedItem(GameUi* dragged) { return V3_InvDlg::GetInstance().ReturnDraggedItem(dragged); }

bool GridChestDlg::IsDragSource() { return UiDrag::GetSource() == &grid_; }

void GridChestDlg::TakeDraggedItem(ItemUI* control) {
    ReturnDraggedItem(control);
    // 1 goes at once, more asks the quantity; an empty stack asks nothing.
    StartTransfer(control, kTakeMode);
}

void GridChestDlg::PlayDropSound() {
    if (!dropSound_) dropSound_ = CreateNamedSound("Generic drop item");
    PlayNamedSound(dropSound_, 1);
}

// ---- events ----

void GridChestDlg::ChestGridEvent::DragBegun() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    const ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return;
    if (SoundObject* sound = ItemSounds().Get(item->iconId)) sound->Play(1);
}

bool GridChestDlg::ChestGridEvent::Dropped() {
    auto* self = static_cast<GridChestDlg*>(GetOwner());
    // An item of this chest moves to its new cell here; nothing is sent.
    if (UiDrag::GetEvent() == this) return true;
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return false;
    self->PlayDropSound();
    self->ReturnDraggedItem(control);
    self->StartTransfer(control, kPutMode);
    // The item moves only when the server's next lists say so.
    return false;
}

void GridChestDlg::ChestGridEvent::LeftDoubleClicked() {
    auto* self = static_cast<GridChestDlg*>(GetOwner());
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    const ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item || UiDrag::GetEvent() != this) return;
    self->SendTakeItem(item->objectId, item->count);
}

// ---- contents ----

void GridChestDlg::ForgetControl(ItemEntry* item) {
    ItemUI* control = item ? item->control : nullptr;
    if (!control) return;
    item->control = nullptr;
    grid_.RemoveItem(control);
    if (UiDrag::GetItem() == control) {
        // The item being dragged out of the chest is gone: the drag ends with it.
        UiDrag::End();
        MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    }
    if (UiDrag::GetPickedItem() == control) UiDrag::SetPickedItem(nullptr);
    delete control;
}

void GridChestDlg::UpdateWeightText() {
    // The carried weight message calls this on the dispatcher's thread while the render thread
    // may be drawing the text.
    CriticalSectionLock hold(InterfaceUiLock());
    VRKPlayer& p = VRKPlayer::Instance();
    SetPairText(weight_, VRKPlayer::Get(p.m_weight), VRKPlayer::Get(p.m_weightMax), "%d/%d");
}

void GridChestDlg::SetItems(const std::vector<ArrivingItem>& items, int32_t first, int32_t second) {
    CriticalSectionLock hold(InterfaceUiLock());
    SetPairText(counter_, first, second, "%d / %d");
    UpdateWeightText();
    items_.Lock();
    // Placeholders that take an item of another type show its icon.
    std::map<ItemEntry*, uint16_t> placeholders;
    for (ItemEntry* e : items_.Items())
        if (e->objectId == 0 && e->control) placeholders.emplace(e, e->iconId);
    InventoryMergeHooks hooks;
    hooks.iconFor = [](uint16_t type) { return V3_InvDlg::GetInstance().IconFor(type); };
    hooks.updated = [](ItemEntry* e) { e->control->UpdateLabel(); };
    hooks.leaving = [this](ItemEntry* e) { ForgetControl(e); };
    MergeInventory(items_, items, hooks);
    for (ItemEntry* e : items_.Items()) {
        auto placeholder = placeholders.find(e);
        if (placeholder != placeholders.end() && e->control && placeholder->second != e->iconId) {
            if (UiDrag::GetItem() == e->control) {
                // On the pointer: the new icon shows there, and the drop places it.
                e->control->SetIconFromItem();
                continue;
            }
            const GridCell cell = CellOf(grid_, e->control);
            grid_.RemoveItem(e->control);
            e->control->SetIconFromItem();
            if (cell.column < 0 || !grid_.PlaceItemAt(cell, e->control)) grid_.AddItem(e->control);
        }
        if (e->control || !e->icon) continue;
        auto* control = new ItemUI;
        control->SetItem(e);
        e->control = control;
        control->SetIconFromItem();
        grid_.AddItem(control);
        if (e->name.empty()) SendNameRequest(e->objectId, values_.nameKind);
    }
    items_.Unlock();
}

bool GridChestDlg::SetItemName(uint32_t id, const std::string& name, uint32_t colour) {
    CriticalSectionLock hold(InterfaceUiLock());
    items_.Lock();
    bool found = false;
    for (ItemEntry* e : items_.Items()) {
        if (e->objectId != id || id == 0) continue;
        e->name = name.substr(0, kMaxNameLength);
        e->textColour = colour;
        if (e->control) e->control->UpdateLabel();
        found = true;
        break;
    }
    items_.Unlock();
    return found;
}

void GridChestDlg::ClearItems() {
    CriticalSectionLock hold(InterfaceUiLock());
    items_.Lock();
    items_.Reset();
    while (items_.MoveNext()) {
        ForgetControl(items_.GetObject());
        items_.DeleteCurrent();
    }
    items_.Unlock();
    if (UiDrag::GetEvent() == &gridEvent_) UiDrag::End();
    grid_.Clear();
}

void GridChestDlg::BindInventory() {
    CriticalSectionLock hold(InterfaceUiLock());
    RestoreGridLayout();
    inventory_.Take(V3_InvDlg::GetInstance(), *this);
}

void GridChestDlg::RestoreGridLayout() {
    CriticalSectionLock hold(InterfaceUiLock());
    items_.Lock();
    gridlayout::Restore(SaveGame::GetInstance(), values_.savedList, grid_, items_,
                        [](uint16_t type) { return V3_InvDlg::GetInstance().IconFor(type); });
    items_.Unlock();
}

void GridChestDlg::StoreGridLayout() {
    CriticalSectionLock hold(InterfaceUiLock());
    gridlayout::Store(SaveGame::GetInstance(), values_.savedList, grid_);
}

// ---- drawing ----

bool GridChestDlg::HoverName(UIPoint p) {
    ItemUI* control = nullptr;
    if (inventory_.grid->GetRect().Contains(p))
        control = dynamic_cast<ItemUI*>(inventory_.grid->GetItemAt(p));
    else if (grid_.GetRect().Contains(p))
        control = dynamic_cast<ItemUI*>(grid_.GetItemAt(p));
    // A placeholder has no id to ask about yet.
    if (!control || !control->GetItem() || control->GetItem()->objectId == 0) return false;
    // The chest's kind in either grid: the answer of that kind names a carried item too (the
    // wiring hands it to the inventory when the chest has no item of that id).
    const auto ask = values_.hoverAsksOnce ? V3_InvDlg::NameAsk::kOnce : V3_InvDlg::NameAsk::kEveryCall;
    return V3_InvDlg::GetInstance().ShowItemName(control, values_.nameKind, ask);
}

void GridChestDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    const UIRect r = GetRect();
    prompts::DrawTitle(r.left + 68, r.top + 30, LocalizedTextTable::Get(values_.titleText), windowcolour::kTitle);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (HoverName({mx, my})) inventory_.nameLabel->Draw(params);
}
