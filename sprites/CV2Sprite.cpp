#include "sprites/CV2Sprite.h"
#include "sprites/SpriteSurfaces.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SpriteGeometry.h"

uint8_t g_boPlainSpriteDraw = 0;
thread_local uint8_t g_boOverlapMode = 0;

namespace {
constexpr const char* kBlackTile = "Black Tile";

struct Locked {
    DDrawSurface* surface = nullptr;
    uint16_t* p = nullptr;
    int w = 0, h = 0, pitch = 0;  // pitch in pixels
    DDSURFACEDESC2 desc{};
};

bool LockWhole(DDrawSurface* s, Locked& out) {
    out = Locked{};
    out.surface = s;
    if (!s) return false;
    out.desc.dwSize = sizeof out.desc;
    if (s->Lock(nullptr, &out.desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        out.surface = nullptr;
        return false;
    }
    out.p = static_cast<uint16_t*>(out.desc.lpSurface);
    out.w = int(out.desc.dwWidth);
    out.h = int(out.desc.dwHeight);
    out.pitch = int(out.desc.lPitch / 2);
    return true;
}
void UnlockBoth(Locked& a, Locked& b) {
    if (a.surface) a.surface->Unlock(nullptr);
    if (b.surface) b.surface->Unlock(nullptr);
}

// Colours of the 256 palette indexes as the display packs them.
void BuildLut(const uint8_t* palette, uint16_t lut[256]) {
    const IDirectXDraw* d = GetDirectXDraw();
    const bool packed = d && d->IsInitialised();
    for (unsigned i = 0; i < 256; ++i) {
        const uint8_t r = palette ? palette[3 * i] : uint8_t(i), g = palette ? palette[3 * i + 1] : uint8_t(i),
                      b = palette ? palette[3 * i + 2] : uint8_t(i);
        lut[i] = packed ? d->PackColor(r, g, b) : spriteblend::Pack8(r, g, b);
    }
}

// A source rectangle cut to the source surface and to a destination area placed at (dx, dy).
// Answers the rows to work on (false: nothing).
bool PlaceRows(const Locked& s, const Locked& d, const RECT* srcRect, int dx, int dy, RECT& sr,
               spriteblend::Rows& rows) {
    if (!s.p || !d.p) return false;
    sr = srcRect ? *srcRect : RECT{0, 0, s.w, s.h};
    RECT dr{dx, dy, LONG(int64_t(dx) + (sr.right - sr.left)), LONG(int64_t(dy) + (sr.bottom - sr.top))};
    // Cut to the source surface, moving the destination alike.
    RECT whole{0, 0, s.w, s.h};
    if (!spritegeom::CutToSurface(sr, dr, whole.right, whole.bottom)) return false;
    if (!spritegeom::CutToSurface(dr, sr, d.w, d.h)) return false;
    rows.s = s.p + ptrdiff_t(sr.top) * s.pitch + sr.left;
    rows.sPitch = s.pitch;
    rows.d = d.p + ptrdiff_t(dr.top) * d.pitch + dr.left;
    rows.dPitch = d.pitch;
    rows.width = sr.right - sr.left;
    rows.height = sr.bottom - sr.top;
    return rows.width > 0 && rows.height > 0;
}

// Locks both surfaces whole, places `srcRect` (the whole source when null; mirrored across the
// source when asked) at (dx, dy) on the target and runs body(source, asked, placed, rows) on the
// rows that land inside both surfaces.
template <class Body>
void WithPlacedRows(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect, bool mirrored,
                    Body body) {
    Locked s, d;
    if (LockWhole(src, s) && LockWhole(dst, d)) {
        RECT asked = srcRect ? *srcRect : RECT{0, 0, s.w, s.h};
        if (mirrored) {
            const LONG o = s.w - asked.right - asked.left;
            asked.left += o, asked.right += o;
        }
        RECT sr;
        spriteblend::Rows rows{};
        if (PlaceRows(s, d, &asked, dx, dy, sr, rows)) body(s, asked, sr, rows);
    }
    UnlockBoth(s, d);
}
}  // namespace

DDrawSurface* MakeTempSurface(int w, int h, const char* context) {
    IDirectXDraw* display = GetDirectXDraw();
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    DDrawSurface* s = nullptr;
    const HRESULT hr = display ? display->CreateSurface(&desc, &s) : DDERR_NOTINITIALIZED;
    if (hr != DD_OK) {
        LogDDError(hr, context);
        return nullptr;
    }
    return s;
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
    delete runColours;
}

void CV2Sprite::FreeOwnRecord() {
    if (ownsRecord && record) CV2Database::FreeRecord(record);
    if (ownsRecord) record = nullptr;
    ownsRecord = false;
    DropRunList();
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
    DropRunList();
    palette = nullptr;
    name.clear();
}

void CV2Sprite::AttachRecord(V2SpriteRecord* r, const uint8_t* pal) {
    FreeOwnRecord();
    record = r;
    palette = pal;
    DropRunList();
}

int CV2Sprite::Load(const std::string& n, int spare, int paletteMode) { return LoadFromDatabase(n, spare, paletteMode); }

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
    BuildLut(pal, lut);
    DDCOLORKEY ck{lut[255], lut[255]};
    s->SetColorKey(DDCKEY_SRCBLT, &ck);
    Locked l;
    if (!LockWhole(s, l)) return DDERR_GENERIC;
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
        Locked l;
        if (!record->surface || !LockWhole(record->surface, l)) return nullptr;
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
    RetakeIfProvisional();
    if (!record) return 0;
    if (record->kind != kSpriteRaw) return 1;
    return DrawRaw(x, y, params, blendEnable, blendLevel, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Masks

bool CV2Sprite::MaskView::Covers(int left, int top, int w, int h) const {
    if (!data || rowLength <= 0 || left < 0 || top < 0 || w <= 0 || h <= 0) return false;
    const uint64_t end = uint64_t(top + h - 1) * uint64_t(rowLength) + uint64_t(left) + uint64_t(w);
    return left + w <= rowLength && end <= size;
}

CV2Sprite::MaskView CV2Sprite::MaskOf(const CV2Sprite* mask) {
    MaskView v;
    const V2SpriteRecord* r = mask ? mask->GetRecord() : nullptr;
    if (!r || !r->data || !r->height) return v;
    v.data = r->data;
    v.size = r->dataSize;
    // Images kept by the database have rows widened to a multiple of 4; an enciphered mask keeps
    // its whole cipher blocks, up to 7 bytes beyond the last row, so the row length is not the
    // size divided by the height. An image too short for widened rows has rows of the width.
    const uint64_t padded = uint64_t(r->PaddedWidth()) * r->height;
    v.rowLength = int(r->dataSize >= padded ? r->PaddedWidth() : r->width);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Blend routines

HRESULT CV2Sprite::BlendLevel(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                              uint16_t level, uint16_t key, int depth) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false, [&](const Locked&, const RECT&, const RECT&, const auto& rows) {
        for (int i = 0; i < rows.height; ++i)
            spriteblend::BlendLevelRow(rows.s + ptrdiff_t(i) * rows.sPitch, rows.d + ptrdiff_t(i) * rows.dPitch,
                                       rows.width, std::min<unsigned>(level, 256), key);
    });
    return 0;
}

HRESULT CV2Sprite::BlendMaskOpacity(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                                    uint16_t key, int depth, CV2Sprite* mask) {
    const MaskView m = MaskOf(mask);
    if (depth != 16 || !m.data) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false, [&](const Locked&, const RECT&, const RECT& sr, const auto& rows) {
        if (m.Covers(sr.left, sr.top, rows.width, rows.height))
            spriteblend::BlendOpacityRows(rows, key, m.data + ptrdiff_t(sr.top) * m.rowLength + sr.left, m.rowLength);
    });
    return 0;
}

