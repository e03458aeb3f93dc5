// The world draw pass: the floor and main passes over the objects in draw order, the own
// character placed among them, the highlight of the targets, the drawings of units, dying forms,
// spell effects and catalogue graphics, their light sprites, and the unlit labels of the second
// call.
#include <atomic>
#include <bitset>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "sprites/BasicSprite.h"
#include "sprites/RandomGenerator.h"
#include "sprites/Sprite3D.h"
#include "world/DrawOrder.h"
#include "world/DrawPasses.h"
#include "world/ObjectTypeTables.h"
#include "world/LightMap.h"
#include "world/NTime.h"
#include "world/ObjectAnimation.h"
#include "world/VRKPlayer.h"
#include "world/VisualObjectList.h"

namespace {

std::atomic<ObjectPassObserver*> g_objectPassObserver{nullptr};
std::atomic<void (*)()> g_lifeWindows{nullptr};
std::atomic<ForegroundRedraw> g_foreground{nullptr};

bool InPassTypeRange(uint32_t t, uint32_t a, uint32_t b) { return t >= a && t <= b; }

bool IsUnitRow(uint32_t t) {
    return InPassTypeRange(t, 10005, 10012) || t == 20001 || InPassTypeRange(t, 20003, 20028) ||
           InPassTypeRange(t, 20030, 20033) || InPassTypeRange(t, 20035, 20103) || InPassTypeRange(t, 20105, 20122) ||
           InPassTypeRange(t, 20124, 20147) || InPassTypeRange(t, 20149, 20160) || InPassTypeRange(t, 20900, 20902);
}
bool IsPlainWalkUnit(uint32_t t) { return t == 20002 || t == 20029 || t == 20034 || t == 20104 || t == 20123; }
bool IsAttackUnit(uint32_t t) {
    return t == 10006 || InPassTypeRange(t, 10010, 10012) || t == 20001 || InPassTypeRange(t, 20003, 20028) ||
           t == 20030 || t == 20033 || InPassTypeRange(t, 20035, 20103) || InPassTypeRange(t, 20105, 20122) ||
           InPassTypeRange(t, 20124, 20147) || InPassTypeRange(t, 20149, 20160) || InPassTypeRange(t, 20900, 20902);
}
bool IsDyingForm(uint32_t t) {
    return InPassTypeRange(t, 15005, 15012) || InPassTypeRange(t, 25001, 25063) || InPassTypeRange(t, 25065, 25147) ||
           InPassTypeRange(t, 25149, 25160) || InPassTypeRange(t, 25900, 25902);
}
// The types drawn only while visible (units and dying forms).
bool HasVisibilityTest(uint32_t t) {
    return IsUnitRow(t) || IsPlainWalkUnit(t) || t == 20148 || IsDyingForm(t) || t == 25148;
}
bool IsFloorGraphicItem(uint32_t t) { return InPassTypeRange(t, 1200, 1298) || t == 1598 || t == 1599; }
bool IsFixedGraphicUnit(uint32_t t) { return InPassTypeRange(t, 20200, 20211) || InPassTypeRange(t, 20215, 20218); }

// The spell-effect rows: offset, action (-1: the object's), draw byte (-1: the object's).
struct EffectRow {
    int ox = 0, oy = 0;
    int action = -1;
    int drawByte = 0;
    bool drawn = true;
};

bool EffectRowOf(uint32_t t, EffectRow& row) {
    row = EffectRow{};
    static constexpr uint16_t kPlainSingles[] = {30001, 30015, 30016, 30026, 30120, 30239, 30247, 30255, 30263,
                                                 30271, 30279, 30287, 30295, 30345, 30346, 30029, 30315, 30040};
    auto plain = [&] {
        for (uint16_t s : kPlainSingles)
            if (t == s) return true;
        if (InPassTypeRange(t, 30003, 30013) || InPassTypeRange(t, 30018, 30022) || InPassTypeRange(t, 30126, 30134) ||
            InPassTypeRange(t, 30303, 30307) || InPassTypeRange(t, 30310, 30313) || InPassTypeRange(t, 30316, 30320) ||
            InPassTypeRange(t, 30322, 30342) || InPassTypeRange(t, 30348, 30350) || InPassTypeRange(t, 30356, 30361) ||
            InPassTypeRange(t, 30405, 30407))
            return true;
        return t >= 30147 && t <= 30227 && (t - 30147) % 8 == 0;
    };
    if (t == 30028) return row.ox = 10, row.oy = -5, true;
    if (t == 30030 || t == 30032) return row.ox = 15, row.oy = -35, true;
    if (t == 30031) return row.oy = -28, true;
    if (t == 30042) return row.action = 2, row.drawByte = -1, true;
    if (t == 30343) return row.drawByte = -1, true;
    if (t == 30347 || InPassTypeRange(t, 30351, 30355)) return row.drawn = false, true;
    if (plain()) return true;
    if (t == 30002 || t == 30014 || t == 30017 || InPassTypeRange(t, 30023, 30025) || t == 30027 || t == 30124 ||
        InPassTypeRange(t, 30135, 30146) || t == 30308 || t == 30309 || t == 30321 || t == 30344)
        return row.drawByte = -1, true;
    if (InPassTypeRange(t, 30043, 30408) && t != 30125) return row.oy = -35, row.drawByte = -1, true;
    return false;
}

struct LightRow {
    int entry, cx, cy, widthEntry;
    bool byOffsets;
};

bool LightRowOf(uint32_t t, LightRow& r) {
    switch (t) {
        case 190:
        case 2087:
        case 2232:
        case 2269:
        case 2277:
        case 2285:
        case 2293: r = {3, 15, 0, 3, false}; return true;
        case 214:
        case 215:
        case 297:
        case 501:
        case 897: r = {3, 15, 80, 3, true}; return true;
        case 2021: r = {4, 15, -45, 4, false}; return true;
        case 2022: r = {1, 30, 0, 1, false}; return true;
        case 2023: r = {5, 15, -35, 5, false}; return true;
        case 2024: r = {6, 15, -35, 6, false}; return true;
        case 2190: r = {7, 44, -149, 7, false}; return true;
        case 2192: r = {8, 22, -101, 8, false}; return true;
        case 2225:
        case 2226: r = {9, 15, -45, 9, false}; return true;
        case 2227:
        case 2228: r = {10, 15, -45, 9, false}; return true;
        case 2229:
        case 2230:
        case 2231: r = {10, -15, -45, 9, false}; return true;
        default: return false;
    }
}

bool IsMirroredStatic(uint32_t t, int32_t& graphic) {
    static constexpr uint16_t kTypes[] = {140, 139, 138, 134, 133, 132, 18, 19, 20, 327, 459};
    static constexpr uint16_t kGraphics[] = {137, 136, 135, 106, 105, 17, 41, 42, 238, 323, 458};
    for (size_t i = 0; i < sizeof kTypes / sizeof kTypes[0]; ++i)
        if (t == kTypes[i]) return graphic = kGraphics[i], true;
    return false;
}

// One object's drawing in one pass.
struct Pass {
    VisualObjectList& list;
    VRKObject& o;
    DDrawSurface* target;
    bool floor;  // floor pass (else main)
    bool animate;
    int32_t dx, dy;  // the adjusted scroll displacement
    bool highlighted;
    uint8_t tint;
    ObjectPassObserver* observer;

