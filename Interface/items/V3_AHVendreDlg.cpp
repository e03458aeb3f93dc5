#include "Interface/items/V3_AHVendreDlg.h"

#include <cerrno>
#include <cstdlib>

#include "Interface/windowkit/PromptDrawing.h"
#include "Interface/items/InventoryExchanges.h"
#include "Interface/items/ItemDrag.h"
#include "Interface/items/V3_InvDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"
#include "Network/Comm.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/UserSettings.h"
#include "display/BackBufferDc.h"
#include "input/Mouse.h"
#include "ui/GridUI.h"
#include "ui/ItemUI.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {

constexpr int kAHVendreTitleText = 1111, kFormText = 1127, kChooseText = 1187, kAHVendreWindowHelp = 297;
constexpr int32_t kLabelWrap = 247;
constexpr uint32_t kVkEnter = 13, kVkEscape = 27, kVkLeft = 37, kVkRight = 39;
constexpr int32_t kPartWidth = 20;

constexpr UIRect kQuantitySlider{40, 139, 173, 158}, kDurationSlider{40, 317, 173, 336};
constexpr UIRect kFieldBoxes[V3_AHVendreDlg::kFieldCount] = {
    {180, 140, 287, 157}, {180, 199, 287, 216}, {180, 269, 287, 286}, {180, 318, 287, 335}};
constexpr unsigned kFieldLengths[V3_AHVendreDlg::kFieldCount] = {18, 18, 18, 1};
struct LabelPlace {
    int text;
    UIRect box;
};
constexpr LabelPlace kLabels[5] = {{1131, {41, 118, 287, 135}},
                                   {1132, {41, 177, 287, 194}},
                                   {867, {41, 199, 154, 216}},
                                   {1133, {41, 247, 287, 264}},
                                   {1134, {41, 296, 287, 313}}};

int32_t AHVendreViewWidth() { return Global::GetInstance().GetViewWidth(); }

}  // namespace

V3_AHVendreDlg& V3_AHVendreDlg::GetInstance() {
    static V3_AHVendreDlg form;
    return form;
}

UIPoint V3_AHVendreDlg::CentredPosition() {
    Global& g = Global::GetInstance();
    return {(g.GetViewWidth() - kWidth) / 2, (g.GetViewHeight() - kHeight) / 2 - 42};
}

V3_AHVendreDlg::V3_AHVendreDlg()
    : LayoutWindow(kWidth, kHeight),
      close_(GetHideEvent(), "", 0),
      itemZone_(&zoneEvent_, "", 0),
      quantitySlider_(&quantityEvent_),
      durationSlider_(&durationEvent_),
      ok_(&okEvent_, LocalizedTextTable::Get(1135), windowcolour::kTitle),
      cancel_(&cancelEvent_, LocalizedTextTable::Get(1136), windowcolour::kTitle) {
    for (EventVisitor* e :
         std::initializer_list<EventVisitor*>{&zoneEvent_, &quantityEvent_, &durationEvent_, &okEvent_, &cancelEvent_})
        EventVisitor::SetOwner(e, this);
    background_.SetSprites("V3_AH2VendreBack", true, "V3_AH2VendreBackMask");
    icon_.SetSprites("V3_AHIcon", false, "");
    close_.SetSprites("V3_BtnX_N", false, "");
    close_.SetDownSprites("V3_BtnX_N", false, "");
    close_.SetHoverSprites("V3_BtnX_H", false, "");
    ok_.SetTextId(1135);
    cancel_.SetTextId(1136);
    itemLine_.SetText("", windowcolour::kValue, AHVendreViewWidth(), 0, false, 1, false);
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i].SetText(LocalizedTextTable::Get(kLabels[i].text), windowcolour::kTitle, kLabelWrap, 0, false, 1,
                           false);
        labels_[i].centred = true;
        labels_[i].SetTextId(kLabels[i].text);
    }
    const char separator = UserSettings::Instance().GetThousandsSeparator();
    for (int f = 0; f < kFieldCount; ++f) {
        auto field = std::make_unique<EditUI>("", 256);
        field->SetFilter(&filter_);
        field->SetMaxLength(kFieldLengths[f]);
        field->SetFocused(true);
        field->SetNumeric(true);
        field->SetPadChar(separator);
        fields_[size_t(f)] = std::move(field);
    }
    prompts::SetButtonPictures(ok_, "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
    prompts::SetButtonPictures(cancel_, "V3_Btn72x24_N", "V3_Btn72x24_D", "V3_Btn72x24_H");
    ok_.SetHelpTextId(641);
    cancel_.SetHelpTextId(642);
    ok_.Hide();
    SetTooltipTextId(kAHVendreWindowHelp);

    V3_InvDlg& inventory = V3_InvDlg::GetInstance();
    grid_ = &inventory.Grid();
    gridUp_ = &inventory.GridUpArrow();
    gridDown_ = &inventory.GridDownArrow();
    goldText_ = &inventory.GoldText();
    goldSpot_ = &inventory.GoldSpot();
    nameLabel_ = &inventory.NameLabel();
    activeChild_ = fields_[kQuantity].get();

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    AddChild(&itemLine_);
    AddChild(&itemZone_);
    AddChild(&ok_);
    AddChild(&cancel_);
    AddChild(&quantitySlider_);
    AddChild(&durationSlider_);
    for (StaticTextUI& label : labels_) AddChild(&label);
    for (auto& field : fields_) AddChild(field.get());
    AddChild(grid_);
    AddChild(goldSpot_);
    AddChild(goldText_);
    const UIPoint at = CentredPosition();
    x_ = at.x;
    y_ = at.y;
    MoveTo(x_, y_);
    Attach();
    // A carried item double-clicked in the inventory while the form is shown becomes its item (the
    // item stays lifted).
    InventoryExchanges::SetItemChooser([this](ItemUI* control) {
        if (!IsVisible()) return false;
        SetItem(control, false);
        return true;
    });
}

