#include "app/wiring/WorldAdapterBase.h"

#include "SoundEngine/GameMusic.h"
#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/WindowEvents.h"
#include "game/Placement.h"
#include "game/PlayerRecord.h"
#include "game/RenderFrame.h"
#include "platform/WindowMessages.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

namespace worldadapter {
constexpr int kTextBadPlacement = 98;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kCloseDelayMs = 2500;
}  // namespace worldadapter

// The placements of the game flow: the player's place, the zone, the jump and the view.
class PlacementWorldAdapter final : public PlacementWorld, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    void LockWorld() override { tiles_.Lock(); }
    void UnlockWorld() override { tiles_.Unlock(); }
    void LockObjects() override { objects_.Lock(); }
    void UnlockObjects() override { objects_.Unlock(); }

    int LoadedWorlds() const override { return tiles_.LoadedWorlds(); }
    bool InGame() const override { return GetClientState().inGame.load() != 0; }
    void SetPlayerPosition(uint16_t world, int32_t x, int32_t y) override {
        PlayerRecord& p = GetPlayer();
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(y);
        p.world = world;
        VRKPlayer& player = VRKPlayer::Instance();
        VRKPlayer::Set(player.m_x, x);
        VRKPlayer::Set(player.m_y, y);
        VRKPlayer::Set(player.m_world, world);
    }
    void RemoveAllObjects() override { objects_.RemoveAll(); }
    void ResetScroll() override {
        tiles_.ResetScrollState();
        GetRenderState().fullRedraw = 1;
    }
    void LoadZone(uint16_t world, int32_t x, int32_t y) override {
        Global& g = Global::GetInstance();
        g.LoadZoneMap(world);
        g.SetZonePosition(x, y);
    }
    void SpawnAndJump(uint16_t world, int32_t x, int32_t y) override {
        // The zone was loaded by the placement.
        tiles_.JumpTo(x, y, world, false);
        ApplyView();
        objects_.SetCentre(x, y);
        objects_.SpawnLocalObjectsInView();
        objects_.SpawnMapAnimationsInView();
        objects_.ShiftObjects(0, 0);
        objects_.UpdateOwnSkin(true);
    }
    void FinishPlacement() override {
        tiles_.ResetScrollState();
        tiles_.FinishScroll();
    }
    void UpdateAreaMusic() override {
        const std::shared_ptr<const WorldEntryOptions> o = Options();
        if (o->areaMusic)
            o->areaMusic();
        else
            GameMusic::Instance().Update();
    }
    void ReportBadPlacement() override {
        const std::shared_ptr<const WorldEntryOptions> options = Options();
        const WorldEntryOptions& o = *options;
        const std::string text =
            o.text ? o.text(worldadapter::kTextBadPlacement) : LocalizedTextTable::Get(worldadapter::kTextBadPlacement);
        ChatLine(o, text, worldadapter::kRed);
        (o.clock ? *o.clock : SystemClock()).SleepMs(worldadapter::kCloseDelayMs);
        if (o.closeWithoutLogout)
            o.closeWithoutLogout();
        else
            qyx::platform::PostWindowMessage(kMsgClose, kCloseConnectionLost);
    }

    void JumpOwn(int32_t x, int32_t y) override {
        VRKPlayer& player = VRKPlayer::Instance();
        const uint16_t world = uint16_t(VRKPlayer::Get(player.m_world));
        VRKPlayer::Set(player.m_x, x);
        VRKPlayer::Set(player.m_y, y);
        tiles_.JumpTo(x, y, world, true);
        objects_.SetCentre(x, y);
        objects_.SpawnLocalObjectsInView();
        objects_.SpawnMapAnimationsInView();
        objects_.ShiftObjects(0, 0);
        tiles_.FinishScroll();
    }
    uint8_t StepOwn(int32_t x, int32_t y) override {
        // A step the walk step has not committed yet is committed now: the next one starts from
        // the tile the server confirmed, and the view never falls behind the player.
        if (tiles_.Scrolling()) {
            objects_.GetOwnObject()->m_direction = objects_.OwnStepDirection();
            objects_.ShiftObjects(tiles_.ScrollDx(), tiles_.ScrollDy());
            tiles_.FinishScroll();
            tiles_.m_stepX = tiles_.m_stepY = 0;
        }
        const uint8_t facing = tiles_.MovePlayer(x, y);
        objects_.SetOwnStepDirection(facing);
        return facing;
    }
};

}  // namespace

PlacementWorld* MakePlacementWorldAdapter(Tileset& tiles, VisualObjectList& objects,
                                          const WorldEntryOptionsHolder& options) {
    return new PlacementWorldAdapter(tiles, objects, options);
}

}  // namespace startup
