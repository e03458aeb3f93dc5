// The mark passes of the world frame around the object pass: the animated map decorations, the
// health bars with target frames and combat-mode icons, the skin-drawn effects, the tags and
// smileys, and the redraw of decorations that stand in front of an object.
#include <cstring>

#include "core/CharacterOptions.h"
#include "core/Global.h"
#include "sprites/BasicSprite.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/ObjectMapView.h"
#include "world/ObjectTypeTables.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

bool In(uint32_t t, uint32_t a, uint32_t b) { return t >= a && t <= b; }

bool IsDecorationAnimation(uint32_t t) {
    return t == 2000 || t == 2025 || t == 2040 || t == 2192 || t == 2248 || t == 2301 || t == 2309;
}

bool BarGroup1(uint32_t t, bool attacking) {
    if (In(t, 1200, 1298) || t == 1598 || t == 1599) return true;
    if (attacking) {
        if (t == 10006 || In(t, 10010, 10012) || t == 20001 || In(t, 20003, 20028) || t == 20030 || t == 20033)
            return true;
    } else if (In(t, 10005, 10012) || t == 20001 || In(t, 20003, 20028) || In(t, 20030, 20033)) {
        return true;
    }
    return In(t, 20035, 20094) || In(t, 20096, 20103) || In(t, 20105, 20116) || In(t, 20119, 20121) ||
           In(t, 20124, 20129) || In(t, 20137, 20145) || In(t, 20147, 20160) || In(t, 20900, 20902) ||
           In(t, 23000, 23003) || In(t, 23015, 23128) || In(t, 23130, 23141);
}
// The own marks go before the first object on the player's row or below it, passing over a door up
// to two rows down. Each pass has its door set: the 32 door forms, plus 1066 and 1067 for the
// health bars (the pick order's doors) and 1065 and 1067 for the tags.
bool OwnBarGoesBefore(const VRKObject& o) {
    return o.m_viewY >= 0 && !(o.m_viewY <= 2 && objtables::IsPickOrderDoor(o.m_type));
}
bool OwnTagGoesBefore(const VRKObject& o) {
    const bool door = objtables::IsDoor(o.m_type) && o.m_type != 1066 && o.m_type != 1068;
    return o.m_viewY >= 0 && !(o.m_viewY <= 2 && door);
}

bool BarGroup2(uint32_t t) { return t == 20002 || t == 20029 || t == 20034 || t == 20104 || t == 20123; }
bool BarGroup3(uint32_t t) {
    return t == 20095 || t == 20117 || t == 20118 || t == 20122 || In(t, 20130, 20136) || t == 20146 ||
           In(t, 23004, 23009);
}
bool SkinEffect(uint32_t t) { return t == 30347 || In(t, 30351, 30355); }

bool Skipped(const VRKObject& o, uint8_t layer) {
    if ((o.m_type == objtype::kMan || o.m_type == objtype::kWoman) && !o.m_appearanceKnown) return true;
    return o.m_drawPass != layer;
}

RECT PassClip(uint8_t layer) {
    const Global& g = Global::GetInstance();
    const int32_t w = g.GetViewWidth() / 32 * 32, h = g.GetViewHeight() / 16 * 16;
    return layer == 0 ? RECT{0, 0, w + 64, h + 32} : RECT{0, 0, w, h};
}

void Observe(uint32_t id, const char* what, int value, int32_t x, int32_t y) {
    if (ObjectPassObserver* o = GetObjectPassObserver()) o->Mark(id, what, value, x, y);
}

}  // namespace

bool VisualObjectList::OwnSkinLoaded() const {
    return m_ownSkinIndex >= 0 && m_ownSkinIndex < kSkinSlots && m_skinLoaded[size_t(m_ownSkinIndex)];
}

void VisualObjectList::BeginMarkPass(uint8_t layer, DDrawSurface* surface) {
    if (!m_drawParams) CreateDrawParams();
    *m_drawClip = PassClip(layer);
    *m_drawParams = SpriteDrawParams{};
    m_drawParams->clipRect = m_drawClip;
    m_drawParams->target = surface;
}

