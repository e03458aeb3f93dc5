#include "Interface/character/V3_Reskin.h"

#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/LocalizedTextTable.h"
#include "core/StringUtils.h"
#include "core/TickTimer.h"
#include "sprites/InventoryItems.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "world/VRKObject.h"
#include "world/VisualObjectList.h"

namespace {
constexpr uint32_t kStatusColour = 0x0080FF;
constexpr int kTextChooseSlot = 1358;
constexpr int kTextNoPrice = 1359;
constexpr int kTextCost = 75;
constexpr int kTextBothHands = 1124;

// The body slots in the order of the window's buttons: slot, status text, help text, rectangle.
struct SlotLook {
    uint16_t slot;
    int status;
    int help;
    int l, t, r, b;
};
constexpr std::array<SlotLook, V3_Reskin::kSlotCount> kSlots{{
    {3, 1116, 1348, 137, 77, 192, 132},
    {0, 1112, 1349, 43, 132, 98, 214},
    {15, 1119, 1350, 229, 132, 284, 214},
    {8, 1122, 1351, 43, 223, 98, 305},
    {9, 1123, 1352, 229, 223, 284, 305},
    {2, 1115, 1353, 93, 314, 126, 357},
    {4, 1113, 1354, 136, 302, 191, 368},
    {1, 1114, 1355, 195, 314, 238, 357},
}};
// The slots in the order of the price sum, of Accept and of the appearance values.
constexpr std::array<uint16_t, V3_Reskin::kSlotCount> kAppearanceOrder{0, 1, 2, 3, 4, 8, 9, 15};

int SlotIndex(uint16_t slot) {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (kSlots[i].slot == slot) return int(i);
    return -1;
}

class ObjectListFigure : public ReskinFigure {
public:
    void Lock() override { VisualObjectList::Instance().Lock(); }
    void Unlock() override { VisualObjectList::Instance().Unlock(); }
    void CopyOwnLook(VRKObject& preview) override {
        const VRKObject* own = VisualObjectList::Instance().GetOwnObject();
        preview.m_skinIndex = own->m_skinIndex;
        preview.m_type = own->m_type;
        preview.m_appearance[8] = own->m_appearance[8];
    }
    void ApplyAppearance(VRKObject& preview, const std::array<uint16_t, 9>& ids) override {
        VisualObjectList::Instance().ApplyAppearance(preview, ids);
    }
    void DrawFigureFor(int x, int y, int direction, const VRKObject* preview) override {
        VisualObjectList::Instance().DrawFigureFor(x, y, direction, preview);
    }
    uint16_t EquippedGraphic(int slot) override {
        const ItemEntry* item = EquippedItems::Instance().Get(slot);
        return item ? item->iconId : 0;
    }
    int RateFactor() override { return TickTimer::Instance().GetRateFactor(); }
};

ReskinFigure* g_figure = nullptr;

std::string Grouped(int64_t value) { return FormatThousandsLong(value, ' '); }

void ReskinSetValue(StaticTextUI& t, const std::string& text, uint32_t colour, int32_t wrap) {
    t.SetText(text, colour, wrap, 0, false, 0, false);
}

StaticTextUI* MakeRow(StaticTextUI* row, const std::string& text) {
    row->centred = false;
    row->SetText(text, windowcolour::kValue, 460, 0, false, 0, true);
    TextLabel* label = row->GetLabel();
    row->SetRect(UIRect(0, 0, row->GetTextWidth(), label ? label->GetHeight() : 0));
    return row;
}
}  // namespace

ReskinFigure& ProgramReskinFigure() {
    static ObjectListFigure figure;
    return figure;
}

void TurningFigure::Advance(int rateFactor) {
    static constexpr std::array<int, 8> kDirections{2, 1, 4, 7, 8, 9, 6, 3};
    if (++counter_ <= uint32_t(8 * rateFactor)) return;
    counter_ = 0;
    step_ = (step_ + 1) % 8;
    direction_ = kDirections[size_t(step_)];
    offset_ = step_ >= 5 ? 5 : 0;
}

ReskinFigure& V3_Reskin::Figure3D() { return g_figure ? *g_figure : ProgramReskinFigure(); }
void V3_Reskin::SetFigure(ReskinFigure* figure) { g_figure = figure; }

V3_Reskin& V3_Reskin::GetInstance() {
    static V3_Reskin window;
    return window;
}

namespace {
tabbed::HotkeyGate g_reskinNoHotkey;
}

