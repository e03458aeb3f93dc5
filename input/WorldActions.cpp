#include "input/WorldActions.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "Network/Comm.h"
#include "Network/VRKPacket.h"
#include "core/Clock.h"
#include "core/ConversationPartner.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/CharacterOptions.h"
#include "core/ProcessState.h"
#include "input/Mouse.h"
#include "input/UIMouseEvent.h"
#include "world/VRKObject.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

WorldActionEnv g_baseEnv;
std::atomic<WorldActionEnv*> g_env{nullptr};
WorldActionState g_state;

struct OwnWalkFields {
    std::atomic<uint8_t> walking{0}, attackFollow{0}, pendingAttack{0}, pendingPickUp{0}, pendingUse{0}, stepAllowed{1};
    std::atomic<uint32_t> targetId{0}, lastStepTime{0};
    std::atomic<int32_t> attackX{0}, attackY{0}, pickUpX{0}, pickUpY{0}, useX{0}, useY{0};
};

bool LeftClick(int32_t s) { return s == kButtonClicked || s == kButtonDoubleClick || s == kButtonHoldReleased; }
bool RightClick(int32_t s) { return LeftClick(s); }

uint32_t HoverObject() {
    WorldActionEnv& env = GetWorldActionEnv();
    env.LockObjects();
    const uint32_t id = env.IdAt(HoverCellX.load(), HoverCellY.load());
    env.UnlockObjects();
    return id;
}

// The view position of `id` with its labels reset, under the Objects lock; (0, 0) when it is gone.
void PositionAndResetLabels(uint32_t id, int16_t& dx, int16_t& dy) {
    WorldActionEnv& env = GetWorldActionEnv();
    dx = dy = 0;
    env.LockObjects();
    if (!env.ObjectPos(id, dx, dy)) dx = dy = 0;
    env.ResetObjectLabels(id);
    env.UnlockObjects();
}

void SendCellRequest(uint16_t request, int32_t x, int32_t y, uint32_t id) {
    GetWorldActionEnv().Send(VRKPacket::CellRequest(request, x, y, id));
}

void SendBare(uint16_t request) { GetWorldActionEnv().Send(VRKPacket::Bare(request)); }

// The conversation record's place: the tile the player faces in this world; its line count 0.
void SetActionPosition(uint32_t partner, int32_t x, int32_t y) {
    ConversationPartner::Set({partner, x, y, GetWorldActionEnv().OwnWorld(), 0});
}

VRKPacket SpeechRequest(uint16_t request, int32_t x, int32_t y, uint32_t npc, uint8_t facing, const std::string& text) {
    WorldActionEnv& env = GetWorldActionEnv();
    const size_t length = text.size() > worldaction::kMaxSayBytes ? worldaction::kMaxSayBytes : text.size();
    VRKPacket p;
    p.Put16(request)
        .Put16(static_cast<uint32_t>(x))
        .Put16(static_cast<uint32_t>(y))
        .Put32(npc)
        .Put8(facing)
        .Put32(env.SpeechColour())
        .Put32(env.LoginValue())
        .Put16(static_cast<uint32_t>(length));
    if (length) p.PutBytes(text.data(), length);
    return p;
}

bool Shift() { return GetWorldActionEnv().ShiftHeld(); }

}  // namespace

uint8_t worldaction::FacingCode(int32_t dx, int32_t dy) {
    const int64_t a = 3 * (int64_t(dx) + 1), b = 2 * (int64_t(dy) + 1);
    if (b > 0) {
        if (a > 0) return a > 2 * b ? 6 : b > 2 * a ? 2 : 3;
        const int64_t a2 = -a;
        return a2 > 2 * b ? 4 : b > 2 * a2 ? 2 : 1;
    }
    const int64_t b2 = -b;
    if (a > 0) return a > 2 * b2 ? 6 : b2 > 2 * a ? 8 : 9;
    const int64_t a2 = -a;
    return a2 > 2 * b2 ? 4 : b2 > 2 * a2 ? 8 : 7;
}

WalkTargetLink OwnWalkTargetFields() {
    static OwnWalkFields f;
    WalkTargetLink l;
    l.walking = &f.walking;
    l.attackFollow = &f.attackFollow;
    l.pendingAttack = &f.pendingAttack;
    l.pendingPickUp = &f.pendingPickUp;
    l.pendingUse = &f.pendingUse;
    l.stepAllowed = &f.stepAllowed;
    l.targetId = &f.targetId;
    l.lastStepTime = &f.lastStepTime;
    l.attackX = &f.attackX;
    l.attackY = &f.attackY;
    l.pickUpX = &f.pickUpX;
    l.pickUpY = &f.pickUpY;
    l.useX = &f.useX;
    l.useY = &f.useY;
    return l;
}

