// The sprite object the program holds: a named database sprite loaded with a palette chosen by
// name (or given), measured through its header and drawn with clipping, wrap-around, mirroring and
// the effects of its draw type. An unknown name loads "Black Tile" instead, so holders always get
// something drawable. Holders of one name share its decoded record through the database.
//
// Locks: the sprite's own lock is held while it loads, before the database lock. Drawing takes no
// sprite lock: a holder does not draw a sprite while another thread loads or releases it.
#pragma once
#include <cstdint>
#include <string>

#include "core/Locks.h"
#include "display/DDraw.h"
#include "sprites/SpriteDrawParams.h"
#include "sprites/SpriteRleDraw.h"
#include "sprites/SurfaceSprite.h"
#include "sprites/V2SpriteRecord.h"

class CV2Sprite {
public:
    CV2Sprite();
    explicit CV2Sprite(const std::string& name);
    CV2Sprite(const CV2Sprite&) = delete;
    CV2Sprite& operator=(const CV2Sprite&) = delete;
    virtual ~CV2Sprite();

    virtual void Release();
    // Builds a record of its own from an 8-bit image (rows of `width` bytes) through `palette`
    // (768 bytes; entry 255 is the colour key). Answers the surface's unlock result.
    virtual HRESULT LoadSpriteData(const uint8_t* image, const uint8_t* palette, uint16_t width, uint16_t height,
                                   uint16_t drawType);
    virtual int Load(const std::string& name, int spare, int paletteMode);
    // 1 when a sprite (the named one or "Black Tile") was obtained, else 0. Ignored (0) while the
    // sprite has a name.
    virtual int LoadFromDatabase(const std::string& name, int spare, int paletteMode);
    // As LoadFromDatabase with a palette the caller owns and keeps alive.
    virtual int LoadWithPalette(const std::string& name, int spare, const uint8_t* palette);
    // Header values; 0 without a record.
    virtual uint8_t GetTransparentIndex() const;
    virtual bool HasType() const;
    virtual uint16_t GetType() const;
    // Changes the draw type every holder of the name sees.
    virtual void SetType(uint16_t type);
    virtual int16_t GetOffsetX() const;
    virtual int16_t GetOffsetY() const;
    virtual int16_t GetMirroredOffsetX() const;
    virtual int16_t GetMirroredOffsetY() const;
    virtual uint16_t GetWidth() const;
    virtual uint16_t GetHeight() const;
    // The sprite's RGB565 pixels (GetPitch pixels per row) until Unlock; a run-coded sprite is
    // drawn into a temporary surface whose transparent parts are black. Null without a record.
    virtual uint16_t* Lock();
    virtual HRESULT Unlock();
    // 1 surface, 2 run code, 3 empty; 0 without a record.
    virtual uint8_t GetKind() const;
    virtual HRESULT Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                         uint8_t mirrored, uint8_t translucent, CV2Sprite* mask);
    // Draws by kind: 0 without a record, 1 (nothing drawn) for a kind other than 1 and 2. Without
    // a block the view in whole cells clips the draw onto the back buffer.
    virtual HRESULT DrawEx(int32_t x, int32_t y, const SpriteDrawParams* params, CV2Sprite* mask);
    virtual HRESULT DrawRawEx(int32_t x, int32_t y, const SpriteDrawParams* params, uint8_t blendEnable,
                              uint8_t blendLevel);

    bool IsLoaded() const { return !name.empty(); }
    const std::string& GetName() const { return name; }
    // The name the holder asked for: GetName, or the name "Black Tile" stands in for.
    const std::string& AskedName() const { return standsInFor_.empty() ? name : standsInFor_; }
    V2SpriteRecord* GetRecord() const { return record; }
    const uint8_t* GetPalette() const { return palette; }
    int GetPitch() const { return lockPitch; }
    // Holds a record made elsewhere (tools and tests) without owning it; the sprite stays unnamed.
    void AttachRecord(V2SpriteRecord* r, const uint8_t* pal);

    // Drawers by kind: a surface (kind 1; `mask` for the mask draw types) and run code (kind 2).
    // E_POINTER without a record or a block.
    HRESULT DrawRaw(int32_t x, int32_t y, const SpriteDrawParams* params, uint8_t blendEnable, uint8_t blendLevel,
                    CV2Sprite* mask);
    HRESULT DrawRle(int32_t x, int32_t y, const SpriteDrawParams* params);
    HRESULT DrawRleMirrored(int32_t x, int32_t y, const SpriteDrawParams* params);

protected:
    std::string name;
    V2SpriteRecord* record = nullptr;
    const uint8_t* palette = nullptr;
    // How the held sprite was loaded, to take it again (see RetakeIfProvisional).
    int paletteMode_ = 1;
    bool callersPalette_ = false;
    bool retaken_ = false;
    // A window made at start-up loads its pictures before the palettes and the display are ready;
    // the first draw once they are takes the sprite (and its mask) again, properly built. Once
    // per load, so that a picture that cannot be built never costs a fetch per frame.
    void RetakeIfProvisional() {
        if (record && record->provisional && !retaken_) RetakeProvisional();
    }
    void RetakeProvisional();
    SurfaceSprite* tempSprite = nullptr;
    CriticalSectionWrapper lock;
    bool ownsRecord = false;
    int lockPitch = 0;

    // The run list of the held run-coded record; dropped whenever the sprite takes a record.
    RunCodedCache runCache;

private:
    void FreeOwnRecord();
    // Tells the draw observer, if any, what a draw entry point was asked to draw.
    void ReportDraw(const CV2Sprite* mask) const;
    // The name asked for when the database did not hold it ("Black Tile" was taken instead).
    std::string standsInFor_;
};

// Sees every named sprite the draw entry points (Draw, DrawEx, DrawRawEx) are asked to draw, and
// the mask drawn with it, by the name its holder asked for (also where "Black Tile" stands in):
// what a run draws, for tests and tools. Called on the drawing thread.
class SpriteDrawObserver {
public:
    virtual ~SpriteDrawObserver() = default;
    virtual void Drawn(const std::string& askedName) = 0;
};
// Null: none (the program's case).
void SetSpriteDrawObserver(SpriteDrawObserver* observer);
