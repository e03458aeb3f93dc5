#include "Interface/HudWindows.h"

#include <vector>

#include "core/CharacterOptions.h"
#include "ui/RootBoxUI.h"
#include "ui/WindowLayout.h"

namespace {

WindowLayout& Layout() { return WindowLayout::Instance(); }

}  // namespace

LayoutWindow::LayoutWindow(int32_t width, int32_t height) : width_(width), height_(height) {}

void LayoutWindow::Attach() { RootBoxUI::GetInstance().AddChild(this); }

void LayoutWindow::OpenAt(int32_t x, int32_t y) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    Place(x, y, width_, height_);
    Show(false, false);
}

void LayoutWindow::Place(int32_t x, int32_t y, int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    SetRect(UIRect(x, y, x + width, y + height));
}

// ---- maps ----

V3_Discovery::V3_Discovery() : LayoutWindow(kSize, kSize) { Attach(); }

V3_Discovery& V3_Discovery::GetInstance() {
    static V3_Discovery window;
    return window;
}

void V3_Discovery::Toggle(int) {
    CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
    if (IsVisible()) {
        Hide();
        return;
    }
    Place(Layout().GetDiscoveryX(width_), Layout().GetDiscoveryY(), width_, height_);
    Show(true, false);
}

V3_TMIOldDlg::V3_TMIOldDlg() : LayoutWindow(148, 152) { Attach(); }

V3_TMIOldDlg& V3_TMIOldDlg::GetInstance() {
    static V3_TMIOldDlg window;
    return window;
}

void V3_TMIOldDlg::Open() {
    OpenAt(Layout().GetRadarOldX(), Layout().GetRadarOldY());
}

V3_Radar::V3_Radar() : LayoutWindow(kSize, kSize) { Attach(); }

V3_Radar& V3_Radar::GetInstance() {
    static V3_Radar window;
    return window;
}

void V3_Radar::Open(int) {
    OpenAt(Layout().GetRadarX(width_), Layout().GetRadarY());
}

void V3_Radar::CycleSize() {
    const int next = (sizeSetting_.load() + 1) % 3;
    sizeSetting_ = next;
    std::function<void(int)> layout;
    {
        std::lock_guard<std::mutex> hold(layoutMutex_);
        layout = layout_;
    }
    if (layout) layout(next);
}

void V3_Radar::SetLayoutStep(std::function<void(int)> layout) {
    std::lock_guard<std::mutex> hold(layoutMutex_);
    layout_ = std::move(layout);
}

// ---- party, effects, arena ----

V3_GroupOSDlg::V3_GroupOSDlg() : LayoutWindow(136, 200) { Attach(); }

V3_GroupOSDlg& V3_GroupOSDlg::GetInstance() {
    static V3_GroupOSDlg window;
    return window;
}

bool V3_GroupOSDlg::MemberAtPoint(UIPoint, uint32_t& id) const {
    id = 0;
    return false;
}

void V3_GroupOSDlg::Open() {
    OpenAt(Layout().GetGroupX(), Layout().GetGroupY());
}

V3_EffectStatusDlg::V3_EffectStatusDlg() : LayoutWindow(kRowHeight, kRowHeight) { Attach(); }

V3_EffectStatusDlg& V3_EffectStatusDlg::GetInstance() {
    static V3_EffectStatusDlg window;
    return window;
}

void V3_EffectStatusDlg::Open() {
    OpenAt(Layout().GetStatusX(), Layout().GetStatusY());
}

V3_ArenePointsDlg::V3_ArenePointsDlg() : LayoutWindow(212, 40) { Attach(); }

V3_ArenePointsDlg& V3_ArenePointsDlg::GetInstance() {
    static V3_ArenePointsDlg window;
    return window;
}

void V3_ArenePointsDlg::Open() {
    OpenAt(Layout().GetArenaBarX(), Layout().GetArenaBarY());
}

V3_ComboDlg::V3_ComboDlg() : LayoutWindow(176, 200) { Attach(); }

V3_ComboDlg& V3_ComboDlg::GetInstance() {
    static V3_ComboDlg window;
    return window;
}

void V3_ComboDlg::Open(int mode, int) {
    mode_ = mode;
    Place(posX_, posY_, width_, height_);
    Show(true, true);
}

void V3_ComboDlg::Choose(size_t entry) {
    if (entry >= entries_.size()) return;
    const std::string text = entries_[entry];
    BoxUi::Hide();
    if (owner_) owner_->OnComboResult(mode_, text.c_str());
}