HRESULT CV2Sprite::BlendBright(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                               uint16_t key, int depth, int distance, bool plain) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false, [&](const Locked& s, const RECT&, const RECT& sr, const auto& rows) {
        spriteblend::BlendBrightRows(rows, key, distance, plain, s.p, s.w, s.h, sr.left, sr.top);
    });
    return 0;
}

HRESULT CV2Sprite::BlendMaskHalf(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                                 uint16_t key, int depth, const MaskView* mask, unsigned constant) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false, [&](const Locked&, const RECT&, const RECT& sr, const auto& rows) {
        const bool useMask = mask && mask->Covers(sr.left, sr.top, rows.width, rows.height);
        spriteblend::BlendMaskWeightRows(rows, key,
                                         useMask ? mask->data + ptrdiff_t(sr.top) * mask->rowLength + sr.left : nullptr,
                                         useMask ? mask->rowLength : 0, constant);
    });
    return 0;
}

HRESULT CV2Sprite::BlendMaskAt(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                               uint16_t key, int depth, const MaskView& mask, int maskX, int maskY) {
    if (depth != 16 || !mask.data) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, false,
                   [&](const Locked&, const RECT& asked, const RECT& sr, const auto& rows) {
                       const int mx = maskX + (sr.left - asked.left), my = maskY + (sr.top - asked.top);
                       if (mask.Covers(mx, my, rows.width, rows.height))
                           spriteblend::BlendMaskWeightRows(rows, key, mask.data + ptrdiff_t(my) * mask.rowLength + mx,
                                                            mask.rowLength, 128);
                   });
    return 0;
}