V3_AHVendreDlg::~V3_AHVendreDlg() = default;

void V3_AHVendreDlg::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    const UIRect::Origin at{x, y};
    background_.SetRect(at({0, 0, kWidth, kHeight}));
    icon_.SetRect(at({27, 27, 51, 51}));
    close_.SetButtonRect(at({554, 27, 581, 51}));
    itemZone_.SetButtonRect(at({40, 68, 288, 95}));
    itemLine_.SetRect(at({41, 69, 287, 94}));
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i].SetRect(at(kLabels[i].box));
    for (int f = 0; f < kFieldCount; ++f) fields_[size_t(f)]->SetRect(at(kFieldBoxes[f]));
    quantitySlider_.SetLayout(0, 10, x, y, kPartWidth, kQuantitySlider.left, kQuantitySlider.top, kQuantitySlider.right,
                              kQuantitySlider.bottom);
    durationSlider_.SetLayout(0, 10, x, y, kPartWidth, kDurationSlider.left, kDurationSlider.top, kDurationSlider.right,
                              kDurationSlider.bottom);
    ok_.SetButtonRect(at({88, 378, 160, 402}));
    cancel_.SetButtonRect(at({170, 378, 242, 402}));
    grid_->SetLayout(x, y, 20, 309, 103, 567, 334, gridUp_, gridDown_);
    goldText_->SetRect(at({448, 343, 548, 363}));
    goldSpot_->SetButtonRect(at({543, 342, 567, 364}));
}

void V3_AHVendreDlg::OpenByToggle() {
    const UIPoint at = CentredPosition();
    x_ = at.x;
    y_ = at.y;
    MoveTo(x_, y_);
    itemLine_.SetText(LocalizedTextTable::Get(kChooseText), windowcolour::kValue, AHVendreViewWidth(), 0, false, 1,
                      false);
    Show(true, true);
}

void V3_AHVendreDlg::Hide() { BoxUi::Hide(); }

// ---- choosing the item ----

void V3_AHVendreDlg::SetItem(ItemUI* control, bool returnDrag) {
    CriticalSectionLock hold(InterfaceUiLock());
    ItemEntry* item = control ? control->GetItem() : nullptr;
    if (!item || item->count <= 0) return;  // no stack to sell (a negative count is a damaged list)
    itemLine_.SetText(item->name, item->textColour, AHVendreViewWidth(), 0, false, 1, false);
    ok_.Unhide(true);
    quantitySlider_.SetLayout(1, item->count, x_, y_, kPartWidth, kQuantitySlider.left, kQuantitySlider.top,
                              kQuantitySlider.right, kQuantitySlider.bottom);
    durationSlider_.SetLayout(1, kMaxDuration, x_, y_, kPartWidth, kDurationSlider.left, kDurationSlider.top,
                              kDurationSlider.right, kDurationSlider.bottom);
    quantitySlider_.SetValue(1);
    durationSlider_.SetValue(1);
    selectedId_ = item->objectId;
    if (returnDrag) ReturnDraggedItem(control);
    fields_[kQuantity]->SetText("1");
    fields_[kBuyNow]->SetText("0");
    fields_[kStartingPrice]->SetText("0");
    fields_[kDuration]->SetText("1");
    activeChild_ = fields_[kQuantity].get();
}

bool V3_AHVendreDlg::ReturnDraggedItem(GameUi* dragged) { return itemdrag::ReturnDraggedItem(dragged); }

void V3_AHVendreDlg::PutItemHereEvent::LeftClicked() {
    CriticalSectionLock hold(InterfaceUiLock());
    auto* control = dynamic_cast<ItemUI*>(UiDrag::GetItem());
    if (!control) return;
    static_cast<V3_AHVendreDlg*>(GetOwner())->SetItem(control, true);
}

