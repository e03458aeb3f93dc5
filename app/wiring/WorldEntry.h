// Wiring of entering the world: the map view and the world objects (world/) serve the game
// flow's placements, the entry thread and the world-message handlers (game/), and those
// handlers are registered with the dispatcher.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Clock.h"
#include "display/TextFont.h"

class CV2Sprite;
class VRKPacket;

class WorldMessageTarget;
struct VRKSocketHooks;
struct ObjectPositionMessage;
struct ObjectSpawn;
struct CharacterMessage;
struct SpellEffectMessage;
class VisualObjectList;

namespace startup {

struct WorldEntryOptions {
    // A line for the chat log (sender, its pieces, colour 0x00BBGGRR, on-screen copy). Default:
    // the chat history window.
    std::function<void(const std::string&, const MixedText&, uint32_t, bool)> chatLine;
    // Ends the program without logout (the close marker of the program's own closes).
    std::function<void()> closeWithoutLogout;
    // Area music for the new place after a placement (default: the game music follows the
    // player's tile).
    std::function<void()> areaMusic;
    // A localized text (default: the text table).
    std::function<std::string(int)> text;
    // Clock of the wait before that close.
    IClock* clock = nullptr;
    // Whether the world-message handlers are registered with the process-wide dispatcher.
    bool registerHandlers = true;
};

// The inventory (Inventory.cpp): what the windows above the items family show of its messages,
// its tabs, the item source of the active effects.
void WireInventory();

// Installs everything; call once at start-up after the dispatcher is installed.
void WireWorldEntry(WorldEntryOptions options = {});
// The game thread's hooks into the map view and the world objects: the object update, the
// Objects lock and the occupied-cell grid of the movement step, the game clock, the banner expiry,
// the world table and the object reset of the login. Fills those fields of `hooks`; the caller
// registers them with the game thread. The game loop passes about once a millisecond; the world
// objects take one update per world tick (16 a second) on `clock` (default: the system clock).
void AddWorldGameThreadHooks(VRKSocketHooks& hooks, IClock* clock = nullptr);
// Removes the registrations (tests).
void UnwireWorldEntry();
// The world as the world-message handlers see it (after WireWorldEntry).
WorldMessageTarget& WorldEntryTarget();
// The new or moved object that an object position message describes.
ObjectSpawn SpawnOfPositionMessage(const ObjectPositionMessage& message);
// The object list's side of a seraph's arrival and of a spell effect (the caller holds the
// list's locks): a character's decoration (or the character moved, when it is in view already),
// the own character's transformation form and the effect object, each under an id of its own.
void AddCharacterDecoration(VisualObjectList& list, const CharacterMessage& m, uint16_t type, int8_t light);
void AddOwnTransformation(VisualObjectList& list, uint16_t type, uint16_t x, uint16_t y);
void AddSpellEffect(VisualObjectList& list, const SpellEffectMessage& m);

}  // namespace startup
