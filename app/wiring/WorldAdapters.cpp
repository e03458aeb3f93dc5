#include "app/wiring/WorldAdapters.h"

#include "Interface/windowkit/Notices.h"
#include "Network/Comm.h"
#include "SoundEngine/GameMusic.h"
#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/LocalizedTextTable.h"
#include "core/Locks.h"
#include "core/ProcessState.h"
#include "core/TickTimer.h"
#include "core/WindowEvents.h"
#include "game/CharacterScreens.h"
#include "game/EnterWorld.h"
#include "game/GameFlow.h"
#include "game/LevelMessage.h"
#include "game/ObjectMessages.h"
#include "game/Packet.h"
#include "game/Placement.h"
#include "game/RenderFrame.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "game/WorldMessages.h"
#include "input/Mouse.h"
#include "platform/Input.h"
#include "platform/WindowMessages.h"
#include "sprites/RandomGenerator.h"
#include "ui/RootBoxUI.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/NTime.h"
#include "world/ObjectServices.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"
#include "world/Weather.h"
#include <algorithm>
#include <memory>
#include <mutex>

namespace startup {
namespace {

// What the adapters share: the map view, the object list and the options.
class WorldAdapterBase {
public:
    WorldAdapterBase(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options)
        : tiles_(tiles), objects_(objects), options_(options) {}

protected:
    std::shared_ptr<const WorldEntryOptions> Options() const { return options_.Get(); }
    // A localized text, through the options' text when they have one.
    std::string Text(int id) const {
        const std::shared_ptr<const WorldEntryOptions> o = Options();
        return o->text ? o->text(id) : LocalizedTextTable::Get(id);
    }
    // A line of the program for the chat log, with its copy over the game view, through the
    // options' chat line when they have one.
    static void ChatLine(const WorldEntryOptions& o, const std::string& text, uint32_t colour) {
        if (o.chatLine)
            o.chatLine(text, colour);
        else
            Notices::PostInColour(text, colour, Notices::Style::kOnScreen);
    }
    // The whole view is shown again after a jump, with the object range that goes with it.
    void ApplyView() {
        const Global& g = Global::GetInstance();
        tiles_.SetViewWindow(g.GetViewCellsX(), g.GetViewCellsY());
    }

