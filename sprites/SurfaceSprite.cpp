#include "sprites/SurfaceSprite.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "core/CharacterOptions.h"
#include "core/ProcessState.h"
#include "display/IDirectXDraw.h"
#include "sprites/CV2Database.h"
#include "sprites/CV2PalManager.h"
#include "sprites/SpriteBlend.h"
#include "sprites/SpriteContainer.h"
#include "sprites/SpriteGeometry.h"
#include "sprites/SpriteSurfaces.h"

namespace {
std::atomic<CV2Database*> g_database{nullptr};
std::atomic<CV2PalManager*> g_palettes{nullptr};

bool LockSurface(DDrawSurface* s, DDSURFACEDESC2& desc, const char* context) {
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof desc;
    const HRESULT hr = s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) {
        if (context) LogDDError(hr, context);
        return false;
    }
    return true;
}

uint16_t PackPaletteEntry(const uint8_t* palette, unsigned index) {
    const IDirectXDraw* d = GetDirectXDraw();
    const uint8_t r = palette[3 * index], g = palette[3 * index + 1], b = palette[3 * index + 2];
    if (d && d->IsInitialised()) return d->PackColor(r, g, b);
    return spriteblend::Pack8(r, g, b);
}
}  // namespace

CV2Database& ActiveSpriteDatabase() {
    CV2Database* d = g_database.load();
    return d ? *d : CV2Database::Get();
}
void SetActiveSpriteDatabase(CV2Database* database) { g_database.store(database); }
CV2PalManager& ActiveSpritePalettes() {
    CV2PalManager* p = g_palettes.load();
    return p ? *p : CV2PalManager::Get();
}
void SetActiveSpritePalettes(CV2PalManager* palettes) { g_palettes.store(palettes); }

SurfaceSprite::SurfaceSprite() = default;
SurfaceSprite::~SurfaceSprite() { FreeSurface(); }

void SurfaceSprite::Create(uint16_t w, uint16_t h, uint8_t isTransparent, uint16_t key, int16_t ox, int16_t oy,
                           int16_t mox, int16_t moy) {
    FreeSurface();
    width = w;
    height = h;
    transparent = isTransparent;
    colorKey = key;
    offsetX = ox;
    offsetY = oy;
    mirroredOffsetX = mox;
    mirroredOffsetY = moy;
    sourceRect = RECT{0, 0, w, h};
    if (w == 0 || h == 0) return;  // nothing to hold: no surface (the display refuses one of no size)
    surface = MakeTempSurface(int(w), int(h), "Create Sprite");
    if (!surface) return;
    DDCOLORKEY ck{key, key};
    const HRESULT hr = surface->SetColorKey(DDCKEY_SRCBLT, &ck);
    if (hr != DD_OK) LogDDError(hr, "Create Sprite 2");
    DDSURFACEDESC2 desc;
    if (!LockSurface(surface, desc, "Draw Overlap")) return;
    pitch_ = int(desc.lPitch / 2);
    if (desc.lpSurface) {
        auto* p = static_cast<uint16_t*>(desc.lpSurface);
        std::fill(p, p + size_t(desc.lPitch / 2) * desc.dwHeight, key);
    }
    surface->Unlock(nullptr);
}

