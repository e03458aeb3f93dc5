#include "Interface/character/V3_MacroDlg.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <typeinfo>

#include "Interface/windowkit/Notices.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/V3_AskValueDlg.h"
#include "SoundEngine/NamedSounds.h"
#include "Interface/windowkit/WindowSounds.h"
#include "Interface/windowkit/WindowColours.h"
#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "core/StringUtils.h"
#include "core/UserSettings.h"
#include "core/WindowEvents.h"
#include "input/HotKeyList.h"
#include "sprites/FontManager.h"
#include "sprites/TextLabel.h"
#include "ui/RootBoxUI.h"
#include "ui/UiState.h"

namespace {

constexpr int kRefusedMacroText = 355, kAddedMacroText = 356, kNothingSelectedText = 359;
constexpr int kKeyPromptMode = 0;

tabbed::HotkeyGate g_macroHotkey;

// The repeat guard of the macro keys, shared by every macro.
uint32_t g_lastRun = 0;
uint16_t g_lastItem = 0;

void MacroNotice(const std::string& text) { Notices::Post(text, Notices::Style::kLogOnly); }

std::string WithName(int text, const std::string& name) {
    return FillPlaceholders(LocalizedTextTable::Get(text), {name});
}

void SetCellText(StaticTextUI& cell, const std::string& text) {
    cell.SetText(text, windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0, false, 0, false);
}

bool SameKind(const MacroHandler* a, const MacroHandler* b) { return a && b && typeid(*a) == typeid(*b); }

bool IsTypingKey(uint8_t key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' '; }

bool IsWalkingLetter(uint8_t key, bool frenchOrGerman) {
    if (key == 'S' || key == 'D') return true;
    return frenchOrGerman ? (key == 'Z' || key == 'Q') : (key == 'W' || key == 'A');
}

// The keys that type into the chat line are no macro keys while they would type.
bool RefusedAsTyping(HotKey key) {
    const uint8_t code = key.GetKey();
    if (!IsTypingKey(code)) return false;
    const CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetChatUseEnterKey()) {
        if (!g_boChatTyping.load()) return false;
        if (options.GetCanUseWasd()) return !IsWalkingLetter(code, UserSettings::Instance().IsFrenchOrGerman());
        return true;
    }
    return !(key.HasCtrl() || key.HasShift() || key.HasAlt());
}

}  // namespace

// ---- slots ----

bool V3_MacroDlg::MacroButtonUI::LeftButtonDown(UIPoint) {
    if (UiClick::IsDoubleClick() && row && row->GetHandler()) row->GetHandler()->RunMacro(row->GetIcon());
    return true;
}

bool V3_MacroDlg::MacroButtonUI::RightButtonDown(UIPoint) {
    V3_MacroDlg& window = V3_MacroDlg::GetInstance();
    auto* selected = dynamic_cast<MacroItemUI*>(window.list_.GetCellInClickedRow(0));
    if (row) {
        if (row->GetIcon()) row->GetIcon()->barCells[size_t(index)] = 0;
        row = nullptr;
    } else if (selected) {
        row = selected;
        if (selected->GetIcon()) selected->GetIcon()->barCells[size_t(index)] = 1;
    }
    window.SlotsChanged();
    return true;
}

void V3_MacroDlg::MacroButtonUI::Draw(const DrawParams* params) {
    if (hidden_ || !row || !row->GetIcon()) return;
    MacroDataUI* icon = row->GetIcon();
    const UIRect r = icon->GetRect();
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    const int32_t left = rect_.left + (rect_.right - rect_.left) / 2 - w / 2;
    const int32_t top = rect_.top + (rect_.bottom - rect_.top) / 2 - h / 2;
    icon->SetRect(UIRect(left, top, left + w, top + h));
    icon->Draw(params);
}

// ---- the window ----

V3_MacroDlg& V3_MacroDlg::GetInstance() {
    static V3_MacroDlg window;
    return window;
}

