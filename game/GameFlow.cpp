#include "game/GameFlow.h"

#include <algorithm>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/LoadingThreads.h"
#include "core/ProcessState.h"
#include "core/SaveGame.h"
#include "core/UserSettings.h"
#include "game/AccountCharacters.h"
#include "game/AreaLinkMessage.h"
#include "game/EnterWorld.h"
#include "game/LevelMessage.h"
#include "game/Packet.h"
#include "game/Placement.h"
#include "game/RenderThread.h"
#include "game/VRKSocket.h"
#include "game/Walking.h"
#include "Network/Comm.h"
#include "platform/TraceLog.h"
#include "Network/RequestIds.h"

namespace {

constexpr uint32_t kEntergameRetryMs = 100;
constexpr uint32_t kLoadingFrameMs = 50;
constexpr uint32_t kRenderParkStepMs = 100;
constexpr int kRenderParkSteps = 100;  // bounded: the render thread may not exist

std::atomic<bool> g_helpOnEntryMark{true};

}  // namespace

bool TakeHelpOnEntry(int64_t experience) {
    UserSettings& settings = UserSettings::Instance();
    const bool newCharacter = experience == 0 && g_helpOnEntryMark.load();
    if (!newCharacter && !settings.GetFirstTimeConnection()) return false;
    g_helpOnEntryMark = false;
    settings.SetFirstTimeConnection(false);
    return true;
}

void ResetHelpOnEntryMark() { g_helpOnEntryMark = true; }

EnterGameReply DecodeEnterGameReply(VRKPacket& packet) {
    EnterGameReply r;
    // Each value is read only when it came whole, and the first one that did not ends the
    // reading. The reply may end before an optional part; any other end is a cut.
    bool ended = false;
    const char* cutAt = nullptr;
    const auto whole = [&](size_t bytes, const char* name, bool optional) {
        if (ended) return false;
        if (packet.GetRemaining() >= bytes) return true;
        ended = true;
        if (!optional || packet.GetRemaining() > 0) cutAt = name;
        return false;
    };
    if (whole(4, "the mask index", false)) r.maskIndex = packet.Get32();
    if (whole(4, "the own id", false)) r.ownId = packet.Get32();
    if (whole(2, "x", false)) r.x = packet.GetSigned16();
    if (whole(2, "y", false)) r.y = packet.GetSigned16();
    if (whole(2, "the world", false)) r.world = packet.Get16();
    if (whole(8, "the experience", true)) {
        const uint64_t high = packet.Get32();
        r.experience = int64_t(((high << 32) | packet.Get32()) & uint64_t(INT64_MAX));
    }
    if (whole(1, "the winter flag", true)) {
        EnterGameWorldState w;
        w.winter = packet.Get8();
        w.clockSent = whole(8, "the clock", false);
        if (w.clockSent) {
            w.second = packet.Get8();
            w.minute = packet.Get8();
            w.hour = packet.Get8();
            w.day = packet.Get8();
            w.week = packet.Get8();
            w.month = packet.Get8();
            w.year = packet.Get16();
        }
        r.worldState = w;
        if (w.clockSent && whole(EnterGameCharacter::kBytes, "the character's values", true)) {
            EnterGameCharacter c;
            c.level = packet.Get16();
            c.life = packet.Get32();
            c.lifeMax = packet.Get32();
            c.mana = packet.Get16();
            c.manaMax = packet.Get16();
            const uint64_t high = packet.Get32();
            c.experienceNext = int64_t(((high << 32) | packet.Get32()) & uint64_t(INT64_MAX));
            for (uint16_t& base : c.attributeBase) base = packet.Get16();
            c.gold = packet.GetSigned64();
            r.character = c;
        }
    }
    if (cutAt) {
        r.cut = true;
        DEBUG_LOG("enter-game reply cut short: %s and what follows keep their defaults", cutAt);
    }
    return r;
}

