// The process-wide mouse, cursor and world-target state that the interface, the world draw passes
// and the world actions share. Every Mouse object is an empty handle onto the one mouse state; the
// mouse thread writes the pointer and the button states, Mouse::GetState reports and consumes the
// click states. Fields shared across threads are relaxed atomics, written and read whole.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "core/Clock.h"
#include "core/Locks.h"

class CV2Sprite;

// The click state of one button.
enum ButtonState : int32_t {
    kButtonNone = 0,           // nothing to report
    kButtonPressed = 1,        // pressed, still down
    kButtonClicked = 2,        // released
    kButtonDoubleClick = 3,    // released less than 250 ms after the previous release
    kButtonHeld = 5,           // down and moved more than 25 pixels, or down longer than 250 ms
    kButtonHoldReleased = 6,   // released after being held
    kButtonCallbackFired = 7,  // the registered callback has just run (reported only)
};

// A one-shot button callback: the object registered with it and the button index.
using MouseButtonCallback = void (*)(void* object, int button);

struct MouseReport {
    int32_t x = 0;
    int32_t y = 0;
    std::array<int32_t, 4> states{};  // left, right, middle, fourth
};

class Mouse {
public:
    static constexpr int kButtons = 4;
    static constexpr int kLeft = 0, kRight = 1, kMiddle = 2, kFourth = 3;
    static constexpr uint32_t kHoldMs = 250;
    static constexpr uint32_t kDoubleClickMs = 250;
    static constexpr int32_t kHoldDistance = 25;
    static constexpr int32_t kRawDown = 1, kRawUp = 4;

    // The clock of the hold and double-click times (the system clock unless a test sets another;
    // null restores it).
    static void SetClock(IClock* clock);
    static IClock& Clock();

    static void GetPosition(int32_t& x, int32_t& y);
    // Overwrites the pointer position (a drag start moves the pointer onto the dragged picture).
    static void SetPosition(int32_t x, int32_t y);
    // The pointer and the four click states: a click, double click or hold release is reported
    // once; a press held longer than 250 ms becomes a hold; a state equal to an armed callback's
    // trigger runs the callback once and is reported as 7. Buttons are never reported swapped.
    static MouseReport GetState();
    static void GetClickPosition(int button, int32_t& x, int32_t& y);
    // Every per-button field of the four buttons to 0, callbacks included.
    static void Reset();
    // False (the first one kept) when the button already has a callback.
    static bool SetButtonCallback(int32_t triggerState, void* object, MouseButtonCallback fn, int button);
    static bool HasButtonCallback(int button);
    // The wheel notches counted since the last take (positive toward the user), then 0.
    static int32_t TakeWheel();
    static void AddWheel(int32_t notches);

    // --- the mouse thread's side ---
    // The pointer clamped to 0..width and 0..height (both inclusive).
    static void SetClampedPosition(int32_t x, int32_t y, int32_t width, int32_t height);
    // One sample of the four buttons at the current position: presses, releases, double clicks,
    // holds by movement, each button's trigger state respected.
    static void SampleButtons(const std::array<bool, kButtons>& down, uint32_t now);
    static int32_t GetStoredState(int button);
    // True while a button's state holds a change GetState has not reported yet: a click, double
    // click or hold release (2, 3, 6) not yet consumed, or a press stored as pressed or held (1, 5)
    // not yet reported. A transition sampled now would hide it from every reader of the state.
    static bool HasUnreportedState();
    static bool IsPointerInside();
    static void SetPointerInside(bool inside);
    // The world actions' hold-walk flag, kept clear while the left button is up.
    static bool IsHoldWalk();
    static void SetHoldWalk(bool on);
};

