#include "Interface/options/V3OptionsDlg.h"

#include "Interface/options/HudOptionChoices.h"
#include "Interface/options/OptionCatalogue.h"
#include "Interface/windowkit/TabbedFrame.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_ConfirmDlg.h"
#include "Interface/hud/V3_EffectStatusDlg.h"
#include "Interface/hud/V3_GroupOSDlg.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "Interface/hud/MapView.h"
#include "Interface/hud/V3_TargetDlg.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/CharacterOptions.h"
#include "core/Clock.h"
#include "core/LocalizedTextTable.h"
#include "input/Mouse.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

namespace {

constexpr uint32_t kHeaderColour = 0xA4C4E4;
constexpr int kOptionsWindowHelp = 297;
constexpr int kOkText = 927, kCancelText = 928, kOkHelp = 738, kCancelHelp = 739;
constexpr int kResetGuiMode = 0;

// The category buttons' left and right edges (top 104, bottom 124); Chat has the narrow pictures.
const int kCategoryLeft[9] = {49, 83, 142, 201, 260, 319, 378, 437, 496};
const int kCategoryRight[9] = {85, 143, 202, 261, 320, 379, 438, 497, 556};

}  // namespace

V3OptionsDlg& V3OptionsDlg::GetInstance() {
    static V3OptionsDlg window;
    return window;
}

namespace {
tabbed::HotkeyGate g_optionsHotkey;
}  // namespace

V3OptionsDlg::V3OptionsDlg()
    : CharacterFrame({"V3_OptionBackDS", "V3_OptionBackDSMask", "V3_OptionIcon", kLastTab, kTitleText},
                     g_optionsHotkey),
      list_(&listEvent_),
      reset_(&resetEvent_, LocalizedTextTable::Get(1306), windowcolour::kTitle),
      resetGui_(&resetGuiEvent_, LocalizedTextTable::Get(1307), windowcolour::kTitle),
      lowCpu_(&lowCpuEvent_, LocalizedTextTable::Get(580), windowcolour::kTitle) {
    // The maps' toggles change rows of the list shown here.
    minimap::SetOptionsListChanged([] { V3OptionsDlg::GetInstance().RebuildList(); });
    for (CategoryEvent& e : categoryEvents_) EventVisitor::SetOwner(&e, this);
    for (EventVisitor* e :
         std::initializer_list<EventVisitor*>{&listEvent_, &resetEvent_, &resetGuiEvent_, &lowCpuEvent_})
        EventVisitor::SetOwner(e, this);
    for (int i = 0; i < 9; ++i) {
        auto category = std::make_unique<ButtonUi>(
            &categoryEvents_[size_t(i)], LocalizedTextTable::Get(options::kHeaderText + i), windowcolour::kTitle);
        const std::string suffix = i == 0 ? "" : "2";
        tabbed::SetButtonSprites(*category, "V3_OptionBtnN" + suffix, "V3_OptionBtnD" + suffix,
                                 "V3_OptionBtnH" + suffix);
        category->SetCheckedSprites("V3_OptionBtnH" + suffix, false, "");
        category->SetTextId(options::kHeaderText + i);
        categories_[size_t(i)] = std::move(category);
    }
    for (ButtonUi* b : {&reset_, &resetGui_, &lowCpu_})
        tabbed::SetButtonSprites(*b, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    reset_.SetTextId(1306);
    resetGui_.SetTextId(1307);
    lowCpu_.SetTextId(580);
    reset_.SetHelpTextId(741);
    lowCpu_.SetHelpTextId(579);
    SetTooltipTextId(kOptionsWindowHelp);

    list_.SetColumns(2, 20, UIRect(0, 0, 0, 2));
    list_.SetColumnWidth(0, 466);
    list_.SetColumnWidth(1, 18);
    list_.SetColumnCentered(1, true);
    list_.SetUpButton(&up_);
    list_.SetDownButton(&down_);
    marker_.SetSprites("V3_OptionsListSelect", false, "");
    marker_.SetRect(UIRect(0, 0, 488, 20));
    list_.SetSelectionMarker(&marker_, 0, 0);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& tab : tabs_) AddChild(tab.get());
    AddChild(&dragBar_);
    for (auto& c : categories_) AddChild(c.get());
    AddChild(&list_);
    AddChild(&reset_);
    AddChild(&resetGui_);
    AddChild(&lowCpu_);

    Attach();
    PlaceAtStart();
    ShowCategory(options::kChat);
}

