// The world objects in view around the player, the player's own object, and everything the world
// drawing needs beside them: the item classes and listing flags, the sprite catalogues, marker,
// icon and emote sprites, the eleven light images, the creature skin slots with their sound ids,
// the delayed sounds, the map-animation table, the overlap records and the per-frame draw
// parameters.
//
// The Objects lock (Lock/Unlock, re-entrant) guards the list, every object in it, the own object,
// the skin table, the map-animation table and the overlap records. Every operation except Lock,
// Unlock, the counters and Instance expects it held by the caller. The World lock (Tileset), when
// both are needed, is taken first, on every path (the entry into the world too).
//
// Objects keep their world cells and their offset in cells from the own character (m_viewX,
// m_viewY); the view centre follows the player's cell (SetCentre at placements, ShiftObjects at
// each completed step). The list owns its objects, one per id.
#pragma once
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Clock.h"
#include "core/Locks.h"
#include "sprites/CV2Sprite.h"
#include "sprites/SurfaceSprite.h"
#include "world/DrawOrder.h"
#include "world/IdGrid.h"
#include "world/LightMap.h"
#include "world/ObjectServices.h"
#include "world/ObjectStore.h"
#include "world/SkinCatalogue.h"
#include "world/VRKObject.h"

class BasicSprite;
class DDrawSurface;
class ObjectMapView;

class VisualObjectList;

// The fields of a new world object: the values of an object message, a spawn record or an effect
// the program makes. The defaults are those most callers pass.
struct ObjectSpawn {
    uint32_t id = 0;
    uint16_t type = 0;
    int32_t x = 0, y = 0;  // world cell (0..65535)
    uint8_t facing = 2;    // keypad direction
    uint8_t healthPercent = 100;
    uint32_t attackerId = 0;  // the source (caster) of an effect
    uint32_t targetId = 0;    // the object an effect aims at
    uint8_t status = 0;       // the flag byte (1: a player character)
    int8_t light = 0;
    uint8_t kindCode = 0;      // relation code of the object messages
    uint8_t markerKind = 255;  // combat mode
    uint8_t visibility = 255;  // status byte 3
    uint8_t keepOutOfView = 0;
    uint32_t effectArg = 0;
    uint32_t linkedId = 0;
    uint32_t hostId = 0;  // not used: objects are added without a host
};

// A fixed object the client places itself, and an animated map piece: the same record.
struct LocalObject {
    int16_t x = 0, y = 0, world = 0;
    uint16_t type = 0;
    int16_t id = 0;
    uint8_t status = 0;
    uint8_t light = 0;
};
struct MapAnimation {
    int16_t x = 0, y = 0, world = 0, type = 0, id = 0;
    uint8_t status = 0;
    uint8_t light = 0;
};

// The animated map decoration that covers an object.
struct OverlapAnimation {
    int32_t id = 0;
    int32_t baseId = 0;
    int16_t x = 0, y = 0;
    std::array<uint8_t, 16> drawBlock{};
};

// A sound played 150 ms after it was queued and dropped 2501 ms after.
struct DelayedSound {
    uint32_t created = 0;
    std::unique_ptr<WorldSound> sound;
    bool played = false;
};

class VisualObjectList {
public:
    static constexpr int32_t kFirstLocalId = -10000;
    // Objects farther than this many cells beyond the half view are dropped.
    static constexpr int32_t kViewMargin = 4;
    // More objects than this are not added: a flood of server messages cannot grow the list
    // without bound.
    static constexpr size_t kMaxObjects = 8192;
    static constexpr int kSkinSlots = 350;
    // A skin's sound row holds every reference it takes: up to 13 (the layered character skin).
    static constexpr int kSkinSounds = 13;
    // A skin not drawn for this long is released by the update.
    static constexpr uint32_t kSkinIdleMs = 3600000;
    // The layered character skin (player characters).
    static constexpr int32_t kLayeredCharacterSkin = 71;
    static constexpr int kLights = 11;
    static constexpr int kMapAnimations = 1000;
    static constexpr uint16_t kHearingCells = 25;  // objects this far away and farther are not heard
    static constexpr int32_t kOwnOverlapId = 99999999;
    static constexpr uint32_t kTalkLifeMs = 25000;     // talk text over an object
    static constexpr uint32_t kOwnTalkLifeMs = 10000;  // over the own character
    // Queued attacks kept per object: a flood of attack messages cannot grow a queue without bound.
    static constexpr int32_t kMaxQueuedAttacks = 16;
    static constexpr uint16_t kDefaultOwnType = objtype::kMan;

    static VisualObjectList& Instance();
    VisualObjectList();
    virtual ~VisualObjectList();
    VisualObjectList(const VisualObjectList&) = delete;
    VisualObjectList& operator=(const VisualObjectList&) = delete;

    // The Objects lock (re-entrant).
    void Lock();
    void Unlock();
    CriticalSectionWrapper& LockObject() { return m_lock; }

    // Forgets what the list and the own object kept from the previous login: objects, counters,
    // skin slots, the pending own type (10011), the map-animation table; then loads the local
    // objects of the server logged in to.
    void Reset();

