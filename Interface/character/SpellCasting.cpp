#include "Interface/character/SpellCasting.h"

#include <atomic>

#include "Interface/windowkit/Notices.h"
#include "Network/Comm.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {
constexpr int32_t kSpellCastingSingleClick = 2;
constexpr int kLeftButton = 0;

SpellCastWorld& ProgramWorld() {
    static SpellCastWorld world;
    return world;
}
std::atomic<SpellCastWorld*> g_world{nullptr};
}  // namespace

uint32_t SpellCastWorld::OwnId() { return VRKPlayer::Get(VRKPlayer::Instance().m_id); }
int16_t SpellCastWorld::OwnX() { return VRKPlayer::Get(VRKPlayer::Instance().m_x); }
int16_t SpellCastWorld::OwnY() { return VRKPlayer::Get(VRKPlayer::Instance().m_y); }
void SpellCastWorld::PointerPosition(int32_t& x, int32_t& y) { Mouse::GetPosition(x, y); }
void SpellCastWorld::ScreenToTile(int32_t x, int32_t y, int32_t& tileX, int32_t& tileY) {
    VRKPlayer::Instance().ScreenToTile(x, y, tileX, tileY);
}

bool SpellCastWorld::AtTargetFrame(int32_t, int32_t) { return false; }
bool SpellCastWorld::PartyMemberAt(int32_t, int32_t, uint32_t&) { return false; }
bool SpellCastWorld::AtLifeDragBar(int32_t, int32_t) { return false; }

uint32_t SpellCastWorld::HoverId() { return uint32_t(HoveredObjectId.load()); }
uint32_t SpellCastWorld::LockedTarget() { return uint32_t(LockedTargetId.load()); }
uint32_t SpellCastWorld::CurrentTarget() { return uint32_t(CurrentTargetId.load()); }
void SpellCastWorld::SetCurrentTarget(uint32_t id) { CurrentTargetId.store(int32_t(id)); }

void SpellCastWorld::LockObjects() { VisualObjectList::Instance().Lock(); }
void SpellCastWorld::UnlockObjects() { VisualObjectList::Instance().Unlock(); }
bool SpellCastWorld::UnitPos(uint32_t id, int16_t& dx, int16_t& dy) {
    return VisualObjectList::Instance().GetUnitPos(dx, dy, id);
}
bool SpellCastWorld::ObjectPos(uint32_t id, int16_t& dx, int16_t& dy) {
    return VisualObjectList::Instance().GetObjectPos(dx, dy, id);
}
void SpellCastWorld::SetRelationMode(int32_t mode) { VisualObjectList::Instance().SetRelationMode(mode); }

bool SpellCastWorld::ArmLeftClick(void* object, MouseButtonCallback fn) {
    return Mouse::SetButtonCallback(kSpellCastingSingleClick, object, fn, kLeftButton);
}
void SpellCastWorld::SetCursor(CV2Sprite* sprite) { MouseCursor::Instance().SetCursor(sprite, 0, 0, false, nullptr); }
CV2Sprite* SpellCastWorld::CurrentCursor() { return MouseCursor::Instance().GetSprite(); }

void SpellCastWorld::Send(const VRKPacket& packet) { Comm::Get().SendPacket(packet); }
void SpellCastWorld::Notice(const std::string& text, bool onScreen) {
    Notices::Post(text, onScreen ? Notices::Style::kOnScreenWithBreaks : Notices::Style::kLogOnly);
}

void SetSpellCastWorld(SpellCastWorld* world) { g_world.store(world); }
SpellCastWorld& GetSpellCastWorld() {
    SpellCastWorld* w = g_world.load();
    return w ? *w : ProgramWorld();
}
