// The world objects in view around the player and the player's own object.
//
// Every operation except Lock, Unlock, the counters and Instance expects the Objects lock to be
// held by the caller (it is re-entrant). The World lock (Tileset), when both are needed, is taken
// first; the only exception is the entry of the character into the world, which runs while
// nothing draws.
//
// Objects keep their world cells; offsets are measured from the view centre, which follows the
// player's cell (SetCentre at placements, ShiftObjects at each completed step).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Locks.h"
#include "world/IdGrid.h"
#include "world/VRKObject.h"

// The fields of a new world object.
struct ObjectSpawn {
    uint32_t id = 0;
    uint16_t type = 0;
    int32_t x = 0, y = 0;
    uint8_t facing = 1;
    uint8_t healthPercent = 100;
    uint32_t attackerId = 0;
    uint32_t targetId = 0;
};

// One rectangle of the objects' draw pass (pixels, RGB565 colour).
struct ObjectMark {
    int32_t x, y, w, h;
    uint16_t colour;
};

class VisualObjectList {
public:
    static constexpr int32_t kFirstLocalId = -10000;
    // Objects farther than this many cells beyond the half view are dropped.
    static constexpr int32_t kViewMargin = 4;
    // More objects than this are not added: a flood of server messages cannot grow the list
    // without bound.
    static constexpr size_t kMaxObjects = 8192;

    static VisualObjectList& Instance();
    VisualObjectList();

    // The Objects lock (re-entrant).
    void Lock();
    void Unlock();
    CriticalSectionWrapper& LockObject() { return lock_; }

    // Clears the objects, skins, counters and the local object list and gives the own object
    // its start state.
    void Reset();
    void RemoveAll();
    // One tick: moves, speech and value countdowns, queued attacks; objects that left the view
    // range (a missile flying off) are dropped.
    void UpdateObjects(bool fullRateTick);

    VRKObject& GetOwnObject() { return own_; }
    void SetOwnId(uint32_t id) { own_.id = id; }

    // The view: centre cell (the player's) and half size in cells.
    void SetCentre(int32_t x, int32_t y);
    void SetViewRange(int32_t halfCellsX, int32_t halfCellsY);
    int32_t CentreX() const { return centreX_; }
    int32_t CentreY() const { return centreY_; }

    // Adds an object (an existing id is replaced); false when the list is full.
    bool AddObject(const ObjectSpawn& spawn);
    // Queues the object's move to a cell; false when it is not in the list.
    bool MoveObject(uint32_t id, int32_t x, int32_t y);
    VRKObject* Find(uint32_t id);

    // Offset of an object from the player; false when it is not in view.
    bool GetObjectPos(int16_t& dx, int16_t& dy, uint32_t id);
    bool GetObjectPosAndDying(int16_t& dx, int16_t& dy, bool& dying, uint32_t id);
    void SetHealthPercent(uint32_t id, uint8_t percent);
    // Keypad facing from one object to another (the own character counts); with apply, stored.
    uint8_t GetDirection(uint32_t from, uint32_t to, bool apply);
    void PlayAttackSounds(uint32_t target, uint8_t healthPercent);
    void QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing);
    uint32_t FindIdOfType(uint16_t type);
    bool IsMonster(uint32_t id);
    // Puts a line over an object; no replacement text in this build.
    bool ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing, std::string& replacement,
                    uint8_t monsterSpeech);
    void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c, bool apply);
    void SetObjectValue(uint32_t id, uint16_t value, int32_t tickRate);

    // The own skin from its type; counts rebuilds.
    void UpdateOwnSkin(bool rebuild);
    void SetPendingOwnType(uint16_t type);
    void ApplyPendingOwnType();
    // Local objects and map animations of the current world within view (none are loaded here).
    void SpawnLocalObjectsInView();
    void SpawnMapAnimationsInView();
    void ShiftObjects(int32_t dx, int32_t dy);
    void LoadLights();
    void UpdateLightLevel(int range, int percent);
    // The pick grid of object ids over the view cells (one cell per view cell plus one).
    void RefreshPickGrids();
    IdGrid& PickIdGrid() { return pickIds_; }

    // The draw pass: one mark per object in view, view centre at (centreX, centreY) pixels, in
    // drawing order (back rows first). Each pass sorts the objects for drawing: it sets the
    // objects-sorted flag and rebuilds the occupied-cell grid.
    void CollectMarks(int32_t centreX, int32_t centreY, std::vector<ObjectMark>& out);

    // The occupied-cell grid of the last drawn frame: a view cell holds 1 under every unit
    // (types 10001-14999 and 20001-24999) other than a player character. Read at an offset from
    // the view centre; outside the grid, 0.
    bool CellOccupied(int32_t dx, int32_t dy) const;
    IdGrid& OccupiedGrid() { return occupied_; }
    static bool BlocksCell(uint16_t type);

    // The objects-sorted flag: cleared when an object is added, set by each sort for drawing. By
    // default the list's own; start-up points it at the game loop's flag.
    void SetSortedFlag(std::atomic<bool>* flag) { sortedFlag_ = flag ? flag : &ownSorted_; }
    bool ObjectsSorted() const { return sortedFlag_.load()->load(); }

    // Counters (read without the lock).
    int32_t Count() const { return count_.load(std::memory_order_relaxed); }
    int32_t TakeLocalObjectId() { return localId_.fetch_sub(1); }
    int32_t PeekLocalObjectId() const { return localId_.load(); }
    uint32_t SkinRebuilds() const { return skinRebuilds_.load(); }
    uint32_t AttackSoundsPlayed() const { return attackSounds_.load(); }
    uint8_t BaseLight() const { return baseLight_.load(); }
    uint8_t LightLevel() const { return lightLevel_.load(); }

private:
    bool InView(const VRKObject& o) const;

    CriticalSectionWrapper lock_;
    VRKObject own_;
    std::unordered_map<uint32_t, std::unique_ptr<VRKObject>> objects_;
    int32_t centreX_ = 0, centreY_ = 0;
    int32_t halfX_ = 16, halfY_ = 24;
    uint16_t pendingOwnType_ = 0;
    IdGrid pickIds_;
    IdGrid occupied_;
    std::vector<const VRKObject*> drawOrder_;  // reused by each draw pass
    std::atomic<bool> ownSorted_{true};
    std::atomic<std::atomic<bool>*> sortedFlag_{&ownSorted_};
    std::atomic<int32_t> count_{0};
    std::atomic<int32_t> localId_{kFirstLocalId};
    std::atomic<uint32_t> skinRebuilds_{0};
    std::atomic<uint32_t> attackSounds_{0};
    std::atomic<uint8_t> baseLight_{0};
    std::atomic<uint8_t> lightLevel_{0};
    uint32_t tick_ = 0;
};
