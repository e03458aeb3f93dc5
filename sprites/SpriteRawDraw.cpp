#include "sprites/SpriteRawDraw.h"

#include <algorithm>

#include "display/IDirectXDraw.h"
#include "sprites/SpriteGeometry.h"
#include "sprites/SpriteSurfaceBlend.h"
#include "sprites/SpriteSurfaces.h"
#include "sprites/SurfaceSprite.h"
#include "sprites/V2SpriteRecord.h"

namespace {

bool ReadKey(DDrawSurface* s, uint16_t& key) {
    DDCOLORKEY ck{};
    if (!s || s->GetColorKey(DDCKEY_SRCBLT, &ck) != DD_OK) return false;
    key = uint16_t(ck.dwColorSpaceLowValue);
    return true;
}

DDBLTFX MirrorFx() {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    return fx;
}

// A surface's size.
void SizeOf(DDrawSurface* s, int& w, int& h) {
    w = s ? s->GetWidth() : 0;
    h = s ? s->GetHeight() : 0;
}

// The effect-surface method: background copied into E, the blend run onto E, E copied back.
template <typename Blend>
void EffectDraw(DDrawSurface* target, const RECT& dest, const char* context, Blend blend) {
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (w <= 0 || h <= 0) return;
    DDrawSurface* e = MakeTempSurface(w, h, context);
    if (!e) return;
    RECT d = dest;
    e->BltFast(0, 0, target, &d, DDBLTFAST_WAIT);
    blend(e);
    target->BltFast(dest.left, dest.top, e, nullptr, DDBLTFAST_WAIT);
    e->Release();
}

// The mirrored-background method: the background mirrored into E, the blend run from the
// unmirrored sprite columns that the shown columns mirror, E mirrored back.
template <typename Blend>
void MirroredBackgroundDraw(DDrawSurface* target, const RECT& dest, const RECT& src, int spriteWidth, Blend blend) {
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (w <= 0 || h <= 0) return;
    DDrawSurface* e = MakeTempSurface(w, h, "Draw Sprite 3");
    if (!e) return;
    DDBLTFX fx = MirrorFx();
    RECT d = dest;
    e->Blt(nullptr, target, &d, DDBLT_WAIT | DDBLT_DDFX, &fx);
    const RECT unmirrored{spriteWidth - src.right, src.top, spriteWidth - src.left, src.bottom};
    blend(e, unmirrored);
    target->Blt(&d, e, nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx);
    e->Release();
}

// A draw type without an enumerator: drawn plainly unmirrored; mirrored, it leaves the
// background as it was.
constexpr uint16_t kDrawTypeBareMirrored = 13;

// What one draw works with: the surfaces, the placement clipped so far, and the keys.
struct RawDraw {
    DDrawSurface* sprite;
    DDrawSurface* target;
    const SpriteDrawParams& params;
    uint32_t flags;
    uint16_t type;
    int W, H;  // the sprite's size
    RECT dest, src;
    int tw, th;  // the target's size
    DWORD keyBlt;
    uint16_t surfaceKey;
    bool hasKey;
    uint16_t key;      // the blends' key: the surface's, none (0xFFFF) for draw type 0
    uint16_t passKey;  // the outline pass's and the cut-out's key; a sprite without one uses white
    SpriteMaskView maskView;
    bool hasMaskSprite;
    uint8_t blendEnable, blendLevel;
};

// Locks both surfaces; false (and whichever did lock unlocked again) unless both give pixels.
bool LockBoth(DDrawSurface* s, DDrawSurface* t, DDSURFACEDESC2& sd, DDSURFACEDESC2& td) {
    sd = {};
    td = {};
    sd.dwSize = td.dwSize = sizeof sd;
    const bool ls = s->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr) == DD_OK;
    const bool lt = t->Lock(nullptr, &td, DDLOCK_WAIT, nullptr) == DD_OK;
    if (ls && lt && sd.lpSurface && td.lpSurface) return true;
    if (ls) s->Unlock(nullptr);
    if (lt) t->Unlock(nullptr);
    return false;
}

// A copy of the whole sprite mirrored left to right, with the sprite's colour key; null when no
// surface can be made.
DDrawSurface* MirroredCopy(const RawDraw& d, const char* makeContext, const char* keyContext) {
    DDrawSurface* m = MakeTempSurface(d.W, d.H, makeContext);
    if (!m) return nullptr;
    if (d.hasKey) {
        DDCOLORKEY ck{d.surfaceKey, d.surfaceKey};
        const HRESULT hr = m->SetColorKey(DDCKEY_SRCBLT, &ck);
        if (hr != DD_OK) LogDDError(hr, keyContext);
    }
    DDBLTFX fx = MirrorFx();
    RECT whole{0, 0, d.W, d.H};
    m->Blt(nullptr, d.sprite, &whole, DDBLT_WAIT | DDBLT_DDFX, &fx);
    return m;
}