    // ---- Catalogue look-ups ----
    // The item graphics (items, fixtures, doors, sequence frames) by the low 16 bits of an id:
    // find only (null without an entry), or indexed (an id without an entry gets an empty sprite).
    CV2Sprite* FindGraphic(int32_t id);
    CV2Sprite* GetItemGraphic(int32_t type) { return FindGraphic(type); }
    CV2Sprite& GetGraphic(int32_t id);
    size_t ItemGraphicCount() const { return m_animations.size(); }
    // The still sprite of a static unit (types 23000 to 23141), by (type - 23000) as 16 bits; null
    // without an entry, never adds one.
    CV2Sprite* FindEffectGraphic(int32_t type);
    CV2Sprite* GetStaticUnitGraphic(int32_t type) { return FindEffectGraphic(type); }
    size_t StaticUnitGraphicCount() const { return m_staticUnitGraphics.size(); }
    // The id under which an item type's graphic and class are looked up (a door's other facing,
    // a second form of a chest ... share the picture of another id); every other type is itself.
    static uint16_t BaseItemId(uint16_t type);
    // The item class (an InteractionKind) of an id; an id without a class is added with class 0.
    void SetItemClass(uint16_t id, uint8_t itemClass) { m_itemClasses[id] = itemClass; }
    size_t ItemClassCount() const { return m_itemClasses.size(); }

    // ---- Member sprites of the draw pass ----
    static constexpr int kBarElements = 50;
    static constexpr int kTags = 7;
    static constexpr int kSmileys = 136;
    static constexpr int kMarkerSets = 4;
    static constexpr int kMarkerFrames = 12;
    // The tables the graphics catalogue fills at set-up (Objects lock held): the item graphics and
    // the static unit graphics by id, the health bars (style 1, its masks, style 2, its masks), the
    // target frames (style 1, its mask, style 2, its mask; the fifth is not used), the tags, the
    // smileys and the combat-marker frames of sets 1 to 4; and the markers' return to their first
    // frames.
    std::map<uint16_t, CV2Sprite>& ItemGraphicTable() { return m_animations; }
    std::map<uint16_t, CV2Sprite>& StaticUnitGraphicTable() { return m_staticUnitGraphics; }
    std::array<std::array<CV2Sprite, kBarElements>, 4>& HealthBarSprites() { return m_healthBarSprites; }
    std::array<CV2Sprite, 5>& TargetFrameSprites() { return m_sprites; }
    std::array<CV2Sprite, kTags>& TagSprites() { return m_iconSprites; }
    std::array<CV2Sprite, kSmileys>& SmileySprites() { return m_emoteSprites; }
    std::array<std::array<CV2Sprite, kMarkerFrames>, kMarkerSets>& CombatMarkerSprites() {
        return m_combatMarkerSprites;
    }
    void ResetCombatMarkers() { m_combatMarkerCounts.fill(0); }
    static constexpr uint32_t kMarkerTicksPerFrame = 4;
    // The bar element of a health percent: 49 - min(49, percent x 50 / 100), kept within 0..49
    // whatever the server sent.
    static int HealthBarElement(int32_t percent);
    // Health bar styles 1 and 2: the bar of a percent and its mask, the target frame and its
    // mask; null for another style.
    CV2Sprite* HealthBar(int style, int32_t percent);
    CV2Sprite* HealthBarMask(int style, int32_t percent);
    CV2Sprite* TargetFrame(int style);
    CV2Sprite* TargetFrameMask(int style);
    // Tag 1 to 7, smiley 1 to 136; null (nothing drawn) for any other number.
    CV2Sprite* TagSprite(int64_t tag);
    CV2Sprite* SmileySprite(int64_t smiley);
    // The current frame of combat-marker set 1 to 4 (null for another mode), and one counted draw
    // of it: every fourth moves the set to its next frame, after frame 11 back to 0.
    CV2Sprite* CombatMarker(int64_t mode);
    void CountCombatMarkerDraw(int64_t mode);
    uint32_t CombatMarkerFrame(int mode) const;
    uint32_t CombatMarkerTick(int mode) const;

    void RemoveAll();
    // One game-loop tick: talk texts, labels and speech lines expire, value countdowns run, dying
    // forms, corpses and delayed hit sounds follow their timings, idle skins are released. The
    // objects move and animate in the draw pass.
    void UpdateObjects(bool fullRateTick);

    // The own character's object; the same object for the whole run.
    VRKObject* GetOwnObject() { return &m_ownObject; }
    void SetOwnId(uint32_t id) { m_ownObject.m_id = id; }

    // ---- Listed item types ----
    void InitListedItemTypes();
    void MarkListedRange(uint16_t first, uint16_t last);
    // True above 3000; otherwise the type's listing flag.
    bool IsListedType(uint16_t type);

    // ---- View range ----
    // The view centre (the player's cell).
    void SetCentre(int32_t x, int32_t y);
    int32_t CentreX() const { return centreX_; }
    int32_t CentreY() const { return centreY_; }
    // View columns + 1 and rows + 1: the half range is half of each plus one.
    void SetViewRange(uint8_t tilesX, uint8_t tilesY);
    // View columns and rows: objects farther than one more are dropped.
    void SetObjectRange(uint8_t columns, uint8_t rows);
    uint8_t HalfRangeX() const { return m_halfRangeX; }
    uint8_t HalfRangeY() const { return m_halfRangeY; }
    uint8_t ObjectRangeX() const { return m_objectRangeX; }
    uint8_t ObjectRangeY() const { return m_objectRangeY; }