    int32_t TileX() const { return (o.m_viewX + list.HalfRangeX()) * 32 + dx; }
    int32_t TileY() const { return (o.m_viewY + list.HalfRangeY()) * 16 + dy; }
    int32_t X() const { return TileX() + o.m_offsetX; }
    int32_t Y() const { return TileY() + o.m_offsetY; }
    SpriteDrawParams& Params() { return *list.DrawParams(); }

    bool Visible() const { return int32_t(o.m_id) == CurrentDrawTargets().selected || o.m_visibility < 1; }
    bool SelectionHighlight() const { return highlighted && !CharacterOptions::Instance().GetNewSelectionMode(); }

    // The skin of the object, loaded on first use; null without one.
    BasicSprite* Skin(int32_t index) {
        if (index < 0 || index >= VisualObjectList::kSkinSlots) return nullptr;
        if (!list.SkinLoaded(index)) list.LoadSkin(index);
        return list.SkinAt(index);
    }
    const Sprite3D* Companion(int32_t index, bool load = false) {
        if (index < 0 || index + 1 > VisualObjectList::kSkinSlots - 1) return nullptr;
        if (load && !list.SkinLoaded(index + 1)) list.LoadSkin(index + 1);
        return dynamic_cast<const Sprite3D*>(list.SkinAt(index + 1));
    }

