#include "game/Placement.h"

#include <algorithm>
#include <atomic>

#include "game/PlayerRecord.h"
#include "game/Walking.h"

namespace {
PlacementWorld g_nullPlacement;
std::atomic<PlacementWorld*> g_placement{nullptr};

// Scoped World and Objects sections.
struct WorldSection {
    explicit WorldSection(PlacementWorld& w) : w_(w) { w_.LockWorld(); }
    ~WorldSection() { w_.UnlockWorld(); }
    PlacementWorld& w_;
};
struct ObjectsSection {
    explicit ObjectsSection(PlacementWorld& w) : w_(w) { w_.LockObjects(); }
    ~ObjectsSection() { w_.UnlockObjects(); }
    PlacementWorld& w_;
};

void ForceAutoWalkOffForPlacement() {
    KeyboardWalkState& k = GetKeyboardWalkState();
    if (k.mode.load()) k.forceOff = 1;
}

// Steps shared by both placements; the World lock is held by the caller.
void Place(PlacementWorld& w, uint16_t world, int32_t x, int32_t y) {
    StopWalking();
    w.SetPlayerPosition(world, x, y);
    {
        ObjectsSection objects(w);
        w.RemoveAllObjects();
    }
    GetTargetFollowState().moveCountdown = 0;
    w.ResetScroll();
    // The edge cell 3072 is one past the last tile of the map tables.
    const int32_t cx = std::min(x, kPlacementMaxCell - 1), cy = std::min(y, kPlacementMaxCell - 1);
    w.LoadZone(world, cx, cy);
    {
        ObjectsSection objects(w);
        w.SpawnAndJump(world, cx, cy);
    }
    w.FinishPlacement();
    w.UpdateAreaMusic();
}
}  // namespace

void SetPlacementWorld(PlacementWorld* world) { g_placement.store(world); }
PlacementWorld& GetPlacementWorld() {
    PlacementWorld* w = g_placement.load();
    return w ? *w : g_nullPlacement;
}

bool IsValidPlacement(int32_t world, int32_t x, int32_t y, int loadedWorlds) {
    return x >= 0 && x <= kPlacementMaxCell && y >= 0 && y <= kPlacementMaxCell && world >= 0 && world < loadedWorlds;
}

bool SetPlayerWorldPosition(uint16_t world, uint16_t x, uint16_t y) {
    ForceAutoWalkOffForPlacement();
    PlacementWorld& w = GetPlacementWorld();
    if (!w.InGame()) return false;
    {
        WorldSection section(w);
        if (IsValidPlacement(world, x, y, w.LoadedWorlds())) {
            Place(w, world, x, y);
            return true;
        }
    }
    w.ReportBadPlacement();
    return false;
}

bool TeleportPlayer(int16_t x, int16_t y, int16_t world) {
    ForceAutoWalkOffForPlacement();
    PlacementWorld& w = GetPlacementWorld();
    if (!w.InGame()) return false;
    {
        WorldSection section(w);
        if (IsValidPlacement(world, x, y, w.LoadedWorlds())) {
            Place(w, static_cast<uint16_t>(world), x, y);
            return true;
        }
    }
    w.ReportBadPlacement();
    return false;
}

OwnMove MoveOwnCharacter(int32_t x, int32_t y) {
    PlacementWorld& w = GetPlacementWorld();
    if (!w.InGame() || x < 0 || y < 0 || x >= kPlacementMaxCell || y >= kPlacementMaxCell) return OwnMove::kNone;
    PlayerRecord& player = GetPlayer();
    const int32_t dx = x - player.x.load(), dy = y - player.y.load();
    if (dx == 0 && dy == 0) return OwnMove::kNone;
    TargetFollowState& follow = GetTargetFollowState();
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
        {
            WorldSection world(w);
            ObjectsSection objects(w);
            player.x = static_cast<int16_t>(x);
            player.y = static_cast<int16_t>(y);
            w.JumpOwn(x, y);
        }
        w.UpdateAreaMusic();
        return OwnMove::kJump;
    }
    // The own tile moves first: the step sets the walk-to-target origin to it.
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    uint8_t facing = 0;
    {
        WorldSection world(w);
        ObjectsSection objects(w);
        facing = w.StepOwn(x, y);
    }
    w.UpdateAreaMusic();
    follow.ownFacing = facing;
    follow.moveCompletionRequest = 1;
    return OwnMove::kStep;
}

bool TakeOwnPosition(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= kPlacementMaxCell || y >= kPlacementMaxCell) return false;
    if (GetPlacementWorld().InGame()) return MoveOwnCharacter(x, y) != OwnMove::kNone;
    PlayerRecord& player = GetPlayer();
    if (player.x.load() == x && player.y.load() == y) return false;
    player.x = static_cast<int16_t>(x);
    player.y = static_cast<int16_t>(y);
    return true;
}
