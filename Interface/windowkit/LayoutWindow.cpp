#include "Interface/windowkit/LayoutWindow.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/CharacterOptions.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/DragControls.h"
#include "Interface/windowkit/UiLock.h"

LayoutWindow::LayoutWindow(int32_t width, int32_t height, WindowLayout::Pos place)
    : width_(width), height_(height), placement_(width, height), place_(place) {}

LayoutWindow::~LayoutWindow() { DragControls::RemoveWindow(*this); }

void LayoutWindow::SetDragArea(GameUi& area) {
    dragArea_ = &area;
    AddDragControl(area);
}

void LayoutWindow::AddDragControl(GameUi& control) {
    DragControls::Add(*this, control, [this] { return DragControlShowsMoveCursor(); });
}

void LayoutWindow::Attach() { RootBoxUI::GetInstance().AddChild(this); }

void LayoutWindow::OpenAt(int32_t x, int32_t y) {
    CriticalSectionLock hold(InterfaceUiLock());
    Place(x, y, width_, height_);
    Show(false, false);
}

void LayoutWindow::Place(int32_t x, int32_t y, int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    SetRect(UIRect(x, y, x + width, y + height));
}

void LayoutWindow::MoveTo(int32_t x, int32_t y) { Place(x, y, width_, height_); }

void LayoutWindow::BeginMove(UIPoint pressed) {
    CriticalSectionLock hold(InterfaceUiLock());
    placement_.Begin(pressed, dragArea_);
}

void LayoutWindow::EndMove() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (!placement_.End()) return;
    MoveTo(placement_.X(), placement_.Y());
    StorePlace(placement_.X(), placement_.Y());
}

UIPoint LayoutWindow::FollowDrag() {
    const UIPoint at = placement_.Origin();
    if (placement_.IsMoving()) MoveTo(at.x, at.y);
    return at;
}

void LayoutWindow::StorePlace(int32_t x, int32_t y) {
    if (place_ != WindowLayout::kPosCount) WindowLayout::Instance().SetPos(place_, x, y);
}

void LayoutWindow::PlaceFromLayout() {
    if (place_ != WindowLayout::kPosCount) {
        WindowLayout& layout = WindowLayout::Instance();
        placement_.StoreInView(layout.GetX(place_, width_), layout.GetY(place_));
    }
    MoveTo(placement_.X(), placement_.Y());
}

void LayoutWindow::Toggle() {
    CriticalSectionLock hold(InterfaceUiLock());
    if (IsVisible()) {
        CloseByToggle();
        return;
    }
    OpenByToggle();
}

void LayoutWindow::OpenByToggle() {
    PlaceFromLayout();
    Show(true, true);
}
