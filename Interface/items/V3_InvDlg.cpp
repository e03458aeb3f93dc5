#include "Interface/items/V3_InvDlg.h"

#include <map>

#include "Interface/items/ItemDrag.h"
#include "Interface/items/SavedGridLayout.h"

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "SoundEngine/SoundObject.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/StringUtils.h"
#include "core/TickTimer.h"
#include "input/Mouse.h"
#include "sprites/FontManager.h"
#include "ui/GameIcons.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "platform/ThreadName.h"
#include "Network/RequestIds.h"

namespace {

constexpr uint32_t kGoldColour = 0x0080FF;
constexpr int kInvTitleText = 866;
constexpr int kInvWindowHelp = 297;
constexpr int32_t kInvNameWrap = 246;

struct ZoneSpec {
    int slot;
    UIRect rect;
    int help;
};
// The equipment zones in the order of V3_InvDlg::kZoneSlots.
const ZoneSpec kZones[V3_InvDlg::kZoneCount] = {
    {0, {43, 152, 98, 234}, 270},    {1, {195, 334, 238, 377}, 273},  {2, {43, 334, 86, 377}, 274},
    {3, {137, 97, 192, 152}, 269},   {4, {136, 322, 191, 388}, 272},  {6, {97, 109, 126, 138}, 277},
    {7, {57, 116, 86, 145}, 276},    {8, {43, 243, 98, 325}, 268},    {9, {229, 243, 284, 325}, 271},
    {11, {202, 109, 231, 138}, 279}, {12, {241, 116, 270, 145}, 279}, {14, {89, 334, 132, 377}, 278},
    {15, {229, 152, 284, 234}, 267}, {16, {241, 334, 284, 377}, 653}};
// The zones tried for the hovered item, by slot.
constexpr int kHoverOrder[V3_InvDlg::kZoneCount] = {3, 0, 9, 8, 4, 1, 15, 2, 7, 6, 14, 11, 12, 16};

struct InvTabSpec {
    int caption;
    int left, right;
    const char* hover;
};
const InvTabSpec kInvTabs[9] = {{1151, 33, 109, "V3_MainOnglet_77p_H"},  {1152, 112, 188, "V3_MainOnglet_77p_H"},
                                {1153, 191, 236, "V3_MainOnglet_48p_H"}, {1154, 239, 315, "V3_MainOnglet_77p_H"},
                                {1155, 318, 367, "V3_MainOnglet_50p_H"}, {1156, 370, 419, "V3_MainOnglet_50p_H"},
                                {1157, 422, 471, "V3_MainOnglet_50p_H"}, {1158, 474, 523, "V3_MainOnglet_50p_H"},
                                {1308, 526, 575, "V3_MainOnglet_50p_H"}};

// The status texts (left, right) at y 407 - 424, and their tooltip spots with their help texts;
// the eighth spot belongs to the gold.
const int kStatusLeft[7] = {67, 140, 212, 284, 356, 428, 500};
const int kSpotLeft[7] = {53, 126, 198, 270, 342, 414, 486};
const int kSpotHelp[8] = {262, 263, 264, 265, 266, 486, 448, 450};
// The attributes shown, by their number in the status message (1-based).
const int kShownAttributes[5] = {1, 2, 3, 5, 6};

std::map<int, std::function<void()>>& TabActions() {
    static std::map<int, std::function<void()>> actions;
    return actions;
}

V3_InvDlg::Hooks& InventoryWindowHooks() {
    static V3_InvDlg::Hooks hooks;
    return hooks;
}

std::function<void()>& InventoryTradeOpener() {
    static std::function<void()> open;
    return open;
}

// The turning figure: one set per process.
std::atomic<int> g_figureCounter{0};
std::atomic<int> g_figurePosition{0};
std::atomic<int> g_figureStep{1};
constexpr int kFigureDirections[5] = {2, 1, 4, 7, 8};

// A drag the inventory ends itself (its item left): the cursor no longer shows the item.
void EndDrag() {
    UiDrag::End();
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
}

void InvSetTooltip(GameUi& control, const std::string& text) {
    control.SetTooltipLabel(FontManager::Get().NewLabelFont0(text));
}

}  // namespace

