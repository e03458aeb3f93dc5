// The base of the interface's windows that take their place from the window layout (the HUD
// windows, the arena score bar among them, have their own files).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Interface/windowkit/HudBars.h"
#include "ui/BoxUi.h"
#include "ui/EventVisitor.h"
#include "ui/WindowLayout.h"

// A window of the interface: placed from the layout and shown by Open, under the UI lock. The
// player moves it by its drag area (a control made with the window's DragEvent) while
// CUSTOMIZABLE_INTERFACES is on and it is not pinned; the release stores the place in the
// window's layout entry, where Toggle opens it again.
//
// Locks: OpenAt, BeginMove, EndMove and Toggle take the UI lock themselves for the whole call;
// the lock is re-entrant, so a caller that already holds it (the UI root's input handling does)
// may call them. FollowDrag is a step of Draw and runs under the root's drawing.
class LayoutWindow : public BoxUi {
public:
    // Places the window at (x, y) with its size.
    void Place(int32_t x, int32_t y, int32_t width, int32_t height);
    // Under the UI lock: placed at (x, y) with its own size and shown (not brought to the front).
    void OpenAt(int32_t x, int32_t y);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Lays the window and its controls out with the top-left corner at (x, y); stores nothing.
    // The base places the window's own rectangle only.
    virtual void MoveTo(int32_t x, int32_t y);

    // Starts a move at the pressed point (HudPlacement::Begin); the drag area receives the release.
    virtual void BeginMove(UIPoint pressed);
    // Ends a running move: the window laid out where the pointer left it and the place stored
    // (StorePlace). Nothing happens when no move runs.
    void EndMove();
    bool IsMoving() const { return placement_.IsMoving(); }

    // Shown: closed (CloseByToggle). Hidden: opened (OpenByToggle). The UI lock is held for the
    // whole call, whichever way it goes.
    void Toggle();

    // The control set by SetDragArea (none before).
    GameUi* DragControl() const { return dragArea_; }

protected:
    // `place` is the window's entry in the layout: where a move ends stored and where Toggle
    // opens the window; kPosCount for a window with no entry (nothing is stored, the window opens
    // where it was).
    LayoutWindow(int32_t width, int32_t height, WindowLayout::Pos place = WindowLayout::kPosCount);
    // Adds the window to the root (once).
    void Attach();

    // The drag area's event: the press starts a move, the release ends it.
    class DragEvent : public EventVisitor {
    public:
        explicit DragEvent(LayoutWindow& window) : window_(window) {}
        void LeftPressed(int x, int y) override { window_.BeginMove({x, y}); }
        void LeftClicked() override { window_.EndMove(); }

    protected:
        LayoutWindow& window_;
    };

    ~LayoutWindow() override;

    // The control that receives the release of a move (the window's title or drag bar); it shows
    // the move cursor (DragControls) while DragControlShowsMoveCursor says so.
    void SetDragArea(GameUi& area);
    // A further control that moves the window and shows the move cursor.
    void AddDragControl(GameUi& control);
    // Whether the drag controls show the move cursor at the moment: yes by default; a pinned
    // window, or one whose move handle is hidden, says no; a window whose own pointer action
    // gives the move cursor (the life window, the party display) always says no.
    virtual bool DragControlShowsMoveCursor() const { return true; }
    // The first step of a draw: while a move runs, the window laid out where the pointer is.
    // Answers where the window is drawn this frame (HudPlacement::Origin).
    UIPoint FollowDrag();
    // Stores the corner in the view (BoxUi::PlaceInView) read from the layout entry (whose default
    // may follow the window's width, as the maps' do), and lays the window out there.
    void PlaceFromLayout();
    // Where a move ends: the layout entry by default.
    virtual void StorePlace(int32_t x, int32_t y);
    // Toggle's steps, under the UI lock. Opening: placed from the layout and shown in front with
    // the opening sound. Closing: hidden.
    virtual void OpenByToggle();
    virtual void CloseByToggle() { Hide(); }

    int32_t width_, height_;
    hud::HudPlacement placement_;
    DragEvent dragEvent_{*this};

private:
    WindowLayout::Pos place_;
    GameUi* dragArea_ = nullptr;
};