V3_MacroDlg::V3_MacroDlg()
    : CharacterFrame({"V3_MacroBack", "V3_MacroBackMask", "V3_MacroIcon", 6, 859}, g_macroHotkey),
      list_(&listEvent_),
      delete_(&deleteEvent_, LocalizedTextTable::Get(1166), windowcolour::kTitle),
      pageUp_(&upEvent_, "", 0),
      pageDown_(&downEvent_, "", 0) {
    for (EventVisitor* e : {static_cast<EventVisitor*>(&listEvent_), static_cast<EventVisitor*>(&deleteEvent_),
                            static_cast<EventVisitor*>(&upEvent_), static_cast<EventVisitor*>(&downEvent_)})
        EventVisitor::SetOwner(e, this);
    LoadRefusalSound();
    for (int i = 0; i < kSlots; ++i) slots_[size_t(i)].index = i;
    list_.SetColumns(3, 38, UIRect(0, 0, 2, 1));
    list_.SetColumnWidth(0, 40);
    list_.SetColumnWidth(1, 198);
    list_.SetColumnWidth(2, 148);
    for (int c = 0; c < 3; ++c) list_.SetColumnCentered(c, true);
    marker_.SetSprites("V3_MacroListPatch", false, "");
    marker_.SetRect(UIRect(0, 0, 390, 38));
    list_.SetSelectionMarker(&marker_, 0, 0);
    list_.SetHelpTextId(378);
    const int32_t wrap = Global::GetInstance().GetViewWidth();
    nameHeading_.SetText(LocalizedTextTable::Get(877), windowcolour::kTitle, wrap, 0, false, 0, false);
    keyHeading_.SetText(LocalizedTextTable::Get(878), windowcolour::kTitle, wrap, 0, false, 0, false);
    tabbed::SetButtonSprites(delete_, "V3_Btn92x24_N", "V3_Btn92x24_D", "V3_Btn92x24_H");
    delete_.SetHelpTextId(383);
    delete_.SetTextId(1166);
    nameHeading_.SetTextId(877);
    keyHeading_.SetTextId(878);
    pageUp_.SetSprites("V3_SpinUP_N", false, "");
    pageUp_.SetHoverSprites("V3_SpinUP_H", false, "");
    pageDown_.SetSprites("V3_SpinDN_N", false, "");
    pageDown_.SetHoverSprites("V3_SpinDN_H", false, "");
    SetTooltipTextId(297);

    AddChild(&background_);
    AddChild(&icon_);
    AddChild(&close_);
    for (auto& t : tabs_) AddChild(t.get());
    AddChild(&list_);
    for (MacroButtonUI& s : slots_) AddChild(&s);
    AddChild(&delete_);
    AddChild(&dragBar_);
    AddChild(&nameHeading_);
    AddChild(&keyHeading_);
    AddChild(&pageNumber_);
    AddChild(&pageUp_);
    AddChild(&pageDown_);
    ShowPageSlots();
    Attach();
    PlaceAtStart();
    MacroBook::SetCurrent(this);
}

void V3_MacroDlg::AddSlotsChangedListener(std::function<void()> listener) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (listener) slotsChanged_.push_back(std::move(listener));
}

void V3_MacroDlg::SlotsChanged() {
    CriticalSectionLock hold(InterfaceUiLock());
    for (const std::function<void()>& listener : slotsChanged_) listener();
}

void V3_MacroDlg::PlaceControls(int32_t x, int32_t y) {
    const UIRect::Origin at{x, y};
    list_.SetLayout(x, y, 20, 39, 118, 452, 350, &scrollUp_, &scrollDown_);
    nameHeading_.SetRect(at(78, 96, 278, 113));
    keyHeading_.SetRect(at(283, 96, 428, 113));
    delete_.SetButtonRect(at(471, 138, 563, 162));
    for (int i = 0; i < kSlots; ++i) {
        const int j = i % kColumns;
        slots_[size_t(i)].SetRect(at(87 + 36 * j, 362, 121 + 36 * j, 394));
    }
    pageUp_.SetButtonRect(at(519, 361, 534, 371));
    pageNumber_.SetRect(at(521, 372, 536, 386));
    pageDown_.SetButtonRect(at(519, 386, 534, 396));
}

void V3_MacroDlg::PreDraw() {
    // The page number is rendered again only when the page changed since the last draw.
    if (shownPage_ == page_) return;
    shownPage_ = page_;
    pageNumber_.SetText(FormatString("%d", page_ + 1), windowcolour::kValue, Global::GetInstance().GetViewWidth(), 0,
                        false, 2, false);
}