V3_InvDlg& V3_InvDlg::GetInstance() {
    static V3_InvDlg window;
    return window;
}

CV2Sprite* V3_InvDlg::IconFor(uint16_t type) { return iconSource_ ? iconSource_(type) : InventoryIcons().Get(type); }

void V3_InvDlg::SetTabAction(int tab, std::function<void()> action) { TabActions()[tab] = std::move(action); }

void V3_InvDlg::SetHooks(Hooks hooks) { InventoryWindowHooks() = std::move(hooks); }
V3_InvDlg::Hooks V3_InvDlg::GetHooks() { return InventoryWindowHooks(); }

void V3_InvDlg::SetTradeOpener(std::function<void()> open) { InventoryTradeOpener() = std::move(open); }

void V3_InvDlg::AddExchangePeer(InventoryExchangePeer* peer, int rank) { InventoryExchanges::AddPeer(peer, rank); }

V3_InvDlg::V3_InvDlg()
    : LayoutWindow(kWidth, kHeight, WindowLayout::kOption),
      close_(GetHideEvent(), "", 0),
      titleBar_(&dragEvent_, "", 0),
      grid_(&gridEvent_),
      pictureZone_(&equipEvent_),
      trash_(&junkEvent_, "", 0),
      drop_(&dropEvent_, "", 0),
      trade_(&tradeEvent_, "", 0),
      macro_(&macroButtonEvent_, "", 0),
      actions_(*this, InventoryWindowHooks()) {
    SetDragArea(titleBar_);
    for (EventVisitor* e : std::initializer_list<EventVisitor*>{&equipEvent_, &gridEvent_})
        EventVisitor::SetOwner(e, this);
    for (Tab& e : tabEvents_) EventVisitor::SetOwner(&e, this);
    EventVisitor::SetOwner(&junkEvent_, this);
    EventVisitor::SetOwner(&dropEvent_, this);
    EventVisitor::SetOwner(&macroButtonEvent_, this);
    EventVisitor::SetOwner(&tradeEvent_, this);
    background_.SetSprites("V3_InvBack", true, "V3_InvBackMask");
    icon_.SetSprites("V3_InvIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    for (int i = 0; i < 9; ++i) {
        auto tab = std::make_unique<ButtonUi>(&tabEvents_[size_t(i)], LocalizedTextTable::Get(kInvTabs[i].caption),
                                              windowcolour::kTitle);
        tab->SetHoverSprites(kInvTabs[i].hover, false, "");
        tab->SetTextId(kInvTabs[i].caption);
        tabs_.push_back(std::move(tab));
    }
    cellMarker_.SetSprites("GUI_BackInvGridSelect", false, "");
    grid_.Setup(kGridColumns, 8, UIRect(0, 0, 26, 26), UIRect(0, 0, 3, 3));
    grid_.SetCellHighlight(&cellMarker_);
    grid_.SetItemTooltips(false);
    grid_.SetHelpTextId(284);
    pictureZone_.SetHelpTextId(275);
    for (const ZoneSpec& z : kZones) {
        auto zone = std::make_unique<DropZoneUI>(&equipEvent_);
        zone->SetHelpTextId(z.help);
        zones_.push_back(std::move(zone));
    }
    for (int i = 0; i < 8; ++i) {
        auto spot = std::make_unique<ButtonUi>(EmptyEvent::Instance(), "", 0);
        spot->SetSoundsEnabled(false);
        spot->SetHelpTextId(kSpotHelp[i]);
        spots_.push_back(std::move(spot));
    }
    struct ActionButton {
        ButtonUi* button;
        const char* normal;
        const char* down;
        const char* hover;
        const char* mask;
        int help;
    };
    const ActionButton actions[] = {{&trash_, "V3_TrashBtn_N", "V3_TrashBtn_N", "V3_TrashBtn_H", "V3_TrashBtn_A", 281},
                                    {&drop_, "V3_DropBtn_N", "V3_DropBtn_D", "V3_DropBtn_H", "V3_DropBtn_A", 280},
                                    {&trade_, "V3_TradeBtn_N", "V3_TradeBtn_D", "V3_TradeBtn_H", "V3_TradeBtn_A", 574},
                                    {&macro_, "V3_MacroBtn_N", "V3_MacroBtn_D", "V3_MacroBtn_H", "V3_MacroBtn_A", 449}};
    for (const ActionButton& a : actions) {
        a.button->SetSprites(a.normal, false, a.mask);
        a.button->SetDownSprites(a.down, false, a.mask);
        a.button->SetHoverSprites(a.hover, false, a.mask);
        a.button->SetHelpTextId(a.help);
    }
    nameLabel_.centred = false;
    SetTooltipTextId(kInvWindowHelp);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& tab : tabs_) AddChild(tab.get());
    AddChild(&grid_);
    AddChild(&pictureZone_);
    for (auto& zone : zones_) AddChild(zone.get());
    for (StaticTextUI& text : status_) AddChild(&text);
    AddChild(&gold_);
    for (auto& spot : spots_) AddChild(spot.get());
    for (ButtonUi* b : {&trash_, &drop_, &trade_, &macro_}) AddChild(b);
    AddChild(&titleBar_);

    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetOptionX(), layout.GetOptionY());
    MoveTo(placement_.X(), placement_.Y());
    // The saved layout and macros come with the character (ReloadItemMacros on entering the game);
    // the server's "default macros" ask this source for its three.
    MacroBook::AddDefaultsSource(&macros_);
    Attach();
    Hide();
}