void SurfaceSprite::LoadFromDatabase(const std::string& name) {
    CV2Database& db = ActiveSpriteDatabase();
    uint32_t offset = 0;
    uint8_t file = 0;
    if (!db.GetSpriteInfo(name, &offset, &file)) return;
    V2SpriteRecord header;
    if (offset > UINT32_MAX - CV2Database::kHeaderSize || !db.ReadHeader(file, offset, header)) return;
    if (uint64_t(header.width) * header.height > spritefile::kMaxSpritePixels) return;
    FreeSurface();
    width = header.width;
    height = header.height;
    offsetX = header.offsetX;
    offsetY = header.offsetY;
    mirroredOffsetX = header.mirroredOffsetX;
    mirroredOffsetY = header.mirroredOffsetY;
    transparent = header.type != 0;
    const uint8_t* pal = ActiveSpritePalettes().FindPalette("", 1);
    colorKey = pal ? PackPaletteEntry(pal, header.transparentIndex & 0xFF) : 0;
    sourceRect = RECT{0, 0, width, height};
    surface = MakeTempSurface(int(width), int(height), "Load Sprite");
    if (!surface) return;
    DDCOLORKEY ck{colorKey, colorKey};
    HRESULT hr = surface->SetColorKey(DDCKEY_SRCBLT, &ck);
    if (hr != DD_OK) LogDDError(hr, "Load Sprite 2");
    DDSURFACEDESC2 desc;
    if (!LockSurface(surface, desc, "Load Sprite 3")) return;
    pitch_ = int(desc.lPitch / 2);
    if (desc.lpSurface && pal) {
        // The body: stored bytes, inflated when the sprite is large; short bodies leave the rest
        // transparent.
        const size_t pixels = size_t(width) * height;
        const uint64_t bodyOffset = uint64_t(offset) + CV2Database::kHeaderSize;
        const uint64_t available = db.Available(file, bodyOffset);
        std::vector<uint8_t> stored(size_t(std::min<uint64_t>(header.storedSize, available)));
        std::vector<uint8_t> image(pixels, uint8_t(header.transparentIndex));
        if (!stored.empty() && db.ReadData(file, bodyOffset, stored.data(), uint32_t(stored.size()))) {
            if (width > CV2Database::kInflateThreshold || height > CV2Database::kInflateThreshold) {
                spritefile::InflateInto(image.data(), std::min<size_t>(pixels, header.unpackedSize), stored.data(),
                                        stored.size());
            } else {
                memcpy(image.data(), stored.data(), std::min(pixels, stored.size()));
            }
        }
        uint16_t lut[256];
        for (unsigned i = 0; i < 256; ++i) lut[i] = PackPaletteEntry(pal, i);
        auto* out = static_cast<uint16_t*>(desc.lpSurface);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) out[size_t(y) * pitch_ + x] = lut[image[size_t(y) * width + x]];
    }
    surface->Unlock(nullptr);
}

void SurfaceSprite::SetPalette(const std::string& paletteName) {
    delete[] palette;
    palette = ActiveSpritePalettes().CopyPalette(paletteName, 1);
}

HRESULT SurfaceSprite::Draw(int32_t x, int32_t y, const RECT* clip, const RECT* wrap, DDrawSurface* target) {
    if (!surface || !target) return 0;
    if (wrap && (wrap->right <= 0 || wrap->bottom <= 0)) return E_INVALIDARG;
    clippedSource = sourceRect;
    const int64_t left = int64_t(x) + offsetX, top = int64_t(y) + offsetY;
    destRect = RECT{LONG(left), LONG(top), LONG(left + width), LONG(top + height)};
    if (clip) {
        boundLeft = clip->left, boundTop = clip->top, boundRight = clip->right, boundBottom = clip->bottom;
        if (!spritegeom::ClipPlacement(destRect, clippedSource, *clip)) return 0;
    }
    const DWORD bltFlags = DDBLT_WAIT | (transparent ? DDBLT_KEYSRC : 0);
    if (wrap) {
        boundLeft = wrap->left, boundTop = wrap->top, boundRight = wrap->right, boundBottom = wrap->bottom;
        spritegeom::NormaliseWrap(destRect, *wrap);
        spritegeom::SplitWrap(destRect, clippedSource, *wrap, destPieces, sourcePieces);
        for (int i = 0; i < 4; ++i) {
            if (spritegeom::IsEmpty(destPieces[i])) continue;
            target->Blt(&destPieces[i], surface, &sourcePieces[i], bltFlags, nullptr);
        }
        return 0;
    }
    if (spritegeom::IsEmpty(destRect) || spritegeom::IsEmpty(clippedSource)) return 0;
    if (translucent && CharacterOptions::Instance().GetObjectTransparency()) {
        const LONG w = destRect.right - destRect.left, h = destRect.bottom - destRect.top;
        if (w < 2 || h < 1) return 0;
        DDrawSurface* temp = MakeTempSurface(int(w), int(h), "Draw Sprite 3");
        if (!temp) return 0;
        temp->BltFast(0, 0, target, &destRect, DDBLTFAST_WAIT);
        BlendBlt(surface, temp, 0, 0, &clippedSource, 128, colorKey);
        target->BltFast(destRect.left, destRect.top, temp, nullptr, DDBLTFAST_WAIT);
        temp->Release();
        return 0;
    }
    target->Blt(&destRect, surface, &clippedSource, bltFlags, nullptr);
    return 0;
}