void VisualObjectList::DrawMapAnimations(int32_t scrollX, int32_t scrollY, DDrawSurface* surface, uint8_t layer,
                                         uint8_t skip, bool advance) {
    if (!CharacterOptions::Instance().GetAnimatedDecors() || skip) return;
    if (!m_drawParams) CreateDrawParams();
    *m_drawClip = PassClip(layer);
    const int32_t sx = scrollX - 48, sy = scrollY + 13;
    const ForegroundRedraw redraw = GetForegroundRedraw();
    for (VRKObject* object : m_drawOrder) {
        VRKObject& o = *object;
        if (Skipped(o, layer)) continue;
        const bool tree = o.m_type == 2055;
        if (!tree && !IsDecorationAnimation(o.m_type)) continue;
        const int32_t x = (o.m_viewX + m_halfRangeX) * 32 + sx + o.m_offsetX;
        const int32_t y = (o.m_viewY + m_halfRangeY) * 16 + sy + o.m_offsetY;
        const uint32_t frames = o.m_frameCount ? o.m_frameCount : 1;
        const int32_t frameId = int32_t(o.m_type + (o.m_animTick / 2) % frames);
        *m_drawParams = SpriteDrawParams{};
        m_drawParams->clipRect = m_drawClip;
        m_drawParams->target = surface;
        RECT area{0, 0, 0, 0};
        // The fir stands on its base; its lights are blended over it.
        if (tree) DrawFirBase(o.m_id, x, y - 8, m_drawClip, surface);
        if (CV2Sprite* frame = FindGraphic(frameId)) {
            if (tree)
                frame->DrawRawEx(x, y - 8, m_drawParams, 1, 200);
            else
                frame->DrawEx(x, y - 8, m_drawParams, nullptr);
            if (ObjectPassObserver* observer = GetObjectPassObserver()) observer->Graphic(o.m_id, frameId, x, y - 8, 0);
            area.left = x + frame->GetOffsetX();
            area.top = y - 8 + frame->GetOffsetY();
            area.right = area.left + frame->GetWidth();
            area.bottom = area.top + frame->GetHeight();
        }
        if (advance) ++o.m_animTick;
        if (redraw && area.right > area.left) {
            const int32_t column = o.m_viewX + m_halfRangeX, row = o.m_viewY + o.m_standHeight + m_halfRangeY;
            redraw(column, row, column * 32, row * 16, sx, sy, surface, int32_t(o.m_id), area);
        }
    }
}

void VisualObjectList::DrawOwnBar(DDrawSurface* surface, int32_t x, int32_t y, bool withFrame) {
    const VRKPlayer& player = VRKPlayer::Instance();
    const uint32_t max = player.m_healthMax.load(), hp = player.m_health.load();
    const int frame = max == 0 ? 49 : 49 - int(std::min<uint64_t>(uint64_t(hp) * 50 / max, 49));
    m_drawParams->flags = 0;
    CV2Sprite& bar = m_healthBarSprites[0][size_t(frame)];
    bar.DrawEx(x, y, m_drawParams, &m_healthBarSprites[1][size_t(frame)]);
    Observe(0, "ownbar", frame, x, y);
    if (withFrame) {
        m_sprites[0].DrawEx(x, y, m_drawParams, &m_sprites[1]);
        Observe(0, "ownframe", 1, x, y);
    }
}

