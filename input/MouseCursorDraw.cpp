#include <atomic>

#include "core/Global.h"
#include "core/ProcessState.h"
#include "core/ScreenDirection.h"
#include "input/Mouse.h"
#include "sprites/CV2Sprite.h"

namespace {
std::atomic<CV2Sprite* const*> g_tableSprites{nullptr};
std::atomic<CV2Sprite* const*> g_tableMasks{nullptr};
MouseCursor::DrawHooks g_drawHooks;
}  // namespace

void MouseCursor::SetTable(CV2Sprite* const* sprites, CV2Sprite* const* masks) {
    g_tableSprites.store(sprites);
    g_tableMasks.store(masks);
}

CV2Sprite* MouseCursor::TableSprite(int entry) {
    CV2Sprite* const* t = g_tableSprites.load();
    return t && entry >= 0 && entry < kTableSize ? t[entry] : nullptr;
}

CV2Sprite* MouseCursor::TableMask(int entry) {
    CV2Sprite* const* t = g_tableMasks.load();
    return t && entry >= 0 && entry < kTableSize ? t[entry] : nullptr;
}

void MouseCursor::SetDrawHooks(DrawHooks hooks) { g_drawHooks = hooks; }
MouseCursor::DrawHooks MouseCursor::GetDrawHooks() { return g_drawHooks; }

bool MouseCursor::Choose(int32_t x, int32_t y, int32_t viewWidth, int32_t viewHeight, Choice& out) {
    out = {};
    if (!Mouse::IsPointerInside()) return false;
    const DrawHooks& hooks = g_drawHooks;
    CriticalSectionLock hold(lock_);
    uint8_t walk = WalkModeCursor.load();
    if (walk != 0 || sprite_) {
        if (!sprite_ && walk != 15) {
            walk = static_cast<uint8_t>(6 + PointerDirection(x, y, viewWidth, viewHeight));
            WalkModeCursor.store(walk);
        }
        out.sprite = sprite_ ? sprite_ : TableSprite(walk);
        out.mask = sprite_ ? mask_ : TableMask(walk);
        out.x = x + hotX_;
        out.y = y + hotY_;
        return out.sprite != nullptr;
    }
    out.x = x + hotX_;
    out.y = y + hotY_;
    int entry = kArrow;
    if (!hooks.ready || hooks.ready()) {
        hold.Release();
        const bool overUi = hooks.overUi && hooks.overUi(x, y);
        CriticalSectionLock again(lock_);
        if (!overUi) {
            // Read without the object list's lock: a cell being rebuilt shows for one frame at most.
            const uint32_t c = g_pickClassGrid.Load((x + 32) / 32, (y - 8) / 16);
            if (c != 0 && hooks.spellTargeting && hooks.spellTargeting()) {
                out.sprite = hooks.spellCursor ? hooks.spellCursor() : nullptr;
                return out.sprite != nullptr;
            }
            if (c == 2)
                entry = hooks.rangedAttack && hooks.rangedAttack() ? kBow : kSword;
            else if (c == 3)
                entry = kTalk;
            else if (c == 4 || c == 5)
                entry = kGlove;
            else if (c < kTableSize)
                entry = static_cast<int>(c);
        }
    }
    // A cursor the game files lack shows as the arrow: in the world there always is a cursor.
    if (!TableSprite(entry)) entry = kArrow;
    out.sprite = TableSprite(entry);
    out.mask = TableMask(entry);
    return out.sprite != nullptr;
}

void MouseCursor::Draw(int32_t x, int32_t y) {
    const Global& global = Global::GetInstance();
    Choice c;
    if (!Choose(x, y, global.GetViewWidth(), global.GetViewHeight(), c) || !c.sprite->GetRecord()) return;
    SpriteDrawParams params;
    params.flags = DrawRawPosition;
    c.sprite->DrawEx(c.x, c.y, &params, c.mask);
}