    void Cover() {
        if (!o.m_overlapped) return;
        if (observer) observer->Cover(o.m_id, TileX(), TileY());
        o.m_surface.Draw(TileX(), TileY(), list.DrawClip(), nullptr, target);
    }

    CV2Sprite* Graphic(int32_t id, bool isStatic, int32_t x, int32_t y, bool mirrored = false, bool selfExtra = false) {
        CV2Sprite* s = isStatic ? &list.GetGraphic(id) : list.FindGraphic(id);
        if (mirrored) Params().flags |= DrawMirrored;
        if (s) {
            if (observer) observer->Graphic(o.m_id, id, x, y, Params().flags);
            s->DrawEx(x, y, &Params(), selfExtra ? s : nullptr);
        }
        return s;
    }

    void StampLight(int entry, int px, int py, int cx, int cy, int widthEntry) {
        // The width may come from another entry than the sprite; the height is the sprite's own.
        int w = 0, h = 0, unused = 0;
        VisualObjectList::LightSize(widthEntry, w, unused);
        VisualObjectList::LightSize(entry, unused, h);
        int x = 0, y = 0;
        LightStampPosition(w, h, px, py, cx, cy, x, y);
        if (g_boLightsOff) return;
        if (observer) observer->Light(entry, x, y);
        list.Light(entry).AddAt(x, y);
    }
    // The light of a fixed source, by its row.
    void SourceLight(const CV2Sprite* drawn) {
        LightRow r;
        if (!LightRowOf(o.m_type, r)) return;
        int px = X(), py = Y();
        if (r.byOffsets && drawn) {
            px += drawn->GetOffsetX();
            py += drawn->GetOffsetY();
        }
        StampLight(r.entry, px, py, r.cx, r.cy, r.widthEntry);
    }
    void CarriedTorch() {
        if (o.m_light == 100) StampLight(2, X(), Y(), 20, 15, 2);
    }
    void Tick(uint32_t by = 1) {
        if (animate) o.m_animTick += by;
    }
    uint32_t Frame(uint32_t divisor) const {
        return o.m_frameCount ? (o.m_animTick / divisor) % o.m_frameCount : o.m_animTick / divisor;
    }

    void SkinDraw(BasicSprite* skin, int32_t index, int x, int y, int action, bool hl, uint8_t drawByte,
                  const Sprite3D* companion) {
        if (observer)
            observer->Skin(o.m_id, "draw", index, o.m_direction, o.m_frame - 1, x, y, action, hl, tint,
                           companion != nullptr);
        if (skin)
            skin->Draw(o.m_direction, o.m_frame - 1, x, y, uint8_t(action), list.DrawClip(), hl, tint, target, drawByte,
                       o.Subject(), companion);
    }

    // The attack drawing of a unit: the second attack set in the alternate stance.
    void AttackDraw(BasicSprite* skin, int32_t index, bool hl, const Sprite3D* companion) {
        const bool alt = HasAltStance(o);
        const uint8_t limit = alt ? skin->m_attack2FrameCount : skin->m_attackFrameCount;
        if (o.m_attackFrame >= limit) o.m_attackFrame = 0;
        if (observer)
            observer->Skin(o.m_id, alt ? "attack2" : "attack", index, o.m_direction, o.m_attackFrame, X(), Y(), 3, hl,
                           tint, companion != nullptr);
        if (alt)
            skin->DrawAttack2(o.m_direction, o.m_attackFrame, X(), Y(), list.DrawClip(), hl, tint, target, 0,
                              o.Subject(), companion);
        else
            skin->DrawAttack(o.m_direction, o.m_attackFrame, X(), Y(), list.DrawClip(), hl, tint, target, 0,
                             o.Subject(), companion);
    }