void VisualObjectList::DrawHealthBars(int32_t scrollX, int32_t scrollY, DDrawSurface* surface, uint8_t layer,
                                      uint8_t skip, bool advance) {
    if (skip) return;
    BeginMarkPass(layer, surface);
    const int32_t sx = scrollX - 48, sy = scrollY + 13;
    const DrawTargets targets = CurrentDrawTargets();
    const bool newSelection = CharacterOptions::Instance().GetNewSelectionMode();
    const int32_t ownId = int32_t(m_ownObject.m_id);
    const int32_t ownX = m_halfRangeX * 32 - 48, ownY = m_halfRangeY * 16 + 13;
    const bool ownSkin = OwnSkinLoaded();
    const bool ownBarShown =
        layer == 1 && g_boOwnFigureVisible && ownSkin && ownId != 0 && targets.hovered == ownId && newSelection;
    bool ownDone = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (VRKObject* object : m_drawOrder) {
            VRKObject& o = *object;
            if (pass == 1 && !ownDone && OwnBarGoesBefore(o)) {
                ownDone = true;
                if (ownBarShown) DrawOwnBar(surface, ownX, ownY, false);
            }
            if (Skipped(o, layer)) continue;
            const int32_t id = int32_t(o.m_id);
            const bool highlighted = id == targets.hovered || (id == targets.selected && o.m_visibility <= 0);
            const int mode = highlighted ? o.m_markerKind : 0;
            const int health = highlighted ? o.m_healthPercent : 0;
            const int barFrame = HealthBarElement(health);
            const int32_t x = (o.m_viewX + m_halfRangeX) * 32 + sx + o.m_offsetX;
            const int32_t y = (o.m_viewY + m_halfRangeY) * 16 + sy + o.m_offsetY;
            const bool attacking = o.m_attacking && pass == 1;
            const uint32_t t = o.m_type;
            auto bar = [&](int style) {
                if (pass != 1 || !highlighted || !newSelection) return;
                m_drawParams->flags = 0;
                HealthBar(style, health)->DrawEx(x, y, m_drawParams, HealthBarMask(style, health));
                Observe(o.m_id, style == 1 ? "bar" : "bar2", barFrame, x, y);
                if (id == targets.selected) {
                    TargetFrame(style)->DrawEx(x, y, m_drawParams, TargetFrameMask(style));
                    Observe(o.m_id, "frame", style, x, y);
                }
            };
            if (BarGroup1(t, attacking)) {
                bar(1);
                if (CV2Sprite* icon = CombatMarker(mode)) {
                    m_drawParams->flags = 0;
                    icon->DrawEx(x, y, m_drawParams, nullptr);
                    Observe(o.m_id, "icon", int(CombatMarkerFrame(mode)), x, y);
                    if (advance) CountCombatMarkerDraw(mode);
                }
            } else if (BarGroup2(t)) {
                bar(1);
            } else if (BarGroup3(t)) {
                bar(2);
            } else if (SkinEffect(t) && pass == 1 && !attacking) {
                if (o.m_skinIndex < 0 || o.m_skinIndex >= kSkinSlots) continue;
                if (!m_skinLoaded[size_t(o.m_skinIndex)]) LoadSkin(o.m_skinIndex);
                BasicSprite* skin = SkinAt(o.m_skinIndex);
                int32_t px = x, py = y;
                SurfaceSprite* cover = o.m_overlapped ? &o.m_surface : nullptr;
                int32_t cx = (o.m_viewX + m_halfRangeX) * 32 + sx, cy = (o.m_viewY + m_halfRangeY) * 16 + sy;
                if (o.m_hostId != 0 && int32_t(o.m_hostId) == ownId) {
                    px = ownX, py = ownY;
                    cover = o.m_overlapped ? &m_ownOverlap : nullptr;
                    cx = ownX + scrollX, cy = ownY + scrollY;
                } else if (o.m_hostId != 0) {
                    auto host = objects_.find(o.m_hostId);
                    if (host != objects_.end()) {
                        const VRKObject& h = *host->second;
                        cx = (h.m_viewX + m_halfRangeX) * 32 + sx, cy = (h.m_viewY + m_halfRangeY) * 16 + sy;
                        px = cx + h.m_offsetX, py = cy + h.m_offsetY;
                        cover = h.m_overlapped ? const_cast<SurfaceSprite*>(&h.m_surface) : nullptr;
                    }
                }
                if (ObjectPassObserver* observer = GetObjectPassObserver())
                    observer->Skin(o.m_id, "draw", o.m_skinIndex, o.m_direction, o.m_frame - 1, px, py, o.m_action,
                                   highlighted, uint8_t(health), false);
                if (skin)
                    skin->Draw(o.m_direction, o.m_frame - 1, px, py, o.m_action, m_drawClip, highlighted,
                               uint8_t(health), surface, 0, o.Subject(), nullptr);
                if (cover) cover->Draw(cx, cy, nullptr, nullptr, surface);
            }
        }
    }
    if (!ownDone && ownBarShown) DrawOwnBar(surface, ownX, ownY, targets.selected == ownId);
}

void VisualObjectList::DrawOwnTagAndSmiley(DDrawSurface* surface) {
    VRKObject& own = m_ownObject;
    const int32_t x = m_halfRangeX * 32, y = m_halfRangeY * 16 - 125;
    if (CV2Sprite* tag = TagSprite(own.m_iconIndex)) {
        tag->DrawRawEx(x - 60, y, m_drawParams, 1, 160);
        Observe(own.m_id, "owntag", own.m_iconIndex, x - 60, y);
    }
    if (own.m_emoteTicks != 0)
        if (CV2Sprite* smiley = SmileySprite(own.m_emoteIndex)) {
            smiley->DrawRawEx(x - 50, y, m_drawParams, 1, 200);
            Observe(own.m_id, "ownsmiley", own.m_emoteIndex, x - 50, y);
            if (--own.m_emoteTicks <= 0) own.m_emoteIndex = 0, own.m_emoteTicks = 0;
        }
    (void)surface;
}

