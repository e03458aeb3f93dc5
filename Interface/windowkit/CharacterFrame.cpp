#include "Interface/windowkit/CharacterFrame.h"

#include "Interface/windowkit/UiLock.h"
#include "core/LocalizedTextTable.h"
#include "ui/UiState.h"
#include "ui/WindowLayout.h"

CharacterFrame::CharacterFrame(const Look& look, tabbed::HotkeyGate& gate)
    : LayoutWindow(kWidth, kHeight, WindowLayout::kOption),
      close_(GetHideEvent(), "", 0),
      dragBar_(&dragEvent_, "", 0),
      look_(look),
      gate_(gate) {
    SetDragArea(dragBar_);
    for (Tab& e : tabEvents_) EventVisitor::SetOwner(&e, this);
    background_.SetSprites(look.skin, true, look.skinMask);
    icon_.SetSprites(look.icon, false, "");
    tabbed::SetButtonSprites(close_, "V3_BtnX_N", "V3_BtnX_N", "V3_BtnX_H");
    // The window's own tab does nothing when clicked.
    for (int i = 0; i < 9; ++i) tabs_[size_t(i)] = tabbed::MakeTab(i, i == look.tab ? nullptr : &tabEvents_[size_t(i)]);
}

void CharacterFrame::PlaceAtStart() {
    WindowLayout& layout = WindowLayout::Instance();
    placement_.Store(layout.GetOptionX(), layout.GetOptionY());
    MoveTo(placement_.X(), placement_.Y());
    BoxUi::Hide();
}

std::vector<ButtonUi*> CharacterFrame::Tabs() {
    std::vector<ButtonUi*> out;
    for (auto& t : tabs_) out.push_back(t.get());
    return out;
}

std::vector<ButtonUi*> CharacterFrame::CaptionedButtons() { return Tabs(); }

void CharacterFrame::OnHotkey() {
    tabbed::ToggleByHotkey(*this, gate_, [this] { Toggle(); });
}

void CharacterFrame::OpenByToggle() {
    if (look_.tab != kNoTab) WindowLayout::Instance().SetOptionTab(look_.tab);
    OpeningSteps();
    LayoutWindow::OpenByToggle();
}

void CharacterFrame::MoveTo(int32_t x, int32_t y) {
    Place(x, y, kWidth, kHeight);
    background_.SetRect(UIRect(x, y, x + kWidth, y + kHeight));
    icon_.SetRect(UIRect(x + 27, y + 27, x + 51, y + 51));
    close_.SetButtonRect(UIRect(x + 554, y + 27, x + 581, y + 51));
    dragBar_.SetButtonRect(UIRect(x + 60, y + 20, x + 520, y + 57));
    for (int i = 0; i < 9; ++i) tabbed::PlaceTab(*tabs_[size_t(i)], i, x, y);
    PlaceControls(x, y);
}

void CharacterFrame::Draw(const DrawParams* params) {
    if (!IsVisible()) return;
    FollowDrag();
    PreDraw();
    BoxUi::Draw(params);
    DrawOverChildren();
    const UIRect r = GetRect();
    tabbed::DrawCaptionsAndTitle(CaptionedButtons(), TitleText(), r.left, r.top);
    PostDraw();
}

std::string CharacterFrame::TitleText() const { return LocalizedTextTable::Get(look_.title); }

void CharacterFrame::ClickTab(int tab) {
    tabbed::OpenTab(tab);
    Hide();
}