    // ---- Objects ----
    // The single door of a world object into the list. A listed id only takes the status and
    // visibility bytes; spell effects may be refused by the display filters; types 3001-10000
    // are never added; an item without a catalogue graphic is dropped. True when an object was
    // added or refreshed; false when nothing changed (also when the list is full). A character
    // decoration is stored under a local id of its own (the spawn's id kept as its server id):
    // Find(spawn.id) does not find it.
    bool AddObject(const ObjectSpawn& spawn);
    // The services the object operations use (null: the program's).
    void SetServices(ObjectServices* services) { services_ = services; }
    ObjectServices& Services() const { return services_ ? *services_ : ProgramObjectServices(); }
    // The voices no object keeps (an "Ice Cloud", the own swing): ten slots used in turn, so that
    // each sounds until ten later ones have taken the ring round.
    static constexpr int kSoundRingSlots = 10;
    static constexpr uint16_t kIceCloudSound = 59;
    uint32_t SoundRingNext() const { return m_soundRingNext; }
    const WorldSound& SoundRingSlot(int i) const { return m_soundRing[static_cast<size_t>(i) % kSoundRingSlots]; }

    // ---- Updates from server messages (Objects lock held) ----
    // A new type from the server: 0 removes, dying types start dying, 15011/15012 vanish with an
    // effect, door forms play their sound. Returns 1 when the id is absent, else 0.
    int SetObjectType(uint32_t id, uint16_t type, uint8_t removeFlag);
    // Removes the object now, or marks it remove-when-done while objects are attached to it.
    void RemoveObject(uint32_t id);
    void SetObjectAppearance(uint32_t id, const std::array<uint16_t, 9>& ids, uint16_t tag);
    void ApplyAppearance(VRKObject& object, const std::array<uint16_t, 9>& ids);
    bool CountHit(uint32_t id, bool probe);
    // The three display filters of new spell effects: true when the effect is to be dropped.
    bool FilterSelfEffects(uint16_t type, uint32_t sourceId, uint32_t targetId);
    bool FilterPlayerEffects(uint16_t type, uint32_t sourceId, uint32_t targetId);
    bool FilterEffectsByLoad(uint16_t type);

    // ---- Queries, relation colours and picking (Objects lock held) ----
    bool GetObjectPosAndRelation(int16_t& x, int16_t& y, uint8_t& colour, uint32_t id);
    bool GetUnitPos(int16_t& x, int16_t& y, uint32_t id, bool anyObject);
    // The same with the player's any-object switch (server message 97, kind 2).
    bool GetUnitPos(int16_t& x, int16_t& y, uint32_t id);
    bool ObjectAtCell(int16_t dx, int16_t dy, int16_t& x, int16_t& y);
    bool IsTargetable(uint32_t id, bool force);
    bool IsAlive(uint32_t id);
    bool IsRemovePending(uint32_t id);
    static bool IsDying(const VRKObject& o);
    static bool IsUnitType(const VRKObject& o) { return o.m_type >= 10000 && o.m_type <= 30000; }
    void RecolourByRelation();
    void SetRelationMode(int32_t mode);
    void MarkHostile(uint32_t id);
    void ApplyRelationColour(VRKObject& object);
    void RecolourItem(VRKObject& object) { ApplyItemClass(&object); }
    void RequestHostilityToggle();
    // The pick grids: an object's claims (null: the own character's pattern), and all of them.
    void FillPickGrid(const VRKObject* object);
    void RebuildPickGrids();
    void ToggleMarkAt(int16_t viewX, int16_t viewY);
    // Queues the object's move to a cell; false when it is not in the list.
    bool MoveObject(uint32_t id, int32_t x, int32_t y);
    // An object message for a position: a listed object takes the status bytes and moves when the
    // cell differs; otherwise (not listed, or already there) the object is added or refreshed.
    // True when a move was queued.
    bool MoveObject(const ObjectSpawn& spawn, bool applyRelation);
    VRKObject* Find(uint32_t id);
    VRKObject* FindObject(uint32_t id) { return Find(id); }
    // Every object of the list in list order, the own character not among them (Objects lock held).
    template <typename Visit>
    void ForEachObject(Visit&& visit) const {
        for (const auto& entry : objects_)
            if (entry.second) visit(static_cast<const VRKObject&>(*entry.second));
    }
    // Hit-tests the talk boxes of the talking characters in view at a screen point (callers hold
    // the Objects lock); the last box that answers gives the text to send and the speaker's id.
    bool HitTalkKeyword(uint32_t talkTargetId, int32_t x, int32_t y, std::string& sendText, int32_t& speakerId);