// ---- the base environment: the world-object list, the player and the connection ----

void WorldActionEnv::LockObjects() { VisualObjectList::Instance().Lock(); }
void WorldActionEnv::UnlockObjects() { VisualObjectList::Instance().Unlock(); }
uint32_t WorldActionEnv::IdAt(int32_t x, int32_t y) { return g_pickIdGrid.At(x, y); }
uint32_t WorldActionEnv::KindAt(int32_t x, int32_t y) { return g_pickClassGrid.At(x, y); }
bool WorldActionEnv::ObjectPos(uint32_t id, int16_t& dx, int16_t& dy) {
    return VisualObjectList::Instance().GetObjectPos(dx, dy, id);
}
bool WorldActionEnv::ObjectPosAndRelation(uint32_t id, int16_t& dx, int16_t& dy, uint8_t& colour) {
    return VisualObjectList::Instance().GetObjectPosAndRelation(dx, dy, colour, id);
}
bool WorldActionEnv::IsTargetable(uint32_t id) { return VisualObjectList::Instance().IsTargetable(id, false); }
bool WorldActionEnv::IsLivingObject(uint32_t id, uint8_t& colour) {
    VRKObject* o = VisualObjectList::Instance().FindObject(id);
    if (!o || VisualObjectList::IsDying(*o)) return false;
    colour = o->m_relation;
    return true;
}
void WorldActionEnv::ResetObjectLabels(uint32_t id) { VisualObjectList::Instance().ResetObjectLabels(id); }
void WorldActionEnv::SetOwnDirection(uint8_t facing) {
    VisualObjectList::Instance().GetOwnObject()->m_direction = facing;
}
bool WorldActionEnv::ObjectAtCell(int16_t vx, int16_t vy, int16_t& x, int16_t& y) {
    return VisualObjectList::Instance().ObjectAtCell(vx, vy, x, y);
}
void WorldActionEnv::ToggleMarkAt(int16_t x, int16_t y) { VisualObjectList::Instance().ToggleMarkAt(x, y); }
bool WorldActionEnv::NpcKeywordAt(int32_t x, int32_t y, uint32_t talkNpc, std::string& keyword, int32_t& npcId) {
    return VisualObjectList::Instance().HitTalkKeyword(talkNpc, x, y, keyword, npcId);
}
void WorldActionEnv::RequestObjectName(uint32_t id) {
    LockObjects();
    VisualObjectList::Instance().RequestObjectName(id, false);
    UnlockObjects();
}
uint32_t WorldActionEnv::OwnId() { return VRKPlayer::Get(VRKPlayer::Instance().m_id); }
int32_t WorldActionEnv::OwnX() { return VRKPlayer::Get(VRKPlayer::Instance().m_x); }
int32_t WorldActionEnv::OwnY() { return VRKPlayer::Get(VRKPlayer::Instance().m_y); }
int32_t WorldActionEnv::OwnWorld() { return VRKPlayer::Get(VRKPlayer::Instance().m_world); }
uint32_t WorldActionEnv::LoginValue() { return VRKPlayer::Get(VRKPlayer::Instance().m_loginValue); }
bool WorldActionEnv::RangedAttack() { return VRKPlayer::Get(VRKPlayer::Instance().m_rangedAttack) != 0; }
void WorldActionEnv::ScreenToTile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) {
    VRKPlayer::Instance().ScreenToTile(x, y, tx, ty);
}
void WorldActionEnv::Send(const VRKPacket& packet) { Comm::Get().SendPacket(packet); }
std::string WorldActionEnv::Text(int id) { return LocalizedTextTable::Get(id); }
uint32_t WorldActionEnv::NowMs() { return TimeGetTime(); }
bool WorldActionEnv::DispatchUiEvents() { return UIMouseEvent::Instance().Dispatch(); }