V3_Reskin::V3_Reskin()
    : CharacterFrame({"V3_ReskinBg", "V3_ReskinBgMask", "V3_InvIcon", kNoTab, 0}, g_reskinNoHotkey),
      preview_(std::make_unique<VRKObject>()),
      slotEvents_{SlotEvent(3), SlotEvent(0), SlotEvent(15), SlotEvent(8),
                  SlotEvent(9), SlotEvent(2), SlotEvent(4),  SlotEvent(1)},
      skins_(&skinEvent_),
      costs_(&costEvent_),
      reset_(&resetEvent_, LocalizedTextTable::Get(1189), windowcolour::kTitle),
      accept_(&acceptEvent_, LocalizedTextTable::Get(853), windowcolour::kTitle) {
    for (EventVisitor* e : {static_cast<EventVisitor*>(&skinEvent_), static_cast<EventVisitor*>(&costEvent_),
                            static_cast<EventVisitor*>(&resetEvent_), static_cast<EventVisitor*>(&acceptEvent_)})
        EventVisitor::SetOwner(e, this);
    uniformBg_.SetSprites("V3_ReskinBgG", true, "V3_ReskinBgGMask");
    for (size_t i = 0; i < kSlots.size(); ++i) {
        EventVisitor::SetOwner(&slotEvents_[i], this);
        slots_[i] = std::make_unique<PreviewButtonUi>(&slotEvents_[i]);
        slots_[i]->SetHelpTextId(kSlots[i].help);
    }
    status_.centred = false;
    costCaption_.centred = false;
    total_.centred = false;
    total_.rightAligned = true;
    single_.centred = false;
    single_.rightAligned = true;
    for (ListUI* list : {&skins_, &costs_}) {
        list->SetColumns(1, 20, UIRect(0, 0, 0, 2));
        list->SetColumnWidth(0, 466);
        list->SetColumnCentered(0, false);
    }
    skins_.SetUpButton(&skinsUp_);
    skins_.SetDownButton(&skinsDown_);
    costs_.SetUpButton(&costsUp_);
    costs_.SetDownButton(&costsDown_);
    marker_.SetSprites("V3_ReskinBgSel", false, "");
    marker_.SetRect(UIRect(0, 0, 488, 20));
    skins_.SetSelectionMarker(&marker_, 0, 0);
    for (ButtonUi* b : {&reset_, &accept_})
        tabbed::SetButtonSprites(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    reset_.SetHelpTextId(1356);
    accept_.SetHelpTextId(1357);
    SetStatus(LocalizedTextTable::Get(kTextChooseSlot));

    AddChild(&uniformBg_);
    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& s : slots_) AddChild(s.get());
    AddChild(&status_);
    AddChild(&costCaption_);
    AddChild(&total_);
    AddChild(&single_);
    AddChild(&skins_);
    AddChild(&costs_);
    AddChild(&reset_);
    AddChild(&accept_);
    AddChild(&dragBar_);
    ApplyPriceMode();
    Attach();
    PlaceAtStart();
}

V3_Reskin::~V3_Reskin() {
    offers_.offers.clear();
    context_.clear();
}

void V3_Reskin::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    uniformBg_.SetRect(at(0, 0, 608, 455));
    for (size_t i = 0; i < kSlots.size(); ++i) {
        const SlotLook& s = kSlots[i];
        slots_[i]->SetRect(at(s.l, s.t, s.r, s.b));
    }
    status_.SetRect(at(304, 71, 566, 98));
    costCaption_.SetRect(at(304, 304, 565, 323));
    total_.SetRect(at(50, 375, 293, 393));
    single_.SetRect(at(314, 375, 572, 393));
    skins_.SetLayout(x, y, 20, 304, 106, 567, uniform_ ? 369 : 303, &skinsUp_, &skinsDown_);
    if (!uniform_) costs_.SetLayout(x, y, 20, 304, 326, 567, 389, &costsUp_, &costsDown_);
    reset_.SetButtonRect(at(207, 402, 299, 426));
    accept_.SetButtonRect(at(309, 402, 401, 426));
}

void V3_Reskin::SetStatus(const std::string& text) { ReskinSetValue(status_, text, kStatusColour, 262); }

void V3_Reskin::Toggle(const std::string& context, bool uniform) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!IsVisible()) {
        uniform_ = uniform;
        context_ = context;
        ResetFromEquipment();
        ApplyPriceMode();
    }
    LayoutWindow::Toggle();
}

void V3_Reskin::Hide() {
    CriticalSectionLock hold(InterfaceUiLock());
    context_.clear();
    CharacterFrame::Hide();
}

void V3_Reskin::SetCost(int32_t cost, uint16_t itemId, const std::string& name, int32_t count) {
    common_.cost = cost;
    common_.entries = {SkinEntry{itemId, name, count}};
}

void V3_Reskin::ApplyPriceMode() {
    auto show = [](GameUi& c, bool on) {
        if (on)
            c.Unhide(false);
        else
            c.Hide();
    };
    show(uniformBg_, uniform_);
    show(single_, uniform_);
    show(background_, !uniform_);
    show(costCaption_, !uniform_);
    show(costs_, !uniform_);
}