    // Offset of an object from the player; false when it is not in view.
    bool GetObjectPos(int16_t& dx, int16_t& dy, uint32_t id);
    bool GetObjectPosAndDying(int16_t& dx, int16_t& dy, bool& dying, uint32_t id);
    void SetHealthPercent(uint32_t id, uint8_t percent);
    // The keypad direction in which an object looks to face another (the own id counts as the
    // view centre); 2 when the object is absent. With apply, stored on the object.
    uint8_t GetDirection(uint32_t objectId, uint32_t fromId, bool apply);
    // The own attack confirmed: the own swing now, the target's hit sound 150 ms later; a health
    // above 0 (as a signed byte) is stored on the target.
    void PlayAttackSounds(uint32_t target, uint8_t healthPercent);
    void QueueAttack(uint32_t attacker, uint32_t target, uint8_t healthPercent, uint8_t facing);
    uint32_t FindIdOfType(uint16_t type);
    // True when the object's label style (forced, without the monster colour) is monster.
    bool IsMonster(uint32_t id);
    // Light, relation code (with apply), health, combat mode and status byte 3 of an object; for
    // the own id the own light. A changed light recomputes the near-light range.
    void SetObjectLight(uint32_t id, uint8_t light, uint8_t kind, uint8_t health, uint8_t combatMode, uint8_t status3,
                        bool apply);
    // An emote over an object (the own character included): emote `value` (1 to 136; any other
    // number shows nothing) for 8 x `tickRate` frames drawn; the object's talk text and name
    // labels go (the next draw builds the labels again).
    void SetObjectValue(uint32_t id, uint16_t value, int32_t tickRate);

    // The own skin from its type; counts rebuilds.
    void UpdateOwnSkin(bool rebuild);
    // Stores a type for the own object, unless one is already pending; returns 1.
    int SetPendingOwnType(uint16_t type);
    void ApplyPendingOwnType();
    // ---- Local objects, the view shift and the light level ----
    // Local objects: loaded at each reset from "CliItmPD.bin" (the server's folder, else the game
    // folder), else from the built-in list; ids -1 down to kLastLocalObjectId.
    static constexpr int16_t kLastLocalObjectId = -8999;
    static constexpr int32_t kBuiltInLocalObjects = 823;
    void ClearLocalObjects();
    // Appends a local object with the next id; false (logged) when the local ids have run out.
    bool AddLocalObject(int16_t x, int16_t y, int16_t world, uint8_t light, uint16_t type, uint8_t status);
    const std::vector<LocalObject>& LocalObjects() const { return m_localObjects; }
    // Reads the local objects of a "CliItmPD.bin" image: the count is cut to the records the bytes
    // hold. Returns the records read.
    size_t ReadLocalObjects(const uint8_t* data, size_t size);
    // Loads the local objects: the server's file, else the game folder's, else the built-in list.
    // Returns where they came from: 2 the server's folder, 1 the game folder, 0 the built-in list.
    int LoadLocalObjects(const std::string& serverName);
    // Adds the local objects and map animations of the player's world within the object range.
    void SpawnLocalObjectsInView();
    void SpawnMapAnimationsInView();
    // Moves every object's view offset by (-dx, -dy) after a step or jump of the player, drops
    // those out of range, recomputes the near light, adds the local objects and map animations
    // that come onto the range's edge, refreshes the pick grid and renews the own overlap mask.
    void ShiftObjects(int32_t dx, int32_t dy);
    // The direction of the prepared step of the own character (the map view's keypad code).
    uint8_t OwnStepDirection() const { return m_ownStepDirection; }
    void SetOwnStepDirection(uint8_t direction) { m_ownStepDirection = direction; }
    // The strongest and weakest light the objects near the own character give (kept by the game
    // clock).
    static int16_t NearLightHigh();
    static int16_t NearLightLow();
    // The light an object gives at a cell offset: light x (20 - distance, within 0..16) / 16.
    static int32_t NearLight(int8_t light, int32_t dx, int32_t dy);
    static int32_t NearLightAt(int8_t light, double distance);
    // Where "CliItmPD.bin" of a server lies (default: the user settings' path).
    void SetLocalObjectsPath(std::function<std::string(const std::string&)> path);
    // The map view whose foreground masks the own character (set by the map view).
    void SetMapView(ObjectMapView* view) { mapView_ = view; }
    ObjectMapView* MapView() const { return mapView_; }
    // True when an object id is in the list.
    bool IsListed(uint32_t id) const { return objects_.count(id) != 0; }
    // Releases the eleven light images, then loads each from its file (takes the Objects lock).
    void LoadLights();
    LightMap& Light(int index) { return m_lights[static_cast<size_t>(index)]; }
    static const char* LightFile(int index);
    static void LightSize(int index, int& width, int& height);
    void UpdateLightLevel(int range, int percent);
    // Fills the pick grids from the listed objects (RebuildPickGrids).
    void RefreshPickGrids() { RebuildPickGrids(); }
    IdGrid& PickIdGrid() { return pickIds_; }