void V3OptionsDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    for (int i = 0; i < 9; ++i) {
        categories_[size_t(i)]->SetButtonRect(at(kCategoryLeft[i], 104, kCategoryRight[i], 124));
    }
    list_.SetLayout(x, y, 20, 49, 127, 556, 389, &up_, &down_);
    reset_.SetButtonRect(at(163, 404, 255, 428));
    resetGui_.SetButtonRect(at(257, 404, 349, 428));
    lowCpu_.SetButtonRect(at(351, 404, 443, 428));
}

std::vector<ButtonUi*> V3OptionsDlg::CaptionedButtons() {
    std::vector<ButtonUi*> captions = Tabs();
    for (auto& c : categories_) captions.push_back(c.get());
    for (ButtonUi* b : {&reset_, &resetGui_, &lowCpu_}) captions.push_back(b);
    return captions;
}

void V3OptionsDlg::CategoryEvent::LeftClicked() { static_cast<V3OptionsDlg*>(GetOwner())->ShowCategory(category_); }

// ---- the list ----

void V3OptionsDlg::ShowCategory(int category) {
    category_ = category;
    CriticalSectionLock hold(InterfaceUiLock());
    ++rebuilds_;
    for (auto& c : categories_) c->SetChecked(false);
    const int32_t keep = list_.RowCount() > 0 ? int32_t(list_.GetPosition()) : 0;
    list_.Clear();
    if (category >= 0 && category < options::kCategoryCount) {
        for (const options::Row& row : options::RowsOf(category)) {
            const bool header = row.shows == options::Shows::Header;
            AddOptionRow(LocalizedTextTable::Get(row.label), row.action, options::IsTicked(row), header, header);
        }
        categories_[size_t(category)]->SetChecked(true);
    }
    list_.SetPosition(keep);
    captionsDrawn_ = RowCaptionsDrawn();
}

bool V3OptionsDlg::RowCaptionsDrawn() {
    for (int32_t r = 0; r < list_.RowCount(); ++r) {
        auto* text = dynamic_cast<OptDlgUi*>(list_.GetCell(0, r));
        TextLabel* label = text ? text->GetLabel() : nullptr;
        if (label && !label->GetText().empty() && !label->GetSurface().GetSurface()) return false;
    }
    return true;
}

void V3OptionsDlg::OpeningSteps() {
    // The window is built with the others at start-up, before the display, the fonts and the
    // character's options: a row's caption is drawn into its own picture when the row is made,
    // and rows made before there was a display to make it on would open without their captions
    // and with the values of that moment. Such a list is filled again as the window opens.
    if (!captionsDrawn_) RebuildList();
}

void V3OptionsDlg::RebuildList() { ShowCategory(category_.load()); }

void V3OptionsDlg::AddOptionRow(const std::string& label, void (*action)(), bool ticked, bool centred, bool header) {
    list_.AddRow(false);
    auto* text = new OptDlgUi;
    text->SetText(label, header ? kHeaderColour : windowcolour::kValue, 640, 0, false, 0, false);
    text->centred = centred;
    const int32_t height = text->GetLabel() ? text->GetLabel()->GetHeight() : 0;
    text->SetRect(UIRect(0, 0, text->GetTextWidth(), height));
    text->label = label;
    text->ticked = ticked;
    text->action = action;
    text->header = header;
    list_.SetLastRowCell(0, text);
    if (header) return;
    auto* box = new OptDlgToggleUi;
    const std::string set = ticked ? "V3_Check18_ON_" : "V3_Check18_OFF_";
    tabbed::SetButtonSprites(*box, set + "N", set + "N", set + "H");
    box->SetButtonRect(UIRect(0, 0, 18, 18));
    box->label = label;
    box->ticked = ticked;
    box->Unhide();
    list_.SetLastRowCell(1, box);
}