    // An object whose attack flag is set, in the main pass.
    void DrawAttacking() {
        const uint32_t t = o.m_type;
        if (IsAttackUnit(t) || t == 20148) {
            if (!Visible()) return;
            BasicSprite* skin = Skin(o.m_skinIndex);
            if (!skin) return;
            AttackDraw(skin, o.m_skinIndex, SelectionHighlight(), t == 20148 ? Companion(o.m_skinIndex) : nullptr);
            if (t != 20148) CarriedTorch();
            Cover();
        } else if (IsPlainWalkUnit(t)) {
            BasicSprite* skin = Skin(o.m_skinIndex);
            if (!skin) return;
            if (o.m_attackFrame >= skin->m_attackFrameCount) o.m_attackFrame = 0;
            if (observer)
                observer->Skin(o.m_id, "attack", o.m_skinIndex, o.m_direction, o.m_attackFrame, X(), Y(), 3,
                               SelectionHighlight(), tint, false);
            skin->DrawAttack(o.m_direction, o.m_attackFrame, X(), Y(), list.DrawClip(), SelectionHighlight(), tint,
                             target, 0, o.Subject(), nullptr);
        } else if (InPassTypeRange(t, 23000, 23141)) {
            EffectGraphic();
        } else if (IsFloorGraphicItem(t) || IsFixedGraphicUnit(t)) {
            Graphic(int32_t(t), false, X(), Y());
        }
    }

    void EffectGraphic() {
        if (CharacterOptions::Instance().GetNewSelectionMode()) Params().flags = 0;
        if (CV2Sprite* s = list.FindEffectGraphic(o.m_type)) {
            if (observer) observer->Graphic(o.m_id, o.m_type, X(), Y(), Params().flags);
            s->DrawEx(X(), Y(), &Params(), nullptr);
        }
    }

    // A door: its frame while it opens or closes, else its static graphic.
    void Door() {
        const uint32_t t = o.m_type;
        uint32_t base, sub;
        int32_t closing, opening;  // frame graphics at n = 0
        if (t <= 131) {
            base = 15;
            sub = t == 15 ? 0 : t == 16 ? 1 : t == 130 ? 2 : 3;
            closing = 18;
            opening = 26;
        } else {
            base = 0;
            for (uint32_t x : {769u, 791u, 804u, 817u, 830u, 843u, 856u, 1065u})
                if (t >= x && t <= x + 3) base = x;
            sub = t - base;
            closing = int32_t(base) + 4;
            opening = int32_t(base) + 12;
        }
        const bool open = (sub & 1) != 0;
        const bool mirrored = sub >= 2;
        const int32_t n = int32_t(uint8_t(o.m_animTick));
        if (o.m_animTick != 0) {
            Graphic(open ? opening - n : closing + n, false, X(), Y(), mirrored);
            if (animate) --o.m_animTick;
        } else {
            Graphic(int32_t(base + (open ? 1 : 0)), true, X(), Y(), mirrored);
        }
        Cover();
    }