void HandleEnterGameReply(VRKPacket& packet) {
    const EnterGameReply reply = DecodeEnterGameReply(packet);
    // In the world the render thread draws and does not park for an entry: a reply that neither
    // an entry nor a reload asked for is not an answer to anything.
    if (GetClientState().inGame.load() != 0 && GetGameFlow().worldReload.load() == 0) {
        DEBUG_LOG("enter-game reply in the world without a reload: ignored");
        return;
    }
    const uint32_t mask = reply.maskIndex, ownId = reply.ownId;
    const int16_t x = reply.x, y = reply.y;
    const uint16_t world = reply.world;
    const int64_t experience = reply.experience;

    GameFlowState& flow = GetGameFlow();
    PlayerRecord& player = GetPlayer();
    if (flow.characterChosen.exchange(false) && GetGameFlowHooks().characterChosen)
        GetGameFlowHooks().characterChosen();
    player.maskIndex = mask;
    player.ownId = ownId;
    player.x = x;
    player.y = y;
    player.world = world;
    player.experience = experience;
    flow.entryComplete = false;
    flow.entryFailed = false;

    IClock& clock = GameFlowClock();
    GameFlowHooks& hooks = GetGameFlowHooks();
    if (reply.worldState && hooks.enterGameWorldState) hooks.enterGameWorldState(*reply.worldState);
    if (hooks.enterGameName) hooks.enterGameName(GetChosenCharacterName());
    if (reply.character && hooks.enterGameCharacter) hooks.enterGameCharacter(*reply.character);
    if (hooks.enterGame) hooks.enterGame(flow.worldReload.load() != 0);
    while (!StartEntergamePart2Thread()) {
        if (g_boQuitApp.load()) return;
        clock.SleepMs(kEntergameRetryMs);
    }
    auto smoothReady = [&] {
        return hooks.smoothTilesReady ? hooks.smoothTilesReady() : g_boSmoothTilesReady.load() != 0;
    };
    while (!(flow.entryComplete.load() && smoothReady())) {
        if (g_boQuitApp.load() || flow.entryFailed.load()) return;
        // The game thread's loading screen, drawn here while the render thread does not exist or
        // is parked.
        VRKSocket::Instance().DrawLoadingFrame();
        clock.SleepMs(kLoadingFrameMs);
    }
    if (flow.worldReload.load() != 0) {
        if (hooks.afterReload) hooks.afterReload();
        flow.worldReload = 0;
        flow.reentryMark = false;
        VRKPacket p;
        p.Put16(request::kWorldView);
        SendRequest(p);
    }
    if (TakeHelpOnEntry(experience) && hooks.showHelpPage) hooks.showHelpPage(0);
}

// 16 and 60, the world updates: the first after login starts the world threads; the first after
// a placement (a teleport, a reload step, the placement of message 46) is acknowledged with
// request 46, once.
void HandleWorldUpdate(VRKPacket&) {
    GameFlowState& flow = GetGameFlow();
    if (!flow.worldStarted.exchange(true)) {
        if (GetGameFlowHooks().startWorldThreads) GetGameFlowHooks().startWorldThreads();
        flow.pickGridRefresh = true;
    }
    if (flow.enterAckPending.exchange(false)) {
        VRKPacket p;
        p.Put16(flowmsg::kRequestPlacementAck);
        SendRequest(p);
    }
}

// 38: u8 result; anything but 0 is ignored, and so is an acceptance while no character of the
// list is chosen (nothing to switch to).
void HandleReloadCharacter(VRKPacket& packet) {
    const uint8_t result = packet.Get8();
    if (result != 0) return;
    AccountCharacters& characters = AccountCharacters::Instance();
    const int8_t index = characters.SwitchIndex();
    if (index < 0 || index >= characters.Count() || index >= AccountCharacters::kMaxEntries) {
        DEBUG_LOG("character switch accepted without a chosen character (%d): ignored", int(index));
        return;
    }
    GameFlowState& flow = GetGameFlow();
    GameFlowHooks& hooks = GetGameFlowHooks();
    flow.reentryMark = true;
    flow.worldReload = 1;
    GetClientState().inGame = 0;
    GetClientState().ClearScrollIndicators();
    IClock& clock = GameFlowClock();
    for (int i = 0; i < kRenderParkSteps && !IsRenderParked() && !g_boQuitApp.load(); ++i)
        clock.SleepMs(kRenderParkStepMs);
    flow.enterState = 1;
    // Once the render thread is parked. The windows store their lists under the save lock, each
    // taking the UI lock inside it.
    SaveGame::GetInstance().Save();
    if (hooks.removeWorldObjects) hooks.removeWorldObjects();
    const CharacterEntry entry = characters.Entry(index);
    const std::string& name = entry.name;
    SetChosenCharacterName(name);
    GetPlayer().SetCharacterInPlay(name);
    // The character that comes has its list entry's level (an entry without one keeps the level
    // as it is): a level message that only repeats it is no rise.
    if (LevelMessageTarget* level = GetLevelMessageTarget(); level && entry.level > 0)
        ApplyListedLevel(static_cast<uint16_t>(entry.level), *level);
    if (hooks.clearWindows) hooks.clearWindows();
    if (hooks.loadCharacter) hooks.loadCharacter();
    // When the next character's options ask for it, its W/A/S/D mode is announced without a
    // change, as the game thread does at the first entry.
    if (CharacterOptions::Instance().GetLastWasdModeEnabled()) VRKSocket::Instance().ToggleWasdMode(false);
    SendEnterGameRequest(GetPlayer().GetCharacterInPlay(), GetPlayer().loginReplyValue.load());
}