void SurfaceSprite::FreeSurface() {
    if (surface && !g_boQuitApp.load()) surface->Release();
    surface = nullptr;
    delete[] palette;
    palette = nullptr;
}

uint16_t* SurfaceSprite::Lock() {
    if (!surface) return nullptr;
    DDSURFACEDESC2 desc;
    if (!LockSurface(surface, desc, nullptr)) return nullptr;
    pitch_ = int(desc.lPitch / 2);
    return static_cast<uint16_t*>(desc.lpSurface);
}

int SurfaceSprite::GetPitch() const { return pitch_; }

void SurfaceSprite::Unlock() {
    if (surface) surface->Unlock(nullptr);
}

HRESULT SurfaceSprite::GetDC(qyx::platform::HDC* dc) { return surface ? surface->GetDC(dc) : DDERR_INVALIDOBJECT; }
HRESULT SurfaceSprite::ReleaseDC(qyx::platform::HDC dc) {
    return surface ? surface->ReleaseDC(dc) : DDERR_INVALIDOBJECT;
}

HRESULT BlendBlt(DDrawSurface* source, DDrawSurface* target, int32_t x, int32_t y, const RECT* sourceRect,
                 uint16_t level, uint16_t key) {
    if (!source || !target) return E_FAIL;
    if (level > 256) level = 256;
    DDSURFACEDESC2 sd, td;
    if (!LockSurface(source, sd, nullptr)) return E_FAIL;
    if (!LockSurface(target, td, nullptr)) {
        source->Unlock(nullptr);
        return E_FAIL;
    }
    if (!sd.lpSurface || !td.lpSurface) {
        source->Unlock(nullptr);
        target->Unlock(nullptr);
        return -1;
    }
    RECT s = sourceRect ? *sourceRect : RECT{0, 0, LONG(sd.dwWidth), LONG(sd.dwHeight)};
    s = spritegeom::Intersect(s, RECT{0, 0, LONG(sd.dwWidth), LONG(sd.dwHeight)});
    RECT d{x, y, LONG(int64_t(x) + (s.right - s.left)), LONG(int64_t(y) + (s.bottom - s.top))};
    if (!spritegeom::IsEmpty(s) && spritegeom::CutToSurface(d, s, int(td.dwWidth), int(td.dwHeight))) {
        const int sp = int(sd.lPitch / 2), tp = int(td.lPitch / 2);
        const auto* src = static_cast<const uint16_t*>(sd.lpSurface) + ptrdiff_t(s.top) * sp + s.left;
        auto* dst = static_cast<uint16_t*>(td.lpSurface) + ptrdiff_t(d.top) * tp + d.left;
        const int w = d.right - d.left;
        for (int row = 0; row < d.bottom - d.top; ++row)
            spriteblend::BlendLevelRow(src + ptrdiff_t(row) * sp, dst + ptrdiff_t(row) * tp, w, level, key);
    }
    source->Unlock(nullptr);
    target->Unlock(nullptr);
    return 0;
}

bool EqualsIgnoreCase(const char* a, const char* b) {
    if (!a || !b) return a == b;
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = char(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = char(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (!ca) return true;
    }
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && EqualsIgnoreCase(a.c_str(), b.c_str());
}