void V3_Reskin::ResetFromEquipment() {
    CriticalSectionLock hold(InterfaceUiLock());
    ReskinFigure& fig = Figure3D();
    skins_.Clear();
    SetStatus(LocalizedTextTable::Get(kTextChooseSlot));
    ReskinSetValue(costCaption_, LocalizedTextTable::Get(kTextCost), windowcolour::kTitle, 262);
    fig.Lock();
    fig.CopyOwnLook(*preview_);
    fig.Unlock();
    for (size_t i = 0; i < kSlots.size(); ++i) {
        slots_[i]->SetItems(fig.EquippedGraphic(kSlots[i].slot), 0);
        slots_[i]->ClearList();
    }
    twoHanded_ = fig.EquippedGraphic(9) == fig.EquippedGraphic(8);
    UpdateCosts();
    std::array<uint16_t, 9> ids{};
    for (size_t i = 0; i < kAppearanceOrder.size(); ++i) ids[i] = ButtonForSlot(kAppearanceOrder[i])->GetItemId();
    fig.Lock();
    ids[8] = preview_->m_appearance[8];
    fig.ApplyAppearance(*preview_, ids);
    fig.Unlock();
}

void V3_Reskin::RequestSkins(uint16_t slot, uint16_t itemId) {
    if (slot >= 17) {
        SetStatus(LocalizedTextTable::Get(kTextChooseSlot));
        return;
    }
    VRKPacket p;
    p.Put16(kSkins).Put16(uint32_t(context_.size())).PutBytes(context_).Put16(slot).Put16(itemId);
    Comm::Get().SendPacket(p);
    const int index = SlotIndex(slot);
    SetStatus(LocalizedTextTable::Get(index < 0 ? kTextBothHands : kSlots[size_t(index)].status));
}

void V3_Reskin::SetSkins(bool uniform) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (uniform != uniform_) {
        uniform_ = uniform;
        RequestSkins(kNoSlot, 0);
        ResetFromEquipment();
        ApplyPriceMode();
        // The lists take the new mode's rectangles at once.
        const UIPoint at = Position();
        MoveTo(at.x, at.y);
    }
    skins_.Clear();
    for (const SkinOffer& offer : offers_.offers) {
        skins_.AddRow(false);
        auto* row = new SkinListUi;
        row->text = LocalizedTextTable::Get(int(offer.skinId) + 10000);
        row->skinId = offer.skinId;
        row->price = uniform_ ? common_ : offer.price;
        MakeRow(row, row->text);
        skins_.SetLastRowCell(0, row);
    }
    skins_.SetPosition(0);
}

PreviewButtonUi* V3_Reskin::ButtonForSlot(uint16_t slot) {
    const int i = SlotIndex(slot);
    return i < 0 ? nullptr : slots_[size_t(i)].get();
}

void V3_Reskin::ChooseSkin(uint16_t slot, uint16_t skinId, const SkinPrice* price) {
    PreviewButtonUi* b = ButtonForSlot(slot);
    if (!b) return;
    b->ClearList();
    if (skinId == b->GetItemId()) {
        b->SetAltItemId(0);
        return;
    }
    if (price) {
        std::vector<PreviewButtonUi::Line> lines;
        for (const SkinEntry& e : price->entries) lines.push_back({int32_t(e.itemId), e.name, e.count});
        b->SetList(price->cost, lines);
    }
    b->SetAltItemId(skinId);
}

void V3_Reskin::ChooseRow(int column, GameUi* element) {
    if (column != 0) return;
    auto* row = dynamic_cast<SkinListUi*>(element);
    if (!row) return;
    if (twoHanded_ && offers_.slot == 10) {
        ChooseSkin(8, row->skinId, &row->price);
        ChooseSkin(9, row->skinId, nullptr);
    } else {
        ChooseSkin(offers_.slot, row->skinId, &row->price);
    }
    UpdateCosts();
    UpdatePreview();
}

void V3_Reskin::UpdatePreview() {
    CriticalSectionLock hold(InterfaceUiLock());
    std::array<uint16_t, 9> ids{};
    for (size_t i = 0; i < kAppearanceOrder.size(); ++i)
        ids[i] = ButtonForSlot(kAppearanceOrder[i])->GetShownItemId(true);
    ReskinFigure& fig = Figure3D();
    fig.Lock();
    ids[8] = preview_->m_appearance[8];
    fig.ApplyAppearance(*preview_, ids);
    fig.Unlock();
}

void V3_Reskin::AddPrices(SkinPriceSummary& summary, const std::vector<SkinPrice>& prices) {
    for (const SkinPrice& price : prices)
        for (const SkinEntry& e : price.entries) {
            if (e.count == 0 || e.itemId == 0) continue;
            bool merged = false;
            for (SkinPriceSummary::Entry& s : summary.entries)
                if (s.itemId == e.itemId) {
                    s.count += e.count;
                    merged = true;
                    break;
                }
            if (!merged) summary.entries.push_back({e.itemId, e.name, e.count});
        }
}

