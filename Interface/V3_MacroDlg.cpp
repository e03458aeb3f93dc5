#include "Interface/V3_MacroDlg.h"

#include "Interface/V3_MainBarDlg.h"
#include "ui/RootBoxUI.h"

namespace {
CriticalSectionWrapper& UiLock() { return RootBoxUI::GetInstance().GetLock(); }
bool InGrid(int page, int column) {
    return page >= 0 && page < V3_MacroDlg::kPages && column >= 0 && column < V3_MacroDlg::kColumns;
}
}  // namespace

V3_MacroDlg::V3_MacroDlg() : LayoutWindow(kWidth, kHeight) { Attach(); }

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
