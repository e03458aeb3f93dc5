// Placing the player's character at a cell of a world: after a teleport and at each step of
// entering the world.
//
// A placement runs on the dispatcher's thread. It takes the World lock and, inside it, the
// Objects lock for short sections: World before Objects, the order of the render thread.
// The work on the map view and the world objects goes through PlacementWorld, which those areas
// implement and register.
#pragma once
#include <cstdint>

// Cells of a world run from 0 to this value; the edge value itself is accepted from the server
// and clamped to the last tile where the map and zone tables are indexed.
constexpr int32_t kPlacementMaxCell = 3072;

class PlacementWorld {
public:
    virtual ~PlacementWorld() = default;
    virtual void LockWorld() {}
    virtual void UnlockWorld() {}
    virtual void LockObjects() {}
    virtual void UnlockObjects() {}
    virtual int LoadedWorlds() const { return 0; }
    virtual bool InGame() const { return false; }
    // The player record's cell and world.
    virtual void SetPlayerPosition(uint16_t /*world*/, int32_t /*x*/, int32_t /*y*/) {}
    // Objects lock held.
    virtual void RemoveAllObjects() {}
    // Scroll-step count 0, move countdown 0, full redraw.
    virtual void ResetScroll() {}
    // The zone map of the world and the zone position (cells within the map).
    virtual void LoadZone(uint16_t /*world*/, int32_t /*x*/, int32_t /*y*/) {}
    // Objects lock held: local objects and map animations in view, the jump of the map view,
    // the zero shift and the own skin.
    virtual void SpawnAndJump(uint16_t /*world*/, int32_t /*x*/, int32_t /*y*/) {}
    // Scroll state reset, the scroll finished.
    virtual void FinishPlacement() {}
    // No lock held or the World lock only: the area music and ambience follow the own tile (cheap
    // when its codes did not change). Called after every change of the own position.
    virtual void UpdateAreaMusic() {}
    // Localized text 98 in red on the chat log, then the program closes 2.5 s later without
    // logout (the close marker of the program's own closes).
    virtual void ReportBadPlacement() {}
    // World and Objects held: the own character moved farther than one tile: the view is rebuilt
    // around (x, y) of the current world and the objects shift by the change.
    virtual void JumpOwn(int32_t /*x*/, int32_t /*y*/) {}
    // World and Objects held: one step of the own character to (x, y) is prepared; the result is
    // the keypad code of the step.
    virtual uint8_t StepOwn(int32_t /*x*/, int32_t /*y*/) { return 0; }
};

void SetPlacementWorld(PlacementWorld* world);
PlacementWorld& GetPlacementWorld();

// True when the cell and world may be placed: 0 <= x, y <= 3072 and 0 <= world < loadedWorlds.
bool IsValidPlacement(int32_t world, int32_t x, int32_t y, int loadedWorlds);

// The common placement. False when nothing was placed (not in game, or refused).
bool SetPlayerWorldPosition(uint16_t world, uint16_t x, uint16_t y);
// The placement of a teleport (signed values from the message). False when refused.
bool TeleportPlayer(int16_t x, int16_t y, int16_t world);
// How the own character moved to a position from the server.
enum class OwnMove {
    kNone,  // outside the map, not in game, or already there
    kStep,  // one tile: a step of the view that the walk step commits
    kJump,  // farther: the view was rebuilt at once
};
// The own position from the server (messages 1 and 9): a move of one tile becomes a step of the
// view that the walk step commits; a farther one rebuilds the view at once (after message 1 the
// caller asks for the view again). Positions outside the map are ignored.
OwnMove MoveOwnCharacter(int32_t x, int32_t y);
// The own position that a character message brings: in the world the character moves there as
// after message 9; before the world only the player record takes it (the placement reads it
// there). Positions outside the map are ignored. False when nothing changed.
bool TakeOwnPosition(int32_t x, int32_t y);
