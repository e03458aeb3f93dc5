#include "Interface/hud/MainBarMacros.h"

#include <string>

#include "Interface/character/V3_MacroDlg.h"
#include "Interface/hud/MainBarShared.h"
#include "core/CharacterOptions.h"
#include "sprites/FontManager.h"
#include "ui/UiState.h"
#include "Interface/windowkit/UiLock.h"
#include "Interface/windowkit/WindowColours.h"

namespace {
constexpr int kMacroQuantityFont = 5;
constexpr int32_t kMacroQuantityHeight = 11, kMacroQuantityInset = 2;
// Relative to the bar's top-left corner, before the shift.
const UIRect kMacroPageNumberRect(571, 51, 582, 62), kMacroPageUpRect(566, 39, 581, 49),
    kMacroPageDownRect(566, 64, 581, 74);
constexpr int32_t kMacroLeft = 134, kMacroStep = 36, kMacroWidth = 34, kMacroTop = 40, kMacroBottom = 72;
}  // namespace

MacroButtonUI::MacroButtonUI() {
    quantity_.centred = true;
    AddChild(&quantity_);
}

void MacroButtonUI::Run() {
    if (!link_ || !link_->GetHandler()) return;
    link_->GetHandler()->RunMacro(link_->GetIcon());
}

bool MacroButtonUI::LeftButtonDown(UIPoint) {
    if (!CharacterOptions::Instance().GetOneClickMacros() && UiClick::IsDoubleClick()) Run();
    return true;
}

bool MacroButtonUI::LeftButtonUp(UIPoint) {
    if (CharacterOptions::Instance().GetOneClickMacros()) Run();
    return true;
}

void MacroButtonUI::Draw(const DrawParams* params) {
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
    quantity_.SetRect(
        UIRect(rect_.left + kMacroQuantityInset, rect_.bottom - kMacroQuantityHeight, rect_.right, rect_.bottom));
    if (quantity > 0) {
        quantity_.SetText(std::to_string(quantity), windowcolour::kValue, MainBarViewWidth(), 0, true,
                          kMacroQuantityFont, false);
        if (!quantity_.IsVisible()) quantity_.Unhide();
    } else if (quantity_.IsVisible()) {
        quantity_.SetText("", windowcolour::kValue, MainBarViewWidth(), 0, false, 0, false);
        quantity_.GameUi::Hide();
    }
    if (quantity_.IsVisible()) quantity_.Draw(params);
}

MainBarMacroRow::MainBarMacroRow() : pageUp_(&pageUpEvent_, "", 0), pageDown_(&pageDownEvent_, "", 0) {
    pageUp_.SetSprites("V3_SpinUP_N", false, "");
    pageUp_.SetHoverSprites("V3_SpinUP_H", false, "");
    pageDown_.SetSprites("V3_SpinDN_N", false, "");
    pageDown_.SetHoverSprites("V3_SpinDN_H", false, "");
    for (int page = 0; page < kPages; ++page)
        for (int column = 0; column < kColumns; ++column) Button(page, column).SetIndex(page * kColumns + column);
    ShowPage(0);
}

void MainBarMacroRow::Place(int32_t x, int32_t y, int32_t s) {
    pageNumber_.SetRect(MainBarShifted(kMacroPageNumberRect, x, y, s));
    pageUp_.SetButtonRect(MainBarShifted(kMacroPageUpRect, x, y, s));
    pageDown_.SetButtonRect(MainBarShifted(kMacroPageDownRect, x, y, s));
    for (auto& page : buttons_)
        for (int column = 0; column < kColumns; ++column) {
            const int32_t left = kMacroLeft + kMacroStep * column;
            page[size_t(column)].SetRect(
                MainBarShifted(UIRect(left, kMacroTop, left + kMacroWidth, kMacroBottom), x, y, s));
        }
}

void MainBarMacroRow::ShowPageNumber() { MainBarSetLabel(pageNumber_, std::to_string(page_ + 1), kMainBarLabelFont); }

void MainBarMacroRow::RefreshButtons() {
    CriticalSectionLock hold(InterfaceUiLock());
    V3_MacroDlg& macros = V3_MacroDlg::GetInstance();
    for (int page = 0; page < kPages; ++page)
        for (int column = 0; column < kColumns; ++column) {
            MacroButtonUI& button = Button(page, column);
            MacroItemUI* link = macros.GetSlot(page, column);
            button.SetLink(link);
            button.SetTooltipLabel(FontManager::Get().NewLabelFont0(link ? link->GetName() : std::string()));
        }
}

void MainBarMacroRow::FollowMacroWindow() {
    V3_MacroDlg::GetInstance().AddSlotsChangedListener([this] { RefreshButtons(); });
}

void MainBarMacroRow::ShowPage(int page) {
    page_ = page;
    for (int p = 0; p < kPages; ++p)
        for (MacroButtonUI& button : buttons_[size_t(p)]) {
            if (p == page)
                button.Unhide(true);
            else
                button.GameUi::Hide();
        }
}

void MainBarMacroRow::PageUp() {
    CriticalSectionLock hold(InterfaceUiLock());
    ShowPage(page_ == 0 ? kPages - 1 : page_ - 1);
}

void MainBarMacroRow::PageDown() {
    CriticalSectionLock hold(InterfaceUiLock());
    ShowPage(page_ == kPages - 1 ? 0 : page_ + 1);
}

void MainBarMacroRow::PageUpEvent::LeftClicked() { row_.PageUp(); }
void MainBarMacroRow::PageDownEvent::LeftClicked() { row_.PageDown(); }
