#include "Interface/chests/ListChestDlg.h"

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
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
#include "ui/GridUI.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"

namespace {

constexpr int32_t kListChestRowWrap = 225;
constexpr int kListChestWindowHelp = 297;
constexpr int kListChestCounterHelp = 486, kListChestWeightHelp = 1368;
constexpr int kQuantityTitle = 881, kListChestSearchTitle = 1126, kListChestSearchHelp = 475;
constexpr int kListChestOkText = 853, kListChestCancelText = 854, kListChestOkHelp = 738, kListChestCancelHelp = 739;
constexpr uint64_t kListChestPromptClickDelayMs = 500;

struct ListChestTabSpec {
    int caption;
    int left, top, right, bottom;
    const char* sprite;
};
const ListChestTabSpec kListChestTabs[ListChestDlg::kTabCount] = {
    {1112, 29, 62, 89, 83, "V3_MainOnglet_60p_H"},    {1113, 91, 62, 151, 83, "V3_MainOnglet_60p_H"},
    {1114, 153, 62, 213, 83, "V3_MainOnglet_60p_H"},  {1115, 215, 62, 275, 83, "V3_MainOnglet_60p_H"},
    {1116, 277, 62, 337, 83, "V3_MainOnglet_60p_H"},  {1117, 339, 62, 409, 83, "V3_MainOnglet_70p_H"},
    {1118, 411, 62, 481, 83, "V3_MainOnglet_70p_H"},  {1119, 483, 62, 543, 83, "V3_MainOnglet_60p_H"},
    {1120, 545, 62, 605, 83, "V3_MainOnglet_60p_H"},  {1121, 607, 62, 667, 83, "V3_MainOnglet_60p_H"},
    {1122, 31, 88, 121, 109, "V3_MainOnglet_90p_H"},  {1123, 123, 88, 213, 109, "V3_MainOnglet_90p_H"},
    {1124, 215, 88, 305, 109, "V3_MainOnglet_90p_H"}, {1185, 307, 88, 377, 109, "V3_MainOnglet_70p_H"},
    {1125, 379, 88, 449, 109, "V3_MainOnglet_70p_H"}, {1126, 451, 88, 521, 109, "V3_MainOnglet_70p_H"}};

int32_t ListChestViewWidth() { return Global::GetInstance().GetViewWidth(); }

void SetPlainText(StaticTextUI& text, const std::string& value) {
    text.SetText(value, windowcolour::kValue, ListChestViewWidth(), 0, false, 1, false);
}

void ListChestSetTooltip(GameUi& control, const std::string& text) {
    control.SetTooltipLabel(FontManager::Get().NewLabelFont0(text));
}

void RestoreCursor() { MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr); }

// The name as a row shows it: up to its first NUL and at most the row's length.
std::string RowText(const std::string& name) {
    const size_t nul = name.find('\0');
    std::string text = name.substr(0, nul);
    if (text.size() > kChestRowNameBytes) text.resize(kChestRowNameBytes);
    return text;
}

std::string GroupedQuantity(int64_t quantity) {
    const uint64_t magnitude = quantity < 0 ? uint64_t(0) - uint64_t(quantity) : uint64_t(quantity);
    return (quantity < 0 ? "-" : "") + FormatThousandsU64(magnitude, ' ');
}

}  // namespace

ListChestDlg::ListDlgUI::~ListDlgUI() = default;