    // The first checks of the catalogue graphics; true when the object's drawing ends here.
    bool FirstChecks() {
        const uint32_t t = o.m_type;
        const int32_t x = X(), y = Y();
        int32_t g = 0;
        // Rows drawn in the floor pass, or in both passes.
        if (t == 214) {
            const CV2Sprite* s = Graphic(214 + int32_t(Frame(2)), false, x - 10, y);
            Tick();
            SourceLight(s);
            return true;
        }
        if (t == 330 || t == 347 || t == 360 || t == 373 || t == 331 || t == 348 || t == 361 || t == 374 ||
            ((t == 390 || t == 391) && !floor)) {
            uint32_t f = o.m_animTick / 2;
            if (o.m_frameCount == 0 || f >= o.m_frameCount) {
                f = 0;
                if (RandomGenerator::Get().Below(1000) == 0) o.m_animTick = 0;
            }
            const bool mirrored = t == 331 || t == 348 || t == 361 || t == 374 || t == 391;
            Graphic(int32_t(mirrored ? t - 1 : t) + int32_t(f), false, x - 10, y, mirrored);
            Tick();
            Cover();
            return true;
        }
        if (InPassTypeRange(t, 543, 550) || t == 645 || t == 427 || t == 477) {
            if (!floor) return true;
            if (t == 427 || t == 477)
                Graphic(list.GraphicForGround(o.m_mapX, o.m_mapY) +
                            int32_t(o.m_frameCount ? o.m_animTick % o.m_frameCount : 0),
                        false, x, y);
            else
                Graphic(int32_t(t), false, x, y, InPassTypeRange(t, 547, 550));
            Tick();
            Cover();
            return true;
        }
        if (floor) return false;
        if (IsMirroredStatic(t, g)) {
            Graphic(g, true, x, y, true);
            if (o.m_standHeight == 0) Cover();
            return true;
        }
        if (objtables::IsDoor(uint16_t(t))) {
            Door();
            return true;
        }
        switch (t) {
            case 190: {
                const CV2Sprite* s = Graphic(190 + int32_t(Frame(2)), false, x, y);
                Tick();
                Cover();
                SourceLight(s);
                return true;
            }
            case 297: {
                const CV2Sprite* s = Graphic(297 + int32_t(Frame(2)), false, x - 10, y);
                Tick(2);
                SourceLight(s);
                return true;
            }
            case 897: {
                const uint32_t f = Frame(2);
                const CV2Sprite* s = Graphic(f == 0 ? 897 : 999 + int32_t(f), false, x - 10, y);
                Tick(2);
                SourceLight(s);
                return true;
            }
            case 2000:
            case 2025:
            case 2040:
            case 2055:
            case 2248:
            case 2301:
            case 2309: return true;
            case 2192:
            case 2190:
            case 2021:
            case 2022:
            case 2023:
            case 2024:
            case 2225:
            case 2226:
            case 2227:
            case 2228:
            case 2229:
            case 2230:
            case 2231: SourceLight(nullptr); return true;
            case 2139:
            case 2156:
            case 2173:
                if (CharacterOptions::Instance().GetAnimatedDecors()) {
                    Graphic(int32_t(t + Frame(3)), false, x, y);
                    Tick();
                }
                return true;
            case 2109:
            case 20212:
            case 2119:
            case 20213:
            case 2129:
            case 20214: {
                uint32_t f = o.m_animTick / 2;
                if (o.m_frameCount) f %= o.m_frameCount;
                if (f > 9) f = 0;
                const int32_t first = (t == 2109 || t == 20212) ? 2109 : (t == 2119 || t == 20213) ? 2119 : 2129;
                Graphic(first + int32_t(f), false, x, y);
                Tick();
                Cover();
                return true;
            }
            case 2087: {
                if (o.m_animTick < 3) o.m_animTick = 3;
                Graphic(2087, false, x, y);
                uint32_t f = Frame(3);
                if (f == 0) f = 1;
                Graphic(2087 + int32_t(f), false, x, y);
                Tick();
                Cover();
                SourceLight(nullptr);
                return true;
            }
            case 2269:
            case 2277:
            case 2285:
            case 2293:
                Graphic(int32_t(t + Frame(2)), false, x, y);
                ++o.m_animTick;
                Cover();
                SourceLight(nullptr);
                return true;
            case 2232:
                if (o.m_animTick < 3) o.m_animTick = 3;
                Graphic(2232 + int32_t(Frame(2)), false, x, y, false, true);
                Tick();
                Cover();
                SourceLight(nullptr);
                return true;
            case 457:
            case 899:
            case 901:
            case 903:
            case 905:
            case 907:
            case 909:
            case 911:
                Graphic(int32_t(t), true, x, y, true);
                Cover();
                return true;
            case 501: {
                const CV2Sprite* s =
                    Graphic(501 + int32_t(o.m_frameCount ? o.m_animTick % o.m_frameCount : 0), false, x, y);
                SourceLight(s);
                Tick();
                Cover();
                return true;
            }
            case 215: {
                const CV2Sprite* s = Graphic(214 + int32_t(Frame(2)), false, x + 10, y, true);
                SourceLight(s);
                Tick();
                return true;
            }
            default: break;
        }
        if (t >= 1 && t <= 3000) {
            Graphic(int32_t(t), false, x, y);
            if (o.m_standHeight == 0 && t != 78 && t != 38) Cover();
            return true;
        }
        return false;
    }