std::vector<ButtonUi*> V3_MacroDlg::CaptionedButtons() {
    std::vector<ButtonUi*> out = Tabs();
    out.push_back(&delete_);
    return out;
}

// ---- macros ----

bool V3_MacroDlg::AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (source && std::find(registry_.begin(), registry_.end(), source) == registry_.end()) registry_.push_back(source);
    if (!macro) return false;
    if (!CharacterOptions::Instance().GetCanAddSameMacro()) {
        for (int32_t i = 0; i < list_.RowCount(); ++i) {
            MacroItemUI* row = Row(i);
            if (!row || row->GetName() != name || !SameKind(row->GetHandler(), source)) continue;
            if (announce) {
                PlayRefusalSound();
                MacroNotice(WithName(kRefusedMacroText, name));
            }
            delete macro;
            return false;
        }
    }
    if (announce) MacroNotice(WithName(kAddedMacroText, name));
    MacroItemUI* row = MacroItemUI::NewOwning(macro, name, source);
    row->SetRect(macro->GetRect());
    row->SetTooltipLabel(FontManager::Get().NewLabelFont0(name));
    list_.AddRow(false);
    list_.SetLastRowCell(0, row);
    for (size_t i = 0; i < MacroDataUI::kBarCells; ++i)
        if (macro->barCells[i] != 0) slots_[i].row = row;
    auto* nameCell = new StaticTextUI;
    SetCellText(*nameCell, name);
    nameCell->Ellipsize(190);
    const int32_t height = nameCell->GetLabel() ? nameCell->GetLabel()->GetHeight() : 0;
    nameCell->SetRect(UIRect(0, 0, nameCell->GetTextWidth(), height));
    list_.SetLastRowCell(1, nameCell);
    auto* keyCell = new StaticTextUI;
    SetCellText(*keyCell, macro->key.ToText());
    keyCell->SetRect(UIRect(0, 0, 148, 38));
    list_.SetLastRowCell(2, keyCell);
    return true;
}

std::vector<MacroDataUI*> V3_MacroDlg::MacrosOf(MacroEvent* source) {
    CriticalSectionLock hold(InterfaceUiLock());
    std::vector<MacroDataUI*> out;
    for (int32_t i = 0; i < list_.RowCount(); ++i)
        if (MacroItemUI* row = Row(i); row && SameKind(row->GetHandler(), source)) out.push_back(row->GetIcon());
    return out;
}

void V3_MacroDlg::StoreMacros() {
    CriticalSectionLock hold(InterfaceUiLock());
    // One source per kind stores that kind's rows: a second source of a kind would write them twice.
    std::vector<const MacroEvent*> stored;
    for (MacroEvent* source : registry_) {
        if (std::any_of(stored.begin(), stored.end(), [source](const MacroEvent* s) { return SameKind(s, source); }))
            continue;
        stored.push_back(source);
        source->Store(MacrosOf(source));
    }
}

void V3_MacroDlg::EmptySlots() {
    for (MacroButtonUI& s : slots_) s.row = nullptr;
}

void V3_MacroDlg::ReloadMacros() {
    CriticalSectionLock hold(InterfaceUiLock());
    EmptySlots();
    list_.Clear();
    for (MacroEvent* source : MacroBook::DefaultsSources()) source->AddDefaults();
    SlotsChanged();
}

void V3_MacroDlg::ClearMacroButtons() {
    CriticalSectionLock hold(InterfaceUiLock());
    EmptySlots();
    // The main bar's copies point at the rows about to go: they go first.
    SlotsChanged();
    list_.Clear();
}

void V3_MacroDlg::UnbindMacro(MacroItemUI* row) {
    for (MacroButtonUI& s : slots_)
        if (s.row == row) s.row = nullptr;
}

MacroItemUI* V3_MacroDlg::GetSlot(int page, int column) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (page < 0 || page >= kPages || column < 0 || column >= kColumns) return nullptr;
    return slots_[size_t(page * kColumns + column)].row;
}

void V3_MacroDlg::SetSlot(int page, int column, MacroItemUI* item) {
    CriticalSectionLock hold(InterfaceUiLock());
    if (page < 0 || page >= kPages || column < 0 || column >= kColumns) return;
    slots_[size_t(page * kColumns + column)].row = item;
    SlotsChanged();
}

