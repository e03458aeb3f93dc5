// The vertical scroll bar that grids, lists and text pages carry as their second base: the
// owner's scroll position and range, the up arrow, down arrow and track rectangles, a draggable
// thumb and the auto-repeat of a held arrow. It has no input or drawing slots of its own: the
// owner lays out the rectangles, forwards presses and draws it from its own draw.
#pragma once
#include <cstdint>

#include "ui/ButtonUi.h"

class ScrollUI {
public:
    static constexpr uint32_t kRepeatMs = 100;
    static constexpr uint32_t kPageStep = 5;

    ScrollUI();
    virtual ~ScrollUI();
    ScrollUI(const ScrollUI&) = delete;
    ScrollUI& operator=(const ScrollUI&) = delete;

    virtual void SetUpButton(GameUi* control) { upPressed_ = control; }
    virtual void SetDownButton(GameUi* control) { downPressed_ = control; }
    virtual void SetThumb(GameUi* control) { thumb_ = control; }
    // Called after every change of the position or the range.
    virtual void OnScrolled() {}

    // Adds the step (callers pass non-negative steps), then clamps.
    void ScrollBy(int32_t step);
    void SetRange(uint32_t count);
    // -1 selects the last position.
    void SetPosition(int32_t value);
    // One step back (0 stays 0); five steps back (below 5 gives 0).
    void StepBack();
    void PageBack();
    uint32_t GetPosition() const { return position_; }
    uint32_t GetRange() const { return range_; }
    bool IsDragging() const { return dragging_; }

    bool HitScrollBar(UIPoint p) const;
    // A left press: arrows step (with a sound) and start the repeat, the thumb starts a drag, the
    // track above the thumb pages back, below it pages forward. True when the point was on the bar.
    bool ScrollButtonDown(UIPoint p);
    // Moves the position to a y inside the track; other points change nothing.
    void DragThumbTo(UIPoint p);
    // Places and draws the thumb, follows a drag, draws a held arrow and repeats its step.
    void DrawScrollBar(const DrawParams* params);
    static void InitSounds();

    UIRect upRect, downRect, trackRect;

protected:
    void Clamp();

    uint64_t nextRepeat_ = 4294967295ull;
    GameUi* thumb_;
    GraphUI defaultThumb_;
    GameUi* upPressed_ = nullptr;
    GameUi* downPressed_ = nullptr;
    bool upHeld_ = false, downHeld_ = false;
    uint32_t position_ = 0;
    bool dragging_ = false;
    uint32_t range_ = 0;
};