ListChestDlg::ListChestDlg(const ListChestMember& member)
    : LayoutWindow(kWidth, kHeight, WindowLayout::kNewChest),
      member_(member),
      close_(GetHideEvent(), "", 0),
      titleBar_(&dragEvent_, "", 0),
      list_(&listEvent_),
      upperZone_(&gridEvent_),
      previewZone_(&gridEvent_),
      goldButton_(&goldEvent_, "", 0),
      counterIcon_(EmptyEvent::Instance(), "", 0),
      weightIcon_(EmptyEvent::Instance(), "", 0) {
    SetDragArea(titleBar_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&gridEvent_, &listEvent_, &goldEvent_})
        EventVisitor::SetOwner(e, this);
    V3_InvDlg::AddExchangePeer(this, member_.exchangeRank);
    for (int i = 0; i < kTabCount; ++i) {
        tabEvents_.push_back(std::make_unique<TabEvent<ListChestDlg>>(i));
        EventVisitor::SetOwner(tabEvents_.back().get(), this);
        auto tab = std::make_unique<ButtonUi>(tabEvents_.back().get(),
                                              LocalizedTextTable::Get(kListChestTabs[i].caption), windowcolour::kTitle);
        tab->SetHoverSprites(kListChestTabs[i].sprite, false, "");
        tab->SetTextId(kListChestTabs[i].caption);
        tabs_.push_back(std::move(tab));
    }
    CreateDropSound();
    background_.SetSprites("V3_NewChestBack", true, "V3_NewChestBackMask");
    chestIcon_.SetSprites("V3_ChestIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    marker_.SetSprites("V3_NewChestBackSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 230, 28));
    list_.SetColumns(1, 28, UIRect(0, 0, 1, 0));
    list_.SetColumnWidth(0, 230);
    list_.SetSelectionMarker(&marker_, 0, 0);
    SetTooltipTextId(kListChestWindowHelp);
    previewZone_.SetReportRightClicks(true);
    SetPlainText(quantityText_, "");
    SetPlainText(goldText_, "");
    ListChestSetTooltip(counterText_, "");
    ListChestSetTooltip(weightText_, "");
    counterIcon_.SetHelpTextId(kListChestCounterHelp);
    counterIcon_.SetSoundsEnabled(false);
    weightIcon_.SetHelpTextId(kListChestWeightHelp);
    weightIcon_.SetSoundsEnabled(false);
    inventory_.Take(V3_InvDlg::GetInstance(), *this);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetNewChestX(), layout.GetNewChestY());
    MoveTo(placement_.X(), placement_.Y());

    AddChild(&background_);
    AddChild(&chestIcon_);
    AddChild(&close_);
    AddChild(&list_);
    for (auto& tab : tabs_) AddChild(tab.get());
    AddChild(&upperZone_);
    AddChild(&previewZone_);
    inventory_.AddTo(*this);
    AddChild(&counterIcon_);
    AddChild(&counterText_);
    AddChild(&weightIcon_);
    AddChild(&weightText_);
    AddChild(&goldText_);
    AddChild(&goldButton_);
    AddChild(&quantityText_);
    AddChild(&titleBar_);
    Attach();
    Hide();
}

ListChestDlg::~ListChestDlg() {
    // The inventory's controls belong to the inventory; only the preview is this window's.
    if (previewControl_) {
        if (previewZone_.GetItem() == previewControl_) previewZone_.SetItem(nullptr);
        if (upperZone_.GetItem() == previewControl_) upperZone_.SetItem(nullptr);
        delete previewControl_;
    }
    list_.Clear();
}

void ListChestDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    chestIcon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(727, 27, 754, 51));
    titleBar_.SetButtonRect(at(60, 20, 690, 57));
    list_.SetLayout(x, y, 20, 62, 180, 313, 403, &listUp_, &listDown_);
    for (int i = 0; i < kTabCount; ++i)
        tabs_[size_t(i)]->SetButtonRect(
            at(kListChestTabs[i].left, kListChestTabs[i].top, kListChestTabs[i].right, kListChestTabs[i].bottom));
    goldText_.SetRect(at(317, 183, 417, 201));
    goldButton_.SetButtonRect(at(317, 183, 417, 201));
    upperZone_.SetRect(at(317, 205, 436, 261));
    previewZone_.SetRect(at(317, 263, 436, 380));
    quantityText_.SetRect(at(320, 384, 433, 400));
    counterIcon_.SetButtonRect(at(331, 446, 347, 463));
    counterText_.SetRect(at(347, 446, 465, 463));
    weightIcon_.SetButtonRect(at(567, 446, 673, 463));
    weightText_.SetRect(at(673, 446, 725, 463));
    inventory_.Place(x + 479, y + 129);
}

// ---- opening and closing ----

void ListChestDlg::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    BoxUi::Hide();
}

// ---- contents ----

void ListChestDlg::UpdateWeightText() {
    CriticalSectionLock hold(InterfaceUiLock());
    VRKPlayer& p = VRKPlayer::Instance();
    const std::string weight =
        FormatString("%d/%d", int(VRKPlayer::Get(p.m_weight)), int(VRKPlayer::Get(p.m_weightMax)));
    SetPlainText(weightText_, weight);
    ListChestSetTooltip(weightText_, weight);
}

