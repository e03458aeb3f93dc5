#include "app/wiring/WorldEntry.h"

#include "app/wiring/Wiring.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "core/CharacterOptions.h"
#include "core/ConversationPartner.h"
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
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "game/WorldMessages.h"
#include "input/Mouse.h"
#include "platform/Input.h"
#include "platform/WindowMessages.h"
#include "SoundEngine/GameMusic.h"
#include "Interface/social/V3_GroupeDlg.h"
#include "Interface/chat/NpcDialogBox.h"
#include "Interface/hud/V3_LifeCompactDlgs.h"
#include "Interface/hud/V3_LifeDlg.h"
#include "Interface/chat/V3_ChatDlg.h"
#include "Interface/chat/V3_ChatLogDlg.h"
#include "game/RenderFrame.h"
#include "ui/RootBoxUI.h"
#include "Network/Comm.h"
#include "input/Mouse.h"
#include "sprites/RandomGenerator.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/NTime.h"
#include "world/Weather.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace startup {
namespace {

constexpr int kTextBadPlacement = 98;
// The game clock: second, minute, hour, week, day, month and year.
constexpr uint16_t kGameClockMessage = 45;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kCloseDelayMs = 2500;
// The attack-range ring (0x00BBGGRR) in and out of combat.
constexpr uint32_t kCombatRing = 0x0000FF;
constexpr uint32_t kPeaceRing = 0xFFFFFF;

// The World lock, then the Objects lock, as a scope.
class WorldThenObjects {
public:
    WorldThenObjects(Tileset& tiles, VisualObjectList& objects) : tiles_(tiles), objects_(objects) {
        tiles_.Lock();
        objects_.Lock();
    }
    ~WorldThenObjects() {
        objects_.Unlock();
        tiles_.Unlock();
    }
    WorldThenObjects(const WorldThenObjects&) = delete;
    WorldThenObjects& operator=(const WorldThenObjects&) = delete;

private:
    Tileset& tiles_;
    VisualObjectList& objects_;
};

// The map view and the world objects as the game flow sees them.
class WorldAdapter final : public PlacementWorld,
                           public EntryWorld,
                           public WorldMessageTarget,
                           public ObjectMessageTarget,
                           public WalkWorld {
public:
    WorldAdapter(Tileset& tiles, VisualObjectList& objects) : tiles_(tiles), objects_(objects) {}

    void SetOptions(WorldEntryOptions options) {
        auto shared = std::make_shared<const WorldEntryOptions>(std::move(options));
        std::lock_guard<std::mutex> l(mutex_);
        options_ = std::move(shared);
    }

    // ---- Locks (PlacementWorld, EntryWorld and WalkWorld share them) ----
    void LockWorld() override { tiles_.Lock(); }
    void UnlockWorld() override { tiles_.Unlock(); }
    void LockObjects() override { objects_.Lock(); }
    void UnlockObjects() override { objects_.Unlock(); }

    // ---- PlacementWorld ----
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
        const std::shared_ptr<const WorldEntryOptions> o = Options();
        if (o->areaMusic)
            o->areaMusic();
        else
            GameMusic::Instance().Update();
    }
    void ReportBadPlacement() override {
        const std::shared_ptr<const WorldEntryOptions> options = Options();
        const WorldEntryOptions& o = *options;
        const std::string text = o.text ? o.text(kTextBadPlacement) : LocalizedTextTable::Get(kTextBadPlacement);
        ChatLine(o, "", MixedText{{text, false}}, kRed, true);
        (o.clock ? *o.clock : SystemClock()).SleepMs(kCloseDelayMs);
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

    // ---- EntryWorld ----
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

    // ---- WorldMessageTarget ----
    uint32_t OwnId() const override { return GetPlayer().ownId.load(); }
    int32_t PlayerX() const override { return GetPlayer().x.load(); }
    int32_t PlayerY() const override { return GetPlayer().y.load(); }
    uint32_t MaskIndex() const override { return GetPlayer().maskIndex.load(); }
    bool ShowMonsterMessages() const override { return CharacterOptions::Instance().GetShowMonsterMessages(); }
    bool LogUser() const override { return CharacterOptions::Instance().GetLogUser(); }
    bool LogNpc() const override { return CharacterOptions::Instance().GetLogNpc(); }
    bool LogNpcPersonal() const override { return CharacterOptions::Instance().GetLogNpcPersonal(); }
    std::string LocalizedText(int id) const override {
        const std::shared_ptr<const WorldEntryOptions> o = Options();
        return o->text ? o->text(id) : LocalizedTextTable::Get(id);
    }
    uint32_t FindIdOfType(uint16_t type) override {
        ObjectsHold s(objects_);
        return objects_.FindIdOfType(type);
    }
    bool IsMonster(uint32_t id) override {
        ObjectsHold s(objects_);
        return objects_.IsMonster(id);
    }
    bool IsIgnored(const std::string& name) override { return V3_ChatDlg::GetInstance().IsIgnored(name); }
    void SetReplyTarget(const std::string& name) override { V3_ChatDlg::GetInstance().SetReplyTarget(name); }
    uint32_t TalkTarget() const override { return ConversationPartner::Get().objectId; }
    // The object under the pointer, as the world mouse pass last saw it.
    uint32_t MouseTarget() const override { return static_cast<uint32_t>(HoveredObjectId.load()); }
    void OwnSays(const std::string& text, uint32_t colour, uint8_t facing) override {
        ObjectsHold s(objects_);
        VRKObject& own = *objects_.GetOwnObject();
        own.m_speechTime = TimeGetTime();
        own.Say(EncodeMixedText({{text, true}}), colour);  // shown exactly as typed
        if (facing != 0) own.m_direction = facing;
    }
    void ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing, std::string& replacement,
                    uint8_t monsterSpeech) override {
        ObjectsHold s(objects_);
        objects_.ObjectSays(id, text, colour, facing, replacement, monsterSpeech);
    }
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
    void AddChatLog(const std::string& sender, const MixedText& line, uint32_t colour, bool onScreen) override {
        ChatLine(*Options(), sender, line, colour, onScreen);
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

    // ---- ObjectMessageTarget (World lock, then Objects lock) ----
    void ObjectAtPosition(const ObjectPositionMessage& m) override {
        WorldThenObjects held(tiles_, objects_);
        objects_.MoveObject(SpawnOfPositionMessage(m), true);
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
            tiles_.SetAmbientColour(on ? kCombatRing : kPeaceRing);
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

    // ---- WalkWorld ----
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
    void SystemLine(int textId) override {
        ChatLine(*Options(), "", MixedText{{LocalizedText(textId), false}}, kWhite, true);
    }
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
    bool IsPartyMember(uint32_t id) const override { return V3_GroupeDlg::IsPartyMember(id); }
    uint32_t SelectedTarget() const override {
        const int32_t action = ActionTargetId.load();
        return static_cast<uint32_t>(action != 0 ? action : CurrentTargetId.load());
    }

private:
    // Options are replaced whole; a handler keeps the set it started with.
    std::shared_ptr<const WorldEntryOptions> Options() const {
        std::lock_guard<std::mutex> l(mutex_);
        return options_;
    }
    static void ChatLine(const WorldEntryOptions& o, const std::string& sender, const MixedText& line, uint32_t colour,
                         bool onScreen) {
        if (o.chatLine)
            o.chatLine(sender, line, colour, onScreen);
        else
            V3_ChatLogDlg::GetInstance().AddMessage(sender, line, colour, onScreen, false);
    }
    // The whole view is shown again after a jump, with the object range that goes with it.
    void ApplyView() {
        const Global& g = Global::GetInstance();
        tiles_.SetViewWindow(g.GetViewCellsX(), g.GetViewCellsY());
    }

    Tileset& tiles_;
    VisualObjectList& objects_;
    mutable std::mutex mutex_;
    std::shared_ptr<const WorldEntryOptions> options_ = std::make_shared<const WorldEntryOptions>();
};

// The player's level values, the level-up notice of the map view and the level-up effect.
class LevelAdapter final : public LevelMessageTarget {
public:
    uint32_t Level() const override { return VRKPlayer::Get(VRKPlayer::Instance().m_level); }
    int64_t ExperienceNext() const override { return VRKPlayer::Get(VRKPlayer::Instance().m_experienceNext); }
    void SetLevelValues(uint16_t level, int64_t experienceNext, std::optional<int64_t> levelStart,
                        const std::optional<LevelMessage::Vitals>& vitals) override {
        VRKPlayer& p = VRKPlayer::Instance();
        p.m_level = level;
        if (levelStart) p.m_experienceLevelStart = *levelStart;
        p.m_experienceNext = experienceNext;
        if (!vitals) return;
        p.m_health = vitals->life;
        p.m_healthMax = vitals->lifeMax;
        p.m_mana = vitals->mana;
        p.m_manaMax = vitals->manaMax;
    }
    void RaiseLevelUpNotice() override { Tileset::Instance().RaiseBanner(TimeGetTime()); }
    void PlayLevelUpEffect() override {
        Tileset& tiles = Tileset::Instance();
        VisualObjectList& objects = VisualObjectList::Instance();
        // A new object may ask the map view for its overlap: the World lock comes first.
        WorldThenObjects held(tiles, objects);
        const VRKPlayer& p = VRKPlayer::Instance();
        ObjectSpawn spawn;
        spawn.id = static_cast<uint32_t>(objects.TakeLocalObjectId());
        spawn.type = levelmsg::kLevelUpEffect;
        spawn.x = VRKPlayer::Get(p.m_x);
        spawn.y = VRKPlayer::Get(p.m_y);
        spawn.light = levelmsg::kLevelUpEffectLight;
        spawn.facing = 2;
        objects.AddObject(spawn);
    }
};
LevelAdapter g_levelAdapter;

std::mutex g_wireMutex;
WorldAdapter* g_adapter = nullptr;
// Set while the only registered world is the stand-in of WireWorldEntry.
std::atomic<bool> g_standInWorld{false};

void RegisterWithDispatcher(uint16_t id, void (*handler)(VRKPacket&)) { PacketDispatcher::Instance().Register(id, handler); }

}  // namespace

void WireWorldEntry(WorldEntryOptions options) {
    std::lock_guard<std::mutex> l(g_wireMutex);
    const bool registerHandlers = options.registerHandlers;
    if (!g_adapter) g_adapter = new WorldAdapter(Tileset::Instance(), VisualObjectList::Instance());
    g_adapter->SetOptions(std::move(options));
    SetPlacementWorld(g_adapter);
    SetEntryWorld(g_adapter);
    SetWorldMessageTarget(g_adapter);
    SetLevelMessageTarget(&g_levelAdapter);
    SetObjectMessageTarget(g_adapter);
    SetWalkWorld(g_adapter);
    {
        ObjectServiceHooks services;
        services.averageDrawMs = [] { return GetRenderState().averageDrawMs.load(); };
        services.isPartyMember = [](uint32_t id) { return V3_GroupeDlg::IsPartyMember(id); };
        // An item to pick up claims its cells like any object while a left-button pick waits or
        // Ctrl or Alt is held; otherwise every creature over it is picked first.
        services.hasPickCallback = [] { return Mouse::HasButtonCallback(Mouse::kLeft); };
        services.ctrlOrAltHeld = [] {
            qyx::platform::InputState keys;
            qyx::platform::GetInputState(keys);
            return ((keys.keys[0x1D] | keys.keys[0x9D] | keys.keys[0x38] | keys.keys[0xB8]) & 0x80) != 0;
        };
        // The objects' random start phases come from the program's generator (seeded per run).
        services.random = &RandomGenerator::Get();
        // The sound "Seraph" of the arrivals goes with the skins.
        services.releaseSeraph = &ReleaseSeraphSound;
        SetObjectServiceHooks(services);
    }
    VisualObjectList::Instance().SetSortedFlag(&GetInGameFlags().objectsSorted);
    Tileset::Instance().SetMapLoadingHook([] { GetClientState().mapLoadingCounter = 1; });
    if (Tileset::Instance().LoadedWorlds() == 0 && Tileset::Instance().AddWorld(Tileset::kWorldMapNames[0]))
        g_standInWorld = true;
    // The draw passes highlight the hovered object and the selected target of the mouse.
    SetDrawTargetsSource([] {
        DrawTargets t;
        t.hovered = HoveredObjectId.load();
        t.selected = CurrentTargetId.load();
        return t;
    });
    // The animated decorations have the map's foreground drawn again in front of them.
    SetForegroundRedraw([](int32_t column, int32_t row, int32_t originX, int32_t originY, int32_t scrollX,
                           int32_t scrollY, DDrawSurface* surface, int32_t, const RECT& area) {
        Tileset::Instance().RedrawForegroundInRect(column, row, scrollX, scrollY, originX, originY, surface, &area);
    });
    SetTalkBoxFactory([]() -> std::unique_ptr<TalkBox> { return std::make_unique<NpcDialogBox>(); });
    InstallEnterWorldHooks();
    // A teleport out of a conversation takes the target frame's object with it.
    EnterWorldHooks entry = GetEnterWorldHooks();
    entry.clearSelectedTarget = [] {
        CurrentTargetId = 0;
        ActionTargetId = 0;
    };
    SetEnterWorldHooks(std::move(entry));
    // The enter-game reply sets the terrain's winter set before the map is drawn, and the clock.
    GetGameFlowHooks().enterGameWorldState = [](const EnterGameWorldState& s) {
        g_boWinterMode = s.winter != 0;
        if (s.clockSent)
            NTime::Instance().Set({.second = s.second, .minute = s.minute, .hour = s.hour, .day = s.day,
                                   .week = s.week, .month = s.month, .year = s.year});
    };
    // A character switch takes the old character's world away at once: nothing of it is ticked,
    // heard or drawn while the new character is entered.
    GetGameFlowHooks().removeWorldObjects = [] {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold held(objects);
        objects.RemoveAll();
    };
    // The enter-game reply's wait shows the game thread's loading screen until the character is
    // placed.
    GetGameFlowHooks().drawLoadingScreen = [] { VRKSocket::Instance().DrawLoadingFrame(); };
    // Message 97, kind 2: the unit position queries of the item and spell targets accept any
    // object.
    GetGameFlowHooks().anyObjectSwitch = [](bool on) {
        VRKPlayer::Set(VRKPlayer::Instance().m_targetAnyObject, on ? 1 : 0);
    };
    // The windows showing the character's name read it from the player record, under the UI lock.
    GetGameFlowHooks().enterGameName = [](const std::string& name) {
        CriticalSectionLock hold(RootBoxUI::GetInstance().GetLock());
        VRKPlayer::Instance().m_name = name;
    };
    WorldRenderHooks render;
    render.applyPendingOwnType = [] { VisualObjectList::Instance().ApplyPendingOwnType(); };
    render.drawWorld = [](bool fullRedraw, int32_t x, int32_t y, bool fullRate) {
        Tileset::Instance().DrawFrame(fullRedraw, x, y, fullRate);
    };
    render.refreshPickGrids = [] { VisualObjectList::Instance().RefreshPickGrids(); };
    render.objectCount = [] { return VisualObjectList::Instance().Count(); };
    SetWorldRenderHooks(std::move(render));
    // The character screens give the own object the type of the character on show.
    CharacterScreenHooks screens = GetCharacterScreenHooks();
    screens.setOwnObjectType = [](int16_t type) {
        VisualObjectList& objects = VisualObjectList::Instance();
        objects.Lock();
        objects.GetOwnObject()->m_type = static_cast<uint16_t>(type);
        objects.Unlock();
    };
    SetCharacterScreenHooks(std::move(screens));
    if (registerHandlers) {
        RegisterWorldMessageHandlers(&RegisterWithDispatcher);
        RegisterObjectMessageHandlers(&RegisterWithDispatcher);
        RegisterWithDispatcher(levelmsg::kLevel, &HandleLevelMessage);
        // The families' messages, each family's module installing its own.
        WireInventory();
        InstallInterfaceMessages(&RegisterWithDispatcher);
        RegisterWithDispatcher(kGameClockMessage, [](VRKPacket& p) { NTime::Instance().ReadTimeMessage(p); });
    }
    // The first map-window load keeps the connection alive while the graphics preload.
    Tileset::MapLoadHooks mapLoad;
    mapLoad.resetReceiveTime = [] { Comm::Get().ResetReceiveTime(); };
    mapLoad.keepAlive = [] {
        VRKPacket keepAlive;
        keepAlive.Put16(10);
        SendRequest(keepAlive);
    };
    Tileset::Instance().SetMapLoadHooks(std::move(mapLoad));
    // Steps move the walk-to-target origin, a reload stops walking first and asks for the view.
    Tileset::ScrollHooks scroll;
    scroll.resetWalkOrigin = [] { ResetWalkOrigin(); };
    scroll.stopWalking = [] { StopWalking(); };
    scroll.sendRequest = [](const VRKPacket& request) { SendRequest(request); };
    Tileset::Instance().SetScrollHooks(std::move(scroll));
    // The daylight reads the map's light layer under the player.
    NTime::LightSources light;
    light.mapLight = [] {
        const VRKPlayer& p = VRKPlayer::Instance();
        return Tileset::Instance().GetLightColour(VRKPlayer::Get(p.m_x), VRKPlayer::Get(p.m_y));
    };
    light.dead = [] { return V3_LifeDlg::GetDeathMode() != 0; };
    NTime::SetLightSources(light);
    // The compact life displays, drawn by both calls of the object pass.
    SetLifeWindowsDrawer(&DrawCompactLifeDisplays);
    Weather::SetChatSink([](const std::string& text, uint32_t colour) {
        V3_ChatLogDlg::GetInstance().AddMessage("", MixedText{{text, false}}, colour, true, false);
    });
}

void AddWorldGameThreadHooks(VRKSocketHooks& hooks, IClock* clock) {
    // Only the Objects lock is taken here: nothing on these paths holds or takes the World lock
    // while Objects is held.
    // The objects' moves, speech and countdowns count world ticks: a pass without a due tick
    // leaves them as they are.
    auto ticks = std::make_shared<TickTimer>(clock ? *clock : SystemClock(), TickTimer::kBaseRate);
    hooks.updateObjects = [ticks] {
        if (!ticks->IsTickDue()) return;
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold s(objects);
        objects.UpdateObjects(true);
    };
    hooks.lockObjects = [] { VisualObjectList::Instance().Lock(); };
    hooks.unlockObjects = [] { VisualObjectList::Instance().Unlock(); };
    hooks.cellOccupied = [](int dx, int dy) { return VisualObjectList::Instance().CellOccupied(dx, dy); };
    hooks.clockTick = [] { NTime::Instance().Tick(); };
    hooks.expireBanner = [](uint32_t nowMs) { Tileset::Instance().ExpireBanner(nowMs); };
    // The login registers the real world table from world 0: the stand-in world registered at
    // wiring goes first, so that the first map is world 0.
    hooks.addWorld = [](const char* mapName) {
        Tileset& tiles = Tileset::Instance();
        tiles.Lock();
        if (g_standInWorld.exchange(false)) tiles.RemoveAllWorlds();
        if (!tiles.AddWorld(mapName)) DEBUG_LOG("world table full: %s not registered", mapName);
        tiles.Unlock();
    };
    hooks.resetObjects = [] {
        VisualObjectList& objects = VisualObjectList::Instance();
        ObjectsHold s(objects);
        objects.Reset();
    };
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

WorldMessageTarget& WorldEntryTarget() {
    std::lock_guard<std::mutex> l(g_wireMutex);
    if (!g_adapter) g_adapter = new WorldAdapter(Tileset::Instance(), VisualObjectList::Instance());
    return *g_adapter;
}

void UnwireWorldEntry() {
    std::lock_guard<std::mutex> l(g_wireMutex);
    Tileset::Instance().SetScrollHooks({});
    SetPlacementWorld(nullptr);
    SetDrawTargetsSource(nullptr);
    SetTalkBoxFactory(nullptr);
    SetEntryWorld(nullptr);
    SetWorldMessageTarget(nullptr);
    SetLevelMessageTarget(nullptr);
    SetObjectMessageTarget(nullptr);
    SetObjectServiceHooks({});
    SetWalkWorld(nullptr);
    VisualObjectList::Instance().SetSortedFlag(nullptr);
    SetWorldRenderHooks({});
    CharacterScreenHooks screens = GetCharacterScreenHooks();
    screens.setOwnObjectType = nullptr;
    SetCharacterScreenHooks(std::move(screens));
    GameFlowHooks& h = GetGameFlowHooks();
    h.startEntergamePart2 = nullptr;
    h.enterWorld = nullptr;
    h.teleport = nullptr;
    h.enterGameWorldState = nullptr;
    h.enterGameName = nullptr;
    h.anyObjectSwitch = nullptr;
    h.drawLoadingScreen = nullptr;
    h.removeWorldObjects = nullptr;
    EnterWorldHooks entry = GetEnterWorldHooks();
    entry.clearSelectedTarget = nullptr;
    SetEnterWorldHooks(std::move(entry));
    JoinEntergamePart2Thread();
    // The adapter stays: a handler running on another thread may still hold it.
}

}  // namespace startup