V3_InvDlg::~V3_InvDlg() {
    JoinRefreshThreads();
    // At exit the item controls go with the window; the records may already be gone, so they are
    // not touched.
    for (auto& zone : zones_) {
        delete zone->GetItem();
        zone->SetItem(nullptr);
    }
    grid_.Clear();
}

void V3_InvDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at(0, 0, kWidth, kHeight));
    icon_.SetRect(at(27, 27, 51, 51));
    close_.SetButtonRect(at(554, 27, 581, 51));
    titleBar_.SetButtonRect(at(60, 20, 520, 57));
    for (int i = 0; i < 9; ++i) tabs_[size_t(i)]->SetButtonRect(at(kInvTabs[i].left, 63, kInvTabs[i].right, 83));
    grid_.SetLayout(x, y, 20, 309, 127, 567, 358, &gridUp_, &gridDown_);
    pictureZone_.SetRect(at(114, 183, 212, 305));
    for (int i = 0; i < kZoneCount; ++i) {
        const UIRect& r = kZones[i].rect;
        zones_[size_t(i)]->SetRect(at(r.left, r.top, r.right, r.bottom));
    }
    for (int i = 0; i < 7; ++i) {
        status_[size_t(i)].SetRect(at(kStatusLeft[i], 407, kStatusLeft[i] + 53, 424));
        spots_[size_t(i)]->SetButtonRect(at(kSpotLeft[i], 407, kStatusLeft[i], 424));
    }
    gold_.SetRect(at(448, 367, 548, 387));
    spots_[7]->SetButtonRect(at(543, 366, 567, 388));
    trash_.SetButtonRect(at(309, 367, 331, 389));
    drop_.SetButtonRect(at(352, 367, 374, 389));
    trade_.SetButtonRect(at(384, 367, 406, 389));
    macro_.SetButtonRect(at(416, 367, 438, 389));
    nameLabel_.SetRect(at(306, 93, 540, 118));
}

// ---- opening and closing ----

void V3_InvDlg::SendRequest(uint16_t id) {
    VRKPacket p;
    p.Put16(id);
    Comm::Get().SendPacket(p);
}

