// The spell macros: a macro of one spell for the macro window, the source that runs such a macro
// by casting the known spell of its id and stores the macros in the character's saved records,
// and the making of the macros (from a spell of the book, or back from the saved records).
//
// The source casts through the caster it is built with (the spell book's own search of its known
// spells); it knows no window above the macro window.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Interface/character/SpellBook.h"
#include "Interface/windowkit/MacroContract.h"

// A macro of one spell: a copy of the spell (only its id and name when rebuilt from the save)
// and its icon.
class SpellMacroUI : public MacroDataUI {
public:
    spellbook::SpellInfo spell;
    uint16_t iconId = 0;
};

// Runs a spell macro with the spell as the book last heard of it; stores the macros' records.
class SpellMacroEvent : public MacroEvent {
public:
    // Casts the first known spell with the id (on self with the macro's flag); false, nothing
    // cast, when no known spell has it.
    using Caster = std::function<bool(uint32_t spellId, bool onSelf)>;

    explicit SpellMacroEvent(Caster cast) : cast_(std::move(cast)) {}

    void Run(MacroDataUI* macro) override;
    void Store(const std::vector<MacroDataUI*>& macros) override;
    int64_t GetCount(MacroDataUI*) override { return 0; }

    // A macro of the spell (its icon the spell's icon id cut to 16 bits), announced to the macro
    // window, which refuses the same spell twice.
    void AddToMacroWindow(const spellbook::SpellInfo& spell);
    // The saved spell macros handed to the macro window; a record without id or icon is left out.
    void RestoreSaved();

private:
    Caster cast_;
};
