// The mouse thread: it copies the platform input snapshot, keeps the click state of the four
// buttons in the shared mouse state and turns button and wheel changes into UI mouse events, one
// event per pass. It takes the buttons' transitions one per pass (platform TakeInputSample), so
// that a press and a release the window thread handled together are both seen, in order; the next
// transition waits while a press or release is in the mouse state that Mouse::GetState has not
// reported yet, at most 60 ms, so that the frame reads an instant click pressed and then clicked.
// It passes once a millisecond while a button is down or a pass posted something,
// and otherwise sleeps until the snapshot changes (the input's MouseInputWake). MouseSampler is
// one pass's logic over a snapshot, so tests and benchmarks drive it with scripted input and a
// clock of their own.
#pragma once
#include <cstdint>

#include "platform/Input.h"

class MouseSampler {
public:
    // What a pass posted (0 nothing); a wheel change posts as many events as it has notches.
    struct Result {
        int32_t kind = 0;
        int32_t count = 0;
    };

    // The first sample: remembers the wheel delta as the previous one.
    void Begin(int32_t wheelDelta) { previousWheel_ = wheelDelta; }

    // One pass over snapshot `s` at `now`. While the pointer is outside the window and no window is
    // being moved, only the pointer-inside flag is updated and the wheel is not taken (the
    // platform keeps adding to it). Otherwise the wheel is taken, the position clamped to
    // 0..view width and 0..view height, and exactly one of: the left byte changed, the right byte
    // changed, the wheel delta differs from the previous pass's, the left button is held. Then the
    // four buttons' click states are sampled.
    Result Pass(const qyx::platform::InputState& s, int32_t (*takeWheel)(), uint32_t now, int32_t viewWidth,
                int32_t viewHeight, bool windowMoving = false);

    // Whether the left or the right byte of `s` differs from what the passes posted last (a pass
    // posts one of them; the other waits for the next pass over the same sample).
    bool HasUnpostedChange(const qyx::platform::InputState& s) const;

    // Whether the thread passes again a millisecond later instead of sleeping until the input
    // changes: a button of `s` is down, the pass posted something (one pass posts one change, so
    // another may wait), or a window is being moved.
    static bool NeedsAnotherPass(const qyx::platform::InputState& s, const Result& posted, bool windowMoving);

private:
    uint8_t left_ = 0;
    uint8_t right_ = 0;
    int32_t previousWheel_ = 0;
};

struct MouseThreadHooks {
    bool (*windowMoving)() = nullptr;  // a window is being dragged by the layout
    void (*showRoot)() = nullptr;      // the UI root is shown once the thread starts
};

// Starts the thread once (later calls do nothing until it has been stopped). It marks thread 1
// running, writes "mouse thread: SDL3 input (no DirectInput), focused=%d inside=%d" to the trace
// log, shows the UI root, then passes (see the file comment) until the program quits or
// StopMouseThread, both of which wake it; thread 1 is marked done on every way out. With
// `waitForStartStep` the call returns once the thread has shown the root (at most 2 s): the caller
// then knows the root's show (which clears the walk-mode cursor) is behind it. The caller must not
// hold the root's lock.
void StartMouseThread(MouseThreadHooks hooks, bool waitForStartStep = false);
void StopMouseThread();