void VisualObjectList::DrawTagsAndSmileys(int32_t scrollX, int32_t scrollY, int32_t, DDrawSurface* surface,
                                          uint8_t layer, uint8_t skip) {
    if (skip) return;
    BeginMarkPass(layer, surface);
    const int32_t sx = scrollX - 48, sy = scrollY + 13;
    const bool ownSkin = OwnSkinLoaded();
    const bool ownShown = g_boOwnFigureVisible && ownSkin && layer != 0;
    bool ownDone = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (VRKObject* object : m_drawOrder) {
            VRKObject& o = *object;
            if (pass == 1 && !ownDone && OwnTagGoesBefore(o)) {
                ownDone = true;
                if (ownShown) DrawOwnTagAndSmiley(surface);
            }
            if (pass != 1 || Skipped(o, layer)) continue;
            if (o.m_type != objtype::kMan && o.m_type != objtype::kWoman) continue;
            const int32_t x = (o.m_viewX + m_halfRangeX) * 32 + sx + o.m_offsetX;
            const int32_t y = (o.m_viewY + m_halfRangeY) * 16 + sy + o.m_offsetY;
            if (CV2Sprite* tag = TagSprite(o.m_iconIndex)) {
                tag->DrawRawEx(x - 12, y - 128, m_drawParams, 1, 160);
                Observe(o.m_id, "tag", o.m_iconIndex, x - 12, y - 128);
            }
            if (o.m_emoteTicks != 0)
                if (CV2Sprite* smiley = SmileySprite(o.m_emoteIndex)) {
                    smiley->DrawRawEx(x - 2, y - 128, m_drawParams, 1, 200);
                    Observe(o.m_id, "smiley", o.m_emoteIndex, x - 2, y - 128);
                    if (--o.m_emoteTicks <= 0) o.m_emoteIndex = 0, o.m_emoteTicks = 0;
                }
        }
    }
    if (!ownDone && ownShown) DrawOwnTagAndSmiley(surface);
}

void VisualObjectList::DrawFirBase(uint32_t id, int32_t x, int32_t y, const RECT* clip, DDrawSurface* surface) {
    CV2Sprite* base = mapView_ ? mapView_->FirBase() : nullptr;
    if (!base) return;
    base->Draw(x, y, clip, nullptr, surface, 0, 0, nullptr);
    if (ObjectPassObserver* observer = GetObjectPassObserver()) observer->MapPicture(id, "firbase", x, y);
}

void VisualObjectList::RedrawAnimationsOverPlayer(int32_t recordId, uint8_t adjust, int32_t x, int32_t y,
                                                  DDrawSurface* surface) {
    const OverlapAnimation* record = FindOverlap(recordId);
    if (!record) return;
    if (adjust) x -= 48, y += 13;
    const int32_t g = record->baseId;
    if (!(IsDecorationAnimation(uint32_t(g)) || g == 2055)) return;
    // The record keeps the decoration's rectangle (left, top, right, bottom) and its origin.
    int32_t r[4];
    std::memcpy(r, record->drawBlock.data(), sizeof r);
    const ForegroundRedraw redraw = GetForegroundRedraw();
    for (VRKObject* object : m_drawOrder) {
        VRKObject& o = *object;
        const uint32_t t = o.m_type;
        const bool animated = IsDecorationAnimation(t);
        if (!animated && t != 2055 && t != 2277 && t != 2285 && t != 2293) continue;
        const int32_t px = (o.m_viewX + m_halfRangeX) * 32 + x + o.m_offsetX;
        const int32_t py = (o.m_viewY + m_halfRangeY) * 16 + y + o.m_offsetY - 21;
        const RECT clip{r[0] + px - record->x, r[1] + py - record->y, r[2] + px - record->x, r[3] + py - record->y};
        if (animated) {
            const uint32_t frames = o.m_frameCount ? o.m_frameCount : 1;
            const int32_t frameId = int32_t(t + ((o.m_animTick - 1) / 2) % frames);
            if (CV2Sprite* frame = FindGraphic(frameId)) frame->Draw(px, py, &clip, nullptr, surface, 0, 0, nullptr);
        } else if (t == 2055) {
            DrawFirBase(o.m_id, px, py, &clip, surface);
        }
        if (redraw) {
            const int32_t column = o.m_viewX + m_halfRangeX, row = o.m_viewY + m_halfRangeY;
            redraw(column, row, column * 32, row * 16, x, y, surface, int32_t(o.m_id), clip);
        }
    }
}