    // ---- Names, labels and speech (Objects lock held) ----
    static constexpr uint32_t kNameRequestIntervalMs = 1000;  // between single name requests
    static constexpr uint32_t kNameSweepIntervalMs = 2000;    // between batches of name requests
    static constexpr uint32_t kNameLabelLifeMs = 3500;        // name labels after they were built
    static constexpr int32_t kMaxQueuedTurns = 64;            // actions an object may hold for a turn
    // Stores the name, its colour and flags on the object; show above 0 builds its name labels
    // (with the label flag unless show is 2) and stamps the label time.
    void SetObjectName(uint32_t id, const std::string& name, int16_t show, uint32_t colour, uint16_t flags);
    // The guild line under the name (the caller encloses the guild in brackets) and its colour.
    void SetObjectGuild(uint32_t id, const std::string& text, uint32_t colour);
    void SetObjectLevel(uint32_t id, uint16_t level);
    // A named object shows its labels and loses its chat line; an unnamed one is asked for by
    // request 152 (mode 1), at most once a second unless forced.
    void RequestObjectName(uint32_t id, bool force);
    // The target frame's request for an unnamed object (request 152, mode 0), sent at every call
    // (the frame asks every frame until the name arrives) and apart from RequestObjectName's
    // pause, which it neither waits for nor sets. True when it was sent.
    bool RequestTargetName(uint32_t id);
    // At most every 2 s (takes the Objects lock): every listed object without a name is asked for
    // (mode 2), every one with a name shows its labels (label flag clear) and loses its chat line.
    void RequestMissingNames();
    // Frees the object's name labels; they are built anew next time.
    void ResetObjectLabels(uint32_t id);
    // The chat line over an object: a character that talks (relation kind 2) gets its named form,
    // which names it unless nameFlag is set and gives the text as shown in `replacement`; others
    // the plain form. The say time is stamped; a facing 1-9 queues a turn of the object (while
    // fewer than kMaxQueuedTurns actions wait). False when the object is not in view.
    bool ObjectSays(uint32_t id, const std::string& text, uint32_t colour, uint8_t facing, std::string& replacement,
                    uint8_t nameFlag);
    // A rising speech line over the object (and over the own character for the own id; that part
    // takes the Objects lock). An empty text shows nothing.
    void ShowSpeech(uint32_t id, const std::string& text, uint32_t colour);
    // Old text style: at most three lines of the object's chat line from `firstLine`.
    void ScrollSayText(uint32_t id, int16_t firstLine);
    // Frees the object's name labels once they are older than kNameLabelLifeMs.
    static void ExpireNameLabels(VRKObject& object, uint32_t now);

    // ---- Character figures for windows (each takes the Objects lock) ----
    // The standing figure (frame 0, action 1) onto `surface` (null: the skin's default target, the
    // back buffer). A skin slot without a loaded skin draws nothing.
    // The own character in the own skin.
    void DrawOwnFigure(int x, int y, int direction, DDrawSurface* surface = nullptr);
    // Any object in the own skin; nothing (and no lock) for no object.
    void DrawFigureFor(int x, int y, int direction, const VRKObject* object, DDrawSurface* surface = nullptr);
    // An object in its own skin, clipped: the layered character skin at (x, y), any other skin at
    // (x, y - 40) and, facing 3, 10 pixels to the right; an object without a skin (index 0 or
    // less) in the own skin at (x, y).
    void DrawCharacterFigure(int x, int y, int direction, const RECT* clip, const VRKObject* object,
                             DDrawSurface* surface = nullptr);
    // A figure of the character screens: a passing object of the type, in the layered character
    // skin, dressed in the nine worn-appearance values, drawn standing (DrawCharacterFigure), all
    // under the Objects lock.
    void DrawDressedFigure(int x, int y, int direction, const RECT& clip, int16_t type,
                           const std::array<uint16_t, 9>& appearance);
    // The skin of a slot when it is loaded, else null.
    BasicSprite* LoadedSkinAt(int32_t index) const;

    // ---- Skins ----
    // The store owns the object of each slot; the catalogue fills empty slots (BuildSkin).
    BasicSprite*& Skin(int slot) { return m_skins[static_cast<size_t>(slot)]; }
    uint8_t& SkinLoaded(int slot) { return m_skinLoaded[static_cast<size_t>(slot)]; }
    std::array<uint16_t, kSkinSounds>& SkinSoundIds(int slot) { return m_skinSoundIds[static_cast<size_t>(slot)]; }
    // The colour key of object surfaces: the display's green mask (pure green in RGB565).
    static uint16_t SurfaceColourKey();
    // The skin of a slot, or null (no object, or an index outside the store).
    BasicSprite* SkinAt(int32_t index) const;
    // Makes the skin of an index on first use (indexes outside 0..349 are ignored) and flags the
    // slot; in game, a load starts the disk-access indicator.
    void LoadSkin(int32_t index);
    // Releases every skin that has not been drawn for an hour, except the own character's.
    void ExpireSkins();
    // Releases every slot that holds an object (the own character's last); with force the shared
    // sounds are freed whatever other references remain.
    void ReleaseSkins(bool force);
    // Unloads, deletes and forgets the slot's object, drops the references of its sound row and
    // clears its flag.
    void ReleaseSkinSlot(int32_t index, bool force);
    void ClearSkinSlots();
    int32_t OwnSkinIndex() const { return m_ownSkinIndex; }
    // The skin the own character wears for an object type (0 for a type without a row).
    int32_t SkinIndexOfType(int32_t type);
    // Sets up a new object by its type and skin (sounds, pick box, label offset, walking speed,
    // frame values, surface, overlap and relation colour).
    void SetupCreature(int32_t type, VRKObject& object);
    // The catalogue this list uses (null: the program's, GetSkinCatalogue()).
    void SetSkinCatalogue(SkinCatalogue* catalogue) { m_catalogue = catalogue; }
    SkinCatalogue* Catalogue() const { return m_catalogue ? m_catalogue : GetSkinCatalogue(); }

