// The dispatcher's handlers of the flow messages (enter game 13, the world updates 16/60,
// character reload 38, enter world 46, teleport 57, ...). They call the game area's steps
// themselves: the placement thread, the loading screen, the world entry and the teleport
// (EnterWorld.h), the render thread's park (RenderThread.h), the W/A/S/D announcement (VRKSocket.h)
// and the character's save (core/SaveGame.h). What higher areas do (starting the render thread,
// clearing the windows, ...) goes through the hooks of FlowState.h, which also holds the state the
// handlers share with those steps.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/FlowState.h"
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
// Acknowledging a placement (the enter request is FlowState.h's; the view of the place the
// character is in is request::kWorldView, Network/RequestIds.h).
constexpr uint16_t kRequestPlacementAck = 46;
}  // namespace flowmsg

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
