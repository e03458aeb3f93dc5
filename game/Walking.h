// Walking and target following of the player's character.
//
// The character moves one map cell per request. Directions here are the wire directions, 1 to 8
// clockwise from north (1 north = y - 1, 3 east = x + 1, 5 south = y + 1, 7 west = x - 1, even
// numbers the diagonals); 0 means no step. Facings of world objects use the numeric-keypad
// layout with screen up = 8.
//
// The walk target, the keyboard auto-walk mode and the follow state are shared by the game thread,
// the mouse-action thread, the render thread and the dispatcher. Every field is atomic and is
// written as a whole value; no lock is taken by the walk-target operations.
//
// What the walking code needs of the world, the objects, the windows and the chat log goes
// through WalkWorld, which those areas implement and register with SetWalkWorld. Without a
// registration a do-nothing world is used (player at 0,0, no objects).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/Clock.h"
#include "core/ScreenDirection.h"

class Comm;

namespace walk {

// Wire directions.
constexpr int16_t kNone = 0, kNorth = 1, kNorthEast = 2, kEast = 3, kSouthEast = 4, kSouth = 5, kSouthWest = 6,
                  kWest = 7, kNorthWest = 8;

// The (dx, dy) of a wire direction; (0, 0) for 0 and anything outside 1..8.
struct Step {
    int32_t dx = 0;
    int32_t dy = 0;
};
Step StepOf(int direction);

// DirectInput key codes read by the keyboard auto-walk.
constexpr uint8_t kKeyInsert = 0xD2, kKeyUp = 0xC8, kKeyDown = 0xD0, kKeyLeft = 0xCB, kKeyRight = 0xCD;
constexpr uint8_t kKeyW = 0x11, kKeyA = 0x1E, kKeyS = 0x1F, kKeyD = 0x20;
constexpr uint8_t kKeyLeftShift = 0x2A, kKeyRightShift = 0x36, kKeyLeftCtrl = 0x1D, kKeyRightCtrl = 0x9D;
constexpr uint8_t kPad1 = 0x4F, kPad2 = 0x50, kPad3 = 0x51, kPad4 = 0x4B, kPad5 = 0x4C, kPad6 = 0x4D, kPad7 = 0x47,
                  kPad8 = 0x48, kPad9 = 0x49;

// Localized texts shown when the auto-walk mode turns on and off.
constexpr int kTextAutoWalkOn = 842;
constexpr int kTextAutoWalkOff = 843;

// Requests built by the follow step.
constexpr uint16_t kRequestAttack = 24;
constexpr uint16_t kRequestUse = 23;
constexpr uint16_t kRequestAct = 11;
constexpr uint16_t kRequestPositionReport = 9;
constexpr uint16_t kRequestPosition = 16;

// A follow pass runs at most once per this many milliseconds plus one.
constexpr int64_t kFollowPacingMs = 500;
// The last follow pass time at start: far in the future, so following waits for the first
// completed move.
constexpr int64_t kFollowNeverPassed = 0x00FFFFFFFFFFFFFFLL;
// Releasing two keys of a diagonal within this time keeps the diagonal.
constexpr uint64_t kReleaseHoldMs = 200;

}  // namespace walk

// The cell being walked to and the cell the next step is measured from.
struct WalkState {
    std::atomic<int32_t> originX{0}, originY{0};
    std::atomic<int32_t> targetX{0}, targetY{0};
    std::atomic<int32_t> lastDirection{0};  // last steering direction, 0..8
    std::atomic<uint8_t> stopped{1};
    std::atomic<int32_t> pointerX{0}, pointerY{0};  // last pointer position read
};

// The keyboard auto-walk mode. Only the game thread touches it, except forceOff (any thread) and
// mode (read by the life window).
struct KeyboardWalkState {
    std::atomic<uint8_t> mode{0};
    std::atomic<uint8_t> forceOff{0};
    std::atomic<uint8_t> previousInsert{0};
    // 0 none, 1 up, 2 right, 3 down, 4 left, 5 down-left, 6 down-right, 7 up-left, 8 up-right
    // (screen arrows, not wire directions).
    std::atomic<int32_t> direction{0};
    // Up, Down, Left, Right, W, S, A, D as seen on the previous call.
    std::array<std::atomic<uint8_t>, 8> previousKeys{};
    std::atomic<uint64_t> lastReleaseMs{0};
    std::atomic<int32_t> savedDirection{0};
};