// ---- the fields and sliders ----

V3_AHVendreDlg::Field V3_AHVendreDlg::ActiveField() {
    for (int f = 0; f < kFieldCount; ++f)
        if (activeChild_ == fields_[size_t(f)].get()) return Field(f);
    return kFieldCount;
}

void V3_AHVendreDlg::SetActiveField(Field f) { activeChild_ = f < kFieldCount ? fields_[size_t(f)].get() : nullptr; }

void V3_AHVendreDlg::QuantityMoved() {
    fields_[kQuantity]->SetText(std::to_string(quantitySlider_.GetValue()));
    activeChild_ = fields_[kQuantity].get();
}

void V3_AHVendreDlg::DurationMoved() {
    fields_[kDuration]->SetText(std::to_string(durationSlider_.GetValue()));
    activeChild_ = fields_[kDuration].get();
}

void V3_AHVendreDlg::StepSlider(SliderUI& slider, bool plus) {
    const UIRect r = slider.GetRect();
    const UIPoint p = plus ? UIPoint{r.right - kPartWidth / 2, r.top + r.Height() / 2}
                           : UIPoint{r.left + kPartWidth / 2, r.top + r.Height() / 2};
    slider.LeftButtonDown(p);
    slider.LeftButtonUp(p);
}

bool V3_AHVendreDlg::ReadField(Field f, int64_t& value) {
    const std::string text = fields_[size_t(f)]->GetText();
    if (text.empty() || text.size() > EditUI::kMaxDigits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    value = v;
    return true;
}

void V3_AHVendreDlg::PressOk() {
    int64_t values[kFieldCount] = {};
    if (selectedId_ == 0) return;
    for (int f = 0; f < kFieldCount; ++f)
        if (!ReadField(Field(f), values[f])) return;
    VRKPacket p;
    p.Put16(kSellRequest).Put32(selectedId_).Put64(uint64_t(values[kQuantity])).Put64(uint64_t(values[kBuyNow]));
    p.Put64(0).Put64(uint64_t(values[kStartingPrice])).Put32(uint32_t(int32_t(values[kDuration])));
    Comm::Get().SendPacket(p);
    Hide();
}

void V3_AHVendreDlg::PressCancel() { Hide(); }

bool V3_AHVendreDlg::OnChar(char c) {
    if (c == '\r') {
        PressOk();
        return true;
    }
    if (c == '\t') {
        const Field f = ActiveField();
        if (f != kFieldCount) SetActiveField(Field((f + 1) % kFieldCount));
        return true;
    }
    if (c != 0 && activeChild_) activeChild_->OnChar(c);
    return true;
}

bool V3_AHVendreDlg::OnKeyDown(HotKey key) {
    auto is = [&key](uint32_t vk) { return key == HotKey::Make(vk, false, false, false); };
    if (is(kVkEnter)) {
        PressOk();
    } else if (is(kVkEscape)) {
        PressCancel();
    } else if (is(kVkLeft) || is(kVkRight)) {
        const Field f = ActiveField();
        if (f == kQuantity) StepSlider(quantitySlider_, is(kVkRight));
        if (f == kDuration) StepSlider(durationSlider_, is(kVkRight));
    }
    return true;
}

// ---- drawing ----

void V3_AHVendreDlg::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    BoxUi::Draw(params);
    prompts::DrawCaptions({&ok_, &cancel_});
    prompts::DrawTitle(x_ + 68, y_ + 30,
                       LocalizedTextTable::Get(kAHVendreTitleText) + " - " + LocalizedTextTable::Get(kFormText),
                       windowcolour::kTitle);
    const Field active = ActiveField();
    if (active != kFieldCount)
        for (int f = 0; f < kFieldCount; ++f) fields_[size_t(f)]->SetFocused(f == active);
    int32_t mx = 0, my = 0;
    Mouse::GetPosition(mx, my);
    const UIPoint p{mx, my};
    if (!grid_->GetRect().Contains(p)) return;
    auto* control = dynamic_cast<ItemUI*>(grid_->GetItemAt(p));
    if (!control || !control->GetItem()) return;
    // Asked with kind 0 at every frame until the name comes; the name line of the inventory shows
    // a named item.
    if (!V3_InvDlg::GetInstance().ShowItemName(control, 0, V3_InvDlg::NameAsk::kEveryCall)) return;
    const UIRect saved = nameLabel_->GetRect();
    const bool centred = nameLabel_->centred;
    nameLabel_->SetRect(UIRect(x_ + 306, y_ + 69, x_ + 540, y_ + 94));
    nameLabel_->centred = false;
    nameLabel_->Draw(params);
    nameLabel_->centred = centred;
    nameLabel_->SetRect(saved);
}