void ListChestDlg::SetItems(const std::vector<ChestListEntry>& entries, int32_t firstCount, int32_t secondCount) {
    CriticalSectionLock hold(InterfaceUiLock());
    SetPlainText(counterText_, FormatString("%d/%d", firstCount, secondCount));
    ListChestSetTooltip(counterText_, FormatString("%d / %d", firstCount, secondCount));
    UpdateWeightText();
    std::string gold = "x 0";
    entries_.assign(entries.begin(), entries.end());
    for (const ChestListEntry& e : entries_) {
        if (e.itemType != kGoldType) continue;
        gold = member_.goldWithCount ? FormatString("x %lld", static_cast<long long>(e.quantity))
                                     : GroupedQuantity(e.quantity);
    }
    SetPlainText(goldText_, gold);
    if (currentCategory_ < 0)
        RebuildList(-1, false, "");
    else if (currentCategory_ == kSearchCategory)  // an empty search lists every entry
        RebuildList(kSearchCategory, true, searchText_);
    else
        RebuildList(currentCategory_, false, "");
}

void ListChestDlg::ClearItems() {
    CriticalSectionLock hold(InterfaceUiLock());
    SelectEntry(-1);
    entries_.clear();
    list_.Clear();
}

void ListChestDlg::BindInventory() {
    CriticalSectionLock hold(InterfaceUiLock());
    SelectEntry(-1);
    inventory_.Take(V3_InvDlg::GetInstance(), *this);
}

// ---- the list ----

void ListChestDlg::ClearTabHighlights() {
    for (auto& tab : tabs_) tab->SetSprites("", false, "");
}

void ListChestDlg::HighlightTab(int32_t category) {
    for (int i = 0; i < kTabCount; ++i) {
        if (kTabCategories[size_t(i)] != category) continue;
        tabs_[size_t(i)]->SetSprites(kListChestTabs[i].sprite, false, "");
        return;
    }
}

void ListChestDlg::RebuildList(int32_t category, bool search, const std::string& text) {
    CriticalSectionLock hold(InterfaceUiLock());
    ClearTabHighlights();
    HighlightTab(category);
    savedScroll_ = category == builtCategory_ ? int32_t(list_.GetPosition()) : 0;
    builtCategory_ = category;
    list_.Clear();
    SelectEntry(-1);
    if (category < 0) return;
    SortChestEntries(entries_, member_.folding);
    int32_t row = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ChestListEntry& e = entries_[i];
        const bool shown = search ? ChestNameMatches(e.name, text) : int64_t(e.category) == category;
        if (!shown) continue;
        list_.AddRow(false);
        auto* cell = new ListDlgUI;
        const std::string rowText = RowText(e.name);
        cell->SetText(rowText, windowcolour::kValue, kListChestRowWrap, 0, false, 0, false);
        cell->centred = false;
        const int32_t height = cell->GetLabel() ? cell->GetLabel()->GetHeight() : 0;
        cell->SetRect(UIRect(0, 0, cell->GetTextWidth(), height));
        cell->name = rowText;
        cell->isItem = 1;
        cell->entryIndex = int32_t(i);
        cell->row = row++;
        list_.SetLastRowCell(0, cell);
    }
    list_.SetPosition(savedScroll_);
}

void ListChestDlg::SelectEntry(int32_t index) {
    CriticalSectionLock hold(InterfaceUiLock());
    // The preview control goes wherever it is: in a zone or on the pointer.
    if (previewControl_) {
        if (UiDrag::GetItem() == previewControl_) {
            UiDrag::End();
            RestoreCursor();
        }
        if (upperZone_.GetItem() == previewControl_) upperZone_.SetItem(nullptr);
        delete previewControl_;
        previewControl_ = nullptr;
    }
    previewZone_.SetItem(nullptr);
    SetPlainText(quantityText_, "");
    if (index < 0 || size_t(index) >= entries_.size()) return;
    const ChestListEntry& e = entries_[size_t(index)];
    auto record = std::make_unique<ItemEntry>();
    record->objectId = e.itemId;
    record->iconId = static_cast<uint16_t>(e.itemType);
    record->icon = InventoryIcons().Get(record->iconId);
    record->layoutKey = static_cast<uint16_t>(e.layoutKey);
    record->count = e.quantity;
    record->charges = e.charges;
    previewEntry_ = std::move(record);
    previewControl_ = new ItemUI;
    previewControl_->SetItem(previewEntry_.get());
    previewEntry_->control = previewControl_;
    previewControl_->SetIconFromItem();
    previewZone_.SetItem(previewControl_);
    SetPlainText(quantityText_, FormatString("x %lld", static_cast<long long>(e.quantity)));
}