void V3_MacroDlg::ClearSlots() {
    CriticalSectionLock hold(InterfaceUiLock());
    EmptySlots();
    SlotsChanged();
}

// ---- clicks ----

void V3_MacroDlg::DeleteSelected() {
    CriticalSectionLock hold(InterfaceUiLock());
    auto* row = dynamic_cast<MacroItemUI*>(list_.GetClickedItem());
    if (!row) {
        PlayRefusalSound();
        MacroNotice(LocalizedTextTable::Get(kNothingSelectedText));
        return;
    }
    UnbindMacro(row);
    list_.RemoveClickedRow();
    SlotsChanged();
}

void V3_MacroDlg::ShowPageSlots() {
    for (int i = 0; i < kSlots; ++i) {
        if (i / kColumns == page_)
            slots_[size_t(i)].Unhide(true);
        else
            slots_[size_t(i)].GameUi::Hide();
    }
}

void V3_MacroDlg::PageUp() {
    if (page_ == 0) return;
    --page_;
    ShowPageSlots();
}

void V3_MacroDlg::PageDown() {
    if (page_ == kPages - 1) return;
    ++page_;
    ShowPageSlots();
}

void V3_MacroDlg::EditSelectedKey() {
    auto* row = dynamic_cast<MacroItemUI*>(list_.GetCellInClickedRow(0));
    if (!row || !row->GetIcon()) return;
    editedSerial_ = row->GetSerial();
    HotKeyList::Instance().Disable();
    capturing_ = true;
    V3_AskValueDlg& prompt = V3_AskValueDlg::GetInstance();
    prompt.SetPrompt(true, row->GetIcon()->key, LocalizedTextTable::Get(941), "", 100, 465);
    prompt.SetButtons(LocalizedTextTable::Get(853), LocalizedTextTable::Get(854), 467, 468, true);
    prompt.SetOwner(this);
    const UIPoint at = Position();
    prompt.SetPosition(at.x + 98, at.y + 129);
    prompt.Open(kKeyPromptMode, false);
    SetModalBox(&prompt);
}

void V3_MacroDlg::OnAskValueResult(bool ok, int mode, const char* text, const char*, HotKey key) {
    if (ok && mode == kKeyPromptMode) {
        for (int32_t i = 0; i < list_.RowCount(); ++i) {
            MacroItemUI* row = Row(i);
            if (!row || row->GetSerial() != editedSerial_) continue;
            if (row->GetIcon()) row->GetIcon()->key = key;
            if (StaticTextUI* cell = KeyText(i)) SetCellText(*cell, text ? text : "");
            break;
        }
    }
    // The closing answer comes just before the OK answer: the edited serial stays for it.
    HotKeyList::Instance().Enable();
    capturing_ = false;
}

// ---- keys ----

void V3_MacroDlg::ResetRepeatGuard() {
    g_lastRun = 0;
    g_lastItem = 0;
}

MacroItemUI* V3_MacroDlg::FindRow(HotKey key) {
    for (int32_t i = 0; i < list_.RowCount(); ++i)
        if (MacroItemUI* row = Row(i); row && row->GetIcon() && row->GetIcon()->key == key) return row;
    return nullptr;
}

bool V3_MacroDlg::TriggerMacroKey(HotKey key) {
    if (RefusedAsTyping(key)) return false;
    CriticalSectionLock hold(InterfaceUiLock());
    if (capturing_) return false;
    MacroItemUI* row = FindRow(key);
    if (!row) return false;
    const uint16_t repeatKey = row->GetIcon()->RepeatKey();
    const uint32_t window = repeatKey != 0 && repeatKey == g_lastItem ? 100 : 50;
    IClock& clock = UiClock();
    if (uint32_t(clock.NowMs() - g_lastRun) > window) {
        g_lastRun = clock.NowMs();
        if (repeatKey != 0) g_lastItem = repeatKey;
        if (row->GetHandler()) row->GetHandler()->RunMacro(row->GetIcon());
    }
    return true;
}

bool V3_MacroDlg::IsKeyBound(HotKey key) {
    CriticalSectionLock hold(InterfaceUiLock());
    return FindRow(key) != nullptr;
}
