#include "ui/DropZoneUI.h"

#include "input/Mouse.h"
#include "ui/ClipParams.h"
#include "ui/UiState.h"

DropZoneUI::DropZoneUI(EventVisitor* event) : event_(event ? event : EmptyEvent::Instance()) {}

bool DropZoneUI::LeftButtonDown(UIPoint p) {
    if (UiClick::IsDoubleClick())
        event_->LeftDoubleClicked();
    else if (UiDrag::GetItem())
        DropDragged(p);
    else
        BeginItemDrag(p);
    return true;
}

bool DropZoneUI::LeftButtonUp(UIPoint p) {
    if (!UiClick::IsClick() && UiDrag::GetItem()) DropDragged(p);
    return true;
}

void DropZoneUI::BeginItemDrag(UIPoint p) {
    if (!item_ || !item_->GetRect().Contains(p)) return;
    if (!event_->CanDrag(item_)) return;
    GameUi* item = item_;
    if (!UiDrag::Begin(item, event_, this, p)) return;
    item->StartDragSprite(2, 2);
    item_ = nullptr;
    event_->DragBegun();
}

void DropZoneUI::DropDragged(UIPoint) {
    GameUi* dragged = UiDrag::GetItem();
    if (!dragged) return;
    if (item_ && !event_->CanReplace()) return;
    if (!event_->Dropped()) return;
    item_ = dragged;
    if (EventVisitor* source = UiDrag::GetEvent()) source->DroppedOn(event_);
    MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr);
    UiDrag::End();
}

bool DropZoneUI::RightButtonUp(UIPoint p) {
    if (reportRightClicks_) {
        event_->RightClicked();
    } else if (item_) {
        item_->RightButtonUp(p);
    } else {
        int32_t x = 0, y = 0;
        Mouse::GetPosition(x, y);
        ShowTooltip(true, x - 2, y - 2);
    }
    return true;
}

void DropZoneUI::Draw(const DrawParams* params) {
    if (hidden_) return;
    GameUi::Draw(params);
    if (!item_) return;
    UIRect r = item_->GetRect();
    r.MoveToXY(rect_.left + rect_.Width() / 2 - r.Width() / 2, rect_.top + rect_.Height() / 2 - r.Height() / 2);
    item_->SetRect(r);
    ClipParams clip(rect_);
    item_->Draw(clip.Get());
}

void DropZoneUI::Update(const DrawParams* params) {
    if (item_)
        item_->Update(params);
    else
        GameUi::Update(params);
}
