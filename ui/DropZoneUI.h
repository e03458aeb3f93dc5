// A slot holding at most one element (an item slot in practice) that takes elements dropped on
// it during the one UI drag and lets its element be dragged away. The window decides through the
// zone's event whether an element may leave or enter. The zone never owns its element.
#pragma once
#include "ui/BoxUi.h"

class DropZoneUI : public ControlUi {
public:
    explicit DropZoneUI(EventVisitor* event);

    // A double click reports itself; else a press drops the dragged element or lifts the held one.
    bool LeftButtonDown(UIPoint p) override;
    // A release that is not a click drops the dragged element here.
    bool LeftButtonUp(UIPoint p) override;
    bool RightButtonUp(UIPoint p) override;
    // The zone's picture, then the held element centred and cut to the zone.
    void Draw(const DrawParams* params) override;
    void Update(const DrawParams* params) override;

    GameUi* GetItem() const { return item_; }
    // Replaces the held element without deleting the previous one.
    void SetItem(GameUi* item) { item_ = item; }
    void SetReportRightClicks(bool on) { reportRightClicks_ = on; }
    EventVisitor* GetEvent() const { return event_; }

    void BeginItemDrag(UIPoint p);
    void DropDragged(UIPoint p);

private:
    GameUi* item_ = nullptr;
    bool reportRightClicks_ = false;
    EventVisitor* event_;
};