void V3_InvDlg::CloseByToggle() {
    Hide();
    StopRefreshThread();
}

void V3_InvDlg::OpenByToggle() {
    WindowLayout::Instance().SetOptionTab(1);
    PlaceFromLayout();
    SendRequest(kOpenRequest);
    SendRequest(kStatusRequest);
    Show(true, true);
    StartRefreshThread();
}

void V3_InvDlg::OnHotkey() {
    tabbed::ToggleByHotkey(*this, hotkey_, [this] { Toggle(); });
}

void V3_InvDlg::Hide() { BoxUi::Hide(); }

void V3_InvDlg::ClickTab(int tab) {
    auto found = TabActions().find(tab);
    if (found == TabActions().end() || !found->second) return;
    found->second();
    Hide();
}

// ---- refresh thread ----

void V3_InvDlg::StartRefreshThread() {
    bool expected = false;
    if (!refreshRunning_.compare_exchange_strong(expected, true)) return;
    std::lock_guard<std::mutex> l(refreshMutex_);
    const uint64_t generation = generation_.fetch_add(1) + 1;
    // Threads that already ended are joined here; a stopped one that has not woken yet ends on
    // its own (its generation is old) and is joined later.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    liveThreads_.fetch_add(1);
    workers_.push_back({std::thread(&V3_InvDlg::RefreshThread, this, generation, done), done});
}

void V3_InvDlg::StopRefreshThread() {
    refreshRunning_ = false;
    std::lock_guard<std::mutex> l(refreshMutex_);
    refreshWake_.notify_all();
}