    // The main dispatch by type; false for a type no row draws.
    bool Dispatch() {
        const uint32_t t = o.m_type;
        if (IsUnitRow(t) || IsPlainWalkUnit(t) || t == 20148) {
            if (floor) return true;
            if (!Visible()) return true;
            BasicSprite* skin = Skin(o.m_skinIndex);
            if (!skin) return true;
            const bool hl = SelectionHighlight();
            if (IsPlainWalkUnit(t)) {
                if (o.m_frame > skin->m_walkFrameCount) o.m_frame = 1;
                SkinDraw(skin, o.m_skinIndex, X(), Y(), 2, hl, 0, nullptr);
                return true;
            }
            const bool withCompanion = t == 20148;
            SkinDraw(skin, o.m_skinIndex, X(), Y(), o.m_action, hl, o.m_drawFlag,
                     withCompanion ? Companion(o.m_skinIndex) : nullptr);
            if (!withCompanion) CarriedTorch();
            Cover();
            return true;
        }
        if (IsDyingForm(t) || t == 25148) {
            const bool corpse = int(o.m_dyingFrame) + 1 == int(o.m_corpseFrameCount);
            if (corpse != floor) return true;
            if (!Visible()) return true;
            BasicSprite* skin = Skin(o.m_skinIndex);
            if (!skin) return true;
            const Sprite3D* companion = t == 25148 ? Companion(o.m_skinIndex) : nullptr;
            if (observer)
                observer->Skin(o.m_id, "corpse", o.m_skinIndex, o.m_direction, o.m_dyingFrame, X(), Y(), 0, false, 0,
                               companion != nullptr);
            // The object: the Puppet draws a player character's corpse from its appearance.
            skin->DrawCorpse(o.m_dyingFrame, X(), Y(), list.DrawClip(), nullptr, nullptr, target, 0, o.m_mapX, o.m_mapY,
                             o.Subject(), companion);
            Cover();
            return true;
        }
        if (InPassTypeRange(t, 23000, 23141)) {
            if (!floor) EffectGraphic();
            return true;
        }
        if (IsFloorGraphicItem(t)) {
            if (floor) Graphic(int32_t(t), false, X(), Y());
            return true;
        }
        if (IsFixedGraphicUnit(t)) {
            Graphic(int32_t(t), false, X(), Y());
            return true;
        }
        EffectRow row;
        if (InPassTypeRange(t, 30000, 39999) && EffectRowOf(t, row)) {
            if (t == 30031 && floor) {
                BasicSprite* extra = Skin(85);
                if (observer)
                    observer->Skin(o.m_id, "draw", 85, o.m_direction, o.m_frame - 1, X(), Y() - 28, o.m_action,
                                   highlighted, tint, false);
                if (extra)
                    extra->Draw(o.m_direction, o.m_frame - 1, X(), Y() - 28, o.m_action, list.DrawClip(), highlighted,
                                tint, target, 0, o.Subject(), nullptr);
                return true;
            }
            if (floor || !row.drawn) return true;
            if (t == 30343 && o.m_skinIndex >= 0) {
                Skin(o.m_skinIndex);
                Companion(o.m_skinIndex, true);
            }
            BasicSprite* skin = Skin(o.m_skinIndex);
            if (!skin) return true;
            const int action = row.action < 0 ? o.m_action : row.action;
            const uint8_t drawByte = row.drawByte < 0 ? o.m_drawFlag : uint8_t(row.drawByte);
            SkinDraw(skin, o.m_skinIndex, X() + row.ox, Y() + row.oy, action, highlighted, drawByte,
                     Companion(o.m_skinIndex));
            Cover();
            return true;
        }
        return false;
    }
};

}  // namespace

