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

}  // namespace

HRESULT DrawRawSprite(const V2SpriteRecord& record, int32_t x, int32_t y, const SpriteDrawParams& params,
                      uint8_t blendEnable, uint8_t blendLevel, const V2SpriteRecord* mask) {
    DDrawSurface* sprite = record.surface;
    DDrawSurface* target = params.target;
    if (!target) {
        IDirectXDraw* d = GetDirectXDraw();
        target = d ? d->GetBackBuffer() : nullptr;
    }
    if (!sprite || !target) return 0;
    if (params.wrapRect && (params.wrapRect->right <= 0 || params.wrapRect->bottom <= 0)) return E_INVALIDARG;

    const uint32_t flags = params.flags;
    const bool mirrored = flags & DrawMirrored;
    const bool mirroredOffsets = mirrored && !(flags & DrawRawPosition);
    const int W = record.width, H = record.height;
    const int64_t left = int64_t(x) + (mirroredOffsets ? record.mirroredOffsetX : record.offsetX);
    const int64_t top = int64_t(y) + (mirroredOffsets ? record.mirroredOffsetY : record.offsetY);
    if (left < INT32_MIN / 2 || left > INT32_MAX / 2 || top < INT32_MIN / 2 || top > INT32_MAX / 2) return 0;
    RECT dest{LONG(left), LONG(top), LONG(left + W), LONG(top + H)};
    RECT src{0, 0, W, H};
    if (params.clipRect && !spritegeom::ClipPlacement(dest, src, *params.clipRect)) return 0;

    int tw, th;
    SizeOf(target, tw, th);
    const uint16_t type = record.type;
    const DWORD keyBlt = type != 0 ? DWORD(DDBLT_KEYSRC) : 0;
    uint16_t surfaceKey = 0xFFFF;
    const bool hasKey = ReadKey(sprite, surfaceKey);
    const uint16_t key = type == 0 ? 0xFFFF : (hasKey ? surfaceKey : 0xFFFF);
    // The outline pass and the cut-out take the surface's key; a sprite without one uses white.
    const uint16_t passKey = hasKey && type != 0 ? surfaceKey : 0xFFFF;
    const SpriteMaskView maskView = SpriteMaskView::Of(mask);
    const bool hasMaskSprite = mask != nullptr;

    // Wrap-around drawing.
    if (params.wrapRect) {
        const RECT& wrap = *params.wrapRect;
        spritegeom::NormaliseWrap(dest, wrap);
        RECT dp[4], sp[4];
        spritegeom::SplitWrap(dest, src, wrap, dp, sp);
        DDrawSurface* from = sprite;
        DDrawSurface* m = nullptr;
        if (mirrored) {
            m = MakeTempSurface(W, H, "Draw Sprite");
            if (!m) return 0;
            DDCOLORKEY ck{surfaceKey, surfaceKey};
            if (hasKey) {
                const HRESULT hr = m->SetColorKey(DDCKEY_SRCBLT, &ck);
                if (hr != DD_OK) LogDDError(hr, "Draw Sprite 2");
            }
            DDBLTFX fx = MirrorFx();
            RECT whole{0, 0, W, H};
            m->Blt(nullptr, sprite, &whole, DDBLT_WAIT | DDBLT_DDFX, &fx);
            from = m;
        }
        for (int i = 0; i < 4; ++i) {
            if (!spritegeom::CutToSurface(dp[i], sp[i], tw, th)) continue;
            if (!mirrored && (type == 12 || type == 14)) {
                if (!hasMaskSprite) continue;
                const RECT s = sp[i];
                EffectDraw(target, dp[i], "Draw Sprite 3", [&](DDrawSurface* e) {
                    BlendMaskAt(sprite, e, 0, 0, &s, key, 16, maskView, s.left, s.top);
                });
                continue;
            }
            target->Blt(&dp[i], from, &sp[i], DDBLT_WAIT | keyBlt, nullptr);
        }
        if (m) m->Release();
        return 0;
    }

    // Unwrapped: the target's own bounds clip as well.
    if (!spritegeom::ClipPlacement(dest, src, RECT{0, 0, tw, th})) return 0;
    if (spritegeom::IsEmpty(dest) || spritegeom::IsEmpty(src)) return 0;
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;

    auto outlinePass = [&](DDrawSurface* s) -> HRESULT {
        if (target->IsLost() != DD_OK) return 0;
        DDSURFACEDESC2 sd{}, td{};
        sd.dwSize = td.dwSize = sizeof sd;
        const bool ls = s->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr) == DD_OK;
        const bool lt = target->Lock(nullptr, &td, DDLOCK_WAIT, nullptr) == DD_OK;
        if (!ls || !lt || !sd.lpSurface || !td.lpSurface) {
            if (ls) s->Unlock(nullptr);
            if (lt) target->Unlock(nullptr);
            return -1;
        }
        CopyWithOutline(sd, src, td, dest.left, dest.top, passKey, params);
        s->Unlock(nullptr);
        target->Unlock(nullptr);
        return 0;
    };
    auto plainDraw = [&](DDrawSurface* s) -> HRESULT {
        if (flags & DrawOutline) return outlinePass(s);
        RECT r = src;
        target->BltFast(dest.left, dest.top, s, &r, DDBLTFAST_WAIT | (type != 0 ? DDBLTFAST_SRCCOLORKEY : 0));
        return 0;
    };

    if (mirrored) {
        const bool effect = type == 5 || (type == 9 && hasMaskSprite) || type == 6 || type == 11 || type == 12 ||
                            type == 13 || type == 14;
        if (!effect && !(flags & DrawOutline)) {
            // The plain mirrored draw: one mirroring blit of the columns shown, as the mirrored copy
            // would give them.
            DDBLTFX fx = MirrorFx();
            RECT r{W - src.right, src.top, W - src.left, src.bottom};
            RECT d = dest;
            target->Blt(&d, sprite, &r, DDBLT_WAIT | DDBLT_DDFX | keyBlt, &fx);
            return 0;
        }
        DDrawSurface* m = MakeTempSurface(W, H, "Draw Sprite 3");
        if (!m) return 0;
        if (hasKey) {
            DDCOLORKEY ck{surfaceKey, surfaceKey};
            const HRESULT hr = m->SetColorKey(DDCKEY_SRCBLT, &ck);
            if (hr != DD_OK) LogDDError(hr, "Draw Sprite 4");
        }
        DDBLTFX fx = MirrorFx();
        RECT whole{0, 0, W, H};
        m->Blt(nullptr, sprite, &whole, DDBLT_WAIT | DDBLT_DDFX, &fx);
        HRESULT result = 0;
        if (type == 5 || (type == 9 && hasMaskSprite)) {
            MirroredBackgroundDraw(target, dest, src, W, [&](DDrawSurface* e, const RECT& s) {
                if (type == 5)
                    BlendBright(sprite, e, 0, 0, &s, key, 16, 0, false);
                else
                    BlendMaskOpacity(sprite, e, 0, 0, &s, key, 16, maskView);
            });
        } else if (type == 6) {
            const RECT s = src;
            EffectDraw(target, dest, "Draw Sprite 5",
                       [&](DDrawSurface* e) { BlendBright(m, e, 0, 0, &s, key, 16, 2, false); });
            if (flags & DrawOutline) result = outlinePass(m);
        } else if (type == 11) {
            const RECT s = src;
            EffectDraw(target, dest, "Draw Sprite 5", [&](DDrawSurface* e) {
                BlendMaskHalf(m, e, 0, 0, &s, key, 16, maskView.data ? &maskView : nullptr, 128);
            });
            if (flags & DrawOutline) result = outlinePass(m);
        } else if (type == 12 || type == 14 || type == 13) {
            MirroredBackgroundDraw(target, dest, src, W, [&](DDrawSurface* e, const RECT& s) {
                if (type == 13 || !maskView.data) return;
                if (type == 14)
                    BlendMaskKeepGreen(sprite, e, 0, 0, &s, 16, maskView, false);
                else if (flags & DrawOutline)
                    BlendMaskOutlined(sprite, e, 0, 0, &s, maskView, uint16_t(params.outlineColor), false);
                else {
                    const RECT er{0, 0, s.right - s.left, s.bottom - s.top};
                    BlendMaskRows(sprite, e, &s, &er, maskView, false);
                }
            });
        } else {
            result = plainDraw(m);
        }
        m->Release();
        return result;
    }

    if (flags & DrawStretched) {
        RECT r = src;
        target->Blt(nullptr, sprite, &r, DDBLT_WAIT | keyBlt, nullptr);
        return 0;
    }
    const RECT s = src;
    if (flags & DrawTranslucent) {
        if (w > 1 && h >= 1)
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendLevel(sprite, e, 0, 0, &s, 140, key, 16); });
        return 0;
    }
    switch (type) {
        case 3:
            if (blendEnable && blendLevel != 255) {
                EffectDraw(target, dest, "Draw Sprite 3",
                           [&](DDrawSurface* e) { BlendLevel(sprite, e, 0, 0, &s, blendLevel, key, 16); });
                return 0;
            }
            return plainDraw(sprite);
        case 4:
        case 5:
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendBright(sprite, e, 0, 0, &s, key, 16, 0, false); });
            return 0;
        case 6:
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendBright(sprite, e, 0, 0, &s, key, 16, 2, false); });
            return (flags & DrawOutline) ? outlinePass(sprite) : 0;
        case 7:
            EffectDraw(target, dest, "Draw Sprite 3", [&](DDrawSurface* e) {
                BlendBright(sprite, e, 0, 0, &s, key, 16, 2, PlainSpriteDraw());
            });
            return 0;
        case 8: {
            if (target->IsLost() != DD_OK) return 0;
            DDSURFACEDESC2 sd{}, td{};
            sd.dwSize = td.dwSize = sizeof sd;
            const bool ls = sprite->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr) == DD_OK;
            const bool lt = target->Lock(nullptr, &td, DDLOCK_WAIT, nullptr) == DD_OK;
            if (!ls || !lt || !sd.lpSurface || !td.lpSurface) {
                if (ls) sprite->Unlock(nullptr);
                if (lt) target->Unlock(nullptr);
                return -1;
            }
            const auto* sp = static_cast<const uint16_t*>(sd.lpSurface);
            auto* tp = static_cast<uint16_t*>(td.lpSurface);
            const int spitch = int(sd.lPitch / 2), tpitch = int(td.lPitch / 2);
            const int cw = std::min<int>(w, int(sd.dwWidth) - s.left), ch = std::min<int>(h, int(sd.dwHeight) - s.top);
            for (int r = 0; r < ch; ++r)
                for (int c = 0; c < cw; ++c)
                    if (sp[ptrdiff_t(s.top + r) * spitch + s.left + c] == passKey)
                        tp[ptrdiff_t(dest.top + r) * tpitch + dest.left + c] = 0;
            sprite->Unlock(nullptr);
            target->Unlock(nullptr);
            return 0;
        }
        case 9:
            if (!hasMaskSprite) return plainDraw(sprite);
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendMaskOpacity(sprite, e, 0, 0, &s, key, 16, maskView); });
            return 0;
        case 11:
            EffectDraw(target, dest, "Draw Sprite 3", [&](DDrawSurface* e) {
                BlendMaskHalf(sprite, e, 0, 0, &s, key, 16, maskView.data ? &maskView : nullptr, 128);
            });
            return (flags & DrawOutline) ? outlinePass(sprite) : 0;
        case 12:
            if (!maskView.data) return 0;
            if (flags & DrawOutline) {
                EffectDraw(target, dest, "Draw Sprite 3", [&](DDrawSurface* e) {
                    BlendMaskOutlined(sprite, e, 0, 0, &s, maskView, uint16_t(params.outlineColor), false);
                });
                return 0;
            }
            BlendMaskRows(sprite, target, &s, &dest, maskView, false);
            return 0;
        case 14:
            if (!maskView.data) return 0;
            EffectDraw(target, dest, "Draw Sprite 3",
                       [&](DDrawSurface* e) { BlendMaskKeepGreen(sprite, e, 0, 0, &s, 16, maskView, false); });
            return 0;
        default:
            return plainDraw(sprite);
    }
}
