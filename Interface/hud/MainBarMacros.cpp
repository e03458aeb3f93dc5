// The main bar's macro row: the 108 buttons (nine pages of twelve) linked to the macro window's
// slots, the page shown, and the page buttons.
#include "Interface/character/V3_MacroDlg.h"
#include "Interface/hud/MainBarShared.h"
#include "Interface/hud/V3_MainBarDlg.h"
#include "core/CharacterOptions.h"
#include "sprites/FontManager.h"
#include "ui/UiState.h"
#include "Interface/windowkit/UiLock.h"

namespace {
constexpr int kMacroQuantityFont = 5;
constexpr int32_t kMacroQuantityHeight = 11, kMacroQuantityInset = 2;
}  // namespace

V3_MainBarDlg::MacroButtonUI::MacroButtonUI() {
    quantity_.centred = true;
    AddChild(&quantity_);
}

void V3_MainBarDlg::MacroButtonUI::Run() {
    if (!link_ || !link_->GetHandler()) return;
    link_->GetHandler()->RunMacro(link_->GetIcon());
}

bool V3_MainBarDlg::MacroButtonUI::LeftButtonDown(UIPoint) {
    if (!CharacterOptions::Instance().GetOneClickMacros() && UiClick::IsDoubleClick()) Run();
    return true;
}

bool V3_MainBarDlg::MacroButtonUI::LeftButtonUp(UIPoint) {
    if (CharacterOptions::Instance().GetOneClickMacros()) Run();
    return true;
}

void V3_MainBarDlg::MacroButtonUI::Draw(const DrawParams* params) {
    if (!link_ || !link_->GetIcon()) return;
    MacroDataUI* icon = link_->GetIcon();
    const UIRect i = icon->GetRect();
    const int32_t iw = i.right - i.left, ih = i.bottom - i.top;
    const int32_t bw = rect_.right - rect_.left, bh = rect_.bottom - rect_.top;
    const int32_t left = rect_.left + bw / 2 - iw / 2, top = rect_.top + bh / 2 - ih / 2;
    icon->SetRect(UIRect(left, top, left + iw, top + ih));
    icon->Draw(params);
    const CharacterOptions& options = CharacterOptions::Instance();
    if (options.GetHideMacroBar() || options.GetHideMacroBarQty()) return;
    int64_t quantity = link_->GetHandler() ? link_->GetHandler()->GetQuantity(icon) : 0;
    if (quantity > kMaxShownQuantity) quantity = kMaxShownQuantity;
    quantity_.SetRect(UIRect(rect_.left + kMacroQuantityInset, rect_.bottom - kMacroQuantityHeight, rect_.right,
                             rect_.bottom));
    if (quantity > 0) {
        quantity_.SetText(std::to_string(quantity), kMainBarTextColour, MainBarViewWidth(), 0, true,
                          kMacroQuantityFont, false);
        if (!quantity_.IsVisible()) quantity_.Unhide();
    } else if (quantity_.IsVisible()) {
        quantity_.SetText("", kMainBarTextColour, MainBarViewWidth(), 0, false, 0, false);
        quantity_.GameUi::Hide();
    }
    if (quantity_.IsVisible()) quantity_.Draw(params);
}

void V3_MainBarDlg::RefreshMacroButtons() {
    CriticalSectionLock hold(InterfaceUiLock());
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    for (int page = 0; page < kMacroPages; ++page)
        for (int column = 0; column < kMacroColumns; ++column) {
            MacroButtonUI& button = MacroButton(page, column);
            MacroItemUI* link = macros.GetSlot(page, column);
            button.SetLink(link);
            button.SetTooltipLabel(FontManager::Get().NewLabelFont0(link ? link->GetName() : std::string()));
        }
}

void V3_MainBarDlg::ShowMacroPage(int page) {
    macroPage_ = page;
    for (int p = 0; p < kMacroPages; ++p)
        for (MacroButtonUI& button : macros_[size_t(p)]) {
            if (p == page)
                button.Unhide(true);
            else
                button.GameUi::Hide();
        }
}

void V3_MainBarDlg::MacroPageUp() {
    CriticalSectionLock hold(InterfaceUiLock());
    ShowMacroPage(macroPage_ == 0 ? kMacroPages - 1 : macroPage_ - 1);
}

void V3_MainBarDlg::MacroPageDown() {
    CriticalSectionLock hold(InterfaceUiLock());
    ShowMacroPage(macroPage_ == kMacroPages - 1 ? 0 : macroPage_ + 1);
}

void V3_MainBarDlg::MPUpEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageUp(); }
void V3_MainBarDlg::MPDnEvent::LeftClicked() { V3_MainBarDlg::GetInstance().MacroPageDown(); }
