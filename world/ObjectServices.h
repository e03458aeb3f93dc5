// What the world-object list asks of the rest of the program when objects enter, change and are
// picked: the map view's step and foreground (through the map view registered as the objects'
// ObjectMapView), the shared sounds, the connection, the player's modes and keys, the options and
// the frame statistics. The program's answers are the defaults here; start-up may install others
// for the parts that live in higher areas (party membership, the mouse's pick callback, the Ctrl
// and Alt keys, the frame time), and tests install fakes.
//
// Every call is made with the Objects lock held (and, where the map view is asked, the World lock
// taken before it).
#pragma once
#include <cstdint>

class RandomGenerator;
class SurfaceSprite;
class VRKPacket;
struct FrameBounds;

class ObjectServices {
public:
    virtual ~ObjectServices() = default;

    // ---- The map view (the program's: the registered ObjectMapView, or none) ----
    // True while the view is part-way through a one-tile step, with that step's x and y (-1..1).
    virtual bool StepInProgress(int16_t& stepX, int16_t& stepY);
    // The lift of a view cell: an object on a table stands (0, -3) higher with a height.
    virtual void GetStandOffset(int16_t column, int16_t row, int16_t& offsetX, int16_t& offsetY, int16_t& height);
    // Draws the foreground in front of an object into its overlap image; sets bounds.overlap.
    virtual void DrawOverlap(int32_t column, int32_t row, int32_t x, int32_t y, SurfaceSprite* image,
                             FrameBounds& bounds, int32_t ownerId);

    // ---- Shared sounds (the world sound table by number) ----
    // One reference more on a named sound of the table (the first loads it).
    virtual void AddSoundReference(uint16_t id, const char* name);
    // A new voice over a sound of the table, as a handle for a world sound slot (null: silent).
    virtual void* DuplicateSound(uint16_t id);
    // Drops one reference (or all, forced) of a sound of the table.
    virtual void ReleaseSound(uint16_t id, bool force);
    // The process-wide sound "Seraph", released with force when the skins go.
    virtual void ReleaseSeraphSound();

    // ---- Requests ----
    virtual void Send(const VRKPacket& packet);

    // ---- The player ----
    virtual bool AllHostile();         // every unit counts as hostile (server message 198)
    virtual int32_t TargetPickMode();  // 0 normal, 1 or 2 while a target is picked for a use
    virtual void SetTargetPickMode(int32_t mode);
    virtual bool CtrlOrAltHeld();
    virtual bool IsPartyMember(uint32_t id);
    virtual bool HasPickCallback();  // a mouse pick callback for button 0 is registered
    virtual int8_t OwnLight();
    virtual void SetOwnLight(int8_t light);

    // ---- Options and frame statistics ----
    virtual bool SelfSpellEffects();
    virtual bool PlayersSpellEffects();
    virtual bool LimitedSpellEffects();
    virtual int32_t SpellEffectLimit();
    virtual bool ObjectTransparency();
    virtual bool CastGroupMemberWithCtrlc();
    virtual int32_t TickRate();        // frames per second
    virtual uint64_t AverageDrawMs();  // the average draw time of a frame

    // ---- Chance ----
    // A uniform value in 0..n-1 (0 when n is 0), drawn from the installed generator (none: 0).
    virtual uint16_t BelowShort(uint16_t n);
    // Current time in ms.
    virtual uint32_t Now();
};

// The program's services (the defaults above, with the hooks that start-up fills).
ObjectServices& ProgramObjectServices();

// What the higher areas answer for the program's services (null: false / 0).
struct ObjectServiceHooks {
    bool (*isPartyMember)(uint32_t id) = nullptr;
    bool (*hasPickCallback)() = nullptr;
    bool (*ctrlOrAltHeld)() = nullptr;
    uint64_t (*averageDrawMs)() = nullptr;
    void (*releaseSeraph)() = nullptr;
    // The generator of the objects' random start phases (start-up installs the program's own).
    RandomGenerator* random = nullptr;
};
void SetObjectServiceHooks(ObjectServiceHooks hooks);
ObjectServiceHooks GetObjectServiceHooks();

// Services that reach nothing beyond the list: no map view (no step, lift or foreground), no
// connection, no sounds, default options and a fixed frame rate. For tools and checks that run the
// object operations without the rest of the program.
class DetachedObjectServices : public ObjectServices {
public:
    bool StepInProgress(int16_t& stepX, int16_t& stepY) override {
        stepX = stepY = 0;
        return false;
    }
    void GetStandOffset(int16_t, int16_t, int16_t& offsetX, int16_t& offsetY, int16_t& height) override {
        offsetX = offsetY = height = 0;
    }
    void DrawOverlap(int32_t, int32_t, int32_t, int32_t, SurfaceSprite*, FrameBounds& bounds, int32_t) override;
    void AddSoundReference(uint16_t, const char*) override {}
    void* DuplicateSound(uint16_t) override { return nullptr; }
    void ReleaseSound(uint16_t, bool) override {}
    void Send(const VRKPacket&) override { ++sent; }
    bool AllHostile() override { return allHostile; }
    int32_t TargetPickMode() override { return 0; }
    void SetTargetPickMode(int32_t) override {}
    int8_t OwnLight() override { return 0; }
    void SetOwnLight(int8_t) override {}
    bool SelfSpellEffects() override { return false; }
    bool PlayersSpellEffects() override { return playersSpellEffects; }
    bool LimitedSpellEffects() override { return limitedSpellEffects; }
    bool ObjectTransparency() override { return true; }
    bool CastGroupMemberWithCtrlc() override { return false; }
    int32_t TickRate() override { return 16; }
    uint64_t AverageDrawMs() override { return 0; }
    uint32_t Now() override { return 1000; }

    uint64_t sent = 0;
    bool allHostile = false;
    bool playersSpellEffects = false;
    bool limitedSpellEffects = false;
};