// The wrap-around draw: the placement split into up to four rectangles inside the wrap area,
// each copied (mirrored from a mirrored copy); unmirrored mask blends run rectangle by rectangle.
HRESULT DrawWrappedSprite(RawDraw& d) {
    const RECT& wrap = *d.params.wrapRect;
    spritegeom::NormaliseWrap(d.dest, wrap);
    RECT dp[4], sp[4];
    spritegeom::SplitWrap(d.dest, d.src, wrap, dp, sp);
    const bool mirrored = d.flags & DrawMirrored;
    DDrawSurface* from = d.sprite;
    DDrawSurface* m = nullptr;
    if (mirrored) {
        m = MirroredCopy(d, "Draw Sprite", "Draw Sprite 2");
        if (!m) return 0;
        from = m;
    }
    for (int i = 0; i < 4; ++i) {
        if (!spritegeom::CutToSurface(dp[i], sp[i], d.tw, d.th)) continue;
        if (!mirrored && (d.type == DrawTypeMaskBlend || d.type == DrawTypeMaskKeepGreen)) {
            if (!d.hasMaskSprite) continue;
            const RECT s = sp[i];
            EffectDraw(d.target, dp[i], "Draw Sprite 3", [&](DDrawSurface* e) {
                BlendMaskAt(d.sprite, e, 0, 0, &s, d.key, 16, d.maskView, s.left, s.top);
            });
            continue;
        }
        d.target->Blt(&dp[i], from, &sp[i], DDBLT_WAIT | d.keyBlt, nullptr);
    }
    if (m) m->Release();
    return 0;
}

// The outline pass: the pixels of `s` copied onto the target with the outline of DrawOutline.
HRESULT OutlinePass(const RawDraw& d, DDrawSurface* s) {
    if (d.target->IsLost() != DD_OK) return 0;
    DDSURFACEDESC2 sd, td;
    if (!LockBoth(s, d.target, sd, td)) return -1;
    CopyWithOutline(sd, d.src, td, d.dest.left, d.dest.top, d.passKey, d.params);
    s->Unlock(nullptr);
    d.target->Unlock(nullptr);
    return 0;
}

// A keyed copy of `s` (no key for draw type 0), or the outline pass when outlined.
HRESULT PlainDraw(const RawDraw& d, DDrawSurface* s) {
    if (d.flags & DrawOutline) return OutlinePass(d, s);
    RECT r = d.src;
    d.target->BltFast(d.dest.left, d.dest.top, s, &r,
                      DDBLTFAST_WAIT | (d.type != DrawTypeOpaque ? DDBLTFAST_SRCCOLORKEY : 0));
    return 0;
}

// Draw type 8: the target's pixels under the sprite's key-coloured pixels become black.
HRESULT DrawCutOut(const RawDraw& d) {
    if (d.target->IsLost() != DD_OK) return 0;
    DDSURFACEDESC2 sd, td;
    if (!LockBoth(d.sprite, d.target, sd, td)) return -1;
    const RECT& s = d.src;
    const int w = d.dest.right - d.dest.left, h = d.dest.bottom - d.dest.top;
    const auto* sp = static_cast<const uint16_t*>(sd.lpSurface);
    auto* tp = static_cast<uint16_t*>(td.lpSurface);
    const int spitch = int(sd.lPitch / 2), tpitch = int(td.lPitch / 2);
    const int cw = std::min<int>(w, int(sd.dwWidth) - s.left), ch = std::min<int>(h, int(sd.dwHeight) - s.top);
    const uint16_t passKey = d.passKey;
    const int destTop = d.dest.top, destLeft = d.dest.left;
    for (int r = 0; r < ch; ++r)
        for (int c = 0; c < cw; ++c)
            if (sp[ptrdiff_t(s.top + r) * spitch + s.left + c] == passKey)
                tp[ptrdiff_t(destTop + r) * tpitch + destLeft + c] = 0;
    d.sprite->Unlock(nullptr);
    d.target->Unlock(nullptr);
    return 0;
}