void SetObjectPassObserver(ObjectPassObserver* observer) { g_objectPassObserver.store(observer); }
ObjectPassObserver* GetObjectPassObserver() { return g_objectPassObserver.load(); }
void SetLifeWindowsDrawer(void (*draw)()) { g_lifeWindows.store(draw); }
void (*GetLifeWindowsDrawer())() { return g_lifeWindows.load(); }
void SetForegroundRedraw(ForegroundRedraw redraw) { g_foreground.store(redraw); }
ForegroundRedraw GetForegroundRedraw() { return g_foreground.load(); }

void VisualObjectList::MarkPickCells(const VRKObject* o) {
    if (ObjectPassObserver* observer = g_objectPassObserver.load()) observer->Pick(o ? o->m_id : 0);
    const VRKObject& which = o ? *o : m_ownObject;
    const int col = which.m_viewX + m_halfRangeX, row = which.m_viewY + m_halfRangeY;
    // The frame cleared the pick grids: the object's claims go back in.
    FillPickGrid(o);
    if (!pickIds_.Contains(col, row)) return;
    pickIds_.At(col, row) = which.m_id;
    if (o && BlocksCell(o->m_type)) occupied_.At(col, row) = 1;
}

void VisualObjectList::DrawObjects(int32_t dx, int32_t dy, bool viewShifted, DDrawSurface* target, bool drawPass,
                                   bool secondCall, bool animate) {
    ObjectPassObserver* observer = g_objectPassObserver.load();
    NTime::Instance().UpdateAmbientLight();
    dx -= 48;
    dy += 13;
    const Global& g = Global::GetInstance();
    const int32_t W = g.GetViewWidth(), H = g.GetViewHeight();
    const DrawTargets targets = CurrentDrawTargets();
    if (!secondCall) {
        if (BaseLight() != 0 && !g_boLightsOff) {
            int w = 0, h = 0;
            LightSize(0, w, h);
            const int x = 2 + (W / 2 - w) / 2, y = 20 + (H / 2 - h) / 2;
            if (observer) observer->Light(0, x, y);
            m_lights[0].AddAt(x, y);
        }
        if (!m_drawParams) CreateDrawParams();
        pickIds_.Clear();
        occupied_.Clear();
        *m_drawClip = drawPass ? RECT{0, 0, W, H} : RECT{0, 0, W + 64, H + 32};
        bool ownDrawn = false;
        const StartObjectAction startAction = [this](VRKObject& o, ObjectAction& action) {
            StartNextAction(o, action);
        };
        auto drawOwn = [&] {
            if (ownDrawn || !g_boOwnFigureVisible) return;
            ownDrawn = true;
            DrawOwnCharacter(dx, dy, viewShifted, target, drawPass, animate);
            MarkPickCells(nullptr);
        };
        for (int pass = 0; pass < 2; ++pass) {
            const bool floor = pass == 0;
            for (VRKObject* object : m_drawOrder) {
                VRKObject& o = *object;
                // A character whose look has not arrived is neither drawn nor marked, and places
                // nothing; the decorations in front of it are still drawn over its place.
                if ((o.m_type == objtype::kMan || o.m_type == objtype::kWoman) && !o.m_appearanceKnown) {
                    if (!floor) RedrawOverlapDecorations(int32_t(o.m_id), false, dx, dy, target);
                    continue;
                }
                if (!floor && !ownDrawn && OwnCharacterGoesBefore(o)) drawOwn();
                if ((o.m_drawPass != 0) == drawPass) {
                    bool waiting = false;
                    if (!floor && o.m_linkedId != 0) waiting = HasEffectArg(o.m_linkedId);
                    if (!waiting) {
                        if (floor)
                            AdvanceDyingFrame(o, animate);
                        else
                            UpdateListedObject(o, animate, startAction);
                        const bool highlighted =
                            int32_t(o.m_id) == targets.selected || int32_t(o.m_id) == targets.locked;
                        uint8_t tint = highlighted ? o.m_healthPercent : 0;
                        if (targets.selected != targets.locked && int32_t(o.m_id) == targets.locked) tint = 150;
                        Pass p{*this, o, target, floor, animate, dx, dy, highlighted, tint, observer};
                        // The block every catalogue graphic of the object is drawn with, an
                        // attacking one's too.
                        *m_drawParams = SpriteDrawParams{};
                        m_drawParams->clipRect = m_drawClip;
                        m_drawParams->target = target;
                        if (highlighted) {
                            m_drawParams->flags = DrawOutline;
                            m_drawParams->outlineColor = 0xFFFF;
                        }
                        if (!floor && o.m_attacking) {
                            p.DrawAttacking();
                        } else {
                            if (!p.FirstChecks() && !p.Dispatch() && !floor) {
                                // A type without a drawing: said once in the debug log.
                                if (!m_loggedDefaultTypes.test(o.m_type)) {
                                    m_loggedDefaultTypes.set(o.m_type);
                                    DebugLog::Write("VisualObjectList", 23556, "DRAW DEFAULT %d", int(o.m_type));
                                }
                            }
                        }
                    }
                }
                if (floor) MarkPickCells(&o);
                if (!floor) RedrawOverlapDecorations(int32_t(o.m_id), false, dx, dy, target);
            }
        }
        drawOwn();
    }
    if (auto life = g_lifeWindows.load()) life();
    if (!secondCall) return;
    for (VRKObject* object : m_drawOrder) {
        VRKObject& o = *object;
        // Units the first call hid keep their labels hidden.
        if (HasVisibilityTest(o.m_type) && int32_t(o.m_id) != targets.selected && o.m_visibility >= 1) continue;
        const int32_t x = (o.m_viewX + m_halfRangeX) * 32 + dx + o.m_offsetX + 16;
        const int32_t y = (o.m_viewY + m_halfRangeY) * 16 + dy + o.m_offsetY + o.m_labelOffsetY;
        if (o.HasNameLabel()) {
            if (observer) observer->Label(o.m_id, "name", x, y);
            o.DrawName(x, y);
        } else if (o.HasLabels()) {
            if (observer) observer->Label(o.m_id, "labels", x, y);
            o.DrawLabels(x, y);
        }
        if (o.HasSpeech()) {
            if (observer) observer->Label(o.m_id, "speech", x, y);
            o.DrawSpeech(x, y);
        }
    }
}

