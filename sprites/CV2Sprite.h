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
#include <vector>

#include "core/Locks.h"
#include "display/DDraw.h"
#include "sprites/SurfaceSprite.h"
#include "sprites/V2SpriteRecord.h"

// Bits of SpriteDrawParams::flags.
enum SpriteDrawFlag : uint32_t {
    DrawMirrored = 0x01,
    DrawRawPosition = 0x02,
    DrawOutline = 0x08,
    DrawTranslucent = 0x10,
    DrawStretched = 0x20,
    DrawOutlineOnly = 0x40,
};

// The header's draw type.
enum SpriteDrawType : uint16_t {
    DrawTypeOpaque = 0,
    DrawTypeLevelBlend = 3,
    DrawTypeLighten = 4,
    DrawTypeLightenAll = 5,
    DrawTypeEdgeGlow = 6,
    DrawTypeEdgeGlowOptional = 7,
    DrawTypeCutOut = 8,
    DrawTypeMaskOpacity = 9,
    DrawTypeMask = 10,
    DrawTypeMaskHalf = 11,
    DrawTypeMaskBlend = 12,
    DrawTypeMaskKeepGreen = 14,
};

// The draw-parameter block; always zero-filled before its fields are set.
struct SpriteDrawParams {
    const RECT* clipRect = nullptr;  // what the drawing may touch on the target; null: the whole target
    const RECT* wrapRect = nullptr;  // wrap-around area (0, 0, width, height), or null
    DDrawSurface* target = nullptr;  // null: the display's back buffer
    uint32_t flags = 0;              // SpriteDrawFlag bits
    uint32_t outlineColor = 0;       // low 16 bits: RGB565 outline colour
    uint8_t reserved[8] = {};
};

// While set (by the world drawer around plain draws), draw type 7 draws without its glow and
// run-coded sprites without their shadows. Read and written on the world-drawing thread.
extern uint8_t g_boPlainSpriteDraw;
// Set by the world-graphic drawing while it draws into an object's overlap mask on this thread;
// draws as g_boPlainSpriteDraw does, so that the mask receives the solid pixels only.
extern thread_local uint8_t g_boOverlapMode;
inline bool PlainSpriteDraw() { return g_boPlainSpriteDraw != 0 || g_boOverlapMode != 0; }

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
    V2SpriteRecord* GetRecord() const { return record; }
    const uint8_t* GetPalette() const { return palette; }
    int GetPitch() const { return lockPitch; }
    // Holds a record made elsewhere (tools and tests) without owning it; the sprite stays unnamed.
    void AttachRecord(V2SpriteRecord* r, const uint8_t* pal);

    // Drawers.
    HRESULT DrawRaw(int32_t x, int32_t y, const SpriteDrawParams* params, uint8_t blendEnable, uint8_t blendLevel,
                    CV2Sprite* mask);
    HRESULT DrawRle(int32_t x, int32_t y, const SpriteDrawParams* params);
    HRESULT DrawRleMirrored(int32_t x, int32_t y, const SpriteDrawParams* params);

    // Mask bytes with their row length, bounded by their size.
    struct MaskView {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        int rowLength = 0;
        // True when rows top..top+h-1, columns left..left+w-1 lie inside the data.
        bool Covers(int left, int top, int w, int h) const;
    };
    static MaskView MaskOf(const CV2Sprite* mask);

    // Blend routines over locked surfaces (depth other than 16: nothing). dx, dy: where the source
    // rectangle's top-left lands on the destination; rectangles are cut to both surfaces.
    HRESULT BlendLevel(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t level,
                       uint16_t key, int depth);
    HRESULT BlendMaskOpacity(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                             int depth, CV2Sprite* mask);
    HRESULT BlendBright(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                        int depth, int distance, bool plain);
    HRESULT BlendMaskHalf(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                          int depth, const MaskView* mask, unsigned constant);
    HRESULT BlendMaskAt(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, uint16_t key,
                        int depth, const MaskView& mask, int maskX, int maskY);
    HRESULT BlendMaskRows(DDrawSurface* src, DDrawSurface* dst, const RECT* srcRect, const RECT* dstRect,
                          const MaskView& mask, bool mirrored);
    HRESULT BlendMaskOutlined(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                              const MaskView& mask, uint16_t outline, bool mirrored);
    HRESULT BlendMaskKeepGreen(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, int depth,
                               const MaskView& mask, bool mirrored);

    // Colours of the run-coded drawers for the palette they were built from (rebuilt when the
    // palette's bytes or the display's packing change), and the held record's run code read once
    // into a list of drawable runs with their pixels already in those colours. The run code of a
    // record is never changed in place; the list is dropped whenever the sprite takes a record.
    struct RunColours {
        struct Run {
            uint32_t code;    // offset of the run's pixel bytes in the run code
            uint32_t colour;  // offset of its colours in `colours`
            uint16_t row;
            uint16_t start;
            uint16_t count;
            uint8_t kind;  // 0 pixels, 1 shadow
        };
        uint16_t lut[256];
        uint8_t palette[768];
        uint32_t packing = 0;
        bool valid = false;
        // The run list and the record, code and lut generation it was built from.
        const V2SpriteRecord* runsOf = nullptr;
        const uint8_t* runsCode = nullptr;
        uint32_t runsLength = 0;
        uint16_t runsWidth = 0, runsHeight = 0;
        uint32_t lutGeneration = 0, coloursGeneration = 0;
        std::vector<Run> runs;
        std::vector<uint16_t> colours;
        // For the wide drawer: the whole sprite as rows of `imageStride` colours (a multiple of
        // 32), with one bit a pixel for the pixels drawn and for the shadow pixels of either
        // checkerboard phase, and the drawn ones mirrored (built on the first mirrored draw). Built
        // for a lut generation, only when the runs of every row lie apart (imageStride 0: none).
        uint32_t imageStride = 0;
        uint32_t imageGeneration = 0;
        bool imageTried = false;
        std::vector<uint16_t> image, mirroredImage;
        std::vector<uint32_t> drawBits, mirroredDrawBits, shadowBits[2];
    };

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

    RunColours* runColours = nullptr;
    const uint16_t* RunLut(const uint8_t* pal);
    // The runs of the held run-coded record with their colours through `pal`.
    const RunColours& RunList(const uint8_t* pal);
    // The whole-sprite image of the wide drawers for the current run list (and its mirrored form
    // when asked); false when the runs overlap.
    bool RunImage(bool mirrored);
    void BuildRunImage();
    void DropRunList();

private:
    void FreeOwnRecord();
    HRESULT DrawRleImpl(int32_t x, int32_t y, const SpriteDrawParams* params, bool mirrored);
};

// The mask blend of `height` rows of `width` pixels: source rows from (x, y) of `src` (pitch in
// bytes), mask rows from (x, y) of `mask` (maskPitch bytes a row), destination rows from `dst`.
void BlendRowsWithMask(const uint16_t* src, uint16_t* dst, const uint8_t* mask, int x, int y, int width, int height,
                       int srcPitch, int dstPitch, int maskPitch);
// Opaque pixels of the source rectangle copied to (dx, dy), a one-pixel outline in the block's
// outlineColor around them. The descriptions are those of locked surfaces; the rectangle is cut
// to both.
void CopyWithOutline(const DDSURFACEDESC2& src, const RECT& srcRect, const DDSURFACEDESC2& dst, int dx, int dy,
                     uint16_t key, const SpriteDrawParams& params);
