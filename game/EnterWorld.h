// Entering the world and moving between places.
//
// EntergamePart2 is the one-shot thread that places the character after the server accepted the
// enter-game request: it takes the Player, World and Objects locks in that order (World before
// Objects, as on every path), rebuilds the own skin and jumps the map view to the player's
// cell. It runs only while the render thread does not exist yet or is parked; when that does not
// hold within a bounded wait, or when anything in it throws, the entry fails: the locks taken so
// far are released in reverse order, the failure flag stops the loading-screen wait, and the
// program exits with an error. Nothing waits for ever.
//
// The enter-world step (message 46) and the teleport (message 57) complete the flow handlers of
// GameFlow: lights, the periodic request 75, the two steps of a world reload with their requests
// 39, 62, 154 and 60, the conversation report 36 and the placements.
//
// The map view and the world objects are reached through EntryWorld (placing) and PlacementWorld
// (Placement.h), which the world area implements and start-up registers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "core/Locks.h"

class VRKPacket;

namespace enterworld {
constexpr uint16_t kRequestTalkTarget = 36;
constexpr uint16_t kRequestOptions = 62;
constexpr uint16_t kRequestPeriodic = 75;
constexpr uint32_t kPeriodicRequestMs = 10000;
constexpr uint32_t kSmoothTilesStepMs = 50;
// How long the entry waits for the smooth tiles and for the render thread to park.
constexpr uint32_t kSmoothTilesLimitMs = 120000;
constexpr uint32_t kRenderParkLimitMs = 10000;
}  // namespace enterworld

// What the entry needs of the map view and the world objects.
class EntryWorld {
public:
    virtual ~EntryWorld() = default;
    // The Player lock (the player record as one unit while the character is placed), taken first.
    virtual void LockPlayer() {}
    virtual void UnlockPlayer() {}
    virtual void LockObjects() {}
    virtual void UnlockObjects() {}
    virtual void LockWorld() {}
    virtual void UnlockWorld() {}
    // Objects lock held: the own character's skin is rebuilt.
    virtual void UpdateOwnSkin() {}
    // World lock held: the map view jumps to the cell (world entry, zone loaded).
    virtual void JumpTo(int32_t /*x*/, int32_t /*y*/, uint16_t /*world*/) {}
    // The own object's facing (keypad code) and placed state (1).
    virtual void SetOwnPlaced(uint8_t /*facing*/) {}
    // Message 46: the light maps are reloaded; then, Objects lock held, the light level.
    virtual void LoadLights() {}
    virtual void UpdateLightLevel() {}
};
void SetEntryWorld(EntryWorld* world);
EntryWorld& GetEntryWorld();

struct EnterWorldHooks {
    // True while the render thread is parked or does not exist (default: the render-parked flag).
    std::function<bool()> renderParkedOrAbsent;
    // The entry failed: records the error and asks for the exit (default: ExitState, code 1).
    std::function<void(const std::string& reason)> entryFailed;
    // Clears the selected target of the target frame.
    std::function<void()> clearSelectedTarget;
};
void SetEnterWorldHooks(EnterWorldHooks hooks);
EnterWorldHooks GetEnterWorldHooks();
// The clock of the waits and of the periodic request (tests drive it by hand).
void SetEnterWorldClock(IClock* clock);

// The thread body: places the character (see the file comment). Returns 0.
int EntergamePart2(void* unused = nullptr);
// True on the thread running EntergamePart2 (lock-order checks).
bool InEntergamePart2();
// Starts EntergamePart2 on its own thread; false while the previous one still runs (the caller
// retries). A finished previous thread is joined first.
bool StartEntergamePart2Thread();
// Joins the thread if it was started (shutdown, tests).
void JoinEntergamePart2Thread();

// Message 46 after the flow handler set the in-game flag: lights, the periodic request and the
// steps of a world reload.
void EnterWorldStep();
// Message 57 with its decoded fields.
void TeleportStep(int16_t x, int16_t y, int16_t world);
// The placement of message 46 with the flags around it: position update before, enter
// acknowledgement after. False when nothing was placed.
bool PlacePlayer(uint16_t world, uint16_t x, uint16_t y);

// Back to the start state (tests): periodic time, conversation partner, hooks, clock.
void ResetEnterWorld();