    Tileset& tiles_;
    VisualObjectList& objects_;
    const WorldEntryOptionsHolder& options_;
};

namespace worldadapter {
constexpr int kTextBadPlacement = 98;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCloseDelayMs = 2500;
// The attack-range ring (0x00BBGGRR) in and out of combat.
constexpr uint32_t kCombatRing = 0x0000FF;
constexpr uint32_t kPeaceRing = 0xFFFFFF;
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

// The world messages: the player, missiles, lights, values and names.
class WorldMessageAdapter final : public WorldMessageTarget, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    uint32_t OwnId() const override { return GetPlayer().ownId.load(); }
    int32_t PlayerX() const override { return GetPlayer().x.load(); }
    int32_t PlayerY() const override { return GetPlayer().y.load(); }
    uint32_t MaskIndex() const override { return GetPlayer().maskIndex.load(); }
    void SetObjectGuild(uint32_t id, const std::string& text, uint32_t colour) override {
        ObjectsHold s(objects_);
        objects_.SetObjectGuild(id, text, colour);
    }
    void SetObjectName(uint32_t id, const std::string& name, int16_t show, uint32_t colour, uint16_t flags) override {
        ObjectsHold s(objects_);
        objects_.SetObjectName(id, name, show, colour, flags);
    }
    void SetObjectLevel(uint32_t id, uint16_t level) override {
        ObjectsHold s(objects_);
        objects_.SetObjectLevel(id, level);
    }
    bool GetObjectPos(uint32_t id, int16_t& dx, int16_t& dy) override {
        ObjectsHold s(objects_);
        return objects_.GetObjectPos(dx, dy, id);
    }
    void SetHealthPercent(uint32_t id, uint8_t percent) override {
        ObjectsHold s(objects_);
        objects_.SetHealthPercent(id, percent);
    }
    uint8_t TurnToward(uint32_t from, uint32_t to) override {
        ObjectsHold s(objects_);
        return objects_.GetDirection(from, to, true);
    }
    void SetOwnFacing(uint8_t facing) override {
        ObjectsHold s(objects_);
        objects_.GetOwnObject()->m_direction = facing;
        GetTargetFollowState().ownFacing = facing;
    }
    void ResetOwnAttackState() override {
        ObjectsHold s(objects_);
        VRKObject& own = *objects_.GetOwnObject();
        own.m_attacking = 1;
        own.m_attackTick = 0;
        own.m_attackFrame = 0;
        own.m_attackDelay = std::min<uint8_t>(own.m_attackDelay, 3);
    }
    void AddMissile(int32_t id, int32_t sx, int32_t sy, uint8_t facing, uint32_t attacker, uint32_t target, int32_t tx,
                    int32_t ty) override {
        // A new object may ask the map view for its overlap: the World lock comes first.
        WorldThenObjects held(tiles_, objects_);
        ObjectSpawn spawn;
        spawn.id = static_cast<uint32_t>(id);
        spawn.type = objtype::kMissile;
        spawn.x = sx;
        spawn.y = sy;
        spawn.facing = facing;
        spawn.attackerId = attacker;
        spawn.targetId = target;
        spawn.keepOutOfView = 1;
        objects_.AddObject(spawn);
        // The missile flies to its cell and is removed there.
        if (VRKObject* missile = objects_.Find(spawn.id)) missile->m_removePending = 1;
        objects_.MoveObject(spawn.id, tx, ty);
    }
    void PlayAttackSounds(uint32_t target, uint8_t healthPercent) override {
        ObjectsHold s(objects_);
        objects_.PlayAttackSounds(target, healthPercent);
    }
    bool CountHit(uint32_t id, bool probe) override {
        // The second hit makes an effect object, which may ask the map view for its overlap.
        WorldThenObjects held(tiles_, objects_);
        return objects_.CountHit(id, probe);
    }
    void QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing) override {
        ObjectsHold s(objects_);
        objects_.QueueAttack(attacker, target, healthPercent, facing);
    }
    int32_t TakeLocalObjectId() override { return objects_.TakeLocalObjectId(); }
    void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t a, uint8_t b, uint8_t c) override {
        ObjectsHold s(objects_);
        objects_.SetObjectLight(id, light, kind, a, b, c, true);
    }
    void SetObjectValue(uint32_t id, uint16_t value) override {
        ObjectsHold s(objects_);
        objects_.SetObjectValue(id, value, TickTimer::Instance().GetRate());
    }
    // The clock's fields are atomics of their own: no lock.
    void SetGameClock(const GameClockMessage& m) override {
        NTime::Instance().Set({.second = m.second,
                               .minute = m.minute,
                               .hour = m.hour,
                               .day = m.day,
                               .week = m.week,
                               .month = m.month,
                               .year = m.year});
    }
};

// The object messages (World lock, then Objects lock where an object may be added or moved).
class ObjectMessageAdapter final : public ObjectMessageTarget, private WorldAdapterBase {
public:
    using WorldAdapterBase::WorldAdapterBase;

    uint32_t OwnId() const override { return GetPlayer().ownId.load(); }

    void ObjectAtPosition(const ObjectPositionMessage& m) override {
        WorldThenObjects held(tiles_, objects_);
        objects_.MoveObject(SpawnOfPositionMessage(m), true);
        // A listed item lying plain is named at once, whatever time passed since the last request.
        const VRKObject* o = objects_.Find(m.id);
        if (VisualObjectList::IsPlainItemObject(o) && objects_.IsListedType(o->m_type))
            objects_.RequestObjectName(m.id, true);
    }
    void SetObjectType(uint32_t id, uint16_t type, uint8_t removeFlag) override {
        WorldThenObjects held(tiles_, objects_);
        objects_.SetObjectType(id, type, removeFlag);
    }
    void SetOwnType(uint16_t type) override {
        ObjectsHold s(objects_);
        objects_.SetPendingOwnType(type);
    }
    void RemoveObject(uint32_t id) override {
        ObjectsHold s(objects_);
        objects_.RemoveObject(id);
        objects_.RebuildPickGrids();
    }
    void SetAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag) override {
        ObjectsHold s(objects_);
        objects_.SetObjectAppearance(id, ids, tag);
    }
    void SetAllHostile(bool apply, bool on) override {
        ObjectsHold s(objects_);
        if (apply) {
            VRKPlayer::Set(VRKPlayer::Instance().m_combatMode, on ? 1 : 0);
            // The attack-range ring turns red in combat and white again out of it.
            tiles_.SetAmbientColour(on ? worldadapter::kCombatRing : worldadapter::kPeaceRing);
        }
        objects_.RecolourByRelation();
    }
    bool SeraphAnimation() const override { return CharacterOptions::Instance().GetSeraphAnimation(); }
    void AddCharacterDecoration(const CharacterMessage& m, uint16_t type, int8_t light) override {
        WorldThenObjects held(tiles_, objects_);
        startup::AddCharacterDecoration(objects_, m, type, light);
    }
    void AddOwnTransformation(uint16_t type, uint16_t x, uint16_t y) override {
        WorldThenObjects held(tiles_, objects_);
        startup::AddOwnTransformation(objects_, type, x, y);
    }
    void AddSpellEffect(const SpellEffectMessage& m) override {
        // A new object may ask the map view for its overlap: the World lock comes first.
        WorldThenObjects held(tiles_, objects_);
        startup::AddSpellEffect(objects_, m);
    }
};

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

