#include "Interface/V3_MacroDlg.h"
#include <algorithm>
#include <typeinfo>

#include "Interface/V3_ChatLogDlg.h"
#include "Interface/V3_MainBarDlg.h"
#include "core/CharacterOptions.h"
#include "core/LocalizedTextTable.h"
#include "core/SaveGame.h"
#include "ui/RootBoxUI.h"

namespace {
CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
// The chat-log lines of a macro added, and of one refused because a macro of its kind already
// has that name.
constexpr int kRefusedMacroText = 355, kAddedMacroText = 356;
void Announce(int text, const std::string& name) {
    V3_ChatLogDlg::GetInstance().AddMessage("", FillPlaceholders(LocalizedTextTable::Get(text), {name}), 0x00E38D,
                                            false, false);
}
bool InGrid(int page, int column) {
    return page >= 0 && page < V3_MacroDlg::kPages && column >= 0 && column < V3_MacroDlg::kColumns;
}
}  // namespace

V3_MacroDlg::V3_MacroDlg() : LayoutWindow(kWidth, kHeight) {
    Attach();
    SaveGame::GetInstance().SetStoreCallback(SaveGame::StoreStep::Macros, [this](SaveGame&) { StoreMacros(); });
}

V3_MacroDlg& V3_MacroDlg::GetInstance() {
    static V3_MacroDlg window;
    return window;
}

void V3_MacroDlg::Toggle(int) {
    CriticalSectionLock hold(UiLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    const UIRect r = GetRect();
    Place(r.left, r.top, width_, height_);
    Show(true, true);
}

MacroItemUI* V3_MacroDlg::GetSlot(int page, int column) {
    CriticalSectionLock hold(UiLock());
    return InGrid(page, column) ? slots_[size_t(page)][size_t(column)] : nullptr;
}

void V3_MacroDlg::SetSlot(int page, int column, MacroItemUI* item) {
    CriticalSectionLock hold(UiLock());
    if (!InGrid(page, column)) return;
    slots_[size_t(page)][size_t(column)] = item;
    V3_MainBarDlg::GetInstance().RefreshMacroButtons();
}

void V3_MacroDlg::ClearSlots() {
    CriticalSectionLock hold(UiLock());
    for (auto& page : slots_) page.fill(nullptr);
    V3_MainBarDlg::GetInstance().RefreshMacroButtons();
}

bool V3_MacroDlg::AddMacro(MacroDataUI* macro, const std::string& name, MacroEvent* source, bool announce) {
    if (!macro) return false;
    CriticalSectionLock hold(UiLock());
    auto sameKind = [source](MacroHandler* other) {
        return other && source && typeid(*other) == typeid(*source);
    };
    if (!CharacterOptions::Instance().GetCanAddSameMacro()) {
        for (const auto& row : rows_) {
            if (!sameKind(row->GetHandler()) || row->GetName() != name) continue;
            if (announce) Announce(kRefusedMacroText, name);
            delete macro;
            return false;
        }
    }
    if (announce) Announce(kAddedMacroText, name);
    controls_.emplace_back(macro);
    rows_.push_back(std::make_unique<MacroItemUI>(macro, name, source));
    MacroItemUI* row = rows_.back().get();
    for (size_t cell = 0; cell < MacroDataUI::kBarCells; ++cell)
        if (macro->barCells[cell]) slots_[cell / kColumns][cell % kColumns] = row;
    return true;
}

std::vector<MacroDataUI*> V3_MacroDlg::MacrosOf(MacroEvent* source) {
    CriticalSectionLock hold(UiLock());
    std::vector<MacroDataUI*> out;
    for (const auto& row : rows_)
        if (row->GetHandler() == source) out.push_back(row->GetIcon());
    return out;
}

void V3_MacroDlg::StoreMacros() {
    CriticalSectionLock hold(UiLock());
    std::vector<MacroEvent*> sources;
    for (const auto& row : rows_) {
        auto* source = dynamic_cast<MacroEvent*>(row->GetHandler());
        if (source && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
    }
    for (MacroEvent* source : sources) source->Store(MacrosOf(source));
}

bool V3_MacroDlg::IsKeyBound(HotKey key) {
    CriticalSectionLock hold(UiLock());
    if (key == HotKey{}) return false;
    for (const auto& row : rows_)
        if (const MacroDataUI* icon = row->GetIcon(); icon && icon->key == key) return true;
    return false;
}

void V3_MacroDlg::RemoveAllMacros() {
    CriticalSectionLock hold(UiLock());
    for (auto& page : slots_) page.fill(nullptr);
    V3_MainBarDlg::GetInstance().RefreshMacroButtons();
    rows_.clear();
    controls_.clear();
}
