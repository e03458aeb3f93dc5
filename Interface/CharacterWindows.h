// The spell book: the known spells as the server sent them, in book order with their paging, and
// the casting of a spell (at once, or through a pick of the next left click with the book's hand
// cursor), also from the Ctrl re-cast of the world mouse actions and the effect icons. A window
// singleton that adds itself to the root.
//
// Locks: the list is read and replaced under the UI lock (the setter and the re-cast take it
// themselves); the pick callbacks run on the mouse-action thread and lock only the objects.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Interface/HudWindows.h"
#include "Interface/SpellBook.h"
#include "Interface/V3_StatsDlg.h"
#include "core/Clock.h"
#include "sprites/AnimV2Sprite.h"


class V3_SpellDlg : public LayoutWindow {
public:
    static V3_SpellDlg& GetInstance();

    // The known spells as the server last sent them: replaced by a sorted copy, the page start
    // kept. Takes the UI lock.
    void SetSpells(std::vector<spellbook::SpellInfo> spells);
    // Asks the server for the known spells (request 62).
    void RequestSpells();
    // A copy of the book's list and paging, read under the UI lock.
    spellbook::SpellPages Pages() const;

    // Casts a spell by its target kind: at once (on self, or without target), or through a pick
    // of the next single left click (at once from the current pointer with `immediate`). The
    // book hides afterwards whatever happened.
    void CastSpell(const spellbook::SpellInfo& info, bool onSelf, bool immediate);
    // The pick callbacks; they own and free the pending cast.
    static void CastOnPickedUnit(void* pending, int button);
    static void CastOnPickedUnitOrGround(void* pending, int button);
    // Ctrl re-cast of the last spell: CTRL_RE_CAST on, 200 ms since the last accepted one.
    void CastSelectedSpell();
    // Casts the first known spell with this id; false, nothing changed, when none has it.
    bool FindSpell(uint32_t spellId, bool onSelf);
    // Some known spell has the id last cast.
    bool IsSelectedSpellKnown() const;
    uint32_t LastSpellId() const { return lastSpellId_.load(); }
    // A pick waits (from arming until its callback has run).
    bool IsAwaitingTarget() const { return targeting_.load(); }
    // The cursor is the book's hand: window drags give way to the pick.
    bool IsDragSource() const;
    CV2Sprite* GetTargetingCursor() const;
    // The clock of the re-cast guard (a steady clock unless a test sets another; null restores).
    static void SetReCastClock(IClock* clock);

private:
    V3_SpellDlg();
    void RunPick(spellbook::SpellInfo* pending, bool orGround);

    mutable std::mutex mutex_;
    spellbook::SpellPages pages_;
    std::atomic<uint32_t> lastSpellId_{0};
    std::atomic<bool> targeting_{false};
    std::unique_ptr<AnimV2Sprite> handCursor_;
    int64_t lastReCastMs_ = 0;
    bool reCastBefore_ = false;
};