// Target following: set by the world mouse actions and the dispatcher, run by the render thread.
struct TargetFollowState {
    std::atomic<uint32_t> targetId{0};
    std::atomic<uint8_t> follow{0};
    std::atomic<uint8_t> attackOnReach{0};
    std::atomic<uint8_t> chase{0};
    std::atomic<uint8_t> useOnReach{0};
    std::atomic<int32_t> useX{0}, useY{0};
    std::atomic<uint8_t> actOnReach{0};
    std::atomic<int32_t> actX{0}, actY{0};
    std::atomic<int32_t> lastTargetX{0}, lastTargetY{0};
    std::atomic<int64_t> lastPassMs{walk::kFollowNeverPassed};
    std::atomic<uint8_t> moveCompletionRequest{0};
    std::atomic<uint8_t> positionReportRequest{0};
    std::atomic<uint8_t> stepAllowed{1};
    std::atomic<uint32_t> lastStepTime{0};
    std::atomic<uint8_t> ownFacing{1};  // keypad code
    // Frames left until a completed move has been drawn; the render thread counts it down.
    std::atomic<int32_t> moveCountdown{0};
};

// What walking needs of the rest of the program.
class WalkWorld {
public:
    virtual ~WalkWorld() = default;
    // The player's cell.
    virtual int32_t PlayerX() const { return 0; }
    virtual int32_t PlayerY() const { return 0; }
    // The pointer in screen pixels and the direction-cursor index (0 none, 15 no direction).
    virtual void PointerPosition(int32_t& x, int32_t& y) const { x = y = 0; }
    virtual int CursorIndex() const { return 0; }
    // The view size cut down to whole 32 x 16 cells.
    virtual int32_t ViewWidth() const { return 1024; }
    virtual int32_t ViewHeight() const { return 768; }
    // Options and input conditions.
    virtual bool ClickToMove() const { return true; }
    virtual bool WasdAllowed() const { return false; }  // CAN_USE_WASD and WASD_MODE_ENABLED
    virtual bool ChatTyping() const { return false; }
    virtual bool NumLockOn() const { return false; }
    // A system line for the chat log (empty sender, white, on-screen copy).
    virtual void SystemLine(int /*textId*/) {}
    // Frames a completed step takes to draw.
    virtual int TicksPerTile() const { return 8; }
    // The World and Objects locks. Walking takes World before Objects, never the other way.
    virtual void LockWorld() {}
    virtual void UnlockWorld() {}
    virtual void LockObjects() {}
    virtual void UnlockObjects() {}
    // A completed move, called with World and Objects held: the own object takes the facing,
    // the objects shift by the pending scroll, the scroll finishes and its offsets become 0.
    virtual void CompleteMove(uint8_t /*ownFacing*/) {}
    // After a completed move, with no lock held.
    virtual void RequestFullRedraw() {}
    // True when the object is a member of the player's party.
    virtual bool IsPartyMember(uint32_t /*id*/) const { return false; }
    // The object of the target frame (0 none).
    virtual uint32_t SelectedTarget() const { return 0; }
    // Called with the Objects lock held: the object's offset from the player and whether it is
    // dying; false when it is not in view.
    virtual bool ObjectPosAndDying(uint32_t /*id*/, int16_t& dx, int16_t& dy, bool& dying) const {
        dx = dy = 0;
        dying = false;
        return false;
    }
};

// The registered world (a do-nothing one when none is registered). Not owned.
void SetWalkWorld(WalkWorld* world);
WalkWorld& GetWalkWorld();

// The connection the follow step sends through (Comm::Get() by default).
void SetWalkComm(Comm* comm);
// The clocks: `clock` for the auto-walk release timing and the step time, `wallMs` for the follow
// pacing (milliseconds of wall time). Both default to the system clocks.
void SetWalkClock(IClock* clock);
void SetWalkWallClock(int64_t (*wallMs)());

WalkState& GetWalkState();
KeyboardWalkState& GetKeyboardWalkState();
TargetFollowState& GetTargetFollowState();
// Everything back to its start values (tests, new session).
void ResetWalking();

// Walk-target operations.
void StartWalkTo(int32_t x, int32_t y, bool force);
bool HasReachedWalkTarget(int32_t range);
void ResetWalkOrigin();
void StopWalking();
void StepWalkOrigin();
int16_t DirectionToWalkTarget();
int16_t NextWalkDirection();

// The keyboard auto-walk, once per game-loop pass with the 256-byte key state; may press arrows.
void UpdateKeyboardWalk(uint8_t* keys);

// The follow step, run by the render thread before each frame with the frame lock held.
void UpdateTargetFollow();
