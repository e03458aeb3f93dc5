#include "input/MouseActionPass.h"

#include <atomic>
#include <string>

#include "core/CharacterOptions.h"
#include "core/DebugLog.h"
#include "core/Global.h"
#include "core/StringUtils.h"
#include "input/Mouse.h"
#include "input/UIMouseEvent.h"
#include "input/WorldActions.h"
#include "world/Zoom.h"

namespace {

std::atomic<bool> g_flush{false};
bool g_heldPositionTaken = false;

void SetTemporaryCursor(CV2Sprite* sprite, CV2Sprite* mask) {
    if (sprite) MouseCursor::Instance().SetCursor(sprite, 0, 0, true, mask);
}
void SetNamedCursor(const char* name) {
    WorldActionEnv& env = GetWorldActionEnv();
    SetTemporaryCursor(env.CursorSprite(name), env.CursorSprite(std::string(name) + "Mask"));
}
void ClearCursor() { MouseCursor::Instance().SetCursor(nullptr, 0, 0, false, nullptr); }

bool SpellTargeting() {
    WorldActionEnv& env = GetWorldActionEnv();
    return env.SpellAwaitingTarget() || (env.CtrlHeld() && env.SpellKnown());
}

bool Qualifies(int32_t left, bool taken) {
    return taken ? (left == kButtonPressed || left == kButtonHeld) : left == kButtonPressed;
}

void TargetFrameAction(ClickStates& s, int32_t x, int32_t y, bool taken) {
    WorldActionEnv& env = GetWorldActionEnv();
    const uint32_t action = static_cast<uint32_t>(ActionTargetId.load());
    const uint32_t current = static_cast<uint32_t>(CurrentTargetId.load());
    if (action == 0 && current == 0) return ClearCursor();
    const uint32_t t = action != 0 ? action : current;
    uint8_t kind = 0;
    env.LockObjects();
    const bool living = env.IsLivingObject(t, kind);
    env.UnlockObjects();
    if (!living) return ClearCursor();
    if (SpellTargeting()) {
        SetTemporaryCursor(env.SpellCursor(), nullptr);
    } else if (kind == 3) {
        SetNamedCursor("V3_TalkCursor");
    } else if (kind == 2) {
        const int entry = env.RangedAttack() ? MouseCursor::kBow : MouseCursor::kSword;
        SetTemporaryCursor(MouseCursor::TableSprite(entry), MouseCursor::TableMask(entry));
    }
    if (!Qualifies(s[0], taken)) return;
    s[0] = kButtonClicked;
    const uint32_t object = static_cast<uint32_t>(ActionTargetId.load());
    if (kind == 3)
        TalkToNpc(s, x, y, object);
    else
        AttackOrTarget(s, x, y, object);
}

void PartyAction(ClickStates& s, int32_t x, int32_t y, bool taken) {
    WorldActionEnv& env = GetWorldActionEnv();
    if (SpellTargeting()) {
        uint32_t member = 0;
        if (env.PartyMemberAt(x, y, member)) {
            SetTemporaryCursor(env.SpellCursor(), nullptr);
            if (Qualifies(s[0], taken)) {
                s[0] = kButtonClicked;
                AttackOrTarget(s, x, y, member);
            }
            return;
        }
    }
    if (!env.PartyPinned()) SetNamedCursor("V3_MoveCursor");
}

void LifeAction(ClickStates& s, int32_t x, int32_t y, bool taken) {
    WorldActionEnv& env = GetWorldActionEnv();
    if (SpellTargeting()) {
        if (!taken) SetTemporaryCursor(env.SpellCursor(), nullptr);
        if (Qualifies(s[0], taken)) {
            s[0] = kButtonClicked;
            AttackOrTarget(s, x, y, env.OwnId());
        }
        return;
    }
    if (!env.LifePinned()) SetNamedCursor("V3_MoveCursor");
}

// The first of the target frame, the party display and the life window under the pointer acts.
bool HudActions(ClickStates& s, int32_t x, int32_t y, bool taken) {
    WorldActionEnv& env = GetWorldActionEnv();
    if (env.AtTargetPicture(x, y)) {
        TargetFrameAction(s, x, y, taken);
        return true;
    }
    if (env.AtPartyList(x, y)) {
        PartyAction(s, x, y, taken);
        return true;
    }
    if (env.AtLifeBar(x, y)) {
        LifeAction(s, x, y, taken);
        return true;
    }
    return false;
}

bool IsCursor(CV2Sprite* current, const char* name) {
    CV2Sprite* sprite = GetWorldActionEnv().CursorSprite(name);
    return sprite && current == sprite;
}

void OverUiBranch(ClickStates& s, int32_t x, int32_t y) {
    WorldActionEnv& env = GetWorldActionEnv();
    MouseCursor& cursor = MouseCursor::Instance();
    CV2Sprite* current = cursor.GetSprite();
    if (current &&
        (IsCursor(current, "V3_MoveCursor") || IsCursor(current, "V3_SizeUP") || IsCursor(current, "V3_SizeSide")))
        ClearCursor();
    const CharacterOptions& options = CharacterOptions::Instance();
    if (!options.GetCustomizableInterfaces()) return;
    if (env.AtDragControl(x, y)) return SetNamedCursor("V3_MoveCursor");
    if (HudActions(s, x, y, false)) return;
    if (const int size = env.AtChatLogSizeControl(x, y); size != 0)
        return SetNamedCursor(size == 1 ? "V3_SizeUP" : "V3_SizeSide");
    if (env.EffectStatusOpen()) {
        const bool side = options.GetHorizontalEffectBar();
        if (env.AtEffectSizeControl(x, y, side)) SetNamedCursor(side ? "V3_SizeSide" : "V3_SizeUP");
        return;
    }
    if (cursor.IsTemporary()) ClearCursor();
}

// The text a keyword click says: the farewell, the yes of "?", or the keyword itself; a right
// click on "?" says no. Empty: nothing to say.
std::string KeywordReply(const std::string& keyword, int32_t left, int32_t right) {
    if (left == kButtonClicked) {
        for (const char* bye : {"Bye", "Au revoir", "Adieu", "Auf Wiedersehen"})
            if (ContainsIgnoringSpaces(bye, keyword)) return "Bye Adieu";
        if (keyword == "?") return "Yes Oui Ja";
        return keyword;
    }
    if (right == kButtonClicked && keyword == "?") return "No Non Nein";
    return {};
}

void WorldBranch(ClickStates& s, int32_t x, int32_t y) {
    WorldActionEnv& env = GetWorldActionEnv();
    const CharacterOptions& options = CharacterOptions::Instance();
    MouseCursor& cursor = MouseCursor::Instance();
    if (!options.GetOldText()) {
        std::string keyword;
        int32_t npc = 0;
        env.LockObjects();
        const bool hit = env.NpcKeywordAt(x, y, TalkNpcId(), keyword, npc);
        env.UnlockObjects();
        if (hit) {
            const std::string reply = KeywordReply(keyword, s[0], s[1]);
            if (!reply.empty()) SayToNpc(reply, static_cast<uint32_t>(npc));
            SetNamedCursor("glove0000");
            return;
        }
    }
    if (cursor.IsTemporary()) ClearCursor();
    if (s[0] == kButtonHeld) {
        if (!g_heldPositionTaken) {
            Mouse::GetClickPosition(Mouse::kLeft, x, y);
            g_heldPositionTaken = true;
        }
    } else {
        g_heldPositionTaken = false;
    }
    if (s[0] == kButtonNone) {
        if (WalkModeCursor.load() != 0) {
            WalkModeCursor = 0;
            env.StopWalking();
            *env.walk.pendingAttack = *env.walk.pendingUse = *env.walk.pendingPickUp = 0;
        }
        Mouse::SetHoldWalk(false);
    }
    if (!env.IsPointOverUi(x, y)) UnzoomMousePosition(x, y);
    const int32_t cx = (x + 32) / 32, cy = (y - 8) / 16;
    HoverCellX = cx;
    HoverCellY = cy;
    env.LockObjects();
    const uint32_t hovered = env.IdAt(cx, cy);
    HoveredObjectId = static_cast<int32_t>(hovered);
    if (hovered != 0) DEBUG_LOG("ChangeTarget %d", static_cast<int>(hovered));
    int32_t tx = 0, ty = 0;
    env.ScreenToTile(x, y, tx, ty);
    Global::GetInstance().SetMouseTile(tx, ty);
    const uint32_t kind = env.KindAt(cx, cy);
    env.UnlockObjects();
    if (env.TradeVisible()) return;
    const int32_t l = s[0], r = s[1];
    const bool leftActs = l == kButtonPressed || l == kButtonClicked || l == kButtonDoubleClick || l == kButtonHeld ||
                          l == kButtonHoldReleased;
    const bool rightActs =
        r == kButtonClicked || r == kButtonDoubleClick || r == kButtonHeld || r == kButtonHoldReleased;
    if (!leftActs && !rightActs) return;
    if (!(options.GetLockTarget() && options.GetDisableLockTargetWithClick())) CurrentTargetId = LockedTargetId = 0;
    switch (WorldClickRule(kind, WalkModeCursor.load(), env.CtrlHeld(), env.AltHeld(), env.ShiftHeld())) {
        case 1: return TalkToNpc(s, x, y, 0);
        case 2: return UseObjectNow(s, x, y);
        case 3: return WalkAndUseObject(s, x, y);
        case 4: return PickUpOrInspectItem(s, x, y);
        case 5: return ToggleObjectMark(s, x, y);
        case 6: return AttackOrTarget(s, x, y, 0);
        case 7: return WalkOrStop(s, x, y);
        default: return ClearWalkTarget();
    }
}

}  // namespace