namespace {
std::mutex g_windowHooksLock;
std::shared_ptr<const WorldActionWindowHooks> g_windowHooks = std::make_shared<const WorldActionWindowHooks>();

std::shared_ptr<const WorldActionWindowHooks> WindowHooks() {
    std::lock_guard<std::mutex> hold(g_windowHooksLock);
    return g_windowHooks;
}

// A window's answer, or `none` when no family filled it.
template <typename R, typename F, typename... A>
R AskWindows(F WorldActionWindowHooks::*field, R none, A&&... args) {
    const std::shared_ptr<const WorldActionWindowHooks> hooks = WindowHooks();
    const F& f = (*hooks).*field;
    return f ? R(f(std::forward<A>(args)...)) : none;
}
}  // namespace

void SetWorldActionWindowHooks(WorldActionWindowHooks hooks) {
    auto next = std::make_shared<const WorldActionWindowHooks>(std::move(hooks));
    std::lock_guard<std::mutex> hold(g_windowHooksLock);
    g_windowHooks = std::move(next);
}
WorldActionWindowHooks GetWorldActionWindowHooks() { return *WindowHooks(); }

bool WorldActionEnv::SpellKnown() { return AskWindows(&WorldActionWindowHooks::spellKnown, false); }
bool WorldActionEnv::SpellAwaitingTarget() { return AskWindows(&WorldActionWindowHooks::spellAwaitingTarget, false); }
CV2Sprite* WorldActionEnv::SpellCursor() {
    return AskWindows(&WorldActionWindowHooks::spellCursor, static_cast<CV2Sprite*>(nullptr));
}
void WorldActionEnv::CastSelectedSpell() {
    const auto hooks = WindowHooks();
    if (hooks->castSelectedSpell) hooks->castSelectedSpell();
}
void WorldActionEnv::UseSelectedSkill() {
    const auto hooks = WindowHooks();
    if (hooks->useSelectedSkill) hooks->useSelectedSkill();
}
bool WorldActionEnv::AtTargetPicture(int32_t x, int32_t y) {
    return AskWindows(&WorldActionWindowHooks::atTargetPicture, false, x, y);
}
bool WorldActionEnv::AtPartyList(int32_t x, int32_t y) {
    return AskWindows(&WorldActionWindowHooks::atPartyList, false, x, y);
}
bool WorldActionEnv::PartyMemberAt(int32_t x, int32_t y, uint32_t& id) {
    const auto hooks = WindowHooks();
    return hooks->partyMemberAt && hooks->partyMemberAt(x, y, id);
}
bool WorldActionEnv::PartyPinned() { return AskWindows(&WorldActionWindowHooks::partyPinned, false); }
bool WorldActionEnv::AtLifeBar(int32_t x, int32_t y) {
    return AskWindows(&WorldActionWindowHooks::atLifeBar, false, x, y);
}
bool WorldActionEnv::LifePinned() { return AskWindows(&WorldActionWindowHooks::lifePinned, false); }
bool WorldActionEnv::AtDragControl(int32_t x, int32_t y) {
    return AskWindows(&WorldActionWindowHooks::atDragControl, false, x, y);
}
int WorldActionEnv::AtChatLogSizeControl(int32_t x, int32_t y) {
    return AskWindows(&WorldActionWindowHooks::atChatLogSizeControl, 0, x, y);
}
bool WorldActionEnv::EffectStatusOpen() { return AskWindows(&WorldActionWindowHooks::effectStatusOpen, false); }
bool WorldActionEnv::AtEffectSizeControl(int32_t x, int32_t y, bool side) {
    return AskWindows(&WorldActionWindowHooks::atEffectSizeControl, false, x, y, side);
}
bool WorldActionEnv::TradeVisible() { return AskWindows(&WorldActionWindowHooks::tradeVisible, false); }

void SetWorldActionEnv(WorldActionEnv* env) { g_env.store(env); }
WorldActionEnv& GetWorldActionEnv() {
    WorldActionEnv* env = g_env.load();
    return env ? *env : g_baseEnv;
}

void ResetWorldActions() {
    g_state = {};
    ConversationPartner::Clear();
    HoverCellX = HoverCellY = 0;
    HoveredObjectId = CurrentTargetId = LockedTargetId = ActionTargetId = 0;
    WalkModeCursor = 0;
    Mouse::SetHoldWalk(false);
    const WalkTargetLink& w = GetWorldActionEnv().walk;
    *w.walking = *w.attackFollow = *w.pendingAttack = *w.pendingPickUp = *w.pendingUse = 0;
    *w.stepAllowed = 1;
    *w.targetId = 0;
    *w.lastStepTime = 0;
    *w.attackX = *w.attackY = *w.pickUpX = *w.pickUpY = *w.useX = *w.useY = 0;
}