    // ---- Map animations and overlap records ----
    void ClearMapAnimations();
    void AddMapAnimation(int16_t x, int16_t y, int16_t world, uint8_t light, int16_t type, uint8_t status);
    int16_t MapAnimationCount() const { return m_mapAnimationCount; }
    const MapAnimation* MapAnimationAt(int i) const;
    // Map animations take ids from kFirstMapAnimationId down, apart from the local objects' ids
    // (from -1 down) and the program's own effects (from -10000 down).
    static constexpr int16_t kFirstMapAnimationId = -9000;
    void RecordOverlapAnimation(int32_t id, int32_t baseId, uint16_t x, uint16_t y, const uint8_t* block16);
    // Empties `ids` and lists the id when it has an overlap record (nothing while animated
    // decorations are off).
    void CollectOverlapIds(int32_t id, std::vector<int32_t>& ids);

    // ---- Catalogue lookups ----
    // An item's relation code becomes its item class (alternate forms take their base type's).
    void ApplyItemClass(VRKObject* object);
    // An item (type up to 3000) in its plain state (status 0 or 3).
    static bool IsPlainItem(uint8_t status, uint16_t type) { return type <= 3000 && (status == 0 || status == 3); }
    static bool IsPlainItemObject(const VRKObject* o) { return o && IsPlainItem(o->m_status, o->m_type); }
    bool IsMonsterId(uint32_t id) { return IsMonster(id); }
    // The first graphic of the variant that suits a ground id, and the ground under a world cell.
    static int32_t GraphicForGroundId(uint16_t groundId);
    int32_t GraphicForGround(int32_t x, int32_t y);
    void ForgetOverlap(int32_t id);
    // A moved object's cover: the foreground in front of its new cell, drawn into its overlap
    // image (the cached record dropped). Nothing while its skin is not loaded.
    void RedrawOverlapAtCell(VRKObject& object);
    const OverlapAnimation* FindOverlap(int32_t id) const;

    // ---- Draw parameters of one world frame ----
    void CreateDrawParams();
    void DeleteDrawParams();
    SpriteDrawParams* DrawParams() { return m_drawParams; }
    RECT* DrawClip() { return m_drawClip; }

    // ---- Distance and nearby sounds ----
    // The length of a cell offset, truncated.
    static uint16_t GetDistance(int32_t dx, int32_t dy);
    static uint16_t TileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return GetDistance(x1 - x2, y1 - y2);
    }
    // Plays the sound when there is one and either no object is given or the object is nearer
    // than 25 cells.
    static void PlaySoundNear(const WorldSound* sound, const VRKObject* object);

    // The occupied-cell grid of the last drawn frame: a view cell holds 1 under every unit
    // (types 10001-14999 and 20001-24999) other than a player character. Read at an offset from
    // the view centre; outside the grid, 0.
    bool CellOccupied(int32_t dx, int32_t dy) const;
    IdGrid& OccupiedGrid() { return occupied_; }
    static bool BlocksCell(uint16_t type);

    // The objects-sorted flag: cleared when an object is added, set by each sort for drawing. By
    // default the list's own; start-up points it at the game loop's flag.
    void SetSortedFlag(std::atomic<bool>* flag) { sortedFlag_ = flag ? flag : &ownSorted_; }
    bool ObjectsSorted() const { return sortedFlag_.load()->load(); }

    // Counters (read without the lock).
    int32_t Count() const { return m_objectCount.load(std::memory_order_relaxed); }
    int32_t TakeLocalObjectId() { return effectId_.fetch_sub(1); }
    int32_t PeekLocalObjectId() const { return effectId_.load(); }
    uint32_t SkinRebuilds() const { return skinRebuilds_.load(); }
    uint32_t AttackSoundsPlayed() const { return attackSounds_.load(); }
    uint8_t BaseLight() const { return baseLight_.load(); }
    uint8_t LightLevel() const { return lightLevel_.load(); }
    bool PendingOwnTypeSet() const { return m_pendingOwnTypeSet != 0; }
    uint16_t PendingOwnType() const { return m_pendingOwnType; }

    // ---- World draw passes ----
    // Drops the objects that are done or out of the keep range (spawning their follow-ups),
    // turns transformation effects into their follow-ups, and orders the rest back to front.
    void SortForDrawing();
    // The draw order the last SortForDrawing made (valid while the Objects lock is held and no
    // object is added or removed).
    const std::vector<VRKObject*>& DrawOrder() const { return m_drawOrder; }
    // True when some object waits under this key (its m_effectArg equals the id; 0 never).
    bool HasLinkedObject(uint32_t id);
    bool HasEffectArg(uint32_t id) { return HasLinkedObject(id); }

    // The object pass of the world frame: the first call (secondCall false) draws the floor and
    // main passes onto the frame surface, animating and moving the objects, placing the own
    // character among them and stamping the light sprites; the second draws the labels and
    // speech onto the lit back buffer. dx, dy: the scroll displacement of the objects.
    void DrawObjects(int32_t dx, int32_t dy, bool viewShifted, DDrawSurface* target, bool drawPass, bool secondCall,
                     bool animate);
    // Writes an object's cells (null: the own character's) into the pick grids.
    void MarkPickCells(const VRKObject* o);
    // The animated map decorations, each followed by a redraw of the foreground in front of it.
    void DrawMapAnimations(int32_t scrollX, int32_t scrollY, DDrawSurface* surface, uint8_t layer, uint8_t skip,
                           bool advance);
    // Health bars, target frames and combat-mode icons of the hovered unit and the target, the own
    // bar, and the effects drawn by a creature skin.
    void DrawHealthBars(int32_t scrollX, int32_t scrollY, DDrawSurface* surface, uint8_t layer, uint8_t skip,
                        bool advance);
    // The tags and smileys above characters and the own character.
    void DrawTagsAndSmileys(int32_t scrollX, int32_t scrollY, int32_t unused, DDrawSurface* surface, uint8_t layer,
                            uint8_t skip);
    // The fir's base of the map view under a fir's lights at (x, y) (nothing without one).
    void DrawFirBase(uint32_t id, int32_t x, int32_t y, const RECT* clip, DDrawSurface* surface);
    // Redraws the decorations of an overlap record in front of an object (with adjust, the
    // offsets are adjusted by -48 and +13 first).
    void RedrawAnimationsOverPlayer(int32_t recordId, uint8_t adjust, int32_t x, int32_t y, DDrawSurface* surface);
    void RedrawOverlapDecorations(int32_t id, bool adjust, int32_t x, int32_t y, DDrawSurface* surface) {
        RedrawAnimationsOverPlayer(id, adjust ? 1 : 0, x, y, surface);
    }
    SurfaceSprite& OwnOverlap() { return m_ownOverlap; }
    uint8_t& OwnIdleStarted() { return m_ownIdleStarted; }

    // ---- Actions, movement steps and attack sounds ----
    // A move of an object to a world cell (x 0xFFFF: it turns toward the own character instead):
    // queued when the cell differs from the object's, else the object is created or refreshed.
    struct MoveArgs {
        uint8_t flags = 0;
        uint32_t id = 0;
        uint16_t x = 0, y = 0;
        uint8_t removeWhenDone = 0;
        uint16_t followUpType = 0;
        int8_t health = -1, combatMode = -1, visibility = -1;  // above 0: stored
        uint16_t type = 0;
        int8_t light = 0;
        uint8_t relationCode = 0;
        bool applyRelation = false;
    };
    void MoveObject(const MoveArgs& move);
    // An attack of an object (on a target, or none: 0) with its hit sound.
    void QueueAttack(uint32_t attacker, uint32_t target, uint8_t value, bool hit, int8_t health, uint8_t direction);
    // Starts an action on an object (the draw pass takes it from the object's queue first).
    void StartNextAction(VRKObject& o, ObjectAction& action);
    // The per-tick timings: dying forms become corpses 500 ms after their queue emptied, corpses
    // go 5000 ms after dying began, delayed hit sounds play after 150 ms and go at 2501 ms.
    void UpdateObjectTimers();
    size_t PendingHitSounds();
    // The clock of the list's timings (null: the system clock).
    void SetClock(IClock* clock) { m_clock = clock; }
    uint32_t Now() const { return (m_clock ? *m_clock : SystemClock()).NowMs(); }
    // The own character's last attack time.
    struct OwnCombat {
        uint32_t lastAttack = 0;
    };
    OwnCombat& Own() { return m_ownCombat; }