// The five adapters over the program's map view and object list, with their options.
struct WorldAdapters {
    WorldAdapters(Tileset& tiles, VisualObjectList& objects)
        : placement(tiles, objects, options),
          entry(tiles, objects, options),
          messages(tiles, objects, options),
          objectMessages(tiles, objects, options),
          walk(tiles, objects, options) {}
    WorldEntryOptionsHolder options;
    PlacementWorldAdapter placement;
    EntryWorldAdapter entry;
    WorldMessageAdapter messages;
    ObjectMessageAdapter objectMessages;
    WalkWorldAdapter walk;
};

}  // namespace

const WorldAdapterSet& TheWorldAdapters() {
    static WorldAdapters* adapters = new WorldAdapters(Tileset::Instance(), VisualObjectList::Instance());
    static const WorldAdapterSet set{&adapters->options,  &adapters->placement,      &adapters->entry,
                                     &adapters->messages, &adapters->objectMessages, &adapters->walk};
    return set;
}

void WorldEntryOptionsHolder::Set(WorldEntryOptions options) {
    auto shared = std::make_shared<const WorldEntryOptions>(std::move(options));
    std::lock_guard<std::mutex> l(mutex_);
    options_ = std::move(shared);
}

std::shared_ptr<const WorldEntryOptions> WorldEntryOptionsHolder::Get() const {
    std::lock_guard<std::mutex> l(mutex_);
    return options_;
}

void AddCharacterDecoration(VisualObjectList& list, const CharacterMessage& m, uint16_t type, int8_t light) {
    if (list.Find(m.id)) {
        list.MoveObject(SpawnOfPositionMessage(CharacterAsObject(m)), true);
        return;
    }
    ObjectSpawn spawn;
    spawn.id = m.id;
    spawn.type = type;
    spawn.x = m.x;
    spawn.y = m.y;
    spawn.light = light;
    list.AddObject(spawn);
}

void AddOwnTransformation(VisualObjectList& list, uint16_t type, uint16_t x, uint16_t y) {
    ObjectSpawn spawn;
    spawn.id = static_cast<uint32_t>(list.TakeLocalObjectId());
    spawn.type = type;
    spawn.x = x;
    spawn.y = y;
    list.AddObject(spawn);
}

void AddSpellEffect(VisualObjectList& list, const SpellEffectMessage& m) {
    ObjectSpawn spawn;
    spawn.id = static_cast<uint32_t>(list.TakeLocalObjectId());
    spawn.type = m.type;
    spawn.x = m.x;
    spawn.y = m.y;
    spawn.attackerId = m.casterId;
    spawn.targetId = m.targetId;
    spawn.effectArg = m.effectValue;
    spawn.linkedId = m.linkedId;
    list.AddObject(spawn);
}

ObjectSpawn SpawnOfPositionMessage(const ObjectPositionMessage& m) {
    ObjectSpawn s;
    s.x = m.x;
    s.y = m.y;
    s.type = m.type;
    s.id = m.id;
    s.status = m.status;
    s.light = m.light;
    s.kindCode = m.relationCode;
    s.healthPercent = m.health;
    s.markerKind = m.combatMode;
    s.visibility = m.status3;
    return s;
}

}  // namespace startup