// The mirrored draw. The plain types take one mirroring blit; the blending types draw from a
// mirrored copy, or blend the unmirrored sprite onto the mirrored background.
HRESULT DrawMirroredSprite(const RawDraw& d) {
    const uint16_t type = d.type;
    const bool effect = type == DrawTypeLightenAll || (type == DrawTypeMaskOpacity && d.hasMaskSprite) ||
                        type == DrawTypeEdgeGlow || type == DrawTypeMaskHalf || type == DrawTypeMaskBlend ||
                        type == kDrawTypeBareMirrored || type == DrawTypeMaskKeepGreen;
    if (!effect && !(d.flags & DrawOutline)) {
        // The plain mirrored draw: one mirroring blit of the columns shown, as the mirrored copy
        // would give them.
        DDBLTFX fx = MirrorFx();
        RECT r{d.W - d.src.right, d.src.top, d.W - d.src.left, d.src.bottom};
        RECT dest = d.dest;
        d.target->Blt(&dest, d.sprite, &r, DDBLT_WAIT | DDBLT_DDFX | d.keyBlt, &fx);
        return 0;
    }
    DDrawSurface* m = MirroredCopy(d, "Draw Sprite 3", "Draw Sprite 4");
    if (!m) return 0;
    const uint16_t key = d.key;
    const SpriteMaskView& maskView = d.maskView;
    HRESULT result = 0;
    if (type == DrawTypeLightenAll || (type == DrawTypeMaskOpacity && d.hasMaskSprite)) {
        MirroredBackgroundDraw(d.target, d.dest, d.src, d.W, [&](DDrawSurface* e, const RECT& s) {
            if (type == DrawTypeLightenAll)
                BlendBright(d.sprite, e, 0, 0, &s, key, 16, 0, false);
            else
                BlendMaskOpacity(d.sprite, e, 0, 0, &s, key, 16, maskView);
        });
    } else if (type == DrawTypeEdgeGlow) {
        const RECT s = d.src;
        EffectDraw(d.target, d.dest, "Draw Sprite 5",
                   [&](DDrawSurface* e) { BlendBright(m, e, 0, 0, &s, key, 16, 2, false); });
        if (d.flags & DrawOutline) result = OutlinePass(d, m);
    } else if (type == DrawTypeMaskHalf) {
        const RECT s = d.src;
        EffectDraw(d.target, d.dest, "Draw Sprite 5", [&](DDrawSurface* e) {
            BlendMaskHalf(m, e, 0, 0, &s, key, 16, maskView.data ? &maskView : nullptr, 128);
        });
        if (d.flags & DrawOutline) result = OutlinePass(d, m);
    } else if (type == DrawTypeMaskBlend || type == DrawTypeMaskKeepGreen || type == kDrawTypeBareMirrored) {
        MirroredBackgroundDraw(d.target, d.dest, d.src, d.W, [&](DDrawSurface* e, const RECT& s) {
            if (type == kDrawTypeBareMirrored || !maskView.data) return;
            if (type == DrawTypeMaskKeepGreen)
                BlendMaskKeepGreen(d.sprite, e, 0, 0, &s, 16, maskView, false);
            else if (d.flags & DrawOutline)
                BlendMaskOutlined(d.sprite, e, 0, 0, &s, maskView, uint16_t(d.params.outlineColor), false);
            else {
                const RECT er{0, 0, s.right - s.left, s.bottom - s.top};
                BlendMaskRows(d.sprite, e, &s, &er, maskView, false);
            }
        });
    } else {
        result = PlainDraw(d, m);
    }
    m->Release();
    return result;
}