void HandleEnterWorldMessage(VRKPacket&) {
    GameFlowState& flow = GetGameFlow();
    GetClientState().inGame = 1;
    flow.positionUpdate = false;
    flow.enterAckPending = false;
    const uint32_t entries = flow.enterWorldCount.fetch_add(1) + 1;
    qyx::platform::TraceLog("game: in the world (entry %u)", entries);
    EnterWorldStep();
}

// 57: i16 x, i16 y, i16 world.
void HandleTeleportMessage(VRKPacket& packet) {
    const int16_t x = packet.GetSigned16();
    const int16_t y = packet.GetSigned16();
    const int16_t world = packet.GetSigned16();
    GameFlowState& flow = GetGameFlow();
    flow.teleportCount.fetch_add(1);
    // The partner is left behind: the teleport reports the conversation to the server before it
    // forgets the partner, and raises the position-update flag itself, only in game.
    TeleportStep(x, y, world);
}

// 1 and 9: i16 x, i16 y, the own character's tile; after 1 a far move asks for the view again.
void HandleOwnPositionMessage(VRKPacket& packet) {
    packet.SetPosition(0);
    const uint16_t id = packet.Get16();
    const int16_t x = packet.GetSigned16();
    const int16_t y = packet.GetSigned16();
    // After message 1 a jump asks for the view of the new place.
    if (MoveOwnCharacter(x, y) == OwnMove::kJump && id == flowmsg::kOwnPosition) {
        VRKPacket view;
        view.Put16(request::kWorldView);
        SendRequest(view);
    }
}

// 97: u8 kind, u8 value; kind 1 is the game-master flag, kind 2 the any-object switch (on when
// the value is not 0); other kinds are ignored.
void HandleGameMasterFlag(VRKPacket& packet) {
    const uint8_t kind = packet.Get8();
    const uint8_t value = packet.Get8();
    if (kind == 1) GetPlayer().gameMaster = value != 0;
    if (kind == 2 && GetGameFlowHooks().anyObjectSwitch) GetGameFlowHooks().anyObjectSwitch(value != 0);
}

// 234: u16 mask index.
void HandleMaskIndex(VRKPacket& packet) { GetPlayer().maskIndex = packet.Get16(); }

void RegisterGameFlowHandlers() {
    PacketDispatcher& d = PacketDispatcher::Instance();
    d.Register(flowmsg::kEnterGame, &HandleEnterGameReply);
    d.Register(flowmsg::kWorldUpdate, &HandleWorldUpdate);
    d.Register(flowmsg::kWorldView, &HandleWorldUpdate);
    d.Register(flowmsg::kReloadCharacter, &HandleReloadCharacter);
    d.Register(flowmsg::kEnterWorld, &HandleEnterWorldMessage);
    d.Register(flowmsg::kTeleport, &HandleTeleportMessage);
    d.Register(flowmsg::kOwnPosition, &HandleOwnPositionMessage);
    d.Register(flowmsg::kOwnPositionReport, &HandleOwnPositionMessage);
    d.Register(flowmsg::kGameMasterFlag, &HandleGameMasterFlag);
    d.Register(flowmsg::kMaskIndex, &HandleMaskIndex);
    d.Register(flowmsg::kAreaLinks, &HandleAreaLinks);
}

std::vector<SampleMessage> GameFlowSampleMessages() {
    std::vector<SampleMessage> out;
    auto add = [&](uint16_t id, auto&& fill) {
        VRKPacket p;
        p.Put16(id);
        fill(p);
        out.push_back({id, std::move(p)});
    };
    using namespace flowmsg;
    add(kEnterGame, [](VRKPacket& p) { p.Put32(3).Put32(777).Put16(120).Put16(340).Put16(1).Put32(0).Put32(0); });
    add(kWorldUpdate, [](VRKPacket&) {});
    add(kWorldView, [](VRKPacket&) {});
    add(kReloadCharacter, [](VRKPacket& p) { p.Put8(0); });
    add(kEnterWorld, [](VRKPacket&) {});
    add(kTeleport, [](VRKPacket& p) { p.Put16(100).Put16(200).Put16(2); });
    add(kOwnPositionReport, [](VRKPacket& p) { p.Put16(121).Put16(340); });
    add(kOwnPosition, [](VRKPacket& p) { p.Put16(200).Put16(340); });
    add(kGameMasterFlag, [](VRKPacket& p) { p.Put8(1).Put8(1); });
    add(kMaskIndex, [](VRKPacket& p) { p.Put16(9); });
    add(kAreaLinks,
        [](VRKPacket& p) { p.Put16(0).Put16(1).Put16(100).Put16(345).Put16(0).Put16(0).Put16(0).Put16(0); });
    return out;
}

void InstallGameDispatcher() {
    RegisterGameFlowHandlers();
    Comm::Get().SetDispatcher(&ProcessPacket);
}