// The cursor drawn over the game: a current sprite and mask, the saved pair to go back to after
// a temporary cursor, the hot spot and the temporary flag, all under the cursor lock.
class MouseCursor {
public:
    static MouseCursor& Instance();
    MouseCursor() = default;
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    // A sprite already current changes nothing (not even the hot spot); a new sprite saves the
    // current pair unless that is temporary. Null goes back to the saved pair after a temporary
    // cursor, otherwise clears the current one (nothing at all when there is none).
    void SetCursor(CV2Sprite* sprite, int32_t hotX, int32_t hotY, bool temporary, CV2Sprite* mask);
    CV2Sprite* GetSprite();
    CV2Sprite* GetMask();
    bool IsTemporary();
    void GetHotSpot(int32_t& x, int32_t& y);

    // The cursor table: 19 sprites and their masks (null where none), kept by their owner for the
    // run. Entries: 0 the arrow, 1 sword, 2 bow, 7..14 the eight direction arrows, 16 glove,
    // 17 talk, 18 door.
    static constexpr int kTableSize = 19;
    static constexpr int kArrow = 0, kSword = 1, kBow = 2, kGlove = 16, kTalk = 17;
    static void SetTable(CV2Sprite* const* sprites, CV2Sprite* const* masks);
    static CV2Sprite* TableSprite(int entry);
    static CV2Sprite* TableMask(int entry);

    // What the cursor drawing asks of the rest of the program (each may be null).
    struct DrawHooks {
        bool (*ready)() = nullptr;                       // interface sprites and graphics catalogue loaded
        bool (*overUi)(int32_t x, int32_t y) = nullptr;  // takes the UI lock itself
        bool (*spellTargeting)() = nullptr;              // Ctrl held and the selected spell known
        CV2Sprite* (*spellCursor)() = nullptr;           // the spell book's targeting cursor
        bool (*rangedAttack)() = nullptr;                // the own character attacks from range
    };
    static void SetDrawHooks(DrawHooks hooks);
    static DrawHooks GetDrawHooks();

    struct Choice {
        CV2Sprite* sprite = nullptr;
        CV2Sprite* mask = nullptr;
        int32_t x = 0, y = 0;  // where it is drawn
    };
    // The cursor for a pointer at (x, y): a current sprite, a direction arrow in walk mode (a walk
    // mode of 1 becomes 6 + the direction of the pointer from the view's centre), the arrow over the
    // interface, else the cursor of the relation colour under the pointer. False while the pointer
    // is outside the window. The cursor lock is never held while the UI is asked.
    bool Choose(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight, Choice& out);
    // Draws the chosen cursor on the back buffer (once per frame).
    void Draw(int32_t x, int32_t y);

private:
    CriticalSectionWrapper lock_;
    CV2Sprite* sprite_ = nullptr;
    CV2Sprite* mask_ = nullptr;
    CV2Sprite* savedSprite_ = nullptr;
    CV2Sprite* savedMask_ = nullptr;
    int32_t hotX_ = 0, hotY_ = 0;
    bool temporary_ = false;
};

// The walk-mode cursor: 0 off, 1 walk mode asked for (the next cursor draw picks a direction),
// 7..14 the direction cursors (6 + direction 1..8), 15 the fixed arrow of the character screens.
extern std::atomic<uint8_t> WalkModeCursor;

// The world actions' hover cell and target ids (0 for none).
extern std::atomic<int32_t> HoverCellX;
extern std::atomic<int32_t> HoverCellY;
// The object under the pointer, written by every world mouse pass.
extern std::atomic<int32_t> HoveredObjectId;
// The selected target, kept across passes (set by a double click, cleared by clicks; a spell or an
// item used on a unit selects that unit).
extern std::atomic<int32_t> CurrentTargetId;
// The locked target: set by a double click on a unit within reach while GRAPHIC/LOCK_TARGET is on,
// cleared as the selected target is by clicks, and when the unit can no longer be targeted or the
// option goes off. While another unit is selected the draw passes show it in its own colour.
extern std::atomic<int32_t> LockedTargetId;
// The object of the last world action (attack, talk).
extern std::atomic<int32_t> ActionTargetId;