// The unmirrored draw: stretched, translucent, or the effect of the draw type.
HRESULT DrawUnmirroredSprite(const RawDraw& d) {
    DDrawSurface* sprite = d.sprite;
    DDrawSurface* target = d.target;
    const uint32_t flags = d.flags;
    const uint16_t key = d.key;
    const SpriteMaskView& maskView = d.maskView;
    if (flags & DrawStretched) {
        RECT r = d.src;
        target->Blt(nullptr, sprite, &r, DDBLT_WAIT | d.keyBlt, nullptr);
        return 0;
    }
    const RECT s = d.src;
    const RECT& dest = d.dest;
    if (flags & DrawTranslucent) {
        const int w = dest.right - dest.left, h = dest.bottom - dest.top;
        if (w > 1 && h >= 1)
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendLevel(sprite, e, 0, 0, &s, 140, key, 16); });
        return 0;
    }
    switch (d.type) {
        case DrawTypeLevelBlend:
            if (d.blendEnable && d.blendLevel != 255) {
                const uint8_t level = d.blendLevel;
                EffectDraw(target, dest, "Draw Sprite 3",
                           [&](DDrawSurface* e) { BlendLevel(sprite, e, 0, 0, &s, level, key, 16); });
                return 0;
            }
            return PlainDraw(d, sprite);
        case DrawTypeLighten:
        case DrawTypeLightenAll:
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendBright(sprite, e, 0, 0, &s, key, 16, 0, false); });
            return 0;
        case DrawTypeEdgeGlow:
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendBright(sprite, e, 0, 0, &s, key, 16, 2, false); });
            return (flags & DrawOutline) ? OutlinePass(d, sprite) : 0;
        case DrawTypeEdgeGlowOptional:
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendBright(sprite, e, 0, 0, &s, key, 16, 2, PlainSpriteDraw()); });
            return 0;
        case DrawTypeCutOut: return DrawCutOut(d);
        case DrawTypeMaskOpacity:
            if (!d.hasMaskSprite) return PlainDraw(d, sprite);
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendMaskOpacity(sprite, e, 0, 0, &s, key, 16, maskView); });
            return 0;
        case DrawTypeMaskHalf:
            EffectDraw(target, dest, "Draw Sprite 3", [&](DDrawSurface* e) {
                BlendMaskHalf(sprite, e, 0, 0, &s, key, 16, maskView.data ? &maskView : nullptr, 128);
            });
            return (flags & DrawOutline) ? OutlinePass(d, sprite) : 0;
        case DrawTypeMaskBlend:
            if (!maskView.data) return 0;
            if (flags & DrawOutline) {
                EffectDraw(target, dest, "Draw Sprite 3", [&](DDrawSurface* e) {
                    BlendMaskOutlined(sprite, e, 0, 0, &s, maskView, uint16_t(d.params.outlineColor), false);
                });
                return 0;
            }
            BlendMaskRows(sprite, target, &s, &dest, maskView, false);
            return 0;
        case DrawTypeMaskKeepGreen:
            if (!maskView.data) return 0;
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendMaskKeepGreen(sprite, e, 0, 0, &s, 16, maskView, false); });
            return 0;
        default: return PlainDraw(d, sprite);
    }
}

}  // namespace

HRESULT DrawRawSprite(const V2SpriteRecord& record, int32_t x, int32_t y, const SpriteDrawParams& params,
                      uint8_t blendEnable, uint8_t blendLevel, const V2SpriteRecord* mask) {
    DDrawSurface* sprite = record.surface;
    DDrawSurface* target = params.target;
    if (!target) {
        IDirectXDraw* display = GetDirectXDraw();
        target = display ? display->GetBackBuffer() : nullptr;
    }
    if (!sprite || !target) return 0;
    if (params.wrapRect && (params.wrapRect->right <= 0 || params.wrapRect->bottom <= 0)) return E_INVALIDARG;

    // The placement: the record's offsets (the mirrored ones when mirrored, unless the raw position
    // is asked), cut to the clip rectangle.
    const uint32_t flags = params.flags;
    const bool mirroredOffsets = (flags & DrawMirrored) && !(flags & DrawRawPosition);
    const int W = record.width, H = record.height;
    const int64_t left = int64_t(x) + (mirroredOffsets ? record.mirroredOffsetX : record.offsetX);
    const int64_t top = int64_t(y) + (mirroredOffsets ? record.mirroredOffsetY : record.offsetY);
    if (left < INT32_MIN / 2 || left > INT32_MAX / 2 || top < INT32_MIN / 2 || top > INT32_MAX / 2) return 0;
    RawDraw d{sprite,
              target,
              params,
              flags,
              record.type,
              W,
              H,
              RECT{LONG(left), LONG(top), LONG(left + W), LONG(top + H)},
              RECT{0, 0, W, H},
              0,
              0,
              record.type != DrawTypeOpaque ? DWORD(DDBLT_KEYSRC) : 0,
              0xFFFF,
              false,
              0xFFFF,
              0xFFFF,
              SpriteMaskView::Of(mask),
              mask != nullptr,
              blendEnable,
              blendLevel};
    if (params.clipRect && !spritegeom::ClipPlacement(d.dest, d.src, *params.clipRect)) return 0;

    SizeOf(target, d.tw, d.th);
    d.hasKey = ReadKey(sprite, d.surfaceKey);
    if (d.type != DrawTypeOpaque && d.hasKey) d.key = d.passKey = d.surfaceKey;

    if (params.wrapRect) return DrawWrappedSprite(d);

    // Unwrapped: the target's own bounds clip as well.
    if (!spritegeom::ClipPlacement(d.dest, d.src, RECT{0, 0, d.tw, d.th})) return 0;
    if (spritegeom::IsEmpty(d.dest) || spritegeom::IsEmpty(d.src)) return 0;
    return (flags & DrawMirrored) ? DrawMirroredSprite(d) : DrawUnmirroredSprite(d);
}