private:
    // A local object or map animation entering the list (an id already listed is only refreshed).
    bool AddPlacedObject(int16_t id, uint16_t type, int32_t x, int32_t y, uint8_t light, uint8_t status);
    static void AddNearLight(const VRKObject& o);
    // Both near-light levels start from the own character's light.
    void StartNearLight();
    void ResetState();
    void MarkPickCell(const VRKObject& o);
    bool InView(const VRKObject& o) const;
    void PlaceInView(VRKObject& o) const;
    // A player character whose appearance is not known yet has it asked for (its id and map cell).
    void AskAppearanceOfCharacter(const VRKObject& o);
    void StoreCount() { m_objectCount.store(static_cast<int32_t>(objects_.size()), std::memory_order_relaxed); }

    // Members in the order of construction.
    std::map<uint16_t, uint8_t> m_itemClasses;
    std::map<uint16_t, bool> m_listedItemTypes;
    std::map<uint16_t, CV2Sprite> m_animations;
    std::map<uint16_t, CV2Sprite> m_staticUnitGraphics;  // by type - 23000
    // Health bars: style 1 and its masks, style 2 and its masks.
    std::array<std::array<CV2Sprite, kBarElements>, 4> m_healthBarSprites;
    // Target frames: style 1 and its mask, style 2 and its mask (the fifth is not used).
    std::array<CV2Sprite, 5> m_sprites;
    std::array<CV2Sprite, kTags> m_iconSprites;                                           // tags 1 to 7
    std::array<CV2Sprite, kSmileys> m_emoteSprites;                                       // smileys 1 to 136
    std::array<std::array<CV2Sprite, kMarkerFrames>, kMarkerSets> m_combatMarkerSprites;  // frames of sets 1 to 4
    // Each marker set's current frame (sets 1 to 4), then each set's draws counted toward its next
    // frame.
    std::array<uint32_t, 2 * kMarkerSets> m_combatMarkerCounts{};
    std::array<LightMap, kLights> m_lights;
    std::array<BasicSprite*, kSkinSlots> m_skins{};
    std::array<uint8_t, kSkinSlots> m_skinLoaded{};
    std::array<std::array<uint16_t, kSkinSounds>, kSkinSlots> m_skinSoundIds{};
    std::vector<DelayedSound> m_delayedSounds;
    std::mutex m_delayedSoundsMutex;
    CriticalSectionWrapper m_lock;  // the Objects lock
    uint8_t m_ownIdleStarted = 0;
    int16_t m_nextLocalObjectId = 0;
    std::vector<LocalObject> m_localObjects;
    VRKObject m_ownObject;
    uint8_t m_pendingOwnTypeSet = 0;
    uint16_t m_pendingOwnType = 0;
    uint8_t m_ownStepDirection = 0;
    int32_t m_ownSkinIndex = 0;
    std::atomic<int32_t> m_objectCount{0};
    uint8_t m_halfRangeX = 0, m_halfRangeY = 0;
    uint8_t m_objectRangeX = 0, m_objectRangeY = 0;
    uint32_t m_lastNameRequestTime = 0;
    uint32_t m_lastNameSweepTime = 0;
    bool m_nameRequestSent = false;  // a single name request went out since the reset
    bool m_nameSweepDone = false;    // a batch of name requests went out since the reset
    void SendNameRequest(const VRKObject& object, uint16_t mode);
    // A single name request, unless forced held back for kNameRequestIntervalMs after the last one.
    bool SendSingleNameRequest(const VRKObject& object, uint16_t mode, bool force);
    static void ShowNameLabels(VRKObject& object, bool labelFlag, uint32_t now);
    int16_t m_mapAnimationCount = 0;
    int16_t m_nextMapAnimationId = 0;
    std::unique_ptr<MapAnimation[]> m_mapAnimations;
    std::unordered_map<int32_t, OverlapAnimation> m_overlapAnimations;
    SpriteDrawParams* m_drawParams = nullptr;
    RECT* m_drawClip = nullptr;
    SurfaceSprite m_ownOverlap;
    std::function<std::string(const std::string&)> localObjectsPath_;
    ObjectMapView* mapView_ = nullptr;

    // The objects in list order with their ids, and the stand-in movement and drawing state.
    ObjectStore objects_;
    ObjectServices* services_ = nullptr;
    std::array<WorldSound, kSoundRingSlots> m_soundRing;
    uint32_t m_soundRingNext = 0;
    // The ring's next slot, for a voice to play from it.
    WorldSound& NextRingSlot() { return m_soundRing[m_soundRingNext++ % kSoundRingSlots]; }
    void FillPattern(int32_t column0, int32_t row0, int32_t left, int32_t right, int32_t up, int32_t down,
                     int32_t divisor, int32_t centreColumn, int32_t rowShift, uint8_t colour, uint32_t id,
                     bool colourFiveRule);
    void ApplyTypeTables(VRKObject& o);
    void DressInAppearance(VRKObject& o, const std::array<uint16_t, 9>& ids);
    VRKObject* FindListed(uint32_t id);
    int32_t centreX_ = 0, centreY_ = 0;
    // Set while ShiftObjects adds the objects reaching the range's edge: the step it commits no
    // longer stands between the centre and the player.
    bool committingShift_ = false;
    IdGrid pickIds_;
    IdGrid occupied_;
    std::atomic<bool> ownSorted_{true};
    std::atomic<std::atomic<bool>*> sortedFlag_{&ownSorted_};
    std::atomic<int32_t> effectId_{kFirstLocalId};
    std::atomic<uint32_t> skinRebuilds_{0};
    std::atomic<uint32_t> attackSounds_{0};
    std::atomic<uint8_t> baseLight_{0};
    std::atomic<uint8_t> lightLevel_{0};
    uint32_t tick_ = 0;
    SkinCatalogue* m_catalogue = nullptr;
    // The draw passes' state: the list order, the draw order and the sort's scratch tables.
    uint32_t RemoveForDrawing(uint32_t id);
    bool SpawnFollowUp(const ObjectSpawn& spawn, const VRKObject& from, uint8_t relationCode);
    std::vector<uint32_t> m_listOrder, m_listOrderSorted, m_walkScratch;
    std::vector<VRKObject*> m_drawOrder;
    std::vector<DrawSortEntry> m_sortScratch;
    IClock* m_clock = nullptr;
    OwnCombat m_ownCombat;
    void AddPendingHitSound(WorldSound& sound);
    void DrawOwnCharacter(int32_t dx, int32_t dy, bool viewShifted, DDrawSurface* target, bool drawPass, bool animate);
    // The frame's clip rectangle of a layer and a fresh draw-parameter block onto the surface.
    void BeginMarkPass(uint8_t layer, DDrawSurface* surface);
    // The own marks (bar, tag, smiley) of the mark passes.
    void DrawOwnBar(DDrawSurface* surface, int32_t x, int32_t y, bool withFrame);
    void DrawOwnTagAndSmiley(DDrawSurface* surface);
    // The own character's skin slot is in range and its skin is loaded.
    bool OwnSkinLoaded() const;
    std::bitset<65536> m_loggedDefaultTypes;  // types whose missing drawing was logged
};

// Whether the own figure is drawn and ready: cleared when an own transformation form is added, set
// again by the sort for drawing. Written under the Objects lock, read without it.
extern std::atomic<bool> g_boOwnFigureVisible;
extern std::atomic<bool> g_boOwnFigureReady;

// The Objects lock as a scope.
class ObjectsHold {
public:
    explicit ObjectsHold(VisualObjectList& o) : o_(o) { o_.Lock(); }
    ~ObjectsHold() { o_.Unlock(); }
    ObjectsHold(const ObjectsHold&) = delete;
    ObjectsHold& operator=(const ObjectsHold&) = delete;

private:
    VisualObjectList& o_;
};