uint32_t TalkNpcId() { return ConversationPartner::Get().objectId; }

// ---- the actions ----

void TalkToNpc(const ClickStates& s, int32_t, int32_t, uint32_t id) {
    WorldActionEnv& env = GetWorldActionEnv();
    if (id == 0) id = HoverObject();
    if (RightClick(s[1])) {
        env.RequestObjectName(id);
        return;
    }
    if (!LeftClick(s[0])) return;
    const uint32_t now = env.NowMs();
    const uint32_t partner = TalkNpcId();
    if (id == partner && now - g_state.talkTime <= worldaction::kTalkRepeatMs) return;
    if (partner != 0 && partner != id) SayToNpc("Bye Adieu", partner);
    ActionTargetId = static_cast<int32_t>(id);
    g_state.talkTime = now;
    int16_t dx = 0, dy = 0;
    PositionAndResetLabels(id, dx, dy);
    const uint8_t facing = worldaction::FacingCode(dx, dy);
    g_state.facing = facing;
    const int32_t tx = env.OwnX() + dx, ty = env.OwnY() + dy;
    SetActionPosition(id, tx, ty);
    const VRKPacket p = SpeechRequest(worldaction::kTalk, tx, ty, id, facing, std::string());
    env.LockObjects();
    env.SetOwnDirection(facing);
    const bool targetable = env.IsTargetable(id);
    if (targetable) env.Send(p);
    env.UnlockObjects();
}

void SayToNpc(const std::string& text, uint32_t npc) {
    WorldActionEnv& env = GetWorldActionEnv();
    int16_t dx = 0, dy = 0;
    PositionAndResetLabels(npc, dx, dy);
    const uint8_t facing = worldaction::FacingCode(dx, dy);
    g_state.facing = facing;
    const int32_t tx = env.OwnX() + dx, ty = env.OwnY() + dy;
    SetActionPosition(TalkNpcId(), tx, ty);
    env.Send(SpeechRequest(worldaction::kSay, tx, ty, npc, facing, text));
}

void UseObjectNow(const ClickStates& s, int32_t, int32_t) {
    WorldActionEnv& env = GetWorldActionEnv();
    const uint32_t id = HoverObject();
    if (RightClick(s[1])) {
        env.RequestObjectName(id);
        return;
    }
    if (!LeftClick(s[0])) return;
    int16_t dx = 0, dy = 0;
    PositionAndResetLabels(id, dx, dy);
    const int32_t tx = env.OwnX() + dx, ty = env.OwnY() + dy;
    *env.walk.useX = tx;
    *env.walk.useY = ty;
    env.StartWalkTo(tx, ty, false);
    SendCellRequest(worldaction::kUse, tx, ty, id);
}

