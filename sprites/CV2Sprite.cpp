#include "sprites/CV2Sprite.h"

#include <atomic>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SpriteRawDraw.h"
#include "sprites/SpriteSurfaces.h"

namespace {
constexpr const char* kBlackTile = "Black Tile";

std::atomic<SpriteDrawObserver*> g_drawObserver{nullptr};

}  // namespace

void SetSpriteDrawObserver(SpriteDrawObserver* observer) { g_drawObserver.store(observer, std::memory_order_release); }

void CV2Sprite::ReportDraw(const CV2Sprite* mask) const {
    SpriteDrawObserver* observer = g_drawObserver.load(std::memory_order_acquire);
    if (!observer) return;
    if (!name.empty()) observer->Drawn(AskedName());
    if (mask && !mask->name.empty()) observer->Drawn(mask->AskedName());
}

// ---------------------------------------------------------------------------------------------
// Life and loading

CV2Sprite::CV2Sprite() = default;
CV2Sprite::CV2Sprite(const std::string& n) {
    if (!n.empty()) Load(n, 0, 1);
}
CV2Sprite::~CV2Sprite() {
    Release();
    FreeOwnRecord();
    if (tempSprite) {
        delete tempSprite;
        tempSprite = nullptr;
    }
}

void CV2Sprite::FreeOwnRecord() {
    if (ownsRecord && record) CV2Database::FreeRecord(record);
    if (ownsRecord) record = nullptr;
    ownsRecord = false;
    runCache.DropRunList();
}

void CV2Sprite::Release() {
    // A picture built from pixels (LoadSpriteData) has no name: its own record goes here too.
    if (ownsRecord) {
        FreeOwnRecord();
        palette = nullptr;
    }
    if (name.empty() || g_boQuitApp.load()) return;
    ActiveSpriteDatabase().Release(name);
    record = nullptr;
    runCache.DropRunList();
    palette = nullptr;
    name.clear();
    standsInFor_.clear();
}

void CV2Sprite::AttachRecord(V2SpriteRecord* r, const uint8_t* pal) {
    FreeOwnRecord();
    record = r;
    palette = pal;
    runCache.DropRunList();
}

int CV2Sprite::Load(const std::string& n, int spare, int paletteMode) {
    return LoadFromDatabase(n, spare, paletteMode);
}

int CV2Sprite::LoadFromDatabase(const std::string& n, int, int paletteMode) {
    CriticalSectionLock guard(lock);
    CV2PalManager& palettes = ActiveSpritePalettes();
    if (!palette) palette = palettes.FindPalette(n, paletteMode);
    if (!name.empty()) return 0;
    paletteMode_ = paletteMode;
    callersPalette_ = false;
    retaken_ = false;
    FreeOwnRecord();
    CV2Database& db = ActiveSpriteDatabase();
    V2SpriteRecord* r = nullptr;
    int got = db.GetSprite(n, &r, palette, paletteMode == 1 ? CV2Database::kSurface : CV2Database::kKeepCompact);
    name = n;
    if (got) {
        record = r;
        return got;
    }
    palette = palettes.FindPalette("", paletteMode);
    r = nullptr;
    got = db.GetSprite(kBlackTile, &r, palette, CV2Database::kSurface);
    name = kBlackTile;
    standsInFor_ = n;
    record = got ? r : nullptr;
    DEBUG_LOG("SPRITE ERROR1 [ %s ]", n.c_str());
    return got;
}

int CV2Sprite::LoadWithPalette(const std::string& n, int, const uint8_t* pal) {
    CriticalSectionLock guard(lock);
    palette = pal;
    if (!name.empty()) return 0;
    callersPalette_ = true;
    retaken_ = false;
    FreeOwnRecord();
    CV2Database& db = ActiveSpriteDatabase();
    V2SpriteRecord* r = nullptr;
    int got = db.GetSprite(n, &r, palette, CV2Database::kKeepCompact);
    name = n;
    if (got) {
        record = r;
        return got;
    }
    palette = ActiveSpritePalettes().FindPalette("", 1);
    r = nullptr;
    got = db.GetSprite(kBlackTile, &r, palette, CV2Database::kSurface);
    name = kBlackTile;
    standsInFor_ = n;
    record = got ? r : nullptr;
    DEBUG_LOG("SPRITE ERROR2 [%s]", n.c_str());
    return got;
}

