#include "app/wiring/WorldEntry.h"

#include "app/wiring/Session.h"
#include "app/wiring/WorldAdapters.h"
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
#include "Interface/windowkit/Notices.h"
#include "game/RenderFrame.h"
#include "Network/Comm.h"
#include "sprites/RandomGenerator.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/NTime.h"
#include "world/ObjectServices.h"
#include "world/Weather.h"
#include "world/Tileset.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace startup {
namespace {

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
    // Stamped on the world's clock (the system's unless the wiring was given one), which the game
    // loop's expiry of the notice reads too.
    void RaiseLevelUpNotice() override {
        const IClock* clock = TheWorldAdapters().options->Get()->clock;
        Tileset::Instance().RaiseBanner(clock ? clock->NowMs() : TimeGetTime());
    }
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
// Set while the only registered world is the stand-in of WireWorldEntry.
std::atomic<bool> g_standInWorld{false};

void RegisterWithDispatcher(uint16_t id, void (*handler)(VRKPacket&)) {
    PacketDispatcher::Instance().Register(id, handler);
}

}  // namespace

void WireWorldEntry(WorldEntryOptions options) {
    std::lock_guard<std::mutex> l(g_wireMutex);
    const bool registerHandlers = options.registerHandlers;
    const WorldAdapterSet& adapters = TheWorldAdapters();
    adapters.options->Set(std::move(options));
    SetPlacementWorld(adapters.placement);
    SetEntryWorld(adapters.entry);
    SetWorldMessageTarget(adapters.messages);
    SetLevelMessageTarget(&g_levelAdapter);
    SetObjectMessageTarget(adapters.objectMessages);
    SetWalkWorld(adapters.walk);
    {
        // The party members are the social family's (its module fills them at the hooks step,
        // which runs before this wiring): the program's own fields join them.
        ObjectServiceHooks services = GetObjectServiceHooks();
        services.averageDrawMs = [] { return GetRenderState().averageDrawMs.load(); };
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
    // The draw passes highlight the hovered object and the selected and locked targets of the mouse.
    SetDrawTargetsSource([] {
        DrawTargets t;
        t.hovered = HoveredObjectId.load();
        t.selected = CurrentTargetId.load();
        t.locked = LockedTargetId.load();
        return t;
    });
    // The animated decorations have the map's foreground drawn again in front of them.
    SetForegroundRedraw([](int32_t column, int32_t row, int32_t originX, int32_t originY, int32_t scrollX,
                           int32_t scrollY, DDrawSurface* surface, int32_t, const RECT& area) {
        Tileset::Instance().RedrawForegroundInRect(column, row, scrollX, scrollY, originX, originY, surface, &area);
    });
    // A teleport out of a conversation takes the target frame's object with it.
    EnterWorldHooks entry = GetEnterWorldHooks();
    entry.clearSelectedTarget = [] {
        CurrentTargetId = 0;
        ActionTargetId = 0;
    };
    SetEnterWorldHooks(std::move(entry));
    WorldRenderHooks render;
    render.applyPendingOwnType = [] { VisualObjectList::Instance().ApplyPendingOwnType(); };
    render.drawWorld = [](bool fullRedraw, int32_t x, int32_t y, bool fullRate) {
        Tileset::Instance().DrawFrame(fullRedraw, x, y, fullRate);
    };
    render.coversBackBuffer = [] { return true; };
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
    }
    // The session's part: the game flow's hooks the world answers, the families' messages.
    WireSessionWorldEntry(registerHandlers ? &RegisterWithDispatcher : nullptr);
    // The first map-window load keeps the connection alive while the graphics preload.
    Tileset::MapLoadHooks mapLoad;
    mapLoad.resetReceiveTime = [] { Comm::Get().ResetReceiveTime(); };
    mapLoad.keepAlive = [] {
        VRKPacket keepAlive;
        keepAlive.Put16(Comm::kKeepAliveId);
        SendRequest(keepAlive);
    };
    Tileset::Instance().SetMapLoadHooks(std::move(mapLoad));
    // Steps move the walk-to-target origin, a reload stops walking first and asks for the view.
    Tileset::ScrollHooks scroll;
    scroll.resetWalkOrigin = [] { ResetWalkOrigin(); };
    scroll.stopWalking = [] { StopWalking(); };
    scroll.sendRequest = [](const VRKPacket& request) { SendRequest(request); };
    Tileset::Instance().SetScrollHooks(std::move(scroll));
    // The daylight reads the map's light layer under the player (the death mode is the HUD
    // family's).
    NTime::LightSources light = NTime::GetLightSources();
    light.mapLight = [] {
        const VRKPlayer& p = VRKPlayer::Instance();
        return Tileset::Instance().GetLightColour(VRKPlayer::Get(p.m_x), VRKPlayer::Get(p.m_y));
    };
    NTime::SetLightSources(light);
    // The weather overrides' lines are notices in the weather's colour.
    Weather::SetChatSink([](const std::string& text, uint32_t colour) {
        Notices::PostInColour(text, colour, Notices::Style::kOnScreen);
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
    hooks.msUntilObjectsUpdate = [ticks] { return ticks->MsUntilNextTick(); };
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

void UnwireWorldEntry() {
    std::lock_guard<std::mutex> l(g_wireMutex);
    Tileset::Instance().SetScrollHooks({});
    SetPlacementWorld(nullptr);
    SetDrawTargetsSource(nullptr);
    SetEntryWorld(nullptr);
    SetWorldMessageTarget(nullptr);
    SetLevelMessageTarget(nullptr);
    SetObjectMessageTarget(nullptr);
    // The program's own fields go; the families' stay with their modules.
    ObjectServiceHooks services = GetObjectServiceHooks();
    services.averageDrawMs = nullptr;
    services.hasPickCallback = nullptr;
    services.ctrlOrAltHeld = nullptr;
    services.random = nullptr;
    services.releaseSeraph = nullptr;
    SetObjectServiceHooks(services);
    SetWalkWorld(nullptr);
    VisualObjectList::Instance().SetSortedFlag(nullptr);
    SetWorldRenderHooks({});
    CharacterScreenHooks screens = GetCharacterScreenHooks();
    screens.setOwnObjectType = nullptr;
    SetCharacterScreenHooks(std::move(screens));
    UnwireSessionWorldEntry();
    EnterWorldHooks entry = GetEnterWorldHooks();
    entry.clearSelectedTarget = nullptr;
    SetEnterWorldHooks(std::move(entry));
    JoinEntergamePart2Thread();
    // The adapters stay: a handler running on another thread may still hold one.
}

}  // namespace startup