namespace {

// The walk next to an object to use it (kind 4) or pick it up (kind 5), and the step toward it.
void WalkToObject(const ClickStates& s, bool use) {
    WorldActionEnv& env = GetWorldActionEnv();
    const WalkTargetLink& w = env.walk;
    const uint32_t id = HoverObject();
    if (RightClick(s[1])) {
        if (!use && CharacterOptions::Instance().GetItemInfo()) {
            Global& global = Global::GetInstance();
            global.ClearItemInfo();
            global.SetItemInfoId(id);
            global.SetItemInfoFlag(0);
            VRKPacket p;
            p.Put16(worldaction::kItemInfo).Put32(id);
            env.Send(p);
        } else {
            env.RequestObjectName(id);
        }
        return;
    }
    if (!LeftClick(s[0])) return;
    *w.walking = 1;
    (use ? *w.pendingUse : *w.pendingPickUp) = 1;
    *w.targetId = id;
    int16_t dx = 0, dy = 0;
    PositionAndResetLabels(id, dx, dy);
    const int32_t tx = env.OwnX() + dx, ty = env.OwnY() + dy;
    (use ? *w.useX : *w.pickUpX) = tx;
    (use ? *w.useY : *w.pickUpY) = ty;
    env.StartWalkTo(tx, ty, false);
    if (use) {
        const ConversationPartnerRecord r = ConversationPartner::Get();
        ConversationPartner::Set({r.objectId, tx, ty, env.OwnWorld(), r.lineCount});
    }
    if (!w.stepAllowed->load() || !env.OwnMayMove()) return;
    *w.stepAllowed = 0;
    if (env.HasReachedWalkTarget(1)) {
        *w.walking = 0;
        *w.stepAllowed = 1;
        SendCellRequest(use ? worldaction::kUse : worldaction::kPickUp, tx, ty, w.targetId->load());
        (use ? *w.pendingUse : *w.pendingPickUp) = 0;
        return;
    }
    const int16_t d = env.NextWalkDirection();
    if (d != 0) {
        SendBare(static_cast<uint16_t>(d));
        *w.lastStepTime = env.NowMs();
    }
}

bool TargetableNonZero(uint32_t id) {
    if (id == 0) return false;
    WorldActionEnv& env = GetWorldActionEnv();
    env.LockObjects();
    const bool ok = env.IsTargetable(id);
    env.UnlockObjects();
    return ok;
}

// The object an attack goes to: the current target when it is still there, else the given object,
// else the one under the pointer.
uint32_t AttackSubject(uint32_t id) {
    const uint32_t current = static_cast<uint32_t>(CurrentTargetId.load());
    if (TargetableNonZero(current)) return current;
    return id != 0 ? id : HoverObject();
}

void WalkToAttack(uint32_t id) {
    WorldActionEnv& env = GetWorldActionEnv();
    const WalkTargetLink& w = env.walk;
    *w.walking = 1;
    *w.pendingAttack = 1;
    const uint32_t target = AttackSubject(id);
    *w.targetId = target;
    int16_t dx = 0, dy = 0;
    env.LockObjects();
    if (!env.ObjectPos(target, dx, dy)) dx = dy = 0;
    env.UnlockObjects();
    const int32_t tx = env.OwnX() + dx, ty = env.OwnY() + dy;
    *w.attackX = tx;
    *w.attackY = ty;
    if (!env.CtrlHeld() && !env.AltHeld()) env.StartWalkTo(tx, ty, false);
    if (target != 0) ActionTargetId = static_cast<int32_t>(target);
}

void CastOrSkill(bool spell) {
    WorldActionEnv& env = GetWorldActionEnv();
    *env.walk.stepAllowed = 1;
    *env.walk.pendingAttack = 0;
    spell ? env.CastSelectedSpell() : env.UseSelectedSkill();
}

}  // namespace

void WalkAndUseObject(const ClickStates& s, int32_t, int32_t) { WalkToObject(s, true); }
void PickUpOrInspectItem(const ClickStates& s, int32_t, int32_t) { WalkToObject(s, false); }

void AttackOrTarget(const ClickStates& s, int32_t, int32_t, uint32_t id) {
    WorldActionEnv& env = GetWorldActionEnv();
    const WalkTargetLink& w = env.walk;
    const int32_t left = s[0];
    if (left == kButtonDoubleClick) {
        const uint32_t cell = HoverObject();
        if (CharacterOptions::Instance().GetLockTarget()) {
            const Global& global = Global::GetInstance();
            const int64_t dx = int64_t(HoverCellX.load()) - global.GetHalfViewCellsX();
            const int64_t dy = int64_t(HoverCellY.load()) - global.GetHalfViewCellsY();
            const int64_t d = static_cast<int64_t>(std::sqrt(double(dx * dx + dy * dy)));
            if (d < worldaction::kLockTargetCells)
                CurrentTargetId = LockedTargetId = static_cast<int32_t>(cell);
            else
                env.ChatLine(env.Text(worldaction::kTextTargetTooFar), worldaction::kSystemLineColour);
        } else {
            CurrentTargetId = LockedTargetId = 0;
        }
        ActionTargetId = static_cast<int32_t>(cell);
    }
    if (RightClick(s[1])) {
        env.RequestObjectName(HoverObject());
        return;
    }
    const bool acting = left == kButtonClicked || left == kButtonDoubleClick || left == kButtonHeld;
    const bool holdOnTarget = Mouse::IsHoldWalk() && HoverObject() == w.targetId->load();
    if (acting && !holdOnTarget) {
        *w.attackFollow = 0;
        const uint32_t own = env.OwnId();
        if (Shift()) {
            const uint32_t now = env.NowMs();
            if (g_state.shiftAttacked && now - g_state.lastShiftAttack <= worldaction::kShiftAttackMs) return;
            g_state.shiftAttacked = true;
            g_state.lastShiftAttack = now;
            uint32_t t = AttackSubject(id);
            int16_t dx = 0, dy = 0;
            uint8_t colour = 0;
            env.LockObjects();
            if (!env.ObjectPosAndRelation(t, dx, dy, colour)) dx = dy = 0, colour = 0;
            env.UnlockObjects();
            if (colour != 2) t = 0, dx = dy = 0;
            if (t != own) {
                if (t != 0 && !env.RangedAttack()) {
                    WalkToAttack(id);
                } else {
                    SendCellRequest(worldaction::kAttack, env.OwnX() + dx, env.OwnY() + dy, t);
                }
            }
            if (t != 0 && t != own) {
                ActionTargetId = static_cast<int32_t>(t);
                if (left == kButtonHeld) Mouse::SetHoldWalk(true);
            }
            return;
        }
        if (left == kButtonHeld) Mouse::SetHoldWalk(true);
        const bool spell = env.CtrlHeld() && env.SpellKnown();
        if (spell) return CastOrSkill(true);
        if (env.AltHeld()) return CastOrSkill(false);
        if (env.RangedAttack()) {
            const uint32_t t = AttackSubject(id);
            if (t != own) {
                int16_t dx = 0, dy = 0;
                env.LockObjects();
                if (!env.ObjectPos(t, dx, dy)) dx = dy = 0;
                env.UnlockObjects();
                SendCellRequest(worldaction::kAttack, env.OwnX() + dx, env.OwnY() + dy, t);
                ActionTargetId = static_cast<int32_t>(t);
            }
            return;
        }
        WalkToAttack(id);
        *w.attackFollow = 1;
        return;
    }
    if ((left == kButtonHeld || left == kButtonClicked || left == kButtonPressed) && !Shift() && env.CtrlHeld() &&
        env.SpellKnown())
        CastOrSkill(true);
}