HRESULT CV2Sprite::LoadSpriteData(const uint8_t* image, const uint8_t* pal, uint16_t width, uint16_t height,
                                  uint16_t drawType) {
    FreeOwnRecord();
    auto* r = new V2SpriteRecord();
    r->kind = kSpriteRaw;
    r->reserved2 = 1;
    r->width = width;
    r->height = height;
    r->type = drawType;
    r->transparentIndex = 255;
    record = r;
    ownsRecord = true;
    palette = pal;
    DDrawSurface* s = MakeTempSurface(width, height, "LoadSpriteData");
    if (!s) return DDERR_GENERIC;
    r->surface = s;
    uint16_t lut[256];
    BuildPaletteLut(pal, lut);
    DDCOLORKEY ck{lut[255], lut[255]};
    s->SetColorKey(DDCKEY_SRCBLT, &ck);
    LockedSurface l;
    if (!LockWholeSurface(s, l)) return DDERR_GENERIC;
    if (l.p && image)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) l.p[ptrdiff_t(y) * l.pitch + x] = lut[image[size_t(y) * width + x]];
    return s->Unlock(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Header values

uint8_t CV2Sprite::GetTransparentIndex() const { return record ? uint8_t(record->transparentIndex) : 0; }
bool CV2Sprite::HasType() const { return record && record->type != 0; }
uint16_t CV2Sprite::GetType() const { return record ? record->type : 0; }
void CV2Sprite::SetType(uint16_t type) {
    // The type goes on the record the next draw uses: a sprite due to be taken again is taken now,
    // not by that draw after the type was set on the record it drops.
    RetakeIfProvisional();
    if (record) record->type = type;
}
int16_t CV2Sprite::GetOffsetX() const { return record ? record->offsetX : 0; }
int16_t CV2Sprite::GetOffsetY() const { return record ? record->offsetY : 0; }
int16_t CV2Sprite::GetMirroredOffsetX() const { return record ? record->mirroredOffsetX : 0; }
int16_t CV2Sprite::GetMirroredOffsetY() const { return record ? record->mirroredOffsetY : 0; }
uint16_t CV2Sprite::GetWidth() const { return record ? record->width : 0; }
uint16_t CV2Sprite::GetHeight() const { return record ? record->height : 0; }
uint8_t CV2Sprite::GetKind() const { return record ? uint8_t(record->kind) : 0; }

uint16_t* CV2Sprite::Lock() {
    if (!record) return nullptr;
    if (record->kind == kSpriteRaw) {
        LockedSurface l;
        if (!record->surface || !LockWholeSurface(record->surface, l)) return nullptr;
        lockPitch = l.pitch;
        return l.p;
    }
    delete tempSprite;
    tempSprite = new SurfaceSprite();
    tempSprite->Create(record->width, record->height, 0, 0, 0, 0, 0, 0);
    SpriteDrawParams params;
    params.target = tempSprite->GetSurface();
    if (params.target) DrawEx(0, 0, &params, nullptr);
    uint16_t* p = tempSprite->Lock();
    lockPitch = tempSprite->GetPitch();
    return p;
}

HRESULT CV2Sprite::Unlock() {
    if (!record) return 0;
    if (record->kind == kSpriteRaw) return record->surface ? record->surface->Unlock(nullptr) : 0;
    if (tempSprite) {
        tempSprite->Unlock();
        tempSprite->FreeSurface();
        delete tempSprite;
        tempSprite = nullptr;
    }
    return 0;
}

void CV2Sprite::RetakeProvisional() {
    if (ownsRecord || name.empty() || name == kBlackTile || g_boQuitApp.load()) return;
    const uint8_t* pal = palette;
    if (!pal && !callersPalette_) pal = ActiveSpritePalettes().FindPalette(name, paletteMode_);
    if (!CV2Database::CanRebuild(*record, pal)) return;
    const std::string held = name;
    const int mode = paletteMode_;
    const bool callers = callersPalette_;
    Release();
    if (callers)
        LoadWithPalette(held, 0, pal);
    else
        LoadFromDatabase(held, 0, mode);
    retaken_ = true;
}

// ---------------------------------------------------------------------------------------------
// Drawing entry points

HRESULT CV2Sprite::Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target,
                        uint8_t mirrored, uint8_t translucent, CV2Sprite* mask) {
    SpriteDrawParams params;
    params.clipRect = clip;
    params.wrapRect = wrap;
    params.target = target;
    if (mirrored) params.flags |= DrawMirrored;
    if (translucent) params.flags |= DrawTranslucent;
    return DrawEx(x, y, &params, mask);
}

namespace {
struct DefaultBlock {
    RECT clip;
    SpriteDrawParams params;
    DefaultBlock() {
        const Global& g = Global::GetInstance();
        clip = RECT{0, 0, g.GetViewWidth(), g.GetViewHeight()};
        params.clipRect = &clip;
    }
};
}  // namespace

HRESULT CV2Sprite::DrawEx(int32_t x, int32_t y, const SpriteDrawParams* params, CV2Sprite* mask) {
    if (!params) {
        const DefaultBlock fallback;
        return DrawEx(x, y, &fallback.params, mask);
    }
    ReportDraw(mask);
    RetakeIfProvisional();
    if (mask) mask->RetakeIfProvisional();
    if (!record) return 0;
    if (record->kind == kSpriteRaw) return DrawRaw(x, y, params, 0, 255, mask);
    if (record->kind == kSpriteRunCoded)
        return (params->flags & DrawMirrored) ? DrawRleMirrored(x, y, params) : DrawRle(x, y, params);
    return 1;
}

HRESULT CV2Sprite::DrawRawEx(int32_t x, int32_t y, const SpriteDrawParams* params, uint8_t blendEnable,
                             uint8_t blendLevel) {
    if (!params) {
        const DefaultBlock fallback;
        return DrawRawEx(x, y, &fallback.params, blendEnable, blendLevel);
    }
    ReportDraw(nullptr);
    RetakeIfProvisional();
    if (!record) return 0;
    if (record->kind != kSpriteRaw) return 1;
    return DrawRaw(x, y, params, blendEnable, blendLevel, nullptr);
}

HRESULT CV2Sprite::DrawRaw(int32_t x, int32_t y, const SpriteDrawParams* params, uint8_t blendEnable,
                           uint8_t blendLevel, CV2Sprite* mask) {
    if (!record || !params) return E_POINTER;
    return DrawRawSprite(*record, x, y, *params, blendEnable, blendLevel, mask ? mask->GetRecord() : nullptr);
}

HRESULT CV2Sprite::DrawRle(int32_t x, int32_t y, const SpriteDrawParams* params) {
    if (!record || !params) return E_POINTER;
    return DrawRunCoded(runCache, *record, palette, x, y, *params, false);
}

HRESULT CV2Sprite::DrawRleMirrored(int32_t x, int32_t y, const SpriteDrawParams* params) {
    if (!record || !params) return E_POINTER;
    return DrawRunCoded(runCache, *record, palette, x, y, *params, true);
}
