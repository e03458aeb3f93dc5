#include "app/wiring/WorldAdapterBase.h"

#include "game/EnterWorld.h"
#include "game/PlayerRecord.h"
#include "world/VRKPlayer.h"

namespace startup {
namespace {

// The entry thread: the own object, the jump into the world and the lights.
class EntryWorldAdapter final : public EntryWorld, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    void LockPlayer() override { VRKPlayer::Instance().Lock(); }
    void UnlockPlayer() override { VRKPlayer::Instance().Unlock(); }
    void LockWorld() override { tiles_.Lock(); }
    void UnlockWorld() override { tiles_.Unlock(); }
    void LockObjects() override { objects_.Lock(); }
    void UnlockObjects() override { objects_.Unlock(); }

    void UpdateOwnSkin() override {
        objects_.SetOwnId(GetPlayer().ownId.load());
        VRKPlayer::Set(VRKPlayer::Instance().m_id, GetPlayer().ownId.load());
        objects_.UpdateOwnSkin(true);
    }
    void JumpTo(int32_t x, int32_t y, uint16_t world) override {
        VRKPlayer& player = VRKPlayer::Instance();
        VRKPlayer::Set(player.m_x, x);
        VRKPlayer::Set(player.m_y, y);
        VRKPlayer::Set(player.m_world, world);
        tiles_.JumpTo(x, y, world, true);
        ApplyView();
        objects_.SetCentre(x, y);
        objects_.SpawnLocalObjectsInView();
        objects_.SpawnMapAnimationsInView();
        objects_.ShiftObjects(0, 0);
    }
    void SetOwnPlaced(uint8_t facing) override {
        objects_.GetOwnObject()->m_direction = facing;
        VRKPlayer::Set(VRKPlayer::Instance().m_placed, 1);
    }
    void LoadLights() override { objects_.LoadLights(); }
    void UpdateLightLevel() override { objects_.UpdateLightLevel(1, 100); }
};

}  // namespace

EntryWorld* MakeEntryWorldAdapter(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options) {
    return new EntryWorldAdapter(tiles, objects, options);
}

}  // namespace startup