void V3_InvDlg::JoinRefreshThreads() {
    StopRefreshThread();
    std::vector<RefreshWorker> workers;
    {
        std::lock_guard<std::mutex> l(refreshMutex_);
        workers.swap(workers_);
    }
    for (RefreshWorker& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

void V3_InvDlg::RefreshThread(uint64_t generation, std::shared_ptr<std::atomic<bool>> done) {
    qyx::platform::NameThisThread("inv-refresh");
    auto current = [&] { return refreshRunning_.load() && generation_.load() == generation; };
    std::unique_lock<std::mutex> l(refreshMutex_);
    while (current() && !g_boQuitApp.load()) {
        const auto interval = std::chrono::milliseconds(refreshIntervalMs_);
        if (refreshWake_.wait_for(l, interval, [&] { return !current(); })) break;
        // Never waits for the UI lock while holding the mutex: the stop runs under the UI lock.
        l.unlock();
        {
            CriticalSectionLock hold(InterfaceUiLock());
            if (current()) SendRequest(request::kItemList);
        }
        l.lock();
    }
    liveThreads_.fetch_sub(1);
    done->store(true);
}

// ---- status texts ----

uint32_t V3_InvDlg::ColourByBase(uint32_t base, uint32_t current) {
    if (base < current) return 0x00FF00;
    if (current < base) return 0x0000FF;
    return windowcolour::kValue;
}

std::string V3_InvDlg::FormatPair(int64_t first, int64_t second) {
    return FormatString("%lld / %lld", static_cast<long long>(first), static_cast<long long>(second));
}

void V3_InvDlg::Refresh() {
    CriticalSectionLock hold(InterfaceUiLock());
    VRKPlayer& p = VRKPlayer::Instance();
    for (int i = 0; i < 5; ++i) {
        const int a = kShownAttributes[i];
        const uint32_t current = static_cast<uint32_t>(VRKPlayer::Get(p.m_attributeCurrent[size_t(a)]));
        const uint32_t base = static_cast<uint32_t>(VRKPlayer::Get(p.m_attributeBase[size_t(a)]));
        status_[size_t(i)].SetText(FormatString("%u", current), ColourByBase(base, current), 0, 0, false, 1, true);
        InvSetTooltip(status_[size_t(i)], FormatPair(current, base));
    }
    UpdateWeightText();
    const uint32_t armour = VRKPlayer::Get(p.m_armorCurrent);
    const uint32_t armourBase = VRKPlayer::Get(p.m_armorBase);
    status_[6].SetText(FormatString("%u", armour), ColourByBase(armourBase, armour), 0, 0, false, 1, true);
    InvSetTooltip(status_[6], FormatPair(armour, armourBase));
    UpdateGoldText();
}

void V3_InvDlg::UpdateWeightText() {
    // The dispatcher calls it outside the interface's lock while the render thread may draw the
    // text: it takes the lock itself (re-entered from Refresh).
    CriticalSectionLock hold(InterfaceUiLock());
    VRKPlayer& p = VRKPlayer::Instance();
    const int weight = VRKPlayer::Get(p.m_weight), limit = VRKPlayer::Get(p.m_weightMax);
    status_[5].SetText(FormatString("%d/%d", weight, limit), windowcolour::kValue, 0, 0, false, 1, true);
    InvSetTooltip(status_[5], FormatPair(weight, limit));
}

void V3_InvDlg::UpdateGoldText() {
    CriticalSectionLock hold(InterfaceUiLock());
    const int64_t gold = VRKPlayer::Get(VRKPlayer::Instance().m_gold);
    const uint64_t magnitude = gold < 0 ? uint64_t(0) - uint64_t(gold) : uint64_t(gold);
    const std::string text = (gold < 0 ? "-" : "") + FormatThousandsU64(magnitude, ' ');
    gold_.SetText(text, kGoldColour, 0, 0, false, 1, true);
}

// ---- items ----

int V3_InvDlg::DragSourceSlot() const {
    GameUi* source = UiDrag::GetSource();
    for (int i = 0; i < kZoneCount; ++i)
        if (source == zones_[size_t(i)].get()) return kZoneSlots[size_t(i)];
    return -1;
}

void V3_InvDlg::ShowEquipmentSlot(int slot, DropZoneUI& zone) {
    EmptyZone(zone);
    ItemEntry* item = EquippedItems::Instance().Get(slot);
    if (!item) return;
    auto* control = new ItemUI;
    control->SetItem(item);
    item->control = control;
    control->SetIconFromItem();
    control->RefreshTooltip();
    control->UpdateLabel();
    zone.SetItem(control);
}

void V3_InvDlg::RefreshEquipment() {
    CriticalSectionLock hold(InterfaceUiLock());
    for (int i = 0; i < kZoneCount; ++i) ShowEquipmentSlot(kZoneSlots[size_t(i)], *zones_[size_t(i)]);
}

void V3_InvDlg::EmptyZone(DropZoneUI& zone) {
    GameUi* old = zone.GetItem();
    if (!old) return;
    zone.SetItem(nullptr);
    if (UiDrag::GetItem() == old) EndDrag();
    if (auto* control = dynamic_cast<ItemUI*>(old))
        if (ItemEntry* item = control->GetItem(); item && item->control == control) item->control = nullptr;
    delete old;
}

void V3_InvDlg::ApplyEquipment(const std::function<void(ItemSlots&)>& apply) {
    CriticalSectionLock hold(InterfaceUiLock());
    for (auto& zone : zones_) EmptyZone(*zone);
    // An item lifted from a zone may show a record about to be replaced.
    EndLiftedDrag();
    apply(EquippedItems::Instance().Slots());
    RefreshEquipment();
}

void V3_InvDlg::ClearItems() {
    CriticalSectionLock hold(InterfaceUiLock());
    GameUi* dragged = UiDrag::GetItem();
    std::vector<GameUi*> items;
    grid_.GetItems(items);
    for (GameUi* e : items) {
        if (e == dragged) EndDrag();
        if (auto* control = dynamic_cast<ItemUI*>(e))
            if (ItemEntry* item = control->GetItem(); item && item->control == control) item->control = nullptr;
    }
    grid_.Clear();
}

void V3_InvDlg::ForgetControl(ItemEntry* item) {
    ItemUI* control = item ? item->control : nullptr;
    if (!control) return;
    item->control = nullptr;
    grid_.RemoveItem(control);
    for (auto& zone : zones_)
        if (zone->GetItem() == control) zone->SetItem(nullptr);
    if (UiDrag::GetItem() == control) EndDrag();
    delete control;
}

void V3_InvDlg::ApplyItemList(const std::vector<ArrivingItem>& items) {
    CriticalSectionLock hold(InterfaceUiLock());
    InventoryMergeHooks hooks;
    hooks.iconFor = [this](uint16_t type) { return IconFor(type); };
    hooks.updated = [](ItemEntry* e) { e->control->UpdateLabel(); };
    hooks.leaving = [this](ItemEntry* e) { ForgetControl(e); };
    const std::vector<uint32_t> unnamed = MergeInventory(InventoryItemList::Instance(), items, hooks);
    for (uint32_t id : unnamed) {
        VRKPacket p;
        p.Put16(request::kItemName).Put8(0).Put32(id);
        Comm::Get().SendPacket(p);
    }
    RebuildGrid(InventoryItemList::Instance());
}

void V3_InvDlg::RebuildGrid(InventoryItemList& list) {
    std::vector<ItemEntry*> items = list.Items();
    CriticalSectionLock hold(InterfaceUiLock());
    std::vector<GameUi*> keep;
    for (ItemEntry* e : items)
        if (e->control) keep.push_back(e->control);
    GameUi* dragged = UiDrag::GetItem();
    const bool ownDrag = dragged && (UiDrag::GetSource() == &grid_ || DragSourceSlot() >= 0);
    if (ownDrag) {
        for (int slot = 0; slot < kEquippedSlotCount; ++slot)
            if (ItemEntry* e = EquippedItems::Instance().Get(slot); e && e->control) keep.push_back(e->control);
        if (std::find(keep.begin(), keep.end(), dragged) == keep.end()) EndDrag();
    }
    grid_.RemoveItemsNotIn(keep);
    for (ItemEntry* e : items) {
        if (e->control || !e->icon) continue;
        auto* control = new ItemUI;
        control->SetItem(e);
        e->control = control;
        control->SetIconFromItem();
        grid_.AddItem(control);
    }
}

void V3_InvDlg::SetItemName(uint32_t id, const std::string& name, uint32_t colour) {
    CriticalSectionLock hold(InterfaceUiLock());
    InventoryItemList& list = InventoryItemList::Instance();
    list.Lock();
    for (ItemEntry* e : list.Items()) {
        if (e->objectId != id) continue;
        e->name = name;
        e->textColour = colour;
        if (e->control) {
            e->control->UpdateLabel();
            e->control->RefreshTooltip();
        }
    }
    list.Unlock();
}

void V3_InvDlg::ClearAll() {
    CriticalSectionLock hold(InterfaceUiLock());
    EndLiftedDrag();
    InventoryItemList::Instance().DeleteAll([this](ItemEntry* e) { ForgetControl(e); });
    for (auto& zone : zones_) EmptyZone(*zone);
    for (auto& slot : EquippedItems::Instance().Slots()) slot.reset();
    ClearItems();
}

// ---- saved grid layout ----

void V3_InvDlg::StoreGridLayout() {
    CriticalSectionLock hold(InterfaceUiLock());
    gridlayout::Store(SaveGame::GetInstance(), gridlayout::InventoryList(), grid_);
}

void V3_InvDlg::RestoreGridLayout() {
    CriticalSectionLock hold(InterfaceUiLock());
    gridlayout::Restore(SaveGame::GetInstance(), gridlayout::InventoryList(), grid_, InventoryItemList::Instance(),
                        [this](uint16_t type) { return IconFor(type); });
}

// ---- drawing ----

int V3_InvDlg::FigureDirection() { return kFigureDirections[g_figurePosition.load()]; }

void V3_InvDlg::StepFigure(int rateFactor) {
    if (g_figureCounter.fetch_add(1) + 1 <= 8 * rateFactor) return;
    g_figureCounter = 0;
    int position = g_figurePosition.load(), step = g_figureStep.load();
    const int next = position + step;
    if (next < 0 || next > 4)
        g_figureStep = -step;
    else
        g_figurePosition = next;
}

ItemUI* V3_InvDlg::ItemAt(UIPoint p) {
    if (grid_.GetRect().Contains(p)) return dynamic_cast<ItemUI*>(grid_.GetItemAt(p));
    for (int slot : kHoverOrder) {
        for (int i = 0; i < kZoneCount; ++i) {
            if (kZoneSlots[size_t(i)] != slot) continue;
            DropZoneUI& zone = *zones_[size_t(i)];
            if (zone.GetRect().Contains(p)) return dynamic_cast<ItemUI*>(zone.GetItem());
        }
    }
    return nullptr;
}

bool V3_InvDlg::HoverName(UIPoint p) { return ShowItemName(ItemAt(p), 0, NameAsk::kOnce); }

bool V3_InvDlg::ShowItemName(ItemUI* control, uint8_t kind, NameAsk ask) {
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    if (item->name.empty()) {
        VRKPacket request;
        request.Put16(request::kItemName).Put8(kind).Put32(item->objectId);
        Comm::Get().SendPacket(request);
        if (ask == NameAsk::kOnce) item->name = " ";
        return false;
    }
    return ShowItemLabel(control);
}

bool V3_InvDlg::ShowItemLabel(ItemUI* control) {
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item) return false;
    control->UpdateLabel();
    nameLabel_.SetText(control->GetLabel(), item->textColour, kInvNameWrap, 0, false, 1, false);
    return true;
}

void V3_InvDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    BoxUi::Draw(params);
    const UIRect r = GetRect();
    tabbed::DrawTabsAndTitle(tabs_, kInvTitleText, r.left, r.top);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    if (HoverName({mx, my})) nameLabel_.Draw(params);
    StepFigure(TickTimer::Instance().GetRateFactor());
    VisualObjectList& objects = VisualObjectList::Instance();
    ObjectsHold hold(objects);
    objects.DrawOwnFigure(r.left + 148, r.top + 273, FigureDirection());
}

