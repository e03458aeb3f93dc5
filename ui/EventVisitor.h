// The handler interface that controls call when they are clicked, dragged or dropped on. Each
// window declares small event classes that keep a pointer to the element they act on (the owner).
#pragma once

class GameUi;

class EventVisitor {
public:
    EventVisitor() = default;
    virtual ~EventVisitor() = 0;
    EventVisitor(const EventVisitor&) = delete;
    EventVisitor& operator=(const EventVisitor&) = delete;

    // A left click on the control completed.
    virtual void LeftClicked() {}
    // The left button went down on the control (title bars start a window move here).
    virtual void LeftPressed(int /*x*/, int /*y*/) {}
    virtual void RightClicked() {}
    // Asked before the element is dragged away; true allows it.
    virtual bool CanDrag(GameUi* /*element*/) { return true; }
    virtual void DragBegun() {}
    // A dragged element was released on the control; true accepts it.
    virtual bool Dropped() { return false; }
    // The source's event after a target took its element.
    virtual void DroppedOn(EventVisitor* /*target*/) {}
    virtual void LeftDoubleClicked() {}
    virtual void RightDoubleClicked() {}
    // Asked by a target that already holds an element; true lets the drop replace it.
    virtual bool CanReplace() { return false; }

    GameUi* GetOwner() const { return owner_; }
    static void SetOwner(EventVisitor* event, GameUi* owner) {
        if (event) event->owner_ = owner;
    }

private:
    GameUi* owner_ = nullptr;
};

inline EventVisitor::~EventVisitor() = default;

// The handler that does nothing; controls made without a handler get the shared one.
class EmptyEvent final : public EventVisitor {
public:
    ~EmptyEvent() override = default;
    static EventVisitor* Instance();
};