void ToggleObjectMark(const ClickStates&, int32_t, int32_t) {
    WorldActionEnv& env = GetWorldActionEnv();
    const int32_t hx = HoverCellX.load(), hy = HoverCellY.load();
    env.LockObjects();
    for (int32_t cx : {hx, hx + 1, hx - 1}) {
        if (env.IdAt(cx, hy) == 0) continue;
        int16_t x = 0, y = 0;
        if (env.ObjectAtCell(static_cast<int16_t>(cx - 11), static_cast<int16_t>(hy - 16), x, y)) {
            env.ToggleMarkAt(x, y);
            break;
        }
    }
    env.UnlockObjects();
}

void WalkOrStop(const ClickStates& s, int32_t x, int32_t y) {
    WorldActionEnv& env = GetWorldActionEnv();
    const WalkTargetLink& w = env.walk;
    const uint32_t current = static_cast<uint32_t>(CurrentTargetId.load());
    if (current != 0 && !TargetableNonZero(current)) CurrentTargetId = 0;
    const uint32_t locked = static_cast<uint32_t>(LockedTargetId.load());
    if (locked != 0 && !TargetableNonZero(locked)) LockedTargetId = 0;
    const uint32_t action = static_cast<uint32_t>(ActionTargetId.load());
    if (CurrentTargetId.load() == 0 && action != 0 && !TargetableNonZero(action)) ActionTargetId = 0;
    if (s[0] == kButtonDoubleClick) CurrentTargetId = LockedTargetId = ActionTargetId = 0;
    if (RightClick(s[1])) {
        const uint32_t cell = HoverObject();
        if (cell != 0) env.RequestObjectName(cell);
    }
    if (s[1] == 0 && CurrentTargetId.load() != 0 && WalkModeCursor.load() == 0 && HoverObject() != 0) {
        AttackOrTarget(s, x, y, 0);
        return;
    }
    const bool click = s[0] == kButtonClicked || s[0] == kButtonDoubleClick || s[0] == kButtonHeld;
    if (s[1] != 0 || Mouse::IsHoldWalk() || !click) return;
    if (ActionTargetId.load() != 0 || w.targetId->load() != 0) {
        env.StopWalking();
        ActionTargetId = 0;
        *w.walking = 0;
        *w.targetId = 0;
        *w.pendingAttack = *w.pendingPickUp = *w.pendingUse = 0;
        *w.attackFollow = 0;
        SendBare(worldaction::kStop);
        return;
    }
    int32_t tx = 0, ty = 0;
    env.ScreenToTile(x, y, tx, ty);
    if (s[0] == kButtonHeld) WalkModeCursor = 1;
    env.StartWalkTo(tx, ty, WalkModeCursor.load() != 0);
    *w.walking = 1;
}

void ClearWalkTarget() { *GetWorldActionEnv().walk.targetId = 0; }
