// The world's adapters: the map view and the world objects as the game area's interfaces see them,
// one class per interface, each in a file of its own: PlacementWorldAdapter.cpp (the placements),
// EntryWorldAdapter.cpp (the entry), WorldMessageAdapter.cpp (the world messages),
// ObjectMessageAdapter.cpp (the object messages) and WalkWorldAdapter.cpp (the walk), on
// WorldAdapterBase.h. They share the World and Objects locks of the map view and the object list
// and the world entry's options; each takes the locks its calls need (World before Objects).
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/Clock.h"
#include "game/EnterWorld.h"
#include "game/ObjectMessages.h"
#include "game/Placement.h"
#include "game/Walking.h"
#include "game/WorldMessages.h"
#include "world/Tileset.h"
#include "world/VisualObjectList.h"

namespace startup {

struct WorldEntryOptions {
    // A line of the program for the chat log, with its copy over the game view (text, colour
    // 0x00BBGGRR). Default: the chat history window.
    std::function<void(const std::string&, uint32_t)> chatLine;
    // Ends the program without logout (the close marker of the program's own closes).
    std::function<void()> closeWithoutLogout;
    // Area music after every change of the own position (default: the game music follows the
    // player's tile).
    std::function<void()> areaMusic;
    // A localized text (default: the text table).
    std::function<std::string(int)> text;
    // Clock of the wait before that close and of the level-up notice's start (default: the
    // system's, the game loop's clock that ends the notice).
    IClock* clock = nullptr;
    // Whether the world-message handlers are registered with the process-wide dispatcher.
    bool registerHandlers = true;
};

// The new or moved object that an object position message describes.
ObjectSpawn SpawnOfPositionMessage(const ObjectPositionMessage& message);
// The object list's side of a seraph's arrival and of a spell effect (the caller holds the
// list's locks): a character's decoration (or the character moved, when it is in view already),
// the own character's transformation form and the effect object, each under an id of its own.
void AddCharacterDecoration(VisualObjectList& list, const CharacterMessage& m, uint16_t type, int8_t light);
void AddOwnTransformation(VisualObjectList& list, uint16_t type, uint16_t x, uint16_t y);
void AddSpellEffect(VisualObjectList& list, const SpellEffectMessage& m);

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

// The world entry's options, replaced whole; a handler keeps the set it started with.
class WorldEntryOptionsHolder {
public:
    void Set(WorldEntryOptions options);
    std::shared_ptr<const WorldEntryOptions> Get() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const WorldEntryOptions> options_ = std::make_shared<const WorldEntryOptions>();
};

// The program's adapters over the map view and the object list, one per interface, with the
// options they share. Made once, never freed: a handler on another thread may still hold one.
struct WorldAdapterSet {
    WorldEntryOptionsHolder* options = nullptr;
    PlacementWorld* placement = nullptr;
    EntryWorld* entry = nullptr;
    WorldMessageTarget* messages = nullptr;
    ObjectMessageTarget* objectMessages = nullptr;
    WalkWorld* walk = nullptr;
};
const WorldAdapterSet& TheWorldAdapters();

// The adapters' makers, one in each adapter's file, for TheWorldAdapters(). Each call makes a new
// adapter, never freed.
PlacementWorld* MakePlacementWorldAdapter(Tileset& tiles, VisualObjectList& objects,
                                          const WorldEntryOptionsHolder& options);
EntryWorld* MakeEntryWorldAdapter(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options);
WorldMessageTarget* MakeWorldMessageAdapter(Tileset& tiles, VisualObjectList& objects,
                                            const WorldEntryOptionsHolder& options);
ObjectMessageTarget* MakeObjectMessageAdapter(Tileset& tiles, VisualObjectList& objects,
                                              const WorldEntryOptionsHolder& options);
WalkWorld* MakeWalkWorldAdapter(Tileset& tiles, VisualObjectList& objects, const WorldEntryOptionsHolder& options);

}  // namespace startup