int32_t ListChestDlg::FirstGoldEntry() const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].itemType == kGoldType) return int32_t(i);
    return -1;
}

void ListChestDlg::ClickTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    if (kTabCategories[size_t(tab)] == kSearchCategory) {
        OpenSearchPrompt();
        return;
    }
    CriticalSectionLock hold(InterfaceUiLock());
    currentCategory_ = kTabCategories[size_t(tab)];
    RebuildList(currentCategory_, false, "");
}

void ListChestDlg::OpenSearchPrompt() {
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(false, HotKey::Make(0, false, false, false), LocalizedTextTable::Get(kListChestSearchTitle), "",
                     unsigned(kSearchAnswerBytes), kListChestSearchHelp);
    prompt.SetButtons(LocalizedTextTable::Get(kListChestOkText), LocalizedTextTable::Get(kListChestCancelText),
                      kListChestOkHelp, kListChestCancelHelp, false);
    prompt.SetOwner(this);
    prompt.SetPosition(placement_.X() + 184, placement_.Y() + 146);
    prompt.Open(0, false);
    SetModalBox(&prompt);
}

void ListChestDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey) {
    if (!ok || mode != 0) return;
    CriticalSectionLock hold(InterfaceUiLock());
    currentCategory_ = kSearchCategory;
    std::string answer = text ? text : "";
    if (answer.size() > kSearchAnswerBytes) answer.resize(kSearchAnswerBytes);
    searchText_ = answer;
    RebuildList(kSearchCategory, true, searchText_);
}

void ListChestDlg::ChestListEvent::LeftClicked() {
    ListChestDlg* w = Self(this);
    CriticalSectionLock hold(InterfaceUiLock());
    auto* row = dynamic_cast<ListDlgUI*>(w->list_.GetClickedItem());
    w->SelectEntry(row && row->isItem > 0 ? row->entryIndex : -1);
}

void ListChestDlg::ChestListEvent::RightClicked() { CriticalSectionLock hold(InterfaceUiLock()); }

void ListChestDlg::ChestListEvent::LeftDoubleClicked() {
    ListChestDlg* w = Self(this);
    CriticalSectionLock hold(InterfaceUiLock());
    auto* row = dynamic_cast<ListDlgUI*>(w->list_.GetClickedItem());
    if (!row || row->isItem <= 0 || row->entryIndex < 0 || size_t(row->entryIndex) >= w->entries_.size()) return;
    const ChestListEntry& e = w->entries_[size_t(row->entryIndex)];
    w->SendTakeItem(e.itemId, e.quantity);
}

void ListChestDlg::StatGoldChestBtnEvent::LeftClicked() {
    ListChestDlg* w = Self(this);
    w->SelectEntry(w->FirstGoldEntry());
}

void ListChestDlg::StatGoldChestBtnEvent::LeftDoubleClicked() {
    ListChestDlg* w = Self(this);
    const int32_t gold = w->FirstGoldEntry();
    if (gold < 0) return;
    const ChestListEntry& e = w->entries_[size_t(gold)];
    w->SendTakeItem(e.itemId, e.quantity);
}

// ---- moves ----

void ListChestDlg::CreateDropSound() {
    if (!dropSound_) dropSound_ = CreateNamedSound("Generic drop item");
}

void ListChestDlg::SendItemRequest(uint16_t id, uint32_t itemId, int64_t quantity) {
    VRKPacket p;
    p.Put16(id).Put32(itemId).Put64(static_cast<uint64_t>(quantity));
    Comm::Get().SendPacket(p);
}

void ListChestDlg::SendPutItem(uint32_t itemId, int64_t quantity) {
    SendItemRequest(member_.putRequest, itemId, quantity);
}

void ListChestDlg::SendTakeItem(uint32_t itemId, int64_t quantity) {
    SendItemRequest(member_.takeRequest, itemId, quantity);
    SelectEntry(-1);
}

bool ListChestDlg::ReturnDraggedItem(GameUi* element) { return V3_InvDlg::GetInstance().ReturnDraggedItem(element); }

bool ListChestDlg::IsDragSource() { return UiDrag::GetEvent() == ZoneEvent(); }

void ListChestDlg::TakeDraggedItem(ItemUI* control) {
    SetPendingItem(control);
    const int64_t quantity = control->GetItem() ? control->GetItem()->count : 0;
    ReturnDraggedItem(control);
    if (quantity < 1) return;
    if (quantity == 1)
        OnAskValueSldResult(true, kModeTake, nullptr, 1);
    else
        AskTakeQuantity(quantity);
}

