#include "app/wiring/WorldAdapterBase.h"

#include "core/CharacterOptions.h"
#include "core/TickTimer.h"
#include "core/WindowEvents.h"
#include "game/PlayerRecord.h"
#include "game/RenderFrame.h"
#include "game/Walking.h"
#include "input/Mouse.h"
#include "platform/Input.h"
#include "world/ObjectServices.h"
#include "world/VRKObject.h"

namespace startup {
namespace {

namespace worldadapter {
constexpr uint32_t kWhite = 0xFFFFFF;
}  // namespace worldadapter

// The walk: steps, the walking keys' options, the pointer and the selected target.
class WalkWorldAdapter final : public WalkWorld, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    int32_t PlayerX() const override { return GetPlayer().x.load(); }
    int32_t PlayerY() const override { return GetPlayer().y.load(); }

    void LockWorld() override { tiles_.Lock(); }
    void UnlockWorld() override { tiles_.Unlock(); }
    void LockObjects() override { objects_.Lock(); }
    void UnlockObjects() override { objects_.Unlock(); }

    int TicksPerTile() const override { return TickTimer::Instance().GetTicksPerTile(); }
    bool ClickToMove() const override { return CharacterOptions::Instance().GetClickToMove(); }
    // The walking keys' options, the chat typing flag of the window thread's keys and NumLock as
    // the window's last key event found it.
    bool WasdAllowed() const override {
        const CharacterOptions& o = CharacterOptions::Instance();
        return o.GetCanUseWasd() && o.GetWasdModeEnabled();
    }
    bool ChatTyping() const override { return g_boChatTyping.load(); }
    bool NumLockOn() const override {
        qyx::platform::InputState input;
        qyx::platform::GetInputState(input);
        return input.numLock != 0;
    }
    // The auto-walk's lines: no sender, white, also over the game view.
    void SystemLine(int textId) override { ChatLine(*Options(), Text(textId), worldadapter::kWhite); }
    void CompleteMove(uint8_t ownFacing) override {
        const int32_t dx = tiles_.ScrollDx(), dy = tiles_.ScrollDy();
        objects_.GetOwnObject()->m_direction = ownFacing;
        objects_.ShiftObjects(dx, dy);
        tiles_.FinishScroll();
        tiles_.m_stepX = tiles_.m_stepY = 0;
    }
    void RequestFullRedraw() override { GetRenderState().fullRedraw = 1; }
    bool ObjectPosAndDying(uint32_t id, int16_t& dx, int16_t& dy, bool& dying) const override {
        return objects_.GetObjectPosAndDying(dx, dy, dying, id);
    }
    // The pointer and the walk-mode cursor of the world mouse actions, and their target.
    void PointerPosition(int32_t& x, int32_t& y) const override { Mouse::GetPosition(x, y); }
    int CursorIndex() const override { return WalkModeCursor.load(); }
    int32_t ViewWidth() const override { return Global::GetInstance().GetViewWidth(); }
    int32_t ViewHeight() const override { return Global::GetInstance().GetViewHeight(); }
    // The party members as the world's objects see them (the social family fills the answer).
    bool IsPartyMember(uint32_t id) const override { return ProgramObjectServices().IsPartyMember(id); }
    uint32_t SelectedTarget() const override {
        const int32_t action = ActionTargetId.load();
        return static_cast<uint32_t>(action != 0 ? action : CurrentTargetId.load());
    }
};

}  // namespace

WalkWorld* MakeWalkWorldAdapter(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options) {
    return new WalkWorldAdapter(tiles, objects, options);
}

}  // namespace startup