int WorldClickRule(uint32_t k, uint8_t walk, bool ctrl, bool alt, bool shift) {
    const bool plain = walk == 0 && !ctrl && !alt;
    if (k == 3 && plain && !shift) return 1;
    if (k == 6 && plain) return 2;
    if (k == 4 && plain) return 3;
    if (k == 5 && plain) return 4;
    if (k == 1 && plain) return 5;
    if ((k == 2 && walk == 0) || ctrl || alt || shift) return 6;
    if (k == 0 || walk != 0) return 7;
    return 8;
}

void UnzoomMousePosition(int32_t& x, int32_t& y) {
    const int zoom = Zoom::Instance().Get();
    if (!CharacterOptions::Instance().GetWorldZoom() || zoom <= 100) return;
    const Global& global = Global::GetInstance();
    const double s = zoom / 100.0;
    const int32_t hw = global.GetHalfViewWidth(), hh = global.GetHalfViewHeight();
    x = static_cast<int32_t>(hw + (x - hw) / s);
    y = static_cast<int32_t>(hh + (y - hh) / s);
}

void RequestUiEventFlush() { g_flush.store(true); }

void ProcessMouseActions() {
    WorldActionEnv& env = GetWorldActionEnv();
    const MouseReport report = Mouse::GetState();
    ClickStates s = report.states;
    const int32_t x = report.x, y = report.y;
    if (g_flush.exchange(false)) UIMouseEvent::Instance().Clear();
    if (env.DispatchUiEvents()) {
        HudActions(s, x, y, true);
        return;
    }
    if (env.IsPointOverUi(x, y)) return OverUiBranch(s, x, y);
    WorldBranch(s, x, y);
}
