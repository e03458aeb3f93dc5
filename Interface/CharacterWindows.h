// The character windows as the world mouse actions and the cursor see them: the spell book (its
// selected spell, whether it is known, the cast, the wait for a target and its targeting cursor)
// and the statistics window (its selected skill). Window singletons that add themselves to the
// root; their content comes with the windows themselves.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

#include "Interface/HudWindows.h"
#include "Interface/V3_StatsDlg.h"

class CV2Sprite;

class V3_SpellDlg : public LayoutWindow {
public:
    static V3_SpellDlg& GetInstance();
    void SetSelectedSpell(uint16_t id) { selected_ = id; }
    uint16_t GetSelectedSpell() const { return selected_.load(); }
    void SetKnownSpells(std::set<uint16_t> ids);
    // The selected spell is among the known ones.
    bool IsSelectedSpellKnown() const;
    // Casts the selected spell through the registered cast (nothing without one).
    void CastSelectedSpell();
    // Uses a spell of the book as its macro does (at once with `immediate`): false when the book
    // holds no such spell.
    bool FindSpell(uint32_t spellId, bool immediate);
    void SetCastAction(std::function<void(uint16_t spell)> cast);
    // A spell that needs a target was chosen: the next click on the world or a party row names it.
    bool IsAwaitingTarget() const { return awaitingTarget_.load(); }
    void SetAwaitingTarget(bool on) { awaitingTarget_ = on; }
    // The cursor carries the spell book's targeting picture: a spell waits for its target.
    bool IsDragSource() const { return awaitingTarget_.load(); }
    CV2Sprite* GetTargetingCursor() const { return targetingCursor_.load(); }
    void SetTargetingCursor(CV2Sprite* sprite) { targetingCursor_ = sprite; }

private:
    V3_SpellDlg();
    mutable std::mutex mutex_;
    std::set<uint16_t> known_;
    std::function<void(uint16_t)> cast_;
    std::atomic<uint16_t> selected_{0};
    std::atomic<bool> awaitingTarget_{false};
    std::atomic<CV2Sprite*> targetingCursor_{nullptr};
};