void V3OptionsDlg::ClickRow(int32_t row, int32_t column) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (column != 1) return;
    auto* text = dynamic_cast<OptDlgUi*>(list_.GetCell(0, row));
    if (!text) return;
    if (text->action) text->action();
    RebuildList();
}

void V3OptionsDlg::OptionsListEvent::LeftClicked() {
    auto* self = static_cast<V3OptionsDlg*>(GetOwner());
    self->ClickRow(self->list_.GetClickedRow(), self->list_.GetClickedColumn());
}

// ---- the action buttons ----

void V3OptionsDlg::ResetOptions() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().ResetToDefaults();
    RebuildList();
    options::Run(options::Effects().reloadAroundPlayer);
}

void V3OptionsDlg::ApplyLowCpu() {
    CriticalSectionLock hold(InterfaceUiLock());
    CharacterOptions::Instance().ApplyMinimalPreset();
    RebuildList();
    options::Run(options::Effects().reloadAroundPlayer);
}

void V3OptionsDlg::AskResetGui() {
    CriticalSectionLock hold(InterfaceUiLock());
    V3_ConfirmDlg& box = V3_ConfirmDlg::GetInstance();
    box.SetMessage(LocalizedTextTable::Get(kResetGuiText));
    box.SetButtons(LocalizedTextTable::Get(kOkText), LocalizedTextTable::Get(kCancelText), kOkHelp, kCancelHelp);
    box.SetOwner(this);
    box.SetPosition(Position().x + 98, Position().y + 129);
    box.Open(kResetGuiMode);
    SetModalBox(&box);
}

void V3OptionsDlg::OnConfirmResult(bool yes, int mode) {
    if (yes && mode == kResetGuiMode) ResetGui();
}

void V3OptionsDlg::ResetGui() {
    CriticalSectionLock hold(InterfaceUiLock());
    Hide();
    WindowLayout::Instance().ResetToDefaults();
    RootBoxUI::GetInstance().OpenHudWindows(false);
    V3_ChatLogDlg::GetInstance().Page().Rewrap();
}

void V3OptionsDlg::ResetEvent::LeftClicked() { static_cast<V3OptionsDlg*>(GetOwner())->ResetOptions(); }
void V3OptionsDlg::ResetGuiEvent::LeftClicked() { static_cast<V3OptionsDlg*>(GetOwner())->AskResetGui(); }
void V3OptionsDlg::LowCpuEvent::LeftClicked() { static_cast<V3OptionsDlg*>(GetOwner())->ApplyLowCpu(); }

// ---- applying the options to the HUD ----

void V3OptionsDlg::ApplyAll() {
    const CharacterOptions& o = CharacterOptions::Instance();
    options::ApplyRadarChoice();
    V3_EffectStatusDlg& effects = V3_EffectStatusDlg::GetInstance();
    if (o.GetActiveSpell())
        effects.ShowWindow();
    else
        effects.Hide();
    V3_ChatLogDlg& chatLog = V3_ChatLogDlg::GetInstance();
    if (o.GetChatWindow())
        chatLog.ApplySettings(0);
    else
        chatLog.Hide();
    V3_GroupOSDlg& party = V3_GroupOSDlg::GetInstance();
    if (o.GetGroupMembers())
        party.ShowAtSavedPosition();
    else
        party.Hide();
    V3_MainBarDlg::GetInstance().Open();
    if (!o.GetLockTarget()) CurrentTargetId = LockedTargetId = 0;
    effects.ApplySettings(true);
    V3_MainBarDlg::GetInstance().ApplySettings();
    V3_LifeDlg::GetInstance().ApplySettings();
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearInfoText();
    V3_LifeDlg::GetInstance().ClearBarTexts();
    party.ClearMemberTexts();
    V3_TargetDlg::GetInstance().ClearBarText();
    for (uint8_t size = 1; size <= 3; ++size) CompactLifeDisplayFor(size)->ClearBarTexts();
    ShowCategory(category_.load());
}