// ---- equipping ----

void V3_InvDlg::EquipEvent::DragBegun() { static_cast<V3_InvDlg*>(GetOwner())->PlayDragSound(); }
void V3_InvDlg::InventoryGridEvent::DragBegun() { static_cast<V3_InvDlg*>(GetOwner())->PlayDragSound(); }

void V3_InvDlg::PlayDragSound() {
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control || !control->GetItem()) return;
    const uint16_t type = control->GetItem()->iconId;
    if (dragSound_) {
        dragSound_(type);
        return;
    }
    if (SoundObject* sound = ItemSounds().Get(type)) sound->Play(1);
}

bool V3_InvDlg::EquipEvent::Dropped() {
    auto* self = static_cast<V3_InvDlg*>(GetOwner());
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (self->DragSourceSlot() >= 0) {
        // Moved from one zone onto another: every item goes back to its own zone.
        self->DropLiftedEquipment();
    } else if (control && UiDrag::GetSource() != &self->grid_) {
        // Only carried items are worn: an item of another window (a chest, a trade offer) goes
        // back where it came from.
        itemdrag::ReturnDraggedItem(control);
    } else if (control && control->GetItem()) {
        ItemEntry* item = control->GetItem();
        const uint32_t id = item->objectId;
        if (item->count > 1) {
            // A stack goes back to the grid until the server's lists arrive.
            itemdrag::ReturnDraggedItem(control);
        } else {
            // A single item leaves the grid; the next item list gives it a control again when
            // the server kept it carried.
            UiDrag::End();
            if (item->control == control) item->control = nullptr;
            delete control;
        }
        InventoryActions::PlayItemSound(false);
        VRKPacket p;
        p.Put16(kEquipRequest).Put32(id);
        Comm::Get().SendPacket(p);
    }
    UiDrag::End();
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    return false;
}

