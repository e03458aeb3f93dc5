// The state of the game flow shared by the game thread, the handshake, the character screens and
// the dispatcher, and the dispatcher's handlers of the flow messages (enter game 13, the world
// updates 16/60, character reload 38, enter world 46, teleport 57).
//
// Work that belongs to higher areas (placing the character, starting the render thread, saving
// the character, clearing the windows) is reached through hooks they register; an empty hook is
// skipped, so the flow runs before those areas exist.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "game/PlayerRecord.h"
#include "Network/VRKPacket.h"

// The ids of the flow's messages and of the requests it sends. Each message constant's comment says
// what its message does (scripts/message-index lists them in docs/messages.md).
namespace flowmsg {
// the entry accepted: own id, place, world, clock and the character's values; the world is placed
constexpr uint16_t kEnterGame = 13;
constexpr uint16_t kWorldUpdate = 16;  // a world update: the first starts the world threads, acknowledges a placement
constexpr uint16_t kWorldView = 60;    // the view of the place, handled as a world update
constexpr uint16_t kReloadCharacter = 38;   // a character switch accepted: the world is left and the chosen one entered
constexpr uint16_t kEnterWorld = 46;        // the character is in the world
constexpr uint16_t kTeleport = 57;          // the own character moves to a place and world
constexpr uint16_t kOwnPosition = 1;        // the own position; a jump asks for the view of the new place
constexpr uint16_t kOwnPositionReport = 9;  // the own position, answering the client's position report
constexpr uint16_t kGameMasterFlag = 97;    // the game-master flag, or the any-object switch
constexpr uint16_t kMaskIndex = 234;        // the own mask index (which objects' lights and states apply)
constexpr uint16_t kAreaLinks = 189;        // the area links of one world, which the map window marks
// Entering the game with the chosen character; acknowledging a placement. (The view of the place
// the character is in is request::kWorldView, Network/RequestIds.h.)
constexpr uint16_t kRequestEnterGame = 13, kRequestPlacementAck = 46;
}  // namespace flowmsg

// World-entry and flow flags.
struct GameFlowState {
    std::atomic<bool> characterChosen{false};
    std::atomic<bool> entryComplete{false};
    std::atomic<bool> entryFailed{false};  // the placement thread gave up: stop waiting for it
    // A placement waits for its acknowledgement: the next world update sends request 46.
    std::atomic<bool> enterAckPending{false};
    std::atomic<bool> positionUpdate{false};  // TeleportPending
    std::atomic<int32_t> enterState{0};       // 0 in the world, 1 reload under way, 2 first 46 of it
    std::atomic<int32_t> worldReload{0};
    std::atomic<bool> reentryMark{false};
    std::atomic<bool> worldStarted{false};  // the first world message has started the threads
    std::atomic<bool> pickGridRefresh{false};
    std::atomic<uint32_t> enterWorldCount{0};
    std::atomic<uint32_t> teleportCount{0};
    // The player's position was taken from the first object message (98) about the own
    // character; cleared before a character switch so that the next one is taken again.
    std::atomic<bool> ownPositionTaken{false};
    // Back to the state of a process that has not entered the world yet: a second session in one
    // process (a scene drawn again, a run after another) starts its world threads and counts its
    // world messages anew.
    void Reset() {
        characterChosen = false;
        entryComplete = false;
        entryFailed = false;
        enterAckPending = false;
        positionUpdate = false;
        enterState = 0;
        worldReload = 0;
        reentryMark = false;
        worldStarted = false;
        pickGridRefresh = false;
        enterWorldCount = 0;
        teleportCount = 0;
        ownPositionTaken = false;
    }
};
GameFlowState& GetGameFlow();
// The chosen character's name (for request 13 and the reload).
std::string GetChosenCharacterName();
void SetChosenCharacterName(const std::string& name);

// The world state at the end of the enter-game reply: the winter flag, then the game clock with
// the day of the week before the week.
struct EnterGameWorldState {
    uint8_t winter = 0;  // not 0: the winter set of the terrain
    uint8_t second = 0, minute = 0, hour = 0, day = 0, week = 0, month = 0;
    uint16_t year = 0;
    bool clockSent = true;  // false: the reply ended inside the clock, which keeps its time
    bool operator==(const EnterGameWorldState&) const = default;
};

// The character's values at the end of the enter-game reply, after the clock: what the status (43)
// and the gold (53) tell later, so that the windows are right from the first frame. All big-endian:
// level u16, life u32, maximum life u32, mana u16, maximum mana u16, the experience at which the
// next level begins (two u32, high half first), the seven attribute bases (u16 each), gold (i64).
struct EnterGameCharacter {
    static constexpr size_t kBytes = 2 + 4 + 4 + 2 + 2 + 8 + 7 * 2 + 8;
    uint16_t level = 0;
    uint32_t life = 0, lifeMax = 0;
    uint16_t mana = 0, manaMax = 0;
    int64_t experienceNext = 0;
    std::array<uint16_t, 7> attributeBase{};
    int64_t gold = 0;
    bool operator==(const EnterGameCharacter&) const = default;
};