void VisualObjectList::DrawOwnCharacter(int32_t dx, int32_t dy, bool viewShifted, DDrawSurface* target, bool drawPass,
                                        bool animate) {
    if (!OwnSkinLoaded()) return;
    BasicSprite* skin = m_skins[size_t(m_ownSkinIndex)];
    if (!skin) return;
    VRKObject& own = m_ownObject;
    const OwnDrawing d = AnimateOwn(own, *skin, m_ownIdleStarted, viewShifted, drawPass, animate);
    if (d.kind == OwnDrawing::None) return;
    const DrawTargets targets = CurrentDrawTargets();
    bool highlighted = own.m_id != 0 && int32_t(own.m_id) == targets.selected;
    const VRKPlayer& player = VRKPlayer::Instance();
    const uint32_t max = player.m_healthMax.load(), health = player.m_health.load();
    const uint8_t tint = uint8_t(max == 0 ? 0 : health * 100u / max);
    if (highlighted && CharacterOptions::Instance().GetNewSelectionMode()) highlighted = false;
    const int32_t x = m_halfRangeX * 32 - 48, y = m_halfRangeY * 16 + 13;
    const char* op = d.kind == OwnDrawing::Walk ? "draw" : d.kind == OwnDrawing::Attack ? "attack" : "attack2";
    if (ObjectPassObserver* observer = g_objectPassObserver.load()) observer->Own(op, d.frame, x, y, highlighted, tint);
    if (d.kind == OwnDrawing::Walk)
        skin->Draw(own.m_direction, d.frame, x, y, own.m_action, nullptr, highlighted, tint, target, 0, own.Subject(),
                   nullptr);
    else if (d.kind == OwnDrawing::Attack)
        skin->DrawAttack(own.m_direction, d.frame, x, y, nullptr, highlighted, tint, target, 0, own.Subject(), nullptr);
    else
        skin->DrawAttack2(own.m_direction, d.frame, x, y, nullptr, highlighted, tint, target, 0, own.Subject(),
                          nullptr);
    if (own.m_overlapped) m_ownOverlap.Draw(m_halfRangeX * 32 + dx, m_halfRangeY * 16 + dy, nullptr, nullptr, target);
}
