#include "Interface/CharacterWindows.h"

V3_SpellDlg::V3_SpellDlg() : LayoutWindow(420, 460) { Attach(); }

V3_SpellDlg& V3_SpellDlg::GetInstance() {
    static V3_SpellDlg window;
    return window;
}

void V3_SpellDlg::SetKnownSpells(std::set<uint16_t> ids) {
    std::lock_guard<std::mutex> hold(mutex_);
    known_ = std::move(ids);
}

bool V3_SpellDlg::IsSelectedSpellKnown() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return known_.count(selected_.load()) != 0;
}

void V3_SpellDlg::SetCastAction(std::function<void(uint16_t)> cast) {
    std::lock_guard<std::mutex> hold(mutex_);
    cast_ = std::move(cast);
}

void V3_SpellDlg::CastSelectedSpell() {
    std::function<void(uint16_t)> cast;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        cast = cast_;
    }
    if (cast) cast(selected_.load());
}

bool V3_SpellDlg::FindSpell(uint32_t spellId, bool) {
    std::function<void(uint16_t)> cast;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (spellId > 0xFFFF || known_.count(uint16_t(spellId)) == 0) return false;
        cast = cast_;
    }
    if (cast) cast(uint16_t(spellId));
    return true;
}
