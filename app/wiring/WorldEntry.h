// Wiring of entering the world: the map view and the world objects (world/) serve the game
// flow's placements, the entry thread and the world-message handlers (game/) through the world's
// adapters (WorldAdapters.h, which also holds the entry's options and the object list's side of
// the arrivals and effects), and those handlers are registered with the dispatcher.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/wiring/WorldAdapters.h"
#include "core/Clock.h"
#include "display/TextFont.h"

class VRKPacket;

class WorldMessageTarget;
struct VRKSocketHooks;

namespace startup {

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

}  // namespace startup