void V3_InvDlg::EndLiftedDrag() {
    if (DragSourceSlot() < 0) return;
    // The lifted control is in no zone any more: it goes with its drag.
    GameUi* lifted = UiDrag::GetItem();
    UiDrag::End();
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    if (auto* control = dynamic_cast<ItemUI*>(lifted)) {
        if (ItemEntry* item = control->GetItem(); item && item->control == control) item->control = nullptr;
        delete control;
    }
}

void V3_InvDlg::DropLiftedEquipment() {
    EndLiftedDrag();
    RefreshEquipment();
}

void V3_InvDlg::EquipEvent::DroppedOn(EventVisitor*) {
    auto* self = static_cast<V3_InvDlg*>(GetOwner());
    const int slot = self->DragSourceSlot();
    if (slot < 0) return;
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    ItemSlots& slots = EquippedItems::Instance().Slots();
    std::unique_ptr<ItemEntry>& held = slots[size_t(slot)];
    if (control && held && control->GetItem() == held.get()) {
        // The record moves to the carried list, which owns it from now on.
        ItemEntry* item = held.release();
        item->control = control;
        InventoryItemList& list = InventoryItemList::Instance();
        list.Lock();
        if (!list.Contains(item)) list.AddToHead(item);
        list.Unlock();
    }
    held.reset();
    for (int i = 0; i < kZoneCount; ++i)
        if (kZoneSlots[size_t(i)] == slot) self->zones_[size_t(i)]->SetItem(nullptr);
    InventoryActions::PlayItemSound(false);
    VRKPacket p;
    p.Put16(kUnequipRequest).Put8(static_cast<uint8_t>(slot));
    Comm::Get().SendPacket(p);
}

