// The game flow's state that its handlers (GameFlow.h) share with the steps they call: the flags
// of the entry and the world reload, the chosen character's name, the clock of the flow's waits,
// the hooks that higher areas register, and the way a request goes out. The steps (the placement
// thread and the world entry in EnterWorld.h, the game thread in VRKSocket.h, the render thread)
// include this and not the handlers, which call them.
//
// Work that belongs to higher areas (the windows, the world's objects, the character's files) is
// reached through the hooks they register; an empty hook is skipped, so the flow runs before those
// areas exist.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "game/PlayerRecord.h"
#include "Network/VRKPacket.h"

namespace flowmsg {
// Entering the game with the chosen character (the flow's messages are in GameFlow.h).
constexpr uint16_t kRequestEnterGame = 13;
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
    // Enter game (13) and the placement thread: whether the smooth tiles are ready (default:
    // g_boSmoothTilesReady).
    std::function<bool()> smoothTilesReady;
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
    // Reload (38), once the character is saved: the old world emptied, the windows cleared, the
    // next character's files read (which the game thread's first enter request reads too).
    std::function<void()> removeWorldObjects;
    std::function<void()> clearWindows;
    std::function<void()> loadCharacter;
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