HRESULT CV2Sprite::BlendMaskRows(DDrawSurface* src, DDrawSurface* dst, const RECT* srcRect, const RECT* dstRect,
                                 const MaskView& mask, bool mirrored) {
    Locked s, d;
    if (!LockWhole(src, s) || !LockWhole(dst, d) || !s.p || !d.p || !srcRect || !dstRect) {
        UnlockBoth(s, d);
        return 0;
    }
    RECT sr = *srcRect;
    if (mirrored) {
        const LONG o = s.w - sr.right - sr.left;
        sr.left += o;
        sr.right += o;
    }
    RECT dr{dstRect->left, dstRect->top, dstRect->left + (sr.right - sr.left), dstRect->top + (sr.bottom - sr.top)};
    dr.right = std::min(dr.right, dstRect->right);
    dr.bottom = std::min(dr.bottom, dstRect->bottom);
    sr.right = sr.left + (dr.right - dr.left);
    sr.bottom = sr.top + (dr.bottom - dr.top);
    if (spritegeom::CutToSurface(sr, dr, s.w, s.h) && spritegeom::CutToSurface(dr, sr, d.w, d.h) &&
        mask.Covers(sr.left, sr.top, sr.right - sr.left, sr.bottom - sr.top)) {
        BlendRowsWithMask(s.p, d.p + ptrdiff_t(dr.top) * d.pitch + dr.left, mask.data, sr.left, sr.top,
                          sr.right - sr.left, sr.bottom - sr.top, s.pitch * 2, d.pitch * 2, mask.rowLength);
    }
    UnlockBoth(s, d);
    return 0;
}

HRESULT CV2Sprite::BlendMaskOutlined(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                                     const MaskView& mask, uint16_t outline, bool mirrored) {
    WithPlacedRows(src, dst, dx, dy, srcRect, mirrored,
                   [&](const Locked&, const RECT&, const RECT& sr, const auto& rows) {
                       if (mask.Covers(sr.left, sr.top, rows.width, rows.height))
                           spriteblend::BlendMaskOutlinedRows(
                               rows, mask.data + ptrdiff_t(sr.top) * mask.rowLength + sr.left, mask.rowLength, outline);
                   });
    return 0;
}

HRESULT CV2Sprite::BlendMaskKeepGreen(DDrawSurface* src, DDrawSurface* dst, int dx, int dy, const RECT* srcRect,
                                      int depth, const MaskView& mask, bool mirrored) {
    if (depth != 16) return 0;
    WithPlacedRows(src, dst, dx, dy, srcRect, mirrored,
                   [&](const Locked&, const RECT&, const RECT& sr, const auto& rows) {
                       if (mask.Covers(sr.left, sr.top, rows.width, rows.height))
                           spriteblend::BlendMaskKeepGreenRows(
                               rows, mask.data + ptrdiff_t(sr.top) * mask.rowLength + sr.left, mask.rowLength);
                   });
    return 0;
}

void BlendRowsWithMask(const uint16_t* src, uint16_t* dst, const uint8_t* mask, int x, int y, int width, int height,
                       int srcPitch, int dstPitch, int maskPitch) {
    if (!src || !dst || !mask) return;
    for (int i = 0; i < height; ++i) {
        const auto* s = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(src) +
                                                          ptrdiff_t(y + i) * srcPitch) + x;
        auto* d = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(dst) + ptrdiff_t(i) * dstPitch);
        spriteblend::MaskRow(s, d, mask + ptrdiff_t(y + i) * maskPitch + x, width);
    }
}

void CopyWithOutline(const DDSURFACEDESC2& src, const RECT& srcRect, const DDSURFACEDESC2& dst, int dx, int dy,
                     uint16_t key, const SpriteDrawParams& params) {
    Locked s, d;
    s.p = static_cast<uint16_t*>(src.lpSurface), s.w = int(src.dwWidth), s.h = int(src.dwHeight);
    s.pitch = int(src.lPitch / 2);
    d.p = static_cast<uint16_t*>(dst.lpSurface), d.w = int(dst.dwWidth), d.h = int(dst.dwHeight);
    d.pitch = int(dst.lPitch / 2);
    RECT sr;
    spriteblend::Rows rows{};
    if (PlaceRows(s, d, &srcRect, dx, dy, sr, rows))
        spriteblend::CopyWithOutlineRows(rows, key, uint16_t(params.outlineColor));
}