void V3_InvDlg::EquipEvent::LeftDoubleClicked() {
    auto* self = static_cast<V3_InvDlg*>(GetOwner());
    if (!dynamic_cast<ItemUI*>(UiDrag::GetItem())) return;
    const int slot = self->DragSourceSlot();
    if (slot < 0) return;
    VRKPacket p;
    p.Put16(kUnequipRequest).Put8(static_cast<uint8_t>(slot));
    Comm::Get().SendPacket(p);
    // The item stays in its zone until the server's equipment message takes it out.
    self->DropLiftedEquipment();
}

// ---- the action buttons, the grid's clicks and drops, the prompts' answers ----

void V3_InvDlg::DropOrJunkDragged(int mode) { actions_.DropOrJunkDragged(mode, DragSourceSlot() >= 0); }

void V3_InvDlg::OnAskValueSldResult(bool ok, int mode, const char*, uint64_t value) {
    actions_.OnQuantityAnswer(ok, mode, value);
}

void V3_InvDlg::OnConfirmResult(bool yes, int mode) { actions_.OnConfirmAnswer(yes, mode); }

void V3_InvDlg::ActionButtonEvent::LeftClicked() { static_cast<V3_InvDlg*>(GetOwner())->DropOrJunkDragged(mode_); }

void V3_InvDlg::MacroButtonEvent::LeftClicked() { static_cast<V3_InvDlg*>(GetOwner())->macros_.MakeMacroOfDragged(); }

void V3_InvDlg::TradeButtonEvent::LeftClicked() {
    if (const std::function<void()>& open = InventoryTradeOpener()) open();
}

void V3_InvDlg::InventoryGridEvent::LeftDoubleClicked() { static_cast<V3_InvDlg*>(GetOwner())->GridDoubleClick(); }

void V3_InvDlg::InventoryGridEvent::DroppedOn(EventVisitor*) { InventoryActions::PlayItemSound(false); }

bool V3_InvDlg::InventoryGridEvent::Dropped() {
    // An element of a peer's window goes back to it; one of the inventory's own is placed.
    if (InventoryExchanges::DropFromOtherWindow()) return false;
    return dynamic_cast<ItemUI*>(UiDrag::GetItem()) != nullptr;
}
