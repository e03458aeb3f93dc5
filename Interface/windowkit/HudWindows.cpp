#include "Interface/windowkit/HudWindows.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/CharacterOptions.h"
#include "ui/RootBoxUI.h"
#include "Interface/windowkit/UiLock.h"

namespace {
struct DragControlEntry {
    GameUi* window;
    GameUi* control;
    std::function<bool()> live;
};
struct DragControlList {
    std::mutex lock;
    std::vector<DragControlEntry> entries;
};
DragControlList& DragControlsOfWindows() {
    static DragControlList* list = new DragControlList;  // outlives every window
    return *list;
}
}  // namespace

void DragControls::Add(GameUi& window, GameUi& control, std::function<bool()> live) {
    DragControlList& list = DragControlsOfWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    list.entries.push_back({&window, &control, std::move(live)});
}

void DragControls::RemoveWindow(const GameUi& window) {
    DragControlList& list = DragControlsOfWindows();
    std::lock_guard<std::mutex> hold(list.lock);
    std::erase_if(list.entries, [&](const DragControlEntry& e) { return e.window == &window; });
}

bool DragControls::AnyAt(UIPoint p) {
    CriticalSectionLock ui(InterfaceUiLock());
    std::vector<DragControlEntry> entries;
    {
        DragControlList& list = DragControlsOfWindows();
        std::lock_guard<std::mutex> hold(list.lock);
        entries = list.entries;
    }
    if (GameUi::HasModalBox()) return false;
    return std::any_of(entries.begin(), entries.end(), [&](const DragControlEntry& e) {
        return e.window->IsVisible() && (!e.live || e.live()) && e.control->GetRect().Contains(p);
    });
}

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