struct GameFlowHooks {
    // Enter game (13): start the placement thread (false: not created yet, retried every 100 ms);
    // draw one loading screen while waiting.
    std::function<bool()> startEntergamePart2;
    std::function<void()> drawLoadingScreen;
    std::function<bool()> smoothTilesReady;  // default: g_boSmoothTilesReady
    // Enter game (13) of the character chosen in the list (not of a reload): the session's
    // character-chosen step (the chat history starts empty).
    std::function<void()> characterChosen;
    // After a reload, the windows re-read their settings and macros.
    std::function<void()> afterReload;
    // Enter game (13), before the placement: the item windows are built (or, after a reload,
    // take their saved layouts again) and show the character's values; an entry that is no
    // reload opens the HUD windows.
    std::function<void(bool reload)> enterGame;
    // First world message: clear and flip the back buffer twice, start the render thread and the
    // mouse-action thread.
    std::function<void()> startWorldThreads;
    // Reload (38).
    std::function<bool()> isRenderParked;
    std::function<void()> saveCharacter;
    std::function<void()> removeWorldObjects;
    std::function<void()> clearWindows;
    std::function<void()> loadCharacter;
    // Reload (38), once the next character's options are read and when they ask for it
    // (LAST_WASD_MODE_ENABLED): its W/A/S/D mode announced without a change, as the game thread
    // does at the first entry.
    std::function<void()> announceWasdMode;
    // Enter world (46) and teleport (57), completed by the world area.
    std::function<void()> enterWorld;
    std::function<void(int16_t x, int16_t y, int16_t world)> teleport;
    // Sends a request (default: the process-wide connection).
    std::function<void(const VRKPacket&)> send;
    // Enter game (13): the help book opened at a page (a new character's first entry of the run,
    // or the first connection of the installation).
    std::function<void(int page)> showHelpPage;
    // Enter game (13), before the item windows and the placement: the winter flag and the game
    // clock that the reply carries (only when it carries them).
    std::function<void(const EnterGameWorldState&)> enterGameWorldState;
    // Enter game (13), before the item windows: the name of the character entering, for the
    // windows that show it.
    std::function<void(const std::string& name)> enterGameName;
    // Enter game (13) whose reply carries the character's values, before the windows are built
    // and refreshed for the entry: the player record takes them.
    std::function<void(const EnterGameCharacter&)> enterGameCharacter;
    // Message 97, kind 2: the any-object switch of the unit position query.
    std::function<void(bool on)> anyObjectSwitch;
};
void SetGameFlowHooks(GameFlowHooks hooks);
GameFlowHooks& GetGameFlowHooks();
// The clock of the flow's waits (tests drive it by hand).
void SetGameFlowClock(IClock* clock);
IClock& GameFlowClock();

// Sends through the hook, or through the process-wide connection.
void SendRequest(const VRKPacket& packet);
// Request 13: u8 name length, the name, u32 login reply value. A name longer than 255 bytes does
// not fit its length: no request (nothing is built, sent or logged here).
std::optional<VRKPacket> BuildEnterGameRequest(const std::string& name, uint32_t loginValue);
// The same request sent through SendRequest; false (and a debug log line) when nothing is sent.
bool SendEnterGameRequest(const std::string& name, uint32_t loginValue);

// Whether entering the game opens the help book's first page: a new character (experience 0)
// once per run, or the settings' first connection. Either way the once-per-run mark and the
// first-connection setting are cleared.
bool TakeHelpOnEntry(int64_t experience);
// Sets the once-per-run mark again (as at start).
void ResetHelpOnEntryMark();

// The enter-game reply (13): u32 mask index, u32 own id, i16 x, i16 y, u16 world; then,
// optionally, the experience as two u32 halves, high first; then, optionally, u8 winter, u8
// second, u8 minute, u8 hour, u8 day, u8 week, u8 month and u16 year. A reply that ends early is
// still an entry: the values it carries whole are read and the others keep their defaults (the
// experience and the clock are each one value; a part of one is not used). The decoder never
// throws; a cut reply is logged.
struct EnterGameReply {
    uint32_t maskIndex = 0;
    uint32_t ownId = 0;
    int16_t x = 0, y = 0;
    uint16_t world = 0;
    int64_t experience = -1;                        // -1: not sent
    std::optional<EnterGameWorldState> worldState;  // present once the winter byte came
    std::optional<EnterGameCharacter> character;    // present when the values came whole
    bool cut = false;                               // the reply ended inside a value
};
EnterGameReply DecodeEnterGameReply(VRKPacket& packet);

// Registers the flow handlers with the dispatcher.
void RegisterGameFlowHandlers();

// The handlers (public for tests and the fuzz target).
void HandleEnterGameReply(VRKPacket& packet);      // 13
void HandleWorldUpdate(VRKPacket& packet);         // 16 and 60
void HandleReloadCharacter(VRKPacket& packet);     // 38
void HandleEnterWorldMessage(VRKPacket& packet);   // 46
void HandleTeleportMessage(VRKPacket& packet);     // 57
void HandleOwnPositionMessage(VRKPacket& packet);  // 1 and 9
void HandleGameMasterFlag(VRKPacket& packet);      // 97: game master, any-object switch
void HandleMaskIndex(VRKPacket& packet);           // 234

// A well-formed example of each registered message (id first), for tests and the fuzz corpus.
struct SampleMessage {
    uint16_t id;
    VRKPacket packet;
};
std::vector<SampleMessage> GameFlowSampleMessages();

// Start-up: the dispatcher becomes the connection's in-game handler and the flow handlers are
// registered.
void InstallGameDispatcher();