void ListChestDlg::SetPendingItem(ItemUI* control) {
    pendingItemId_ = control && control->GetItem() ? control->GetItem()->objectId : 0;
}

void ListChestDlg::AskTakeQuantity(int64_t maximum) {
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    prompt.SetPrompt(LocalizedTextTable::Get(kQuantityTitle), maximum, 0, 1);
    prompt.SetButtons(LocalizedTextTable::Get(kListChestOkText), LocalizedTextTable::Get(kListChestCancelText),
                      kListChestOkHelp, kListChestCancelHelp);
    prompt.SetOwner(this);
    prompt.SetClickDelay(kListChestPromptClickDelayMs);
    prompt.SetPosition(placement_.X() + 98, placement_.Y() + 129);
    prompt.Open(kModeTake, 0);
    SetModalBox(&prompt);
}

void ListChestDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    if (!ok || value == 0 || pendingItemId_ == 0) return;
    const int64_t quantity = static_cast<int64_t>(value);
    if (mode == kModeTake)
        SendTakeItem(pendingItemId_, quantity);
    else if (mode == kModePut)
        SendPutItem(pendingItemId_, quantity);
}

void ListChestDlg::KeepPreviewInZone() {
    GameUi* dragged = UiDrag::GetItem();
    if (dragged != previewControl_) return;
    previewZone_.SetItem(previewControl_);
    UiDrag::End();
    RestoreCursor();
}

bool ListChestDlg::DropOnZone() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return false;
    if (UiDrag::GetEvent() == &gridEvent_) {
        // The preview goes back to its own zone, wherever it was dropped.
        KeepPreviewInZone();
        return false;
    }
    PlayNamedSound(dropSound_, 1);
    SetPendingItem(control);
    const int64_t quantity = control->GetItem()->count;
    ReturnDraggedItem(control);
    if (quantity == 1) {
        OnAskValueSldResult(true, kModePut, nullptr, 1);
        return false;
    }
    V3_AskValueSldDlg& prompt = V3_AskValueSldDlg::GetInstance();
    prompt.SetPrompt(LocalizedTextTable::Get(kQuantityTitle), quantity, 0, 1);
    prompt.SetButtons(LocalizedTextTable::Get(kListChestOkText), LocalizedTextTable::Get(kListChestCancelText),
                      kListChestOkHelp, kListChestCancelHelp);
    prompt.SetOwner(this);
    prompt.SetClickDelay(kListChestPromptClickDelayMs);
    prompt.SetPosition(placement_.X() + 184, placement_.Y() + 126);
    prompt.Open(kModePut, 0);
    SetModalBox(&prompt);
    return false;
}

void ListChestDlg::TakeDoubleClickedPreview() {
    // Only the preview, lifted by the double click's first press, is taken.
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || control != previewControl_ || !control->GetItem()) return;
    const uint32_t id = control->GetItem()->objectId;
    const int64_t quantity = control->GetItem()->count;
    KeepPreviewInZone();
    SendTakeItem(id, quantity);
}

void ListChestDlg::ChestGridEvent::RightClicked() {
    ListChestDlg* w = Self(this);
    auto* control = dynamic_cast<ItemUI*>(w->previewZone_.GetItem());
    if (!control || !control->GetItem()) return;
    ItemUI::AskInformation(control->GetItem()->objectId);
}

void ListChestDlg::ChestGridEvent::DragBegun() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return;
    if (SoundObject* sound = ItemSounds().Get(control->GetItem()->iconId)) sound->Play(1);
}

bool ListChestDlg::ChestGridEvent::Dropped() { return Self(this)->DropOnZone(); }

void ListChestDlg::ChestGridEvent::LeftDoubleClicked() { Self(this)->TakeDoubleClickedPreview(); }

// ---- drawing ----

void ListChestDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    const UIRect r = GetRect();
    tabbed::DrawTabsAndTitle(tabs_, member_.titleText, r.left, r.top);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    const UIPoint p{mx, my};
    if (!inventory_.grid->GetRect().Contains(p)) return;
    // The name line of the item under the pointer, as it stands: the inventory asks for its items'
    // names itself.
    auto* control = dynamic_cast<ItemUI*>(inventory_.grid->GetItemAt(p));
    if (V3_InvDlg::GetInstance().ShowItemLabel(control)) inventory_.nameLabel->Draw(params);
}