SkinPriceSummary V3_Reskin::CollectPrices() const {
    SkinPriceSummary summary;
    std::vector<SkinPrice> prices;
    for (uint16_t slot : kAppearanceOrder) {
        const PreviewButtonUi& b = *slots_[size_t(SlotIndex(slot))];
        SkinPrice p;
        std::vector<PreviewButtonUi::Line> lines;
        b.GetList(p.cost, lines);
        for (const auto& l : lines) p.entries.push_back({uint16_t(l.first), l.text, l.second});
        summary.total += p.cost;
        prices.push_back(std::move(p));
    }
    AddPrices(summary, prices);
    return summary;
}

void V3_Reskin::UpdateCosts() {
    costs_.Clear();
    const SkinPriceSummary summary = CollectPrices();
    const std::string none = LocalizedTextTable::Get(kTextNoPrice);
    auto line = [](const SkinPriceSummary::Entry& e) {
        return FormatString("%s x %s", Grouped(e.count).c_str(), e.name.c_str());
    };
    if (uniform_ && summary.entries.size() == 1) {
        const auto& e = summary.entries.front();
        ReskinSetValue(single_, e.name.empty() ? none : line(e), windowcolour::kValue, 370);
    } else {
        const std::string cost = LocalizedTextTable::Get(kTextCost);
        ReskinSetValue(
            costCaption_,
            summary.entries.empty() ? cost : FormatString("%s (%d)", cost.c_str(), int(summary.entries.size())),
            windowcolour::kTitle, 262);
        ReskinSetValue(single_, none, windowcolour::kValue, 370);
        if (summary.entries.empty()) {
            costs_.AddRow(false);
            costs_.SetLastRowCell(0, MakeRow(new StaticTextUI, none));
        }
        for (const auto& e : summary.entries) {
            costs_.AddRow(false);
            costs_.SetLastRowCell(0, MakeRow(new StaticTextUI, line(e)));
        }
        costs_.SetPosition(0);
    }
    ReskinSetValue(total_, summary.total != 0 ? Grouped(summary.total) : none, windowcolour::kValue, 102);
}

void V3_Reskin::Accept() {
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    auto take = [&](uint16_t slot, uint16_t as) {
        const uint16_t skin = ButtonForSlot(slot)->GetShownItemId(false);
        if (skin != 0) pairs.emplace_back(as, skin);
    };
    for (uint16_t slot : {0, 1, 2, 3, 4}) take(slot, slot);
    if (twoHanded_) {
        take(8, 10);
    } else {
        take(8, 8);
        take(9, 9);
    }
    take(15, 15);
    if (pairs.empty()) {
        Hide();
        return;
    }
    VRKPacket p;
    p.Put16(kClose).Put16(uint32_t(context_.size())).PutBytes(context_).Put32(uint32_t(pairs.size()));
    for (const auto& [slot, skin] : pairs) p.Put16(slot).Put16(skin);
    Comm::Get().SendPacket(p);
    Comm::Get().SendPacket(VRKPacket::Bare(kAfterAccept));
}

void V3_Reskin::ClickSlot(uint16_t slot) {
    PreviewButtonUi* b = ButtonForSlot(slot);
    if (!b || b->GetItemId() == 0) return;
    const bool hand = slot == 8 || slot == 9;
    RequestSkins(hand && twoHanded_ ? 10 : slot, b->GetItemId());
}

void V3_Reskin::ResetChoices() {
    RequestSkins(kNoSlot, 0);
    ResetFromEquipment();
}

void V3_Reskin::PostDraw() {
    ReskinFigure& fig = Figure3D();
    figure_.Advance(fig.RateFactor());
    const UIRect r = GetRect();
    fig.Lock();
    fig.DrawFigureFor(r.left + figure_.OffsetX() + 148, r.top + 253, figure_.Direction(), preview_.get());
    fig.Unlock();
}

void V3_Reskin::SlotEvent::LeftClicked() { static_cast<V3_Reskin*>(GetOwner())->ClickSlot(slot_); }

void V3_Reskin::ListEvent::LeftClicked() {
    auto* w = static_cast<V3_Reskin*>(GetOwner());
    if (this != &w->skinEvent_) return;
    w->ChooseRow(w->skins_.GetClickedColumn(), w->skins_.GetClickedItem());
}

void V3_Reskin::ButtonEvent::LeftClicked() {
    auto* w = static_cast<V3_Reskin*>(GetOwner());
    if (accept_)
        w->Accept();
    else
        w->ResetChoices();
}
