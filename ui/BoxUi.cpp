#include "ui/BoxUi.h"

#include <algorithm>

#include "core/Global.h"
#include "input/Mouse.h"
#include "ui/UiState.h"
#include "ui/UiTreeRoot.h"
#include "ui/WidgetSounds.h"
#include "ui/WindowLayout.h"

namespace {
constexpr uint32_t kEscape = 27;
}  // namespace

BoxUi::BoxUi() { InitSounds(); }
BoxUi::~BoxUi() { RemoveWaitingModalBox(this); }

void BoxUi::InitSounds() { GetWidgetSound(WidgetSound::kBox); }

void BoxUi::Hide() {
    RemoveWaitingModalBox(this);
    BoxUi* modal = GetModalBox();
    if (modal && modal != this) return;
    GameUi::Hide();
    if (modal != this) return;
    ClearModalBox();
    // A box that asked to be modal meanwhile opens now, in front, as the modal box.
    if (BoxUi* next = TakeWaitingModalBox()) {
        next->Show(true, true);
        if (next->IsVisible()) SetModalBoxPointer(next);
    }
}

GameUi* BoxUi::HitTest(UIPoint p) {
    BoxUi* modal = GetModalBox();
    if (modal && modal != this && !modal->Contains(this)) {
        const bool exempt = hudRole_ == HudRole::kMainBar && !Contains(modal);
        if (!exempt) return modal;
    }
    CriticalSectionLock hold(lock_);
    for (GameUi* child : children_)
        if (child->IsVisible() && child->GetRect().Contains(p)) return child;
    return nullptr;
}

namespace {
bool TreeHolds(GameUi& parent, const GameUi* element) {
    CriticalSectionLock hold(parent.GetElementLock());
    for (GameUi* child : parent.Children())
        if (child == element || TreeHolds(*child, element)) return true;
    return false;
}
}  // namespace

bool BoxUi::Contains(const GameUi* element) { return element && TreeHolds(*this, element); }

void BoxUi::SetModalBox(BoxUi* box) {
    CriticalSectionLock hold(lock_);
    // A hidden box never becomes modal: it would take every input while nobody sees it. Behind
    // another modal box it waits for that one to close.
    if (box && !box->IsVisible()) {
        BoxUi* modal = GetModalBox();
        if (modal && modal != box) AddWaitingModalBox(box);
        return;
    }
    SetModalBoxPointer(box);
}

void BoxUi::ClearModalBox() { SetModalBoxPointer(nullptr); }

bool BoxUi::LeftButtonDown(UIPoint p) {
    GameUi* child = HitTest(p);
    if (!child) return false;
    activeChild_ = child;
    child->LeftButtonDown(p);
    return true;
}

bool BoxUi::LeftButtonUp(UIPoint p) {
    if (WindowLayout::IsWindowMoving()) {
        if (GameUi* capture = UiTreeRoot::MouseCapture()) {
            capture->LeftButtonUp(p);
            GameUi* chatLog = UiTreeRoot::HudWindow(HudRole::kChatLog);
            if (chatLog && chatLog->IsVisible() && !chatLog->GetRect().Contains(p)) return true;
        }
    }
    GameUi* child = HitTest(p);
    if (!child) return false;
    activeChild_ = child;
    child->LeftButtonUp(p);
    return true;
}

bool BoxUi::RightButtonDown(UIPoint p) {
    GameUi* child = HitTest(p);
    if (!child) return false;
    child->RightButtonDown(p);
    return true;
}

bool BoxUi::RightButtonUp(UIPoint p) {
    if (GameUi* child = HitTest(p)) {
        child->RightButtonUp(p);
        return true;
    }
    if (UiClick::IsClick()) ShowTooltip(true, p.x, p.y);
    return false;
}

bool BoxUi::WheelDown(UIPoint p) {
    GameUi* child = HitTest(p);
    return child ? child->WheelDown(p) : false;
}

bool BoxUi::WheelUp(UIPoint p) {
    GameUi* child = HitTest(p);
    return child ? child->WheelUp(p) : false;
}

bool BoxUi::MouseDrag(UIPoint p) {
    GameUi* child = HitTest(p);
    const uint64_t now = UiClock().NowMs64();
    if (now < nextDragTime_) return false;
    nextDragTime_ = now + kDragPacingMs;
    if (!child) return false;
    activeChild_ = child;
    child->MouseDrag(p);
    return true;
}

bool BoxUi::OnChar(char c) {
    CriticalSectionLock hold(lock_);
    bool taken = false;
    for (GameUi* child : children_)
        if (child->IsVisible() && child->OnChar(c)) taken = true;
    return taken;
}

bool BoxUi::OnKeyDown(HotKey key) {
    if (key.GetKey() == kEscape) {
        if (hudRole_ != HudRole::kNone) return false;
        Hide();
        return true;
    }
    return OfferKeyToChildren(key);
}

bool BoxUi::OfferKeyToChildren(HotKey key) {
    CriticalSectionLock hold(lock_);
    bool taken = false;
    for (GameUi* child : children_)
        if (child->IsVisible() && child->OnKeyDown(key)) taken = true;
    return taken;
}

GameUi* BoxUi::GetActiveChild() { return activeChild_; }

void BoxUi::Show(bool bringToFront, bool playSound) {
    WalkModeCursor.store(0);
    if (GetModalBox()) return;
    if (bringToFront) {
        BoxUi* root = UiTreeRoot::Box();
        if (root && root != this) root->BringToFront(this);
    }
    if (playSound) PlayUiSound(GetWidgetSound(WidgetSound::kBox), 1);
    Unhide(true);
}

void BoxUi::OnAskValueResult(bool, int, const char*, const char*, HotKey) {}
void BoxUi::OnAskValueSldResult(bool, int, const char*, uint64_t) {}
void BoxUi::OnConfirmResult(bool, int) {}
void BoxUi::OnComboResult(int, const char*) {}
void BoxUi::OnSmileResult(int) {}

ControlUi::ControlUi() { GameUi::Unhide(true); }
ControlUi::~ControlUi() = default;

void ControlUi::SetSprites(const std::string& name, bool highlightMode, const std::string& maskName) {
    GameUi::SetSprites(name, highlightMode, maskName);
    GameUi::Unhide(true);
}

UIPoint BoxUi::PlaceInView(int32_t x, int32_t y, int32_t width, int32_t height) {
    const Global& g = Global::GetInstance();
    if (g.GetViewWidth() <= 0 || g.GetViewHeight() <= 0) return {x, y};  // no view yet
    x = std::max(std::min(x, g.GetViewWidth() - width), 0);
    y = std::max(std::min(y, g.GetViewHeight() - height), 0);
    return {x, y};
}
